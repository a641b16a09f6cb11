/*
 * Puts a whole hall under test in the constructor: it connects the gateway, loads the tables, logs
 * account 77 in, sets the server clock, then registers the proxies and ties them to the hub. From
 * there a test drives everything through three helpers: Sync answers a hall snapshot request,
 * Answer replies to the newest request of a type, and RunFor lets time pass frame by frame. What
 * the proxies announce lands as text lines in `trace`, and what RunFor sees going out lands in
 * `sentTimes`. Nothing arrives by itself: a reply put on the gateway is followed by a Step, which
 * is when the proxies get to handle it.
 */
#pragma once
// The hall's missions, season and bonuses over a scripted gateway on the manual clock: the login
// rig's client and hub, a stand-in for where the player is, small tables, the four proxies
// connected to the hub, and the server clock at a moment of the test's choice.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "SyncInfo.pb.h"
#include "engine/GameObject.h"
#include "framework/util/DateTime.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/MissionsSetup.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/Reddot.h"
#include "net/clock/GameTimer.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/app/login/LoginRig.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/BattleColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/hall/shell/ShellFixture.h"

namespace kestrow::hall::testing {

namespace ids = protocol::ids;
namespace names = app::event::names;
using data::testing::DataFixture;
using Sent = kestrow::testing::ScriptedConnection::Sent;

// The bytes of a sent message carry no type of their own, so the caller has to name the T that
// belongs to the request it looked up.
template <class T>
T BodyOf(const Sent& sent) {
    T message;
    message.ParseFromString(sent.body);
    return message;
}

// Rows for the ids 1 to 5 are in LoadTables. The count can be left out for a mission on which
// nothing has been done yet.
inline message::DailyMissionInfo Mission(std::int32_t id, message::Const::MissionStatus status,
                                         std::int64_t count = 0) {
    message::DailyMissionInfo info;
    info.set_missionid(id);
    info.set_status(status);
    info.set_count(count);
    return info;
}

class MissionsRig : public kestrow::testing::LoginRig {
public:
    // 2027-01-15 04:59:00 UTC.
    static constexpr std::int64_t kServerNow = 1'799'989'140'000;

