/*
 * Turns one player's value into a bar fill, a tint and short-lived damage spans. A hit passes
 * through OnHit into a per-frame sum; Update moves the fill and the colour, and LateUpdate then
 * turns the sum into damage items and clears it. The derived bars replace the two value getters,
 * and the base's percent, fill and damage steps read through them. Awake has to run first, since
 * it sets the context used for player lookups and collects the items that ShowDamageItems cycles
 * through.
 */
#include "battle/hud/HeadBar.h"

#include <algorithm>
#include <cmath>

#include "battle/actions/Assist.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/UIConfigExt.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/SummonedData.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace kestrow::battle {

namespace {

constexpr float kBarHighFadeTime = 0.1f;
constexpr float kBarNormalFadeTime = 0.5f;

// Guards configuration values: an infinite duration would pass through std::max unchanged and
// never count down to 0.
float BarFiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

// The in-circular ease from 1 to 0 over the fallback animation.
float DamageItemFallbackAlpha(float t) {
    // The clamp keeps the root's argument from going negative. The fade is slow at first and steep
    // at the end: t = 0.6 still gives an alpha of 0.8.
    const float k = std::clamp(t, 0.0f, 1.0f);
    return 1.0f - (1.0f - std::sqrt(1.0f - k * k));
}

}  // namespace

// --- the damage item ---

engine::ui::RectTransform* HpBarDamageItem::Rect() {
    return transCached.Get();
}

// Without an animator the item hides by scale and its object stays active, so Update can still
// count down a delayed start.
void HpBarDamageItem::Awake() {
    transCached = gameObject().GetComponent<engine::ui::RectTransform>();
    if (uiAni.Get() == nullptr) {
        if (engine::ui::RectTransform* rect = Rect()) {
            rect->transform().SetLocalScale(engine::Vector3());
        }
    }
}

// Only stores the sizes; they take effect at the next Show, so a bar sets them before it shows the
// item.
void HpBarDamageItem::SetSize(float barWidth, float minHeight) {
    m_barWidth = barWidth;
    m_minHeight = minHeight;
}

void HpBarDamageItem::Show(float posPercent, float damagePercent, float delayShow,
                           const engine::Color& color) {
    m_color = color;
    // The item's own graphic takes the bar's colour; the template's children keep theirs.
    if (auto* graphic = gameObject().GetComponent<engine::ui::Graphic>()) {
        graphic->SetColor(color);
    }
    if (engine::ui::RectTransform* rect = Rect()) {
        rect->SetSizeDelta({m_barWidth * damagePercent, m_minHeight});
        // Half the item's width is added so that, with a centred pivot, posPercent marks the
        // span's left edge. On a bar 200 wide, damage 0.25 at position 0.5 gives a width of 50
        // centred at 125, covering 100 to 150.
        rect->SetAnchoredPosition({m_barWidth * damagePercent * 0.5f + m_barWidth * posPercent, 0.0f});
    }
    // Colour, size and place are already applied here; a positive delay holds back just the
    // animation, which Update then starts.
    if (delayShow > 0.0f) {
        m_delayCoolDown = delayShow;
        m_isDelayShow = true;
    } else {
        Play();
    }
}

void HpBarDamageItem::Play() {
    // Counted before the branch, so animator and fallback plays both add to it.
    ++m_playCount;
    if (ui::UIAnimator* animator = uiAni.Get()) {
        animator->Trigger("Play");
        return;
    }
    // Zero marks the fallback as running; on the animator path the time stays below 0 and Update
    // leaves the transform alone.
    m_fallbackTime = 0.0f;
    if (engine::ui::RectTransform* rect = Rect()) {
        rect->transform().SetLocalScale(engine::Vector3(1, 1, 1));
        // Update sets the start plus the whole rise so far instead of adding steps, so the start
        // has to be kept.
        m_fallbackStart = rect->transform().localPosition();
    }
    auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>();
    if (group == nullptr) {
        group = &gameObject().AddComponent<engine::ui::CanvasGroup>();
    }
    group->SetAlpha(1.0f);
}

