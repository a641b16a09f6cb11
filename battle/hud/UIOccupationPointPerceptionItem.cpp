/*
 * Keeps two kinds of objective marker in step with the running mode, once per late frame. Each
 * marker looks up its mode data through the battle proxy and hides at once when there is no data
 * or no zone. Otherwise it hands the zone's bottom centre to the base, lets the base place the
 * marker, then decides shown or hidden, and last sets ring, icon, colours, hint and distance. The
 * base has to run before the shown state is decided, because the arrow depends on the out-of-sight
 * result it leaves behind. The free functions at the top hold what both kinds share.
 */
#include "battle/hud/UIOccupationPointPerceptionItem.h"

#include <cmath>

#include "battle/hud/GameModeViewBase.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/UIConfigExt.h"
#include "config/rows/BattleRows.h"
#include "data/battle/ZoneModeData.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

using data::ECamp;
using zone = message::CustomEnum;

// The settings both objective markers take from the constants table.
void ObjectiveMarkerSettings(UIPerceptionItemBase& item) {
    item.m_outSightStyle = UIPerceptionItemBase::OutSightStyle::ScreenEdgeRotate;
    const auto& margins = config::UIConfigExt::perceptionOccupationPointMargin();
    // The margins are read as top, bottom, left, right; with fewer than four of them BoundOf falls
    // back to its default inset rectangle.
    item.SetScreenMargin(std::span<const float>(margins.data(), margins.size()));
    item.m_isUsingScale = config::UIConfigExt::isOccupationPerceptionUseScale();
    item.m_isUsingBlockCheck = config::UIConfigExt::isOccupationPerceptionUseBlockCheck();
    item.minScale = config::UIConfigExt::occupationPerceptionMinScale();
    // Raises the point that UpdatePosition tests for camera sight, so the test is made above the
    // ground of the zone.
    item.posOffset = engine::Vector3::up() * config::UIConfigExt::occupationPointPerceptionHeight();
}

float ObjectiveServerTime(const framework::Context& client) {
    // The callers have already reached their mode data through this same proxy, so the 0 is a
    // guard and not a time they normally work with.
    const auto* info = client.proxy<BattleInfoProxy>();
    return info != nullptr ? info->ServerTime() : 0.0f;
}

bool ObjectiveMainPlayerIn(const framework::Context& client, const std::optional<data::CustomBounds>& box,
                           float radius) {
    // A missing proxy, player or box counts as outside, which leaves the marker shown. The box is
    // tested before it is dereferenced.
    const auto* world = client.proxy<BattleSceneProxy>();
    return world != nullptr && world->mainPlayer() != nullptr && box &&
           box->Contains(world->mainPlayerPosition(), radius);
}

void ObjectiveColor(const engine::Handle<engine::ui::Image>& image, const char* hex) {
    // A handle without an image is passed over, so a marker lacking one part still updates the
    // others.
    if (auto* shown = image.Get()) {
        shown->SetColor(ModeHudColor(hex));
    }
}

void ObjectiveSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (auto* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

// Whole metres with "m", formatted only when the number changes.
void ObjectiveDistance(const engine::Handle<engine::ui::Text>& text, float distance, int& shown) {
    // The finite test comes first because std::clamp lets NaN through and converting NaN to int is
    // undefined; the upper limit keeps the conversion in range. 37.9 gives 37, and a following
    // 37.2 gives 37 again, so no new text is built. The markers start with -1 as the shown number,
    // so even a first 0 is written.
    const int metres = std::isfinite(distance) ? static_cast<int>(std::clamp(distance, 0.0f, 1.0e6f)) : 0;
    if (metres != shown) {
        shown = metres;
        engine::ui::SetText(text, framework::StringTools::FormatStrInt("{0}m", metres));
    }
}

// The marker's hint: under attack while the own camp holds the point with an enemy inside, needing
// an attack while the enemy holds it.
const char* ObjectiveHintKey(int state, ECamp owner, ECamp own, ECamp enemy, int enemiesInside) {
    // The NoTeam tests matter while the camps are unset: an unowned point would otherwise compare
    // equal to a NoTeam camp and get a hint.
    if (state == zone::alreadyOccupied && owner == own && own != ECamp::NoTeam && enemiesInside >= 1) {
        return "OCCUPATION_HINT_ZONE_UNDER_ATTACK";
    }
    if (state == zone::alreadyOccupied && owner == enemy && enemy != ECamp::NoTeam) {
        return "OCCUPATION_HINT_NEED_ATTACK";
    }
    // Null tells the callers to clear the hint text.
    return nullptr;
}

}  // namespace

