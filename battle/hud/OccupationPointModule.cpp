/*
 * Shows the state of an occupation mode in which two camps fight over one zone. Both classes here
 * poll the shared mode data each frame and do nothing while it is absent. The effect class
 * animates the zone badge and the score flashes; the view class fills icons, ring, counts, clock
 * and scores, and offers hints. Both detect events by comparing the current values with those
 * stored at the end of the previous pass, so the stored values must be written after all
 * comparisons. Small helpers skip null objects and unchanged values.
 */
#include "battle/hud/OccupationPointModule.h"

#include <cmath>

#include "app/text/LT.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/hud/GameModeViewBase.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Time.h"
#include "engine/ui/UiTweens.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

using data::ECamp;
using framework::StringTools;
using zone = message::CustomEnum;

// The cast yields null when the running mode is a different one, which callers treat like having
// no data.
const data::OccupationPointData* OccupationDataOf(const framework::Context& context) {
    const auto* info = context.proxy<BattleInfoProxy>();
    return info != nullptr ? dynamic_cast<const data::OccupationPointData*>(info->curModeData()) : nullptr;
}

float OccupationServerTime(const framework::Context& context) {
    const auto* info = context.proxy<BattleInfoProxy>();
    return info != nullptr ? info->ServerTime() : 0.0f;
}

// The share of the ring: the capture progress once the zone is unlocked or owned, else the share of
// the locking period still to run; 0 for a locking period of 0 or none.
float OccupationProgressOf(const data::OccupationPointData& data, float serverTime, ModeRuleFaults& faults) {
    // Progress is a percentage, so 75 gives 0.75. From here on the zone is neutral and unowned,
    // and the ring counts down the lock instead: 10 s left of a 40 s lock is a quarter.
    if (data.state() != zone::neutral || data.conflictZoneOwnerCamp() != ECamp::NoTeam) {
        return data.occupyingProgress() * 0.01f;
    }
    const auto* rule = data.context().roomRule.get();
    return faults.ShareOf(data.unLockTime() - serverTime,
                          rule != nullptr ? &rule->unlockConflictTime : nullptr, 0, rule,
                          "unlockConflictTime");
}

bool OccupationInZone(const data::OccupationPointData& data, const framework::Context& context) {
    const auto* world = context.proxy<BattleSceneProxy>();
    const auto& zoneBox = data.point().occupationZone();
    // True only with a scene, a main player and a zone box; the player's radius goes into the test
    // along with the position.
    return world != nullptr && world->mainPlayer() != nullptr && zoneBox &&
           zoneBox->Contains(world->mainPlayerPosition(), data.context().playerRadius);
}

// Sprite names as shared texts: an unchanged sprite costs the frame nothing.
void OccupationSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (auto* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

const std::string& OccupationSpriteName(std::string_view name) {
    return StringTools::ConcatStr(name, "", "");
}

void OccupationColor(const engine::Handle<engine::ui::Image>& image, const char* hex) {
    if (auto* shown = image.Get()) {
        shown->SetColor(ModeHudColor(hex));
    }
}

void OccupationText(const engine::Handle<engine::ui::Text>& text, std::string& shown,
                    const std::string& value) {
    // The caller's copy decides whether the text component is touched, so each text needs a string
    // of its own.
    if (shown != value) {
        shown = value;
        engine::ui::SetText(text, value);
    }
}

void OccupationActivate(engine::GameObject* object, bool active) {
    if (object != nullptr && object->activeSelf() != active) {
        object->SetActive(active);
    }
}

engine::ui::CanvasGroup* OccupationGroup(engine::GameObject& object) {
    return object.GetComponent<engine::ui::CanvasGroup>();
}

}  // namespace

// --- the badge and score effects ---

