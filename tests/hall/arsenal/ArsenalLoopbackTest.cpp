// The arsenal against the loopback hall server over TCP, on the sample tables: the login's
// proxies take the snapshot's guns, parts, chips and professions, a gun is levelled with exp
// cards, a refused level-up changes nothing, a part is installed, upgraded and taken off, and a
// stage-up spends the weakest spare gun.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/events/EventNames.h"
#include "config/table/TableManager.h"
#include "data/goods/GoodsFactory.h"
#include "data/goods/ItemData.h"
#include "engine/Application.h"
#include "framework/events/EventManager.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/GunStageUpModule.h"
#include "hall/arsenal/GunUpgradeModule.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/Client.h"
#include "tests/data/AccountFakes.h"
#include "tests/hall/arsenal/screens/ScreensFixture.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/LoopbackHallClient.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
using Fixture = ::kestrow::testing::HallTestServer::ArsenalFixture;
using Trace = std::vector<std::string>;

// Runs each test with a real client and server talking over TCP. Requests therefore finish some
// frames after they are sent, and the tests wait with `Until` instead of checking straight after a
// call. The members are initialised in the order they are declared, so the client is already
// started when the constructor body loads the tables and registers the listeners.
class ArsenalLoopbackTest : public ::testing::Test {
protected:
    ArsenalLoopbackTest() {
        config::TableManager::instance()->Init();
        auto& bus = *framework::EventManager::sharedInstance();
        for (std::string_view name : {names::HallPlayer::INFO_UPDATE, names::Gun::INFO_UPDATE,
                                      names::Gun::REFRESH, names::BattleTutorialEvent::GUN_LEVEL_EQUIP}) {
            // The lambda copies `name`, since the loop variable is gone after each pass while the
            // listener goes on being called.
            bus.Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
        // This event carries the gun's uid, so it needs the typed registration, and its trace
        // entry has the uid appended to tell which gun reached the maximum.
        bus.RegisterT<std::int64_t>(names::Gun::LEVEL_UP_MAX,
                                    framework::Callback<const std::int64_t&>([this](const std::int64_t& uid) {
                                        trace.push_back("LevelUpMax " + std::to_string(uid));
                                    }));
        // The item owner's part: the fixture's exp cards.
        cards->items[1001] = data::GoodsFactory::Create<data::ItemData>(1001, 10);
    }
    bool Until(const std::function<bool()>& done) { return loopback.Until(done); }
    // A failed ASSERT in here leaves only this helper and not the test that called it, so a failed
    // login shows up first and later failures in the same test follow from it.
    void EnterHall() {
        ASSERT_TRUE(loopback.EnterHall());
        // The fake holder goes in once the login is over, so it is the one in place when the
        // test's own requests are answered.
        data::SetItemHolder(cards);
        // Drops the events the login and its snapshot sent; the tests compare the whole trace and
        // expect only what their own actions cause.
        trace.clear();
    }
    // Looked up at each call and not kept, because every login registers new proxies. It is
    // dereferenced unchecked, so call it after `EnterHall`.
    GunProxy& Guns() { return *facade->GetProxy<GunProxy>(); }
    ProfessionProxy& Professions() { return *facade->GetProxy<ProfessionProxy>(); }
    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }
    // The ids of the requests of these kinds the server received from `from` on, in order.
    std::vector<int> Received(std::size_t from, std::initializer_list<int> kinds) {
        std::vector<int> seen;
        // One copy of the list for the whole loop, as the server's thread may add messages while
        // the test reads. A `from` at or past the end gives an empty result.
        const auto messages = server.peer().ReceivedMessages();
        for (std::size_t i = from; i < messages.size(); ++i) {
            if (std::find(kinds.begin(), kinds.end(), messages[i].msgType) != kinds.end()) {
                seen.push_back(messages[i].msgType);
            }
        }
        return seen;
    }

    Trace trace;  // before the client: its tear-down may still send
    // Shared with the data layer through `SetItemHolder`, so a count changed by a reply can be
    // read here. The constructor puts in ten cards of id 1001, the stock from which the tests
    // subtract.
    std::shared_ptr<data::testing::FakeItemHolder> cards = std::make_shared<data::testing::FakeItemHolder>();
    ::kestrow::testing::LoopbackHallClient loopback;
    // Starting the client is this member's initialiser, so `loopback` has to stay declared above
    // it, and `facade`, which is taken from the client, below it.
    app::Client& client = loopback.Start({.contentFolder = KESTROW_SAMPLE_CONTENT_DIR});
    ::kestrow::testing::HallTestServer& server = loopback.server();
    std::shared_ptr<engine::ManualClock> clock = loopback.clock();
    framework::GameFacade* facade = &client.registry();
};

