#pragma once
// The UI roots whose texts take the language's styles again once a language is loaded. The
// scene manager above this floor implements it and sets it in its registry; without it every
// game text of the scene is restyled.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

class ITextStyleRoots {
public:
    // Re-applies the text styles below every UI root, inactive texts included.
    virtual void ReloadFontStyle() = 0;

protected:
    ~ITextStyleRoots() = default;
};

inline ITextStyleRoots* TextStyleRoots(const framework::RegistryBase* registry) {
    return FindFace<ITextStyleRoots>(registry);
}
inline void SetTextStyleRoots(framework::RegistryBase* registry, std::weak_ptr<ITextStyleRoots> roots) {
    SetFace<ITextStyleRoots>(registry, std::move(roots));
}

}  // namespace kestrow::app
