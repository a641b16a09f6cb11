// Client action tags: batched to the gateway by a run every two seconds once the player login
// has been answered, and capped while they cannot be sent.
#include <gtest/gtest.h>

#include "Common.pb.h"
#include "app/base/ActionLog.h"
#include "app/util/TimeTool.h"
#include "diagnostics/UserLogProxy.h"
#include "engine/Time.h"
#include "shell/HallStates.h"
#include "tests/app/login/LoginRig.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

// Runs the log proxy against the rig's gateway: tags go into the proxy's queue, Step moves time so
// that its two-second run comes due, and the tests read back what the gateway received.
class ActionTagTest : public ::testing::Test, protected testing::LoginRig {
protected:
    ActionTagTest() {
        // The offset is -210 minutes, a zone that is not a whole hour. Cut toward zero it gives
        // the -3 hours expected in the tags; rounding down would give -4.
        clock->SetZoneOffset(std::chrono::minutes(-(3 * 60 + 30)));
        facade->RegisterProxy<UserLogProxy>(std::make_shared<UserLogProxy>());
    }
    UserLogProxy& Log() { return *facade->GetProxy<UserLogProxy>(); }
    // Reports start with the answer to the player login, not with the account login. The short
    // step between them lets the first stage be processed before the answer is sent.
    void LogIn() {
        AccountLoginSucceeded({"10.0.0.1:7001"}, 5);
        Step(0.1);
        AnswerPlayerLogin(5);
    }
    // The tags of every batch sent so far, one list per request.
    std::vector<std::vector<message::ClientActionTag>> Batches() {
        // Rebuilt from everything the gateway has received, so batches of earlier sends stay in
        // the list and a new send shows as one more entry.
        std::vector<std::vector<message::ClientActionTag>> batches;
        for (const auto& sent : Gateway().SentMessages()) {
            if (sent.msgType == ids::ClientActionTagRequest) {
                message::ClientActionTagRequest request;
                EXPECT_TRUE(request.ParseFromString(sent.body));
                batches.emplace_back(request.tags().begin(), request.tags().end());
            }
        }
        return batches;
    }
};

TEST_F(ActionTagTest, OneTagWaitsForTheSecondRunElevenGoAtOnce) {
    LogIn();
    Step(2.0);  // the first run: nothing queued
    // Traced by runs: the one at 2 seconds finds an empty queue, the one at 4 finds this tag and
    // counts down, and the one at 6 sends it.
    Log().AddTag(message::Const::client_page, R"({"from":"Home","to":"Mail"})");
    Step(2.0);
    EXPECT_TRUE(Batches().empty()) << "the first run that finds it only counts down";
    Step(2.0);
    auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].size(), 1u);
    EXPECT_EQ(batches[0][0].actiontype(), message::Const::client_page);
    EXPECT_EQ(batches[0][0].clienttimezone(), -3);
    EXPECT_EQ(batches[0][0].extra(), R"({"from":"Home","to":"Mail"})");
    // The request never carries its own fields 1 to 5: only the tags (field 6) are on the wire.
    EXPECT_EQ(static_cast<std::uint8_t>(Gateway().Last(ids::ClientActionTagRequest)->body[0]), (6 << 3) | 2);

    // Eleven waiting tags skip the countdown that held the single tag back, so one run is enough
    // and they leave together as the second batch.
    for (int i = 0; i < 11; ++i) {
        Log().AddTag(message::Const::client_click);
    }
    Step(2.0);
    batches = Batches();
    ASSERT_EQ(batches.size(), 2u);
    EXPECT_EQ(batches[1].size(), 11u);
}

TEST_F(ActionTagTest, TagsWaitForTheLoginAndTheGatewayAndTheOldestGoFirstWhenFull) {
    // Five more tags than the queue holds. Each extra one pushes out the oldest, so "0" to "4" are
    // lost and the queue runs from "5" to kMaxQueued + 4.
    for (std::size_t i = 0; i < UserLogProxy::kMaxQueued + 5; ++i) {
        Log().AddTag(message::Const::client_state, std::to_string(i));
    }
    // Three runs pass without a login. They must leave the queue untouched, or the tags would be
    // lost before they can be sent.
    Step(6.0);
    EXPECT_TRUE(Batches().empty()) << "no player login answered yet";
    EXPECT_EQ(Log().queued(), UserLogProxy::kMaxQueued);
    EXPECT_EQ(Log().dropped(), 5u);

    LogIn();
    Step(2.0);
    const auto batches = Batches();
    ASSERT_EQ(batches.size(), 1u) << "the countdown kept falling: everything goes at once";
    ASSERT_EQ(batches[0].size(), UserLogProxy::kMaxQueued);
    EXPECT_EQ(batches[0].front().extra(), "5");
    EXPECT_EQ(batches[0].back().extra(), std::to_string(UserLogProxy::kMaxQueued + 4));
    EXPECT_EQ(Log().queued(), 0u);
}

