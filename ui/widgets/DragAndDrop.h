/*
 * The two halves meet in one callback slot on the dragged element: the area fills it when the
 * pointer enters and empties it on exit or after a drop. The element calls it at the end of its
 * drag without knowing the area's type.
 */
#pragma once
// A minimal drag-and-drop pair: the pointer that starts a drag carries the element and it snaps
// back when released; an area notices dragged elements passing over it and receives the one
// released there. And the engine's drop-down list under the game's name.

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::ui {

class DragAndDrop : public engine::Cloneable<DragAndDrop>,
                    public engine::ui::IBeginDragHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IEndDragHandler {
public:
    // Stands in the finger field while no drag has begun or after one has ended, so it must differ
    // from every real pointer id.
    static constexpr int kNoFinger = -1000;
    using DropCallback = std::function<void(DragAndDrop&)>;

    DragAndDrop();

    bool isDragging() const;
    void SetIsDragging(bool value);
    int dragFinggerID() const;
    const DropCallback& onDropItemForDropArea() const;
    void SetOnDropItemForDropArea(DropCallback callback);

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    engine::Handle<engine::ui::Graphic> m_graphic;
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    // Local x and y at the start of the drag, to which the element returns on release.
    engine::Vector2 m_rawPos;
    bool m_isDragging{false};
    // Set in OnBeginDrag; moves and releases by other pointers are compared with it and dropped.
    int m_dragFinggerID{kNoFinger};
    DropCallback m_onDropItemForDropArea;
};

class DropableArea : public engine::Cloneable<DropableArea>,
                     public engine::ui::IPointerEnterHandler,
                     public engine::ui::IPointerExitHandler {
public:
    DropableArea();

    // Called for a released item that is still listed. It may be left empty, in which case the
    // item is just detached.
    std::function<void(DragAndDrop&)> onDrop;

    bool isDragEnter() const;
    const std::vector<engine::Handle<DragAndDrop>>& dragInItems() const;
    void OnDropItem(DragAndDrop& item);
    void ClearItem(DragAndDrop* dragItem);

    void OnPointerEnter(engine::ui::PointerEventData& eventData) override;
    void OnPointerExit(engine::ui::PointerEventData& eventData) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Handle<engine::ui::Graphic> m_graphic;
    engine::Handle<engine::ui::RectTransform> m_rectTransform;
    // Holds each item once and owns none of them. Entries can go dead, so resolve a handle before
    // using it.
    std::vector<engine::Handle<DragAndDrop>> m_dragInItems;
};

class Dropdown final : public engine::Cloneable<Dropdown, engine::ui::Dropdown> {
public:
    Dropdown();
};

}  // namespace kestrow::ui
