/*
 * Runs the battle HUD's markers for other players, summoned objects and recent attackers. Init
 * applies the configured margins, offsets and scales over the base item's setup, and UpdateActive
 * hands a player or summoned marker its subject. On a late update the marker gives up if its
 * subject is gone; otherwise it runs the base update and then decides whether to show and in which
 * form. Player markers take that decision from a PerceptionInfo level, summoned ones from camp,
 * owner and distance. Decisions and drawing share the base item's visibility, blocking and scale
 * fields, so those steps must keep their order.
 */
#include "battle/hud/PerceptionItems.h"

#include <algorithm>
#include <cmath>

#include "app/text/EscapeRichText.h"
#include "app/ui/UIScreenSpace.h"
#include "app/ui/UIShowQueue.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/PlayerSummoned.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "config/constants/CommonConfig.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SummonedData.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "net/clock/GameTimer.h"

namespace kestrow::battle {

namespace {

// Guards against NaN and infinity in configured numbers or quotients. It has to run before a
// std::clamp, because NaN fails both of clamp's comparisons and would pass straight through.
float ItemFiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// A height that is not finite becomes no offset, so a bad table value cannot turn the marker's
// position into NaN.
engine::Vector3 Up(float height) {
    return engine::Vector3::up() * ItemFiniteOr(height, 0.0f);
}

engine::GameObject* ObjectOf(const engine::Component* component) {
    return component != nullptr ? &component->gameObject() : nullptr;
}

// Null when the registry holds no GameDataManager, so callers test one pointer for both missing
// cases.
const data::PlayerData* MainPlayerDataOf(const framework::Context& client) {
    const auto* players = client.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

}  // namespace

// --- the pick-weapon rank ---

void PickWeaponPersonPerceptionItem::Init() {
    // Caches the star's rectangle for SetUIState. Without this call the star can still be switched
    // on and off, but it is never moved to its place.
    engine::GameObject* starObject = star.Get();
    _starTransform = engine::Handle<engine::ui::RectTransform>(
        starObject != nullptr ? engine::ui::RectTransformOf(*starObject) : nullptr);
}

// Keeps a borrowed pointer to the record for UpdateShow. A missing record or player counts as
// level 0, which SetUIState raises to 1, the level without a badge.
void PickWeaponPersonPerceptionItem::UpdateData(const PerceptionInfo* info) {
    m_info = info;
    const data::PlayerData* data = info != nullptr ? info->playerData() : nullptr;
    SetUIState(data != nullptr ? data->pickWeaponBuffLevel : 0);
}

// Turns a buff level into pips and a star that change every second level. Levels 2-3 give one pip,
// 4-5 one pip and the star, 6-7 two pips, 8-9 two pips and the star, as far as the configured
// maximum allows.
void PickWeaponPersonPerceptionItem::SetUIState(std::int32_t level) {
    // A maximum below 1 in the table leaves every level at 1.
    level = std::clamp(level, 1, std::max(1, config::CommonConfig::pickWeaponMaxBuffLevel()));
    // Level 1 hides only the backing and leaves m_lastLevel alone. The star and pips still match
    // that value, so a return to the same half level needs just the backing again.
    if (level == 1) {
        UIPerceptionItemBase::SetActive(buffBack, false);
        return;
    }
    UIPerceptionItemBase::SetActive(buffBack, true);
    const std::int32_t half = level / 2;
    if (half == m_lastLevel) {
        return;
    }
    m_lastLevel = half;
    const bool starShown = half % 2 == 0;
    UIPerceptionItemBase::SetActive(star, starShown);
    // With the star shown, half is even and level / 4 equals half / 2: level 9 gives half 4 and
    // two pips. Without it half is odd and rounds up: level 6 gives half 3 and two pips.
    const std::int32_t count = starShown ? level / 4 : (half + 1) / 2;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        UIPerceptionItemBase::SetActive(ranks[i], static_cast<std::int32_t>(i) < count);
    }
    if (!starShown) {
        return;
    }
    // The configured heights are indexed by pip count less one, so the star beside two pips takes
    // the second entry. Only y changes; x stays as laid out.
    const auto& places = config::CommonConfig::pickWeaponStarPos();
    engine::ui::RectTransform* starRect = _starTransform.Get();
    const std::int32_t index = count - 1;
    // A list too short for the pip count keeps the star where it is.
    if (starRect == nullptr || index < 0 || static_cast<std::size_t>(index) >= places.size()) {
        return;
    }
    const engine::Vector2 at = starRect->anchoredPosition();
    const float y = places[static_cast<std::size_t>(index)];
    if (at.y != y) {
        starRect->SetAnchoredPosition({at.x, y});
    }
}

// The badge has its own threshold on top of the marker's decision: needShow alone is not enough
// while the buff level is below pickWeaponShowBuffLevel.
void PickWeaponPersonPerceptionItem::UpdateShow(bool needShow) {
    const data::PlayerData* data = m_info != nullptr ? m_info->playerData() : nullptr;
    const bool shown = needShow && data != nullptr &&
                       data->pickWeaponBuffLevel >= config::CommonConfig::pickWeaponShowBuffLevel();
    app::UIShowQueue::ShowTransform(transform(), shown);
}

// --- player markers ---

void UIPlayerPerceptionItem::Init() {
    // The base setup comes first so that the values set below are the ones that stay.
    UIPerceptionItemBase::Init();
    m_arrowObj = engine::Handle<engine::GameObject>(ObjectOf(arrowImage.Get()));
    m_arrowTrans =
        engine::Handle<engine::Transform>(arrowImage.Get() != nullptr ? &arrowImage->transform() : nullptr);
    m_outSightStyle = OutSightStyle::ScreenEdgeRotate;
    SetScreenMargin(config::UIConfigExt::perceptionPlayerMargin());
    m_isUsingScale = config::UIConfigExt::isPlayerPerceptionUseScale();
    m_isUsingBlockCheck = config::UIConfigExt::isPlayerPerceptionUseBlockCheck();
    // A scale that is not finite leaves the minimum the item already had.
    minScale = ItemFiniteOr(config::UIConfigExt::playerPerceptionMinScale(), minScale);
    posOffset = Up(config::UIConfigExt::playerPerceptionHeight());
    if (PickWeaponPersonPerceptionItem* pick = pickWeaponPerception.Get()) {
        pick->Init();
    }
    const auto* info = m_client.proxy<BattleInfoProxy>();
    // Read once here and used by UpdateActive, UpdateState and isHasResource, so Init has to run
    // before them. Without battle info the mode is None, and neither the pick-weapon nor the
    // resource parts take effect.
    curGameMode = info != nullptr ? info->gameMode() : data::EGameMode::None;
    // The buff rank belongs to the pick-weapon mode only.
    if (curGameMode != data::EGameMode::PickWeapon) {
        SetActive(ObjectOf(pickWeaponPerception.Get()), false);
    }
}

float UIPlayerPerceptionItem::GetDistToTarget() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? data->distToMainPlayer : kNoDistance;
}

