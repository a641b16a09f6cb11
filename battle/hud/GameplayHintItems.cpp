/*
 * Fills and times the small widgets of the battle's hint layer. The list rows only put text and a
 * background on themselves; how long they stay up is left to the list that holds them. The damage
 * number, the countdown and the multi-kill marks run on their own clock: a show call sets the time
 * and switches the object on, and Update later switches it off. State that Awake tests has to be
 * set before the object is activated, because the first activation may be what runs Awake. The
 * task hint has no clock and folds in or out on clicks.
 */
#include "battle/hud/GameplayHintItems.h"

#include <algorithm>
#include <cmath>

#include "app/text/LT.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "data/battle/BattleModes.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

// --- rows ---

void SideHintItem::Start() {
    if (auto* rect = gameObject().GetComponent<engine::ui::RectTransform>()) {
        rect->SetSizeDelta({0, rect->sizeDelta().y});
    }
}

// The row keeps `isIncr` because the view compares it, together with textStr(), to find a row that
// already shows the same hint.
void SideHintItem::SetData(const std::string& hint, bool incr) {
    isIncr = incr;
    engine::ui::SetText(text, app::LT::GetText(hint));
    if (ui::Image* back = bg.Get()) {
        back->SetSprite(incr ? kBgGain : kBgLoss, false);
    }
}

void SideHintItem::SetRawData(const std::string& shown) {
    engine::ui::SetText(text, shown);
    if (ui::Image* back = bg.Get()) {
        back->SetSprite(kBgLoss, false);
    }
}

std::string SideHintItem::textStr() const {
    const engine::ui::Text* shown = text.Get();
    return shown != nullptr ? shown->text() : std::string();
}

void CenterHintItem::SetData(const std::string& hint) {
    if (engine::ui::Text* shown = text.Get()) {
        shown->SetColor(defalutColor);
        shown->SetText(app::LT::GetText(hint));
    }
}

std::string CenterHintItem::textStr() const {
    const engine::ui::Text* shown = text.Get();
    return shown != nullptr ? shown->text() : std::string();
}

// The text arrives finished from the view, colour tags included, so there is no key lookup here.
void TeamHintItem::SetData(const std::string& shown) {
    engine::ui::SetText(text, shown);
}

std::string TeamHintItem::textStr() const {
    const engine::ui::Text* shown = text.Get();
    return shown != nullptr ? shown->text() : std::string();
}

// --- damage numbers ---

void HitFlyItem::Awake() {
    if (ui::Image* digit = templ.Get()) {
        digit->gameObject().SetActive(false);
    }
}

const char* HitFlyItem::SpritePrefix(EHitFlyType type) {
    switch (type) {
        case EHitFlyType::HeadShot:
        case EHitFlyType::Crit:
            return "num_crit_";
        case EHitFlyType::Buf:
            return "num_cure_";
        default:
            return "num_hit_";
    }
}

bool HitFlyItem::showing() const {
    return gameObject().activeSelf();
}

// Digit images are kept between shows: 128 after 45 adds a third image, and a later 7 switches two
// of them off instead of destroying them.
void HitFlyItem::Show(const engine::Vector2& uiPosition, std::int64_t damage, EHitFlyType type) {
    flyType = type;
    lifetime = showDuration;
    engine::ui::RectTransform* digitsRoot = root.Get();
    if (digitsRoot != nullptr) {
        digitsRoot->transform().SetLocalPosition({uiPosition.x, uiPosition.y, 0});
    }
    // Keeping only the digits drops the sign, so -45 shows as 45. The sprite stem alone tells
    // damage from healing.
    std::string digits;
    for (char c : std::to_string(damage)) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const ui::Image* digitTemplate = templ.Get();
    if (digitTemplate != nullptr && digitsRoot != nullptr) {
        while (m_imgs.size() < digits.size()) {
            engine::GameObject& copy =
                engine::Object::Instantiate(digitTemplate->gameObject(), &digitsRoot->transform());
            m_imgs.emplace_back(copy.GetComponent<ui::Image>());
        }
    }
    std::string sprite = SpritePrefix(type);
    const std::size_t stem = sprite.size();
    for (std::size_t i = 0; i < m_imgs.size(); ++i) {
        ui::Image* image = m_imgs[i].Get();
        if (image == nullptr) {
            continue;
        }
        const bool used = i < digits.size();
        // The copies come from a template that Awake switched off, so even a new image has to be
        // activated here.
        image->gameObject().SetActive(used);
        if (used) {
            // Cut back to the stem before each digit, or they would pile up: num_hit_4 is followed
            // by num_hit_5, not num_hit_45.
            sprite.resize(stem);
            sprite += digits[i];
            image->SetSprite(sprite, true);
        }
    }
    gameObject().SetActive(true);
}

void HitFlyItem::Update() {
    lifetime -= engine::Time::deltaTime();
    if (lifetime <= 0) {
        lifetime = 0;
        // An inactive object is what showing() reports as free, so this also hands the item back
        // to the view's pool.
        gameObject().SetActive(false);
    }
}

// --- countdown ---

