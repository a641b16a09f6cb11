/*
 * Draws the state of a two-site attack-and-defence round by polling the mode data on each update.
 * UpdateUI must run first: it settles which side the player is on, moves and colours the badges
 * and fills cached strings, which the later steps write to labels or use to choose hints. Two
 * separate records of the last zone are kept, one for the badges and one for the announcements,
 * because they start from different values. The module adds the one pushed event, the room's end,
 * after which the badge colours are frozen while the ring and clock go on.
 */
#include "battle/hud/AttackAndDefenceModeModule.h"

#include <cmath>
#include "app/text/LT.h"
#include "battle/hud/BattleHintItem.h"

#include "battle/session/AttackDefenceModeData.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "config/format/FormatHelper.h"
#include "data/battle/BattleTimeData.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

// The server's zone state while the attackers stand in the site.
constexpr int kAtkDefOccupying = 1;
constexpr int kSiteA = 0;
constexpr int kSiteB = 1;

// The colour string is parsed on first use and kept, since the tints ask for it on each update.
const engine::Color& AtkDefTeammateColor() {
    static const engine::Color s_color =
        config::FormatHelper::ParseColor(AttackAndDefenceModeView::teammateColor);
    return s_color;
}
const engine::Color& AtkDefEnemyColor() {
    static const engine::Color s_color =
        config::FormatHelper::ParseColor(AttackAndDefenceModeView::enemyColor);
    return s_color;
}

// The helpers below compare before writing, so the view can state the wanted look every update
// without touching widgets that already have it. Empty handles are skipped.
void AtkDefTint(const engine::Handle<ui::Image>& image, const engine::Color& color) {
    if (ui::Image* shown = image.Get(); shown != nullptr && shown->color() != color) {
        shown->SetColor(color);
    }
}

template <class T>
void AtkDefSetActive(const engine::Handle<T>& handle, bool active) {
    if (T* target = handle.Get()) {
        if (target->gameObject().activeSelf() != active) {
            target->gameObject().SetActive(active);
        }
    }
}

// The handle here holds the object itself rather than a component on it, so the template's
// gameObject() step does not apply.
void AtkDefSetActive(const engine::Handle<engine::GameObject>& handle, bool active) {
    if (engine::GameObject* target = handle.Get(); target != nullptr && target->activeSelf() != active) {
        target->SetActive(active);
    }
}

// The move is relative, so repeating it shifts the object again; SwapBadges guards against that.
void AtkDefMove(const engine::Handle<engine::GameObject>& handle, const engine::Vector3& by) {
    if (engine::GameObject* target = handle.Get()) {
        if (auto* rect = engine::ui::RectTransformOf(*target)) {
            rect->SetAnchoredPosition3D(rect->anchoredPosition3D() + by);
        }
    }
}

}  // namespace

// --- view ---

AttackDefenceModeData* AttackAndDefenceModeView::modeData() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, modeData);
    // The cast gives null when the current mode's data is of another kind, and the accessors below
    // turn that into neutral answers: no camp, site A, zero counts.
    return dynamic_cast<AttackDefenceModeData*>(curModeDataBase());
}

data::ECamp AttackAndDefenceModeView::mainCamp() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, mainCamp);
    const AttackDefenceModeData* data = modeData();
    return data != nullptr ? data->mainCamp() : data::ECamp::NoTeam;
}

bool AttackAndDefenceModeView::isAttacker() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, isAttacker);
    // Defined as the opposite of isDefender, so it is also true when there is no mode data.
    return !isDefender();
}

bool AttackAndDefenceModeView::isDefender() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, isDefender);
    const AttackDefenceModeData* data = modeData();
    return data != nullptr && data->mainCamp() == data->defenceTeam();
}

int AttackAndDefenceModeView::areaId() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, areaId);
    const AttackDefenceModeData* data = modeData();
    return data != nullptr ? data->currentAtkDefModeInfo().atkdefareaid() : kSiteA;
}

bool AttackAndDefenceModeView::isASite() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, isASite);
    return areaId() == kSiteA;
}

bool AttackAndDefenceModeView::isBSite() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, isBSite);
    return areaId() == kSiteB;
}

int AttackAndDefenceModeView::teammateInZoneCount() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, teammateInZoneCount);
    const AttackDefenceModeData* data = modeData();
    return data != nullptr ? data->teammateInZoneCount() : 0;
}

