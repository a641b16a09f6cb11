#pragma once
// The UI event system: raycasters find what is under a pointer, the input module turns the
// engine's touches and mouse into pointer events, and the event system keeps the selection.
// Each frame the enabled event system runs its input module during Update (input is latched at
// the start of the frame, so tests feed touches and step a frame).

#include <memory>
#include <vector>

#include "engine/Camera.h"
#include "engine/ui/EventData.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/UIBehaviour.h"

namespace kestrow::engine::ui {

class Canvas;
class Graphic;

class BaseRaycaster : public UIBehaviour {
public:
    ~BaseRaycaster() override;
    // Appends what is under `eventData.position`, front first.
    virtual void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) = 0;
    virtual Camera* eventCamera() const = 0;
    // Order raycasters across canvases, higher in front: first the sort order priority, then the
    // render order priority (for raycasters that do not use them: the lowest).
    virtual int sortOrderPriority() const;
    virtual int renderOrderPriority() const;

protected:
    BaseRaycaster() = default;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool m_registered = false;
};

// Hits the graphics of its canvas (and of nested canvases without a raycaster of their own) that
// are drawn, are raycast targets, contain the point in their rect and pass their raycast filters
// (masks, canvas groups that do not block). Front first: higher depth.
class GraphicRaycaster : public Cloneable<GraphicRaycaster, BaseRaycaster> {
public:
    GraphicRaycaster() = default;

    void Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) override;
    Camera* eventCamera() const override;
    // Overlay canvases: their sorting order, drawn after every camera; others the lowest.
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
    Canvas* canvas() const;

private:
    std::vector<Graphic*> m_hits;
};

class EventSystem;

// Turns input into events. The standalone module handles every touch by its finger id and, while
// there are no touches, the mouse (left button as pointer -1, with hover and the wheel); keys send
// move (arrows), submit (return) and cancel (escape) to the selected object.
class StandaloneInputModule final : public Cloneable<StandaloneInputModule, UIBehaviour> {
public:
    // Seconds between presses on one object that still count as one multi-click.
    static constexpr float kMultiClickTime = 0.3f;

    StandaloneInputModule() = default;

    void Process(EventSystem& eventSystem);
    // The pointer's data, or nullptr when it has not been seen.
    PointerEventData* GetPointerData(int pointerId) const;
    bool IsPointerOverGameObject(int pointerId) const;

private:
    PointerEventData& PointerData(EventSystem& eventSystem, int pointerId);
    void ProcessPointer(EventSystem& eventSystem, PointerEventData& data, bool pressed, bool released,
                        bool exitOnRelease);
    void ProcessPress(EventSystem& eventSystem, PointerEventData& data, bool pressed, bool released,
                      bool exitOnRelease);
    void ProcessDrag(EventSystem& eventSystem, PointerEventData& data);
    void HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter);
    void ProcessKeys(EventSystem& eventSystem);

    std::vector<std::unique_ptr<PointerEventData>> m_pointers;
    std::vector<RaycastResult> m_results;
    Vector2 m_lastMousePosition;
    bool m_mouseSeen = false;
};

class EventSystem final : public Cloneable<EventSystem, UIBehaviour> {
public:
    ~EventSystem() override;

    // The current engine's enabled event system (the last enabled), or nullptr.
    static EventSystem* current();

    GameObject* firstSelectedGameObject() const { return m_firstSelected.Get(); }
    void SetFirstSelectedGameObject(GameObject* go) { m_firstSelected = go; }
    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    // Sends deselect to the old selection and select to the new one; nothing when it is the same.
    void SetSelectedGameObject(GameObject* go);
    void SetSelectedGameObject(GameObject* go, BaseEventData& data);
    bool alreadySelecting() const { return m_selecting; }

    // Movement in pixels before a press becomes a drag: explicit when set, else a sixteenth of an
    // inch at the screen's dpi (10 pixels at 160 dpi), at least 1.
    int pixelDragThreshold() const;
    void SetPixelDragThreshold(int pixels) { m_pixelDragThreshold = pixels; }
    bool sendNavigationEvents = true;

    // Every enabled raycaster's hits, front first: by the raycasters' priorities, then higher
    // sorting order, then higher depth within one raycaster, then nearer.
    void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results);
    bool IsPointerOverGameObject(int pointerId = -1) const;
    StandaloneInputModule* currentInputModule() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    Handle<GameObject> m_firstSelected;
    Handle<GameObject> m_selected;
    int m_pixelDragThreshold = 0;
    bool m_selecting = false;
    bool m_selectedOnce = false;
    bool m_registered = false;
};

}  // namespace kestrow::engine::ui