// --- the conflict zone ---

const data::OccupationPointData* UIOccupationPointPerceptionItem::Data() const {
    const auto* info = m_client.proxy<BattleInfoProxy>();
    // The cast gives null when another mode's data is running, and the marker then hides like one
    // without data.
    return info != nullptr ? dynamic_cast<const data::OccupationPointData*>(info->curModeData()) : nullptr;
}

void UIOccupationPointPerceptionItem::Init() {
    UIPerceptionItemBase::Init();
    // Comes after the base's Init, whose first run sets a default bound; the configured margins
    // replace it.
    ObjectiveMarkerSettings(*this);
}

float UIOccupationPointPerceptionItem::GetDistToTarget() const {
    const auto* world = m_client.proxy<BattleSceneProxy>();
    return world != nullptr ? world->GetDistanceWithMainPlayer(m_targetPos) : kNoDistance;
}

engine::Transform* UIOccupationPointPerceptionItem::rotateTransform() {
    // The base turns whatever this returns, so the arrow alone rotates while icon and texts stay
    // upright. Null means nothing is turned.
    return arrowRoot.Get() != nullptr ? &arrowRoot->transform() : nullptr;
}

app::TRect UIOccupationPointPerceptionItem::_objRect() const {
    // The base would project a box of world size around the target; here the object's rectangle is
    // simply the marker's own.
    return _uiRect();
}

void UIOccupationPointPerceptionItem::OnLateUpdate() {
    const data::OccupationPointData* data = Data();
    if (data == nullptr || !data->point().occupationZone()) {
        // Without a zone there is no position to fade at, so the marker vanishes in one step and
        // the base's frame is skipped.
        HideImmediately();
        return;
    }
    ActivetUpdatePos(data->point().occupationZone()->bottomCenter());
    UIPerceptionItemBase::OnLateUpdate();
    UpdateState(*data);
    UpdateUI(*data);
}

void UIOccupationPointPerceptionItem::UpdateState(const data::OccupationPointData& data) {
    // Hide can be called on each frame spent inside the zone: it starts the fade on the first call
    // and returns early on later ones.
    if (ObjectiveMainPlayerIn(m_client, data.point().occupationZone(), data.context().playerRadius) ||
        isUIBlocked) {
        Hide();
    } else {
        Show();
    }
    // The arrow shows just while the target is out of sight, as found by the base's latest
    // placement.
    SetActive(arrowRoot, isOutOfSight());
}

void UIOccupationPointPerceptionItem::UpdateUI(const data::OccupationPointData& data) {
    const float now = ObjectiveServerTime(m_client);
    const int state = data.state();
    const ECamp owner = data.conflictZoneOwnerCamp();
    const ECamp own = data.mainCamp();
    const ECamp enemy = data.enemyCamp();
    // Progress comes as a percentage and the fill wants a share: 45 becomes 0.45.
    float progress = data.occupyingProgress() * 0.01f;
    // A neutral zone without an owner has no capture to show, so the fill becomes the part of the
    // lock still to run: 12 seconds left of 30 give 0.4.
    if (state == zone::neutral && owner == ECamp::NoTeam) {
        const auto* rule = data.context().roomRule.get();
        progress = m_ruleFaults.ShareOf(data.unLockTime() - now,
                                        rule != nullptr ? &rule->unlockConflictTime : nullptr, 0, rule,
                                        "unlockConflictTime");
    }
    if (auto* fill = circleFill.Get()) {
        fill->SetFillAmount(progress);
    }
    const bool occupying = state == zone::occupying;
    const ECamp progressCamp = data.occupyingProgressOwerCamp();
    // The ring has a colour just while one of the two camps is capturing; in other states the zero
    // alpha of hideColor makes it invisible whatever its fill.
    ObjectiveColor(circleFill, occupying && progressCamp == own     ? teammateCircleColor
                               : occupying && progressCamp == enemy ? enemyCirlceColor
                                                                    : hideColor);
    // A zone under capture still counts as held, so it keeps its owner's icon and colours until
    // the owner itself changes. Without an owner it falls to the neutral branch.
    const bool held = state == zone::alreadyOccupied || state == zone::occupying;
    // Static, so that the strings are built once and not on each frame.
    static const std::string kTeammate = "perception_occupy_icon_teammate";
    static const std::string kEnemy = "perception_occupy_icon_enemy";
    static const std::string kNeutral = "perception_occupy_icon_neutral";
    static const std::string kLock = "perception_occupy_icon_zone_lock";
    if (held && owner == own && own != ECamp::NoTeam) {
        ObjectiveSprite(zoneIcon, kTeammate);
        ObjectiveColor(colorBg, teammateColor);
        ObjectiveColor(arrowImage, teammateColor);
    } else if (held && owner == enemy && enemy != ECamp::NoTeam) {
        ObjectiveSprite(zoneIcon, kEnemy);
        ObjectiveColor(colorBg, enemyColor);
        ObjectiveColor(arrowImage, enemyColor);
    } else {
        // The lock icon gives way to the neutral one as soon as server time reaches the unlock
        // time.
        const bool locked = state == zone::neutral && owner == ECamp::NoTeam && data.unLockTime() - now > 0;
        ObjectiveSprite(zoneIcon, locked ? kLock : kNeutral);
        ObjectiveColor(colorBg, hideColor);
    }
    const char* hint = ObjectiveHintKey(state, owner, own, enemy, data.enemyInZoneCount());
    engine::ui::SetText(hintText, hint != nullptr ? m_texts.Get(hint) : std::string_view{});
    ObjectiveDistance(distText, distToTarget, m_shownDist);
    if (auto* group = ownCanvasGroup.Get()) {
        group->SetAlpha(isBlocked() ? 0.5f : 1.0f);
    }
}

