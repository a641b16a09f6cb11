#pragma once
// The attack-and-defence HUD (module "AttackAndDefenceMode"): the clock, the in-site counters of
// both camps, a badge per site (the current one with the capture ring; the two change places when
// the fight moves to site B), the state line and the hints of the sites falling and of overtime.
// The battle clock gains the rule's overtime once when the server reports overtime.

#include <string>
#include <string_view>

#include "battle/hud/GameModeModuleBase.h"
#include "battle/hud/GameModeViewBase.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::battle {

class AttackDefenceModeData;

class AttackAndDefenceModeView final : public engine::Cloneable<AttackAndDefenceModeView, GameModeViewBase> {
public:
    static constexpr const char* teammateColor = "#3165d9";
    static constexpr const char* enemyColor = "#fe0000";
    static constexpr const char* hideColor = "#00000000";
    // How long after site A falls site B's opening is announced, seconds of the frame clock.
    static constexpr float kSiteBOpenDelay = 2.0f;

    AttackAndDefenceModeView() {
        KESTROW_PATCHABLE_CONSTRUCTOR(AttackAndDefenceModeView);
        goldColorStr = "<b><color=#ffb21d>{0}s</color></b>";
    }

    engine::Handle<engine::ui::Text> stateHintText;
    engine::Handle<engine::ui::Text> timeMinutesText;
    engine::Handle<engine::ui::Text> timeSecondsText;
    engine::Handle<engine::ui::Text> scoreTeammateText;
    engine::Handle<engine::ui::Text> scoreEnemyText;
    // The other site's badge; at first it stands for the locked site B.
    engine::Handle<engine::GameObject> leftTopGo;
    engine::Handle<ui::Image> leftTopBg;
    engine::Handle<ui::Image> leftTopLock;
    engine::Handle<engine::ui::Text> leftTopText;
    // The current site's badge with the capture ring; at first site A.
    engine::Handle<engine::GameObject> rightTopGo;
    engine::Handle<ui::Image> rightTopBg;
    engine::Handle<ui::Image> rightTopCircleBg;
    engine::Handle<ui::Image> rightTopCross;
    engine::Handle<ui::Image> rightTopFill;
    engine::Handle<engine::ui::Text> rightTopText;
    engine::Handle<engine::GameObject> friendNumberGo;
    engine::Handle<ui::Image> friendNumberBg;
    engine::Handle<engine::GameObject> enemyNumberGo;

    // The mode's data, or null outside this mode.
    AttackDefenceModeData* modeData() const;
    data::ECamp mainCamp() const;
    // A player of neither camp counts as an attacker.
    bool isAttacker() const;
    bool isDefender() const;
    int areaId() const;
    bool isASite() const;
    bool isBSite() const;
    int teammateInZoneCount() const;
    int enemyInZoneCount() const;

    // The room ended: the current site's badge in the winner's colour, its name for a win and the
    // cross for a loss.
    void OnGameEnd(int winTeam);
    // Offers `hintText` (already localised) once the site B delay has run, unless the view is
    // gone by then.
    void DelayHint(std::string_view hintText);

    const std::string& stateHint() const {
        KESTROW_PATCHABLE(AttackAndDefenceModeView, stateHint);
        return m_stateHint;
    }
    const std::string& rightTopTeamName() const {
        KESTROW_PATCHABLE(AttackAndDefenceModeView, rightTopTeamName);
        return m_rightTopTeamName;
    }
    const std::string& leftTopTeamName() const {
        KESTROW_PATCHABLE(AttackAndDefenceModeView, leftTopTeamName);
        return m_leftTopTeamName;
    }
    int currentHintIndex() const {
        KESTROW_PATCHABLE(AttackAndDefenceModeView, currentHintIndex);
        return m_currentHintIndex;
    }
    bool isSwitchPos() const {
        KESTROW_PATCHABLE(AttackAndDefenceModeView, isSwitchPos);
        return m_isSwitchPos;
    }

protected:
    void Start() override;
    void OnUpdate() override;

private:
    void UpdateUI();
    void UpdateText();
    void UpdateState();
    void UpdateCheckHint();
    void UpdateDelayedHint();
    void SwapBadges();
    void UpdateFillAndClock(const AttackDefenceModeData& data);
    void HideHintLine();
    void OfferKey(std::string_view key, float fill, int priority);

    std::string m_timeMinutes;
    std::string m_timeSeconds;
    std::string m_scoreTeammate;
    std::string m_scoreEnemy;
    std::string m_stateHint;
    std::string m_rightTopTeamName{"A"};
    std::string m_leftTopTeamName{"B"};
    // The state line's key last localised, so the line is localised on change only.
    std::string_view m_stateHintKey;
    int m_lastAtkDefModeZone{0};
    engine::Vector3 m_rightLeftTopOffset;
    bool m_isSwitchPos{false};
    int m_currentHintIndex{0};
    float m_nextHintTime{0};
    int m_lastAreaId{-1};
    bool m_isDefence{false};
    // The room has ended: the badges keep the winner's colours.
    bool m_isGameEnd{false};
    // The hint DelayHint holds and when it is due; empty when none waits.
    std::string m_delayedHint;
    float m_delayedHintTime{0};
};

class AttackAndDefenceModeModule final : public GameModeModuleBase<AttackAndDefenceModeView> {
public:
    explicit AttackAndDefenceModeModule(AttackAndDefenceModeView* view) : GameModeModuleBase(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(AttackAndDefenceModeModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(GameModeModuleBase<AttackAndDefenceModeView>, OnInit)
    // The room end's winning camp.
    void OnGameEnd(const int& winTeam);
};

}  // namespace kestrow::battle