void OccupationPointViewEffect::Awake() {
    m_client = framework::ContextOf(*this);
    // The effects start switched off, whatever state they were laid out in; the update methods
    // switch them on when needed.
    for (auto* object : {zoneEffect.Get(), scoreTeammateEffect.Get(), scoreTeammateLightEffect.Get(),
                         scoreEnemyEffect.Get(), scoreEnemyLightEffect.Get()}) {
        OccupationActivate(object, false);
    }
}

const data::OccupationPointData* OccupationPointViewEffect::Data() const {
    return OccupationDataOf(m_client);
}

void OccupationPointViewEffect::Update() {
    if (const data::OccupationPointData* data = Data()) {
        UpdateZoneEffect(*data);
        UpdateScoreEffect(*data);
    }
}

// Sorts the zone into contested, being occupied, or quiet. The first two start a pulsing badge on
// the frame they begin and then only correct its colour; the quiet state ends the pulse and leaves
// the badge in the owner's colour, or off without an owner.
void OccupationPointViewEffect::UpdateZoneEffect(const data::OccupationPointData& data) {
    const int teammates = data.teammateInZoneCount();
    const int enemies = data.enemyInZoneCount();
    // Contested needs at least one player of each camp. It can hold together with occupying, so
    // the colour choice below tests it first.
    const bool conflict = teammates >= 1 && enemies >= 1;
    const bool occupying = data.state() == zone::occupying && (teammates >= 1 || enemies >= 1);
    // Runs on in every state, but is set back to 0 when a conflict begins, so the colour change
    // always starts from blue.
    m_zoneConflictTime += engine::Time::deltaTime();
    if (conflict && !m_lastConflict) {
        m_zoneConflictTime = 0;
        PlayZoneEffect(true);
    }
    // If a conflict begins on the same frame, this restarts the fade just begun; with a teammate
    // present both calls choose blue, so the result is the same.
    if (occupying && !m_lastOccupying) {
        PlayZoneEffect(teammates >= 1);
    }
    // The elapsed time is cut to whole seconds and odd ones are red: 0.7 s gives 0 and blue, 1.3 s
    // gives 1 and red.
    if (conflict) {
        // Blue and red a second each, turning at the fade's lowest.
        SetZoneColor(static_cast<int>(std::trunc(m_zoneConflictTime)) % 2 == 1);
    } else if (occupying) {
        // With no conflict only one camp is present, so the absence of teammates means that
        // enemies are occupying.
        SetZoneColor(teammates < 1);
    } else {
        // The pulse has to be stopped here, or it would go on changing the alpha of a badge that
        // is now meant to be steady or hidden.
        if (m_zoneTween.IsActive()) {
            m_zoneTween.Kill();
        }
        const ECamp owner = data.conflictZoneOwnerCamp();
        if (owner == ECamp::NoTeam) {
            OccupationActivate(zoneEffect.Get(), false);
        } else {
            OccupationActivate(zoneEffect.Get(), true);
            SetZoneColor(owner != data.mainCamp());
        }
        m_isShowZoneEffect = false;
    }
    // Stored last: the tests above need the previous frame's values to recognise a beginning.
    m_lastConflict = conflict;
    m_lastOccupying = occupying;
}

// While the owner stays the same, a score reaching 90 flashes once, and from 91 the side pulses as
// long as its camp holds the zone. A change to a new owner flashes that camp's side instead; a
// change to no owner starts nothing.
void OccupationPointViewEffect::UpdateScoreEffect(const data::OccupationPointData& data) {
    const ECamp owner = data.conflictZoneOwnerCamp();
    const int own = data.teammateScore();
    const int enemy = data.enemyScore();
    if (owner == m_lastOwnCamp) {
        // Fires on the crossing only: 89 to 90 flashes, as does a jump from 85 to 92, while 90 to
        // 91 does not.
        if (m_lastTeamScore <= 89 && own >= 90) {
            PlayScoreLight(true);
        } else if (m_lastEnemyScore <= 89 && enemy >= 90) {
            PlayScoreLight(false);
        } else if (own >= 91) {
            if (owner != data.mainCamp()) {
                // A high score without the zone shows no pulse, so a running one is ended here.
                ShowScoreEffect(true, false);
            } else if (!m_isShowScoreTeammateEffect) {
                // The flag is also set during a single flash and cleared when that ends, so the
                // pulse waits for the flash and is then started once rather than every frame.
                PlayScoreLoop(true);
            }
        } else if (enemy >= 91) {
            if (owner != data.enemyCamp()) {
                ShowScoreEffect(false, false);
            } else if (!m_isShowScoreEnemyEffect) {
                PlayScoreLoop(false);
            }
        }
    } else if (owner != ECamp::NoTeam) {
        PlayScoreLight(owner == data.mainCamp());
    }
    m_lastTeamScore = own;
    m_lastEnemyScore = enemy;
    m_lastOwnCamp = owner;
}