// Together with objHeight this sizes the target: 0.5 by 1.8 for a living player, 0.1 by 0.1 for a
// dead or unknown one.
float UIPlayerPerceptionItem::objWidth() const {
    const data::PlayerData* data = playerData();
    return data != nullptr && data->isAlive() ? 0.5f : 0.1f;
}

float UIPlayerPerceptionItem::objHeight() const {
    const data::PlayerData* data = playerData();
    return data != nullptr && data->isAlive() ? 1.8f : 0.1f;
}

engine::Vector3 UIPlayerPerceptionItem::objBottomPos() const {
    const PlayerEntity* entity = player();
    return entity != nullptr ? entity->GetPosition() : engine::Vector3{};
}

// A player without data counts as blocked, so a marker that does not ignore blocking stays hidden
// when nothing is known.
bool UIPlayerPerceptionItem::GetIsBlocked() const {
    const data::PlayerData* data = playerData();
    return data == nullptr || data->isBlockedByCamera;
}

engine::Color UIPlayerPerceptionItem::nameColor() const {
    return m_info != nullptr && m_info->isTeammate() ? config::UIConfigExt::teammateNameColor()
                                                     : config::UIConfigExt::enemyNameColor();
}

bool UIPlayerPerceptionItem::isHasResource() const {
    const data::PlayerData* data = playerData();
    return curGameMode == data::EGameMode::Resource && data != nullptr && data->ownResourcesScore() > 0;
}

// The record is borrowed: Perception owns it through its record map. The caller has to pass a new
// record or nullptr before the old one goes away, since the later updates read through this
// pointer.
void UIPlayerPerceptionItem::UpdateActive(const PerceptionInfo* info) {
    m_info = info;
    if (curGameMode == data::EGameMode::PickWeapon) {
        if (PickWeaponPersonPerceptionItem* pick = pickWeaponPerception.Get()) {
            pick->UpdateData(info);
        }
    }
}

void UIPlayerPerceptionItem::OnHit(float hpDamage, float shieldDamage) {
    if (UIPerceptionHpBar* hp = hpBar.Get()) {
        hp->OnHit(hpDamage);
    }
    if (UIPerceptionShieldBar* shield = shieldBar.Get()) {
        shield->OnHit(shieldDamage);
    }
}

