/*
 * Polls the conquer mode data and turns it into clock, scores, badges, rings and messages.
 * OnUpdate runs its steps in a fixed order: UpdateFortProgressInfo sets m_fortState and the point
 * index through FortAFill, then ShowFortInfo turns them into the stronghold line and times it out.
 * Hints and score bars compare current values with those kept from the previous update, so a
 * crossing is noticed on the update where it happens. The rules added in OnInit write the same
 * m_fortState when one side holds all the points or neither side does.
 */
#include "battle/hud/ConquerModeModule.h"

#include <cmath>

#include "app/text/LT.h"
#include "battle/hud/BattleHintItem.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/BattleRoomConfig.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/ZoneModeData.h"
#include "engine/Time.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

using data::ECamp;
using framework::StringTools;
using zone = message::CustomEnum;

// The letters of the first three strongholds.
constexpr const char* kConquerPointNames[] = {"A", "B", "C"};
// Must not exceed the sizes of kConquerPointNames and m_badgeSprites, which are both indexed below
// this limit.
constexpr int kConquerShownPoints = 3;

void ConquerText(const engine::Handle<engine::ui::Text>& text, const std::string& value) {
    engine::ui::SetText(text, value);
}

}  // namespace

const data::ConquerModeData* ConquerModeView::conquerModeData() const {
    KESTROW_PATCHABLE(ConquerModeView, conquerModeData);
    // The cast yields null for the data of another mode as well as for no data, so callers have a
    // single null test to make.
    return dynamic_cast<const data::ConquerModeData*>(curModeDataBase());
}

ECamp ConquerModeView::mainCamp() const {
    KESTROW_PATCHABLE(ConquerModeView, mainCamp);
    const auto* data = conquerModeData();
    // NoTeam also marks a point without a camp, so the fallback could match one.
    // isShowTakingPossession avoids that: it compares camps after inZonePointInfo has found a
    // point, which needs the data to exist.
    return data != nullptr ? data->mainCamp() : ECamp::NoTeam;
}

ECamp ConquerModeView::enemyCamp() const {
    KESTROW_PATCHABLE(ConquerModeView, enemyCamp);
    const auto* data = conquerModeData();
    return data != nullptr ? data->enemyCamp() : ECamp::NoTeam;
}

const config::TableRoomRule* ConquerModeView::roomRule() const {
    KESTROW_PATCHABLE(ConquerModeView, roomRule);
    return GameModeViewBase::roomRule();
}

const data::OccupationPointInfo* ConquerModeView::inZonePointInfo() const {
    KESTROW_PATCHABLE(ConquerModeView, inZonePointInfo);
    const auto* data = conquerModeData();
    const auto* world = context().proxy<BattleSceneProxy>();
    if (data == nullptr || world == nullptr || world->mainPlayer() == nullptr) {
        return nullptr;
    }
    // Where zones overlap, the point earlier in the list wins; a point without a zone is passed
    // over.
    for (const auto& point : data->pointsInfo()) {
        if (point.occupationZone() &&
            point.occupationZone()->Contains(world->mainPlayerPosition(), data->context().playerRadius)) {
            return &point;
        }
    }
    return nullptr;
}

bool ConquerModeView::isShowTakingPossession() const {
    KESTROW_PATCHABLE(ConquerModeView, isShowTakingPossession);
    const data::OccupationPointInfo* point = inZonePointInfo();
    if (point == nullptr) {
        return false;
    }
    // Two cases count for the point the player stands in: the own camp is filling a point that is
    // being occupied, or an occupied point still carries the enemy's progress.
    return (point->state() == zone::occupying && point->occupyingProgressOwerCamp() == mainCamp()) ||
           (point->state() == zone::alreadyOccupied && point->occupyingProgressOwerCamp() == enemyCamp());
}

bool ConquerModeView::FortIsLock(const data::OccupationPointInfo& point) const {
    KESTROW_PATCHABLE(ConquerModeView, FortIsLock, point);
    // A neutral point that nobody contests is locked until its time comes. With an unlock time of
    // 90 it is locked at server time 75 and open at 90, as the comparison is strict.
    return point.state() == zone::neutral && point.conflictZoneCamp() == ECamp::NoTeam &&
           point.unLockTime() > ServerTime();
}

