// Entering the hall in the whole client on the sample content, against the loopback hall server:
// what the hall state opens on top of home for the account it finds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "SyncInfo.pb.h"
#include "app/events/EventNames.h"
#include "app/ui/Purse.h"
#include "data/arsenal/ArsenalServices.h"
#include "data/base/AccountFaces.h"
#include "data/bonus/BonusServices.h"
#include "data/goods/GoodsServices.h"
#include "data/goods/InventoryServices.h"
#include "data/goods/ItemData.h"
#include "data/goods/WidgetFaces.h"
#include "data/mission/MissionServices.h"
#include "data/profession/ProfessionData.h"
#include "data/profession/ProfessionRecords.h"
#include "data/season/SeasonServices.h"
#include "data/shop/ShopData.h"
#include "data/shop/ShopPurchase.h"
#include "data/social/SocialServices.h"
#include "engine/audio/AudioSource.h"
#include "framework/events/EventManager.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/UIMediator.h"
#include "framework/registry/ViewBase.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/Reddot.h"
#include "hall/social/MailProxy.h"
#include "presentation/audio/AudioManager.h"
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

// The services the data model asks for as the hall's screens draw: the client serves each itself once
// it is in the hall (one served by test fixtures alone answers neutral values in a run, and logs).
TEST_F(HallEntryTest, TheHallServesEveryServiceItsDataModelAsksFor) {
    EnterHall(::kestrow::testing::HallTestServer::SnapshotFixture());
    const Client::CurrentScope current(loopback.client());
    struct Service {
        const char* name;
        bool (*served)();
    };
    // clang-format off
    const Service services[] = {
        {"own account",        [] { return data::OwnAccount() != nullptr; }},
        {"purse",              [] { return Purse() != nullptr; }},
        {"item holder",        [] { return data::ItemHolder() != nullptr; }},
        {"gun holder",         [] { return data::GunHolder() != nullptr; }},
        {"chip holder",        [] { return data::ChipHolder() != nullptr; }},
        {"profession exp",     [] { return data::ProfessionExpHolder() != nullptr; }},
        {"friend list",        [] { return data::FriendList() != nullptr; }},
        {"item store",         [] { return data::ItemStore() != nullptr; }},
        {"item inventory",     [] { return data::ItemInventory() != nullptr; }},
        {"gun store",          [] { return data::GunStore() != nullptr; }},
        {"profession store",   [] { return data::ProfessionStore() != nullptr; }},
        {"profession records", [] { return data::ProfessionRecords() != nullptr; }},
        {"profession names",   [] { return data::ProfessionNames() != nullptr; }},
        {"arsenal items",      [] { return data::ArsenalItems() != nullptr; }},
        {"chip carriers",      [] { return data::ChipCarriers() != nullptr; }},
        {"chip function lock", [] { return data::ChipFunctionLock() != nullptr; }},
        {"season standing",    [] { return data::SeasonStanding() != nullptr; }},
        {"account progress",   [] { return data::AccountProgress() != nullptr; }},
        {"daily missions",     [] { return data::DailyMissions() != nullptr; }},
        {"activity state",     [] { return data::ActivityState() != nullptr; }},
        {"metal quota",        [] { return data::MetalQuota() != nullptr; }},
        {"sign-in bonuses",    [] { return data::SignInBonuses() != nullptr; }},
        {"shop store",         [] { return data::ShopStore() != nullptr; }},
        {"shop purchase",      [] { return data::ShopPurchase() != nullptr; }},
        {"chat",               [] { return data::ChatService() != nullptr; }},
        {"currency fly",       [] { return data::CurrencyFly() != nullptr; }},
    };
    // clang-format on
    for (const Service& service : services) {
        EXPECT_TRUE(service.served()) << "nobody serves the " << service.name;
    }
    // Profession experience is named after its profession (a reward row, the tips).
    ASSERT_NE(data::ProfessionStore(), nullptr);
    const std::vector<const data::ProfessionData*> professions = data::ProfessionStore()->GetAllData();
    ASSERT_FALSE(professions.empty());
    const data::ProfessionData* profession = professions.front();
    data::ExpData exp;
    exp.SetData(profession->id(), 10);
    EXPECT_FALSE(exp.name().empty());
    EXPECT_EQ(exp.name(), profession->name());
}

