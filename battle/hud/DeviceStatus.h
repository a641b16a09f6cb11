#pragma once
// The battery level and network quality on the battle HUD: every 5 s the battery is read on one
// frame and the network on the next. The network bar follows the battle ping (20 ms when any
// network is reachable and 1000 ms when none is, without a ping service).

#include <cstdint>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/registry/Context.h"
#include "ui/Controls.h"
#include "ui/UIImage.h"
#include "ui/UIText.h"

namespace kestrow::battle {

class DeviceStatus final : public engine::Cloneable<DeviceStatus> {
public:
    DeviceStatus() = default;

    // The data bar's value and whether it takes the low colour, for a ping in milliseconds.
    struct PingLook {
        float slider;
        bool low;
    };
    static PingLook LookOfPing(std::int32_t pingMs);

    engine::Handle<ui::SimpleSlider> batteryLevel;
    engine::Handle<ui::Image> batteryImage;
    engine::Color normalBatteryColor = engine::Color::white();
    engine::Color lowBatteryColor{1, 0.2f, 0.2f, 1};
    engine::Handle<engine::ui::Text> fpsText;
    engine::Handle<ui::SimpleSlider> dataSlider;
    engine::Handle<ui::Image> dataImage;
    engine::Handle<ui::Image> wifiImage;

    float refreshInterval{5.0f};
    float time() const { return m_time; }
    int state() const { return m_state; }

protected:
    void Awake() override;
    void Update() override;

private:
    void RefreshBattery();
    void RefreshNetwork();
    std::int32_t CurrentPing() const;

    framework::Context m_client;
    engine::Handle<ui::SimpleSlider> m_currentSlider;
    float m_time{-1.0f};
    int m_state{0};
};

}  // namespace kestrow::battle
