// The background's warning fades and overlay images, the device status widget and the sniper
// tracer, on the manual clock.

#include <gtest/gtest.h>

#include <limits>

#include "app/net/BattlePingProxy.h"
#include "battle/hud/BackgroundModule.h"
#include "battle/hud/DeviceStatus.h"
#include "battle/hud/SniperWarning.h"
#include "battle/hud/WarningShow.h"
#include "battle/player/PlayerInternal.h"
#include "engine/Device.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/GameFacade.h"
#include "tests/battle/hud/StatusHudFixture.h"

namespace kestrow::battle::testing {
namespace {

// Checks the low-health warnings, the device status bars and the sniper tracer by stepping time by
// hand and reading alphas, sliders, colours and line points. The warning shows are first driven
// directly, with the test calling their methods, and later through BackgroundModule, which reacts
// to Hurt and REVIVE events sent by way of GameFacade. Health and shield come from the fixture's
// player data, so a test sets them before the call that depends on them. Widgets are built
// inactive, given their fields and then activated.
class WarningsTest : public StatusHudFixture {
protected:
    // Gives the directly built shows the same context that the background's module receives.
    framework::Context client() const { return framework::GameFacade::instance()->context(); }
};

TEST_F(WarningsTest, ShowsWithinTheFadeInAddToOneHold) {
    FeebleWaringShow warning(client());
    warning.Show(0.4f);
    Frame(0.05);
    warning.Update();
    warning.Show(0.4f);
    warning.Show(0.4f);
    // Three shows of 0.4 s add up to 1.2 s. The 0.05 s already passed is not taken off, so the
    // hold does not run down during the fade-in.
    EXPECT_NEAR(warning.cooldown, 1.2f, 1e-5f);
    // One fade-in (0.2 s) that the later shows did not restart: a quarter of it has passed.
    EXPECT_NEAR(warning.GetAlpha(), 0.25f, 1e-4f);
    Seconds(0.2);
    // Six updates of 0.1 s outlast a single 0.4 s hold but not the summed 1.2 s, so full alpha
    // here shows that the holds were really added.
    for (int i = 0; i < 6; ++i) {
        Frame(0.1);
        warning.Update();
    }
    EXPECT_FLOAT_EQ(warning.GetAlpha(), 1.0f) << "holding";
    warning.Reset();
    EXPECT_FLOAT_EQ(warning.GetAlpha(), 0.0f);
}

TEST_F(WarningsTest, TheIntensePulseNeedsLowHealthAndNoShield) {
    // 20 of the fixture's 100 hit points is a ratio of 0.2, under the 0.3 limit, so the shield
    // alone decides the first two checks. The answer changes with no Update in between.
    own().SetHp(20);
    own().SetCurrentShield(10);
    IntenseWarningShow intense(client());
    EXPECT_FALSE(intense.isShow()) << "20 % with a shield";
    own().SetCurrentShield(0);
    EXPECT_TRUE(intense.isShow());
    // 0.4 is the table's lowHpWarnMinAlpha: the pulse may be at any point of its swing, but never
    // under this floor.
    EXPECT_GE(intense.GetAlpha(), 0.4f);
    // A maximum of 0 says nothing about the health left: no pulse, no division.
    own().SetMaxHP(0);
    EXPECT_FALSE(intense.isShow());
    EXPECT_FLOAT_EQ(intense.GetAlpha(), 0.0f);
    // A comparison with NaN is false, so a NaN maximum must come out as no warning rather than as
    // low health.
    own().SetMaxHP(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(intense.isShow());
}

TEST(DeviceStatusPingTest, TheDataBarFollowsThePing) {
    // The values sit on both sides of each step: up to 80 the bar is full, 81 to 199 gives 0.8,
    // 200 to 999 gives 0.5 and 1000 gives 0.2. The low flag starts at 200, and a negative ping
    // counts as the best.
    const struct {
        std::int32_t ping;
        float slider;
        bool low;
    } cases[] = {{-5, 1, false},    {80, 1, false},    {81, 0.8f, false}, {199, 0.8f, false},
                 {200, 0.5f, true}, {999, 0.5f, true}, {1000, 0.2f, true}};
    for (const auto& c : cases) {
        const auto look = DeviceStatus::LookOfPing(c.ping);
        EXPECT_FLOAT_EQ(look.slider, c.slider) << c.ping;
        EXPECT_EQ(look.low, c.low) << c.ping;
    }
}

TEST_F(WarningsTest, TheDeviceStatusRefreshesTheBatteryThenTheNetworkEveryFiveSeconds) {
    engine::GameObject& object = Node("Device");
    engine::GameObject& battery = Node("Battery", &RectOf(object));
    auto& batteryImage = battery.AddComponent<ui::Image>();
    auto& batterySlider = battery.AddComponent<ui::SimpleSlider>();
    batterySlider.targetGraphic = &batteryImage;
    // The child is switched on while its parent is still inactive, so it becomes active in the
    // scene only with the last SetActive, after the status has its fields.
    battery.SetActive(true);
    engine::GameObject& dataBar = Node("Data", &RectOf(object));
    auto& dataImage = dataBar.AddComponent<ui::Image>();
    auto& dataSlider = dataBar.AddComponent<ui::SimpleSlider>();
    dataSlider.targetGraphic = &dataImage;
    dataBar.SetActive(true);
    engine::GameObject& wifi = Node("Wifi", &RectOf(object));
    auto& wifiImage = wifi.AddComponent<ui::Image>();
    wifi.SetActive(true);
    auto& status = object.AddComponent<DeviceStatus>();
    status.batteryLevel = &batterySlider;
    status.batteryImage = &batteryImage;
    status.dataSlider = &dataSlider;
    status.dataImage = &dataImage;
    status.wifiImage = &wifiImage;
    status.lowBatteryColor = engine::Color(1, 0, 0, 1);
    object.SetActive(true);

    engine::Device::SetBatteryLevel(0.25f);
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    Frame();  // start
    Frame();  // battery
    EXPECT_FLOAT_EQ(batterySlider.value(), 0.25f);
    EXPECT_EQ(batteryImage.color(), status.lowBatteryColor) << "25 % is below the low ratio 0.3";
    Frame();  // network: no ping service, a network: 20 ms
    EXPECT_FLOAT_EQ(dataSlider.value(), 1.0f);
    EXPECT_EQ(dataImage.color(), status.normalBatteryColor);
    EXPECT_FALSE(wifi.activeSelf()) << "carrier data, not a local network";

    // New readings are set right after a refresh, so the old bar values must last through 4.9 s
    // and change by 5.1 s.
    engine::Device::SetBatteryLevel(std::numeric_limits<float>::quiet_NaN());
    engine::Device::SetInternetReachability(engine::NetworkReachability::NotReachable);
    Seconds(4.9);
    EXPECT_FLOAT_EQ(batterySlider.value(), 0.25f) << "nothing before the 5 s are up";
    Seconds(0.2);
    EXPECT_FLOAT_EQ(batterySlider.value(), 0.0f) << "a broken reading shows an empty bar";
    // NaN is not below the low ratio, so the empty bar keeps the normal colour.
    EXPECT_EQ(batteryImage.color(), status.normalBatteryColor);
    EXPECT_FLOAT_EQ(dataSlider.value(), 0.2f) << "no network: 1000 ms";
    EXPECT_EQ(dataImage.color(), status.lowBatteryColor);
    // The device's readings are static and outlive the fixture, so they are set again for later
    // tests. The checks above are all EXPECT, so a failed one does not skip these lines.
    engine::Device::SetBatteryLevel(-1);
    engine::Device::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(WarningsTest, TheSniperTracerGrowsFadesAndGoes) {
    engine::GameObject& effect = engine::GameObject::Create("Tracer");
    auto& line = effect.AddComponent<engine::rendering::LineRenderer>();
    auto& tracer = effect.AddComponent<SniperWarning>();
    // The tracer destroys its own object at the end: read it through a handle then.
    const engine::Handle<engine::GameObject> alive(&effect);
    // The hit is 85 units away and the life is 1 s. At 170 units/s the tip covers 85 units in the
    // first 0.5 s, just when the first checks are made.
    tracer.Init({0, 0, 0}, {0, 0, 85}, 1, engine::Color(1, 1, 0, 1), engine::Color(1, 0.5f, 0, 1));
    Seconds(0.5);
    ASSERT_EQ(line.positionCount(), 2);
    EXPECT_FLOAT_EQ(line.GetPosition(0).z, 2.0f) << "2 units ahead of the muzzle";
    EXPECT_NEAR(line.GetPosition(1).z, 2.0f + 85.0f, 1e-3f)
        << "at 170 units/s the whole 85 units, 2 past the hit";
    // Half of the 1 s life has passed, so alpha has fallen from 1 to about 0.5; the tolerance
    // leaves room for frame steps.
    EXPECT_NEAR(line.startColor.a, 0.5f, 0.02f);
    Seconds(0.55);
    engine::GameObject* after = alive.Get();
    // By 1.05 s the life is over. The object may be gone, waiting for destruction or merely
    // stopped; the null test comes first because the other two dereference it.
    EXPECT_TRUE(after == nullptr || after->IsDestroyRequested() ||
                !after->GetComponent<SniperWarning>()->isBegin());
}

TEST_F(WarningsTest, ATracerWithNoLifeOrNoLengthDrawsNothing) {
    const struct {
        float duration;
        engine::Vector3 hit;
    } cases[] = {{0, {0, 0, 50}},
                 {-1, {0, 0, 50}},
                 {1, {0, 0, 0}},
                 {std::numeric_limits<float>::quiet_NaN(), {0, 0, 50}}};
    // No frame runs between Init and the checks, so Init itself must refuse the case. Destruction
    // is only requested at that point, which is why the line and tracer can still be read.
    for (const auto& c : cases) {
        engine::GameObject& effect = engine::GameObject::Create("Tracer");
        auto& line = effect.AddComponent<engine::rendering::LineRenderer>();
        auto& tracer = effect.AddComponent<SniperWarning>();
        tracer.Init({0, 0, 0}, c.hit, c.duration, engine::Color(1, 1, 0, 1), engine::Color(1, 0.5f, 0, 1));
        EXPECT_FALSE(tracer.isBegin()) << c.duration;
        EXPECT_EQ(line.positionCount(), 0);
        EXPECT_TRUE(effect.IsDestroyRequested());
    }
}

// --- the background ---

class BackgroundTest : public StatusHudFixture {
protected:
    // The images are created in the order feeble, intense, near death, and the tests use the same
    // indices. The view gets its fields before its object is activated, and the module opens last.
    BackgroundTest() {
        engine::GameObject& object = Node("Background");
        for (const char* name : {"Feeble", "Intense", "NearDeath"}) {
            engine::GameObject& image = Node(name, &RectOf(object));
            images.push_back(&image.AddComponent<engine::ui::RawImage>());
            image.SetActive(true);
        }
        view = &object.AddComponent<BackgroundImageView>();
        view->feebleHpWarningImage = images[0];
        view->intenseHpWarningImage = images[1];
        view->nearDeathHpWarningImage = images[2];
        object.SetActive(true);
        module = framework::MediatorBase::Create<BackgroundModule>(view);
        module->SetContext(framework::GameFacade::instance()->context());
        module->OnInit();
        module->Open();
    }
    // Only sends the event; it does not change the player's hit points or shield, so a test sets
    // the shield itself beforehand.
    void Hurt(float hp, float shield) {
        data::PlayerHurtInfo info;
        info.hpDamage = hp;
        info.shieldDamage = shield;
        PlayerInternal::Hurt(GunRig::kMainID, info).Send(framework::GameFacade::instance());
    }

    std::vector<engine::ui::RawImage*> images;
    BackgroundImageView* view = nullptr;
    std::shared_ptr<BackgroundModule> module;
};

TEST_F(BackgroundTest, OnlyAHitThatTakesHitPointsWithNoShieldFlashes) {
    own().SetCurrentShield(20);
    Hurt(0, 10);
    // This hit does cost hit points, yet the shield of 20 is still up, so it must not flash
    // either.
    Hurt(5, 10);
    EXPECT_FALSE(view->feebleShow()->isShow()) << "the shield took it";
    own().SetCurrentShield(0);
    Hurt(0, 0);
    EXPECT_FALSE(view->feebleShow()->isShow()) << "no hit points lost";
    Hurt(5, 0);
    Hurt(5, 0);
    // Each counted hit adds 0.4 s, so two make 0.8 s. The three earlier hits must have added
    // nothing.
    EXPECT_NEAR(view->feebleShow()->cooldown, 0.8f, 1e-5f) << "two hits extend the warning";
    // 0.3 s is past the 0.2 s fade-in and well inside the 0.8 s hold, hence full alpha.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(images[0]->color().a, 1.0f);
    EXPECT_EQ(images[0]->transform().localScale(), engine::Vector3(1, 1, 1));

    PlayerInternal::Create(PlayerInternal::REVIVE, GunRig::kMainID).Send(framework::GameFacade::instance());
    // Frame applies queued scale requests after the engine's step, so the hidden images' scales
    // can be read only once frames have run.
    Frame();
    Frame();
    for (engine::ui::RawImage* image : images) {
        EXPECT_FLOAT_EQ(image->color().a, 0.0f);
        EXPECT_EQ(image->transform().localScale(), engine::Vector3());
    }
}

}  // namespace
}  // namespace kestrow::battle::testing
