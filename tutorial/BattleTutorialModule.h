#pragma once
// The battle's tutorial overlay (module "BattleTutorial"): shows what the tutorial's operations
// ask for by event (top and full-screen tips, an arrow with a highlight mask, a drag guide towards
// a world point, an input-blocking layer) and, in the teaching battle, the battle clock, the
// end-of-time hint and the progress of taking the capture zone.

#include <memory>
#include <string>
#include <vector>

#include "app/events/Payloads.h"
#include "battle/hud/GameplayView.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/shell/ArrowHole.h"
#include "hall/shell/TutorialMask.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::app {
class ModuleClassTable;
}  // namespace kestrow::app
namespace kestrow::engine::templates {
class TemplateTypes;
}  // namespace kestrow::engine::templates
namespace kestrow::data {
class TeachModeData;
class OccupationPointInfo;
}  // namespace kestrow::data
namespace kestrow::battle {
class BattleInfoProxy;
}  // namespace kestrow::battle

namespace kestrow::tutorial {

class BattleTutorialProxy;

class BattleTutorialView final : public engine::Cloneable<BattleTutorialView, battle::GameplayView> {
public:
    // UI units between the target's edge and the arrow.
    static constexpr float ARROW_OFFSET = 100.0f;
    static constexpr float kEndHintSeconds = 15.0f;
    static constexpr float kEndHintDuration = 2.0f;
    static constexpr float kZoneFadeTime = 1.0f;
    static constexpr std::string_view kOverlayCamera = "Overlay UI Camera";
    static constexpr std::string_view kZoneHintKey = "OCCUPATION_HINT_TAKING_POSSESSION";
    static constexpr std::string_view kZoneFillSprite = "battle_hint_fill";
    static constexpr std::string_view kEndHintKey = "TIME_MODE_WILL_END_HINT";

    BattleTutorialView() { KESTROW_PATCHABLE_CONSTRUCTOR(BattleTutorialView); }

    engine::Handle<engine::ui::Text> topTip;
    engine::Handle<engine::ui::Text> fullScreenTip;
    engine::Handle<engine::ui::Text> fullScreenBottomTip;
    engine::Handle<engine::ui::Text> zoneHintText;
    engine::Handle<engine::ui::Text> timeSecond;
    engine::Handle<engine::ui::Text> timeMinute;
    // The hint line of the end-of-time hint: shown for its duration, then hidden.
    engine::Handle<engine::ui::Text> battleHint;
    engine::Handle<engine::GameObject> topTipGameObj;
    engine::Handle<engine::GameObject> fullScreenGameObj;
    engine::Handle<engine::GameObject> forbidOperationGameObj;
    engine::Handle<engine::ui::RectTransform> dragArrow;
    engine::Handle<engine::ui::RectTransform> dragTarget;
    engine::Handle<engine::ui::RectTransform> imageArrow;
    float disOffset = 85.0f;
    engine::Handle<engine::GameObject> arrow;
    std::vector<engine::Handle<engine::GameObject>> reuseObjects;
    engine::Handle<hall::TutorialMask> arrowMask;
    engine::Handle<engine::ui::RectTransform> arrowAnim;
    engine::Handle<engine::GameObject> zoneTimeAlphaGO;
    engine::Handle<ui::Image> zoneTime;
    engine::Handle<hall::ArrowHole> arrowHole;
    std::vector<engine::Handle<engine::GameObject>> hideInCommonBattle;

    // --- state ---
    engine::Vector3 dragPosition() const {
        KESTROW_PATCHABLE(BattleTutorialView, dragPosition);
        return m_dragPosition;
    }
    bool isInConflictZone() const {
        KESTROW_PATCHABLE(BattleTutorialView, isInConflictZone);
        return m_isInConflictZone;
    }
    bool isOverTeachBattle() const {
        KESTROW_PATCHABLE(BattleTutorialView, isOverTeachBattle);
        return m_isOverTeachBattle;
    }
    hall::TutorialViewReuseObject* reuseObjHandler() const {
        KESTROW_PATCHABLE(BattleTutorialView, reuseObjHandler);
        return m_reuseObjHandler.get();
    }
    // The current mode data when it is the teaching battle's; none in any other battle.
    data::TeachModeData* teachModeData() const;
    // The first teaching zone holding the local player; none without a player or outside.
    const data::OccupationPointInfo* inZonePointInfo() const;

    // --- what the operations ask for ---
    void ShowGuideParticle(const engine::Vector3& pos);
    void HideGuideParticle();
    void ForbidOperation(bool isForbid);
    void ShowTopTip(const std::string& key);
    void ShowFullScreenTip(const std::string& key);
    void HideFullScreenTip();
    void ShowFullScreenBottomTip(const std::string& key);
    void ShowArrow(const app::event::ArrowParameter& parameter);
    void HideArrow();
    void RemoveArrowForbid();
    void OnClickFullScreenTip();

    // Where the arrow of `ShowArrow` goes for a target anchored at `anchor` (UI root space) and
    // `targetHeight` high, and its rotation about the screen normal in degrees.
    struct ArrowPlacement {
        engine::Vector2 position;
        float rotation = 0.0f;
    };
    static ArrowPlacement PlaceArrow(engine::Vector2 anchor, float targetHeight, app::event::ArrowDir dir);
    // The drag arrow's rotation for a target at `target` from the screen centre: the angle from up,
    // positive when the target lies to the left.
    static float DragArrowAngle(engine::Vector2 target);

    // One frame of the teaching battle's screen (the clock, the end hint, the zone group) and the
    // drag guide; also the engine's per-frame call.
    void UpdateDragArrow();
    void UpdateTeachBattle();

protected:
    void Awake() override;
    void Start() override;
    void OnUpdate() override;

private:
    battle::BattleInfoProxy* battleInfo() const;
    BattleTutorialProxy* battleTutorialProxy() const;
    void FadeZoneGroup(bool in);

    engine::Vector3 m_dragPosition;
    engine::Vector2 m_lastDragScreenPos;
    bool m_isInConflictZone = false;
    bool m_isOverTeachBattle = true;
    bool m_started = false;
    int m_lastTime = 0;
    int m_shownMinutes = -1;
    int m_shownSeconds = -1;
    float m_hintHideAt = -1.0f;
    std::string m_clockText;
    std::string m_hintText;
    std::unique_ptr<hall::TutorialViewReuseObject> m_reuseObjHandler;
};

class BattleTutorialModule final : public framework::StackMediator<BattleTutorialView> {
public:
    explicit BattleTutorialModule(BattleTutorialView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(BattleTutorialModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<BattleTutorialView>, OnInit)

    void OnShowDragGuide(const engine::Vector3& pos);
    void OnHideDragGuide();
    void OnForbidOperation(const bool& isForbid);
    void OnShowTopTip(const framework::Body& body);
    void OnShowFullScreenTip(const framework::Body& body);
    void OnShowFullScreenBottomTip(const framework::Body& body);
    void OnSetArrow(const framework::Body& body);
    void OnHideArrow();
    void OnRemoveArrowForbid();
    // The local player died or came back: the overlay hides while the tutorial runs, and shows
    // again in a battle that allows in-battle tips and is not the teaching battle.
    void OnMainPlayerDead();
    void OnMainPlayerReborn();
};

void AddTutorialModuleClasses(app::ModuleClassTable& classes);
void RegisterTutorialTemplateTypes(engine::templates::TemplateTypes& types);

}  // namespace kestrow::tutorial
