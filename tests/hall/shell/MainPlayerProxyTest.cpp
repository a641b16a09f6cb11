// The own account over a scripted gateway: records captured before the handlers (only the own
// uid's), level-ups once per level, gains and costs, the account's requests and replies, the
// snapshot parts it owns, the purse and account faces, and the kick-out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Avatar.pb.h"
#include "Battle.pb.h"
#include "Common.pb.h"
#include "KickOutPlayerReply.pb.h"
#include "Legion.pb.h"
#include "Player.pb.h"
#include "SyncInfo.pb.h"
#include "app/ui/Purse.h"
#include "data/base/AccountFaces.h"
#include "hall/shell/MainPlayerProxy.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::hall {
namespace {

namespace ids = protocol::ids;
namespace names = app::event::names;
namespace columns = data::testing::columns;
using data::testing::DataFixture;

constexpr std::int64_t kUid = 77;
// Event names as strings, ready to compare with the entries the listeners put in trace.
const std::string kInfo(names::HallPlayer::INFO_UPDATE);
const std::string kRecordReply(names::Season::BATTLE_RECORD_REPLY);

// Starts with 500 fund and 30 diamonds, the base for the sums in the tests: 500 + 20 gives 520,
// and 30 + 5 gives 35. Pass another uid to get a record of someone else.
message::PlayerInfo Record(std::int32_t level, std::int64_t exp = 0, std::int64_t uid = kUid) {
    message::PlayerInfo info;
    info.set_playeruid(uid);
    info.set_playername("Ada");
    info.set_player_level(level);
    info.set_exp_value(exp);
    info.set_fund(500);
    info.set_diamond(30);
    return info;
}

// For a CURRENCY gain smallType holds the currency; for Exp the tests pass 0.
message::GainModel Gained(message::Const::GainsType type, std::int32_t smallType, std::int64_t amount) {
    message::GainModel gain;
    gain.set_gainstype(type);
    gain.set_smalltype(smallType);
    gain.set_amount(amount);
    return gain;
}

// The bytes do not say which message they hold, so T must be the type that belongs to the request
// id looked up.
template <class T>
T BodyOf(const kestrow::testing::ScriptedConnection::Sent& sent) {
    T message;
    message.ParseFromString(sent.body);
    return message;
}

// Each test starts connected to the gateway and logged in as kUid, with the level tables loaded
// and an empty trace, but with no player record yet. Server messages go in through Push, Answer or
// PushRecord; the events they cause are read from trace in the order they were raised.
class MainPlayerProxyTest : public ::testing::Test, protected kestrow::testing::LoginRig {
protected:
    // The order matters: tables first, then a proxy made over them, then its links to the snapshot
    // hub, then the listeners, and the login last.
    MainPlayerProxyTest() {
        // Levels 1-6, 100 exp each; function 1 opens at level 5.
        DataFixture::Load<config::TablePlayerLevel>(columns::kTablePlayerLevel, R"(
            {"id": 1, "level": 1, "nextExp": 100}, {"id": 2, "level": 2, "nextExp": 100},
            {"id": 3, "level": 3, "nextExp": 100, "chestId": [11, 12], "chestExp": [10, 50]},
            {"id": 4, "level": 4, "nextExp": 100}, {"id": 5, "level": 5, "nextExp": 100},
            {"id": 6, "level": 6, "nextExp": 100})");
        DataFixture::Load<config::TableFunctionUnlock>(columns::kTableFunctionUnlock, R"(
            {"id": 1, "conditionType": 1, "conditionValue": 5})");
        // Made again over the tables.
        facade->RegisterProxy<MainPlayerProxy>(std::make_shared<MainPlayerProxy>(Manager().states()));
        // Account() looks up the registered proxy, so this has to follow the registration above;
        // done earlier, it would link the proxy that was just replaced.
        Account().ConnectHub(*facade->GetProxy<app::HallInfoProxy>());
        app::ConnectSnapshotOwners(*facade, *facade->GetProxy<app::HallInfoProxy>(), "MainPlayerProxy");
        for (std::string_view name :
             {names::HallPlayer::INFO_UPDATE, names::HallPlayer::SQUAD_CHANGED,
              names::HallPlayer::AVATAR_CHANGED, names::Season::BATTLE_RECORD_REPLY}) {
            bus().Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
        // This event carries the level, so it needs a typed listener. The level goes into the
        // trace entry, which lets a test tell one announcement for level 5 from separate ones for
        // 4 and 5.
        bus().RegisterT<std::int32_t>(
            names::HallPlayer::LEVEL_UP,
            framework::Callback<const std::int32_t&>(
                [this](const std::int32_t& level) { trace.push_back("LevelUp " + std::to_string(level)); }));
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        // Gives the connection a step to come up before the login reply is pushed through it.
        Step(0.1);
        AnswerLogin(kUid);
    }

    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }
    // A result of 0 accepts the login; any other value refuses it, even though the reply still
    // names a uid.
    void AnswerLogin(std::int64_t uid, int result = 0) {
        message::PlayerLoginReply reply;
        reply.set_result(result);
        reply.set_playeruid(uid);
        Push(ids::PlayerLoginReply, reply);
    }
    // Steps once after sending, so the handlers have run by the time this returns and callers can
    // check at once. A requestId of 0 is used for messages that answer no request.
    void Push(int id, const google::protobuf::Message& body, int requestId = 0) {
        Gateway().Send(id, requestId, body);
        Step(0.1);
    }
    // Answers the last request of `requestType` with `reply`.
    void Answer(int requestType, int replyType, const google::protobuf::Message& reply) {
        const auto request = Gateway().Last(requestType);
        // A failed ASSERT leaves only this helper, not the test that called it, so later checks in
        // that test still run and may fail as well.
        ASSERT_TRUE(request.has_value());
        // Carries the request's own id, which is what ties the reply to the waiting request.
        Push(replyType, reply, request->requestId);
    }
    // The carrier is just a reply with a player record in it. Records are picked up from other
    // replies too, as the legion reply in a test below shows.
    void PushRecord(const message::PlayerInfo& info) {
        message::CheatReply carrier;
        *carrier.mutable_playerinfo() = info;
        Push(ids::CheatReply, carrier);
    }
};

TEST_F(MainPlayerProxyTest, RecordsOfTheOwnUidAnnounceEachNewLevelOnce) {
    PushRecord(Record(4));  // the first record is never a level-up
    EXPECT_EQ(trace, (std::vector<std::string>{kInfo}));
    EXPECT_EQ(Account().data().level(), 4);
    EXPECT_EQ(Account().data().name(), "Ada");
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::FUND), 500);

    trace.clear();
    PushRecord(Record(5));
    PushRecord(Record(5));  // still above the level shown, but already announced
    // Two records give two info updates but one level-up, and the update comes before the level-up
    // it belongs to.
    EXPECT_EQ(trace, (std::vector<std::string>{kInfo, "LevelUp 5", kInfo}));

    trace.clear();
    // Moves the last shown level back from 5 to 4, so the same level 5 record counts as a rise
    // again.
    Account().SetLastLevel(4);  // the battle result re-aims before its exp
    PushRecord(Record(5));
    EXPECT_EQ(trace, (std::vector<std::string>{kInfo, "LevelUp 5"}));
}