// Hiding also kills the side's tween, so a pulse cannot go on behind an inactive object. In the
// tween arrays index 0 is the teammate side and 1 the enemy side.
void OccupationPointViewEffect::ShowScoreEffect(bool isTeammate, bool shown) {
    engine::tween::Tween& tween = m_scoreTweens[isTeammate ? 0 : 1];
    if (!shown && tween.IsActive()) {
        tween.Kill();
    }
    OccupationActivate((isTeammate ? scoreTeammateEffect : scoreEnemyEffect).Get(), shown);
    (isTeammate ? m_isShowScoreTeammateEffect : m_isShowScoreEnemyEffect) = shown;
}

// Sets the colour, then restarts the badge's fade from transparent, going back and forth until it
// is killed. The colour is set even without a badge object.
void OccupationPointViewEffect::PlayZoneEffect(bool isTeammate) {
    SetZoneColor(!isTeammate);
    engine::GameObject* badge = zoneEffect.Get();
    if (badge == nullptr) {
        return;
    }
    OccupationActivate(badge, true);
    // An older fade is killed first; otherwise two would write the same alpha.
    if (m_zoneTween.IsActive()) {
        m_zoneTween.Kill();
    }
    if (auto* group = OccupationGroup(*badge)) {
        group->SetAlpha(0);
        m_zoneTween = engine::tween::Fade(*group, 1, zoneEffectDuration);
        m_zoneTween.SetLoops(-1, engine::tween::LoopType::Yoyo);
    }
    m_isShowZoneEffect = true;
}

void OccupationPointViewEffect::SetZoneColor(bool isRed) {
    // Called every frame, so an unchanged colour returns early. The second flag lets the very
    // first call through, when the stored colour has not reached the image yet.
    if (isRed == m_zoneIsRed && m_zoneColorSet) {
        return;
    }
    m_zoneIsRed = isRed;
    m_zoneColorSet = true;
    if (auto* image = zoneEffectImage.Get()) {
        image->SetSprite(OccupationSpriteName(isRed ? "occupy_zone_effect_red" : "occupy_zone_effect_blue"),
                         true);
    }
}

engine::tween::Tween OccupationPointViewEffect::TweenScoreOnce(engine::GameObject& object,
                                                               std::function<void()> onFinish, float from,
                                                               float to) {
    auto* group = OccupationGroup(object);
    // Without a canvas group there is nothing to fade, so the callback runs at once and the chain
    // built on it still reaches its end; the returned tween is empty.
    if (group == nullptr) {
        if (onFinish) {
            onFinish();
        }
        return {};
    }
    // The alpha is set before the tween is made, so the fade starts from the given value and not
    // from what an earlier one left.
    group->SetAlpha(from);
    engine::tween::Tween tween = engine::tween::Fade(*group, to, 0.25f);
    if (onFinish) {
        tween.OnComplete(std::move(onFinish));
    }
    return tween;
}

