#pragma once
// The scoreboard button of the battle HUD (module "ShowBattleInfo"): holding it shows the
// scoreboard (module "BattleRecord"), letting go or the application's return from the background
// hides it. Once the battle has ended the button does nothing for the rest of the battle.

#include "battle/hud/GameplayView.h"
#include "battle/hud/HUDMediator.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "scripting/PatchSlot.h"
#include "ui/Button.h"

namespace kestrow::battle {

class ShowBattleInfoView final : public engine::Cloneable<ShowBattleInfoView, GameplayView> {
public:
    ShowBattleInfoView() { KESTROW_PATCHABLE_CONSTRUCTOR(ShowBattleInfoView); }

    engine::Handle<ui::Button> button;

    // The teaching battle hides the button until the tutorial has passed it.
    void HideInTeaching();

protected:
    void OnEnable() override;

private:
    bool m_firstShown{false};
};

class ShowBattleInfoModule final : public HUDMediator<ShowBattleInfoView> {
public:
    explicit ShowBattleInfoModule(ShowBattleInfoView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ShowBattleInfoModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<ShowBattleInfoView>, OnInit)

    void OnDownShowBattleInfo();
    void OnUpShowBattleInfo();
    void OnBattleEnd();

    bool isBattleEnd() const {
        KESTROW_PATCHABLE(ShowBattleInfoModule, isBattleEnd);
        return m_isBattleEnd;
    }
    bool isBtnDown() const {
        KESTROW_PATCHABLE(ShowBattleInfoModule, isBtnDown);
        return m_isBtnDown;
    }

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    bool m_isBattleEnd = false;
    bool m_isBtnDown = false;
};

}  // namespace kestrow::battle
