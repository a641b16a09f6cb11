/*
 * Lets a test play the server by hand: it calls a proxy, then answers or refuses the last request
 * of that kind, and each of these helpers steps the client by 0.1 s before it returns. The free
 * functions build the records that go into such replies, with defaults for what a test does not
 * care about. The constructor brings everything up in a fixed order, from tables through proxies
 * and listeners to the login, and then empties `trace`. What the proxies do afterwards is read
 * from their data, the sent requests and `trace`.
 */
#pragma once
// The arsenal's proxies over a scripted gateway: the login rig with the gun and profession proxies
// made over small tables and connected to the hub, the gateway logged in as player 77, and a
// trace of the events the arsenal sends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "app/events/EventNames.h"
#include "data/goods/GoodsType.h"
#include "engine/GameObject.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"
#include "tests/hall/arsenal/ArsenalTables.h"

namespace kestrow::hall::testing {

namespace cols = data::testing::columns;
namespace ids = protocol::ids;
namespace names = app::event::names;
using data::testing::DataFixture;

// Every gun is of id 1 with two part slots, so tests tell guns apart by uid: `GunRecord(11, 3)` is
// gun 11 at level 3 with no exp, promote level 1 and no parts. The number of `parts` is not
// checked against the slots.
inline message::GunInfo GunRecord(std::int64_t uid, std::int32_t level, std::int32_t exp = 0,
                                  std::int32_t promote = 1, std::vector<std::int64_t> parts = {}) {
    message::GunInfo info;
    info.set_uniqueid(uid);
    info.set_gunid(1);
    info.set_gunlevel(level);
    info.set_gunpromotelevel(promote);
    info.set_exp(exp);
    info.set_gunpartslotnum(2);
    for (const std::int64_t part : parts) {
        info.add_parts(part);
    }
    return info;
}

inline message::GunPartInfo PartRecord(std::int64_t uid, std::int32_t partID, std::int32_t level = 1) {
    message::GunPartInfo info;
    info.set_uid(uid);
    info.set_partid(partID);
    info.set_level(level);
    return info;
}

inline message::ProfessionInfo ProfessionRecord(std::int32_t id, std::int32_t level, std::int64_t primary = 0,
                                                std::int64_t secondary = 0) {
    message::ProfessionInfo info;
    info.set_professionid(id);
    info.set_professionlevel(level);
    info.set_promote(1);
    // The build part is written only when a gun is given. With both at 0 the record has no build
    // at all, which protobuf tells apart from a build whose uids are 0; with only one given, the
    // other is written as 0.
    if (primary != 0 || secondary != 0) {
        info.mutable_professionbuildinfo()->set_primarygununiqueid(primary);
        info.mutable_professionbuildinfo()->set_secondgununiqueid(secondary);
    }
    return info;
}

inline message::ProfessionAccessory ChipRecord(std::int64_t uid, std::int32_t metaId,
                                               std::int32_t level = 1) {
    message::ProfessionAccessory chip;
    chip.set_uniqueid(uid);
    chip.set_metaid(metaId);
    chip.set_level(level);
    return chip;
}

// The parse result is not checked, so `T` must be the message type of the request that was sent.
template <class T>
T BodyOf(const kestrow::testing::ScriptedConnection::Sent& sent) {
    T message;
    message.ParseFromString(sent.body);
    return message;
}

// Inherited as protected so that a test class can derive from it next to `::testing::Test` and use
// the login rig's members directly.
class ArsenalRig : protected kestrow::testing::LoginRig {
public:
    static constexpr std::int64_t kUid = 77;