// Moves the marker to the player's head, or to the entity's position when it is no BattlePlayer,
// then settles visibility before style. UpdateState and the style methods read m_info without a
// null test and rely on the player check at the top.
void UIPlayerPerceptionItem::OnLateUpdate() {
    PlayerEntity* entity = player();
    if (entity == nullptr) {
        HideImmediately();
        // Forgetting the style makes the next arrow set its sprite and the next bars bind again,
        // as the marker may then stand for someone else.
        m_style = Style::None;
        return;
    }
    const auto* body = AsBattlePlayer(entity);
    ActivetUpdatePos(body != nullptr ? body->GetHeadPosition() : entity->GetPosition());
    UIPerceptionItemBase::OnLateUpdate();
    // Ticks before the style is chosen, so ShowNameStyle sees this frame's remaining time.
    m_nameBarCoolDown = std::max(0.0f, m_nameBarCoolDown - DeltaTime());
    UpdateState();
    if (m_isShowing) {
        UpdateShowStyle();
    }
}

// Decides visibility only; UpdateShowStyle picks the parts afterwards. A dead or unknown player is
// treated as level None whatever the record's cooldowns say.
void UIPlayerPerceptionItem::UpdateState() {
    const data::PlayerData* data = playerData();
    const bool alive = data != nullptr && data->isAlive();
    const std::int32_t level = alive ? m_info->curLevel() : PerceptionLevel::None;
    // On screen the edge rule does not apply. Off screen the marker needs the record's isEdgeShow.
    const bool edgeOK = m_isOutOfSight ? m_info->isEdgeShow : true;
    // Being behind cover matters only when the record does not ask to ignore it.
    const bool seenOK = m_info->isIgnoreBlock || !m_isBlocked;
    bool needShow = false;
    if (level != PerceptionLevel::None && edgeOK && seenOK) {
        Show();
        needShow = true;
    } else if (edgeOK && alive &&
               data->pickWeaponBuffLevel >= config::CommonConfig::pickWeaponBuffThreshold()) {
        // A high enough weapon buff reveals a living player even at level None and behind cover,
        // but the edge rule still holds.
        Show();
        needShow = true;
    } else if (m_isOutOfSight) {
        HideImmediately();
    } else {
        Hide();
    }
    if (curGameMode == data::EGameMode::PickWeapon) {
        if (PickWeaponPersonPerceptionItem* pick = pickWeaponPerception.Get()) {
            pick->UpdateShow(needShow);
        }
    }
}

// Runs only while the marker is showing. The arrow replaces name and bars in two cases: the player
// is off screen with edge display allowed, or on screen behind cover that the record ignores.
void UIPlayerPerceptionItem::UpdateShowStyle() {
    SetActive(visorLock, false);
    if ((m_isOutOfSight && m_info->isEdgeShow) || (!m_isOutOfSight && m_info->isIgnoreBlock && m_isBlocked)) {
        ShowArrowStyle();
        return;
    }
    switch (m_info->curLevel()) {
        case PerceptionLevel::High:
            ShowNameAndBarsStyle();
            break;
        case PerceptionLevel::Low:
            ShowNameStyle();
            break;
        default:
            // Reached when the weapon buff alone keeps the marker up at level None. The listed
            // parts go dark while the pick-weapon badge, which HideAllParts does not touch, can
            // remain.
            HideAllParts();
            break;
    }
}

void UIPlayerPerceptionItem::HideAllParts() {
    for (engine::GameObject* part : {ObjectOf(playerName.Get()), bar.Get(), ObjectOf(resourceImage.Get()),
                                     ObjectOf(deadImage.Get()), ObjectOf(dist.Get()), m_arrowObj.Get()}) {
        SetActive(part, false);
    }
    m_style = Style::Hidden;
}

void UIPlayerPerceptionItem::ShowArrowStyle() {
    for (engine::GameObject* part : {ObjectOf(deadImage.Get()), ObjectOf(playerName.Get()), bar.Get(),
                                     ObjectOf(resourceImage.Get()), ObjectOf(dist.Get())}) {
        SetActive(part, false);
    }
    SetActive(m_arrowObj, true);
    const bool teammate = m_info->isTeammate();
    // The sprite is set only on entering the arrow style, which is why m_style is written at the
    // end of the method.
    if (ui::Image* arrow = arrowImage.Get(); arrow != nullptr && m_style != Style::Arrow) {
        arrow->SetSprite(teammate ? kArrowTeammate : kArrowEnemy, true);
    }
    // Gives the arrow its own minimum size by dividing out the marker's scale. With a raw scale of
    // 0.3, an arrow minimum of 0.5, a maximum of 1 and a current scale of 0.4, the local scale is
    // 0.5 / 0.4 = 1.25, and 1.25 * 0.4 is 0.5 again. The test for a positive scale protects the
    // division.
    if (engine::Transform* arrowTrans = m_arrowTrans.Get(); arrowTrans != nullptr && m_curScale > 0) {
        const float arrowMin = ItemFiniteOr(config::UIConfigExt::playerPerceptioArrownMinScale(), 0.0f);
        const float raw = std::isfinite(m_curRawScale) ? static_cast<float>(m_curRawScale) : maxScale;
        // The inner min keeps the lower bound at or below maxScale; std::clamp is undefined when
        // its bounds are reversed.
        const float s = std::clamp<float>(raw, std::min<float>(arrowMin, maxScale), maxScale) / m_curScale;
        arrowTrans->SetLocalScale(engine::Vector3{s, s, s});
    }
    m_style = Style::Arrow;
}