int AttackAndDefenceModeView::enemyInZoneCount() const {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, enemyInZoneCount);
    const AttackDefenceModeData* data = modeData();
    return data != nullptr ? data->enemyInZoneCount() : 0;
}

void AttackAndDefenceModeView::Start() {
    GameModeViewBase::Start();
    const ui::Image* circle = rightTopCircleBg.Get();
    const ui::Image* other = leftTopBg.Get();
    if (circle != nullptr && other != nullptr) {
        // The distance between the badges is measured here, before any swap has moved them, and
        // SwapBadges uses it later in both directions.
        m_rightLeftTopOffset = circle->transform().position() - other->transform().position();
    }
    AtkDefSetActive(rightTopCross, false);
    AtkDefSetActive(leftTopText, false);
    HideHintLine();
    AtkDefTint(friendNumberBg, AtkDefTeammateColor());
    OnUpdate();
}

void AttackAndDefenceModeView::HideHintLine() {
    // The line shows itself again with its next hint.
    if (BattleHintItem* hint = battleHint.Get()) {
        hint->gameObject().SetActive(false);
    }
}

void AttackAndDefenceModeView::OnUpdate() {
    const AttackDefenceModeData* data = modeData();
    // UpdateUI and UpdateCheckHint use the mode data without testing it for null, so they may run
    // only behind this check.
    if (data == nullptr || !data->hasCurrentInfo()) {
        return;
    }
    UpdateUI();
    UpdateText();
    UpdateState();
    UpdateCheckHint();
    UpdateDelayedHint();
    GameModeViewBase::OnUpdate();
}

// The badges trade places by opposite moves: with an offset of 300 along x, the left one goes from
// -150 to 150 and the right one from 150 to -150. The flag makes later calls do nothing, which
// lets UpdateUI call this on many updates.
void AttackAndDefenceModeView::SwapBadges() {
    if (m_isSwitchPos) {
        return;
    }
    AtkDefMove(leftTopGo, m_rightLeftTopOffset);
    AtkDefMove(rightTopGo, -m_rightLeftTopOffset);
    m_isSwitchPos = true;
}

void AttackAndDefenceModeView::UpdateUI() {
    AttackDefenceModeData* data = modeData();
    const message::AtkDefModeInfo& info = data->currentAtkDefModeInfo();
    const int area = info.atkdefareaid();
    const float now = engine::Time::time();
    m_isDefence = isDefender();

    bool areaChanged = false;
    // The stored zone starts at 0, which is site A, so a round seen from its start reports no
    // change. A view that first sees site B does report one and goes through the same steps.
    if (area != m_lastAtkDefModeZone) {
        m_lastAtkDefModeZone = area;
        areaChanged = true;
        if (area == kSiteB) {
            // Index 1 means site B's opening is pending. If the zone changes at 50 s, the first
            // update after 52 s moves the index to 2 and opens the site.
            m_nextHintTime = now + kSiteBOpenDelay;
            m_currentHintIndex = 1;
        }
    }
    bool siteBOpened = false;
    if (now > m_nextHintTime && m_currentHintIndex == 1) {
        m_currentHintIndex = 2;
        siteBOpened = true;
    }
    if (info.isovertime() && m_currentHintIndex != 3) {
        if (data::BattleTimeData* clock = timeData()) {
            const auto rule = data->context().roomRule;
            clock->AddOverTime(rule ? static_cast<float>(rule->overtimeConflict) : 0.0f);
        }
        // Index 3 marks the overtime as added; without it the clock would grow by the rule's
        // length on every update. It is set even when there is no clock or no rule.
        m_currentHintIndex = 3;
    }

    const int friends = data->teammateInZoneCount();
    const int enemies = data->enemyInZoneCount();
    AtkDefSetActive(friendNumberGo, friends > 0);
    AtkDefSetActive(enemyNumberGo, enemies > 0);
    m_scoreTeammate = framework::StringTools::IntToString(friends);
    m_scoreEnemy = framework::StringTools::IntToString(enemies);

    // Site B's layout comes with the end of the delay, or sooner if attackers are already standing
    // in the site. The second condition can hold for many updates, which the swap flag and the
    // comparing helpers make harmless.
    const bool moveToB = siteBOpened || (area == kSiteB && info.state() == kAtkDefOccupying);
    // Once the room has ended the current badge shows the winner and keeps it.
    if (m_isGameEnd) {
        UpdateFillAndClock(*data);
        return;
    }
    const engine::Color& own = AtkDefTeammateColor();
    const engine::Color& foe = AtkDefEnemyColor();
    // Both branches rely on the order of their three steps. When the zone changes and the move to
    // B falls in the same update, the later step overwrites the colours and marks of the earlier
    // one.
    if (m_isDefence) {
        if (area == kSiteA) {
            AtkDefTint(rightTopBg, own);
            AtkDefTint(rightTopFill, foe);
            m_rightTopTeamName = "A";
        }
        // For a defender the fallen site A stays in the current badge during the delay, in the
        // enemy's colour with a cross in place of its letter.
        if (areaChanged) {
            AtkDefTint(rightTopBg, foe);
            AtkDefSetActive(rightTopText, false);
            AtkDefSetActive(rightTopCross, true);
        }
        if (moveToB) {
            SwapBadges();
            // After the swap the left badge stands for the lost site A and the right one for site
            // B, now held by the player's side, so colours, letters and lock are all set again.
            AtkDefTint(leftTopBg, foe);
            AtkDefSetActive(leftTopLock, false);
            AtkDefSetActive(leftTopText, true);
            AtkDefTint(rightTopBg, own);
            m_leftTopTeamName = "A";
            AtkDefTint(rightTopFill, foe);
            AtkDefSetActive(rightTopText, true);
            AtkDefSetActive(rightTopCross, false);
            m_rightTopTeamName = "B";
        }
    } else {
        if (area == kSiteA) {
            AtkDefTint(rightTopBg, foe);
            AtkDefTint(rightTopFill, own);
            m_rightTopTeamName = "A";
        }
        if (areaChanged) {
            // The attackers have just taken site A, so its badge turns to their colour and keeps
            // its letter.
            AtkDefTint(rightTopBg, own);
        }
        if (moveToB) {
            SwapBadges();
            AtkDefTint(leftTopBg, own);
            AtkDefSetActive(leftTopLock, false);
            AtkDefSetActive(leftTopText, true);
            AtkDefTint(rightTopBg, foe);
            m_leftTopTeamName = "A";
            m_rightTopTeamName = "B";
        }
    }
    UpdateFillAndClock(*data);
}