TEST_F(ArsenalLoopbackTest, TheSnapshotFillsTheArsenalThenExpCardsLevelAGun) {
    EnterHall();
    ASSERT_EQ(Guns().guns().size(), 3u);
    EXPECT_EQ(Guns().GetData(Fixture::kFittedGun)->partUIDs(),
              (std::vector<std::int64_t>{Fixture::kFittedPart}));
    EXPECT_NE(Guns().GetGunPartData(Fixture::kLoosePart), nullptr);
    EXPECT_EQ(Professions().GetOwnProfessions().size(), 2u);
    EXPECT_EQ(Professions().GetData(1)->primaryGunUID(), Fixture::kPrimaryGun);
    EXPECT_EQ(Professions().accessories().size(), 3u);
    EXPECT_EQ(Professions().GetChip(Fixture::kChipOfFirst)->equipedProfessionID(), 1);
    EXPECT_EQ(Guns().GetAllSorted().front()->uid(), Fixture::kPrimaryGun) << "profession 1's primary leads";

    // The pointer is kept across the replies below, so the test also relies on the proxy updating
    // the gun's record in place.
    const data::GunData* gun = Guns().GetData(Fixture::kPrimaryGun);
    ASSERT_EQ(gun->level(), 2);
    // Each card is worth one level here: three cards take the gun from level 2 to 5 and leave 10 -
    // 3 = 7 on the holder.
    Guns().LevelUp(Fixture::kPrimaryGun, 1001, 3);
    ASSERT_TRUE(Until([gun] { return gun->level() == 5; }));
    EXPECT_EQ(cards->items[1001]->amount(), 7);
    // The comparison covers order and number, so an event sent twice or one more event fails it
    // too. Level 5 is not the last, hence no `LevelUpMax` entry.
    EXPECT_EQ(trace, (Trace{"Event.HallPlayer.InfoUpdate", "Event.Gun.InfoUpdate", "Event.Gun.Refresh",
                            "Event.Tutorial.Gun_Level_Equip"}));

    // To the last level: the maximum is announced with the gun's uid.
    trace.clear();
    Guns().LevelUp(Fixture::kPrimaryGun, 1001, 1);
    ASSERT_TRUE(Until([gun] { return gun->level() == 6; }));
    // The maximum is announced after the refresh and before the tutorial event, so a listener to
    // it finds the gun list already refreshed.
    EXPECT_EQ(trace, (Trace{"Event.HallPlayer.InfoUpdate", "Event.Gun.InfoUpdate", "Event.Gun.Refresh",
                            "LevelUpMax " + std::to_string(Fixture::kPrimaryGun),
                            "Event.Tutorial.Gun_Level_Equip"}));
}

TEST_F(ArsenalLoopbackTest, ARefusedLevelUpChangesNothing) {
    EnterHall();
    // Replaces the handler for this one request kind; the login and everything else are still
    // served as before.
    server.RefuseRequests(ids::GunUpgradeRequest, 3);
    const std::size_t before = server.peer().ReceivedMessages().size();
    Guns().LevelUp(Fixture::kPrimaryGun, 1001, 3);
    // A refusal leaves nothing on the client to wait for, so the test first waits until the
    // request has reached the server. Without this, the checks below could pass before anything
    // was sent.
    ASSERT_TRUE(Until([&] {
        for (std::size_t i = before; i < server.peer().ReceivedMessages().size(); ++i) {
            if (server.peer().ReceivedMessages()[i].msgType == ids::GunUpgradeRequest) {
                return true;
            }
        }
        return false;
    }));
    // The refusal's status and a few frames more.
    for (int i = 0; i < 25; ++i) {
        // 25 frames of 0.02 s give the client half a second on its manual clock to take in the
        // refusal.
        clock->Advance(0.02);
        client.engine().Frame();
    }
    EXPECT_EQ(Guns().GetData(Fixture::kPrimaryGun)->level(), 2);
    EXPECT_EQ(cards->items[1001]->amount(), 10);
    EXPECT_TRUE(trace.empty()) << ::testing::PrintToString(trace);
}

