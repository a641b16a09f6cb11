/*
 * Draws a mask with a hole over a target and hands pointer events that land in the hole to the
 * objects beneath; a small pool further down lends out clones of named objects. SetTarget measures
 * the target in the mask's local space, publishes the hole as a global shader vector and keeps a
 * touch rectangle. PassEvent is the one road for events: a press inside that rectangle raycasts
 * and saves click and drag targets, later events go to the saved targets, and the click, the
 * release or the drag end clears them. Disabling the mask drops the saved targets and stops the
 * following.
 */
#include "hall/shell/TutorialMask.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include <fmt/format.h>

#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/rendering/Material.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/GraphicAssets.h"
#include "engine/ui/RectTransformUtility.h"

namespace kestrow::hall {

namespace {

using engine::ui::ExecuteEvents;
using engine::ui::PointerEventData;

// The maximum lies below the minimum, so no point can be inside: x would have to be at least 0 and
// at most -1.
constexpr engine::Vector4 kNoHole{0.0f, 0.0f, -1.0f, -1.0f};

}  // namespace

void TutorialMask::Awake() {
    engine::ui::Graphic* own = graphic();
    if (own == nullptr) {
        return;
    }
    // The mask must catch the raycast itself, or the pointer handlers below would not be called on
    // it.
    own->SetRaycastTarget(true);
    m_originalColor = own->color();
    // A graphic that was given a material of its own keeps it; only the default one is replaced.
    if (changeMaterial && own->material() == own->defaultMaterial()) {
        // The hole is cut by the mask's own material, never by the UI's shared one.
        auto material = std::make_shared<engine::ui::Material>();
        material->name = "TutorialMask";
        // Must be the same property that SetMinMax writes, or the material would not see the hole
        // move.
        material->cutOutGlobal = kMinMaxProperty;
        own->SetMaterial(std::move(material));
    }
}

void TutorialMask::Update() {
    // Measures again each frame so the hole keeps up with a target that moves or changes size.
    // SetTarget keeps m_targetForShow only while followOnUpdate is on.
    if (followOnUpdate && m_targetForShow) {
        SetTarget(m_targetForShow.Get(), m_targetForTouch.Get(), false);
    }
}

void TutorialMask::OnDisable() {
    // A press or drag under way must not go on with its old target once the mask is enabled again.
    ClearAllPointer();
    m_targetForShow = {};
}

void TutorialMask::SetColor(const engine::Color& color) {
    if (engine::ui::Graphic* own = graphic()) {
        own->SetColor(color);
    }
}

void TutorialMask::ResetColor() {
    SetColor(m_originalColor);
}

void TutorialMask::SetEnabled(bool enabled) {
    if (engine::ui::Graphic* own = graphic()) {
        own->SetEnabled(enabled);
    }
}

void TutorialMask::ClearAllPointer() {
    m_clickPointObject = {};
    m_firstDragPointerObject = {};
    m_secondDragPointerObject = {};
    m_firstDragFinger = -1;
    m_secondDragFinger = -1;
}

namespace {

// The camera a rect is drawn with: none on an overlay canvas, else its canvas's.
const engine::Camera* DrawingCameraOf(const engine::Component& rect) {
    engine::ui::Canvas* canvas = rect.gameObject().GetComponentInParent<engine::ui::Canvas>(true);
    if (canvas == nullptr) {
        return nullptr;
    }
    // A nested canvas is drawn the way its root is, so the root decides the mode and the camera.
    engine::ui::Canvas& root = canvas->rootCanvas();
    return root.renderMode() == engine::ui::RenderMode::ScreenSpaceOverlay ? nullptr : root.eventCamera();
}

}  // namespace

const engine::Camera* TutorialMask::camera() const {
    // The screens' camera only where the mask is drawn through one: an overlay canvas needs none.
    const engine::Camera* drawing = DrawingCameraOf(*this);
    if (drawing == nullptr) {
        return nullptr;
    }
    // A camera set on the mask goes before the canvas's own.
    return cam ? cam.Get() : drawing;
}

// Takes the box around the target's world corners and converts its two extreme points to the
// screen and on into the mask's local space. The box follows the world axes, so a target turned in
// its plane gets a larger rectangle: a square of side 2 turned by 45 degrees measures about 2.83.
// On failure min and max are left as they were.
bool TutorialMask::MeasureLocal(const engine::ui::RectTransform& target, engine::Vector2& min,
                                engine::Vector2& max) const {
    const auto* self = GetComponent<engine::ui::RectTransform>();
    if (self == nullptr) {
        return false;
    }
    // Starting from the infinities lets the first corner set both bounds, wherever the target
    // lies.
    engine::Vector3 worldMin(engine::Mathf::Infinity, engine::Mathf::Infinity, engine::Mathf::Infinity);
    engine::Vector3 worldMax(engine::Mathf::NegativeInfinity, engine::Mathf::NegativeInfinity,
                             engine::Mathf::NegativeInfinity);
    for (const engine::Vector3& c : target.GetWorldCorners()) {
        worldMin = engine::Vector3::Min(worldMin, c);
        worldMax = engine::Vector3::Max(worldMax, c);
    }
    // The target may sit on another canvas: to the screen through its camera, back through the mask's.
    const engine::Camera* targetCamera = DrawingCameraOf(target);
    const engine::Camera* camera = this->camera();
    using Utility = engine::ui::RectTransformUtility;
    const auto lMin = Utility::ScreenPointToLocalPointInRectangle(
        *self, Utility::WorldToScreenPoint(targetCamera, worldMin), camera);
    const auto lMax = Utility::ScreenPointToLocalPointInRectangle(
        *self, Utility::WorldToScreenPoint(targetCamera, worldMax), camera);
    if (!lMin || !lMax) {
        return false;
    }
    min = *lMin;
    max = *lMax;
    return true;
}

void TutorialMask::SetMinMax(const engine::Vector4& value) const {
    if (changeMaterial && graphic() != nullptr && graphic()->material()) {
        // The vector is global: all materials that read this property share one hole, and the last
        // write wins.
        engine::rendering::Shader::SetGlobalVector(kMinMaxProperty, value);
    }
}

// Null for the shown target closes the hole. Otherwise the shown target sets the drawn hole and
// the touch target sets where events pass; without a touch target the shown one serves for both. A
// target that can't be measured leaves the hole drawn as before.
void TutorialMask::SetTarget(engine::ui::RectTransform* targetForShow,
                             engine::ui::RectTransform* targetForTouch, bool onlyTouchTarget) {
    if (targetForShow == nullptr) {
        // No hole: nothing is shown through and nothing passes, so no invisible hole is left.
        SetMinMax(kNoHole);
        m_targetForShow = {};
        m_targetForTouch = {};
        m_hasTouchRect = false;
        m_lMinForShow = m_lMaxForShow = engine::Vector2::zero();
        // Forgetting the last report lets the next target be logged even if it lands on the same
        // pixels.
        m_settledReport.clear();
        return;
    }
    m_onlyTouchTarget = onlyTouchTarget;
    if (graphic() == nullptr || targetForShow == GetComponent<engine::ui::RectTransform>()) {
        return;
    }
    m_targetForShow = followOnUpdate ? engine::Handle<engine::ui::RectTransform>(targetForShow)
                                     : engine::Handle<engine::ui::RectTransform>();
    if (!MeasureLocal(*targetForShow, m_lMinForShow, m_lMaxForShow)) {
        return;
    }
    if (targetForTouch == nullptr || targetForTouch == m_targetForShow.Get()) {
        m_targetForTouch = m_targetForShow;
        m_lMinForTouch = m_lMinForShow;
        m_lMaxForTouch = m_lMaxForShow;
        m_hasTouchRect = true;
    } else {
        m_targetForTouch = engine::Handle<engine::ui::RectTransform>(targetForTouch);
        // If the touch target can't be measured, the hole is still drawn but InsideTouchRect
        // refuses every point.
        m_hasTouchRect = MeasureLocal(*targetForTouch, m_lMinForTouch, m_lMaxForTouch);
    }
    // The square around the circle that encloses the target.
    const engine::Vector2 centre = (m_lMinForShow + m_lMaxForShow) * 0.5f;
    // Half the diagonal is the radius. A target from (0,0) to (30,40) has its centre at (15,20)
    // and a diagonal of 50, so r is 25 and the square runs from (-10,-5) to (40,45). Touches are
    // still tested against the measured rectangle, not this larger square.
    const float r = (m_lMaxForShow - m_lMinForShow).magnitude() * 0.5f;
    SetMinMax({centre.x - r, centre.y - r, centre.x + r, centre.y + r});
    ReportSettled(*targetForShow);
}

void TutorialMask::ReportSettled(const engine::ui::RectTransform& target) {
    // In the picture's pixels: x to the right and y down from its top-left corner.
    const auto* self = GetComponent<engine::ui::RectTransform>();
    const engine::Camera* camera = this->camera();
    using Utility = engine::ui::RectTransformUtility;
    const engine::Vector2 a = Utility::WorldToScreenPoint(
        camera, self->transform().TransformPoint({m_lMinForShow.x, m_lMinForShow.y, 0.0f}));
    const engine::Vector2 b = Utility::WorldToScreenPoint(
        camera, self->transform().TransformPoint({m_lMaxForShow.x, m_lMaxForShow.y, 0.0f}));
    // Screen y grows upwards, so it is flipped and the larger y becomes the top. With a height of
    // 1080, a target between y 200 and 300 is logged from 780 to 880.
    const float height = static_cast<float>(engine::Screen::height());
    std::string report =
        fmt::format("tutorial mask: over {} at ({},{})-({},{})", target.gameObject().name(),
                    std::lround(std::min(a.x, b.x)), std::lround(height - std::max(a.y, b.y)),
                    std::lround(std::max(a.x, b.x)), std::lround(height - std::min(a.y, b.y)));
    // With following on this runs every frame, so a line is written only when the target's name or
    // pixels differ from the last one.
    if (report != m_settledReport) {
        engine::LogInfo(report);
        m_settledReport = std::move(report);
    }
}

// Finds the object that handles drags for this hit and stores it in a free slot: the first slot,
// or with enableSecondDrag the second one for another finger. The event is then sent from the hit
// upwards, unless the drag handler is the hit that has just become the click target and so has had
// this event already.
template <class Handler, class Arg>
void TutorialMask::SaveDragTarget(PointerEventData& eventData, engine::GameObject& hit, bool hitIsNewClick,
                                  void (Handler::*fn)(Arg&)) {
    engine::GameObject* const dragHandler = ExecuteEvents::GetEventHandler<engine::ui::IDragHandler>(&hit);
    if (!m_firstDragPointerObject) {
        // This may store null. The slot then stays free, and the next hit further down gets its
        // turn, until one has a drag handler.
        m_firstDragPointerObject = dragHandler;
        m_firstDragFinger = eventData.pointerId;
        if (dragHandler != nullptr && (!hitIsNewClick || dragHandler != m_clickPointObject.Get())) {
            ExecuteEvents::ExecuteHierarchy(&hit, eventData, fn);
        }
    } else if (enableSecondDrag && !m_secondDragPointerObject && eventData.pointerId != m_firstDragFinger) {
        m_secondDragPointerObject = dragHandler;
        if (dragHandler != nullptr) {
            m_secondDragFinger = eventData.pointerId;
            ExecuteEvents::ExecuteHierarchy(&hit, eventData, fn);
        }
    }
}

// Passes one event on as the flags say. ReadClick and ReadDrag send it to the targets saved
// earlier, wherever the pointer is now. With neither, the pointer must be inside the touch
// rectangle and the objects under it are searched; the save flags then store what is found.
// ReadDrag rules out the search even when a save flag is set too.
template <class Handler, class Arg>
void TutorialMask::PassEvent(PointerEventData& eventData, void (Handler::*fn)(Arg&),
                             PointerProcessType flags) {
    using Type = PointerProcessType;
    if (HasType(flags, Type::SaveClick)) {
        // Every press chooses its click target anew: one that became a drag never clicked.
        m_clickPointObject = {};
    }
    bool read = false;
    if (HasType(flags, Type::ReadClick)) {
        if (m_clickPointObject) {
            ExecuteEvents::ExecuteHierarchy(m_clickPointObject.Get(), eventData, fn);
        }
        read = true;
    }
    // The pointer id picks the slot, so two fingers drag their own targets. A finger that owns no
    // slot gets null, and ReadDrag then sends nothing.
    engine::GameObject* fingerDrag = nullptr;
    if (eventData.pointerId == m_firstDragFinger) {
        fingerDrag = m_firstDragPointerObject.Get();
    } else if (enableSecondDrag && eventData.pointerId == m_secondDragFinger) {
        fingerDrag = m_secondDragPointerObject.Get();
    }
    if (HasType(flags, Type::ReadDrag)) {
        if (fingerDrag != nullptr) {
            ExecuteEvents::ExecuteHierarchy(fingerDrag, eventData, fn);
        }
    } else if (!read) {
        if (!InsideTouchRect(eventData.position)) {
            return;  // outside the hole: nothing passed, nothing cleared
        }
        engine::ui::EventSystem* events = eventData.eventSystem();
        if (events == nullptr) {
            events = engine::ui::EventSystem::current();
        }
        if (events != nullptr) {
            events->RaycastAll(eventData, m_hits);
        }
        // The walk may run handlers that press into the mask again: walk a copy.
        const std::vector<engine::ui::RaycastResult> hits = m_hits;
        const engine::GameObject* touchObject =
            m_targetForTouch ? &m_targetForTouch.Get()->gameObject() : nullptr;
        for (const engine::ui::RaycastResult& result : hits) {
            engine::GameObject* hit = result.gameObject.Get();
            // The mask is a raycast target itself and turns up among the hits; passing the event
            // to it would lead straight back here.
            if (hit == nullptr || hit == &gameObject()) {
                continue;
            }
            // Only the touch target itself; without one nothing at all.
            if (m_onlyTouchTarget && hit != touchObject) {
                break;
            }
            // An event that saves nothing goes to the first usable hit only. A saving one walks
            // on, since the drag handler may lie beneath the object that takes the click.
            if (!HasType(flags, Type::SaveClick) && !HasType(flags, Type::SaveDrag)) {
                ExecuteEvents::ExecuteHierarchy(hit, eventData, fn);
                break;
            }
            bool newClick = false;
            // The target was emptied at the top for this press, so the first usable hit takes it
            // and the deeper ones find it occupied.
            if (HasType(flags, Type::SaveClick) && !m_clickPointObject) {
                m_clickPointObject = hit;
                newClick = true;
                ExecuteEvents::ExecuteHierarchy(hit, eventData, fn);
            }
            if (HasType(flags, Type::SaveDrag)) {
                SaveDragTarget(eventData, *hit, newClick, fn);
            }
        }
    }
    // Clearing comes last so that this very event still reaches the saved targets.
    if (HasType(flags, Type::ClearClick)) {
        m_clickPointObject = {};
    }
    if (HasType(flags, Type::ClearDrag)) {
        // Only the slot of the finger that sent the event is emptied; the other finger's drag goes
        // on.
        if (eventData.pointerId == m_firstDragFinger) {
            m_firstDragPointerObject = {};
        } else if (eventData.pointerId == m_secondDragFinger) {
            m_secondDragPointerObject = {};
        }
    }
}

// The point is compared in the mask's local space and the edges count as inside: for x from -50 to
// 50, a point at 50 passes and one at 51 does not. Without a measured touch rectangle no point
// passes.
bool TutorialMask::InsideTouchRect(engine::Vector2 screenPoint) const {
    const auto* self = GetComponent<engine::ui::RectTransform>();
    if (self == nullptr || !m_hasTouchRect) {
        return false;
    }
    const auto local =
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*self, screenPoint, camera());
    return local && local->x >= m_lMinForTouch.x && local->y >= m_lMinForTouch.y &&
           local->x <= m_lMaxForTouch.x && local->y <= m_lMaxForTouch.y;
}