TEST_F(ActionTagTest, EveryEntryOfTheLoginStateReportsTheDevice) {
    Manager().ChangeGameState<LoginState>();
    // The state is already LoginState, and with true it is entered again. The second queued tag
    // shows that the report belongs to the entry and not to a change of state.
    Manager().ChangeGameState<LoginState>(true);
    EXPECT_EQ(Log().queued(), 2u);
}

TEST_F(ActionTagTest, ARefusedLoginDoesNotStartTheReports) {
    AccountLoginSucceeded({"10.0.0.1:7001"}, 5);
    Step(0.1);
    // The second argument is the result of the login. With 3 the answer does arrive but is a
    // refusal, so the proxy must not start.
    AnswerPlayerLogin(5, 3);
    EXPECT_FALSE(Log().started());
    // Eleven tags would go out at the first run if reports had started, so the empty result after
    // two runs comes from the refused login and not from the countdown.
    for (int i = 0; i < 11; ++i) {
        Log().AddTag(message::Const::client_click);
    }
    Step(4.0);
    EXPECT_TRUE(Batches().empty());
}

// The layers below reach the proxy only through the action log face of the registry.
TEST_F(ActionTagTest, ResourceTagsAreMadeOnlyForTheEnabledKinds) {
    struct Case {
        std::int32_t enabled;
        bool download;
        const char* extra;  // none: no tag
    };
    // A tag is made only if the enabled kind matches the call: load enabled with a download call
    // gives none, and neither does the reverse. The load call passes seconds and the tag holds
    // milliseconds, so 0.25 and 1.5 become 250 and 1500.
    const Case cases[] = {
        {0, false, nullptr},
        {UserLogProxy::Resource_Download, false, nullptr},
        {UserLogProxy::Resource_Load, false,
         R"({"category":"resource","end_time":1500,"stage":"ui/hall","start_time":250})"},
        {UserLogProxy::Resource_Load, true, nullptr},
        // A failed download passes -1: it ends now and so starts a second after it.
        {UserLogProxy::Resource_Download, true,
         R"({"category":"resource","end_time":NOW,"stage":"http://cdn/a.bytes","start_time":NOW1})"},
    };
    for (const Case& c : cases) {
        Log().enableLogType = c.enabled;
        const std::size_t before = Log().queued();
        IActionLog* face = ActionLog();
        ASSERT_EQ(face, static_cast<IActionLog*>(&Log()));
        if (c.download) {
            // The download form takes a duration and counts back from now, so -1 gives a start of
            // now + 1000 milliseconds.
            face->ActionTagResource("http://cdn/a.bytes", -1.0f);
        } else {
            face->ActionTagResource("ui/hall", 0.25f, 1.5f);
        }
        ASSERT_EQ(Log().queued(), before + (c.extra != nullptr ? 1 : 0)) << c.enabled << c.download;
        if (c.extra != nullptr) {
            // Reading the time after the call is exact enough, as no Step lies between them and
            // engine time stands still.
            const int now = TimeTool::ToMillSeconds(engine::Time::time());
            std::string expected = c.extra;
            // NOW1 comes before NOW because it begins with the same letters. The other way round,
            // a NOW1 standing first in the text would become the time followed by a stray 1.
            for (auto [mark, value] : {std::pair{"NOW1", now + 1000}, std::pair{"NOW", now}}) {
                if (const auto at = expected.find(mark); at != std::string::npos) {
                    expected.replace(at, std::string_view(mark).size(), std::to_string(value));
                }
            }
            EXPECT_EQ(Log().queuedTags().back().extra(), expected);
        }
    }
    facade->UnRegisterProxy<UserLogProxy>();
    EXPECT_EQ(ActionLog(), nullptr) << "the proxy takes itself out when it goes";
}

}  // namespace
}  // namespace kestrow::app