engine::tween::Tween OccupationPointViewEffect::TweenScoreLoop(engine::GameObject& object) {
    auto* group = OccupationGroup(object);
    if (group == nullptr) {
        return {};
    }
    group->SetAlpha(0);
    engine::tween::Tween tween = engine::tween::Fade(*group, 1, 0.25f);
    // Each direction takes 0.25 s, so one full pulse lasts half a second.
    tween.SetLoops(-1, engine::tween::LoopType::Yoyo);
    return tween;
}

// Fades the light out while it slides into place, both over 0.25 s; the returned tween is the
// slide.
engine::tween::Tween OccupationPointViewEffect::TweenLight(engine::GameObject& object) {
    OccupationActivate(&object, true);
    if (auto* group = OccupationGroup(object)) {
        group->SetAlpha(1);
        // The ease changes little at first and drops steeply at the end, so the light stays bright
        // for most of its way.
        engine::tween::Fade(*group, 0, 0.25f).SetEase(engine::tween::Ease::InExpo);
    }
    // From 95 units to the left of its parent's origin back to that origin.
    object.transform().SetLocalPosition(engine::Vector3{-95, 0, 0});
    return engine::tween::LocalMove(object.transform(), engine::Vector3::zero(), 0.25f);
}

// Plays a chain of two steps: the score effect fades in over 0.25 s, then fades out over another
// 0.25 s while the light sweeps across. At the end both objects are switched off, about half a
// second after the start.
void OccupationPointViewEffect::PlayScoreLight(bool isTeammate) {
    engine::GameObject* score = (isTeammate ? scoreTeammateEffect : scoreEnemyEffect).Get();
    if (score == nullptr) {
        return;
    }
    const int side = isTeammate ? 0 : 1;
    // A pulse or an earlier flash on this side gives way to the new one.
    if (m_scoreTweens[side].IsActive()) {
        m_scoreTweens[side].Kill();
    }
    OccupationActivate(score, true);
    (isTeammate ? m_isShowScoreTeammateEffect : m_isShowScoreEnemyEffect) = true;
    // The callbacks hold a handle and look the component up again, because a tween may finish
    // after the component has gone.
    const engine::Handle<OccupationPointViewEffect> self(this);
    m_scoreTweens[side] = TweenScoreOnce(
        *score,
        [self, isTeammate, side] {
            OccupationPointViewEffect* effect = self.Get();
            engine::GameObject* fading =
                effect != nullptr
                    ? (isTeammate ? effect->scoreTeammateEffect : effect->scoreEnemyEffect).Get()
                    : nullptr;
            // Covers both the component and its score object being gone by the time the first fade
            // ends.
            if (fading == nullptr) {
                return;
            }
            if (engine::GameObject* light =
                    (isTeammate ? effect->scoreTeammateLightEffect : effect->scoreEnemyLightEffect).Get()) {
                effect->m_lightTweens[side] = effect->TweenLight(*light);
            }
            effect->m_scoreTweens[side] = effect->TweenScoreOnce(
                *fading,
                [self, isTeammate] {
                    if (OccupationPointViewEffect* done = self.Get()) {
                        // Also clears the side's shown flag, which allows UpdateScoreEffect to
                        // start the pulse on a later frame.
                        done->ShowScoreEffect(isTeammate, false);
                        OccupationActivate(
                            (isTeammate ? done->scoreTeammateLightEffect : done->scoreEnemyLightEffect).Get(),
                            false);
                    }
                },
                1, 0);
        },
        0, 1);
}

void OccupationPointViewEffect::PlayScoreLoop(bool isTeammate) {
    engine::GameObject* score = (isTeammate ? scoreTeammateEffect : scoreEnemyEffect).Get();
    (isTeammate ? m_isShowScoreTeammateEffect : m_isShowScoreEnemyEffect) = true;
    // The flag is set before this test on purpose of order: with no object the caller sees the
    // side as shown and does not call again every frame.
    if (score == nullptr) {
        return;
    }
    const int side = isTeammate ? 0 : 1;
    if (m_scoreTweens[side].IsActive()) {
        m_scoreTweens[side].Kill();
    }
    OccupationActivate(score, true);
    m_scoreTweens[side] = TweenScoreLoop(*score);
}