void ConquerModeView::Start() {
    GameModeViewBase::Start();
    if (auto* bar = teammateScoreBarFill.Get()) {
        bar->StartChange = [this](ui::ImageFillAmountGradient&) { TeammateSocreChangeCallback(); };
    }
    if (auto* bar = enemyScoreBarFill.Get()) {
        bar->StartChange = [this](ui::ImageFillAmountGradient&) { EnemySocreChangeCallback(); };
    }
    // Both banners start hidden, which matches m_isLastShowTakingPossession being false;
    // UpdateTakingHint fades on a change of that flag and would not hide a banner that started
    // visible.
    for (auto* fade : {takingHintFade.Get(), alreadyTakeFade.Get()}) {
        if (fade != nullptr) {
            fade->FadeOutImmediately();
        }
    }
    if (const auto* data = conquerModeData()) {
        // Taken before OnUpdate, so scores already present do not count as a change. Without data
        // they stay at -1, and the first real scores then do count as one.
        m_lastTeammateScore = data->teammateScore();
        m_lastEnemyScore = data->enemyScore();
    }
    OnUpdate();
}

void ConquerModeView::OnInit() {
    GameModeViewBase::OnInit();
    // An empty point list must not count as fully owned: 0 held of 0 points would otherwise be
    // true for both sides at once. With three points, holding 3 passes and holding 2 does not.
    auto everyPointOwnedBy = [this](bool own) {
        const auto* data = conquerModeData();
        return data != nullptr && !data->pointsInfo().empty() &&
               data->GetOccupationNumByTeam(own) == static_cast<int>(data->pointsInfo().size());
    };
    auto addRule = [this](std::function<bool()> holds, std::function<void()> handler) {
        NumberCompareState rule;
        rule.isEvent = true;
        rule.UserCompareFunc = std::move(holds);
        rule.uEvent.calls.push_back(std::move(handler));
        numCompareList.push_back(std::move(rule));
    };
    addRule([everyPointOwnedBy] { return everyPointOwnedBy(true); }, [this] { TeammateTakeAll(); });
    // This also holds while there is no data or no point, because everyPointOwnedBy is then false
    // for both sides.
    addRule([everyPointOwnedBy] { return !everyPointOwnedBy(true) && !everyPointOwnedBy(false); },
            [this] { NoneTeamTakeAll(); });
    addRule([everyPointOwnedBy] { return everyPointOwnedBy(false); }, [this] { EnemyTakeAll(); });
}

void ConquerModeView::OnUpdate() {
    // UpdateText, UpdateCheckHint and UpdateFortProgressInfo use the data pointer without a test
    // of their own, so this guard has to stay ahead of them.
    if (conquerModeData() == nullptr) {
        return;
    }
    UpdateText();
    UpdateCheckHint();
    UpdateTakingHint();
    // Has to run before ShowFortInfo, which reads the state and point index set here; the other
    // way round, messages would appear one update late.
    UpdateFortProgressInfo();
    ShowFortInfo();
    GameModeViewBase::OnUpdate();
}

void ConquerModeView::UpdateText() {
    const auto* data = conquerModeData();
    if (const data::BattleTimeData* clock = timeData()) {
        ConquerText(timeMinutesText, StringTools::IntToString(clock->minutes()));
        ConquerText(timeSecondsText, StringTools::FormatStrInt(kModeClockSecondsFormat, clock->seconds()));
    }
    ConquerText(scoreTeammateText, StringTools::IntToString(data->teammateScore()));
    ConquerText(scoreEnemyText, StringTools::IntToString(data->enemyScore()));
    const data::OccupationPointInfo* in = inZonePointInfo();
    if (in != nullptr) {
        m_lastPointInfo = in;
    }
    // The NoTeam test matters when no enemy camp is known: a point without a progress owner would
    // otherwise equal it and show the enemy's wording.
    const bool pushedOut = in != nullptr && in->occupyingProgressOwerCamp() == data->enemyCamp() &&
                           data->enemyCamp() != ECamp::NoTeam;
    ConquerText(takingHintText,
                m_texts.Get(pushedOut ? "BATTLE_INFO_TAKING_POINTS" : "OCCUPATION_HINT_TAKING_POSSESSION"));
    ConquerText(hintText, {});
}

