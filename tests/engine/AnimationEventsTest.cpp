// A clip's events reach the components of the object that plays it, in time, and come from templates.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/templates/Template.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/LogCapture.h"

namespace kestrow::testing {
namespace {

namespace anim = engine::animation;
namespace tpl = engine::templates;
using engine::GameObject;

// Takes the events whose names it lists and writes down when it heard each.
class Listener final : public engine::Cloneable<Listener>, public anim::IAnimationEventReceiver {
public:
    // Names this receiver accepts; an event with another name is declined.
    std::vector<std::string> takes;
    std::vector<std::string> heard;
    // Optional; lets a test act from inside the event, such as stopping the player.
    std::function<void(const anim::AnimationEvent&)> onEvent;

    // The result tells the sender whether the event was taken. When no component takes it, the
    // player logs a message, which a test below counts.
    bool OnAnimationEvent(const anim::AnimationEvent& event) override {
        if (std::find(takes.begin(), takes.end(), event.functionName) == takes.end()) {
            return false;
        }
        // Written down before the callback runs, so the event is on record whatever the callback
        // does to the player.
        heard.push_back(event.functionName);
        if (onEvent) {
            onEvent(event);
        }
        return true;
    }
};

// Makes a player and a listener on the same object. Tests call Update themselves with chosen
// steps, so the clip's time is known at each check.
class AnimationEventsTest : public ::testing::Test {
protected:
    // A clip of one second with events at its start, its middle and `endAt`.
    anim::Animation& Player(bool loop, std::vector<std::string> takes = {"Start", "Half", "End"},
                            float endAt = 1.0f) {
        GameObject& go = GameObject::Create("Statue");
        auto clip = std::make_shared<anim::AnimationClip>();
        clip->name = "Pose";
        clip->length = 1.0f;
        clip->loop = loop;
        // The events stand in time order, which templates also demand of a clip. With the default
        // `endAt` the last one lies exactly on the clip's end.
        clip->events = {{0.0f, "Start"}, {0.5f, "Half"}, {endAt, "End"}};
        auto& animation = go.AddComponent<anim::Animation>();
        // Playback waits for the test's own Play, so no time passes before the first step.
        animation.playAutomatically = false;
        animation.AddClip(clip, "Pose");
        // Points at the newest player's listener; a second call to Player replaces it.
        listener = &go.AddComponent<Listener>();
        listener->takes = std::move(takes);
        return animation;
    }
    // Swapping empties the record, so each call gives only what was heard since the call before.
    std::vector<std::string> Heard() {
        std::vector<std::string> out;
        out.swap(listener->heard);
        return out;
    }