void AttackAndDefenceModeView::UpdateFillAndClock(const AttackDefenceModeData& data) {
    if (ui::Image* fill = rightTopFill.Get()) {
        // The progress is in percent and the ring wants a fraction: 45 becomes 0.45.
        fill->SetFillAmount(data.currentOccupyingProgress() * 0.01f);
    }
    if (const data::BattleTimeData* clock = timeData()) {
        m_timeMinutes = framework::StringTools::IntToString(clock->minutes());
        m_timeSeconds = framework::StringTools::FormatStrInt(kModeClockSecondsFormat, clock->seconds());
    }
}

void AttackAndDefenceModeView::UpdateText() {
    engine::ui::SetText(timeMinutesText, m_timeMinutes);
    engine::ui::SetText(timeSecondsText, m_timeSeconds);
    engine::ui::SetText(scoreEnemyText, m_scoreEnemy);
    engine::ui::SetText(scoreTeammateText, m_scoreTeammate);
    engine::ui::SetText(rightTopText, m_rightTopTeamName);
    engine::ui::SetText(leftTopText, m_leftTopTeamName);
    engine::ui::SetText(stateHintText, m_stateHint);
}

void AttackAndDefenceModeView::UpdateState() {
    const int area = areaId();
    const bool attacker = !m_isDefence;
    std::string_view key;
    if (area == kSiteA) {
        key = attacker ? "AD_ATTACK_A" : "AD_DEFENCE_A";
    } else if (area == kSiteB) {
        key = attacker ? "AD_ATTACK_B" : "AD_DEFENCE_B";
    }
    // Keys are compared by content, and the text is looked up again only on a change or while the
    // last lookup gave an empty string. The stored view can outlive this call because the keys are
    // string literals.
    if (key != m_stateHintKey || (m_stateHint.empty() && !key.empty())) {
        m_stateHintKey = key;
        m_stateHint = key.empty() ? std::string() : app::LT::GetText(key);
    }
}

void AttackAndDefenceModeView::OfferKey(std::string_view key, float fill, int priority) {
    OfferHint(app::LT::GetText(key), fill, 2.0f, static_cast<float>(priority), true, false, false);
}