void ConquerModeView::UpdateCheckHint() {
    const data::BattleTimeData* clock = timeData();
    const auto* data = conquerModeData();
    // Until the game starts the previous values are left untouched. m_lastElapse is then still 0,
    // so the first update with a running clock offers the opening hint.
    if (clock == nullptr || !clock->isGameStarted()) {
        return;
    }
    const float remain = clock->remain();
    const float elapse = clock->elapse();
    const float now = ServerTime();
    if (m_lastElapse <= 0 && elapse > 0) {
        OfferHint(m_texts.Get("CONQUER_HINT_TAKE_POSSESSION"), -1, 5, 1, false, false, false);
    } else if (m_lastBattleTime > 60 && remain <= 60) {
        OfferHint(m_texts.Get("MSG_BATTLE_INFORMATION_2"), -1, 5, 1, false, false, false);
    } else {
        const float lead = static_cast<float>(config::BattleRoomConfig::conquerModePointUnlockHintDuration());
        for (const auto& point : data->pointsInfo()) {
            const float unlock = point.unLockTime();
            // The same crossing test, for the moment that lies lead before the unlock. With unlock
            // 90 and a lead of 10 that moment is 80, so a step from 79.98 to 80.01 offers the
            // hint. Points with unlock time 0 are left out.
            if (unlock > 0 && now > unlock - lead && m_lastTime < unlock - lead) {
                // The line counts the whole seconds down in the text's {0}.
                OfferHint("MSG_BATTLE_INFORMATION_STRONGHOLD_OPEN", -1, 15, 1, false, false, true);
                // Points that unlock together share one hint, so the search stops at the first.
                break;
            }
        }
    }
    // The bars fill towards the winning score; a score of 0 to win fills nothing.
    const config::TableRoomRule* rule = roomRule();
    const int toWin = rule != nullptr ? rule->conquerPoint : 0;
    auto share = [&](int score) {
        return m_ruleFaults.Share(static_cast<float>(score), toWin, rule, "conquerPoint");
    };
    // The bar is written on a change of score, not on each update; the new score is stored first
    // because share reads the stored value.
    if (data->teammateScore() != m_lastTeammateScore) {
        m_lastTeammateScore = data->teammateScore();
        if (auto* bar = teammateScoreBar.Get()) {
            bar->SetFillAmount(share(m_lastTeammateScore));
        }
    }
    if (data->enemyScore() != m_lastEnemyScore) {
        m_lastEnemyScore = data->enemyScore();
        if (auto* bar = enemyScoreBar.Get()) {
            bar->SetFillAmount(share(m_lastEnemyScore));
        }
    }
    // The gradient bars are initialised a single time, and not before isBattleInfoInit reports
    // that the battle info is there.
    if (!m_isInitScoreBar && isBattleInfoInit()) {
        m_isInitScoreBar = true;
        for (auto* bar : {teammateScoreBarFill.Get(), enemyScoreBarFill.Get()}) {
            if (bar != nullptr) {
                bar->Init();
            }
        }
    }
    // Stored last, since the crossing tests above need the values of the previous update.
    m_lastBattleTime = remain;
    m_lastElapse = elapse;
    m_lastTime = now;
}

void ConquerModeView::UpdateTakingHint() {
    // Progress runs on a scale of 100, so 45 fills 0.45 of the image. Outside a zone the last fill
    // stays, so the banner does not jump to empty while it fades out.
    if (const data::OccupationPointInfo* in = inZonePointInfo()) {
        if (auto* fill = takeingHintFill.Get()) {
            fill->SetFillAmount(in->occupyingProgress() * 0.01f);
        }
    }
    const bool show = isShowTakingPossession();
    // A fade starts only when the flag flips; calling FadeIn on each update would keep restarting
    // it.
    if (show != m_isLastShowTakingPossession) {
        if (auto* fade = takingHintFade.Get()) {
            show ? fade->FadeIn(nullptr) : fade->FadeOut(nullptr);
        }
    }
    m_isLastShowTakingPossession = show;
}

engine::ui::Image* ConquerModeView::ProgressRing(int i) const {
    return i == 0 ? progressA.Get() : i == 1 ? progressB.Get() : i == 2 ? progressC.Get() : nullptr;
}

ui::Image* ConquerModeView::FortBadge(int i) const {
    return i == 0 ? fortA.Get() : i == 1 ? fortB.Get() : i == 2 ? fortC.Get() : nullptr;
}

