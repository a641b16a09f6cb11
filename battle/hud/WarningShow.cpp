/*
 * Turns calls to Show() and low hit points into one alpha value a frame. Show() sets a fade-in
 * timer, a hold and a fade-out timer; Update() runs them down by the frame's delta, and
 * BaseAlpha() reads the alpha from the one in charge. isShow() is virtual and decides whether a
 * fade-in starts and when the fade-out may run, so an override changes the base timing too.
 */
#include "battle/hud/WarningShow.h"

#include <algorithm>
#include <cmath>

#include "config/constants/UIConfigExt.h"
#include "data/battle/GameDataManager.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

// A constant read as a duration: a missing, negative or non-finite row gives 0 (no fade).
float WarningDurationOf(float seconds) {
    // max() alone would let an infinite duration through, and its timer would never run down.
    return std::isfinite(seconds) ? std::max(0.0f, seconds) : 0.0f;
}

float WarningFiniteOr(float value, float fallback) {
    return std::isfinite(value) ? value : fallback;
}

}  // namespace

WarningShow::WarningShow(framework::Context client)
    : fadeinTime(WarningDurationOf(config::UIConfigExt::showWarningFadeinTime())),
      fadeoutTime(WarningDurationOf(config::UIConfigExt::showWarningFadeoutTime())),
      m_client(std::move(client)) {}

const data::PlayerData* WarningShow::playerData() const {
    const auto* players = m_client.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

float WarningShow::hpRatio() const {
    const data::PlayerData* data = playerData();
    if (data == nullptr) {
        return 1.0f;
    }
    const float max = data->maxHP();
    const float hp = data->hp();
    // A maximum of 0 (or a value that is not finite) tells nothing about the player's health.
    if (!std::isfinite(max) || max <= 0.0f || !std::isfinite(hp)) {
        return 1.0f;
    }
    return hp / max;
}

float WarningShow::shield() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? WarningFiniteOr(data->currentShield(), 0.0f) : 0.0f;
}

void WarningShow::Show(float /*incrTime*/) {
    // Only a show that finds the warning off starts a fade-in; later ones refill the fade-out and
    // lengthen the hold. Two in a row hold for 0.4 + 0.4 = 0.8 seconds, without an upper limit.
    if (!isShow()) {
        m_showCD = fadeinTime;
    }
    m_hideCD = fadeoutTime;
    cooldown += cdIncrease;
}

void WarningShow::Reset() {
    cooldown = 0.0f;
    m_showCD = 0.0f;
    m_hideCD = 0.0f;
}

void WarningShow::Update() {
    const float dt = engine::Time::deltaTime();
    m_showCD = std::max(0.0f, m_showCD - dt);
    // The hold waits for the fade-in to end, so a long fade-in can't use it up.
    if (m_showCD <= 0.0f) {
        cooldown = std::max(0.0f, cooldown - dt);
    }
    if (!isShow()) {
        m_hideCD = std::max(0.0f, m_hideCD - dt);
    }
}

float WarningShow::BaseAlpha() const {
    if (m_showCD > 0.0f && fadeinTime > 0.0f) {
        return 1.0f - m_showCD / fadeinTime;
    }
    // While the warning holds, m_hideCD stays full and this gives 1; later, 0.2 s left of 0.5 s
    // gives 0.4.
    if (m_hideCD > 0.0f && fadeoutTime > 0.0f) {
        return m_hideCD / fadeoutTime;
    }
    return isShow() ? 1.0f : 0.0f;
}

float WarningShow::GetAlpha() const {
    return BaseAlpha();
}

IntenseWarningShow::IntenseWarningShow(framework::Context client)
    : WarningShow(std::move(client)),
      minHpRatioWarning(WarningFiniteOr(config::UIConfigExt::showLowHpWarningRatio(), 0.0f)) {
    tw.Begin(WarningFiniteOr(config::UIConfigExt::lowHpWarnMinAlpha(), 0.0f), 1.0f,
             WarningDurationOf(config::UIConfigExt::lowHpWarnDuration()));
}

bool IntenseWarningShow::isLowHp() const {
    // hpRatio() is 1 without data, so a configured ratio of 1 or more would count a missing player
    // as low.
    return playerData() != nullptr && hpRatio() <= minHpRatioWarning && shield() <= 0.0f;
}

bool IntenseWarningShow::isShow() const {
    return WarningShow::isShow() || isLowHp();
}

float IntenseWarningShow::GetAlpha() const {
    if (isLowHp()) {
        return std::clamp(WarningFiniteOr(tw.GetCurrentValue(), 1.0f), 0.0f, 1.0f);
    }
    return BaseAlpha();
}

void IntenseWarningShow::Update() {
    WarningShow::Update();
    // The pulse is stepped even while health is fine, so low health joins it at its current phase.
    tw.ActiveUpdate(engine::Time::deltaTime());
}

NearDeathWarningShow::NearDeathWarningShow(framework::Context client) : WarningShow(std::move(client)) {
    tw.Begin(0.5f, 1.0f, 0.3f);
}

void NearDeathWarningShow::Update() {
    WarningShow::Update();
    tw.ActiveUpdate(engine::Time::deltaTime());
}

}  // namespace kestrow::battle
