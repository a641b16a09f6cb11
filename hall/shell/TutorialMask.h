#pragma once
// The tutorial's darkening input mask over a whole screen, with a cut-out around one control:
// the mask's graphic takes every touch except those inside the touch target while clicks or drags
// are let through, which then reach the control below. And the pool of clones of a tutorial
// screen's reusable objects, lent out by id.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::hall {

class TutorialMask final : public engine::Cloneable<TutorialMask>, public engine::ui::ICanvasRaycastFilter {
public:
    TutorialMask() = default;
    TutorialMask(const TutorialMask& other)
        : Cloneable(other),
          cam(other.cam),
          enableClick(other.enableClick),
          enableDrag(other.enableDrag),
          followOnUpdate(other.followOnUpdate) {}

    // The camera of the mask's touch tests.
    engine::Handle<engine::Camera> cam;
    bool enableClick = false;
    bool enableDrag = false;
    // The cut-out follows its target every frame.
    bool followOnUpdate = false;

    // The mask's own graphic, or null.
    engine::ui::Graphic* graphic() const { return GetComponent<engine::ui::Graphic>(); }
    // Opens the cut-out over `targetForShow` and lets touches through inside `targetForTouch`
    // (the shown target without one); no target clears the cut-out.
    void SetTarget(engine::ui::RectTransform* targetForShow, engine::ui::RectTransform* targetForTouch,
                   bool onlyTouchTarget);
    engine::ui::RectTransform* targetForShow() const { return m_targetForShow.Get(); }
    engine::ui::RectTransform* targetForTouch() const { return m_targetForTouch.Get(); }
    bool onlyTouchTarget() const { return m_onlyTouchTarget; }

    // False (the touch goes on to what lies below) inside the touch target while clicks or drags
    // pass.
    bool IsRaycastLocationValid(engine::Vector2 screenPoint,
                                const engine::Camera* eventCamera) const override;

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Handle<engine::ui::RectTransform> m_targetForShow;
    engine::Handle<engine::ui::RectTransform> m_targetForTouch;
    bool m_onlyTouchTarget = false;
};

// Clones of a screen's reusable template objects, keyed by template name and lent by id.
class TutorialViewReuseObject {
public:
    explicit TutorialViewReuseObject(const std::vector<engine::Handle<engine::GameObject>>& objList);

    // The clone lent for `objID` (made or taken from the free ones); null for an unknown name.
    engine::GameObject* GetClone(std::string_view objName, int objID);
    // Gives the clone lent for `objID` back; false for an unknown name or nothing lent.
    bool ReuseGameObject(std::string_view objName, int objID);

private:
    struct ReuseObj {
        engine::Handle<engine::GameObject> original;
        std::vector<engine::Handle<engine::GameObject>> clones;
        std::map<int, engine::Handle<engine::GameObject>> usedObjs;
    };
    std::map<std::string, ReuseObj, std::less<>> m_reuseDict;
};

}  // namespace kestrow::hall
