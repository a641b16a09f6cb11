// The teaching battle's packets through the tutorial driver over a scripted battle connection on
// the manual clock: the command set built from its table rows, its confirmation (104) and the
// resend every 10 s, the step reports (105), and the bad input a server or a table can hand it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CSP_SendTeachCommandInfo.pb.h"
#include "CSP_UpdateTeach.pb.h"
#include "SCP_SendTeachCommandInfo.pb.h"
#include "config/rows/BattleRows.h"
#include "engine/Clock.h"
#include "framework/registry/GameFacade.h"
#include "net/clock/GameTimer.h"
#include "tests/app/login/LoginRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"
#include "tutorial/BattleTutorialProxy.h"

namespace kestrow::tutorial {
namespace {

namespace ids = ::kestrow::protocol::ids;

constexpr const char* kTeachCommandColumns =
    R"("columns": ["id:int", "requestType:int", "commandType:int", "commandDataType:string", "commandData:string"])";

void LoadTeachCommands(const std::string& rows) {
    const std::string json = std::string("{") + kTeachCommandColumns + R"(, "rows": [)" + rows + "]}";
    config::TableManager::LoadOneTableByContent<config::TableBattleTutorialRequestCommand>(
        tools::WriteTableText(json, "TableBattleTutorialRequestCommand"));
}

class TeachPacketsTest : public ::testing::Test, protected kestrow::testing::LoginRig {
protected:
    TeachPacketsTest() {
        network->Connections().RegisterConnection<kestrow::testing::ScriptedConnection>(
            net::Kind(net::EConnection::Gameplay), net::NetworkFactory::kKeepConfigure);
        network->Connect(net::EConnection::Gameplay, "10.0.0.2", 7101);
        Step(0.1);
        facade->RegisterProxy<BattleTutorialProxy>(
            std::make_shared<BattleTutorialProxy>(BattleTutorialProxy::Setup{.configCloseTutorial = false,
                                                                             .closeTutorial = false,
                                                                             .closeTutorialTip = false,
                                                                             .loader = nullptr,
                                                                             .states = Manager().states()}));
        driver = facade->GetProxy<BattleTutorialProxy>();
    }

    kestrow::testing::ScriptedConnection& Battle() { return Connection(net::EConnection::Gameplay); }
    void StepBattle(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) {
            Battle().Settle();
            Step(0.1);
        }
    }
    // Every command set sent, with its request id.
    std::vector<std::pair<int, message::CSP_SendTeachCommandInfo>> Sets() {
        std::vector<std::pair<int, message::CSP_SendTeachCommandInfo>> sets;
        for (const auto& sent : Battle().SentMessages()) {
            if (sent.msgType == ids::CSP_SendTeachCommandInfo) {
                sets.emplace_back(sent.requestId, message::CSP_SendTeachCommandInfo{});
                sets.back().second.ParseFromString(sent.body);
            }
        }
        return sets;
    }
    void Confirm(int requestId, std::int32_t requestType) {
        message::SCP_SendTeachCommandInfo done;
        done.set_requesttype(requestType);
        Battle().Send(ids::SCP_SendTeachCommandInfo, requestId, done);
        StepBattle(0.1);
    }