void ConquerModeView::UpdateFortProgressInfo() {
    const auto* data = conquerModeData();
    const auto& points = data->pointsInfo();
    // A map with more than three points shows the first three, and one with fewer leaves the
    // remaining badges untouched.
    const int shown = std::min(kConquerShownPoints, static_cast<int>(points.size()));
    for (int i = 0; i < shown; ++i) {
        ui::Image* badge = FortBadge(i);
        const bool locked = FortIsLock(points[static_cast<std::size_t>(i)]);
        // The shared names change only with the lock, so an unchanged badge is left alone.
        const std::string& sprite =
            locked ? StringTools::ConcatStr("occupy_icon_zone_lock", "", "")
                   : StringTools::ConcatStr(kPointIconPrefix, StringTools::IntToString(i), "");
        // Addresses are compared, not text. This relies on ConcatStr returning the same lasting
        // string for the same parts, so a version that returned a temporary would break it. A
        // missing badge is not recorded, and gets its sprite once it exists.
        if (badge != nullptr && m_badgeSprites[static_cast<std::size_t>(i)] != &sprite) {
            m_badgeSprites[static_cast<std::size_t>(i)] = &sprite;
            badge->SetSprite(sprite, true);
        }
        // The ring of a locked point is left as it was.
        if (!locked) {
            FortAFill(i);
        }
    }
}

// Paints the ring of one point and, near the end of a capture or a loss, records which message
// ShowFortInfo should show. The state is set on each call for which a threshold holds, not just on
// the first. If two points qualify in the same update, the higher index wins, as the caller goes
// upwards. Combinations not listed leave the ring and the message unchanged.
void ConquerModeView::FortAFill(int i) {
    KESTROW_PATCHABLE(ConquerModeView, FortAFill, i);
    const auto* data = conquerModeData();
    if (data == nullptr || i < 0 || static_cast<std::size_t>(i) >= data->pointsInfo().size()) {
        return;
    }
    const auto& point = data->pointsInfo()[static_cast<std::size_t>(i)];
    engine::ui::Image* ring = ProgressRing(i);
    const ECamp own = data->mainCamp();
    const ECamp enemy = data->enemyCamp();
    const ECamp progressCamp = point.occupyingProgressOwerCamp();
    const float progress = point.occupyingProgress();
    const int state = point.state();
    auto paint = [&](const char* color) {
        if (ring != nullptr) {
            ring->SetColor(ModeHudColor(color));
            ring->SetFillAmount(progress * 0.01f);
        }
    };
    // A neutral point gets its colour and fill but no message; messages belong to the occupying
    // and alreadyOccupied branches.
    if (state == zone::neutral && progressCamp == own) {
        paint(teammateColor);
    } else if (state == zone::neutral && progressCamp == enemy) {
        paint(enemyColor);
    } else if (state == zone::occupying && progressCamp == own) {
        paint(teammateColor);
        // The limit sits just under 100, so the message does not depend on a float reaching
        // exactly 100.
        if (progress > 99.9f) {
            m_fortState = EfortState::fortOccupy;
            m_pointInfoNum = i;
        }
    } else if (state == zone::occupying && progressCamp == enemy) {
        paint(enemyColor);
        if (progress >= 99.9f) {
            m_fortState = EfortState::fortFall;
            m_pointInfoNum = i;
        }
    } else if (state == zone::alreadyOccupied && point.conflictZoneCamp() == enemy && progressCamp == enemy) {
        paint(enemyColor);
        // Here progress runs down while a holder loses the point: at 0.4 the point counts as
        // neutralised, at 0.6 not yet.
        if (progress <= 0.5f) {
            m_fortState = EfortState::fortNeutrality;
            m_pointInfoNum = i;
        }
    } else if (state == zone::alreadyOccupied && point.conflictZoneCamp() == own && progressCamp == own) {
        paint(teammateColor);
        if (progress <= 0.5f) {
            m_fortState = EfortState::fortNeutrality;
            m_pointInfoNum = i;
        }
    }
}