TEST_F(MainPlayerProxyTest, AnotherPlayersRecordOrAnUnsetOneChangesNothing) {
    PushRecord(Record(4));
    trace.clear();
    // A legion reply carrying a member's record, and one without any record.
    message::LegionCreateReply other;
    *other.mutable_playerinfo() = Record(9, 0, kUid + 1);
    // Level 9 under uid 78: taking it in would change both the level and the id checked below.
    Push(ids::LegionCreateReply, other);
    // Here the record is absent. Reading it anyway would give uid 0 and level 0, so the handler
    // has to tell an unset record from an empty one.
    Push(ids::LegionCreateReply, message::LegionCreateReply());
    EXPECT_TRUE(trace.empty());
    EXPECT_EQ(Account().data().level(), 4);
    EXPECT_EQ(Account().data().id(), kUid);
}

TEST_F(MainPlayerProxyTest, ARefusedPlayerLoginNamesNoAccount) {
    // Result 3 refuses the login for uid 82, so the account keeps the 77 it got in the
    // constructor.
    AnswerLogin(kUid + 5, 3);
    EXPECT_EQ(Account().data().id(), kUid);
}

TEST_F(MainPlayerProxyTest, GainsAndCostsAnnounceOnceAndFloorAtZero) {
    PushRecord(Record(3, 0));
    trace.clear();

    google::protobuf::RepeatedPtrField<message::GainModel> gains;
    *gains.Add() = Gained(message::Const::Exp, 0, 250);  // 3 -> 5 with 50 left
    *gains.Add() = Gained(message::Const::CURRENCY, static_cast<int>(app::CurrencyType::DIAMOND), 5);
    Account().Gain(gains);
    // Level 3 needs 100 exp and level 4 another 100, so 250 passes both and leaves 50. The jump is
    // announced once, with the level reached, and the two gains share one info update. Unlike with
    // a record, the level-up comes first here.
    EXPECT_EQ(trace, (std::vector<std::string>{"LevelUp 5", kInfo}));
    EXPECT_EQ(Account().data().level(), 5);
    EXPECT_EQ(Account().data().exp(), 50);
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::DIAMOND), 35);

    trace.clear();
    PushRecord(Record(5, 50));  // the server confirms the level already announced
    // An empty list still announces an update, hence the second entry in the trace, and it raises
    // no level-up.
    Account().Gain(google::protobuf::RepeatedPtrField<message::GainModel>());
    EXPECT_EQ(trace, (std::vector<std::string>{kInfo, kInfo}));

    trace.clear();
    google::protobuf::RepeatedPtrField<message::GainModel> costs;
    *costs.Add() = Gained(message::Const::CURRENCY, static_cast<int>(app::CurrencyType::FUND), 900);
    Account().Cost(costs);
    // 500 less 900 stops at 0 instead of going to -400.
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::FUND), 0);
    EXPECT_EQ(trace, (std::vector<std::string>{kInfo}));
}

