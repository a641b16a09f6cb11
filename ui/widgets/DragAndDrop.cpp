/*
 * Carries an element with the pointer that picked it up, and hands it to the area under it on
 * release. While a drag runs, the element's graphic stops taking raycasts, so an area below can
 * get the pointer-enter event. That event lists the element in the area and stores a callback in
 * it. OnEndDrag puts the element back and then fires the callback, which leads through OnDropItem
 * to the area's onDrop. Both sides refer to each other through handles, which are resolved at each
 * use.
 */
#include "ui/widgets/DragAndDrop.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "scripting/PatchSlot.h"

namespace kestrow::ui {

// --- DragAndDrop

DragAndDrop::DragAndDrop() {
    KESTROW_PATCHABLE_CONSTRUCTOR(DragAndDrop);
}

bool DragAndDrop::isDragging() const {
    KESTROW_PATCHABLE(DragAndDrop, isDragging);
    return m_isDragging;
}

void DragAndDrop::SetIsDragging(bool value) {
    KESTROW_PATCHABLE(DragAndDrop, SetIsDragging, value);
    // Flips the flag alone: the finger id, the start position and the raycast setting stay as they
    // are.
    m_isDragging = value;
}

int DragAndDrop::dragFinggerID() const {
    KESTROW_PATCHABLE(DragAndDrop, dragFinggerID);
    return m_dragFinggerID;
}

const DragAndDrop::DropCallback& DragAndDrop::onDropItemForDropArea() const {
    KESTROW_PATCHABLE(DragAndDrop, onDropItemForDropArea);
    return m_onDropItemForDropArea;
}

void DragAndDrop::SetOnDropItemForDropArea(DropCallback callback) {
    KESTROW_PATCHABLE(DragAndDrop, SetOnDropItemForDropArea, callback);
    // There is one slot, so an area entered later replaces the callback of an earlier one.
    m_onDropItemForDropArea = std::move(callback);
}

void DragAndDrop::Awake() {
    m_graphic = GetComponent<engine::ui::Graphic>();
    m_rectTransform = engine::ui::RectTransformOf(gameObject());
}

void DragAndDrop::OnEnable() {
    m_isDragging = false;
}

void DragAndDrop::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(DragAndDrop, OnBeginDrag, eventData);
    // A second finger landing on a carried element is ignored; otherwise it would take over the
    // finger id and overwrite the start position with a mid-drag one.
    if (m_isDragging) {
        return;
    }
    m_dragFinggerID = eventData.pointerId;
    const engine::Vector3 local = transform().localPosition();
    // Kept for the snap back in OnEndDrag. Depth is left out, so a z changed during the drag
    // survives the release.
    m_rawPos = {local.x, local.y};
    m_isDragging = true;
    // Targets under the element must get the pointer while it is carried.
    if (engine::ui::Graphic* graphic = m_graphic.Get()) {
        graphic->SetRaycastTarget(false);
    }
}

void DragAndDrop::OnDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(DragAndDrop, OnDrag, eventData);
    if (!m_isDragging || eventData.pointerId != m_dragFinggerID) {
        return;
    }
    const engine::Vector3 local = transform().localPosition();
    // The movement is added to the current position, so the element keeps its offset from the
    // pointer: at x 100 a delta of 5 gives 105.
    transform().SetLocalPosition({local.x + eventData.delta.x, local.y + eventData.delta.y, local.z});
}

void DragAndDrop::OnEndDrag(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(DragAndDrop, OnEndDrag, eventData);
    // The id alone decides here. Once a drag has ended the stored id is kNoFinger, so a repeated
    // end event for the same finger stops at this test.
    if (eventData.pointerId != m_dragFinggerID) {
        return;
    }
    // The drag state, raycasts and position are restored before the callback runs, so a drop
    // handler sees an element that is already idle and back at its start.
    m_dragFinggerID = kNoFinger;
    m_isDragging = false;
    if (engine::ui::Graphic* graphic = m_graphic.Get()) {
        graphic->SetRaycastTarget(true);
    }
    const engine::Vector3 local = transform().localPosition();
    transform().SetLocalPosition({m_rawPos.x, m_rawPos.y, local.z});
    if (m_onDropItemForDropArea) {
        // The area clears the callback while it runs.
        auto callback = m_onDropItemForDropArea;
        // Runs on the copy, because ClearItem assigns an empty function to the member and would
        // destroy the closure in the middle of its own call.
        callback(*this);
    }
}

