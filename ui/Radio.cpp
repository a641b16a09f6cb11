/*
 * Keeps one selected index and applies it to the UI, either by showing one object of a list or by
 * giving a rect transform the layout values stored for that index. Both Radio overrides record the
 * index through RadioBase first and then apply it. Awake and SetRadios apply the stored index
 * again, so a radioIndex set directly takes effect through them.
 */
#include "ui/Radio.h"

#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

RadioBase::RadioBase() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RadioBase);
}

int RadioBase::index() const {
    KESTROW_PATCHABLE(RadioBase, index);
    return radioIndex;
}

void RadioBase::Radio(bool isOn) {
    KESTROW_PATCHABLE_OVERLOAD(RadioBase, static_cast<void (RadioBase::*)(bool)>(&RadioBase::Radio),
                               "RadioOn", isOn);
    // On selects entry 1 and off entry 0.
    Radio(isOn ? 1 : 0);
}

void RadioBase::Radio(int index) {
    KESTROW_PATCHABLE_OVERLOAD(RadioBase, static_cast<void (RadioBase::*)(int)>(&RadioBase::Radio), "Radio",
                               index);
    // Stored without a range check; the derived classes deal with an index that has no entry.
    radioIndex = index;
}

// --- RadioObjects

RadioObjects::RadioObjects() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RadioObjects);
}

// An index outside the list, such as -1, matches no entry and hides every object. Empty handles
// are skipped but keep their place in the numbering.
void RadioObjects::Radio(int index) {
    KESTROW_PATCHABLE_OVERLOAD(RadioObjects, static_cast<void (RadioObjects::*)(int)>(&RadioObjects::Radio),
                               "Radio", index);
    RadioBase::Radio(index);
    for (std::size_t i = 0; i < gameObjects.size(); ++i) {
        engine::GameObject* go = gameObjects[i].Get();
        const bool show = static_cast<int>(i) == index;
        // Objects already in the wanted state are left alone, so selecting the same index again
        // switches nothing.
        if (go != nullptr && go->activeSelf() != show) {
            go->SetActive(show);
        }
    }
}

void RadioObjects::SetRadios() {
    KESTROW_PATCHABLE(RadioObjects, SetRadios);
    Radio(radioIndex);
}

void RadioObjects::Awake() {
    Radio(radioIndex);
}

void RadioObjects::RemapReferences(const engine::InstantiateMap& map) {
    // Handles are replaced in place, so each entry keeps its index.
    for (auto& go : gameObjects) {
        go = map.Remap(go);
    }
}

// --- RadioRectTransform

RadioRectTransform::RadioRectTransform() {
    KESTROW_PATCHABLE_CONSTRUCTOR(RadioRectTransform);
}

void RadioRectTransform::Radio(int index) {
    KESTROW_PATCHABLE_OVERLOAD(RadioRectTransform,
                               static_cast<void (RadioRectTransform::*)(int)>(&RadioRectTransform::Radio),
                               "Radio", index);
    RadioBase::Radio(index);
    engine::ui::RectTransform* rect = rectTransform.Get();
    // A negative index is still recorded but leaves the layout unchanged.
    if (rect == nullptr || index < 0) {
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    // Each list is checked on its own length. With three sizes and two positions, index 2 sets the
    // size and leaves the position as it was.
    if (useSizeDelta && i < sizeDelta.size()) {
        rect->SetSizeDelta(sizeDelta[i]);
    }
    if (useAnchorPos && i < anchorPosition.size()) {
        rect->SetAnchoredPosition(anchorPosition[i]);
    }
    // The two offsets are set as a pair: if either list lacks the entry, neither changes.
    if (useOffset && i < offsetMin.size() && i < offsetMax.size()) {
        rect->SetOffsetMin(offsetMin[i]);
        rect->SetOffsetMax(offsetMax[i]);
    }
}

void RadioRectTransform::SetRadios() {
    KESTROW_PATCHABLE(RadioRectTransform, SetRadios);
    Radio(radioIndex);
}

void RadioRectTransform::Awake() {
    Radio(radioIndex);
}

void RadioRectTransform::RemapReferences(const engine::InstantiateMap& map) {
    rectTransform = map.Remap(rectTransform);
}

}  // namespace kestrow::ui