TEST_F(MainPlayerProxyTest, RenameAppliesOnlyASuccessfulReply) {
    PushRecord(Record(2));
    struct Case {
        int result;
        std::string expectedName;
        int calls;
    };
    int calls = 0;
    // The refused reply comes first, while the name is still Ada. After a success the name would
    // already be Grace, and a refusal wrongly applied would not show. The counter runs on across
    // both passes: 0, then 1.
    for (const Case& c : {Case{7, "Ada", 0}, Case{0, "Grace", 1}}) {
        Account().ChangeName("Grace", [&calls] { ++calls; });
        // Looked up in each pass, so each reply answers its own request and not the one before it.
        const auto request = Gateway().Last(ids::ChangeNameRequest);
        ASSERT_TRUE(request.has_value());
        EXPECT_EQ(BodyOf<message::ChangeNameRequest>(*request).userid(), kUid);
        message::ChangeNameReply reply;
        reply.set_result(c.result);
        reply.set_name("Grace");
        reply.set_changenametimes(1);
        Push(ids::ChangeNameReply, reply, request->requestId);
        EXPECT_EQ(Account().data().name(), c.expectedName) << c.result;
        EXPECT_EQ(calls, c.calls) << c.result;
    }
    EXPECT_EQ(Account().data().changeNameTimes, 1);
}

TEST_F(MainPlayerProxyTest, BuildRepliesWithoutTheBuildKeepTheStoredOne) {
    // Nothing is stored until the reply arrives; its build, profession 3 with consumable 41,
    // becomes the base for the second change.
    Account().ChangeBattleBuildProfession(3);
    message::ChangeBattleBuildReply reply;
    reply.mutable_buildinfo()->set_professionid(3);
    reply.mutable_buildinfo()->set_consumableid(41);
    Answer(ids::ChangeBattleBuildRequest, ids::ChangeBattleBuildReply, reply);
    EXPECT_EQ(Account().build().professionID(), 3);
    EXPECT_EQ(Account().build().consumableID(), 41);

    trace.clear();
    Account().ChangeBattleBuildConsumable(0);
    const auto request = Gateway().Last(ids::ChangeBattleBuildRequest);
    ASSERT_TRUE(request.has_value());
    const auto sent = BodyOf<message::ChangeBattleBuildRequest>(*request);
    // The request carries the whole build: the stored profession goes along with the changed
    // consumable, so the server is not sent an empty profession.
    EXPECT_EQ(sent.buildinfo().professionid(), 3);
    EXPECT_EQ(sent.buildinfo().consumableid(), 0);
    // This reply succeeds but holds no build. Copying its defaults would wipe the stored one, so
    // consumable 41 stays, and the 0 asked for is not applied either.
    Push(ids::ChangeBattleBuildReply, message::ChangeBattleBuildReply(), request->requestId);
    EXPECT_EQ(Account().build().consumableID(), 41);
    EXPECT_TRUE(trace.empty());
}

