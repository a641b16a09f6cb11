/*
 * Sets up the arsenal's data side for tests without a real server: small tables are loaded,
 * proxies are built over them, and a scripted gateway plays the server. A test sends a request
 * through a proxy, then calls Answer or Refuse, which look up the latest request of that type and
 * reply under its id. Push covers messages that nobody asked for. Each of these steps the clock,
 * so results can be checked on the next line. The record builders make server messages whose ids
 * fit the tables, and the events raised on the way collect in a trace the tests compare.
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
#include "tests/app/login/LoginRig.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/ArsenalFakes.h"
#include "tests/data/DataFixture.h"
#include "tests/data/GoodsFixtures.h"

namespace kestrow::hall::testing {

namespace cols = data::testing::columns;
namespace ids = protocol::ids;
namespace names = app::event::names;
using data::testing::DataFixture;

// Gun 1 (group 7: stage 1 is levels 1-10, stage 2 levels 11-12; 100 exp a level) for
// professions 1 and 2, promotions 1-3; output 900 makes gun 1 at level 2 with two part slots.
// Parts 50 and 60 of types 1 and 2. Professions 1-3 (show order 3, 1, 2) at levels 1-5;
// profession 1's skill group 201 offers skills 7 and 8. Chips 301-303 fill the slots 0-2 of
// suit 1, chip 304 is suit 1's second kind for slot 1, chip 305 is of suit 2.
inline void LoadArsenalTables() {
    data::testing::LoadGoodsTables();
    DataFixture::Load<config::TableConst>(R"(["id:int", "key:string", "type:string", "value:string"])",
                                          R"([135, "gunStageUpgradeNum", "int[]", "2"])");
    DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 1})");
    DataFixture::Load<config::TableGunData>(cols::kTableGunData, R"(
        {"id": 1, "gunTypeID": 1, "gunLevelGroupId": 7, "forProfessionAsPrimary": [1, 2],
         "forProfessionAsSecond": [1, 2], "showOrder": 4, "fireRate": 600})");
    DataFixture::Load<config::TableGunType>(cols::kTableGunType, R"({"id": 1})");
    std::string levels;
    // Builds the twelve rows as text, with a comma before each row but the first. Level 10 gives
    // id 110 in stage 1, and level 11 gives id 111 in stage 2, so the stage border lies between
    // them.
    for (int lv = 1; lv <= 12; ++lv) {
        const bool second = lv > 10;
        levels += (lv > 1 ? "," : "") + std::string(R"({"id": )") + std::to_string(100 + lv) +
                  R"(, "gunLevelGroupId": 7, "gunLevel": )" + std::to_string(lv) + R"(, "displayLevel": )" +
                  std::to_string(lv) + R"(, "gunStage": )" + (second ? "2" : "1") +
                  R"(, "carryingLevel": 1, "upgradeExp": 100, "attack": 10})";
    }
    DataFixture::Load<config::TableGunLevel>(cols::kTableGunLevel, levels);
    // Three promotions for the one gun. GunRecord starts at promotion 1, which leaves two steps up
    // for a test.
    DataFixture::Load<config::TableGunPromote>(cols::kTableGunPromote, R"(
        {"id": 11, "gunDataId": 1, "promote": 1, "mulAttack": 1},
        {"id": 12, "gunDataId": 1, "promote": 2, "mulAttack": 1},
        {"id": 13, "gunDataId": 1, "promote": 3, "mulAttack": 1})");
    DataFixture::Load<config::TableGunModel>(cols::kTableGunModel, R"({"id": 1, "gunID": 1, "promote": 1})");
    DataFixture::Load<config::TableGunOutput>(cols::kTableGunOutput, R"(
        {"id": 900, "gunDataId": 1, "initPromote": 1, "initLevel": 2, "gunPartNumber": 2})");
    DataFixture::Load<config::TableGunPart>(cols::kTableGunPart, R"(
        {"id": 50, "type": 1, "costFragmentID": 12}, {"id": 60, "type": 2})");
    // Part 50 has rows for levels 1 and 2, part 60 only for level 1. A test can therefore raise 50
    // once, while 60 is already at its top.
    DataFixture::Load<config::TableGunPartLevel>(cols::kTableGunPartLevel, R"(
        {"id": 1, "partId": 50, "level": 1}, {"id": 2, "partId": 50, "level": 2},
        {"id": 3, "partId": 60, "level": 1})");
    DataFixture::Load<config::TableGunPartType>(cols::kTableGunPartType, R"({"id": 1}, {"id": 2})");
    DataFixture::Load<config::TableProfessionData>(cols::kTableProfessionData, R"(
        {"id": 1, "showOrder": 3}, {"id": 2, "showOrder": 1}, {"id": 3, "showOrder": 2})");
    std::string professionLevels;
    for (int p = 1; p <= 3; ++p) {
        // Ids are the profession times ten plus the level: 11 to 15, 21 to 25 and 31 to 35. They
        // stay unique as long as there are fewer than ten levels.
        for (int lv = 1; lv <= 5; ++lv) {
            // The separator depends on the text being empty and not on the level, because the
            // level starts again at 1 for each profession; testing the level would lose the comma
            // between rows 15 and 21.
            professionLevels += (professionLevels.empty() ? "" : ",") + std::string(R"({"id": )") +
                                std::to_string(p * 10 + lv) + R"(, "profession": )" + std::to_string(p) +
                                R"(, "level": )" + std::to_string(lv) + R"(, "nextExp": 100, "hp": 100})";
        }
    }
    DataFixture::Load<config::TableProfessionLevel>(cols::kTableProfessionLevel, professionLevels);
    // One promotion row per profession, matching the promotion 1 that ProfessionRecord writes.
    DataFixture::Load<config::TableProfessionPromote>(cols::kTableProfessionPromote, R"(
        {"id": 101, "professionId": 1, "promote": 1, "mulHp": 1},
        {"id": 201, "professionId": 2, "promote": 1, "mulHp": 1},
        {"id": 301, "professionId": 3, "promote": 1, "mulHp": 1})");
    DataFixture::Load<config::TableProfessionSkill>(cols::kTableProfessionSkill, R"(
        {"id": 201, "professionId": 1, "needProfessionLevel": 1, "canUnlockSkillIds": [7, 8]})");
    DataFixture::Load<config::TableProfessionAccessory>(cols::kTableProfessionAccessory, R"(
        {"id": 301, "slotId": 0, "suitId": 1, "promote": 1}, {"id": 302, "slotId": 1, "suitId": 1, "promote": 1},
        {"id": 303, "slotId": 2, "suitId": 1, "promote": 1}, {"id": 304, "slotId": 1, "suitId": 1, "promote": 1},
        {"id": 305, "slotId": 2, "suitId": 2, "promote": 1})");
}

// A gun as the server reports it, always of gun 1, the only one in the tables. The slot number is
// fixed at 2, like output 900, and isn't derived from the parts passed in, so an empty list means
// two free slots.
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

// The uid names the owned piece and partID its table row, 50 or 60, so two pieces of the same part
// differ only in uid. Level 2 has a table row only for part 50.
inline message::GunPartInfo PartRecord(std::int64_t uid, std::int32_t partID, std::int32_t level = 1) {
    message::GunPartInfo info;
    info.set_uid(uid);
    info.set_partid(partID);
    info.set_level(level);
    return info;
}

// A profession with its build, given as the unique ids of its guns. Zero stands for no gun.
inline message::ProfessionInfo ProfessionRecord(std::int32_t id, std::int32_t level, std::int64_t primary = 0,
                                                std::int64_t secondary = 0) {
    message::ProfessionInfo info;
    info.set_professionid(id);
    info.set_professionlevel(level);
    info.set_promote(1);
    // Calling a mutable accessor creates the sub-message. With both guns zero it is never called,
    // so the record has no build at all; with one gun given, the build exists and the other id is
    // written as 0.
    if (primary != 0 || secondary != 0) {
        info.mutable_professionbuildinfo()->set_primarygununiqueid(primary);
        info.mutable_professionbuildinfo()->set_secondgununiqueid(secondary);
    }
    return info;
}

// An owned chip: metaId is its table row, 301 to 305, which settles slot and suit, and uid tells
// apart several chips of the same row.
inline message::ProfessionAccessory ChipRecord(std::int64_t uid, std::int32_t metaId,
                                               std::int32_t level = 1) {
    message::ProfessionAccessory chip;
    chip.set_uniqueid(uid);
    chip.set_metaid(metaId);
    chip.set_level(level);
    return chip;
}

// Decodes the body of a message the gateway received. The bytes carry no type name, so T has to be
// the type belonging to the message id the caller looked up.
template <class T>
T BodyOf(const kestrow::testing::ScriptedConnection::Sent& sent) {
    T message;
    message.ParseFromString(sent.body);
    return message;
}

// A test fixture derives from this and is logged in once the constructor is done. Each test works
// on its own proxies and starts with an empty trace.
class ArsenalRig : protected kestrow::testing::LoginRig {
public:
    static constexpr std::int64_t kUid = 77;

    ArsenalRig() {
        // Loaded before the proxies are made, since these are built over the tables.
        LoadArsenalTables();
        // Made again over the tables, in the login's order around the hub.
        facade->RegisterProxy<GunProxy>(std::make_shared<GunProxy>());
        facade->RegisterProxy<ProfessionProxy>(std::make_shared<ProfessionProxy>());
        auto& hub = *facade->GetProxy<app::HallInfoProxy>();
        // Both proxies are connected before anything is sent, so the messages pushed below and
        // later snapshots through the hub reach them.
        Guns().ConnectHub(hub);
        Professions().ConnectHub(hub);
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
            // The name is captured by value because the loop variable is gone when the event
            // fires. Short cuts up to the first dot; in a name without one, npos plus 1 wraps to 0
            // and the whole name is kept.
            bus().Register(name, framework::Callback<>([this, name] { trace.push_back(Short(name)); }));
        }
        // This event and the next carry an id, so they need a typed callback, and the id goes into
        // the trace. Gun 5 reaching its top level reads "LevelUpMax 5", while the events above
        // leave only their name.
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
        // Lets the connection come up before the login reply is sent over it.
        Step(0.1);
        message::PlayerLoginReply login;
        login.set_playeruid(kUid);
        Push(ids::PlayerLoginReply, login);
        // The account's record, so that its currencies exist.
        message::CheatReply record;
        record.mutable_playerinfo()->set_playeruid(kUid);
        record.mutable_playerinfo()->set_player_level(1);
        Push(ids::CheatReply, record);
        // Connecting and logging in may raise the very events being traced. Clearing last means a
        // test sees only what it caused itself.
        trace.clear();
    }

    // "Event.Gun.InfoUpdate" as "Gun.InfoUpdate".
    static std::string Short(std::string_view name) { return std::string(name.substr(name.find('.') + 1)); }

    // Looked up on each call instead of being stored, so it is the proxy registered last that
    // tests get.
    GunProxy& Guns() { return *facade->GetProxy<GunProxy>(); }
    ProfessionProxy& Professions() { return *facade->GetProxy<ProfessionProxy>(); }
    MainPlayerProxy& Account() { return *facade->GetProxy<MainPlayerProxy>(); }

    // Request id 0 marks a message that answers nothing. The step afterwards has it delivered and
    // handled before the caller goes on.
    void Push(int id, const google::protobuf::Message& body, int requestId = 0) {
        Gateway().Send(id, requestId, body);
        Step(0.1);
    }
    // Answers the last request of `requestType` with `reply`.
    void Answer(int requestType, int replyType, const google::protobuf::Message& reply) {
        // Only the latest request of the type is answered. If a test sends two, it has to answer
        // the first before sending the second.
        const auto request = Gateway().Last(requestType);
        // A missing request is a failure that names the type, but it leaves only this helper; the
        // test carries on without the reply.
        ASSERT_TRUE(request.has_value()) << requestType;
        Push(replyType, reply, request->requestId);
    }
    // Fails the latest request of the type by its id. No reply type is needed, and a test can pass
    // its own result to try another code.
    void Refuse(int requestType, int result = 7) {
        const auto request = Gateway().Last(requestType);
        ASSERT_TRUE(request.has_value()) << requestType;
        Gateway().Refuse(request->requestId, result);
        Step(0.1);
    }
    // The snapshot through the hub.
    void Snapshot(const message::SyncInfoReply& snapshot) {
        // This sends the request that Answer then looks for; the other way round there would be
        // nothing to answer.
        facade->GetProxy<app::HallInfoProxy>()->SyncInfoAll();
        Answer(ids::SyncInfoRequest, ids::SyncInfoReply, snapshot);
    }

    data::testing::RecordingLogger& log() { return *m_logger; }

    // Made before the constructor body runs, which gives it to the arsenal's code. The fixture
    // keeps its share so tests can set and read the items.
    std::shared_ptr<data::testing::FakeItems> items = std::make_shared<data::testing::FakeItems>();

private:
    // A component of its own game object, so the pointer doesn't own it. As a member initialiser
    // it is in place before the tables are loaded and the proxies made.
    data::testing::RecordingLogger* m_logger =
        &engine::GameObject::Create("Logger").AddComponent<data::testing::RecordingLogger>();
};

// One gained item in the shape the server reports gains. The uid stays 0 for goods that are only
// counted, and is given for single pieces such as a gun.
inline message::GainModel Goods(data::GoodsType kind, std::int32_t sub, std::int64_t amount,
                                std::int64_t uid = 0) {
    message::GainModel gain = data::testing::Gain(static_cast<int>(kind), sub, amount);
    gain.set_uniqueid(uid);
    return gain;
}

}  // namespace kestrow::hall::testing