// Shows the line for m_fortState and clears it after m_fortShowTime. The counter starts to run on
// the update after a stronghold message appears: at 0.02 per update and a show time of 2, the line
// goes after about 100 updates.
void ConquerModeView::ShowFortInfo() {
    if (m_isAugmentFortTime) {
        m_fortShowCounter += engine::Time::deltaTime();
    }
    engine::ui::Text* line = fortOccupyText.Get();
    // Ends the message completely: state, timer flag and remembered key are reset together, so the
    // same message for the same point can be shown again later.
    if (m_fortShowCounter >= m_fortShowTime) {
        m_fortShowCounter = 0;
        m_fortState = EfortState::none;
        m_isAugmentFortTime = false;
        m_shownFortKey = nullptr;
        engine::ui::SetText(fortOccupyText, {});
    } else {
        const char* key = nullptr;
        switch (m_fortState) {
            case EfortState::none:
                m_shownFortKey = nullptr;
                engine::ui::SetText(fortOccupyText, {});
                break;
            case EfortState::fortOccupy:
                key = "BATTLE_INFO_TAKE_POINTS";
                break;
            case EfortState::fortFall:
                key = "BATTLE_INFO_LOSE_POINTS";
                break;
            case EfortState::fortNeutrality:
                key = "BATTLE_INFO_PTONTS_BE_TAKEN";
                break;
            case EfortState::AllOccupy:
                // Forgetting the key matters because this text replaces the stronghold line. If
                // the same key and point came next, the check below would take them as already
                // shown and leave the old text. This case does not start the timer, but one
                // already running goes on.
                m_shownFortKey = nullptr;
                engine::ui::SetText(fortOccupyText, m_texts.Get("BATTLE_INFO_FULL_CONTROL"));
                break;
            case EfortState::AllLose:
                m_shownFortKey = nullptr;
                engine::ui::SetText(fortOccupyText, m_texts.Get("BATTLE_INFO_LOSE_CONTROL"));
                break;
        }
        if (key != nullptr) {
            // Formatted once per message and point, not each frame it stays.
            if (m_pointInfoNum >= 0 && m_pointInfoNum < kConquerShownPoints &&
                (m_shownFortKey != key || m_shownFortPoint != m_pointInfoNum)) {
                // Comparing key pointers is enough here, as a given state takes its key from the
                // same literal in the switch. The range test keeps the initial point index of -1
                // away from the letter table.
                m_shownFortKey = key;
                m_shownFortPoint = m_pointInfoNum;
                engine::ui::SetText(
                    fortOccupyText,
                    StringTools::FormatStr(m_texts.Get(key), kConquerPointNames[m_pointInfoNum]));
            }
            m_isAugmentFortTime = true;
        }
    }
    // The object follows the text, so an empty line also hides whatever sits around it; SetActive
    // is called only when the state differs.
    if (engine::GameObject* object = fortOccupyObj.Get()) {
        const bool shown = line != nullptr && !line->text().empty();
        if (object->activeSelf() != shown) {
            object->SetActive(shown);
        }
    }
}

void ConquerModeView::TeammateTakeAll() {
    KESTROW_PATCHABLE(ConquerModeView, TeammateTakeAll);
    OfferHint(m_texts.Get("BATTLE_INFO_FULL_CONTROL_DES"), -1, 5, 0, true, false, false);
    m_fortState = EfortState::AllOccupy;
    // A stronghold message may already have started the timer. With the usual 2 it would wipe this
    // line almost at once; 180 keeps it up far longer.
    m_fortShowTime = 180;
}

// Returns to the short show time and blanks the line on the next ShowFortInfo. The counter
// restarts at 0, so time gathered under the 180 limit cannot end the next message early: 50
// counted so far would exceed 2 at once.
void ConquerModeView::NoneTeamTakeAll() {
    KESTROW_PATCHABLE(ConquerModeView, NoneTeamTakeAll);
    m_fortState = EfortState::none;
    m_fortShowTime = 2;
    m_fortShowCounter = 0;
}

void ConquerModeView::EnemyTakeAll() {
    KESTROW_PATCHABLE(ConquerModeView, EnemyTakeAll);
    OfferHint(m_texts.Get("BATTLE_INFO_LOSE_CONTROL_DES"), -1, 5, 0, true, false, false);
    m_fortState = EfortState::AllLose;
    m_fortShowTime = 180;
}

// Called by the gradient bar through StartChange, as set in Start, so the effect plays when the
// bar begins to move.
void ConquerModeView::TeammateSocreChangeCallback() {
    KESTROW_PATCHABLE(ConquerModeView, TeammateSocreChangeCallback);
    if (auto* effect = teammateScoreDecrease.Get()) {
        effect->Play();
    }
}

void ConquerModeView::EnemySocreChangeCallback() {
    KESTROW_PATCHABLE(ConquerModeView, EnemySocreChangeCallback);
    if (auto* effect = enemyScoreDecrease.Get()) {
        effect->Play();
    }
}

}  // namespace kestrow::battle
