#pragma once
// The tutorial's darkening input mask over a whole screen, with a cut-out around one control:
// the mask takes every pointer event and passes on to the controls below only what starts inside
// its touch rectangle, while clicks or drags are let through. And the pool of clones of a tutorial
// screen's reusable objects, lent out by id.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::hall {

// Bit flags of one passing of a pointer event to what lies below the mask.
enum class PointerProcessType : int {
    SaveClick = 1,
    SaveDrag = 2,
    SaveAll = 3,
    ReadClick = 4,
    ReadDrag = 8,
    ReadAll = 12,
    ClearClick = 16,
    ClearDrag = 32,
    ClearAll = 48,
};
constexpr PointerProcessType operator|(PointerProcessType a, PointerProcessType b) {
    return static_cast<PointerProcessType>(static_cast<int>(a) | static_cast<int>(b));
}

// The mask is the topmost raycast target over the whole screen and takes every pointer event; a
// press inside the touch rectangle chooses the control under the pointer as the click target and
// the first draggable one below as its finger's drag target, and the release, the click and the
// drag events then go to those, wherever the pointer has moved.
class TutorialMask final : public engine::Cloneable<TutorialMask>,
                           public engine::ui::IPointerDownHandler,
                           public engine::ui::IPointerUpHandler,
                           public engine::ui::IPointerClickHandler,
                           public engine::ui::IInitializePotentialDragHandler,
                           public engine::ui::IBeginDragHandler,
                           public engine::ui::IDragHandler,
                           public engine::ui::IEndDragHandler,
                           public engine::ui::IScrollHandler,
                           public engine::ui::IPointerPassThrough {
public:
    // The global shader vector the mask's material cuts its hole from: (min x, min y, max x, max y)
    // in the mask's local space; (0, 0, -1, -1) is no hole.
    static constexpr std::string_view kMinMaxProperty = "_TutorialMinMax";

    TutorialMask() = default;

    // The camera of the mask's screen conversions; without one the canvas's event camera.
    engine::Handle<engine::Camera> cam;
    // The mask drives the shader cut-out.
    bool changeMaterial = true;
    bool enableClick = false;
    bool enableDrag = false;
    // A second finger may drag at the same time.
    bool enableSecondDrag = false;
    // The cut-out follows its target every frame.
    bool followOnUpdate = false;

    // The mask's own graphic, or null.
    engine::ui::Graphic* graphic() const { return GetComponent<engine::ui::Graphic>(); }
    // Opens the cut-out over `targetForShow` and lets presses through inside `targetForTouch`
    // (the shown target without one). No shown target closes the hole: no cut-out and nothing
    // passes.
    void SetTarget(engine::ui::RectTransform* targetForShow, engine::ui::RectTransform* targetForTouch,
                   bool onlyTouchTarget);
    void SetColor(const engine::Color& color);
    // The colour the graphic had when the mask woke.
    void ResetColor();
    void SetEnabled(bool enabled);
    // Forgets the click target and both drag targets.
    void ClearAllPointer();
    static bool HasType(PointerProcessType type, PointerProcessType flag) {
        return (static_cast<int>(type) & static_cast<int>(flag)) != 0;
    }

    // Remembered only while following.
    engine::ui::RectTransform* targetForShow() const { return m_targetForShow.Get(); }
    engine::ui::RectTransform* targetForTouch() const { return m_targetForTouch.Get(); }
    bool onlyTouchTarget() const { return m_onlyTouchTarget; }
    // The shown and touch rectangles in the mask's local space; empty while there is no hole.
    engine::Vector2 lMinForShow() const { return m_lMinForShow; }
    engine::Vector2 lMaxForShow() const { return m_lMaxForShow; }
    bool hasTouchRect() const { return m_hasTouchRect; }
    engine::GameObject* clickPointObject() const { return m_clickPointObject.Get(); }
    engine::GameObject* firstDragPointerObject() const { return m_firstDragPointerObject.Get(); }
    engine::GameObject* secondDragPointerObject() const { return m_secondDragPointerObject.Get(); }
    int firstDragFinger() const { return m_firstDragFinger; }
    int secondDragFinger() const { return m_secondDragFinger; }

    void OnPointerDown(engine::ui::PointerEventData& eventData) override;
    void OnPointerUp(engine::ui::PointerEventData& eventData) override;
    void OnPointerClick(engine::ui::PointerEventData& eventData) override;
    void OnInitializePotentialDrag(engine::ui::PointerEventData& eventData) override;
    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;
    void OnScroll(engine::ui::PointerEventData& eventData) override;
    // A press passes while clicks do and the point lies inside the touch rectangle.
    bool PassesPressAt(engine::Vector2 screenPoint) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    template <class Handler, class Arg>
    void PassEvent(engine::ui::PointerEventData& eventData, void (Handler::*fn)(Arg&),
                   PointerProcessType flags);
    // The dragged control's handler on or above `hit` (possibly none).
    template <class Handler, class Arg>
    void SaveDragTarget(engine::ui::PointerEventData& eventData, engine::GameObject& hit, bool hitIsNewClick,
                        void (Handler::*fn)(Arg&));
    const engine::Camera* camera() const;
    // The rectangle's world corners as a min and max in the mask's local space.
    bool MeasureLocal(const engine::ui::RectTransform& target, engine::Vector2& min,
                      engine::Vector2& max) const;
    void SetMinMax(const engine::Vector4& value) const;
    bool InsideTouchRect(engine::Vector2 screenPoint) const;
    void ReportSettled(const engine::ui::RectTransform& target);

    engine::Handle<engine::ui::RectTransform> m_targetForShow;
    engine::Handle<engine::ui::RectTransform> m_targetForTouch;
    bool m_onlyTouchTarget{false};
    engine::Vector2 m_lMinForShow;
    engine::Vector2 m_lMaxForShow;
    engine::Vector2 m_lMinForTouch;
    engine::Vector2 m_lMaxForTouch;
    bool m_hasTouchRect{false};
    engine::Color m_originalColor = engine::Color::black();
    engine::Handle<engine::GameObject> m_clickPointObject;
    int m_firstDragFinger{-1};
    int m_secondDragFinger{-1};
    engine::Handle<engine::GameObject> m_firstDragPointerObject;
    engine::Handle<engine::GameObject> m_secondDragPointerObject;
    // What the last settle log named, so following logs only a change.
    std::string m_settledReport;
    std::vector<engine::ui::RaycastResult> m_hits;
};

// Clones of a screen's reusable template objects, keyed by template name and lent by id.
class TutorialViewReuseObject {
public:
    explicit TutorialViewReuseObject(const std::vector<engine::Handle<engine::GameObject>>& objList);

    // The clone lent for `objID` (made or taken from the free ones); null for an unknown name.
    engine::GameObject* GetClone(std::string_view objName, int objID);
    // Gives the clone lent for `objID` back; false for an unknown name or nothing lent. A known
    // name first hands `reuseDone` the clone lent for the id (or null).
    bool ReuseGameObject(std::string_view objName, int objID,
                         const std::function<void(engine::GameObject*)>& reuseDone = {});

private:
    struct ReuseObj {
        engine::Handle<engine::GameObject> original;
        std::vector<engine::Handle<engine::GameObject>> clones;
        std::map<int, engine::Handle<engine::GameObject>> usedObjs;
    };
    std::map<std::string, ReuseObj, std::less<>> m_reuseDict;
};

}  // namespace kestrow::hall