    // The steps build on one another: the main player's record is filled before the area's proxies
    // are made, and these are registered before the hub is connected to them. The event handlers
    // come last, so `trace` holds none of these events from the setup before them.
    MissionsRig() {
        network->Connect(net::EConnection::Gateway, "10.0.0.1", 7001);
        Step(0.1);
        SetShellAccount(shell);
        LoadTables();
        // The own account's login and record: its currencies exist from here on.
        message::PlayerLoginReply login;
        login.set_playeruid(77);
        facade->GetProxy<MainPlayerProxy>()->OnPlayerLoginReply(login);
        message::PlayerInfo record;
        record.set_playeruid(77);
        record.set_player_level(3);
        facade->GetProxy<MainPlayerProxy>()->UpdateData(record);
        SetServerTime(kServerNow);
        facade->RegisterProxy(std::make_shared<SeasonProxy>());
        facade->RegisterProxy(std::make_shared<ChallengeProxy>());
        facade->RegisterProxy(std::make_shared<LoginBonusProxy>());
        facade->RegisterProxy(std::make_shared<DailyMissionProxy>());
        ConnectMissionsHub(*facade, Hub());
        // The names are those of the four proxies registered above; a proxy added to the rig needs
        // its name here as well to get its part of a snapshot.
        for (std::string_view owner :
             {"SeasonProxy", "DailyMissionProxy", "LoginBonusProxy", "ChallengeProxy"}) {
            app::ConnectSnapshotOwners(*facade, Hub(), owner);
        }
        // Every event this area sends, in order, by name (red dots with their module and count).
        for (std::string_view name :
             {names::DailyMission::INFO_UPDATE, names::DailyMission::REFRESH_COUNT_UPDATE,
              names::Season::INFO_UPDATE, names::Challenge::INFO_UPDATE,
              names::LoginBonusEvent::LOGIN_BONUS_LIST_REFRESH,
              names::LoginBonusEvent::SEVEN_DAYS_BONUS_LIST_REFRESH}) {
            // The name is captured by value because the handler runs long after the loop variable
            // is gone. These events carry no data, so the line in `trace` is the bare name.
            bus().Register(name, framework::Callback<>([this, name] { trace.emplace_back(name); }));
        }
        for (std::string_view name : {names::DailyMission::DELIVERY, names::DailyMission::REFRESH,
                                      names::BattleTutorialEvent::RECEIVE_MESSAGE}) {
            // The line is the name, a space and the number. SnapshotPartsTest looks for
            // RECEIVE_MESSAGE followed by the id of the seven days' reply, so a change of this
            // format has to be made there too.
            bus().RegisterT<std::int32_t>(
                name, framework::Callback<const std::int32_t&>(
                          [this, name](const int& v) { trace.push_back(fmt::format("{} {}", name, v)); }));
        }
        // Only the number of goods is kept, not what they are: a delivery that pays two goods ends
        // in " 2".
        bus().RegisterT<data::GoodsDataCollection>(
            names::DailyMission::DELIVERY_RECEIVE_REWARAD,
            framework::Callback<const data::GoodsDataCollection&>(
                [this](const data::GoodsDataCollection& gains) {
                    trace.push_back(fmt::format("{} {}", names::DailyMission::DELIVERY_RECEIVE_REWARAD,
                                                gains.goods().size()));
                }));
        for (const auto& event : {names::Reddot::SET, names::Reddot::REMOVE}) {
            // The line reads "name module=count". Tests can match up to the "=" and so catch a dot
            // of that module whatever its count.
            bus().Register(event, ReddotHandler(framework::Callback<const Reddot&>([this, name = event.name](
                                                                                       const Reddot& dot) {
                               trace.push_back(fmt::format("{} {}={}", name, dot.module.module, dot.count));
                           })));
        }
    }

    // Rows written as objects name the columns they set, while rows written as arrays give their
    // values by position, so those must keep the order of the column list passed with them.
    static void LoadTables() {
        namespace columns = data::testing::columns;
        // 1 and 3 time missions of 6 minutes, 2 a count mission, 4 and 5 level missions.
        DataFixture::Load<config::TableDailyMission>(columns::kTableDailyMission, R"(
            {"id": 1, "nameID": "M_TIME", "isTimeMission": 0, "missionCount": 6},
            {"id": 2, "nameID": "M_COUNT", "isTimeMission": 1, "missionCount": 3},
            {"id": 3, "nameID": "M_TIME2", "isTimeMission": 0, "missionCount": 6},
            {"id": 4, "nameID": "M_LEVEL", "isTimeMission": 1, "missionType": 2, "missionCount": 5},
            {"id": 5, "nameID": "M_LEVEL2", "isTimeMission": 1, "missionType": 2, "missionCount": 8})");
        DataFixture::Load<config::TableDailyMissionStarCollection>(columns::kTableDailyMissionStarCollection,
                                                                   R"([1, 1, 99, 10, 0], [2, 1, 99, 40, 0])");
        DataFixture::Load<config::TableConst>(
            columns::kTableConst,
            R"([157, "getMedaLimit", "int", "1000"], [159, "medalRecoveryAmount", "int", "100"],
                                     [129, "seasonDanSpilt", "int", "3"])");
        // January has 31 days of rows, February none.
        std::string january;
        // The rows get the ids 101 to 131 and an amount of ten times the day: day 31 becomes [131,
        // 1, 31, 2, 1, 310]. The first row goes without the comma that parts the others.
        for (int day = 1; day <= 31; ++day) {
            january += fmt::format("{}[{}, 1, {}, 2, 1, {}]", day == 1 ? "" : ",", 100 + day, day, day * 10);
        }
        DataFixture::Load<config::TableLoginBonus>(columns::kTableLoginBonus, january);
        // The ids 11 to 17 stand for the days 1 to 7, so a snapshot whose current id is 12 is on
        // day 2.
        DataFixture::Load<config::TableSevenDaysBonus>(columns::kTableSevenDaysBonus, R"(
            [11, 1, "", "", 2, 1, 10], [12, 2, "", "", 2, 1, 20], [13, 3, "", "", 2, 1, 30],
            [14, 4, "", "", 2, 1, 40], [15, 5, "", "", 2, 1, 50], [16, 6, "", "", 2, 1, 60],
            [17, 7, "", "", 2, 1, 70])");
    }