// The level-up screen: a card held 0.55 s flows into the preview and, once released and filled
// in, one level-up request carries the charged count; the reply's level lands on the gun and the
// cards' count on the item owner.
TEST_F(ArsenalLoopbackTest, ACardHeldOnTheLevelUpScreenSendsOneRequestWithTheChargedCount) {
    EnterHall();
    auto inventory = std::make_shared<hall::testing::FakeInventory>();
    // The inventory gets the same item record as the holder, so the screen and the reply handling
    // work on one count.
    inventory->items[1001] = cards->items[1001];
    data::SetItemInventory(inventory);
    auto& view = engine::GameObject::Create("GunUpgradeView").AddComponent<GunUpgradeView>();
    view.SetContent(Fixture::kPrimaryGun);
    int charged = 0;
    // Counts the cards as the hold charges them; the total depends on the screen's timing, so the
    // expectations below are worked out from it instead of from a fixed number.
    view.mCardProcess.onCostCard = [&] { ++charged; };
    const std::size_t before = server.peer().ReceivedMessages().size();

    view.mCardProcess.UseBegin(1001);
    ASSERT_TRUE(view.mCardProcess.isProcessing);
    for (int i = 0; i < 28; ++i) {  // 0.56 s
        clock->Advance(0.02);
        client.engine().Frame();
    }
    view.mCardProcess.UseEnd(1001);
    // With no card charged the expected level would be 2, which the gun already has, and the wait
    // below would end at once without proving anything.
    ASSERT_GT(charged, 0);
    const data::GunData* gun = Guns().GetData(Fixture::kPrimaryGun);
    // One level per card up to the last level, 6: three cards give 5, while five would give 7 and
    // are capped at 6.
    const std::int32_t expected = std::min(2 + charged, 6);
    ASSERT_TRUE(Until([&] { return gun->level() == expected; }));
    std::vector<std::int32_t> counts;
    const auto messages = server.peer().ReceivedMessages();
    for (std::size_t i = before; i < messages.size(); ++i) {
        const auto& received = messages[i];
        if (received.msgType == ids::GunUpgradeRequest) {
            const auto request = ::kestrow::testing::Parse<message::GunUpgradeRequest>(received);
            EXPECT_EQ(request.costexpid(), 1001);
            counts.push_back(request.costexpcount());
        }
    }
    // Checks the number of requests as well as the count: three charged cards must arrive as {3},
    // not as {1, 1, 1}.
    EXPECT_EQ(counts, std::vector<std::int32_t>{charged});
    EXPECT_EQ(cards->items[1001]->amount(), 10 - charged);
    EXPECT_FALSE(view.mCardProcess.isProcessing);
    // The inventory is set outside the fixture and would outlast it, so it is taken back for the
    // tests that follow.
    data::SetItemInventory({});
}

TEST_F(ArsenalLoopbackTest, APartIsInstalledUpgradedAndTakenOff) {
    EnterHall();
    const std::size_t before = server.peer().ReceivedMessages().size();
    // Read before the upgrade so that its cost can be checked as a difference, whatever amount the
    // snapshot gave.
    const std::int64_t partExp = Account().data().gunPartExp();
    const data::GunData* gun = Guns().GetData(Fixture::kSpareGun);
    ASSERT_NE(gun, nullptr);
    ASSERT_TRUE(gun->partUIDs().empty());

    // The three requests build on each other: the upgrade names the gun that the part was just
    // installed on, and the removal needs it there. Each is sent only after the effect of the one
    // before has been seen.
    Guns().GunPartInstallRequest(Fixture::kSpareGun, Fixture::kLoosePart);
    // The gun is looked up again on every poll, so the wait does not depend on the pointer taken
    // before the reply.
    ASSERT_TRUE(Until([&] { return Guns().GetData(Fixture::kSpareGun)->partUIDs().size() == 1; }));
    EXPECT_EQ(Guns().GetData(Fixture::kSpareGun)->partUIDs().front(), Fixture::kLoosePart);
    EXPECT_TRUE(Guns().GetGunPartData(Fixture::kLoosePart)->isEquiped());

    Guns().GunPartUpgradeRequest(Fixture::kSpareGun, Fixture::kLoosePart);
    ASSERT_TRUE(Until([&] { return Guns().GetGunPartData(Fixture::kLoosePart)->level() == 2; }));
    EXPECT_EQ(Account().data().gunPartExp(), partExp - 50) << "the upgrade's cost";

    Guns().GunPartUninstallRequest(Fixture::kSpareGun, Fixture::kLoosePart);
    ASSERT_TRUE(Until([&] { return Guns().GetData(Fixture::kSpareGun)->partUIDs().empty(); }));
    // The part's level must survive the removal: it still reads 2, and only its equipped state
    // goes back.
    const auto part = Guns().GetGunPartData(Fixture::kLoosePart);
    ASSERT_NE(part, nullptr) << "a part taken off stays the player's";
    EXPECT_EQ(part->level(), 2);
    EXPECT_FALSE(part->isEquiped());
    // Exactly one request of each kind, in the order of the calls; a repeated or reordered one
    // fails here.
    EXPECT_EQ(Received(before, {ids::GunPartInstallRequest, ids::GunPartUpgradeRequest,
                                ids::GunPartUninstallRequest}),
              (std::vector<int>{ids::GunPartInstallRequest, ids::GunPartUpgradeRequest,
                                ids::GunPartUninstallRequest}));
    EXPECT_TRUE(server.Unhandled().empty());
}

