/*
 * Pins down the edge behaviour of message and enum conversion, rounding, call throttling and
 * platform calls by name. The conversion and rounding cases run without an engine, while the
 * throttling and platform cases each build their own EngineHarness. Outgoing messages share one
 * arena, and RecycleObjectPoolUtility::Reset hands the same instances out again, so their contents
 * hold only until it is used after a reset. The throttling and platform cases are sequences in
 * which each step relies on the state left by the one before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/util/IntervalSend.h"
#include "app/util/KWMath.h"
#include "app/util/PlatformManager.h"
#include "app/util/Utility.h"
#include "common/Const.pb.h"
#include "engine/Log.h"
#include "framework/pool/RecycleObjectPool.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app {
namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

TEST(UtilityTest, MessageVectorsInBothDirections) {
    message::Vector3Msg v3;
    v3.set_x(1.5f);
    v3.set_y(-2.0f);
    v3.set_z(3.25f);
    EXPECT_EQ(Utility::ToVec3(v3), Vector3(1.5f, -2.0f, 3.25f));
    message::QuaternionMsg q;
    q.set_w(1.0f);
    const Quaternion rot = Utility::ToRotation(q);
    EXPECT_EQ(rot.w, 1.0f);

    // Missing messages: zeros (a rotation of all zeros, not the identity) or the target unchanged.
    const Quaternion none = Utility::ToRotation(nullptr);
    EXPECT_EQ(std::vector<float>({none.x, none.y, none.z, none.w}), std::vector<float>({0, 0, 0, 0}));
    EXPECT_EQ(Utility::ToVec3(nullptr), Vector3::zero());
    EXPECT_EQ(Utility::ToVec2(nullptr), Vector2(0.0f, 0.0f));
    // The targets start with values other than zero, so a copy that wrote zeros for a missing
    // message would show.
    Vector3 kept(7, 8, 9);
    Utility::CopyNetVector3(kept, nullptr);
    EXPECT_EQ(kept, Vector3(7, 8, 9));
    Vector2 kept2(1, 2);
    Utility::CopyNetVector2(kept2, nullptr);
    EXPECT_EQ(kept2, Vector2(1, 2));
    Quaternion keptRot = Quaternion::identity();
    Utility::CopyNetRot(keptRot, nullptr);
    EXPECT_EQ(keptRot.w, 1.0f);

    const message::Vector2Msg& wire2 = Utility::ToMessageVector2(Vector2(4, 5));
    EXPECT_EQ(Utility::ToVec2(wire2), Vector2(4, 5));
    const message::QuaternionMsg& wireRot = Utility::ToMessageRotation(Quaternion(0.1f, 0.2f, 0.3f, 0.9f));
    EXPECT_EQ(wireRot.z(), 0.3f);
    EXPECT_EQ(wireRot.w(), 0.9f);
}

TEST(UtilityTest, OutgoingVectorsComeFromTheFrameArena) {
    // Starts the arena from its first instance whatever ran earlier; the address comparison after
    // the second Reset relies on that.
    framework::RecycleObjectPoolUtility::Reset();
    message::Vector3Msg& first = Utility::ToMessageVector3(Vector3(1, 2, 3));
    message::Vector3Msg& second = Utility::ToMessageVector3(Vector3(4, 5, 6));
    EXPECT_NE(&first, &second);  // both valid within the frame
    EXPECT_EQ(first.x(), 1.0f);
    EXPECT_EQ(second.z(), 6.0f);
    framework::RecycleObjectPoolUtility::Reset();  // next frame: the same instances, every field set again
    // The instance still holds 1, 2, 3 from its first use, so the zeros prove that a field is
    // written even when its new value is the default.
    message::Vector3Msg& again = Utility::ToMessageVector3(Vector3(0, -1, 0));
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(Utility::ToVec3(again), Vector3(0, -1, 0));
}

// The gap between 0 and 3 tells a number read as the enum's value from one read as a position in
// the table: "3" must give Angry, though the table has two entries.
enum class Mood { Calm = 0, Angry = 3 };
constexpr engine::EnumText<Mood> kMoodNames[] = {{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}};

TEST(UtilityTest, EnumsByNameWithADefault) {
    using L = message::Const_ChatLanguage;
    // The last argument makes the match ignore case. Without it "english" is no known name and the
    // default comes back.
    EXPECT_EQ(Utility::ToEnum<L>("english", message::Const::ChatLanguage_unknown, true),
              message::Const::English);
    EXPECT_EQ(Utility::ToEnum<L>("english", message::Const::ChatLanguage_unknown, false),
              message::Const::ChatLanguage_unknown);
    EXPECT_EQ(Utility::ToEnum<L>("Russian", message::Const::English, false), message::Const::Russian);
    EXPECT_EQ(Utility::ToEnum<L>("", message::Const::Chinese, true), message::Const::Chinese);
    // Text that is a whole number is taken as the value itself, so the default plays no part, even
    // for a number such as -7 that has no name.
    EXPECT_EQ(Utility::ToEnum<L>("2", message::Const::English, false), message::Const::Chinese);
    EXPECT_EQ(static_cast<int>(Utility::ToEnum<L>("-7", message::Const::English, false)),
              -7);  // as the value
    // A number beyond the 32-bit limit of 2'147'483'647 throws instead of giving the default,
    // whereas "2x" is neither number nor name and falls back quietly.
    EXPECT_THROW(Utility::ToEnum<L>("3000000000", message::Const::English, false), std::overflow_error);
    EXPECT_EQ(Utility::ToEnum<L>("2x", message::Const::English, false), message::Const::English);

    EXPECT_EQ(Utility::ToEnum("ANGRY", Mood::Calm, true, kMoodNames), Mood::Angry);
    EXPECT_EQ(Utility::ToEnum("Sleepy", Mood::Calm, true, kMoodNames), Mood::Calm);
    EXPECT_EQ(Utility::ToEnum("3", Mood::Calm, false, kMoodNames), Mood::Angry);

    int a = 1;
    int b = 2;
    Utility::Swap(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

// 0.125 and 0.375 are exact in binary, so scaling by 100 gives true ties: 12.5 goes down to 12 and
// 37.5 up to 38, the even neighbours. 1.23456 to three digits is no tie, since 1234.56 simply
// rounds to 1235.
TEST(KWMathTest, RoundsInDoubleHalvesToEven) {
    struct Row {
        float value;
        int digits;
        float expected;
    } rows[] = {
        {2.5f, 0, 2.0f},    {3.5f, 0, 4.0f},       {-2.5f, 0, -2.0f},    {0.125f, 2, 0.12f},  // 12.5 -> 12
        {0.375f, 2, 0.38f}, {1.23456f, 3, 1.235f}, {123.0f, 15, 123.0f},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(KWMath::Round(row.value, row.digits), row.expected) << row.value << " to " << row.digits;
    }
    // NaN compares unequal to itself, so it can't be a row in the table above.
    EXPECT_TRUE(std::isnan(KWMath::Round(std::numeric_limits<float>::quiet_NaN(), 2)));
    // Digits run from 0 to 15: the table accepts both ends, and one step beyond either throws.
    EXPECT_THROW(KWMath::Round(1.0f, 16), std::out_of_range);
    EXPECT_THROW(KWMath::Round(1.0f, -1), std::out_of_range);
}

TEST(IntervalSendTest, ThrottlesAtTheGivenTimes) {
    testing::EngineHarness harness;
    IntervalSend throttles;
    std::vector<std::string> ran;
    auto a = [&] { ran.push_back("a"); };
    auto b = [&] { ran.push_back("b"); };
    // Turns an absolute time into the step still needed to reach it, so calls must come in rising
    // order of time.
    auto at = [&](double seconds) { harness.StepSeconds(seconds - harness.engine().time().timeAsDouble()); };

    at(0.0);
    throttles.Do("Y", a, 5, 0);  // offset 0: the first call waits a whole interval
    at(5.0);
    throttles.Do("Y", a, 5, 0);
    EXPECT_EQ(ran, std::vector<std::string>({"a"}));

    ran.clear();
    // Times count from the last call that ran, not the last one made: 105 is 5 s after 100 and is
    // held back, 110 is exactly 10 s after and runs, 121 counts from 110, and 125 is only 4 s
    // after 121.
    struct Row {
        double time;
        std::function<void()> run;
        bool runs;
    } rows[] = {
        {100.0, [&] { throttles.Do("X", a, 10, -10); }, true},   // first call runs at once
        {105.0, [&] { throttles.Do("X", a, 10, -10); }, false},  // within the interval
        {110.0, [&] { throttles.Do("X", a, 10, -10); }, true},
        {121.0, [&] { throttles.Do("X", b, 10, -10); }, true},  // the caller's own callback runs
        {125.0, [&] { throttles.Do("X", b, 10, -10); }, false},
    };
    for (const Row& row : rows) {
        at(row.time);
        const std::size_t before = ran.size();
        row.run();
        EXPECT_EQ(ran.size() - before, row.runs ? 1u : 0u) << row.time;
    }
    EXPECT_EQ(ran, std::vector<std::string>({"a", "a", "b"}));

    throttles.Clear();  // every name starts again
    // Still 125 s, 4 s after the last run: without Clear this call would be held back and the last
    // entry would stay "b".
    throttles.Do("X", a, 10, -10);
    EXPECT_EQ(ran.back(), "a");
}

TEST(PlatformManagerTest, CallsByNameGoToTheActivityWhileItRuns) {
    testing::EngineHarness harness;
    std::vector<std::string> calls;
    // The manager gets a maker, not an activity, and has none until OnInit. The handler writes to
    // calls by reference, so calls is declared before the manager.
    PlatformManager manager([&] {
        auto activity = std::make_unique<DesktopActivity>();
        activity->Register("getUUID", [&](std::span<const framework::Body> args) {
            calls.push_back("getUUID/" + std::to_string(args.size()));
        });
        return activity;
    });
    EXPECT_FALSE(manager.SendMessage("getUUID"));  // before OnInit: no activity, nothing happens
    EXPECT_TRUE(calls.empty());

    manager.OnInit();
    ASSERT_NE(manager.activity(), nullptr);
    EXPECT_TRUE(manager.SendMessage("getUUID"));
    EXPECT_EQ(calls, std::vector<std::string>({"getUUID/0"}));
    EXPECT_FALSE(manager.activity()->CallStatic("getMacAddress", {}));  // unknown: reported, not run
    {
        // A method the platform lacks is said once, and never as an error.
        std::vector<std::pair<engine::LogSeverity, std::string>> logged;
        engine::SetLogSink([&](engine::LogSeverity severity, std::string_view line) {
            // The line is a view, so its text is copied to be read after the logging call returns.
            logged.emplace_back(severity, std::string(line));
        });
        // The direct CallStatic above doesn't use up the one report: the first SendMessage still
        // logs, and the second is silent.
        EXPECT_FALSE(manager.SendMessage("getMacAddress"));
        EXPECT_FALSE(manager.SendMessage("getMacAddress"));
        // Removed before the assertion, which leaves the test on failure; otherwise the sink would
        // keep a reference to the dead vector.
        engine::SetLogSink({});
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0].first, engine::LogSeverity::Info);
        EXPECT_EQ(logged[0].second, "PlatformManager: this platform has no \"getMacAddress\"");
    }
    EXPECT_EQ(calls.size(), 1u);

    manager.OnDestroy();
    EXPECT_EQ(manager.activity(), nullptr);
    // After OnDestroy the call reaches no handler, just as before OnInit, so the count stays at 1.
    manager.SendMessage("getUUID");
    EXPECT_EQ(calls.size(), 1u);

    PlatformManager desktop;  // the default desktop activity answers nothing until handlers register
    desktop.OnInit();
    EXPECT_FALSE(desktop.activity()->CallStatic("getUUID", {}));
}

}  // namespace
}  // namespace kestrow::app