// Answers for clicks alone: with enableClick off it is false, even where enableDrag lets
// OnPointerDown pass the press.
bool TutorialMask::PassesPressAt(engine::Vector2 screenPoint) const {
    return enableClick && InsideTouchRect(screenPoint);
}

void TutorialMask::OnPointerClick(PointerEventData& eventData) {
    using Type = PointerProcessType;
    if (!enableClick) {
        return;
    }
    // A control that takes clicks is not also submitted, or one tap would press it twice.
    engine::GameObject* target = m_clickPointObject.Get();
    if (target != nullptr &&
        ExecuteEvents::GetEventHandler<engine::ui::IPointerClickHandler>(target) == nullptr) {
        // Goes before the click pass, because that one clears the click target the submit needs.
        PassEvent(eventData, &engine::ui::ISubmitHandler::OnSubmit, Type::ReadClick);
    }
    PassEvent(eventData, &engine::ui::IPointerClickHandler::OnPointerClick,
              Type::ReadClick | Type::ClearClick);
}

void TutorialMask::OnPointerDown(PointerEventData& eventData) {
    // Either switch is enough, as the press chooses the targets for both the click and the drag.
    if (enableClick || enableDrag) {
        PassEvent(eventData, &engine::ui::IPointerDownHandler::OnPointerDown, PointerProcessType::SaveAll);
    }
}

