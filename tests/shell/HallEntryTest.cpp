// Entering the hall in the whole client on the sample content, against the loopback hall server:
// what the hall state opens on top of home for the account it finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SyncInfo.pb.h"
#include "framework/events/EventManager.h"
#include "framework/registry/UIMediator.h"
#include "framework/ui/StackProxy.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

class HallEntryTest : public ::testing::Test {
protected:
    ~HallEntryTest() override {
        if (framework::EventManager* bus = framework::EventManager::instance()) {
            bus->UnRegisterT<std::string>(framework::ModuleEvent::Open, m_onOpen);
        }
    }
    // Logs the stored visitor in with this snapshot and frames on until the hall has settled.
    void EnterHall(const message::SyncInfoReply& snapshot) {
        loopback.Start({.boot = ::kestrow::testing::LoopbackHallClient::Boot::WholeClient,
                        .snapshot = snapshot,
                        .contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
        framework::EventManager::instance()->RegisterT<std::string>(framework::ModuleEvent::Open, m_onOpen);
        ASSERT_TRUE(loopback.EnterHall());
        loopback.Frames(30);
    }
    int Opened(const std::string& id) const {
        int n = 0;
        for (const std::string& each : opened) {
            n += each == id ? 1 : 0;
        }
        return n;
    }
    std::string Top() {
        auto* stack = loopback.registry().GetProxy<framework::StackProxy>();
        return stack != nullptr ? stack->GetTopModule() : std::string();
    }

    std::vector<std::string> opened;  // before the client: its tear-down may still close one
    ::kestrow::testing::LoopbackHallClient loopback;

private:
    framework::Callback<const std::string&> m_onOpen{[this](const std::string& id) { opened.push_back(id); }};
};

TEST_F(HallEntryTest, ANewAccountIsAskedForANameOnceOverHome) {
    message::SyncInfoReply snapshot = ::kestrow::testing::HallTestServer::SnapshotFixture();
    snapshot.mutable_playerinfo()->set_changenametimes(0);
    EnterHall(snapshot);
    EXPECT_EQ(Opened("Home"), 1);
    EXPECT_EQ(Opened("ChangeName"), 1);
    EXPECT_EQ(Top(), "ChangeName");
}

TEST_F(HallEntryTest, AnAccountThatHasRenamedGoesStraightHome) {
    message::SyncInfoReply snapshot = ::kestrow::testing::HallTestServer::SnapshotFixture();
    snapshot.mutable_playerinfo()->set_changenametimes(1);
    EnterHall(snapshot);
    EXPECT_EQ(Opened("ChangeName"), 0);
    EXPECT_EQ(Top(), "Home");
}

}  // namespace
}  // namespace kestrow::app
