#pragma once

#include "engine/Component.h"

namespace kestrow::ui {

// A display that shows one of several states by index; subclasses apply the index.
class RadioBase : public engine::Cloneable<RadioBase> {
public:
    RadioBase();

    int radioIndex = 0;

    virtual int index() const;
    // State 1 when on, 0 when off.
    virtual void Radio(bool isOn);
    virtual void Radio(int index);
};

}  // namespace kestrow::ui

#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// Shows exactly the object at the index.
class RadioObjects final : public engine::Cloneable<RadioObjects, RadioBase> {
public:
    RadioObjects();

    std::vector<engine::Handle<engine::GameObject>> gameObjects{2};

    using RadioBase::Radio;
    void Radio(int index) override;
    KESTROW_BASE_CALL(RadioBase, Radio)
    void SetRadios();

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;
};

// Puts a rectangle into the layout of the index; an index beyond an array keeps that aspect.
class RadioRectTransform final : public engine::Cloneable<RadioRectTransform, RadioBase> {
public:
    RadioRectTransform();

    engine::Handle<engine::ui::RectTransform> rectTransform;
    bool useAnchorPos = false;
    bool useSizeDelta = false;
    bool useOffset = false;
    std::vector<engine::Vector2> anchorPosition{2};
    std::vector<engine::Vector2> sizeDelta{2};
    std::vector<engine::Vector2> offsetMin{2};
    std::vector<engine::Vector2> offsetMax{2};

    using RadioBase::Radio;
    void Radio(int index) override;
    KESTROW_BASE_CALL(RadioBase, Radio)
    void SetRadios();

protected:
    void Awake() override;
    void RemapReferences(const engine::InstantiateMap& map) override;
};

}  // namespace kestrow::ui
