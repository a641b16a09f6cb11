// The log stream's listeners and the unhandled-exception notification: many listeners, each
// removed exactly; an exception severity with a stack; every callback exception reported once;
// each engine's listeners hearing only what is logged for it, on its thread or on a thread it
// started.
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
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

// What one set of listeners heard: log lines and exception reports, in order. Its own lock: a
// thread other than the test's may be the one logging.
struct Heard {
    explicit Heard(const std::shared_ptr<engine::LogListeners>& on) : listeners(on) {
        logToken = on->AddLogListener([this](engine::LogSeverity, std::string_view m, std::string_view) {
            std::lock_guard guard(lock);
            lines.emplace_back(m);
        });
        exceptionToken = on->AddExceptionListener([this](std::string_view m, std::string_view) {
            std::lock_guard guard(lock);
            exceptions.emplace_back(m);
        });
    }
    ~Heard() {
        listeners->RemoveLogListener(logToken);
        listeners->RemoveExceptionListener(exceptionToken);
    }
    std::shared_ptr<engine::LogListeners> listeners;
    engine::ListenerToken logToken = 0;
    engine::ListenerToken exceptionToken = 0;
    std::mutex lock;
    std::vector<std::string> lines;
    std::vector<std::string> exceptions;
};

TEST(LogListenerTest, ListenersHearEveryMessageUntilRemovedAndExceptionsCarryAStack) {
    EngineHarness harness;
    engine::LogListeners& listeners = *harness.engine().logListeners();
    engine::SetLogSink([](engine::LogSeverity, std::string_view) {});
    std::vector<HeardLine> first;
    std::vector<HeardLine> second;
    const auto a =
        listeners.AddLogListener([&first](engine::LogSeverity s, std::string_view m, std::string_view t) {
            first.push_back({s, std::string(m), std::string(t)});
        });
    const auto b =
        listeners.AddLogListener([&second](engine::LogSeverity s, std::string_view m, std::string_view t) {
            second.push_back({s, std::string(m), std::string(t)});
        });
    engine::LogWarning("careful");
    listeners.RemoveLogListener(a);
    engine::LogExceptionMessage("thrown");
    engine::LogExceptionMessage("given", "  at here\n");
    listeners.RemoveLogListener(b);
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

// Two engines on one thread: each hears what is logged and reported while it is current (its
// frames, and whatever runs in its scope between them), never the other's; a thread it started
// logs to it; a thread nobody started for a client reaches no listener.
TEST(LogListenerTest, EachEngineHearsOnlyItsOwnThreadAndTheThreadsItStarted) {
    engine::SetLogSink([](engine::LogSeverity, std::string_view) {});
    EngineHarness first;
    EngineHarness second;
    Heard byFirst(first.engine().logListeners());
    Heard bySecond(second.engine().logListeners());
    {
        const engine::Engine::CurrentScope current(first.engine());
        engine::LogWarning("first's line");
        engine::ReportException("first's exception");
        // What it starts works for it.
        std::thread([log = engine::LogListeners::OfThisThread()] {
            const engine::LogListeners::ThreadScope scope(log);
            engine::ReportException("first's socket thread");
        }).join();
    }
    {
        const engine::Engine::CurrentScope current(second.engine());
        engine::LogWarning("second's line");
    }
    std::thread([] {
        EXPECT_EQ(engine::LogListeners::OfThisThread(), nullptr);
        engine::ReportException("nobody's thread");
    }).join();
    engine::SetLogSink({});

    EXPECT_EQ(byFirst.exceptions, (std::vector<std::string>{"first's exception", "first's socket thread"}));
    EXPECT_EQ(byFirst.lines,
              (std::vector<std::string>{"first's line", "first's exception", "first's socket thread"}));
    EXPECT_EQ(bySecond.lines, std::vector<std::string>{"second's line"});
    EXPECT_TRUE(bySecond.exceptions.empty());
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
    engine::LogListeners& listeners = *harness.engine().logListeners();
    const auto token =
        listeners.AddExceptionListener([&heard](std::string_view message, std::string_view stack) {
            heard.push_back(std::string(message) + (stack.empty() ? " (no stack)" : ""));
        });
    engine::GameObject::Create("a").AddComponent<Recorder>(journal, "a").on["Update"] = [](Recorder&) {
        throw std::runtime_error("boom");
    };
    harness.Step(0.01);
    engine::ReportException("reported", "caller");
    listeners.RemoveExceptionListener(token);
    engine::SetLogSink({});
    EXPECT_EQ(heard, (std::vector<std::string>{"boom", "reported"}));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("Update in "), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], "caller: reported");
}

}  // namespace
}  // namespace kestrow::testing
