#pragma once
// The time mode's HUD (module "TimeMode", also every mode without a HUD of its own): the clock,
// both teams' kills, and the will-end countdown on the hint line in the last 15 seconds.

#include <string>

#include "battle/hud/GameModeModuleBase.h"
#include "battle/hud/GameModeViewBase.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class TimeModeView final : public engine::Cloneable<TimeModeView, GameModeViewBase> {
public:
    TimeModeView() { KESTROW_PATCHABLE_CONSTRUCTOR(TimeModeView); }

    engine::Handle<engine::GameObject> stateHintProgressGo;
    engine::Handle<engine::ui::Image> stateHintFill;
    engine::Handle<engine::ui::Text> stateHintText;
    engine::Handle<engine::ui::Text> timeMinutesText;
    engine::Handle<engine::ui::Text> timeSecondsText;
    engine::Handle<engine::ui::Text> scoreTeammateText;
    engine::Handle<engine::ui::Text> scoreEnemyText;

    // The pick-weapon kill hint for a player whose status just changed.
    void OnPickWeaponShowKillHint(int playerUID);
    int lastTime() const {
        KESTROW_PATCHABLE(TimeModeView, lastTime);
        return m_lastTime;
    }

protected:
    void Start() override;
    void OnUpdate() override;

private:
    void UpdateUI();
    void UpdateCheckHint();

    std::string m_timeMinutes;
    std::string m_timeSeconds;
    std::string m_scoreTeammate;
    std::string m_scoreEnemy;
    bool m_isSetText{false};
    int m_lastTime{0};
};

class TimeModeModule final : public GameModeModuleBase<TimeModeView> {
public:
    explicit TimeModeModule(TimeModeView* view) : GameModeModuleBase(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TimeModeModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(GameModeModuleBase<TimeModeView>, OnInit)
    void OnPickWeaponShowKillHint(const int& playerUID);
};

}  // namespace kestrow::battle