// --- a conquer stronghold ---

const data::ConquerModeData* UIConquerPointPerceptionItem::Data() const {
    const auto* info = m_client.proxy<BattleInfoProxy>();
    // Null unless the running mode is conquer, in which case pointInfo finds nothing and the
    // marker hides.
    return info != nullptr ? dynamic_cast<const data::ConquerModeData*>(info->curModeData()) : nullptr;
}

void UIConquerPointPerceptionItem::Init() {
    UIPerceptionItemBase::Init();
    ObjectiveMarkerSettings(*this);
}

void UIConquerPointPerceptionItem::SetPointIndex(std::int32_t index) {
    // Until this is called the index is 0 and the icon name is empty, so it belongs before the
    // marker's first shown frame. The name is built here once; index 2 gives
    // "perception_occupationpoint_2".
    m_pointIndex = index;
    m_pointIconName = "perception_occupationpoint_" + std::to_string(index);
}

const data::OccupationPointInfo* UIConquerPointPerceptionItem::pointInfo() const {
    const data::ConquerModeData* data = Data();
    if (data == nullptr) {
        return nullptr;
    }
    // The result points into the mode data's own list. OnLateUpdate looks it up afresh each frame
    // and the marker does not store it.
    for (const auto& point : data->pointsInfo()) {
        if (point.index() == m_pointIndex) {
            return &point;
        }
    }
    return nullptr;
}

float UIConquerPointPerceptionItem::GetDistToTarget() const {
    const auto* world = m_client.proxy<BattleSceneProxy>();
    return world != nullptr ? world->GetDistanceWithMainPlayer(m_targetPos) : kNoDistance;
}

engine::Transform* UIConquerPointPerceptionItem::rotateTransform() {
    return arrowRoot.Get() != nullptr ? &arrowRoot->transform() : nullptr;
}

app::TRect UIConquerPointPerceptionItem::_objRect() const {
    return _uiRect();
}

bool UIConquerPointPerceptionItem::IsLocked(const data::OccupationPointInfo& point) const {
    // The comparison is strict: at exactly the unlock time the point is already open. An owner or
    // any state but neutral also ends the lock.
    return point.state() == zone::neutral && point.conflictZoneCamp() == ECamp::NoTeam &&
           point.unLockTime() > ObjectiveServerTime(m_client);
}

float UIConquerPointPerceptionItem::Get_Unlock_OccupyProgress(bool onlyUnlock) const {
    const data::OccupationPointInfo* point = pointInfo();
    if (point == nullptr) {
        return 0.0f;
    }
    // UpdateUI asks twice, with false for circleFill and true for circleMask. At 45 percent
    // captured the fill gets 0.45 and the mask 0, while a neutral point without an owner gives
    // both the same lock share.
    if (point->state() != zone::neutral || point->conflictZoneCamp() != ECamp::NoTeam) {
        return onlyUnlock ? 0.0f : point->occupyingProgress() * 0.01f;
    }
    const float t = point->unLockTime() - ObjectiveServerTime(m_client);
    const data::ConquerModeData* data = Data();
    const auto* rule = data != nullptr ? data->context().roomRule.get() : nullptr;
    // Point A has the first lock length, every other point the second; a rule without it, or with
    // 0, gives no ring.
    const std::size_t which = m_pointIndex == 0 ? 0 : 1;
    return m_ruleFaults.ShareOf(t, rule != nullptr ? &rule->unlockConflictTime : nullptr, which, rule,
                                "unlockConflictTime");
}