TEST_F(MainPlayerProxyTest, TheSnapshotFillsTheAccountsPartsAndAsksForTheBattleRecord) {
    message::SyncInfoReply snapshot;
    *snapshot.mutable_playerinfo() = Record(3, 20);
    snapshot.mutable_battlebuildinfo()->set_professionid(2);
    for (int id : {5, 2, 9}) {
        snapshot.mutable_avatarinfo()->add_id(id);
    }
    snapshot.mutable_avatarinfo()->set_selectedid(9);
    auto* chest = snapshot.add_receivedplayerlevelchests();
    chest->set_playerlevelid(3);
    // Chest indexes count from 0, so this marks the second of level 3's two chests (11 and 12) as
    // received; the first stays closed.
    chest->add_receivedchestindex(1);
    auto* segment = snapshot.add_segmentinfo();
    segment->set_id(0);
    segment->add_stepid(-1);

    // The request has to go out first, because Answer needs one to reply to.
    facade->GetProxy<app::HallInfoProxy>()->SyncInfoAll();
    Answer(ids::SyncInfoRequest, ids::SyncInfoReply, snapshot);

    EXPECT_EQ(Account().data().level(), 3);
    EXPECT_EQ(Account().build().professionID(), 2);
    EXPECT_EQ(Account().avatar().items().size(), 3u);
    EXPECT_EQ(Account().avatar().selectedID(), 9);
    ASSERT_EQ(Account().data().Seg_StepList().size(), 1u);
    const auto level = Account().GetLevelData(3);
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->chests().size(), 2u);
    EXPECT_FALSE(level->chests()[0]->isOpen());
    EXPECT_TRUE(level->chests()[1]->isOpen());
    // The list runs from the highest level down, so its front is level 6, the last row of the
    // table.
    EXPECT_EQ(Account().levelList().front()->level(), 6);
    // A level without a table row gives null, so callers have to check.
    EXPECT_EQ(Account().GetLevelData(40), nullptr);
    ASSERT_NE(Account().GetLockFunction(1), nullptr);
    // Function 1 needs level 5 and the account is at 3.
    EXPECT_TRUE(Account().GetLockFunction(1)->isLocked());
    // The snapshot itself sets off this request, and exactly one; the last part of the test
    // answers it.
    EXPECT_EQ(Gateway().Count(ids::BattleRecordRequest), 1);

    // A later snapshot without build or avatars keeps them; the locks are evaluated only once.
    PushRecord(Record(6));
    facade->GetProxy<app::HallInfoProxy>()->SyncInfoAll();
    Answer(ids::SyncInfoRequest, ids::SyncInfoReply, message::SyncInfoReply());
    EXPECT_EQ(Account().build().professionID(), 2);
    EXPECT_EQ(Account().avatar().selectedID(), 9);
    // The lock keeps the verdict from the first snapshot, taken at level 3, although level 6 now
    // meets its condition. Only triggerUnlock gives the newer answer.
    EXPECT_TRUE(Account().GetLockFunction(1)->isLocked());
    EXPECT_TRUE(Account().GetLockFunction(1)->triggerUnlock());

    message::BattleRecordReply record;
    record.add_records()->set_battletime(1000);
    trace.clear();
    Answer(ids::BattleRecordRequest, ids::BattleRecordReply, record);
    // The battle record raises its own event and no account update.
    EXPECT_EQ(trace, (std::vector<std::string>{kRecordReply}));
}

