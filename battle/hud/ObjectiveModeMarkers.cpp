/*
 * Drives two on-screen objective markers, one for the attack-and-defence site and one for the
 * resource recovery point. Late in the frame each marker looks up its mode data, passes the bottom
 * centre of the current zone to the base class, runs the base update, and then settles visibility
 * and contents. Mode data is fetched anew each time by a cast that yields null in another mode, so
 * nothing is kept across a mode change. Texts, and the attack marker's sprites and colours, are
 * rewritten only when the value last shown differs.
 */
#include "battle/hud/ObjectiveModeMarkers.h"

#include <cmath>
#include <string>

#include "battle/hud/ResourceScore.h"
#include "battle/session/AttackDefenceModeData.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/constants/UIConfigExt.h"
#include "config/format/FormatHelper.h"
#include "data/battle/ZoneModeData.h"
#include "framework/text/StringTools.h"

namespace kestrow::battle {

namespace {

// The objective markers' common set-up: the occupation markers' margins, scaling, wall test and
// smallest scale, lifted by `height` metres.
void InitObjectiveMarker(UIPerceptionItemBase& item, UIPerceptionItemBase::OutSightStyle style,
                         float height) {
    item.m_outSightStyle = style;
    const auto& margins = config::UIConfigExt::perceptionOccupationPointMargin();
    item.SetScreenMargin(margins);
    item.m_isUsingScale = config::UIConfigExt::isOccupationPerceptionUseScale();
    item.m_isUsingBlockCheck = config::UIConfigExt::isOccupationPerceptionUseBlockCheck();
    item.minScale = config::UIConfigExt::occupationPerceptionMinScale();
    item.posOffset = engine::Vector3::up() * height;
}

// Without a scene proxy the result is the base class's kNoDistance instead of a measured distance.
float ObjectiveDistance(const framework::Context& client, const engine::Vector3& target) {
    const auto* world = client.proxy<BattleSceneProxy>();
    return world != nullptr ? world->GetDistanceWithMainPlayer(target) : UIPerceptionItemBase::kNoDistance;
}

// Whole metres, truncated, as "{0}m"; written only when the number changes.
void ShowMetres(const engine::Handle<engine::ui::Text>& text, float metres, int& shown) {
    // 12.9 shows as 12. Infinite, NaN or values from a million up become 0, which keeps the
    // conversion to int within range. The callers' cached number starts at -1, so a first value of
    // 0 is still written.
    const int whole = std::isfinite(metres) && metres < 1e6f ? static_cast<int>(metres) : 0;
    if (whole != shown) {
        shown = whole;
        engine::ui::SetText(text, framework::StringTools::FormatStrInt("{0}m", whole));
    }
}

// Compares the pointer, not the characters, so callers must pass one of the two class constants;
// another pointer, even to the same text, yields the enemy colour. Each colour is parsed once and
// kept.
const engine::Color& MarkerColor(const char* hex) {
    static const engine::Color s_teammate =
        config::FormatHelper::ParseColor(UIAttackDefencePerceptionItem::teammateColor);
    static const engine::Color s_enemy =
        config::FormatHelper::ParseColor(UIAttackDefencePerceptionItem::enemyColor);
    return hex == UIAttackDefencePerceptionItem::teammateColor ? s_teammate : s_enemy;
}

}  // namespace

// --- attack and defence ---

void UIAttackDefencePerceptionItem::Init() {
    UIPerceptionItemBase::Init();
    InitObjectiveMarker(*this, OutSightStyle::ScreenEdgeRotate,
                        config::UIConfigExt::attackDefensePerceptionHeight());
}

AttackDefenceModeData* UIAttackDefencePerceptionItem::ModeData() const {
    const auto* info = m_client.proxy<BattleInfoProxy>();
    return info != nullptr ? dynamic_cast<AttackDefenceModeData*>(info->curModeData()) : nullptr;
}

float UIAttackDefencePerceptionItem::GetDistToTarget() const {
    return ObjectiveDistance(m_client, m_targetPos);
}

// Chooses the arrow's root as the part to turn, and falls back to the base class's choice when no
// arrow is assigned.
engine::Transform* UIAttackDefencePerceptionItem::rotateTransform() {
    return arrowRoot.Get() != nullptr ? &arrowRoot->transform() : UIPerceptionItemBase::rotateTransform();
}

// With no current site the marker is hidden at once and the rest is skipped. Otherwise the
// position must be set before the base update, and the state and contents follow it because they
// read the sight, blocking and distance values of the base class.
void UIAttackDefencePerceptionItem::OnLateUpdate() {
    const AttackDefenceModeData* data = ModeData();
    const CustomBounds* site = data != nullptr ? data->currentAttackDefenceZone() : nullptr;
    if (site == nullptr) {
        HideImmediately();
        return;
    }
    ActivetUpdatePos(site->bottomCenter());
    UIPerceptionItemBase::OnLateUpdate();
    UpdateState(*data);
    UpdateUI(*data);
}

void UIAttackDefencePerceptionItem::UpdateState(const AttackDefenceModeData& data) {
    const CustomBounds* site = data.currentAttackDefenceZone();
    const PlayerEntity* own = mainPlayer();
    // The player's radius is passed to the test along with the position. Without a main player
    // this is false, so the marker stays visible unless the UI blocks it.
    const bool inSite =
        site != nullptr && own != nullptr && site->Contains(own->GetPosition(), data.context().playerRadius);
    if (inSite || isUIBlocked) {
        Hide();
    } else {
        Show();
    }
    // The arrow is active only while the target is out of sight; comparing first avoids switching
    // the object every frame.
    if (engine::GameObject* arrow = arrowRoot.Get();
        arrow != nullptr && arrow->activeSelf() != isOutOfSight()) {
        arrow->SetActive(isOutOfSight());
    }
}

void UIAttackDefencePerceptionItem::UpdateUI(const AttackDefenceModeData& data) {
    if (ui::Image* ring = circleFill.Get()) {
        // Progress is a percentage and the ring wants a share: 45 becomes 0.45.
        ring->SetFillAmount(data.currentOccupyingProgress() * 0.01f);
    }
    // When the own camp defends, the background is blue and the ring takes the enemy colour, since
    // the ring belongs to the attackers; when it attacks, both are swapped. The cached value
    // starts at -1, so the first frame always writes sprite and colour.
    const int defender = data.mainCamp() == data.defenceTeam() ? 1 : 0;
    if (defender != m_shownDefender) {
        m_shownDefender = defender;
        if (ui::Image* bg = colorBg.Get()) {
            bg->SetSprite(defender == 1 ? kBgBlue : kBgRed, false);
        }
        if (ui::Image* ring = circleFill.Get()) {
            ring->SetColor(MarkerColor(defender == 1 ? enemyColor : teammateColor));
        }
    }
    // Area 0 is labelled A and any other number B. The cache starts at -2, so area 0 is written on
    // the first pass as well.
    const int area = data.currentAtkDefModeInfo().atkdefareaid();
    if (area != m_shownArea) {
        m_shownArea = area;
        engine::ui::SetText(zoneName, area == 0 ? "A" : "B");
    }
    ShowMetres(distText, distToTarget, m_shownMetres);
    if (engine::ui::CanvasGroup* group = ownCanvasGroup.Get()) {
        // Half transparent while the base class reports the view to the target as blocked.
        const float alpha = m_isBlocked ? 0.5f : 1.0f;
        if (group->alpha() != alpha) {
            group->SetAlpha(alpha);
        }
    }
}

// --- resource recovery point ---

void UIResourceRecyclePointPerceptionItem::Init() {
    UIPerceptionItemBase::Init();
    InitObjectiveMarker(*this, OutSightStyle::ScreenEdge,
                        config::UIConfigExt::resourceRecyclePerceptionHeight());
}

data::ResourceModeData* UIResourceRecyclePointPerceptionItem::ModeData() const {
    const auto* info = m_client.proxy<BattleInfoProxy>();
    return info != nullptr ? dynamic_cast<data::ResourceModeData*>(info->curModeData()) : nullptr;
}

float UIResourceRecyclePointPerceptionItem::GetDistToTarget() const {
    return ObjectiveDistance(m_client, m_targetPos);
}

engine::Transform* UIResourceRecyclePointPerceptionItem::rotateTransform() {
    return arrowRoot.Get() != nullptr ? &arrowRoot->transform() : UIPerceptionItemBase::rotateTransform();
}

// Unlike the attack marker, this one is not hidden when there is no zone; with a zone the order is
// the same: position, base update, state, contents.
void UIResourceRecyclePointPerceptionItem::OnLateUpdate() {
    const data::ResourceModeData* data = ModeData();
    const CustomBounds* zone = data != nullptr ? data->currentRecoveryZone() : nullptr;
    if (zone == nullptr) {
        return;  // keeps its last state
    }
    ActivetUpdatePos(zone->bottomCenter());
    UIPerceptionItemBase::OnLateUpdate();
    UpdateState(*data);
    UpdateUI();
}

void UIResourceRecyclePointPerceptionItem::UpdateState(const data::ResourceModeData& data) {
    using EState = data::ResourceModeData::EState;
    const EState state = data.state();
    // Only these two states show the marker, and a blocking UI hides it even then. The player
    // standing inside the zone plays no part here.
    const bool pointState = state == EState::PointWillAppear || state == EState::PointAppear;
    if (!pointState || isUIBlocked) {
        Hide();
        if (ui::Image* ring = circleFill.Get()) {
            // Emptied on hiding, so the ring does not return with the fill of an earlier state.
            ring->SetFillAmount(0);
        }
        return;
    }
    Show();
    if (ui::Image* ring = circleFill.Get()) {
        ring->SetFillAmount(data.curStateFill());
    }
    if (ui::Image* bg = colorBg.Get()) {
        // The open point gets the large-resource colour; the only other state that reaches this
        // line is the one about to open.
        bg->SetColor(state == EState::PointAppear ? config::UIConfigExt::resourceLargeColor()
                                                  : config::UIConfigExt::resourceWillAppearColor());
    }
}

void UIResourceRecyclePointPerceptionItem::UpdateUI() {
    ShowMetres(distText, distToTarget, m_shownMetres);
}

}  // namespace kestrow::battle
