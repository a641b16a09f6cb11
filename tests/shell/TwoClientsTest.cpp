// Two whole clients in one process, stepped frame by frame on one thread against one loopback
// hall server, each with its own data folder and account: what one does stays in it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SyncInfo.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/modules/MessageBoxModule.h"
#include "engine/Object.h"
#include "engine/Preferences.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/Client.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::app {
namespace {

namespace ids = ::kestrow::protocol::ids;
using ::kestrow::testing::HallTestServer;
using ::kestrow::testing::LoopbackHallClient;

// A body-less event of the table that nothing else sends in the hall.
constexpr auto kTwoClientsPing = app::event::names::Gun::REFRESH;

// The texts of the message boxes showing in that client.
std::vector<std::string> TwoClientsShownBoxes(LoopbackHallClient& loopback) {
    const Client::CurrentScope current(loopback.client());
    std::vector<std::string> shown;
    for (const MessageBox* box : engine::Object::FindObjectsOfType<MessageBox>()) {
        if (box->isShowing()) {
            shown.push_back(box->strMessage());
        }
    }
    return shown;
}

class TwoClientsInOneProcess : public ::testing::Test {
protected:
    TwoClientsInOneProcess() {
        server.ServeGateway();
        // Each player's snapshot names that player, so each client shows whose account it has.
        server.Handle(ids::SyncInfoRequest, [this](const HallTestServer::Received& received) {
            message::SyncInfoReply snapshot = HallTestServer::SnapshotFixture();
            const std::int64_t uid = server.PlayerOf(received);
            snapshot.mutable_playerinfo()->set_playeruid(uid);
            snapshot.mutable_playerinfo()->set_playername("Player" + std::to_string(uid));
            return std::vector{HallTestServer::Answer::Of(ids::SyncInfoReply, snapshot)};
        });
        for (auto* loopback : {&first, &second}) {
            loopback->Start({.boot = LoopbackHallClient::Boot::WholeClient,
                             .contentFolder = KESTROW_SAMPLE_CONTENT_DIR,
                             .device = loopback == &first ? "device-first" : "device-second"});
        }
    }

    // One frame of each, alternately, until `done`.
    bool Both(const std::function<bool()>& done) {
        return ::kestrow::testing::PumpUntil(
            [this] {
                first.Frame();
                second.Frame();
            },
            done);
    }
    void BothFrames(int n) {
        for (int i = 0; i < n; ++i) {
            first.Frame();
            second.Frame();
        }
    }
    static const data::MainPlayerData& Account(LoopbackHallClient& loopback) {
        return loopback.registry().GetProxy<hall::MainPlayerProxy>()->data();
    }

    HallTestServer server;  // outlives both clients
    LoopbackHallClient first{server};
    LoopbackHallClient second{server};
};

TEST_F(TwoClientsInOneProcess, EachSeesOnlyItsOwnAccountEventsPreferencesAndBoxes) {
    ASSERT_TRUE(Both([&] { return first.InHall() && second.InHall(); }));

    // Accounts: each its own player, as the server knows it by its device.
    const std::int64_t firstUid = Account(first).id();
    const std::int64_t secondUid = Account(second).id();
    EXPECT_NE(firstUid, 0);
    EXPECT_NE(firstUid, secondUid);
    EXPECT_EQ(Account(first).name(), "Player" + std::to_string(firstUid));
    EXPECT_EQ(Account(second).name(), "Player" + std::to_string(secondUid));

    // Events: a handler on one bus hears that client's sends only.
    int heardByFirst = 0;
    const framework::Callback<> onPing([&heardByFirst] { ++heardByFirst; });
    first.registry().GetManager<framework::EventManager>()->Register(kTwoClientsPing, onPing);
    second.registry().SendEvent(kTwoClientsPing);
    EXPECT_EQ(heardByFirst, 0);
    first.registry().SendEvent(kTwoClientsPing);
    EXPECT_EQ(heardByFirst, 1);
    first.registry().GetManager<framework::EventManager>()->UnRegister(kTwoClientsPing, onPing);

    // Preferences: each client's own, in its own data folder.
    first.prefs().SetString("TWO_CLIENTS_KEY", "first");
    EXPECT_FALSE(second.prefs().HasKey("TWO_CLIENTS_KEY"));
    EXPECT_NE(first.prefs().file(), second.prefs().file());
    EXPECT_TRUE(first.prefs().Save());
    EXPECT_TRUE(second.prefs().Save());
    engine::Preferences reread(second.prefs().file());
    reread.Load();
    EXPECT_FALSE(reread.HasKey("TWO_CLIENTS_KEY"));

    // Boxes: a box shown in one client shows there alone; the other keeps running in the hall.
    ASSERT_TRUE(TwoClientsShownBoxes(first).empty());
    ASSERT_TRUE(TwoClientsShownBoxes(second).empty());
    {
        const Client::CurrentScope current(first.client());
        event::MessageBox::Show(first.client().registry().context(), "TWO_CLIENTS_TITLE",
                                "shown in the first client");
    }
    BothFrames(10);
    EXPECT_EQ(TwoClientsShownBoxes(first), std::vector<std::string>{"shown in the first client"});
    EXPECT_TRUE(TwoClientsShownBoxes(second).empty());
    EXPECT_TRUE(first.InHall());
    EXPECT_TRUE(second.InHall());
}

TEST_F(TwoClientsInOneProcess, OneKickedOutOrDroppedLeavesTheOtherInTheHall) {
    ASSERT_TRUE(Both([&] { return first.InHall() && second.InHall(); }));
    const std::int64_t secondUid = Account(second).id();

    // The server kicks the second player out: the failure box shows in that client only.
    ASSERT_TRUE(server.KickOut(secondUid));
    ASSERT_TRUE(Both([&] { return !TwoClientsShownBoxes(second).empty(); }));
    EXPECT_TRUE(TwoClientsShownBoxes(first).empty());
    // Then it drops the connection; the first keeps its own and stays in the hall, frame after frame.
    ASSERT_TRUE(server.Drop(secondUid));
    BothFrames(90);
    EXPECT_TRUE(first.InHall());
    EXPECT_TRUE(TwoClientsShownBoxes(first).empty());
    EXPECT_EQ(server.peer().Open(), 1) << "only the first client's connection is left";
    EXPECT_GT(first.framesRun(), 90);
}

}  // namespace
}  // namespace kestrow::app