void TutorialMask::OnPointerUp(PointerEventData& eventData) {
    if (enableClick || enableDrag) {
        // The release comes before the drag end: a dragging finger keeps its target until then,
        // or the dragged list would never hear that the drag ended.
        PassEvent(eventData, &engine::ui::IPointerUpHandler::OnPointerUp,
                  eventData.dragging ? PointerProcessType::ReadAll
                                     : PointerProcessType::ReadAll | PointerProcessType::ClearDrag);
    }
}

void TutorialMask::OnInitializePotentialDrag(PointerEventData& eventData) {
    if (enableDrag) {
        PassEvent(eventData, &engine::ui::IInitializePotentialDragHandler::OnInitializePotentialDrag,
                  PointerProcessType::SaveDrag | PointerProcessType::ReadDrag);
    }
}

void TutorialMask::OnBeginDrag(PointerEventData& eventData) {
    if (enableDrag) {
        PassEvent(eventData, &engine::ui::IBeginDragHandler::OnBeginDrag,
                  PointerProcessType::SaveDrag | PointerProcessType::ReadDrag);
    }
}

void TutorialMask::OnDrag(PointerEventData& eventData) {
    if (enableDrag) {
        // Goes to the target this finger saved at the press, so a drag may leave the hole and
        // still be heard.
        PassEvent(eventData, &engine::ui::IDragHandler::OnDrag,
                  PointerProcessType::SaveDrag | PointerProcessType::ReadDrag);
    }
}