void UIPlayerPerceptionItem::ShowNameAndBarsStyle() {
    // Refilled on each frame at the high level, so the countdown that delays ShowNameStyle starts
    // only when that level ends.
    m_nameBarCoolDown = ItemFiniteOr(config::UIConfigExt::perceptionHideDuration(), 0.0f);
    for (engine::GameObject* part : {ObjectOf(deadImage.Get()), ObjectOf(dist.Get()), m_arrowObj.Get()}) {
        SetActive(part, false);
    }
    ShowName();
    SetActive(bar, true);
    const std::int32_t id = belongPlayerID();
    // Also true when the marker returns from another style, not just when the player changes. It
    // reads the previous m_style, so the new style must not be stored before this point.
    const bool rebind = m_barPlayer != id || m_style != Style::NameAndBars;
    if (rebind) {
        // Bound once per player: the bars and their sprites stay until the marker changes hands.
        m_barPlayer = id;
        if (UIPerceptionHpBar* hp = hpBar.Get()) {
            hp->SetBelongPlayer(id);
        }
        if (UIPerceptionShieldBar* shield = shieldBar.Get()) {
            shield->SetBelongPlayer(id);
        }
        if (ui::Image* back = barBgImage.Get()) {
            back->SetSprite(m_info->isTeammate() ? kHpTeammate : kHpEnemy, false);
        }
    }
    const bool resource = isHasResource();
    if (engine::ui::Image* icon = resourceImage.Get()) {
        if (resource) {
            icon->SetColor(nameColor());
        }
        SetActive(&icon->gameObject(), resource);
    }
    m_style = Style::NameAndBars;
}

void UIPlayerPerceptionItem::ShowNameStyle() {
    // Returning before m_style changes leaves NameAndBars in force, so a rise back to the high
    // level in this time does not bind the bars again.
    if (m_nameBarCoolDown > 0) {
        return;  // the bars stay a while after the high level ends
    }
    for (engine::GameObject* part :
         {ObjectOf(deadImage.Get()), bar.Get(), ObjectOf(resourceImage.Get()), m_arrowObj.Get()}) {
        SetActive(part, false);
    }
    ShowName();
    m_style = Style::Name;
}

// Shared by both styles that display a name. The comparison uses the raw name kept in m_shownName,
// because the text component may hold an escaped form that differs from it.
void UIPlayerPerceptionItem::ShowName() {
    SetActive(ObjectOf(playerName.Get()), true);
    engine::ui::Text* name = playerName.Get();
    const data::PlayerData* data = playerData();
    if (name == nullptr || data == nullptr) {
        return;
    }
    // Player names are the server's text: escaped where the text reads markup, once per name.
    if (m_shownName != data->name() || name->text().empty()) {
        m_shownName = data->name();
        name->SetText(name->supportRichText() ? app::EscapeRichText(m_shownName) : m_shownName);
    }
    const engine::Color color = nameColor();
    if (!(name->color() == color)) {
        name->SetColor(color);
    }
}

// --- summoned-object markers ---

SummonedBehaviourBase* UISummonedPerceptionItem::summoned() const {
    return m_summoned.Get();
}

data::battle::SummonedDataBase* UISummonedPerceptionItem::itemData() const {
    const SummonedBehaviourBase* object = m_summoned.Get();
    return object != nullptr ? object->itemData() : nullptr;
}

// Finds the owner through the object's record. Null can mean that the object, its record, the
// player table or the owner is missing, and OnLateUpdate hides the marker in each case.
data::PlayerData* UISummonedPerceptionItem::belongPlayerData() const {
    const data::battle::SummonedDataBase* record = itemData();
    const auto* players = m_client.get<data::GameDataManager>();
    return record != nullptr && players != nullptr ? players->GetPlayerData(record->ownerPlayerID) : nullptr;
}

// Without a table row the radius is 0, and EnemyThreatensMainPlayer can then never be true, as no
// squared distance is below 0.
float UISummonedPerceptionItem::outerRadius() const {
    const SummonedBehaviourBase* object = m_summoned.Get();
    const auto& row = object != nullptr ? object->tableData() : std::nullopt;
    return row && row->summoned ? row->summoned->perceptionRadius : 0.0f;
}

// Compares camps, so the local player's own objects count as a teammate's too. If either player is
// unknown the answer is false and the icon turns red.
bool UISummonedPerceptionItem::isTeammate() const {
    const data::PlayerData* owner = belongPlayerData();
    const data::PlayerData* main = MainPlayerDataOf(m_client);
    return owner != nullptr && main != nullptr && owner->camp() == main->camp();
}

