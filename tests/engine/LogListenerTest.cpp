// The log stream's listeners and the unhandled-exception notification: many listeners, each
// removed exactly; an exception severity with a stack; every callback exception reported once.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

struct HeardLine {
    engine::LogSeverity severity;
    std::string message;
    std::string stack;
};

TEST(LogListenerTest, ListenersHearEveryMessageUntilRemovedAndExceptionsCarryAStack) {
    engine::SetLogSink([](engine::LogSeverity, std::string_view) {});
    std::vector<HeardLine> first;
    std::vector<HeardLine> second;
    const auto a =
        engine::AddLogListener([&first](engine::LogSeverity s, std::string_view m, std::string_view t) {
            first.push_back({s, std::string(m), std::string(t)});
        });
    const auto b =
        engine::AddLogListener([&second](engine::LogSeverity s, std::string_view m, std::string_view t) {
            second.push_back({s, std::string(m), std::string(t)});
        });
    engine::LogWarning("careful");
    engine::RemoveLogListener(a);
    engine::LogExceptionMessage("thrown");
    engine::LogExceptionMessage("given", "  at here\n");
    engine::RemoveLogListener(b);
    engine::LogError("nobody hears this");
    engine::SetLogSink({});

    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].severity, engine::LogSeverity::Warning);
    EXPECT_TRUE(first[0].stack.empty());
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[1].severity, engine::LogSeverity::Exception);
    EXPECT_NE(second[1].stack.find("  at "), std::string::npos) << "captured where it was logged";
    EXPECT_EQ(second[2].stack, "  at here\n");
}

TEST(LogListenerTest, TheStackIsCappedAtItsFrameLimit) {
    const std::string stack = engine::CaptureStackTrace(0, 1000);
    std::size_t lines = 0;
    for (char c : stack) {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_GT(lines, 0u);
    EXPECT_LE(lines, static_cast<std::size_t>(engine::kMaxStackFrames));
}

class ExceptionReportTest : public ::testing::Test {
protected:
    Journal journal;  // outlives the engine, whose recorders write to it to the end
    EngineHarness harness;
};

TEST_F(ExceptionReportTest, ACallbackExceptionIsLoggedAndHeardWithItsOwnMessage) {
    std::vector<std::string> errors;
    std::vector<std::string> heard;
    engine::SetLogSink([&errors](engine::LogSeverity, std::string_view m) { errors.emplace_back(m); });
    const auto token =
        engine::AddExceptionListener([&heard](std::string_view message, std::string_view stack) {
            heard.push_back(std::string(message) + (stack.empty() ? " (no stack)" : ""));
        });
    engine::GameObject::Create("a").AddComponent<Recorder>(journal, "a").on["Update"] = [](Recorder&) {
        throw std::runtime_error("boom");
    };
    harness.Step(0.01);
    engine::ReportException("reported", "caller");
    engine::RemoveExceptionListener(token);
    engine::SetLogSink({});
    EXPECT_EQ(heard, (std::vector<std::string>{"boom", "reported"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Update in "), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "caller: reported");
}

}  // namespace
}  // namespace kestrow::testing