// --- DropableArea

DropableArea::DropableArea() {
    KESTROW_PATCHABLE_CONSTRUCTOR(DropableArea);
}

bool DropableArea::isDragEnter() const {
    KESTROW_PATCHABLE(DropableArea, isDragEnter);
    // Counts handles that still resolve, so an item destroyed over the area does not keep it
    // highlighted.
    return std::any_of(m_dragInItems.begin(), m_dragInItems.end(),
                       [](const auto& item) { return bool(item); });
}

const std::vector<engine::Handle<DragAndDrop>>& DropableArea::dragInItems() const {
    KESTROW_PATCHABLE(DropableArea, dragInItems);
    return m_dragInItems;
}

void DropableArea::OnDropItem(DragAndDrop& item) {
    KESTROW_PATCHABLE(DropableArea, OnDropItem, item);
    // An item that has already left the list is not reported to onDrop, but it is still detached
    // below.
    const bool listed = std::any_of(m_dragInItems.begin(), m_dragInItems.end(),
                                    [&](const auto& handle) { return handle.Get() == &item; });
    if (onDrop && listed) {
        onDrop(item);
    }
    // Comes after onDrop, so the handler still finds the item in dragInItems.
    ClearItem(&item);
}

void DropableArea::ClearItem(DragAndDrop* dragItem) {
    KESTROW_PATCHABLE(DropableArea, ClearItem, dragItem);
    if (dragItem == nullptr) {
        return;
    }
    dragItem->SetOnDropItemForDropArea(nullptr);
    // Sweeps out dead handles along with the given item, as nothing else removes them before the
    // next enable.
    std::erase_if(m_dragInItems, [&](const auto& handle) { return !handle || handle.Get() == dragItem; });
}

void DropableArea::OnPointerEnter(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(DropableArea, OnPointerEnter, eventData);
    engine::GameObject* dragged = eventData.pointerDrag.Get();
    auto* item = dragged != nullptr ? dragged->GetComponent<DragAndDrop>() : nullptr;
    if (item == nullptr || !item->isDragging()) {
        return;
    }
    // Entering again without an exit must not list the item twice, though the callback is set
    // again either way.
    if (std::none_of(m_dragInItems.begin(), m_dragInItems.end(),
                     [&](const auto& h) { return h.Get() == item; })) {
        m_dragInItems.emplace_back(item);
    }
    const engine::Handle<DropableArea> self(this);
    // Captures a handle and not the raw pointer, since the item may outlive the area; a drop then
    // does nothing.
    item->SetOnDropItemForDropArea([self](DragAndDrop& dropped) {
        if (DropableArea* area = self.Get()) {
            area->OnDropItem(dropped);
        }
    });
}

void DropableArea::OnPointerExit(engine::ui::PointerEventData& eventData) {
    KESTROW_PATCHABLE(DropableArea, OnPointerExit, eventData);
    engine::GameObject* dragged = eventData.pointerDrag.Get();
    if (auto* item = dragged != nullptr ? dragged->GetComponent<DragAndDrop>() : nullptr) {
        // There is no isDragging test here, unlike on entry, so an item whose drag has already
        // ended is still removed.
        ClearItem(item);
    }
}

void DropableArea::Awake() {
    m_graphic = GetComponent<engine::ui::Graphic>();
    m_rectTransform = engine::ui::RectTransformOf(gameObject());
}

void DropableArea::OnEnable() {
    // Items left from before the last disable still hold this area's callback, so they are
    // detached before the list is emptied.
    for (const auto& handle : m_dragInItems) {
        if (DragAndDrop* item = handle.Get()) {
            item->SetOnDropItemForDropArea(nullptr);
        }
    }
    m_dragInItems.clear();
}

void DropableArea::Update() {
    if (engine::ui::Graphic* graphic = m_graphic.Get()) {
        // Polled each frame, so the colour follows the list without an event: red while a live
        // item is over the area, white otherwise. Any other colour set on this graphic is
        // overwritten.
        const engine::Color wanted = isDragEnter() ? engine::Color::red() : engine::Color::white();
        if (graphic->color() != wanted) {
            graphic->SetColor(wanted);
        }
    }
}

// --- Dropdown

Dropdown::Dropdown() {
    KESTROW_PATCHABLE_CONSTRUCTOR(Dropdown);
}

}  // namespace kestrow::ui
