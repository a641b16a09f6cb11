#pragma once
// The sound face of interface controls: a button, toggle, list item or event listener plays the
// sound component it holds through this, without knowing who plays it.

namespace kestrow::app {

enum class UISoundType { None = 0, Normal = 1, Disable = 2 };

class IUISound {
public:
    virtual ~IUISound() = default;
    virtual void Play() = 0;
    virtual UISoundType soundType() const = 0;
    virtual void SetSoundType(UISoundType type) = 0;
};

}  // namespace kestrow::app
