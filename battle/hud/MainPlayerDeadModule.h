#pragma once
// The death screen (module "Dead"): while the local player is dead it counts the revive down as a
// number and a filling ring, names the killer and the weapon, offers an immediate revive for one
// diamond and a change of hero. It opens and closes through the navigation stack; while it or the
// hero change screen is open the joystick and the battle buttons are hidden.

#include <cstdint>

#include "battle/hud/GameplayView.h"
#include "data/battle/PlayerRecords.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/ViewBase.h"
#include "framework/ui/StackMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/Button.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class DeadUIStateView final : public engine::Cloneable<DeadUIStateView, GameplayView> {
public:
    // The buttons' keyed captions are filled by a redraw, so the screen is redrawn when it opens.
    DeadUIStateView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(DeadUIStateView);
    }

    engine::Handle<engine::GameObject> killInfoRoot;
    engine::Handle<engine::ui::Text> killerName;
    engine::Handle<engine::ui::Text> killInfo;
    engine::Handle<ui::Image> countDownCircle;
    engine::Handle<engine::ui::Text> countDownText;
    engine::Handle<ui::Button> rebornBtn;
    engine::Handle<engine::ui::Text> rebornInfoCostValue;
    engine::Handle<engine::ui::Text> ownDiamond;
    engine::Handle<engine::ui::Text> respawn;

    // Opens the screen for a new death and fills the kill line.
    void OnPlayerBeKilled(const data::PlayerDeadInfo& killed);
    // Refreshes the revive area: its caption, the diamonds left and whether the button takes clicks.
    void ChangeShowStyle(bool isClimb);
    // One immediate revive per death, while a diamond is left.
    void OnImidReborn();
    // The server refused the immediate revive asked for: its diamond is not spent. A refusal with
    // no request waiting gives nothing back.
    void OnImidRebornRefused();
    // The server granted it: the diamond stays counted.
    void OnImidRebornGranted();
    void UpdateCoolDown();
    void UpdateReborn();
    void ResetText();

    // The account's diamonds minus the revives requested and not known spent; a change of the
    // account's balance takes the spent ones off the requested count.
    std::int64_t LeftDiamonds();
    float rebornCountDown() const {
        KESTROW_PATCHABLE(DeadUIStateView, rebornCountDown);
        return m_rebornCountDown;
    }
    int cachedRebornCost() const {
        KESTROW_PATCHABLE(DeadUIStateView, cachedRebornCost);
        return m_cachedRebornCost;
    }
    bool isSendedImidReborn() const {
        KESTROW_PATCHABLE(DeadUIStateView, isSendedImidReborn);
        return m_isSendedImidReborn;
    }

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnUpdate() override;

private:
    std::int64_t AccountDiamonds() const;
    float ServerTime() const;

    float m_rebornCountDown{0};
    int m_cachedRebornCost{0};
    bool m_isSendedImidReborn{false};
    // A request sent and not yet answered.
    bool m_awaitingReply{false};
    // The balance the requested count was last taken against; -1 before the first read.
    std::int64_t m_countedDiamonds{-1};
    // The whole seconds the countdown text shows, so an unchanged one is not written again.
    int m_shownSeconds{0};
    framework::Callback<> m_rebornClick;
    engine::Handle<ui::Button> m_boundButton;
};

class MainPlayerDeadModule final : public framework::StackMediator<DeadUIStateView> {
public:
    explicit MainPlayerDeadModule(DeadUIStateView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(MainPlayerDeadModule, view);
    }

    // Its handlers need the main player's id: the battle's deferred initialisation runs OnInit.
    bool ManualInit() const override {
        KESTROW_PATCHABLE(MainPlayerDeadModule, ManualInit);
        return true;
    }
    KESTROW_BASE_CALL(framework::StackMediator<DeadUIStateView>, ManualInit)
    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<DeadUIStateView>, OnInit)

    // The main player's entity id in the running battle.
    int mainPlayerId() const;
    float lastClickChangeHeroTime() const {
        KESTROW_PATCHABLE(MainPlayerDeadModule, lastClickChangeHeroTime);
        return m_lastClickChangeHeroTime;
    }

    void OnMainPlayerReborn(const framework::Body& evt);
    void OnMainPlayerDead(const framework::Body& evt);
    void OnBattleInfoInit(const bool& evt);
    void OnReconnect();
    void OnRebornNowRefused();
    void OnRebornNowGranted();
    // The account's balance may have changed: the requested revives are recounted against it.
    void OnAccountChanged();
    // At most once per 3 s of real time: opens the hero change screen and stops the revive.
    void OnClickChangeHero();

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    // Open while the main player is dead, closed while it lives.
    void MatchMainPlayer();
    bool MainPlayerAlive() const;

    float m_lastClickChangeHeroTime = 0;
};

}  // namespace kestrow::battle