// --- the view ---

const data::OccupationPointData* OccupationPointView::occupationData() const {
    KESTROW_PATCHABLE(OccupationPointView, occupationData);
    return OccupationDataOf(context());
}

float OccupationPointView::ServerTime() const {
    return OccupationServerTime(context());
}

float OccupationPointView::occupyProgress() const {
    KESTROW_PATCHABLE(OccupationPointView, occupyProgress);
    const data::OccupationPointData* data = occupationData();
    return data != nullptr ? OccupationProgressOf(*data, ServerTime(), m_ruleFaults) : 0.0f;
}

bool OccupationPointView::isPlayerInZone() const {
    KESTROW_PATCHABLE(OccupationPointView, isPlayerInZone);
    const data::OccupationPointData* data = occupationData();
    return data != nullptr && OccupationInZone(*data, context());
}

bool OccupationPointView::isShowTakingPossession() const {
    KESTROW_PATCHABLE(OccupationPointView, isShowTakingPossession);
    const data::OccupationPointData* data = occupationData();
    // True only while the zone is being occupied, the progress belongs to the own camp and the
    // main player stands inside.
    return data != nullptr && data->state() == zone::occupying &&
           data->occupyingProgressOwerCamp() == data->mainCamp() && OccupationInZone(*data, context());
}

ECamp OccupationPointView::mainCamp() const {
    KESTROW_PATCHABLE(OccupationPointView, mainCamp);
    const data::OccupationPointData* data = occupationData();
    return data != nullptr ? data->mainCamp() : ECamp::NoTeam;
}

ECamp OccupationPointView::enemyCamp() const {
    KESTROW_PATCHABLE(OccupationPointView, enemyCamp);
    const data::OccupationPointData* data = occupationData();
    return data != nullptr ? data->enemyCamp() : ECamp::NoTeam;
}

const config::TableRoomRule* OccupationPointView::roomRule() const {
    KESTROW_PATCHABLE(OccupationPointView, roomRule);
    const data::OccupationPointData* data = occupationData();
    return data != nullptr ? data->context().roomRule.get() : nullptr;
}

std::string OccupationPointView::GetTimeStr(float time) const {
    KESTROW_PATCHABLE(OccupationPointView, GetTimeStr, time);
    // Whole seconds, cut and not rounded: 7.9 becomes 7. Negative and non-finite times become 0,
    // and the cap below keeps the conversion to int in range.
    const float whole = std::isfinite(time) ? std::max(0.0f, std::trunc(time)) : 0.0f;
    return StringTools::FormatStr(m_goldColorStr,
                                  framework::FormatArg(static_cast<int>(std::min(whole, 1.0e9f))));
}

void OccupationPointView::Start() {
    // These objects are made active first and then hidden through ModeHudShow, the helper that
    // later updates use for visibility too. A null component is passed on as a null object, so it
    // is tested before its object is taken.
    for (engine::GameObject* object :
         {scoreColorBgTeammate.Get() != nullptr ? &scoreColorBgTeammate->gameObject() : nullptr,
          scoreColorBgEnemy.Get() != nullptr ? &scoreColorBgEnemy->gameObject() : nullptr,
          occupiedTeamColorBg.Get() != nullptr ? &occupiedTeamColorBg->gameObject() : nullptr,
          stateHintProgressGo.Get(), takingHintGo.Get()}) {
        OccupationActivate(object, true);
        ModeHudShow(*this, object, false);
    }
    if (engine::GameObject* taking = takingHintGo.Get()) {
        if (auto* group = OccupationGroup(*taking)) {
            group->SetAlpha(0);
        }
    }
    // One pass right away fills the view before the first regular update.
    OnUpdate();
}

