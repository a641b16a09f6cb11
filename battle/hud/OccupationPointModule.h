/*
 * Splits the conflict mode's display between a view that fills texts, rings and colours, an effect
 * component the view reaches through its effect handle, and a thin mediator that binds the view to
 * the HUD framework. View and effect both read the mode data through const access, so neither
 * changes it. Each also keeps last-seen values between updates, to set new data against old.
 * Widgets are public handles, while tweens, cached strings and remembered values stay private.
 */
#pragma once
// The conflict mode's HUD (module "OccupationMode"): the clock, both scores, the zone's owner icon,
// the occupation ring, the players of each team inside the zone, a state line and the prioritised
// hints; and the badge animation beside it (OccupationPointViewEffect).

#include <array>
#include <functional>
#include <string>

#include "app/modules/View.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/GameModeViewBase.h"
#include "battle/hud/HUDMediator.h"
#include "data/battle/EntityData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/registry/Context.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::config {
struct TableRoomRule;
}
namespace kestrow::data {
class OccupationPointData;
}

namespace kestrow::battle {

// Animates the zone badge (blinking between the camps' colours while the zone is contested) and
// plays the score effects as a team nears victory.
class OccupationPointViewEffect final : public engine::Cloneable<OccupationPointViewEffect> {
public:
    static constexpr float zoneEffectDuration = 0.5f;

    OccupationPointViewEffect() = default;

    // These handles start out empty and are public so that they can be assigned from outside;
    // resolve each with Get() and check the result before use.
    engine::Handle<engine::GameObject> zoneEffect;
    engine::Handle<ui::Image> zoneEffectImage;
    engine::Handle<engine::GameObject> scoreTeammateEffect;
    engine::Handle<engine::GameObject> scoreTeammateLightEffect;
    engine::Handle<engine::GameObject> scoreEnemyEffect;
    engine::Handle<engine::GameObject> scoreEnemyLightEffect;

    bool isShowZoneEffect() const { return m_isShowZoneEffect; }
    bool isShowScoreTeammateEffect() const { return m_isShowScoreTeammateEffect; }
    bool isShowScoreEnemyEffect() const { return m_isShowScoreEnemyEffect; }
    // Whether the badge now shows red.
    bool zoneIsRed() const { return m_zoneIsRed; }

    void PlayZoneEffect(bool isTeammate);
    void SetZoneColor(bool isRed);
    void PlayScoreLight(bool isTeammate);
    void PlayScoreLoop(bool isTeammate);

protected:
    void Awake() override;
    void Update() override;

private:
    // Both updaters take the data by reference, so the null check on Data() has to come before
    // either call.
    void UpdateZoneEffect(const data::OccupationPointData& data);
    void UpdateScoreEffect(const data::OccupationPointData& data);
    const data::OccupationPointData* Data() const;
    // Fades `object`'s group from `from` to `to` over `duration`, then runs `onFinish`.
    engine::tween::Tween TweenScoreOnce(engine::GameObject& object, std::function<void()> onFinish,
                                        float from, float to);
    engine::tween::Tween TweenScoreLoop(engine::GameObject& object);
    engine::tween::Tween TweenLight(engine::GameObject& object);
    void ShowScoreEffect(bool isTeammate, bool shown);

    framework::Context m_client;
    engine::tween::Tween m_zoneTween;
    // Two slots per array, matching the two sides that isTeammate tells apart, so that both teams
    // can have effects running at the same time.
    std::array<engine::tween::Tween, 2> m_scoreTweens;
    std::array<engine::tween::Tween, 2> m_lightTweens;
    bool m_isShowZoneEffect{false};
    bool m_isShowScoreTeammateEffect{false};
    bool m_isShowScoreEnemyEffect{false};
    bool m_zoneIsRed{false};
    // m_zoneIsRed starts as false, which by itself cannot tell a badge set to the other colour
    // from one never coloured. This flag keeps the two apart, so a first SetZoneColor(false) need
    // not look like a repeat.
    bool m_zoneColorSet{false};
    // The remembered values start at NoTeam, zero and false; data that already has these values on
    // the first comparison counts as unchanged.
    data::ECamp m_lastOwnCamp{data::ECamp::NoTeam};
    int m_lastTeamScore{0};
    int m_lastEnemyScore{0};
    bool m_lastConflict{false};
    bool m_lastOccupying{false};
    float m_zoneConflictTime{0};
};

class OccupationPointView final : public engine::Cloneable<OccupationPointView, app::View> {
public:
    static constexpr const char* teammateColor = "#0096d4";
    static constexpr const char* enemyColor = "#d5180a";
    // Eight digits, the last pair being alpha, so 00 makes this fully transparent. The two team
    // colours above have six digits and carry no alpha.
    static constexpr const char* hideColor = "#00000000";