engine::Transform* UISummonedPerceptionItem::rotateTransform() {
    engine::Transform* arrow = arrowTransform.Get();
    return arrow != nullptr ? arrow : UIPerceptionItemBase::rotateTransform();
}

float UISummonedPerceptionItem::GetDistToTarget() const {
    const data::battle::SummonedDataBase* record = itemData();
    return record != nullptr ? record->distToMainPlayer : kNoDistance;
}

engine::Vector3 UISummonedPerceptionItem::objBottomPos() const {
    return GetPerceptionPos();
}

engine::Vector3 UISummonedPerceptionItem::GetBlockCheckPos() const {
    return GetPerceptionPos() + engine::Vector3::up() * 0.01f;
}

engine::Vector3 UISummonedPerceptionItem::GetPerceptionPos() const {
    const SummonedBehaviourBase* object = m_summoned.Get();
    return object != nullptr ? object->transform().position() : engine::Vector3{};
}

// The derived markers call this first and then replace margin, offset or style, so their own lines
// must stay after the call. The marker starts out hidden until an update shows it.
void UISummonedPerceptionItem::Init() {
    UIPerceptionItemBase::Init();
    m_outSightStyle = OutSightStyle::ScreenEdgeRotate;
    SetScreenMargin(config::UIConfigExt::perceptionSummonedMargin());
    uiPosOffset = config::UIConfigExt::summonedPerceptionUIPosOffset();
    posOffset = Up(config::UIConfigExt::summonedPerceptionHeight());
    m_isUsingScale = config::UIConfigExt::isSummonedPerceptionUseScale();
    minScale = ItemFiniteOr(config::UIConfigExt::summonedPerceptionMinScale(), minScale);
    m_isUsingBlockCheck = config::UIConfigExt::isSummonedPerceptionUseBlockCheck();
    screenCenterOffestRadius = kScreenCenterRadius;
    HideImmediately();
}

void UISummonedPerceptionItem::UpdateActive(SummonedBehaviourBase* summoned) {
    m_summoned = engine::Handle<SummonedBehaviourBase>(summoned);
}

// StepBlink comes last on purpose: UpdateState may start a blink and also colours the disc, and
// the blink's colour has to be the final one written in the frame.
void UISummonedPerceptionItem::OnLateUpdate() {
    if (m_summoned.Get() == nullptr || belongPlayerData() == nullptr) {
        HideImmediately();
        return;
    }
    ActivetUpdatePos(GetPerceptionPos());
    UIPerceptionItemBase::OnLateUpdate();
    UpdateState();
    StepBlink();
}

std::string_view UISummonedPerceptionItem::GetIconID() const {
    return m_iconName;
}

// The share of the object's life that is left. stayTime is scaled by 0.001, so 5000 becomes 5, and
// 2 left of 5 fills 0.4. Only the lower end is limited here.
float UISummonedPerceptionItem::GetCircleFill() const {
    const SummonedBehaviourBase* object = m_summoned.Get();
    const data::battle::SummonedDataBase* record = itemData();
    const auto& row = object != nullptr ? object->tableData() : std::nullopt;
    const float stay = row ? static_cast<float>(row->stayTime) * 0.001f : 0.0f;
    if (record == nullptr || !(stay > 0)) {
        return 0.0f;  // no life to measure against
    }
    const auto* timer = m_client.get<net::GameTimer>();
    const float left = record->GetLastTime(timer != nullptr ? timer->ServerTime() : 0.0f) / stay;
    return std::isfinite(left) ? std::max(0.0f, left) : 0.0f;
}

// Compares the pointers, not the characters, and keeps the pointer. Names must therefore be
// constants that stay alive; new text written into the same buffer would go unnoticed.
void UISummonedPerceptionItem::SetSpriteOnce(ui::Image* image, const char* name, const char*& last) {
    if (image != nullptr && last != name) {
        image->SetSprite(name, true);
        last = name;
    }
}