// UpdateState has to come before UpdateText, which displays the hint text it stores.
// UpdateCheckHint alone writes the values of the previous pass, so the other steps do not depend
// on its place.
void OccupationPointView::OnUpdate() {
    const data::OccupationPointData* data = occupationData();
    if (data == nullptr) {
        return;
    }
    UpdateState(*data);
    UpdateTakingCircle(*data);
    UpdateOccupyTeamCount(*data);
    UpdateText(*data);
    UpdateCheckHint(*data);
}

void OccupationPointView::UpdateState(const data::OccupationPointData& data) {
    const ECamp owner = data.conflictZoneOwnerCamp();
    // An owner that is neither none nor the enemy camp is taken to be the own camp.
    const char* key = owner == ECamp::NoTeam      ? "OCCUPATION_HINT_NONE_TOOK_ZONE"
                      : owner == data.enemyCamp() ? "OCCUPATION_HINT_ENEMY_TOOK_ZONE"
                                                  : "OCCUPATION_HINT_TEAMMATE_TOOK_ZONE";
    m_stateHint = m_texts.Get(key);
}

void OccupationPointView::UpdateTakingCircle(const data::OccupationPointData& data) {
    const float progress = OccupationProgressOf(data, ServerTime(), m_ruleFaults);
    if (auto* fill = occupyCircleFill.Get()) {
        fill->SetFillAmount(progress);
        const bool occupying = data.state() == zone::occupying;
        const ECamp progressCamp = data.occupyingProgressOwerCamp();
        // The ring takes a camp's colour only while that camp is occupying; otherwise, as during
        // the locking countdown, it is white.
        fill->SetColor(occupying && progressCamp == data.mainCamp()    ? ModeHudColor(teammateColor)
                       : occupying && progressCamp == data.enemyCamp() ? ModeHudColor(enemyColor)
                                                                       : engine::Color::white());
    }
    // An empty ring loses its background too.
    ModeHudShow(*this, occupyCircleBgGo.Get(), progress > 0);
    for (auto* image : {scoreColorBgTeammate.Get(), scoreColorBgEnemy.Get()}) {
        ModeHudShow(*this, image != nullptr ? &image->gameObject() : nullptr, false);
    }
    const bool held = data.state() == zone::alreadyOccupied || data.state() == zone::occupying;
    const ECamp owner = data.conflictZoneOwnerCamp();
    // The test against NoTeam matters when the player has no camp: own camp and owner would then
    // both be NoTeam, and an unowned zone would show as held by teammates.
    if (held && owner == data.mainCamp() && owner != ECamp::NoTeam) {
        OccupationSprite(occupiedTeamIcon, OccupationSpriteName("occupy_team_icon_teammate"));
        OccupationSprite(occupiedTeamColorBg, OccupationSpriteName("occupy_zone_icon_bg_blue"));
        OccupationColor(zoneCountColorBgTeammate, teammateColor);
        OccupationColor(zoneCountColorBgEnemy, hideColor);
    } else if (held && owner == data.enemyCamp() && owner != ECamp::NoTeam) {
        OccupationSprite(occupiedTeamIcon, OccupationSpriteName("occupy_team_icon_enemy"));
        OccupationSprite(occupiedTeamColorBg, OccupationSpriteName("occupy_zone_icon_bg_red"));
        OccupationColor(zoneCountColorBgTeammate, hideColor);
        OccupationColor(zoneCountColorBgEnemy, enemyColor);
    } else {
        // The lock icon stays until the unlock time has passed; a zone that is open but not held
        // gets the flag.
        const bool locked =
            data.state() == zone::neutral && owner == ECamp::NoTeam && data.unLockTime() - ServerTime() > 0;
        OccupationSprite(occupiedTeamIcon,
                         OccupationSpriteName(locked ? "occupy_icon_zone_lock" : "occupy_icon_zone_flag"));
        ModeHudShow(*this,
                    occupiedTeamColorBg.Get() != nullptr ? &occupiedTeamColorBg->gameObject() : nullptr,
                    false);
        OccupationColor(zoneCountColorBgTeammate, hideColor);
        OccupationColor(zoneCountColorBgEnemy, hideColor);
    }
}