// The hall's badges follow the counts the proxies send and the server pushes, its buttons click,
// a configured event plays its sound, and a tutorial step's request by message id reaches the
// server: the start-up's red-dot, event-action and tutorial-request modules at work.
TEST_F(HallEntryTest, BadgesCountWhatTheServerPushesAndTheHallSounds) {
    EnterHall(::kestrow::testing::HallTestServer::SnapshotFixture());
    auto badge = [this](std::string_view module, std::string_view id, std::string_view subname) {
        const auto* mediator = dynamic_cast<const framework::MediatorBase*>(
            loopback.registry().GetController(std::string(module)));
        const framework::ViewBase* view = mediator != nullptr ? mediator->viewComponent() : nullptr;
        for (hall::ReddotComponent* each :
             view != nullptr ? view->gameObject().GetComponentsInChildren<hall::ReddotComponent>(true)
                             : std::vector<hall::ReddotComponent*>{}) {
            if (each->module == id && each->subname == subname) {
                return each;
            }
        }
        return static_cast<hall::ReddotComponent*>(nullptr);
    };
    // The snapshot's two unread mails, then two more the server announces.
    hall::ReddotComponent* mail = badge("Navigation", "Menu", "Mail");
    hall::ReddotComponent* menu = badge("Navigation", "Menu", "");
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(mail->Count(), 2);
    loopback.server().PushReddot(message::Const::REDDOT_TYPE_MAIL, 2);
    ASSERT_TRUE(loopback.Until([&] { return mail->Count() == 4; }));
    EXPECT_GE(menu->Count(), 4) << "the menu counts the mails and the announcements";
    // Home shows its own: the friend request waiting.
    hall::ReddotComponent* friends = badge("Home", "Friends", "");
    ASSERT_NE(friends, nullptr);
    EXPECT_EQ(friends->Count(), 1);
    ASSERT_NE(friends->reddotObject.Get(), nullptr);
    EXPECT_TRUE(friends->reddotObject->activeSelf());

    auto* audio = loopback.registry().context().get<presentation::AudioManager>();
    ASSERT_NE(audio, nullptr);
    auto sounding = [audio] {
        return audio->clipSource() != nullptr && audio->clipSource()->oneShotsPlaying() > 0;
    };
    ASSERT_TRUE(loopback.Press("HomeView/BtnFriends"));
    EXPECT_TRUE(loopback.Until(sounding)) << "a hall button clicks";
    ASSERT_TRUE(loopback.Press("NavigationView/BtnBack"));
    ASSERT_TRUE(loopback.Until([&] { return Top() == "Home" && !sounding(); }));
    // A collected mail reward is one of the hall's configured event sounds.
    auto* mailbox = loopback.registry().GetProxy<hall::MailProxy>();
    ASSERT_NE(mailbox, nullptr);
    mailbox->SendMailRead(2);
    mailbox->SendReceiveReward(2);
    EXPECT_TRUE(loopback.Until(sounding)) << "the reward's event sound";

    const std::size_t asked = loopback.Requests(protocol::ids::SevenDaysBonusListRequest).size();
    loopback.registry().SendEventT<std::int32_t>(event::names::BattleTutorialEvent::SEND_MESSAGE,
                                                 protocol::ids::SevenDaysBonusListRequest);
    EXPECT_TRUE(loopback.Until(
        [&] { return loopback.Requests(protocol::ids::SevenDaysBonusListRequest).size() == asked + 1; }));
}

}  // namespace
}  // namespace kestrow::app