    kestrow::testing::TableScope commandTables;
    BattleTutorialProxy* driver = nullptr;
};

// One command per row of the set, in row order, with the row's numbers packed as floats; a row of
// another set stays out, and a set without rows goes out empty.
TEST_F(TeachPacketsTest, ACommandSetCarriesItsRowsInOrder) {
    LoadTeachCommands(
        R"([4, 1, 2, "position", "6,0,6"], [2, 1, 1, "player", "2, 0.5"], [3, 2, 0, "x", "9"])");
    driver->SendRequestCommands(1, nullptr);
    driver->SendRequestCommands(5, nullptr);
    StepBattle(0.1);
    const auto sets = Sets();
    ASSERT_EQ(sets.size(), 2u);
    const message::CSP_SendTeachCommandInfo& first = sets[0].second;
    EXPECT_EQ(first.requesttype(), 1);
    ASSERT_EQ(first.info_size(), 2);
    EXPECT_EQ(first.info(0).type(), 1);
    EXPECT_EQ(std::vector<float>(first.info(0).info().begin(), first.info(0).info().end()),
              (std::vector<float>{2.0f, 0.5f}));
    EXPECT_EQ(first.info(1).type(), 2);
    EXPECT_EQ(first.info(1).info_size(), 3);
    // type 1, packed 2.0 and 0.5: the command's exact bytes.
    EXPECT_EQ(first.info(0).SerializeAsString(),
              std::string("\x08\x01\x12\x08\x00\x00\x00\x40\x00\x00\x00\x3f", 12));
    EXPECT_EQ(sets[1].second.requesttype(), 5);
    EXPECT_EQ(sets[1].second.info_size(), 0);
}

// A confirmation for another type leaves the awaited set waiting; the matching one runs the
// callback once. A late confirmation ends every pending resend of its type: the set is not sent
// again and its callback never runs a second time.
TEST_F(TeachPacketsTest, AConfirmationEndsEveryPendingResendOfItsType) {
    LoadTeachCommands(R"([1, 3, 2, "position", "1,2,3"], [2, 5, 2, "position", "4,5,6"])");
    int calls = 0;
    driver->SendRequestCommands(5, [&calls] { ++calls; });
    StepBattle(0.1);
    const int firstId = Sets().back().first;
    Confirm(0, 3);
    EXPECT_EQ(calls, 0) << "a confirmation of another set";
    // The wait runs out: the set goes again under a new request id.
    StepBattle(10.2);
    ASSERT_EQ(Sets().size(), 2u);
    EXPECT_NE(Sets()[1].first, firstId);
    // The first request's confirmation comes late; the second's never comes.
    Confirm(firstId, 5);
    EXPECT_EQ(calls, 1);
    StepBattle(35.0);
    EXPECT_EQ(Sets().size(), 2u) << "the resend went on after the set was confirmed";
    Confirm(Sets()[1].first, 5);
    EXPECT_EQ(calls, 1);
}

// A set sent without a callback is still resent until answered, and a refused one is not resent.
TEST_F(TeachPacketsTest, AnUnansweredSetGoesAgainUntilAnsweredOrRefused) {
    LoadTeachCommands(R"([1, 1, 2, "position", "1,2,3"])");
    driver->SendRequestCommands(1, nullptr);
    StepBattle(20.5);
    ASSERT_EQ(Sets().size(), 3u);
    Battle().Refuse(Sets().back().first, 1);
    StepBattle(30.0);
    EXPECT_EQ(Sets().size(), 3u);
}

// The step report: the record's id (or 999 for the end) with the battle clock.
TEST_F(TeachPacketsTest, AStepReportCarriesItsStepAndTheServerTime) {
    const float sentAt = net::GameTimer::Instance().ServerTime();
    driver->SendRecordCommand(7);
    EXPECT_FALSE(driver->teachBattleEndSent());
    driver->SendRecordCommand(999);
    StepBattle(0.1);
    std::vector<std::int32_t> steps;
    for (const auto& sent : Battle().SentMessages()) {
        if (sent.msgType == ids::CSP_UpdateTeach) {
            message::CSP_UpdateTeach step;
            step.ParseFromString(sent.body);
            steps.push_back(step.teachstep());
            EXPECT_EQ(step.servertime(), sentAt);
        }
    }
    EXPECT_EQ(steps, (std::vector<std::int32_t>{7, 999}));
    EXPECT_TRUE(driver->teachBattleEndSent());
}

// The report reads its own client's battle clock, whichever client's registry is current when it
// goes: two clients in one process each report on their own clock.
TEST_F(TeachPacketsTest, AStepReportReadsItsOwnClientsClock) {
    const float own = net::GameTimer::Of(*facade).ServerTime();
    framework::GameFacade other;
    // Another client's registry with a clock of its own; this client's engine stays linked to its own.
    other.SetEngine(nullptr);
    facade->SetEngine(facade->engine());
    other.RegisterManager<net::GameTimer>(
        std::make_shared<net::GameTimer>(std::make_shared<engine::ManualClock>(own + 900.0)));
    {
        const framework::RegistryBase::CurrentScope current(&other);
        driver->SendRecordCommand(7);
    }
    StepBattle(0.1);
    int reports = 0;
    for (const auto& sent : Battle().SentMessages()) {
        if (sent.msgType == ids::CSP_UpdateTeach) {
            message::CSP_UpdateTeach step;
            step.ParseFromString(sent.body);
            EXPECT_EQ(step.servertime(), own);
            ++reports;
        }
    }
    EXPECT_EQ(reports, 1);
}

// A confirmation of a type no row names and no request asked for is logged and changes nothing;
// a row whose numbers are not decimal is refused when its table loads, named, and never sent,
// while the table's other rows load.
TEST_F(TeachPacketsTest, BadConfirmationsAndRowsAreRefusedAndNamed) {
    kestrow::testing::LogCapture log;
    LoadTeachCommands(R"([1, 1, 2, "position", "1,0x2,3"], [2, 1, 0, "player", "4"], [3, 1, 0, "x", "nan"])");
    EXPECT_EQ(
        log.CountContaining("TableBattleTutorialRequestCommand row 1: commandData \"1,0x2,3\" holds \"0x2\""),
        1u);
    EXPECT_EQ(log.CountContaining("TableBattleTutorialRequestCommand row 3"), 1u);
    int calls = 0;
    driver->SendRequestCommands(1, [&calls] { ++calls; });
    StepBattle(0.1);
    ASSERT_EQ(Sets().size(), 1u);
    ASSERT_EQ(Sets()[0].second.info_size(), 1);
    EXPECT_EQ(Sets()[0].second.info(0).type(), 0);
    Confirm(Sets()[0].first, 42);
    EXPECT_EQ(log.CountContaining("confirmed teaching request type 42, which no command names: refused"), 1u);
    EXPECT_EQ(calls, 0);
    Confirm(Sets()[0].first, 1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace kestrow::tutorial