void OccupationPointView::UpdateOccupyTeamCount(const data::OccupationPointData& data) {
    // A camp with nobody in the zone has its counter hidden instead of showing 0.
    ModeHudShow(*this, occupyTeammateCountGo.Get(), data.teammateInZoneCount() > 0);
    ModeHudShow(*this, occupyEnemyCountGo.Get(), data.enemyInZoneCount() > 0);
}

void OccupationPointView::UpdateText(const data::OccupationPointData& data) {
    // The clock comes from the battle info and not from the mode data; without it the last time
    // stays on display while the counts and scores still update.
    if (const auto* info = context().proxy<BattleInfoProxy>()) {
        const data::BattleTimeData& clock = info->timeData();
        OccupationText(timeMinutesText, m_timeMinutes, StringTools::IntToString(clock.minutes()));
        OccupationText(timeSecondsText, m_timeSeconds,
                       StringTools::FormatStrInt(kModeClockSecondsFormat, clock.seconds()));
    }
    OccupationText(occupyTeammateCountText, m_occupyTeammateCount,
                   StringTools::IntToString(data.teammateInZoneCount()));
    OccupationText(occupyEnemyCountText, m_occupyEnemyCount,
                   StringTools::IntToString(data.enemyInZoneCount()));
    OccupationText(scoreTeammateText, m_scoreTeammate, StringTools::IntToString(data.teammateScore()));
    OccupationText(scoreEnemyText, m_scoreEnemy, StringTools::IntToString(data.enemyScore()));
    OccupationText(takingHintText, m_takingHint, m_texts.Get("OCCUPATION_HINT_TAKING_POSSESSION"));
    // Passed on every frame, without a cached copy like the texts above.
    engine::ui::SetText(hintText, m_stateHint);
}