    ArsenalRig() {
        // The tables come first, since the proxies made next are built over them.
        LoadArsenalTables();
        // Made again over the tables, in the login's order around the hub.
        facade->RegisterProxy<GunProxy>(std::make_shared<GunProxy>());
        facade->RegisterProxy<ProfessionProxy>(std::make_shared<ProfessionProxy>());
        auto& hub = *facade->GetProxy<app::HallInfoProxy>();
        // The new proxies must be connected to the hub themselves; without this and the owners'
        // connection below, a snapshot would not reach them.
        Guns().ConnectHub(hub);
        Professions().ConnectHub(hub);
        app::ConnectSnapshotOwners(*facade, hub, "GunProxy");
        app::ConnectSnapshotOwners(*facade, hub, "ProfessionProxy");
        data::SetArsenalItems(items);
        for (std::string_view name :
             {names::HallPlayer::INFO_UPDATE, names::Gun::INFO_UPDATE, names::Gun::REFRESH,
              names::BattleTutorialEvent::GUN_LEVEL_EQUIP, names::Gun::STAGE_UP, names::Gun::DECOMPOSE,
              names::Gun::INFO_UPDATE_GUN_PART, names::Gun::PART_UNINSTALL,
              names::Gun::INFO_UPDATE_GUN_PART_UPGRADE, names::Profession::INFO_UPDATE,
              names::Profession::UNLOCKED, names::Profession::PROFESSION_LEVEL_UP,
              names::Profession::BUILD_CHANGED, names::Profession::SKILL_UNLOCKED,
              names::Profession::ACCESSORY_INFO_UPDATE, names::Profession::ACCESSORY_UPGRADE_SUCCESS,
              names::Profession::ACCESSORY_UPGRADE_FAILED, names::Profession::ACCESSORY_DECOMPOSED,
              names::HallPlayer::SQUAD_CHANGED}) {
            // `Short` cuts up to and including the first dot. A name without a dot stays whole,
            // because `npos + 1` wraps round to 0.
            bus().Register(name, framework::Callback<>([this, name] { trace.push_back(Short(name)); }));
        }
        // Events with a payload are registered by its type, and their entries carry the value, as
        // in "LevelUpMax 11" or "Profession.LevelUp 2".
        bus().RegisterT<std::int64_t>(
            names::Gun::LEVEL_UP_MAX,
            framework::Callback<const std::int64_t&>(
                [this](const std::int64_t& uid) { trace.push_back("LevelUpMax " + std::to_string(uid)); }));
        bus().RegisterT<std::int32_t>(
            names::Profession::LEVEL_UP,
            framework::Callback<const std::int32_t&>([this](const std::int32_t& id) {
                trace.push_back("Profession.LevelUp " + std::to_string(id));
            }));
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        // Lets the connection open before the login reply is pushed through it.
        Step(0.1);
        message::PlayerLoginReply login;
        login.set_playeruid(kUid);
        Push(ids::PlayerLoginReply, login);
        // The account's record, so that its currencies exist.
        message::CheatReply record;
        record.mutable_playerinfo()->set_playeruid(kUid);
        record.mutable_playerinfo()->set_player_level(1);
        Push(ids::CheatReply, record);
        // The login and the account record send events of their own; a test's trace starts empty
        // after them.
        trace.clear();
    }

    // "Event.Gun.InfoUpdate" as "Gun.InfoUpdate".
    static std::string Short(std::string_view name) { return std::string(name.substr(name.find('.') + 1)); }

    GunProxy& Guns() { return *facade->GetProxy<GunProxy>(); }
    ProfessionProxy& Professions() { return *facade->GetProxy<ProfessionProxy>(); }
    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }

    // Request id 0 stands for a message the server sends unasked; `Answer` passes the id of the
    // request it replies to. After the step, the effects can be checked at once.
    void Push(int id, const google::protobuf::Message& body, int requestId = 0) {
        Gateway().Send(id, requestId, body);
        Step(0.1);
    }
    // Answers the last request of `requestType` with `reply`.
    void Answer(int requestType, int replyType, const google::protobuf::Message& reply) {
        // Only the latest request of the kind is answered: after two level-ups in a row, the first
        // stays open. If none was sent, the test fails here and nothing is pushed.
        const auto request = Gateway().Last(requestType);
        ASSERT_TRUE(request.has_value()) << requestType;
        Push(replyType, reply, request->requestId);
    }
    void Refuse(int requestType, int result = 7) {
        const auto request = Gateway().Last(requestType);
        ASSERT_TRUE(request.has_value()) << requestType;
        // The refusal names only the request's id and the result, so unlike `Answer` it needs no
        // reply type.
        Gateway().Refuse(request->requestId, result);
        Step(0.1);
    }
    // The snapshot through the hub.
    void Snapshot(const message::SyncInfoReply& snapshot) {
        // Sends the request that `Answer` then looks up; a snapshot is delivered as the reply to
        // it, not as an unasked push.
        facade->GetProxy<app::HallInfoProxy>()->SyncInfoAll();
        Answer(ids::SyncInfoRequest, ids::SyncInfoReply, snapshot);
    }

    data::testing::RecordingLogger& log() { return *m_logger; }

    // Handed to the arsenal in the constructor and shared with it, so a test can change the stock
    // here or read what a reply did to it.
    std::shared_ptr<data::testing::FakeItems> items = std::make_shared<data::testing::FakeItems>();

private:
    // Created with the members, before the constructor body, so it is there when the tables load.
    // The game object owns the component; this is only a pointer to it.
    data::testing::RecordingLogger* m_logger =
        &engine::GameObject::Create("Logger").AddComponent<data::testing::RecordingLogger>();
};

inline message::GainModel Goods(data::GoodsType kind, std::int32_t sub, std::int64_t amount,
                                std::int64_t uid = 0) {
    // `Gain` takes the kind as a plain number and has no uid, so the uid is added afterwards; it
    // stays 0 for goods without one.
    message::GainModel gain = data::testing::Gain(static_cast<int>(kind), sub, amount);
    gain.set_uniqueid(uid);
    return gain;
}

}  // namespace kestrow::hall::testing
