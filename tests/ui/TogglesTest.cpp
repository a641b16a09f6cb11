// The game's toggle: named events, the forced state in a strict group, the sound that follows
// the state; the fade-group switch: requests, silent sets and its event.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "framework/registry/ViewBase.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"
#include "ui/Toggles.h"

namespace kestrow::ui {
namespace {

using engine::GameObject;

// Sits on the screen's root, above the toggles, and notes each event as its name plus the state,
// so one string comparison covers both.
class ToggleEventRecorder : public engine::Cloneable<ToggleEventRecorder>, public framework::IEventHandler {
public:
    std::vector<std::string> received;
    bool OnEvent(std::string_view sender, framework::UIArgs args) override {
        // The pointer form of any_cast yields null for another type instead of throwing, so a
        // missing or non-bool first argument is recorded as "=off".
        const bool* on = args.empty() ? nullptr : std::any_cast<bool>(&args[0]);
        received.push_back(std::string(sender) + (on != nullptr && *on ? "=on" : "=off"));
        return true;
    }
};

// A plain store for the sound type: the toggle writes it, the test reads it back, and nothing is
// played.
class Sound : public engine::Cloneable<Sound>, public app::IUISound {
public:
    app::UISoundType type = app::UISoundType::None;
    void Play() override {}
    app::UISoundType soundType() const override { return type; }
    void SetSoundType(app::UISoundType value) override { type = value; }
};

class TogglesTest : public ::testing::Test {
protected:
    TogglesTest() {
        root = &GameObject::Create("Screen");
        recorder = &root->AddComponent<ToggleEventRecorder>();
    }
    // The engine first: the registry made while it runs is its client's, which runs the deferred
    // sound update.
    testing::EngineHarness harness;
    testing::RegistryScope registry;
    // These pointers own nothing. The constructor body fills them, after the harness and the
    // registry have been constructed.
    GameObject* root = nullptr;
    ToggleEventRecorder* recorder = nullptr;
};

TEST_F(TogglesTest, AToggleSendsItsNamedEventAndItsSoundFollowsTheState) {
    GameObject& object = GameObject::Create("Music", &root->transform());
    auto& sound = GameObject::Create("Click", &object.transform()).AddComponent<Sound>();
    auto& toggle = object.AddComponent<Toggle>();
    // The sound type is updated later than the state, so the engine is stepped before it is read.
    // Events need no step: the two at the end are checked right after SetIsOn().
    harness.Step();
    harness.Step();
    EXPECT_EQ(toggle.soundType(), app::UISoundType::Normal);
    toggle.SetIsOn(true);  // no event name: no event
    harness.Step();
    harness.Step();
    EXPECT_TRUE(recorder->received.empty());
    EXPECT_EQ(sound.type, app::UISoundType::Disable) << "on answers a click with the disabled sound";
    // The name in force at the moment of the change is used, with "OnToggle" put in front, so
    // renaming between two changes gives two different events from one toggle.
    toggle.SetEvent("Music");
    toggle.SetIsOn(false);
    toggle.SetEvent("Sound");
    toggle.SetIsOn(true);
    EXPECT_EQ(recorder->received, (std::vector<std::string>{"OnToggleMusic=off", "OnToggleSound=on"}));
}

TEST_F(TogglesTest, ForceSetIsOnSwitchesOffTheLastToggleOfAStrictGroup) {
    auto& group = root->AddComponent<ToggleGroup>();
    auto& toggle = GameObject::Create("Only", &root->transform()).AddComponent<Toggle>();
    toggle.SetGroup(&group);
    toggle.SetIsOn(true);
    harness.Step();
    // Refused because this is the group's one toggle, and switching it off would leave none on.
    toggle.SetIsOn(false);
    EXPECT_TRUE(toggle.isOn()) << "the group keeps one on";
    toggle.ForceSetIsOn(false);
    EXPECT_FALSE(toggle.isOn());
    // Forcing must not loosen the group for good: it is as strict afterwards as before.
    EXPECT_FALSE(group.allowSwitchOff());
}

TEST_F(TogglesTest, TheSwitchFadesOnRequestsAndSetsItsLookSilently) {
    GameObject& object = GameObject::Create("Switch", &root->transform());
    GameObject& look = GameObject::Create("Look", &object.transform());
    auto& fades = look.AddComponent<FadeGroup>();
    GameObject& knob = GameObject::Create("Knob", &look.transform());
    knob.AddComponent<FadeAlpha>();
    auto& toggle = object.AddComponent<ToggleSlider>();
    toggle.fade = engine::Handle<FadeGroup>(&fades);
    toggle.eventData = "AutoFire";
    std::vector<bool> changes;
    toggle.onValueChanged = [&](bool on) { changes.push_back(on); };
    harness.Step();

    // A direct set shows the knob at once, with no frame stepped, and reaches neither the callback
    // nor the recorder.
    toggle.SetIsOn(true);
    EXPECT_TRUE(knob.activeSelf());
    EXPECT_TRUE(changes.empty());
    toggle.OnClickOn();  // already on
    EXPECT_TRUE(changes.empty());
    EXPECT_TRUE(recorder->received.empty());
    // A click that changes the state is reported once to the callback and once as an event. The
    // 0.2 s cover the fade, after which the knob is inactive.
    toggle.OnClickOff();
    harness.StepSeconds(0.2);
    EXPECT_FALSE(knob.activeSelf()) << "faded out";
    EXPECT_EQ(changes, std::vector<bool>{false});
    EXPECT_EQ(recorder->received, std::vector<std::string>{"OnToggleAutoFire=off"});
}

}  // namespace
}  // namespace kestrow::ui