    EngineHarness harness;
    // Belongs to the game object, so it dangles once that object is destroyed and until a new
    // listener is set.
    Listener* listener = nullptr;
};

TEST_F(AnimationEventsTest, EachEventIsHeardOnceAsTheClipPassesItAndALoopHearsThemAgain) {
    struct Case {
        bool loop;
        float endAt;
        std::vector<float> steps;
        std::vector<std::vector<std::string>> heard;  // after each step
    };
    // In the first row the time runs 0.25, 0.5, 0.9, 1.4: "Half" is heard on the step that lands
    // exactly on 0.5, and "End" when 1.0 is passed. In the second row it runs 0.6, 1.2 and 1.8,
    // which is 0.6, 0.2 and 0.8 within the clip, so the middle step crosses 0.9 and then the
    // start.
    const Case cases[] = {
        // A clip played once hears its last event as it ends, and nothing after.
        {false, 1.0f, {0.25f, 0.25f, 0.4f, 0.5f, 0.5f}, {{"Start"}, {"Half"}, {}, {"End"}, {}}},
        // A loop passes its end and comes round to its start within one step: both, in time order.
        {true, 0.9f, {0.6f, 0.6f, 0.6f}, {{"Start", "Half"}, {"End", "Start"}, {"Half"}}},
        {true, 0.9f, {2.2f}, {{"Start", "Half", "End"}}},  // a long step hears each once
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.loop ? "loop" : "once");
        anim::Animation& animation = Player(k.loop, {"Start", "Half", "End"}, k.endAt);
        ASSERT_TRUE(animation.Play("Pose"));
        for (std::size_t i = 0; i < k.steps.size(); ++i) {
            animation.Update(k.steps[i]);
            // Heard also clears the record, so every step is compared by itself.
            EXPECT_EQ(Heard(), k.heard[i]) << "step " << i;
        }
        // The object goes before the next case makes its own, leaving one player at a time.
        engine::Object::DestroyImmediate(&animation.gameObject());
    }
}

TEST_F(AnimationEventsTest, AReceiverMayStopThePlayerAndAnUnheardEventIsToldOnce) {
    LogCapture log;
    // The listener takes only "Half", so "Start" finds no receiver on this object.
    anim::Animation& animation = Player(true, {"Half"});
    // Stops the clip while its Update is still handing out events, so the player must cope with
    // its state changing under it.
    listener->onEvent = [&animation](const anim::AnimationEvent&) { animation.Stop(); };
    animation.Play("Pose");
    // One step to 0.6 passes both "Start", which nobody takes, and "Half", whose callback stops
    // the clip.
    animation.Update(0.6f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Half"});
    EXPECT_FALSE(animation.isPlaying()) << "stopped from inside the event";
    EXPECT_TRUE(log.Contains("no component takes the event \"Start\""));
    animation.Play("Pose");
    animation.Update(0.1f);
    // Playing again must not repeat the message, so the count is still 1.
    EXPECT_EQ(log.CountContaining("no component takes the event \"Start\""), 1u);
    animation.Update(0.0f);
    EXPECT_TRUE(Heard().empty()) << "a step that does not move passes nothing";
}

// The animator's states send their clips' events to the model's receivers as well: a looping
// state's on every pass, a state a trigger enters from its clip's start.
TEST_F(AnimationEventsTest, AnAnimatorsStatesSendTheirClipsEvents) {
    if (engine::Camera* camera = engine::Camera::main()) {
        engine::Object::DestroyImmediate(&camera->gameObject());  // nothing culls the model
    }
    // Run loops with events at 0.25 and 0.75. Fire lasts half a second with one event at 0.25, and
    // its transition has duration 0, so no blend delays it.
    GameObject& templ = tpl::ReadTemplate(R"({"template": 1, "root": {"name": "Hero",
      "components": [{"type": "Animator", "fields": {"controller": {
        "name": "Ctrl", "parameters": [{"name": "fire", "type": "Trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "Run", "clip": "Run"},
                                               {"name": "Fire", "clip": "Fire", "next": "Run"}],
                    "transitions": [{"to": "Fire", "parameter": "fire", "duration": 0}]}],
        "clips": [
          {"name": "Run", "length": 1, "loop": true,
           "events": [{"time": 0.25, "functionName": "Left"}, {"time": 0.75, "functionName": "Right"}]},
          {"name": "Fire", "length": 0.5, "events": [{"time": 0.25, "functionName": "Shot"}]}]}}}]}})",
                                          "Prefabs/Hero", harness.engine().templateTypes());
    // The model is a copy and the template is destroyed at once, so the events must work from the
    // copy alone.
    GameObject& model = engine::Object::Instantiate(templ);
    engine::Object::DestroyImmediate(&templ);
    auto& animator = *model.GetComponent<anim::Animator>();
    // Added after the animator already exists, so receivers need not be part of the template.
    listener = &model.AddComponent<Listener>();
    listener->takes = {"Left", "Right", "Shot"};
    // Run's time goes 0.3, 0.8, then 1.3, which is 0.3 in the second pass. The steps cross 0.25,
    // then 0.75, then 0.25 again.
    animator.Update(0.3f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Left"});
    animator.Update(0.5f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Right"});
    animator.Update(0.5f);  // round to the start and past the left foot again
    EXPECT_EQ(Heard(), std::vector<std::string>{"Left"});
    animator.SetTrigger("fire");
    // Fire begins at its own start, so 0.3 seconds crosses "Shot" at 0.25. Run would have gone
    // from 0.3 to 0.6 and met no event.
    animator.Update(0.3f);
    EXPECT_EQ(Heard(), std::vector<std::string>{"Shot"});
    animator.Update(0.0f);
    EXPECT_TRUE(Heard().empty()) << "a step that does not move passes nothing";
}

TEST_F(AnimationEventsTest, ClipEventsAreReadFromTemplatesInOrderAndWrittenBack) {
    auto& types = harness.engine().templateTypes();
    // Wraps an event list in a template with one clip of length 4. It returns a pointer because a
    // lambda's deduced return type drops the reference and would ask for a copy of the object.
    const auto read = [&types](const std::string& events) {
        return &tpl::ReadTemplate(R"({"template": 1, "root": {"name": "Statue", "components": [
            {"type": "Animation", "fields": {"clips": [{"name": "Petrify", "length": 4, "events": )" +
                                      events + "}]}}]}}",
                                  "statue", types);
    };
    GameObject& go = *read(
        R"([{"time": 1, "functionName": "TurnToStone", "floatParameter": 1.5}, {"time": 3.5, "functionName": "StoneToFlesh"}])");
    const auto& clip = (*go.GetComponent<anim::Animation>())["Petrify"]->clip;
    ASSERT_EQ(clip->events.size(), 2u);
    EXPECT_EQ(clip->events[1].functionName, "StoneToFlesh");
    EXPECT_FLOAT_EQ(clip->events[1].time, 3.5f);
    EXPECT_FLOAT_EQ(clip->events[0].floatParameter, 1.5f);
    // The second event names no `floatParameter`, so it reads as 0.
    EXPECT_FLOAT_EQ(clip->events[1].floatParameter, 0.0f);
    // Writes the object out and reads the text back, so a field lost in writing would show in the
    // checks below.
    GameObject& again = tpl::ReadTemplate(tpl::WriteTemplate(go, types), "again", types);
    const auto& back = (*again.GetComponent<anim::Animation>())["Petrify"]->clip->events;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_FLOAT_EQ(back[0].floatParameter, 1.5f);

    struct Bad {
        const char* events;
        const char* message;
    };
    // Each list breaks one rule: time 5 lies past the clip's length of 4, time 1 follows time 2, a
    // name is left out, and a bare number stands where an object belongs.
    for (const Bad& bad :
         {Bad{R"([{"time": 5, "functionName": "Late"}])", "must lie in the clip"},
          Bad{R"([{"time": 2, "functionName": "B"}, {"time": 1, "functionName": "A"}])",
              "events must be in time order"},
          Bad{R"([{"time": 1}])", "\"functionName\" is missing"}, Bad{"[3]", "an event is an object"}}) {
        try {
            read(bad.events);
            // Reached only if the bad list was read without an error.
            ADD_FAILURE() << bad.events;
        } catch (const tpl::TemplateError& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr(bad.message));
            // The message must also say where the fault lies, with a path through the clip's
            // events.
            EXPECT_THAT(e.what(), ::testing::HasSubstr("/events/"));
        }
    }
}

}  // namespace
}  // namespace kestrow::testing
