/*
 * Splits the kill mode display into a view that does the drawing and a module that only hands the
 * view to its base. The view's public handles are the widgets it writes to, and its private fields
 * carry what one update must remember for the next.
 */
#pragma once
// The kill mode's HUD (module "KillMode"): both teams' scores with bars filling towards the room
// rule's kill limit, the leading team's icon, the clock and the will-win hints five kills short.

#include <string>

#include "battle/hud/GameModeModuleBase.h"
#include "battle/hud/GameModeViewBase.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/visuals/ImageFillAmountGradient.h"

namespace kestrow::battle {

class KillModeView final : public engine::Cloneable<KillModeView, GameModeViewBase> {
public:
    KillModeView() { KESTROW_PATCHABLE_CONSTRUCTOR(KillModeView); }

    // Switched off by every UpdateUI pass that has mode data, which also sets stateHintFill to 0.
    engine::Handle<engine::GameObject> stateHintProgressGo;
    engine::Handle<engine::ui::Image> stateHintFill;
    engine::Handle<engine::ui::Text> stateHintText;
    engine::Handle<engine::ui::Text> timeMinutesText;
    engine::Handle<engine::ui::Text> timeSecondsText;
    engine::Handle<engine::ui::Text> scoreTeammateText;
    engine::Handle<engine::ui::Text> scoreEnemyText;
    engine::Handle<ui::Image> zoneIcon;
    engine::Handle<ui::Image> zoneColorBg;
    // Gets the same fraction as teammateScoreImg: the team's score divided by the kill limit.
    engine::Handle<engine::ui::Image> scoreColorBgTeammate;
    engine::Handle<engine::ui::Image> scoreColorBgEnemy;
    engine::Handle<engine::ui::Image> teammateScoreImg;
    engine::Handle<engine::ui::Image> enemyScoreImg;
    // Its StartChange callback plays teammateScoreDecrease.
    engine::Handle<ui::ImageFillAmountGradient> teammateScoreBarFill;
    engine::Handle<ui::ImageFillAmountGradient> enemyScoreBarFill;
    engine::Handle<engine::effects::ParticleSystem> teammateScoreDecrease;
    engine::Handle<engine::effects::ParticleSystem> enemyScoreDecrease;

    void OnBattleInfoInit() override;
    KESTROW_BASE_CALL(GameModeViewBase, OnBattleInfoInit)
    void TeammateSocreChangeCallback();
    void EnemySocreChangeCallback();
    // Turns true once UpdateUI has initialised the score bars and is never set back.
    bool isInitScoreBar() const {
        KESTROW_PATCHABLE(KillModeView, isInitScoreBar);
        return m_isInitScoreBar;
    }

protected:
    void Start() override;
    void OnUpdate() override;

private:
    void UpdateUI();
    void UpdateCheckHint();

    bool m_isInitScoreBar{false};
    // The kill counts of the previous UpdateCheckHint, kept so that a hint is offered only when a
    // count has changed.
    int m_lastTeammateKills{0};
    int m_lastEnemyKills{0};
    // Read again from the room rule on each UpdateUI; 0 when there is no rule.
    int m_maxKills{0};
    // Which team's icon shows (0 own, 1 enemy; -1 none yet), and the state caption.
    int m_leader{-1};
    std::string m_stateHint;
};

class KillModeModule final : public GameModeModuleBase<KillModeView> {
public:
    explicit KillModeModule(KillModeView* view) : GameModeModuleBase(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(KillModeModule, view);
    }
};

}  // namespace kestrow::battle
