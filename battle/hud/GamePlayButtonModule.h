/*
 * Declares the panel's view, which owns the button lists and the shown state, and the module that
 * drives it from events. The module reaches the buttons only through the view's public methods, so
 * rules about binding and visibility belong in the view. The lists are empty until Awake has run;
 * before that, resetting or hiding has no buttons to act on.
 */
#pragma once
// The battle's button panel (module "GamePlayButton"): the press buttons, the skill buttons and
// the gun switcher of the HUD template; the module resets, shows and hides them on battle, life
// and tutorial events.

#include <functional>
#include <memory>
#include <vector>

#include "battle/hud/GameplayView.h"
#include "battle/hud/HUDMediator.h"
#include "battle/hud/SkillSlotBase.h"
#include "battle/hud/SwitchWeapon.h"
#include "battle/player/HudButtons.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class GamePlayButtonView final : public engine::Cloneable<GamePlayButtonView, GameplayView> {
public:
    GamePlayButtonView() { KESTROW_PATCHABLE_CONSTRUCTOR(GamePlayButtonView); }

    // May be empty: Reset and OnSwitchWeaponFinished test the handle before use.
    engine::Handle<SwitchWeapon> switchWeapon;

    void Reset();
    void OnOpen();
    void OnMainPlayerDead();
    void OnMainPlayerReborn();
    void OnSwitchWeaponFinished();
    void OnResume();
    void ResetSkill();
    void OnBattleBegin(bool flag);
    void OnGrenadeThrowOut();
    void OnPlayerHoldItem();
    void OnPlayerCancelHoldItem();
    void OnLoadBattleComplete();
    void HideAllButton();
    void OnRecycleCancel();
    void OnSwitchWeapon(std::int32_t gunID);
    // Every button and skill button under the view, inactive ones included.
    const std::vector<engine::Handle<ButtonBase>>& buttons() const {
        KESTROW_PATCHABLE(GamePlayButtonView, buttons);
        return m_buttons;
    }
    const std::vector<engine::Handle<SkillSlotBase>>& skillButtons() const {
        KESTROW_PATCHABLE(GamePlayButtonView, skillButtons);
        return m_skillBtns;
    }
    // Reads the player data afresh, whereas panelShown returns what OnUpdate last applied; between
    // a death and the next update the two can differ.
    bool mainPlayerAlive() const;
    // The panel is shown (scale one) while the main player lives.
    bool panelShown() const {
        KESTROW_PATCHABLE(GamePlayButtonView, panelShown);
        return m_panelShown;
    }

protected:
    void Awake() override;
    void OnUpdate() override;

private:
    const MainPlayerState* PlayerState() const;
    data::PlayerData* OwnData() const;
    bool IsFrozen() const;
    void Collect();

    // Handles, not owning pointers: a button may be gone by the time it is used, so each loop
    // checks Get() for null.
    std::vector<engine::Handle<ButtonBase>> m_buttons;
    std::vector<engine::Handle<SkillSlotBase>> m_skillBtns;
    engine::Handle<engine::Transform> m_cachedTransform;
    // The test that matches a slot to a button's slotType, assigned in Awake and used by
    // ResetSkill.
    std::function<bool(const data::battle::SlotData&, data::battle::SlotData::SlotType)> func;
    bool m_collected{false};
    // True matches a template that starts visible, so OnUpdate acts first when no living player is
    // found.
    bool m_panelShown{true};
};

// Holds no state of its own here; each handler asks innerView() for the view and tolerates null.
class GamePlayButtonModule final : public HUDMediator<GamePlayButtonView> {
public:
    explicit GamePlayButtonModule(GamePlayButtonView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GamePlayButtonModule, view);
    }

    void OnInit() override;
    void OnOpen(const framework::Body& data) override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(HUDMediator<GamePlayButtonView>, OnInit)
    KESTROW_BASE_CALL(HUDMediator<GamePlayButtonView>, OnOpen)
    KESTROW_BASE_CALL(HUDMediator<GamePlayButtonView>, OnDestroy)

    void OnMainPlayerDead(const framework::Body& evt);
    void OnMainPlayerReborn(const framework::Body& evt);
    void OnBattleInfoInit(const bool& flag);
    void OnBattleBegin(const bool& flag);
    void OnForbidOperation(const bool& on);
    void OnAutoSwitchWeapon();
};

}  // namespace kestrow::battle