void UIConquerPointPerceptionItem::OnLateUpdate() {
    const data::OccupationPointInfo* point = pointInfo();
    if (point == nullptr || !point->occupationZone()) {
        // mLastLock is left as it was, so a point that goes missing while locked and comes back
        // open still triggers its unlock effect.
        HideImmediately();
        return;
    }
    ActivetUpdatePos(point->occupationZone()->bottomCenter());
    UIPerceptionItemBase::OnLateUpdate();
    UpdateState(*point);
    UpdateUI(*point);
    // Needs the point alone, and is skipped with the rest when there is no zone.
    UnlockCheck(*point);
}

void UIConquerPointPerceptionItem::UpdateState(const data::OccupationPointInfo& point) {
    const data::ConquerModeData* data = Data();
    const float radius = data != nullptr ? data->context().playerRadius : 0.0f;
    if (ObjectiveMainPlayerIn(m_client, point.occupationZone(), radius) || isUIBlocked) {
        Hide();
    } else {
        Show();
    }
    SetActive(arrowRoot, isOutOfSight());
}

void UIConquerPointPerceptionItem::UpdateUI(const data::OccupationPointInfo& point) {
    const data::ConquerModeData* data = Data();
    // Without mode data both camps become NoTeam, which the held branches below rule out
    // explicitly.
    const ECamp own = data != nullptr ? data->mainCamp() : ECamp::NoTeam;
    const ECamp enemy = data != nullptr ? data->enemyCamp() : ECamp::NoTeam;
    if (auto* fill = circleFill.Get()) {
        fill->SetFillAmount(Get_Unlock_OccupyProgress(false));
    }
    if (auto* mask = circleMask.Get()) {
        mask->SetFillAmount(Get_Unlock_OccupyProgress(true));
    }
    const int state = point.state();
    const ECamp owner = point.conflictZoneCamp();
    const ECamp progressCamp = point.occupyingProgressOwerCamp();
    const bool occupying = state == zone::occupying;
    ObjectiveColor(circleFill, occupying && progressCamp == own     ? teammateCircleColor
                               : occupying && progressCamp == enemy ? enemyCirlceColor
                                                                    : hideColor);
    const bool held = state == zone::alreadyOccupied || state == zone::occupying;
    static const std::string kLock = "perception_occupy_icon_zone_lock";
    if (held && owner == own && own != ECamp::NoTeam) {
        // Both camps use the point's own icon, and the background colour tells who holds it; the
        // conflict zone changes the icon instead.
        ObjectiveSprite(zoneIcon, m_pointIconName);
        ObjectiveColor(colorBg, teammateColor);
    } else if (held && owner == enemy && enemy != ECamp::NoTeam) {
        ObjectiveSprite(zoneIcon, m_pointIconName);
        ObjectiveColor(colorBg, enemyColor);
    } else {
        ObjectiveSprite(zoneIcon, IsLocked(point) ? kLock : m_pointIconName);
        ObjectiveColor(colorBg, neutralColor);
    }
    const char* hint = ObjectiveHintKey(state, owner, own, enemy, point.GetTeamInZoneCount(enemy));
    engine::ui::SetText(hintText, hint != nullptr ? m_texts.Get(hint) : std::string_view{});
    ObjectiveDistance(distText, distToTarget, m_shownDist);
}

// Finds the step from locked to open by comparing with the previous frame. For locked, locked,
// open, open the effect triggers once, on the third frame. A point already open when first seen
// triggers nothing, since mLastLock starts false.
void UIConquerPointPerceptionItem::UnlockCheck(const data::OccupationPointInfo& point) {
    if (IsLocked(point)) {
        mLastLock = true;
        return;
    }
    if (mLastLock) {
        if (auto* effect = unlockEffect.Get()) {
            effect->Trigger();
        }
    }
    // Cleared even when there is no effect to trigger, so the step is used up either way.
    mLastLock = false;
}

}  // namespace kestrow::battle