// The stage-up screen picks the weakest spare gun of the stage (the level-1 sniper, below both
// spare rifles); the server spends it and raises the gun into its next stage.
TEST_F(ArsenalLoopbackTest, AStageUpSpendsTheWeakestSpareGun) {
    using Spare = ::kestrow::testing::HallTestServer::SpareGunsFixture;
    // Has to come before `EnterHall`, because the snapshot is fetched during the login.
    server.ServeGateway(::kestrow::testing::HallTestServer::NamedSnapshot("spare-guns"));
    EnterHall();
    ASSERT_EQ(Guns().guns().size(), 6u);
    const data::GunData* gun = Guns().GetData(Spare::kStageUpGun);
    ASSERT_TRUE(gun->needStageUp());
    // With a cost of one gun, a single press of the add button is enough to fill the selection.
    ASSERT_EQ(gun->stageUpCostGunCount(), 1);
    auto& view = engine::GameObject::Create("GunStageUpView").AddComponent<GunStageUpView>();
    view.gunUID = Spare::kStageUpGun;
    // The gun's uid is set first, as the screen is reset for the gun it names.
    view.ResetUI();
    view.OnSelectGun(nullptr);  // the add button: the weakest spare gun
    EXPECT_EQ(view.selectedGuns(), std::vector<std::int64_t>{Fixture::kSpareGun});
    const std::size_t before = server.peer().ReceivedMessages().size();
    view.OnClickStageUp();
    // Two waits, because the spent gun's removal and the new stage are separate changes on the
    // client; neither is assumed to come first.
    ASSERT_TRUE(Until([&] { return Guns().GetData(Fixture::kSpareGun) == nullptr; }));
    ASSERT_TRUE(Until([&] { return Guns().GetData(Spare::kStageUpGun)->stage() == 2; }));
    EXPECT_EQ(Guns().GetData(Spare::kStageUpGun)->level(), 4);
    EXPECT_NE(Guns().GetData(Spare::kLevelOneRifle), nullptr);
    EXPECT_NE(Guns().GetData(Spare::kLevelTwoRifle), nullptr);
    const auto messages = server.peer().ReceivedMessages();
    // One inner list per request, so one request spending two guns, {{a, b}}, can be told from two
    // requests spending one each, {{a}, {b}}.
    std::vector<std::vector<std::int64_t>> spent;
    for (std::size_t i = before; i < messages.size(); ++i) {
        if (messages[i].msgType == ids::GunStageUpgradeRequest) {
            const auto request = ::kestrow::testing::Parse<message::GunStageUpgradeRequest>(messages[i]);
            EXPECT_EQ(request.uniqueid(), Spare::kStageUpGun);
            spent.emplace_back(request.costgunuid().begin(), request.costgunuid().end());
        }
    }
    EXPECT_EQ(spent, std::vector<std::vector<std::int64_t>>{{Fixture::kSpareGun}});
    EXPECT_TRUE(server.Unhandled().empty());
}

}  // namespace
}  // namespace kestrow::hall