void HpBarDamageItem::Update() {
    const float dt = engine::Time::deltaTime();
    m_delayCoolDown = std::max(0.0f, m_delayCoolDown - dt);
    // The flag is needed because a cooldown of 0 is also the idle state; clearing it before Play
    // makes one delay start one animation.
    if (m_delayCoolDown <= 0.0f && m_isDelayShow) {
        m_isDelayShow = false;
        Play();
    }
    if (m_fallbackTime < 0.0f) {
        return;
    }
    m_fallbackTime += dt;
    // Halfway, at 0.15 s, t is 0.5: the item is 3.5 units up with an alpha of about 0.87.
    const float t = std::min(m_fallbackTime / kFallbackDuration, 1.0f);
    engine::ui::RectTransform* rect = Rect();
    if (rect != nullptr) {
        rect->transform().SetLocalPosition(m_fallbackStart + engine::Vector3(0, kFallbackRise * t, 0));
    }
    if (auto* group = gameObject().GetComponent<engine::ui::CanvasGroup>()) {
        group->SetAlpha(DamageItemFallbackAlpha(t));
    }
    if (t >= 1.0f) {
        m_fallbackTime = -1.0f;
        if (rect != nullptr) {
            rect->transform().SetLocalScale(engine::Vector3());
        }
    }
}

void HpBarDamageItem::OnDisable() {
    // Drops a start that is still waiting, so a re-enabled item does not play an old hit.
    m_delayCoolDown = 0.0f;
    m_isDelayShow = false;
}

// --- the bar ---

void HeadBar::Awake() {
    m_client = framework::ContextOf(*this);
    keepHighMinPercent = BarFiniteOr(config::UIConfigExt::hpStyleRedShowPercent(), 0.0f);
    highDuration = std::max(0.0f, BarFiniteOr(config::UIConfigExt::hpHitShowRedCD(), 0.0f));
    highColor = hitItemColor = config::UIConfigExt::hpBarHurtItemColor();
    normalColor = engine::Color::white();
    // Starts as full, so a bar that is already full at its first update does not count as
    // refilled.
    m_lastFill = 1.0f;
    engine::Transform* root = itemRoot.Get();
    const HpBarDamageItem* templ = damageItemTemplete.Get();
    // Without a root or a template the item list stays empty, and ShowDamageItems then does
    // nothing; the fill works regardless.
    if (root == nullptr || templ == nullptr) {
        return;
    }
    // Items already under the root count towards the five: with two present, three are cloned.
    // Surplus ones are kept and used as well.
    int have = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        have += root->GetChild(i).gameObject().GetComponent<HpBarDamageItem>() != nullptr ? 1 : 0;
    }
    for (int i = have; i < defaultDamageItemCount; ++i) {
        engine::Object::Instantiate(templ->gameObject(), root);
    }
    m_damageItems.clear();
    for (int i = 0; i < root->childCount(); ++i) {
        engine::GameObject& child = root->GetChild(i).gameObject();
        auto* item = child.GetComponent<HpBarDamageItem>();
        if (item == nullptr) {
            continue;
        }
        // An item has to be active for its Update to run, and both the delay and the fallback
        // animation depend on that.
        child.SetActive(true);
        item->SetSize(barWidth, minHeight);
        m_damageItems.emplace_back(item);
    }
}

void HeadBar::OnEnable() {
    // Shows the current value at once and forgets damage gathered earlier, so enabling the bar
    // does not replay old hits.
    SetFillValue(GetPercent());
    m_oneFrameDamage = 0.0f;
    m_damageLoopIndex = 0;
}

const data::PlayerData* HeadBar::playerData() const {
    // Looked up on each call, so a changed guid takes effect at the next read.
    const auto* players = m_client.get<data::GameDataManager>();
    return players != nullptr ? players->GetPlayerData(m_belongGuid) : nullptr;
}

float HeadBar::GetCurrentValue() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? data->hp() : 0.0f;
}

float HeadBar::GetMaxValue() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? data->maxHP() : 0.0f;
}