void CountDownHint::Awake() {
    // Woken by its first countdown, it stays up.
    if (!m_counting) {
        gameObject().SetActive(false);
    }
}

float CountDownHint::ServerTime() const {
    const auto* desk = framework::ContextOf(*this).proxy<GamePlayProxy>();
    return desk != nullptr ? desk->ServerTime() : 0.0f;
}

void CountDownHint::ShowCountDown(float countDown) {
    if (!std::isfinite(countDown)) {
        return;
    }
    // The end is kept as a server time, so the seconds left follow the server clock and uneven
    // frames add no drift.
    m_targetTime = ServerTime() + countDown;
    // Far enough from any whole second that the first frame writes the text.
    m_lastCountDown = -1;
    // Set before the activation: Awake hides the object while this is still false.
    m_counting = true;
    gameObject().SetActive(true);
}

void CountDownHint::Hide() {
    m_counting = false;
    gameObject().SetActive(false);
}

void CountDownHint::Update() {
    const float left = std::max(0.0f, m_targetTime - ServerTime());
    if (left <= 0) {
        Hide();
    }
    // Only whole seconds are compared, so text and animation change once a second: 9.4 and 9.1
    // both show 10, and 8.9 turns to 9.
    if (static_cast<int>(left) != static_cast<int>(m_lastCountDown)) {
        engine::ui::SetText(countDownText, std::to_string(static_cast<int>(left) + 1));
        engine::animation::Animator* animation = animator.Get();
        if (animation != nullptr && !animName.empty()) {
            animation->Play(animName, -1, 0.0f);
        }
    }
    m_lastCountDown = left;
}

// --- task ---

TaskHint::TaskHint() = default;

const char* TaskHint::TaskKey(int gameMode) {
    switch (static_cast<data::EGameMode>(gameMode)) {
        case data::EGameMode::Time:
            return "GAME_MODE_TIME_DESCRIPTION";
        case data::EGameMode::Kill:
            return "GAME_MODE_KILL_DESCRIPTION";
        case data::EGameMode::Conquer:
            return "GAME_MODE_CONQUER_DESCRIPTION";
        case data::EGameMode::PickWeapon:
            return "GAME_MODE_DEATH_MATCH_DESCRIPTION";
        default:
            return "";
    }
}

void TaskHint::Start() {
    m_click = framework::Callback<>::Bind<&TaskHint::OnClick>(this);
    onClick = m_click;
    SetText();
    if (ui::FadeGroup* panel = fadePanel.Get()) {
        panel->FadeOutImmediately();
    }
    // Has to agree with the panel that was just faded out, or the first click would fade the wrong
    // way.
    m_in = false;
}

void TaskHint::SetText() {
    const auto* info = framework::ContextOf(*this).proxy<BattleInfoProxy>();
    const char* key = TaskKey(info != nullptr ? static_cast<int>(info->gameMode()) : 0);
    if (*key == '\0') {
        // Switches off the whole object, not just the text. A later call with a mode that has a
        // task brings it back.
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    engine::ui::SetText(hintText, app::LT::GetText(key));
}

void TaskHint::OnClick() {
    ui::FadeGroup* panel = fadePanel.Get();
    if (panel == nullptr) {
        return;
    }
    if (m_in) {
        panel->FadeOut(nullptr);
    } else {
        panel->FadeIn(nullptr);
    }
    // Records the direction last asked for, not a finished fade, so a click in the middle of a
    // fade turns it round.
    m_in = !m_in;
}

// --- multi-kill marks ---

void KillImgHint::Awake() {
    if (m_phase == Phase::Idle) {
        gameObject().SetActive(false);
    }
}

void KillImgHint::ShowMultiKill(int kills) {
    // Set before the activation, since Awake hides an idle object. A call during either fade
    // starts over from the fade-in.
    m_phase = Phase::In;
    m_phaseLeft = fadeInTime;
    gameObject().SetActive(true);
    if (ui::Image* back = bg.Get()) {
        back->SetSprite(kills > 5 ? kBgSpecial : kBgNormal, false);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (engine::GameObject* mark = items[i].Get()) {
            // With 3 kills marks 0 to 2 are on and the rest off. More kills than there are marks
            // lights them all.
            mark->SetActive(static_cast<int>(i) < kills);
        }
    }
    if (engine::tween::TweenAnimation* in = fadeIn.Get()) {
        in->DORestart();
    }
}

void KillImgHint::Update() {
    if (m_phase == Phase::Idle) {
        return;
    }
    m_phaseLeft -= engine::Time::deltaTime();
    if (m_phaseLeft > 0) {
        return;
    }
    if (m_phase == Phase::In) {
        if (engine::tween::TweenAnimation* out = fadeOut.Get()) {
            out->DORestart();
        }
        // The phase moves on even without a fade-out animation, so the marks still hide. With the
        // default times they are up for about one second.
        m_phase = Phase::Out;
        m_phaseLeft = fadeOutTime;
        return;
    }
    m_phase = Phase::Idle;
    gameObject().SetActive(false);
}

}  // namespace kestrow::battle
