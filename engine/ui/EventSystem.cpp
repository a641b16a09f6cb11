/*
 * Turns touches, or else the mouse, and keys into handler calls on game objects, once per frame
 * for the current event system. For each pointer the enabled raycasters append their hits, the
 * merged list is sorted front first, and the first hit drives press, hover, drag, click and drop.
 * State that must outlive a frame sits in one PointerEventData per pointer id, and the steps of a
 * frame rely on running in that order. Selection changes go through SetSelectedGameObject, which
 * refuses nested calls. Raycasters and event systems take part only while registered with
 * CanvasUpdateRegistry.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::engine::ui {

// Reads the live selection, so the answer can change while an event is being handled. Null when
// the data was built without an event system.
GameObject* BaseEventData::selectedObject() const {
    return m_eventSystem != nullptr ? m_eventSystem->currentSelectedGameObject() : nullptr;
}

// ---------------------------------------------------------------- raycasters

BaseRaycaster::~BaseRaycaster() {
    // Covers destruction while still registered, which would leave the registry with a dangling
    // pointer. The registry itself may already be gone, hence TryCurrent.
    if (m_registered) {
        if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
            registry->UnregisterRaycaster(*this);
        }
    }
}

void BaseRaycaster::OnEnable() {
    CanvasUpdateRegistry::Current().RegisterRaycaster(*this);
    m_registered = true;
}

void BaseRaycaster::OnDisable() {
    if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
        registry->UnregisterRaycaster(*this);
    }
    m_registered = false;
}

namespace {
Canvas* ParentCanvas(const Canvas& canvas) {
    // Starting at the parent makes the search move strictly upward, so the loop in OwningRaycaster
    // ends.
    const Transform* parent = canvas.transform().parent();
    return parent != nullptr ? Canvas::GetNearest(parent->gameObject()) : nullptr;
}

// The raycaster that answers for a graphic: the first enabled one on its canvas or a canvas above.
const GraphicRaycaster* OwningRaycaster(const Graphic& g) {
    // A nested canvas with its own enabled raycaster claims its graphics, so a raycaster above
    // skips them and no graphic is hit twice. Disabling the nested one hands them up to the next
    // enabled raycaster.
    for (Canvas* c = g.canvas(); c != nullptr; c = ParentCanvas(*c)) {
        if (auto* raycaster = c->GetComponent<GraphicRaycaster>();
            raycaster != nullptr && raycaster->isActiveAndEnabled()) {
            return raycaster;
        }
    }
    return nullptr;
}
}  // namespace

Canvas* GraphicRaycaster::canvas() const {
    return GetComponent<Canvas>();
}

Camera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    return c != nullptr ? c->eventCamera() : nullptr;
}

int BaseRaycaster::sortOrderPriority() const {
    return std::numeric_limits<int>::min();
}
int BaseRaycaster::renderOrderPriority() const {
    return std::numeric_limits<int>::min();
}

namespace {
bool IsOverlay(const Canvas* c) {
    return c != nullptr &&
           const_cast<Canvas*>(c)->rootCanvas().renderMode() == RenderMode::ScreenSpaceOverlay;
}
}  // namespace

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    // An overlay at order 5 beats one at order 2; other canvases report the lowest value and fall
    // behind.
    return IsOverlay(c) ? c->sortingOrder() : std::numeric_limits<int>::min();
}
int GraphicRaycaster::renderOrderPriority() const {
    return IsOverlay(canvas()) ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
}

void GraphicRaycaster::Raycast(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    Canvas* own = canvas();
    if (own == nullptr) {
        return;
    }
    const Camera* camera = eventCamera();
    const Vector2 point = eventData.position;
    // Scratch space kept as a member to reuse its storage; the raw pointers have meaning only
    // during this call.
    m_hits.clear();
    for (Graphic* g : CanvasUpdateRegistry::Current().graphics()) {
        if (g->depth() < 0 || !g->raycastTarget() || !g->raycastRegistered() || g->canvasRenderer().cull() ||
            OwningRaycaster(*g) != this) {
            continue;
        }
        // The graphic's own Raycast can still refuse the point, but is asked only about points
        // inside its rect.
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), point, camera) ||
            !g->Raycast(point, camera)) {
            continue;
        }
        m_hits.push_back(g);
    }
    // Nested canvases can share this raycaster, so sorting order outranks depth: a hit at order 1,
    // depth 2 comes before one at order 0, depth 9. Equal hits keep the registry's order.
    std::stable_sort(m_hits.begin(), m_hits.end(), [](const Graphic* a, const Graphic* b) {
        const int sa = a->canvas()->sortingOrder();
        const int sb = b->canvas()->sortingOrder();
        return sa != sb ? sa > sb : a->depth() > b->depth();
    });
    for (Graphic* g : m_hits) {
        RaycastResult r;
        r.gameObject = &g->gameObject();
        r.module = Handle<BaseRaycaster>(this);
        // Runs on across raycasters: with three hits already in the list, the first one here gets
        // 3. RaycastAll sorts later without renumbering.
        r.index = static_cast<int>(results.size());
        r.depth = g->depth();
        r.sortingOrder = g->canvas()->sortingOrder();
        r.screenPosition = point;
        // A point that cannot be mapped onto the rect still counts as a hit, with the default
        // world position and distance 0.
        if (auto world =
                RectTransformUtility::ScreenPointToWorldPointInRectangle(g->rectTransform(), point, camera)) {
            r.worldPosition = *world;
            r.distance =
                camera != nullptr ? (r.worldPosition - camera->transform().position()).magnitude() : 0.0f;
        }
        results.push_back(r);
    }
}

// ---------------------------------------------------------------- event system

EventSystem::~EventSystem() {
    if (m_registered) {
        if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
            registry->UnregisterEventSystem(*this);
        }
    }
}

EventSystem* EventSystem::current() {
    auto* registry = CanvasUpdateRegistry::TryCurrent();
    if (registry == nullptr || registry->eventSystems().empty()) {
        return nullptr;
    }
    return registry->eventSystems().back();
}

void EventSystem::OnEnable() {
    CanvasUpdateRegistry::Current().RegisterEventSystem(*this);
    m_registered = true;
}

void EventSystem::OnDisable() {
    if (auto* registry = CanvasUpdateRegistry::TryCurrent()) {
        registry->UnregisterEventSystem(*this);
    }
    m_registered = false;
}

void EventSystem::Update() {
    // Several event systems may be enabled, but only the current one processes input, so a touch
    // or key is not handled once per system.
    if (current() != this) {
        return;
    }
    // The initial selection is made at most once, in the first update that finds nothing selected
    // and a first object set. After that the flag keeps a deliberate deselection from being undone
    // on the next frame.
    if (m_selected.Get() == nullptr && m_firstSelected.Get() != nullptr && !m_selectedOnce) {
        m_selectedOnce = true;
        SetSelectedGameObject(m_firstSelected.Get());
    }
    if (StandaloneInputModule* module = currentInputModule()) {
        module->Process(*this);
    }
}

StandaloneInputModule* EventSystem::currentInputModule() const {
    auto* module = GetComponent<StandaloneInputModule>();
    return module != nullptr && module->isActiveAndEnabled() ? module : nullptr;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    BaseEventData data(this);
    SetSelectedGameObject(go, data);
}

void EventSystem::SetSelectedGameObject(GameObject* go, BaseEventData& data) {
    // Select and deselect handlers run inside this method. One that tries to change the selection
    // gets the error and no change, so one deselect and select pair cannot interleave with
    // another.
    if (m_selecting) {
        LogError("Attempting to select " + (go != nullptr ? go->name() : std::string("nothing")) +
                 " while already selecting an object.");
        return;
    }
    if (m_selected.Get() == go) {
        return;
    }
    m_selecting = true;
    ExecuteEvents::Execute(m_selected, data, &IDeselectHandler::OnDeselect);
    // Switched between the two calls: during OnDeselect the old object is still the current
    // selection, during OnSelect the new one already is.
    m_selected = go;
    ExecuteEvents::Execute(go, data, &ISelectHandler::OnSelect);
    m_selecting = false;
}

int EventSystem::pixelDragThreshold() const {
    if (m_pixelDragThreshold > 0) {
        return m_pixelDragThreshold;
    }
    const float dpi = Screen::dpi();
    // A dpi of 326 gives 20.375, rounded to 20; a dpi of 0 rounds to 0 and is lifted to 1.
    return std::max(1, static_cast<int>(std::lround(dpi / 16.0f)));
}

void EventSystem::RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    // Raycasters only append, and the input module passes the same list for pointer after pointer.
    results.clear();
    for (BaseRaycaster* raycaster : CanvasUpdateRegistry::Current().raycasters()) {
        if (raycaster->isActiveAndEnabled()) {
            raycaster->Raycast(eventData, results);
        }
    }
    std::stable_sort(results.begin(), results.end(), [](const RaycastResult& a, const RaycastResult& b) {
        const BaseRaycaster* ma = a.module.Get();
        const BaseRaycaster* mb = b.module.Get();
        // Priorities come before sorting order, so an overlay canvas at order 0 beats a camera
        // canvas at order 10, whose priority is the lowest int.
        if (ma != mb && ma != nullptr && mb != nullptr) {
            if (ma->sortOrderPriority() != mb->sortOrderPriority()) {
                return ma->sortOrderPriority() > mb->sortOrderPriority();
            }
            if (ma->renderOrderPriority() != mb->renderOrderPriority()) {
                return ma->renderOrderPriority() > mb->renderOrderPriority();
            }
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        // Depths from different raycasters are not comparable, so between those the distance
        // decides.
        if (a.depth != b.depth && ma == mb) {
            return a.depth > b.depth;
        }
        return a.distance < b.distance;
    });
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    const StandaloneInputModule* module = currentInputModule();
    return module != nullptr && module->IsPointerOverGameObject(pointerId);
}

// ---------------------------------------------------------------- input module

PointerEventData* StandaloneInputModule::GetPointerData(int pointerId) const {
    for (const auto& p : m_pointers) {
        if (p->pointerId == pointerId) {
            return p.get();
        }
    }
    return nullptr;
}

bool StandaloneInputModule::IsPointerOverGameObject(int pointerId) const {
    const PointerEventData* data = GetPointerData(pointerId);
    // Reflects the last processed frame. A lifted finger has had pointerEnter cleared and an
    // unknown id has no data, so both give false.
    return data != nullptr && data->pointerEnter.Get() != nullptr;
}

PointerEventData& StandaloneInputModule::PointerData(EventSystem& eventSystem, int pointerId) {
    if (PointerEventData* found = GetPointerData(pointerId)) {
        return *found;
    }
    // Allocated separately so the returned reference stays valid when m_pointers grows. Records
    // are kept after release: a reused finger id finds its lastPress and clickTime, which
    // multi-click counting needs.
    auto made = std::make_unique<PointerEventData>(&eventSystem);
    made->pointerId = pointerId;
    m_pointers.push_back(std::move(made));
    return *m_pointers.back();
}

void StandaloneInputModule::Process(EventSystem& eventSystem) {
    // Sent before the keys; its handler may change the selection, so ProcessKeys looks the
    // selected object up afresh.
    if (GameObject* selected = eventSystem.currentSelectedGameObject()) {
        BaseEventData data(&eventSystem);
        ExecuteEvents::Execute(selected, data, &IUpdateSelectedHandler::OnUpdateSelected);
    }
    if (eventSystem.sendNavigationEvents) {
        ProcessKeys(eventSystem);
    }

    const auto& touches = Input::touches();
    if (!touches.empty()) {
        for (const Touch& touch : touches) {
            PointerEventData& data = PointerData(eventSystem, touch.fingerId);
            const bool pressed = touch.phase == TouchPhase::Began;
            const bool released = touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled;
            data.Reset();
            // Must precede the position update: moving x from 100 to 104 gives a delta of 4. A new
            // touch starts at zero because the stored position does not belong to it.
            data.delta = pressed ? Vector2::zero() : touch.position - data.position;
            data.position = touch.position;
            data.scrollDelta = Vector2::zero();
            data.button = PointerEventData::InputButton::Left;
            eventSystem.RaycastAll(data, m_results);
            data.pointerCurrentRaycast = m_results.empty() ? RaycastResult() : m_results.front();
            // The last argument makes a release exit the hovered objects, since a lifted finger is
            // over nothing; the mouse passes false and goes on hovering.
            ProcessPointer(eventSystem, data, pressed, released, true);
        }
        return;
    }

    const Vector2 mouse = Input::mousePosition();
    const bool anyButton =
        Input::GetMouseButton(0) || Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    const Vector2 scroll = Input::mouseScrollDelta();
    // Until the mouse moves, clicks or scrolls it gets no pointer data, so an unused cursor does
    // not hover whatever lies under its reported position.
    if (!m_mouseSeen && (mouse != m_lastMousePosition || anyButton || scroll.sqrMagnitude() > 0.0f)) {
        m_mouseSeen = true;
    }
    m_lastMousePosition = mouse;
    if (!m_mouseSeen) {
        return;
    }
    PointerEventData& data = PointerData(eventSystem, -1);
    data.Reset();
    data.delta = mouse - data.position;
    data.position = mouse;
    data.scrollDelta = scroll;
    data.button = PointerEventData::InputButton::Left;
    eventSystem.RaycastAll(data, m_results);
    data.pointerCurrentRaycast = m_results.empty() ? RaycastResult() : m_results.front();
    ProcessPointer(eventSystem, data, Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0), false);
    if (data.IsScrolling()) {
        ExecuteEvents::ExecuteHierarchy(data.pointerCurrentRaycast.gameObject.Get(), data,
                                        &IScrollHandler::OnScroll);
    }
}

void StandaloneInputModule::ProcessPointer(EventSystem& eventSystem, PointerEventData& data, bool pressed,
                                           bool released, bool exitOnRelease) {
    // Comes first because the drag step reads the pointerDrag and pressPosition set here. On a
    // release ProcessPress updates the hover itself and clears pointerDrag, so the other steps are
    // skipped.
    ProcessPress(eventSystem, data, pressed, released, exitOnRelease);
    if (!released) {
        HandlePointerExitAndEnter(data, data.pointerCurrentRaycast.gameObject.Get());
        ProcessDrag(eventSystem, data);
    }
}

void StandaloneInputModule::ProcessPress(EventSystem& eventSystem, PointerEventData& data, bool pressed,
                                         bool released, bool exitOnRelease) {
    GameObject* over = data.pointerCurrentRaycast.gameObject.Get();
    // A mouse button that goes down and up within one frame passes through both blocks in turn, so
    // it can still click.
    if (pressed) {
        data.eligibleForClick = true;
        // A zero delta also keeps ProcessDrag from starting a drag in the frame of the press.
        data.delta = Vector2::zero();
        data.dragging = false;
        data.useDragThreshold = true;
        data.pressPosition = data.position;
        data.pointerPressRaycast = data.pointerCurrentRaycast;

        // Pressing outside the selection (or on something that cannot be selected) deselects.
        if (ExecuteEvents::GetEventHandler<ISelectHandler>(over) != eventSystem.currentSelectedGameObject()) {
            // Done before the down event, so a selection made by a down handler is not cleared
            // again.
            eventSystem.SetSelectedGameObject(nullptr, data);
        }
        // The pressed object gets its enter event before the down event, even for a touch, which
        // had no hover before.
        if (data.pointerEnter.Get() != over) {
            HandlePointerExitAndEnter(data, over);
        }
        GameObject* press = ExecuteEvents::ExecuteHierarchy(over, data, &IPointerDownHandler::OnPointerDown);
        if (press == nullptr) {
            press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        }
        const float now = Time::unscaledTime();
        // The window runs from the previous press, not the first: presses at 1.0, 1.2 and 1.4 s
        // count 1, 2, 3, and one at 1.8 s starts again at 1.
        if (press != nullptr && press == data.lastPress.Get() && now - data.clickTime < kMultiClickTime) {
            ++data.clickCount;
        } else {
            data.clickCount = 1;
        }
        data.clickTime = now;
        data.pointerPress = press;
        data.lastPress = press;
        data.rawPointerPress = over;
        data.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(over);
        // Sent after useDragThreshold was set, so a handler can turn it off and have the drag
        // start with the first movement.
        ExecuteEvents::Execute(data.pointerDrag, data,
                               &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
    if (released) {
        ExecuteEvents::Execute(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
        // A click needs the release over the object that took the press.
        GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(over);
        // A drag by another object has cleared pointerPress, so it ends in a drop instead. An
        // object that took both press and drag still gets its click when released over itself.
        if (data.pointerPress.Get() != nullptr && data.pointerPress.Get() == clickHandler &&
            data.eligibleForClick) {
            ExecuteEvents::Execute(data.pointerPress, data, &IPointerClickHandler::OnPointerClick);
        } else if (data.pointerDrag.Get() != nullptr && data.dragging) {
            ExecuteEvents::ExecuteHierarchy(over, data, &IDropHandler::OnDrop);
        }
        data.eligibleForClick = false;
        data.pointerPress = nullptr;
        data.rawPointerPress = nullptr;
        // Follows the drop, so drop handlers still see pointerDrag and dragging set.
        if (data.pointerDrag.Get() != nullptr && data.dragging) {
            ExecuteEvents::Execute(data.pointerDrag, data, &IEndDragHandler::OnEndDrag);
        }
        data.dragging = false;
        data.pointerDrag = nullptr;
        if (exitOnRelease) {
            HandlePointerExitAndEnter(data, nullptr);
        } else if (data.pointerEnter.Get() != over) {
            HandlePointerExitAndEnter(data, over);
        }
    }
}

void StandaloneInputModule::ProcessDrag(EventSystem& eventSystem, PointerEventData& data) {
    // Only a press sets pointerDrag, so plain hover movement stops here.
    if (!data.IsPointerMoving() || data.pointerDrag.Get() == nullptr) {
        return;
    }
    if (!data.dragging) {
        const float threshold = static_cast<float>(eventSystem.pixelDragThreshold());
        // Measured from the press position, so slow movement adds up over frames. With a threshold
        // of 10, a move of (6, 8) gives 100 and starts the drag, while (6, 7) gives 85 and does
        // not.
        if (!data.useDragThreshold ||
            (data.pressPosition - data.position).sqrMagnitude() >= threshold * threshold) {
            // Handlers of the begin event still see dragging as false; the first OnDrag follows in
            // the same frame.
            ExecuteEvents::Execute(data.pointerDrag, data, &IBeginDragHandler::OnBeginDrag);
            data.dragging = true;
        }
    }
    if (data.dragging) {
        // A drag taken by another object than the pressed one cancels the press and its click.
        if (data.pointerPress.Get() != data.pointerDrag.Get()) {
            // For example, a button inside a draggable list gets its up event here, and the later
            // release no longer clicks it.
            ExecuteEvents::Execute(data.pointerPress, data, &IPointerUpHandler::OnPointerUp);
            data.eligibleForClick = false;
            data.pointerPress = nullptr;
            data.rawPointerPress = nullptr;
        }
        ExecuteEvents::Execute(data.pointerDrag, data, &IDragHandler::OnDrag);
    }
}

// Exits the objects the pointer left and enters the ones it came into, up to their common parent.
void StandaloneInputModule::HandlePointerExitAndEnter(PointerEventData& data, GameObject* newEnter) {
    GameObject* old = data.pointerEnter.Get();
    // With one end missing there is no common parent to look for, so everything still hovered is
    // exited. If there is a new target, its whole chain up to the root is entered below.
    if (newEnter == nullptr || old == nullptr) {
        for (auto it = data.hovered.rbegin(); it != data.hovered.rend(); ++it) {
            ExecuteEvents::Execute(*it, data, &IPointerExitHandler::OnPointerExit);
        }
        data.hovered.clear();
        if (newEnter == nullptr) {
            data.pointerEnter = nullptr;
            return;
        }
    }
    if (old == newEnter && newEnter != nullptr) {
        return;
    }
    // The deepest object that holds both.
    const Transform* common = nullptr;
    // Going from A/B/C to A/B/D finds B, exits C and enters D, while A and B hear nothing. Without
    // a shared ancestor both chains are walked to the top.
    if (old != nullptr) {
        for (const Transform* a = &old->transform(); a != nullptr && common == nullptr; a = a->parent()) {
            for (const Transform* b = &newEnter->transform(); b != nullptr; b = b->parent()) {
                if (a == b) {
                    common = a;
                    break;
                }
            }
        }
        for (const Transform* t = &old->transform(); t != nullptr && t != common; t = t->parent()) {
            ExecuteEvents::Execute(&t->gameObject(), data, &IPointerExitHandler::OnPointerExit);
            data.hovered.erase(
                std::remove(data.hovered.begin(), data.hovered.end(), Handle<GameObject>(&t->gameObject())),
                data.hovered.end());
        }
    }
    // Set between the exits and the enters, so exit handlers see the old object and enter handlers
    // the new one. Moving from a child to its parent makes common the new object itself, and
    // nothing is entered.
    data.pointerEnter = newEnter;
    for (Transform* t = &newEnter->transform(); t != nullptr && t != common; t = t->parent()) {
        ExecuteEvents::Execute(&t->gameObject(), data, &IPointerEnterHandler::OnPointerEnter);
        data.hovered.emplace_back(&t->gameObject());
    }
}

void StandaloneInputModule::ProcessKeys(EventSystem& eventSystem) {
    GameObject* selected = eventSystem.currentSelectedGameObject();
    if (selected == nullptr) {
        return;
    }
    struct Move {
        KeyCode key;
        MoveDirection direction;
        Vector2 vector;
    };
    static constexpr Move kMoves[] = {
        {KeyCode::LeftArrow, MoveDirection::Left, {-1.0f, 0.0f}},
        {KeyCode::UpArrow, MoveDirection::Up, {0.0f, 1.0f}},
        {KeyCode::RightArrow, MoveDirection::Right, {1.0f, 0.0f}},
        {KeyCode::DownArrow, MoveDirection::Down, {0.0f, -1.0f}},
    };
    // Two arrows pressed in one frame send two moves, both to the object that was selected at the
    // start.
    for (const Move& move : kMoves) {
        if (Input::GetKeyDown(move.key)) {
            AxisEventData data(&eventSystem);
            data.moveDir = move.direction;
            data.moveVector = move.vector;
            ExecuteEvents::Execute(selected, data, &IMoveHandler::OnMove);
        }
    }
    BaseEventData data(&eventSystem);
    if (Input::GetKeyDown(KeyCode::Return)) {
        // The selection is read again because a move above may have shifted it: an arrow and
        // Return in one frame submit on the newly selected object.
        ExecuteEvents::Execute(eventSystem.currentSelectedGameObject(), data, &ISubmitHandler::OnSubmit);
    }
    if (Input::GetKeyDown(KeyCode::Escape)) {
        // Read once more, as the submit handler may have changed the selection too.
        ExecuteEvents::Execute(eventSystem.currentSelectedGameObject(), data, &ICancelHandler::OnCancel);
    }
}

}  // namespace kestrow::engine::ui