float HeadBar::GetPercent() const {
    if (playerData() == nullptr) {
        return 1.0f;
    }
    // Both values come from the virtual getters, so a derived bar shares this calculation. A value
    // of 45 against 60 gives 0.75, and 130 against 100 is held at 1.
    const float max = GetMaxValue();
    if (!std::isfinite(max) || engine::Mathf::Approximately(max, 0.0f)) {
        return 0.0f;
    }
    const float percent = GetCurrentValue() / max;
    return std::isfinite(percent) ? std::clamp(percent, 0.0f, 1.0f) : 0.0f;
}

bool HeadBar::IsReady() const {
    // A bar without an item root needs no template; one with a root is ready once its template is
    // there.
    return itemRoot.Get() == nullptr || damageItemTemplete.Get() != nullptr;
}

float HeadBar::fillValue() const {
    // The slider takes precedence over the image, in the same order as in SetFillValue, so the
    // value read is the one last written.
    if (const ui::SimpleSlider* slider = fillSlider.Get()) {
        return slider->value();
    }
    if (const engine::ui::Image* image = fillImage.Get()) {
        return image->fillAmount();
    }
    return 0.0f;
}

void HeadBar::SetFillValue(float value) {
    if (!std::isfinite(value) || engine::Mathf::Approximately(value, fillValue())) {
        return;
    }
    if (ui::SimpleSlider* slider = fillSlider.Get()) {
        slider->SetValue(value);
    } else if (engine::ui::Image* image = fillImage.Get()) {
        image->SetFillAmount(value);
    }
}

void HeadBar::OnHit(float damage) {
    if (std::isfinite(damage)) {
        // Finite negative amounts count too: 30 and -10 in one frame leave 20, and LateUpdate
        // shows nothing unless the sum is above 0.
        m_oneFrameDamage += damage;
    }
}

void HeadBar::UpdateFill() {
    SetFillValue(GetPercent());
}

void HeadBar::Update() {
    if (!gameObject().activeInHierarchy()) {
        m_showHighCD = 0.0f;
    }
    m_showHighCD = std::max(0.0f, m_showHighCD - engine::Time::deltaTime());
    if (ui::KWGraphicColor* graphic = fillGraphic.Get()) {
        if (GetPercent() < keepHighMinPercent || m_showHighCD > 0.0f) {
            graphic->LerpColor(highColor, kBarHighFadeTime);
        } else {
            graphic->LerpColor(normalColor, kBarNormalFadeTime);
        }
    }
    // The fill moves before the refill check, so that check sees this frame's value.
    UpdateFill();
    if (m_isShowFilledHigh) {
        const float fill = fillValue();
        // Fires on the crossing alone: going from 0.95 to 1 lights the bar once, and staying at 1
        // does not light it again.
        if (fill >= 1.0f && m_lastFill < 1.0f) {
            ShowHigh();
        }
        m_lastFill = fill;
    }
}

void HeadBar::LateUpdate() {
    if (m_oneFrameDamage > 0.0f && playerData() != nullptr) {
        ShowHigh();
        const float max = GetMaxValue();
        // No damage shows against a maximum of 0.
        if (std::isfinite(max) && !engine::Mathf::Approximately(max, 0.0f)) {
            // Passes the loss as a fraction of the maximum: 30 damage against 120 becomes 0.25.
            ShowDamageItems(m_oneFrameDamage / max);
        }
    }
    // Cleared even when nothing was shown, so damage never carries over into a later frame.
    m_oneFrameDamage = 0.0f;
}

bool HeadBar::MainPlayerAlive() const {
    const auto* assist = m_client.get<Assist>();
    const data::PlayerData* main = assist != nullptr ? assist->mainPlayerData() : nullptr;
    return main != nullptr && main->isAlive();
}