// The part common to the summoned markers: sprites, life ring, disc and alpha. It does not decide
// visibility; the derived versions do that after calling it.
void UISummonedPerceptionItem::UpdateState() {
    SetSpriteOnce(bg.Get(), GetBgImage(), m_lastBg);
    // The icon: the motion row's perception image, white for a teammate's object, red otherwise.
    const SummonedBehaviourBase* object = m_summoned.Get();
    // The conditional yields a temporary whose life this reference extends to the end of the
    // method. The string reference taken below points into it, so the row must stay in scope.
    const auto& row = object != nullptr ? object->tableData() : std::nullopt;
    const std::string& base = row && row->motion ? row->motion->uiPerceptionImage : m_lastIcon;
    const char* suffix = isTeammate() ? "_white" : "_red";
    // Compares length, stem and suffix in place, so a new string is built only when the image or
    // camp changes. For a stem "mine" the red name has 8 characters and the white one 10. Without
    // a motion row the icon stays as it was.
    if (row && row->motion &&
        (m_iconName.size() != base.size() + std::char_traits<char>::length(suffix) ||
         m_iconName.compare(0, base.size(), base) != 0 ||
         m_iconName.compare(base.size(), std::string::npos, suffix) != 0)) {
        m_iconName = base + suffix;
        if (ui::Image* image = icon.Get()) {
            image->SetSprite(m_iconName, true);
        }
    }
    if (engine::ui::Image* ring = fillCircle.Get()) {
        ring->SetFillAmount(GetCircleFill());
    }
    if (ui::Image* disc = colorBg.Get()) {
        disc->SetFillAmount(GetZoomFill());
        SetSpriteOnce(disc, GetColorBgImage(), m_lastColorBg);
        // The derived markers set this flag after calling here, so a change takes effect on the
        // next frame. On the frame a blink starts, StepBlink still paints over this colour.
        if (m_isEnableSetBgColor) {
            disc->SetColor(GetColorBgColor());
        }
    }
    if (engine::ui::CanvasGroup* group = ownCanvasGroup.Get()) {
        group->SetAlpha(GetAlpha());
    }
    SetActive(arrowTransform.Get() != nullptr ? &arrowTransform->gameObject() : nullptr, false);
}

// True when an object of another camp has the local player strictly inside its radius. Squares are
// compared to save a root: with radius 5, a distance of 4 gives 16 < 25, and exactly 5 is outside.
// Missing data means no threat.
bool UISummonedPerceptionItem::EnemyThreatensMainPlayer() const {
    const data::PlayerData* owner = belongPlayerData();
    const data::PlayerData* main = MainPlayerDataOf(m_client);
    const PlayerEntity* body = mainPlayer();
    if (owner == nullptr || main == nullptr || body == nullptr || owner->camp() == main->camp()) {
        return false;
    }
    const float radius = outerRadius();
    return (body->GetPosition() - GetPerceptionPos()).sqrMagnitude() < radius * radius;
}

void UISummonedPerceptionItem::StartBlink(const engine::Color& toward) {
    // Started once per threat, so the disc keeps blinking rather than restarting from white.
    if (m_blinking) {
        return;
    }
    m_blinking = true;
    m_blinkTime = 0.0f;
    m_blinkColor = toward;
    if (ui::Image* disc = colorBg.Get()) {
        disc->SetColor(engine::Color::white());
    }
}

// Does not restore the disc's colour. The base UpdateState does so on the next frame, once the
// caller has set m_isEnableSetBgColor again.
void UISummonedPerceptionItem::StopBlink() {
    m_blinking = false;
    m_blinkTime = 0.0f;
}

void UISummonedPerceptionItem::StepBlink() {
    ui::Image* disc = colorBg.Get();
    if (!m_blinking || disc == nullptr) {
        return;
    }
    m_blinkTime += DeltaTime();
    // A triangle wave over two half periods: the phase runs from 0 up to 2, and t climbs to 1 and
    // falls back. At one and a half half periods the phase is 1.5 and t is 0.5, halfway back to
    // white.
    const float phase = std::fmod(m_blinkTime / kBlinkHalfPeriod, 2.0f);
    const float t = phase <= 1.0f ? phase : 2.0f - phase;
    disc->SetColor(engine::Color::Lerp(engine::Color::white(), m_blinkColor, t));
}

namespace {

engine::Color LowDangerColor(bool opaque) {
    // Grenades and seeking mines blink toward transparent white, landmines toward white.
    return opaque ? engine::Color::white() : engine::Color{1, 1, 1, 0};
}

}  // namespace

void UILandminePerceptionItem::Init() {
    UISummonedPerceptionItem::Init();
    SetScreenMargin(config::UIConfigExt::perceptionLandmineMargin());
    posOffset = Up(config::UIConfigExt::landminePerceptionHeight());
}

// An enemy mine appears at the screen centre once the player is in its outer circle. On the
// player's own side only his own mines are shown, at their place or the screen edge; those of
// teammates stay hidden.
void UILandminePerceptionItem::UpdateState() {
    UISummonedPerceptionItem::UpdateState();
    SetActive(ObjectOf(signIcon.Get()), false);
    const data::battle::SummonedDataBase* record = itemData();
    if (record != nullptr && record->summonedState == data::battle::ESummonedState::trigger) {
        StartBlink(LowDangerColor(true));
        m_isEnableSetBgColor = false;
    } else {
        m_isEnableSetBgColor = true;
        StopBlink();
    }
    const bool ownCamp = isTeammate();
    m_outSightStyle = ownCamp ? OutSightStyle::ScreenEdgeRotate : OutSightStyle::ScreenCenter;
    m_inSightStyle = ownCamp ? InSightStyle::TargetUIPos : InSightStyle::AsOutSight;
    if (ownCamp || !isInOuterCircle()) {
        const data::PlayerData* owner = belongPlayerData();
        if (owner != nullptr && owner->isMain()) {
            Show();
        } else {
            Hide();
        }
        return;
    }
    // Reports the mine to the world once per appearance. The test needs m_isShowing from before
    // the Show below; calling Show first would suppress the report.
    if (!m_isShowing && record != nullptr) {
        if (auto* world = m_client.proxy<BattleSceneProxy>()) {
            world->BePerceptional(record->id);
        }
    }
    Show();
}