TEST_F(MainPlayerProxyTest, LevelChestAndPurchasePushesGainAndAvatarChoiceSelects) {
    PushRecord(Record(3));
    // Asks for the chest at index 0 of level 3.
    Account().PlayerLevelChestReceiveRequest(3, 0);
    message::PlayerLevelChestReceiveRep chest;
    chest.mutable_receivedchest()->set_playerlevelid(3);
    chest.mutable_receivedchest()->add_receivedchestindex(0);
    *chest.add_gains() = Gained(message::Const::CURRENCY, static_cast<int>(app::CurrencyType::FUND), 20);
    int received = 0;
    // Registered before the answer, as a later listener would miss the event.
    bus().RegisterT<message::PlayerLevelChestReceiveRep>(
        names::HallPlayer::ON_RECEIVE_CHEST,
        framework::Callback<const message::PlayerLevelChestReceiveRep&>(
            [&](const message::PlayerLevelChestReceiveRep&) { ++received; }));
    Answer(ids::PlayerLevelChestReceiveReq, ids::PlayerLevelChestReceiveRep, chest);
    EXPECT_TRUE(Account().GetLevelData(3)->chests()[0]->isOpen());
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::FUND), 520);
    EXPECT_EQ(received, 1);

    message::GainModelPush push;
    *push.add_gains() = Gained(message::Const::CURRENCY, static_cast<int>(app::CurrencyType::DIAMOND), 100);
    Push(ids::GainModelPush, push);  // no type: nothing
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::DIAMOND), 30);
    EXPECT_TRUE(boxes.empty());
    // The same message goes out again with its type set. The 100 diamonds count once, 30 to 130,
    // which shows the first push was dropped and not held back.
    push.set_type(message::Const::PURCHASE);
    Push(ids::GainModelPush, push);
    EXPECT_EQ(Account().GetCurrencyAmount(app::CurrencyType::DIAMOND), 130);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().message, "PURCHASE_CONFIRM_MESSAGE_ENERGY");

    // Choosing sends a request; the selection is read after the reply that confirms it.
    Account().ChangeAvatar(4);
    message::AvatarSelectReply avatar;
    avatar.set_id(4);
    Answer(ids::AvatarSelectRequest, ids::AvatarSelectReply, avatar);
    EXPECT_EQ(Account().avatar().selectedID(), 4);
}

TEST_F(MainPlayerProxyTest, ThePurseAndTheAccountFaceReadTheProxyWhileItIsRegistered) {
    PushRecord(Record(2));
    ASSERT_NE(app::Purse(), nullptr);
    EXPECT_EQ(app::Purse()->GetCurrencyAmount(app::CurrencyType::DIAMOND), 30);
    // Holding exactly the price is enough: 500 of 500 passes and 501 does not.
    EXPECT_TRUE(app::CanAfford(app::CurrencyType::FUND, 500));
    EXPECT_FALSE(app::CanAfford(app::CurrencyType::FUND, 501));
    ASSERT_NE(data::OwnAccount(), nullptr);
    EXPECT_EQ(data::OwnAccount()->data().level(), 2);

    // Both faces read through the registered proxy and keep no copy. Once it is gone the purse is
    // null, and CanAfford has to answer no instead of reading through it.
    facade->UnRegisterProxy<MainPlayerProxy>();
    EXPECT_EQ(app::Purse(), nullptr);
    EXPECT_FALSE(app::CanAfford(app::CurrencyType::FUND, 1));
}

TEST_F(MainPlayerProxyTest, AKickOutClosesTheConnectionsAndItsBoxQuits) {
    Push(ids::KickOutPlayerReply, message::KickOutPlayerReply());
    EXPECT_FALSE(network->IsConnected(net::EConnection::Gateway));
    // One box in all: closing the gateway must not add a lost-connection box to the kick-out's
    // own.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.back().title, "MSGBOX_PLAYER_BE_KICKED_OUT_TITLE");
    EXPECT_EQ(boxes.back().message, "MSGBOX_PLAYER_BE_KICKED_OUT_REPLY");
    EXPECT_FALSE(boxes.back().isSystem);
    // Marks the box as one that ends the run when it is answered.
    EXPECT_TRUE(boxes.back().endsRun);
}

}  // namespace
}  // namespace kestrow::hall