void HeadBar::ShowDamageItems(float d) {
    // The main player has to be alive whichever player the bar belongs to.
    if (!m_needShowDamageItem || !MainPlayerAlive() || itemRoot.Get() == nullptr || m_damageItems.empty() ||
        !std::isfinite(d) || d <= 0.0f) {
        return;
    }
    // Past one round of the items a later span only replaces an earlier one: a huge hit stops there.
    const int rounds = static_cast<int>(m_damageItems.size());
    float delay = 0.0f;
    for (int shown = 0; d > 0.0f && shown < rounds; ++shown) {
        const float p = std::min(d, maxDmgItemPercent);
        // Advances before use and wraps round, so successive hits take successive items and the
        // one used longest ago is replaced first.
        m_damageLoopIndex = (m_damageLoopIndex + 1) % rounds;
        // The span starts where the remaining fill ends: a loss of 0.25 that leaves 0.5 covers 0.5
        // to 0.75. The upper limit of 1 - p keeps it inside the bar. A loss of 2.5 takes three
        // items, of 1, 1 and 0.5.
        const float position = std::clamp(std::max(0.0f, d - p) + GetPercent(), 0.0f, 1.0f - p);
        if (HpBarDamageItem* item = m_damageItems[static_cast<std::size_t>(m_damageLoopIndex)].Get()) {
            item->Show(position, p, delay, hitItemColor);
        }
        d -= 1.0f;
        delay += dmgItemDelayInterval;
    }
}

// --- the top panel's shield bar ---

void TopPanelShieldBar::Awake() {
    // The base goes first because it writes the hit-point colours and threshold that the lines
    // below replace.
    HeadBar::Awake();
    // The percent is never below 0, so this turns off the low-value highlight; hits and refills
    // still light the bar.
    keepHighMinPercent = 0.0f;
    hitItemColor = config::UIConfigExt::shieldBarHurtItemColor();
    normalColor = config::UIConfigExt::shieldBarNormalColor();
    highColor = config::UIConfigExt::shieldBarHighColor();
    m_isShowFilledHigh = true;
    if (ui::UIAnimator* animator = uiAni.Get()) {
        animator->Stop();
    }
}

void TopPanelShieldBar::OnHit(float damage) {
    HeadBar::OnHit(damage);
    // The animator starts with the hit itself, while the damage items wait for LateUpdate.
    if (damage > 0.0f) {
        if (ui::UIAnimator* animator = uiAni.Get()) {
            animator->Play();
        }
    }
}

float TopPanelShieldBar::GetCurrentValue() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? data->currentShield() : 0.0f;
}

float TopPanelShieldBar::GetMaxValue() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? data->maxShield() : 1.0f;
}

// --- the top panel's riot-shield bar ---

const data::battle::SummonedDataBase* HeldRiotShield(const framework::Context& client) {
    const auto* assist = client.get<Assist>();
    const MainPlayerState* state = assist != nullptr ? assist->mainPlayerState() : nullptr;
    const auto* world = client.proxy<BattleSceneProxy>();
    // The last used summoned object counts as a held shield only while the state reports riot use,
    // so that is tested before its UID is looked up.
    if (state == nullptr || world == nullptr || !state->isUsingRiot()) {
        return nullptr;
    }
    return world->GetSummonedData(state->lastUsedSummonedUID());
}

void TopPanelRiotBar::Awake() {
    HeadBar::Awake();
    m_isShowFilledHigh = true;
}

void TopPanelRiotBar::ShowHeld(bool held) const {
    // Hides by scale, not by deactivating: Update has to go on reading the values, since those
    // reads bring the bar back.
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        rect->transform().SetLocalScale(held ? engine::Vector3(1, 1, 1) : engine::Vector3());
    }
}

float TopPanelRiotBar::GetCurrentValue() const {
    const data::battle::SummonedDataBase* riot = HeldRiotShield(m_client);
    // Reading the value also shows or hides the bar. GetPercent gets here only when the bar's
    // player has data, so the bar needs its owner set as well.
    ShowHeld(riot != nullptr);
    return riot != nullptr ? riot->hp() : 0.0f;
}

float TopPanelRiotBar::GetMaxValue() const {
    const data::battle::SummonedDataBase* riot = HeldRiotShield(m_client);
    ShowHeld(riot != nullptr);
    return riot != nullptr ? riot->maxHP() : 1.0f;
}

}  // namespace kestrow::battle