void UIGrenadePerceptionItem::Init() {
    UISummonedPerceptionItem::Init();
    SetScreenMargin(config::UIConfigExt::perceptionGrenadeMargin());
    m_isEnableSetBgColor = false;
    m_outSightStyle = OutSightStyle::ScreenCenter;
    m_inSightStyle = InSightStyle::AsOutSight;
    posOffset = Up(config::UIConfigExt::grenadePerceptionHeight());
}

// Only an enemy grenade whose radius covers the local player is shown. Grenades of the player and
// his teammates stay hidden.
void UIGrenadePerceptionItem::UpdateState() {
    UISummonedPerceptionItem::UpdateState();
    if (EnemyThreatensMainPlayer()) {
        Show();
        m_isEnableSetBgColor = false;
        StartBlink(LowDangerColor(false));
        return;
    }
    StopBlink();
    m_isEnableSetBgColor = true;
    HideImmediately();
}

void UISeekBombPerceptionItem::Init() {
    UISummonedPerceptionItem::Init();
    SetScreenMargin(config::UIConfigExt::perceptionGrenadeMargin());
    m_isEnableSetBgColor = false;
    m_outSightStyle = OutSightStyle::ScreenCenter;
    m_inSightStyle = InSightStyle::AsOutSight;
    posOffset = Up(config::UIConfigExt::grenadePerceptionHeight());
}

// Like the grenade marker, with one more case: the player's own mine is tracked at its place or
// the screen edge, without blinking. Both shown cases set both styles, because one marker can move
// between them.
void UISeekBombPerceptionItem::UpdateState() {
    UISummonedPerceptionItem::UpdateState();
    SetActive(ObjectOf(signIcon.Get()), false);
    const data::PlayerData* owner = belongPlayerData();
    if (EnemyThreatensMainPlayer()) {
        m_outSightStyle = OutSightStyle::ScreenCenter;
        m_inSightStyle = InSightStyle::AsOutSight;
        Show();
        m_isEnableSetBgColor = false;
        StartBlink(LowDangerColor(false));
    } else if (owner != nullptr && owner->isMain()) {
        m_outSightStyle = OutSightStyle::ScreenEdgeRotate;
        m_inSightStyle = InSightStyle::TargetUIPos;
        StopBlink();
        m_isEnableSetBgColor = true;
        Show();
    } else {
        StopBlink();
        m_isEnableSetBgColor = true;
        HideImmediately();
    }
}

void UIBatteryRobotPerceptionItem::Init() {
    UISummonedPerceptionItem::Init();
    posOffset = Up(config::UIConfigExt::batteryRobotPerceptionHeight());
    SetScreenMargin(config::UIConfigExt::perceptionBatteryRobotMargin());
}

// Fills the disc with the robot's remaining health: 150 of 600 gives 0.25. An unknown or unusable
// maximum shows a full disc.
float UIBatteryRobotPerceptionItem::GetZoomFill() const {
    const data::battle::SummonedDataBase* record = itemData();
    if (record == nullptr || !(record->maxHP() > 0)) {
        return 1.0f;
    }
    const float share = record->hp() / record->maxHP();
    return std::isfinite(share) ? std::clamp(share, 0.0f, 1.0f) : 1.0f;
}

// The hit flag lasts until the next call, so the caller has to pass its current value each time.
void UIBatteryRobotPerceptionItem::UpdateActive(SummonedBehaviourBase* summoned, bool isHitMainPlayer) {
    UISummonedPerceptionItem::UpdateActive(summoned);
    m_isHitMainPlayer = isHitMainPlayer;
}

void UIBatteryRobotPerceptionItem::UpdateState() {
    UISummonedPerceptionItem::UpdateState();
    SetActive(ObjectOf(signIcon.Get()), false);
    const data::PlayerData* owner = belongPlayerData();
    const data::PlayerData* main = MainPlayerDataOf(m_client);
    const bool own = owner != nullptr && owner->isMain();
    const bool enemy = owner != nullptr && main != nullptr && owner->camp() != main->camp();
    // The player's own robot is shown throughout. An enemy's needs to have hit him or to be on
    // screen and unblocked. A teammate's robot meets neither condition and is hidden.
    if (own || (enemy && (m_isHitMainPlayer || (!m_isOutOfSight && !m_isBlocked)))) {
        Show();
    } else {
        Hide();
    }
}

// --- hurt indicators ---