void TutorialMask::OnEndDrag(PointerEventData& eventData) {
    if (enableDrag) {
        // The target hears the end first, then its slot is freed for the next press.
        PassEvent(eventData, &engine::ui::IEndDragHandler::OnEndDrag,
                  PointerProcessType::ReadDrag | PointerProcessType::ClearDrag);
    }
}

void TutorialMask::OnScroll(PointerEventData& eventData) {
    if (enableDrag) {
        // Reaches only a drag target already saved for this pointer; without one the scroll goes
        // nowhere.
        PassEvent(eventData, &engine::ui::IScrollHandler::OnScroll,
                  PointerProcessType::SaveDrag | PointerProcessType::ReadDrag);
    }
}

TutorialViewReuseObject::TutorialViewReuseObject(
    const std::vector<engine::Handle<engine::GameObject>>& objList) {
    for (const auto& obj : objList) {
        if (engine::GameObject* original = obj.Get()) {
            // The name is the key: of two objects with the same name the later one replaces the
            // earlier. Empty handles are skipped.
            m_reuseDict[original->name()].original = obj;
        }
    }
}

// Lends one clone for each id. An id that already holds a live clone gets the same one again;
// otherwise a returned clone is taken, and only then is a new one made. Null means an unknown
// name, or no spare clone and an original that is gone.
engine::GameObject* TutorialViewReuseObject::GetClone(std::string_view objName, int objID) {
    auto it = m_reuseDict.find(objName);
    if (it == m_reuseDict.end()) {
        return nullptr;
    }
    ReuseObj& entry = it->second;
    if (auto used = entry.usedObjs.find(objID); used != entry.usedObjs.end()) {
        if (engine::GameObject* lent = used->second.Get()) {
            return lent;
        }
        entry.usedObjs.erase(used);  // destroyed with its screen part
    }
    engine::GameObject* clone = nullptr;
    // Returned clones may have been destroyed meanwhile. Dead handles are dropped until a live one
    // turns up: from [dead, A, B] A is lent and B stays.
    while (clone == nullptr && !entry.clones.empty()) {
        clone = entry.clones.front().Get();
        entry.clones.erase(entry.clones.begin());
    }
    if (clone == nullptr) {
        const engine::GameObject* original = entry.original.Get();
        if (original == nullptr) {
            return nullptr;
        }
        clone = &engine::Object::Instantiate(*original, original->transform().parent());
        clone->SetName(original->name());
        // Only a new clone is put at its parent's origin; a returned one keeps the place it had.
        clone->transform().SetLocalPosition({0, 0, 0});
    }
    // ReuseGameObject switched a returned clone off, so it is switched on before it is lent.
    clone->SetActive(true);
    entry.usedObjs[objID] = engine::Handle<engine::GameObject>(clone);
    return clone;
}

// Takes back the clone lent under an id and keeps it, switched off, for a later GetClone. True
// means the id was on loan, even if its clone has been destroyed since.
bool TutorialViewReuseObject::ReuseGameObject(std::string_view objName, int objID,
                                              const std::function<void(engine::GameObject*)>& reuseDone) {
    auto it = m_reuseDict.find(objName);
    if (it == m_reuseDict.end()) {
        return false;
    }
    ReuseObj& entry = it->second;
    auto used = entry.usedObjs.find(objID);
    if (reuseDone) {
        // Runs before the clone is switched off, and gets null when nothing is lent under the id.
        // It must not hand back this same id, since the entry found above is still used
        // afterwards. For an unknown name it is not called.
        reuseDone(used != entry.usedObjs.end() ? used->second.Get() : nullptr);
    }
    if (used == entry.usedObjs.end()) {
        return false;
    }
    // A destroyed clone is not kept as a spare, but its loan still ends below.
    if (engine::GameObject* clone = used->second.Get()) {
        clone->SetActive(false);
        entry.clones.push_back(used->second);
    }
    entry.usedObjs.erase(used);
    return true;
}

}  // namespace kestrow::hall