    static void SetServerTime(std::int64_t unixMilliseconds) {
        net::GameTimer::Instance().SetServerTimeStamp(unixMilliseconds);
    }

    // These accessors dereference what the facade finds, so they can be used only while the proxy
    // is registered.
    app::HallInfoProxy& Hub() { return *facade->GetProxy<app::HallInfoProxy>(); }
    SeasonProxy& Season() { return *facade->GetProxy<SeasonProxy>(); }
    ChallengeProxy& Quota() { return *facade->GetProxy<ChallengeProxy>(); }
    LoginBonusProxy& Bonus() { return *facade->GetProxy<LoginBonusProxy>(); }
    DailyMissionProxy& Missions() { return *facade->GetProxy<DailyMissionProxy>(); }

    // The snapshot reaches the hub as its reply.
    void Sync(const message::SyncInfoReply& snapshot) {
        // The reply must carry the id of the request it answers, so the hub is made to ask first.
        // A failed ASSERT here ends this helper but not the test that called it.
        Hub().SyncInfoAll();
        const auto request = Gateway().Last(ids::SyncInfoRequest);
        ASSERT_TRUE(request.has_value());
        Gateway().Send(ids::SyncInfoReply, request->requestId, snapshot);
        Step(0.1);
    }
    // Answers the last request of `requestType` with `reply`.
    void Answer(int requestType, int replyType, const google::protobuf::Message& reply) {
        // Only the newest request of the type is answered. A test that wants to answer an older
        // one keeps that request and sends the reply through the gateway itself.
        const auto request = Gateway().Last(requestType);
        ASSERT_TRUE(request.has_value()) << requestType;
        Gateway().Send(replyType, request->requestId, reply);
        Step(0.1);
    }
    // Seconds of 0.1 s frames, then the times at which each request of `msgType` went out since
    // `from` (manual-clock seconds).
    std::vector<double> SentTimes(int msgType) const {
        // Only what went out during RunFor is known here; requests sent in the frames of Sync or
        // Answer are missing. The times add up over all RunFor calls of a test.
        return sentTimes.count(msgType) ? sentTimes.at(msgType) : std::vector<double>{};
    }
    void RunFor(double seconds) {
        // The half rounds to the nearest frame, since a product that falls just short of a whole
        // number would otherwise lose one: 1.8 s gives 18.5, cut to 18 frames.
        const int frames = static_cast<int>(seconds * 10 + 0.5);
        for (int i = 0; i < frames; ++i) {
            // Whatever lies past this count after the step was sent in this frame. It is stamped
            // with the clock after the step, so a time is exact to one frame of 0.1 s.
            const std::size_t before = Gateway().SentMessages().size();
            Step(0.1);
            const auto sent = Gateway().SentMessages();
            for (std::size_t k = before; k < sent.size(); ++k) {
                sentTimes[sent[k].msgType].push_back(clock->Now());
            }
        }
    }

    // Made by its initializer, so it exists when the constructor's body hands it to
    // SetShellAccount.
    std::shared_ptr<FakeShellAccount> shell = std::make_shared<FakeShellAccount>();
    // The data model's reports ("... is null").
    data::testing::RecordingLogger* logger =
        &engine::GameObject::Create("Logger").AddComponent<data::testing::RecordingLogger>();
    std::map<int, std::vector<double>> sentTimes;
};

}  // namespace kestrow::hall::testing
