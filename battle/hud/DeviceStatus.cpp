/*
 * Shows battery charge and connection quality on two bars by polling the device in small steps.
 * Update counts a timer down and, once it is below zero, walks m_state through one step per frame:
 * a step that only advances, then RefreshBattery, then RefreshNetwork, which ends the round and
 * restarts the timer. RefreshNetwork takes a ping from CurrentPing and turns it into a bar value
 * and colour through LookOfPing. Widgets that are not set are skipped.
 */
#include "battle/hud/DeviceStatus.h"

#include <cmath>

#include "app/net/BattlePingProxy.h"
#include "config/constants/UIConfigExt.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Time.h"

namespace kestrow::battle {

namespace {

// Steps must stand in rising order of upTo, because LookOfPing returns the first one whose limit
// is not exceeded.
struct DevicePingStep {
    std::int32_t upTo;  // the last ping of the step, ms
    DeviceStatus::PingLook look;
};

// The data bar by ping, first match wins.
constexpr DevicePingStep kDevicePingSteps[] = {
    {app::BattlePingProxy::GOOD_PING, {1.0f, false}},
    {app::BattlePingProxy::BAD_PING - 1, {0.8f, false}},
    {app::BattlePingProxy::WORST_PING - 1, {0.5f, true}},
};
// Used from WORST_PING upwards, as the last step ends one millisecond below it.
constexpr DeviceStatus::PingLook kDeviceWorstLook{0.2f, true};

}  // namespace

DeviceStatus::PingLook DeviceStatus::LookOfPing(std::int32_t pingMs) {
    for (const DevicePingStep& step : kDevicePingSteps) {
        if (pingMs <= step.upTo) {
            return step.look;
        }
    }
    return kDeviceWorstLook;
}

void DeviceStatus::Awake() {
    m_client = framework::ContextOf(*this);
    // RefreshNetwork writes through this handle, not through dataSlider.
    m_currentSlider = dataSlider;
    if (engine::ui::Text* text = fpsText.Get()) {
        text->SetText("");
    }
}

void DeviceStatus::Update() {
    m_time -= engine::Time::deltaTime();
    // m_time starts at -1, so the first round begins on the first frame. It stays negative until
    // the network step resets it, so the three steps run on consecutive frames.
    if (m_time >= 0.0f) {
        return;
    }
    switch (m_state) {
        case 0:
            m_state = 1;
            break;
        case 1:
            RefreshBattery();
            m_state = 2;
            break;
        default:
            RefreshNetwork();
            m_state = 0;
            m_time = refreshInterval;
            break;
    }
}

void DeviceStatus::RefreshBattery() {
    float level = engine::Device::batteryLevel();
    // An unknown (negative) or broken reading shows an empty bar in the normal colour.
    const bool known = std::isfinite(level) && level >= 0.0f;
    // Capped to 0..1: a reading of 1.2 fills the bar, and -1 empties it.
    level = known ? std::min(level, 1.0f) : 0.0f;
    if (ui::SimpleSlider* slider = batteryLevel.Get()) {
        slider->SetValue(level);
    }
    if (ui::Image* image = batteryImage.Get()) {
        const float low = config::UIConfigExt::showHpLowHintRatio();
        // The comparison is strict: with a ratio of 0.3, a level of 0.25 takes the low colour and
        // 0.3 keeps the normal one. A ratio that is not finite turns the low colour off.
        image->SetColor(known && std::isfinite(low) && level < low ? lowBatteryColor : normalBatteryColor);
    }
}

std::int32_t DeviceStatus::CurrentPing() const {
    if (const auto* ping = m_client.proxy<app::BattlePingProxy>()) {
        return ping->Ping();
    }
    // Without the proxy, reachability stands in for a ping: WORST_PING falls past every step and
    // gives the 0.2 bar in the low colour.
    return engine::Device::internetReachability() != engine::NetworkReachability::NotReachable
               ? app::BattlePingProxy::FULL_PING
               : app::BattlePingProxy::WORST_PING;
}

void DeviceStatus::RefreshNetwork() {
    if (ui::Image* wifi = wifiImage.Get()) {
        const bool lan = engine::Device::internetReachability() ==
                         engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        if (wifi->gameObject().activeSelf() != lan) {
            wifi->gameObject().SetActive(lan);
        }
    }
    const PingLook look = LookOfPing(CurrentPing());
    if (ui::SimpleSlider* slider = m_currentSlider.Get()) {
        slider->SetValue(look.slider);
    }
    if (ui::Image* image = dataImage.Get()) {
        image->SetColor(look.low ? lowBatteryColor : normalBatteryColor);
    }
}

}  // namespace kestrow::battle