    OccupationPointView() { KESTROW_PATCHABLE_CONSTRUCTOR(OccupationPointView); }

    engine::Handle<engine::GameObject> takingHintGo;
    engine::Handle<engine::GameObject> stateHintProgressGo;
    engine::Handle<engine::ui::Text> timeMinutesText;
    engine::Handle<engine::ui::Text> timeSecondsText;
    engine::Handle<engine::ui::Text> scoreTeammateText;
    engine::Handle<engine::ui::Text> scoreEnemyText;
    engine::Handle<engine::ui::Text> occupyTeammateCountText;
    engine::Handle<engine::ui::Text> occupyEnemyCountText;
    engine::Handle<engine::ui::Text> takingHintText;
    engine::Handle<engine::ui::Text> hintText;
    engine::Handle<engine::ui::Image> takeingHintFill;
    engine::Handle<engine::ui::Image> stateHintFill;
    engine::Handle<engine::GameObject> occupyCircleBgGo;
    engine::Handle<engine::ui::Image> occupyCircleFill;
    // ui::Image comes from ui/UIImage.h and is not the engine::ui::Image used for the fills, so
    // the two kinds of handle cannot be swapped.
    engine::Handle<ui::Image> occupiedTeamIcon;
    engine::Handle<ui::Image> occupiedTeamColorBg;
    engine::Handle<engine::ui::Image> scoreColorBgTeammate;
    engine::Handle<engine::ui::Image> scoreColorBgEnemy;
    engine::Handle<engine::ui::Image> zoneCountColorBgTeammate;
    engine::Handle<engine::ui::Image> zoneCountColorBgEnemy;
    engine::Handle<engine::GameObject> occupyTeammateCountGo;
    engine::Handle<engine::GameObject> occupyEnemyCountGo;
    engine::Handle<BattleHintItem> battleHint;
    engine::Handle<OccupationPointViewEffect> effect;
    engine::Handle<engine::GameObject> panel3D;

    // The current mode data when it is the conflict mode's, else null.
    const data::OccupationPointData* occupationData() const;
    // The ring's share: the capture progress, or in the locked phase the share of the lock left.
    float occupyProgress() const;
    bool isPlayerInZone() const;
    bool isShowTakingPossession() const;
    data::ECamp mainCamp() const;
    data::ECamp enemyCamp() const;
    const config::TableRoomRule* roomRule() const;
    std::string GetTimeStr(float time) const;
    // Goes through the patch macro before reading the member, so code that read m_stateHint
    // directly would bypass it. The reference points into the view: it must not outlive the view,
    // and its text changes when the hint does.
    const std::string& stateHint() const {
        KESTROW_PATCHABLE(OccupationPointView, stateHint);
        return m_stateHint;
    }

protected:
    void Start() override;
    void OnUpdate() override;

private:
    // Like its four siblings below, needs data that exists; occupationData() may be null and must
    // be checked first.
    void UpdateState(const data::OccupationPointData& data);
    void UpdateTakingCircle(const data::OccupationPointData& data);
    void UpdateOccupyTeamCount(const data::OccupationPointData& data);
    void UpdateText(const data::OccupationPointData& data);
    void UpdateCheckHint(const data::OccupationPointData& data);
    float ServerTime() const;

    ModeHudTexts m_texts;
    // Mutable so that const getters can change it, which means a const call on the view is not
    // necessarily free of side effects.
    mutable ModeRuleFaults m_ruleFaults;
    std::string m_timeMinutes, m_timeSeconds, m_occupyTeammateCount, m_occupyEnemyCount;
    std::string m_scoreTeammate, m_scoreEnemy, m_takingHint, m_stateHint;
    // Rich-text template: the text to highlight takes the place of {0}, so the placeholder and the
    // tags around it must survive an edit.
    std::string m_goldColorStr{"<color=#ffb21d>{0}</color>"};
    data::ECamp m_lastTakeTeam{data::ECamp::NoTeam};
    // Scores are remembered as float here but as int in OccupationPointViewEffect: a score of 12.5
    // stays whole here and would be cut to 12 there.
    float m_lastTeammateScore{0};
    float m_lastEnemyScore{0};
    int m_lastUnlockTime{0};
    int m_lastConflictState{0};
};

// Adds no state of its own; it only fixes the view type and passes the view pointer on to
// HUDMediator.
class OccupationPointModule final : public HUDMediator<OccupationPointView> {
public:
    explicit OccupationPointModule(OccupationPointView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(OccupationPointModule, view);
    }
};

}  // namespace kestrow::battle