// Offers at most one hint per pass, chosen by the first branch that matches. Overtime comes first,
// then a change of owner, a score reaching 90, the final countdown from 99, and last the course of
// the occupation or the unlock countdown. Some branches match on a single frame, others on every
// frame while their condition lasts.
void OccupationPointView::UpdateCheckHint(const data::OccupationPointData& data) {
    const ECamp owner = data.conflictZoneOwnerCamp();
    const ECamp own = data.mainCamp();
    const ECamp enemy = data.enemyCamp();
    const int ownScore = data.teammateScore();
    const int enemyScore = data.enemyScore();
    const config::TableRoomRule* rule = data.context().roomRule.get();
    const char* key = nullptr;
    // Stays at -1 for hints without a countdown; the overtime and last-point branches replace it
    // with a share of the rule's time.
    float fill = -1;
    float priority = 0;
    // Overtime hides every other hint, yet the previous values are still updated at the end, so a
    // change of owner during overtime is not announced afterwards.
    if (data.isOverTime()) {
        key = "OCCUPATION_HINT_OVERTIME";
        fill = m_ruleFaults.Share(data.overTimeEndTime(), rule != nullptr ? rule->overtimeConflict : 0, rule,
                                  "overtimeConflict");
        priority = 3;
    } else if (owner != m_lastTakeTeam && owner != ECamp::NoTeam) {
        // Matches only on the frame the owner changes, since the new owner is stored at the end of
        // the pass.
        key = owner == own ? "OCCUPATION_HINT_TEAMMATE_TOOK_ZONE" : "OCCUPATION_HINT_ENEMY_TOOK_ZONE";
        priority = 2;
    } else if (owner != m_lastTakeTeam) {
        // A change to no owner offers nothing.
    } else if (m_lastTeammateScore < 90 && ownScore >= 90) {
        // Matches once, on the crossing: 89 to 90 or 88 to 93, but not 90 to 91.
        key = "OCCUPATION_HINT_TEAMMATE_GOT_HIGH_POINT";
        priority = 2;
    } else if (m_lastEnemyScore < 90 && enemyScore >= 90) {
        key = "OCCUPATION_HINT_ENEMY_GOT_HIGH_POINT";
        priority = 2;
    } else if (ownScore >= 99 && owner == own && own != ECamp::NoTeam) {
        // Holds on every frame while the own camp has at least 99 points and the zone, so the fill
        // follows the countdown. It ends as soon as the zone changes hands.
        key = "OCCUPATION_HINT_WILL_WIN_IN";
        fill = m_ruleFaults.Share(data.willWinCountDown(), rule != nullptr ? rule->scoreTimeForLastPoint : 0,
                                  rule, "scoreTimeForLastPoint");
        priority = 2;
    } else if (enemyScore >= 99 && owner == enemy && enemy != ECamp::NoTeam) {
        key = "OCCUPATION_HINT_WILL_LOSE_IN";
        // The same countdown serves both sides; the owner decides whether it is announced as a win
        // or a loss.
        fill = m_ruleFaults.Share(data.willWinCountDown(), rule != nullptr ? rule->scoreTimeForLastPoint : 0,
                                  rule, "scoreTimeForLastPoint");
        priority = 2;
    } else if (data.state() != zone::neutral || owner != ECamp::NoTeam) {
        // The zone is unlocked or owned here, and these hints keep priority 0. The unlock itself
        // is noticed only on the frame the state leaves neutral. After that a camp is named as
        // taking the zone only if its opponents are absent; with both present the contested hint
        // is used.
        const ECamp progressCamp = data.occupyingProgressOwerCamp();
        if (m_lastConflictState == zone::neutral && data.state() != zone::neutral) {
            key = "OCCUPATION_HINT_UNLOCKED";
        } else if (progressCamp == own && own != ECamp::NoTeam && data.enemyInZoneCount() == 0) {
            key = "OCCUPATION_HINT_TEAMMATE_TAKING_ZONE";
        } else if (progressCamp == enemy && enemy != ECamp::NoTeam && data.teammateInZoneCount() == 0) {
            key = "OCCUPATION_HINT_ENEMY_TAKING_ZONE";
        } else if (data.teammateInZoneCount() > 0 && data.enemyInZoneCount() > 0) {
            key = "OCCUPATION_HINT_OCCUPYING";
        }
    } else {
        const float t = data.unLockTime() - ServerTime();
        // Clamped before the conversion, because a float beyond the range of int cannot be
        // converted reliably.
        const int whole = std::isfinite(t) ? static_cast<int>(std::clamp(std::trunc(t), -1.0e9f, 1.0e9f)) : 0;
        // Limits the hint to one per whole second: 7.9 shows 7, 7.2 is skipped, 6.9 shows 6. Once
        // the time has run out nothing more is shown.
        if (t > 0 && whole != m_lastUnlockTime) {
            m_lastUnlockTime = whole;
            if (BattleHintItem* hint = battleHint.Get()) {
                // This hint carries the remaining time in its text, so it is shown directly; key
                // stays null and the common call below is skipped.
                hint->Show(m_texts.Get("OCCUPATION_HINT_UNLOCK") + GetTimeStr(t), -1, 2, 0, true, false,
                           false);
                hint->SetProgressCamp(owner);
            }
        }
    }
    if (key != nullptr) {
        if (BattleHintItem* hint = battleHint.Get()) {
            hint->Show(m_texts.Get(key), fill, 2, priority, true, false, false);
            hint->SetProgressCamp(owner);
        }
    }
    // Must stay after the branches above: stored earlier, the values would equal the current ones
    // and no change of owner, state or score would be noticed.
    m_lastConflictState = data.state();
    m_lastTakeTeam = owner;
    m_lastTeammateScore = static_cast<float>(ownScore);
    m_lastEnemyScore = static_cast<float>(enemyScore);
}

}  // namespace kestrow::battle
