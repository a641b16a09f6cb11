// Exception capture: every exception is recorded once in each queue, printed through the logger
// the next frame and uploaded as exception tags while the hall allows it; a battle throwing too
// many is left through the box.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "diagnostics/ExceptionProxy.h"
#include "diagnostics/Logger.h"
#include "diagnostics/UserLogProxy.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"
#include "tests/diagnostics/DiagnosticsRig.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

// Throws exceptions into the capture proxy and follows them to where they end up: the logger's
// lists, the tag queue of the user log proxy and the message box. Both proxies share the rig's
// fake state machine, so a test moves the client between hall and battle by setting its state, and
// a step lets the proxy notice. Capturing only queues a record; printing, uploading and the box
// come in later frames, which is why the tests step between throwing and checking.
class ExceptionProxyTest : public ::testing::Test, protected diagnostics_testing::DiagnosticsRig {
protected:
    ExceptionProxyTest() {
        facade->RegisterProxy<UserLogProxy>(std::make_shared<UserLogProxy>(states));
        facade->RegisterProxy<ExceptionProxy>(std::make_shared<ExceptionProxy>(states));
        Step(0.1);  // the task sees the hall
    }
    ExceptionProxy& Exceptions() { return *facade->GetProxy<ExceptionProxy>(); }
    UserLogProxy& Tags() { return *facade->GetProxy<UserLogProxy>(); }
    // Only tags of the exception type are counted, as the queue may hold other kinds. Uploaded
    // tags stay in it, so a test that uploads more than once compares with an earlier count.
    int ExceptionTags() {
        int n = 0;
        for (const auto& tag : Tags().queuedTags()) {
            n += tag.actiontype() == message::Const::exception ? 1 : 0;
        }
        return n;
    }
    void Throw(int n) {
        for (int i = 0; i < n; ++i) {
            Exceptions().OnException("boom " + std::to_string(i), "at here");
        }
    }
    // The cast is unchecked: it relies on the installed log component being a Logger.
    Logger& Log() { return *static_cast<Logger*>(framework::LogComponent::instance()); }
};

TEST_F(ExceptionProxyTest, TooManyInABattleShowOneBoxNextFrameTheHallNever) {
    states->state = GameStateId::Gameplay;
    Step(0.1);
    Throw(21);
    // The box is not opened from inside OnException; it takes the next frame to appear.
    EXPECT_TRUE(boxes.empty());
    Step(0.1);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, ExceptionProxy::kTooMuchText);
    EXPECT_EQ(boxes[0].style, event::EMessageBoxStyle::OK);
    Throw(5);
    EXPECT_EQ(Exceptions().exceptionCountForCurrentState(), 21) << "the 22nd and later are ignored";
    Step(0.1);
    EXPECT_EQ(boxes.size(), 1u);

    // Answered with no battle connection: the client leaves on its own.
    boxes[0].callback(event::MessageBoxResult(0, event::EMessageBoxResult::OK));
    EXPECT_EQ(states->returnsToHall, 1);
    Step(0.1);
    EXPECT_FALSE(Exceptions().stopRecord()) << "the state changed: recording again";

    states->state = GameStateId::MainUI;
    Step(0.1);
    boxes.clear();
    // The same 21 that brought up the box in battle are counted here too, but in the hall no box
    // follows.
    Throw(21);
    Step(0.1);
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(Exceptions().exceptionCountForCurrentState(), 21);
}