void UIHurtPerceptionItem::Init() {
    UIPerceptionItemBase::Init();
    m_outSightStyle = OutSightStyle::ScreenCenter;
    m_inSightStyle = InSightStyle::AsOutSight;
    SetScreenMargin(config::UIConfigExt::perceptionHurtMargin());
    screenCenterOffestRadius = 0.0f;
    m_isUsingScale = config::UIConfigExt::isHurtPerceptionUseScale();
    minScale = ItemFiniteOr(config::UIConfigExt::hurtPerceptionMinScale(), minScale);
}

// Maps damage to a ring size between the configured limits. With a full ratio of 0.5 and limits
// 0.1 and 0.4, a ratio of 0.25 gives t = 0.5 and a fill of 0.25; ratios above 0.5 stay at 0.4.
float UIHurtPerceptionItem::TargetFill(float damageRatio) {
    const float full = config::UIConfigExt::hurtPerceptionMaxHitRatio4Fill();
    // A full-indicator ratio of 0 (or none) measures nothing: the ring stays empty.
    if (!(full > 0) || !std::isfinite(full)) {
        return 0.0f;
    }
    const float t = std::clamp(ItemFiniteOr(damageRatio / full, 0.0f), 0.0f, 1.0f);
    const float low = ItemFiniteOr(config::UIConfigExt::hurtPerceptionMinFillAmount(), 0.0f);
    const float high = ItemFiniteOr(config::UIConfigExt::hurtPerceptionMaxFillAmount(), 0.0f);
    return low + (high - low) * t;
}

float UIHurtPerceptionItem::fill() const {
    const ui::TriangleCircleTileEffect* tile = cirleTile.Get();
    return tile != nullptr ? tile->fill : 0.0f;
}

// Places the indicator on the local player's chest and turns it toward the attacker. This happens
// after the base update, so the position and rotation set here are the ones that stand.
void UIHurtPerceptionItem::OnLateUpdate() {
    if (m_hurtInfo == nullptr) {
        HideImmediately();
        return;
    }
    UIPerceptionItemBase::OnLateUpdate();
    auto* world = m_client.proxy<BattleSceneProxy>();
    const BattleEntity* attacker = world != nullptr ? world->GetEntity(m_hurtInfo->hitFromObjGuid) : nullptr;
    const PlayerEntity* main = mainPlayer();
    // A dead or vanished attacker hides the indicator, but the fill and fade below keep running on
    // the record.
    if (attacker == nullptr || !attacker->data || !attacker->data->isAlive() || main == nullptr) {
        Hide();
    } else {
        Show();
        const auto* player = AsBattlePlayer(attacker);
        const engine::Vector3 target =
            player != nullptr ? player->GetHeadPosition() : attacker->transform().position();
        const engine::Vector2 dir = GetUIDir(main->GetPosition(), target);
        const auto* body = AsBattlePlayer(main);
        const engine::Vector3 chest =
            body != nullptr ? SummonedBehaviourBase::ChestPosition(*body) : main->GetPosition();
        const engine::Vector3 at = app::UIScreenSpace::WorldToUIPos(chest);
        transform().SetLocalPosition(engine::Vector3{at.x, at.y, 0});
        // The rotation is measured from straight down, so the artwork is taken to point down when
        // unrotated.
        transform().SetLocalRotation(
            engine::Quaternion::FromToRotation(engine::Vector3{0, -1, 0}, engine::Vector3{dir.x, dir.y, 0}));
    }
    ui::TriangleCircleTileEffect* tile = cirleTile.Get();
    if (tile != nullptr) {
        // Closes part of the gap to the target each frame: a step of 0.25 moves a gap of 0.4 by
        // 0.1. The cap at 1 makes a long frame land on the target instead of overshooting it.
        const float follow = std::min(1.0f, DeltaTime() * kFillFollowRate);
        tile->fill = tile->fill + (TargetFill(m_hurtInfo->damagRatioeMax) - tile->fill) * follow;
    }
    const float duration = config::UIConfigExt::hurtPerceptionDuration();
    // Opacity follows the record's remaining time: 1 left of a duration of 4 gives 0.25. A
    // duration of 0 or less is fully transparent and avoids the division.
    const float a =
        duration > 0 ? std::clamp(ItemFiniteOr(m_hurtInfo->coolDown / duration, 0.0f), 0.0f, 1.0f) : 0.0f;
    for (engine::ui::Image* image : {circleImage.Get(), arrowImage.Get()}) {
        if (image != nullptr) {
            engine::Color c = image->color();
            c.a = a;
            image->SetColor(c);
        }
    }
    // Uses the smoothed fill just written, so ring angle and ring size change together: a fill of
    // 0 stands at 90 degrees, 0.5 at 180.
    if (engine::Transform* ring = circlePosTrans.Get()) {
        ring->SetLocalRotation(
            engine::Quaternion::AngleAxis(fill() * 180.0f + 90.0f, engine::Vector3::forward()));
    }
}

}  // namespace kestrow::battle