void AttackAndDefenceModeView::UpdateCheckHint() {
    const AttackDefenceModeData* data = modeData();
    const message::AtkDefModeInfo& info = data->currentAtkDefModeInfo();
    const int area = info.atkdefareaid();
    // While overtime lasts, the hint is offered on every update so its bar follows the time: 15 of
    // 60 gives 0.25. The early return leaves m_lastAreaId alone, so a zone change during overtime
    // is not announced in that time.
    if (info.isovertime()) {
        const auto rule = data->context().roomRule;
        const float overtime = rule ? static_cast<float>(rule->overtimeConflict) : 0.0f;
        // No overtime length in the rule: the bar stays empty rather than dividing by zero.
        const float fill = overtime > 0 ? info.overtimeendtime() / overtime : 0.0f;
        OfferKey("AD_CENTER_EXTRA_TIME", std::isfinite(fill) ? fill : 0.0f, 0);
        return;
    }
    // In an unchanged zone the hint follows the attackers' presence: attackers see their own side
    // taking the point, defenders see it under attack. With nobody of the attacking side inside,
    // nothing is offered.
    if (area == m_lastAreaId) {
        if (!m_isDefence && data->teammateInZoneCount() > 0) {
            OfferKey("AD_POINT_TAKING", -1, 0);
        } else if (m_isDefence && data->enemyInZoneCount() > 0) {
            OfferKey("AD_POINT_UNDER_ATTACK", -1, 0);
        }
        return;
    }
    // m_lastAreaId starts at -1, so the first update also lands here and announces site A as
    // unlocked.
    if (area == kSiteA) {
        OfferKey("AD_CENTER_ZONE_A_UNLOCK", -1, 1);
    } else if (area == kSiteB) {
        // Two hints belong to this change: the fall of site A at once, and site B's unlocking
        // after the same delay the badges use.
        OfferKey(m_isDefence ? "AD_CENTER_ZONE_A_LOST" : "AD_CENTER_ZONE_A_TAKEN", -1, 1);
        DelayHint(app::LT::GetText("AD_CENTER_ZONE_B_UNLOCK"));
    } else {
        // Any zone other than A and B is taken to mean that site B has fallen too.
        OfferKey(m_isDefence ? "AD_CENTER_ZONE_B_LOST" : "AD_CENTER_ZONE_B_TAKEN", -1, 1);
    }
    m_lastAreaId = area;
}

void AttackAndDefenceModeView::DelayHint(std::string_view hintText) {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, DelayHint, hintText);
    // The text is copied because the view may point at a temporary string. There is one slot, so a
    // second call before the first is due replaces both its text and its time.
    m_delayedHint = std::string(hintText);
    m_delayedHintTime = engine::Time::time() + kSiteBOpenDelay;
}

void AttackAndDefenceModeView::UpdateDelayedHint() {
    if (m_delayedHint.empty() || engine::Time::time() < m_delayedHintTime) {
        return;
    }
    OfferHint(m_delayedHint, -1, 2.0f, 1, true, false, false);
    // An empty string means nothing waits, so clearing it makes the hint appear once.
    m_delayedHint.clear();
}

void AttackAndDefenceModeView::OnGameEnd(int winTeam) {
    KESTROW_PATCHABLE(AttackAndDefenceModeView, OnGameEnd, winTeam);
    // The flag stops UpdateUI from recolouring the badges on the next update, which would undo the
    // result set below.
    m_isGameEnd = true;
    const bool won = winTeam == static_cast<int>(mainCamp());
    AtkDefTint(rightTopBg, won ? AtkDefTeammateColor() : AtkDefEnemyColor());
    AtkDefSetActive(rightTopText, won);
    AtkDefSetActive(rightTopCross, !won);
}

// --- module ---

void AttackAndDefenceModeModule::OnInit() {
    KESTROW_PATCHABLE(AttackAndDefenceModeModule, OnInit);
    GameModeModuleBase::OnInit();
    // The winner comes with the room end as the winning camp's number.
    if (framework::IEventObserver* observer = eventObserver()) {
        observer->RegisterT<int>(
            GamePlayProxy::kShowBattleEndTips,
            framework::Callback<const int&>::Bind<&AttackAndDefenceModeModule::OnGameEnd>(this));
    }
}

// The result is passed on only if a view exists at that moment; it is not kept for one created
// later.
void AttackAndDefenceModeModule::OnGameEnd(const int& winTeam) {
    KESTROW_PATCHABLE(AttackAndDefenceModeModule, OnGameEnd, winTeam);
    if (AttackAndDefenceModeView* shown = this->innerView()) {
        shown->OnGameEnd(winTeam);
    }
}

}  // namespace kestrow::battle