TEST_F(ExceptionProxyTest, UploadsWaitForTheHallAndTheirTime) {
    struct Case {
        const char* name;
        int exceptions;
        double before;    // seconds accumulated before they are thrown
        double uploadAt;  // seconds after that when the tags appear
    };
    const Case cases[] = {
        {"eleven after 6 s go at once", 11, 6.0, 0.1},
        {"eleven after 4 s wait for 5 s", 11, 4.0, 1.0},
        {"one waits for 10 s", 1, 0.0, 10.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Exceptions().SetCanSend(true);
        // Start from a fresh upload time: an empty upload resets it.
        Step(10.2);
        // The 10.2 s pass the ten-second limit, so an upload with nothing in it has just reset the
        // time and less than a second has gathered since.
        ASSERT_LT(Exceptions().currentTime(), 1.0f);
        // Advances in steps of 0.1 s; the margin of half a step keeps float rounding from adding
        // one step too many. With a target of 0 the loop does not run.
        while (Exceptions().currentTime() + 0.05f < c.before) {
            Step(0.1);
        }
        const int before = ExceptionTags();
        Throw(c.exceptions);
        // Cases that wait are checked twice, 0.5 s before the upload is due and 0.1 s after. For
        // eleven exceptions at 4 s: at about 4.5 s nothing has gone out, at about 5.1 s all eleven
        // have. The case that goes at once skips the first check.
        if (c.uploadAt > 0.5) {
            Step(c.uploadAt - 0.5);
            EXPECT_EQ(ExceptionTags(), before);
        }
        Step(0.6);
        EXPECT_EQ(ExceptionTags(), before + c.exceptions);
    }
}

TEST_F(ExceptionProxyTest, OutsideTheHallExceptionsArePrintedAndUploadedOnTheFirstHallFrame) {
    // Sending is switched off by hand, which stands for being outside the hall without changing
    // the fake state.
    Exceptions().SetCanSend(false);
    Throw(3);
    Step(0.1);
    ASSERT_EQ(Log().exceptionList().size(), 3u);
    EXPECT_NE(Log().exceptionList()[0].find("Exception : boom 0 \n at here"), std::string::npos);
    // Longer than the ten seconds a single exception waits, so it is the missing permission and
    // not the time that holds the three back.
    Step(11.0);
    EXPECT_EQ(ExceptionTags(), 0);
    EXPECT_EQ(Exceptions().queuedUploads(), 3u);
    Exceptions().SetCanSend(true);
    Step(0.1);
    ASSERT_EQ(ExceptionTags(), 3);
    const auto extra = nlohmann::json::parse(Tags().queuedTags().back().extra());
    EXPECT_EQ(extra.at("message"), "boom 2");
    EXPECT_EQ(extra.at("stackTrace"), "at here");
    // The category is present with a null value and not left out; at() would throw on a missing
    // key.
    EXPECT_TRUE(extra.at("category").is_null());
}

// Each queue keeps its newest records; the ones dropped are counted, and without a tag proxy the
// upload copies stay queued.
TEST_F(ExceptionProxyTest, QueuesAreBoundedAndKeptWithoutATagProxy) {
    facade->UnRegisterProxy<UserLogProxy>();
    Exceptions().SetCanSend(true);
    // No frame is stepped while throwing, so neither queue is drained: four over the limit in each
    // of the two makes eight dropped.
    Throw(static_cast<int>(ExceptionProxy::kMaxQueued) + 4);
    EXPECT_EQ(Exceptions().queuedUploads(), ExceptionProxy::kMaxQueued);
    EXPECT_EQ(Exceptions().dropped(), 8u) << "four from each queue";
    Step(11.0);
    EXPECT_EQ(Exceptions().queuedUploads(), ExceptionProxy::kMaxQueued);
}

TEST_F(ExceptionProxyTest, EngineReportsAndExceptionLogLinesAreRecorded) {
    engine::ReportException("socket failed", "socket thread");
    engine::LogExceptionMessage("logged exception");
    engine::LogError("a plain error is not an exception");
    Step(0.1);
    // Three reports were made and two recorded: the plain error is left out, and the others keep
    // their order.
    ASSERT_EQ(Log().exceptionList().size(), 2u);
    EXPECT_NE(Log().exceptionList()[0].find("Exception : socket failed \n   at "), std::string::npos)
        << "with the stack where it was caught: " << Log().exceptionList()[0];
    EXPECT_NE(Log().exceptionList()[1].find("logged exception"), std::string::npos);
}

TEST_F(ExceptionProxyTest, TheLoggerKeepsTimeoutsApartAndBoundsEachList) {
    for (int i = 0; i < 25; ++i) {
        // The tag chooses the list. Both get 25 entries in turn and each stops at 21 on its own,
        // so a flood of timeouts does not push out other exceptions.
        framework::LogComponent::LogException(Logger::kTimeoutTag, "timed out");
        framework::LogComponent::LogException("Other", "failed");
    }
    EXPECT_EQ(Log().timeoutList().size(), 21u);
    EXPECT_EQ(Log().exceptionList().size(), 21u);
}

}  // namespace
}  // namespace kestrow::app
