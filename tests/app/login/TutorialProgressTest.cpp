// Tutorial step updates: sent again after each time-out until answered, given up and reported
// after a bound; the answer replaces the progress.
#include <gtest/gtest.h>

#include "Player.pb.h"
#include "app/login/TutorialProgress.h"
#include "protocol/hall/SessionRequests.h"
#include "tests/app/login/LoginRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

class TutorialProgressTest : public ::testing::Test, protected testing::LoginRig {
protected:
    TutorialProgressTest() {
        facade->RegisterProxy<TutorialProgressProxy>(std::make_shared<TutorialProgressProxy>());
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        protocol::hall::AddFinishedSegment(update, 3);
    }
    TutorialProgressProxy& Progress() { return *facade->GetProxy<TutorialProgressProxy>(); }
    message::PlayerTutorialStepUpdateRequest update;
};

TEST_F(TutorialProgressTest, AnUnansweredUpdateIsSentAgainUpToTheBoundThenReported) {
    testing::LogCapture log;
    Progress().SendStepUpdate(update);
    Step(65);  // time for more than the bound of 10-second waits
    EXPECT_EQ(Gateway().Count(ids::PlayerTutorialStepUpdateRequest), TutorialProgressProxy::kMaxSends);
    for (const auto& sent : Gateway().SentMessages()) {
        if (sent.msgType == ids::PlayerTutorialStepUpdateRequest) {
            EXPECT_EQ(sent.body, update.SerializeAsString()) << "the same content each time";
        }
    }
    EXPECT_EQ(Progress().unanswered(), 1);
    EXPECT_TRUE(log.Contains("unanswered"));
}

TEST_F(TutorialProgressTest, TheAnswerStopsTheResendsAndReplacesTheProgress) {
    bus().Register(event::names::BattleTutorialEvent::SERVICE_KEYSTEP_REPLY,
                   framework::Callback<>([this] { trace.push_back("reply"); }));
    Progress().SendStepUpdate(update);
    Step(10.5);
    ASSERT_EQ(Gateway().Count(ids::PlayerTutorialStepUpdateRequest), 2);
    message::PlayerTutorialStepUpdateReply reply;
    auto* segment = reply.add_segmentinfo();
    segment->set_id(3);
    segment->add_stepid(-1);
    Gateway().Send(ids::PlayerTutorialStepUpdateReply,
                   Gateway().Last(ids::PlayerTutorialStepUpdateRequest)->requestId, reply);
    Step(30);
    EXPECT_EQ(Gateway().Count(ids::PlayerTutorialStepUpdateRequest), 2);
    ASSERT_EQ(Progress().segments().size(), 1u);
    EXPECT_EQ(Progress().segments()[0].id(), 3);
    EXPECT_EQ(trace, (std::vector<std::string>{"reply"}));
    EXPECT_EQ(Progress().unanswered(), 0);
}

TEST_F(TutorialProgressTest, TheNoviceChoiceIsStoredAndTheExperiencedSkipTheFirstSegment) {
    bus().RegisterT<std::int32_t>(event::names::BattleTutorialEvent::NOVICE_CHOICE,
                                  framework::Callback<const std::int32_t&>([this](const std::int32_t& value) {
                                      trace.push_back(std::to_string(value));
                                  }));
    for (int choice : {1, 2}) {
        message::SCP_NoviceState reply;
        reply.set_novicestate(choice);
        Gateway().Send(ids::SCP_NoviceState, 0, reply);
        Step(0.1);
        EXPECT_EQ(Progress().noviceState(), choice);
        if (choice == 1) {
            EXPECT_TRUE(Progress().segments().empty()) << "a newcomer's progress is left as it is";
        }
    }
    ASSERT_EQ(Progress().segments().size(), 1u);
    EXPECT_EQ(Progress().segments()[0].id(), 0);
    ASSERT_EQ(Progress().segments()[0].stepid_size(), 1);
    EXPECT_EQ(Progress().segments()[0].stepid(0), -1);
    EXPECT_EQ(trace, (std::vector<std::string>{"1", "2"}));
}

}  // namespace
}  // namespace kestrow::app
