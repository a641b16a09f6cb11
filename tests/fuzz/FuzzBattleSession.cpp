// Decoded battle starts (7200), start pushes (4317), cancel replies (7202), room join replies (78),
// load-end snapshots (80), reconnect answers (43), exit replies (46) and join failures (19), in any
// order and content, mixed with begins and cancels, the battle link coming up or going down, load
// ends, closed boxes and state changes, through matchmaking, the battle-server session and its
// loading: a cancel reply never takes the player out of a made match, a battle start is either kept
// with something to connect to or refused back to the hall, at most one begin-match task runs, the
// session never enters a battle whose room it did not join, sends only the four link types and
// keeps its reconnect window in time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Battle.pb.h"
#include "BattleMatch.pb.h"
#include "CSP_PlayerJoinLoadEnd.pb.h"
#include "CSP_PlayerJoinRoom.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_PlayerExitReply.pb.h"
#include "SCP_PlayerJoinFailed.pb.h"
#include "app/events/MessageBox.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayLoginModule.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "battle/session/MatchProxy.h"
#include "data/battle/MatchServices.h"
#include "framework/events/EventManager.h"
#include "protocol/hall/BattleEndpoint.h"
#include "tests/battle/NetFixture.h"
#include "tests/data/BattleColumns.h"
#include "tests/fuzz/FuzzRecords.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace ids = ::kestrow::protocol::ids;
namespace kb = ::kestrow::battle;
namespace app = ::kestrow::app;
namespace kdata = ::kestrow::data;
using kestrow::fuzz::Of;
using kestrow::fuzz::Packet;
using kestrow::net::EConnection;

struct FuzzRoadPacket {
    Packet packet;
    EConnection link;
};

// The first three come from the gateway, the others from the battle room.
const std::vector<FuzzRoadPacket>& FuzzRoadPackets() {
    static const std::vector<FuzzRoadPacket> s_packets = {
        {Of<message::BattleStartInfoPush>(ids::BattleStartInfoPush), EConnection::Gateway},
        {Of<message::CGBattleStartPush>(ids::CGBattleStartPush), EConnection::Gateway},
        {Of<message::PlayerCancelBattleMatchReply>(ids::PlayerCancelBattleMatchReply), EConnection::Gateway},
        {Of<message::SCP_PlayerJoinRoom>(ids::SCP_PlayerJoinRoom), EConnection::Gameplay},
        {Of<message::SCP_PlayerJoinLoadEnd>(ids::SCP_PlayerJoinLoadEnd), EConnection::Gameplay},
        {Of<message::SCP_ReconnectBattle>(ids::SCP_ReconnectBattle), EConnection::Gameplay},
        {Of<message::SCP_PlayerExitReply>(ids::SCP_PlayerExitReply), EConnection::Gameplay},
        {Of<message::SCP_PlayerJoinFailed>(ids::SCP_PlayerJoinFailed), EConnection::Gameplay},
    };
    return s_packets;
}

struct FuzzRoadStates final : app::IGameStates {
    std::optional<app::GameStateId> current = app::GameStateId::MainUI;
    int returns = 0;
    bool isInBattleOrLoadingBattle() const override {
        return current == app::GameStateId::GameplayLoading || current == app::GameStateId::Gameplay;
    }
    bool isInHall() const override { return current == app::GameStateId::MainUI; }
    bool isInBattle() const override { return current == app::GameStateId::Gameplay; }
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId id, bool, bool) override { current = id; }
    std::optional<app::GameStateId> currentStateId() const override { return current; }
    void ReturnToHallFromBattle(bool) override {
        ++returns;
        current = app::GameStateId::MainUILoading;
    }
};

struct FuzzRoadAccount final : kdata::IMatchPlayerState {
    kdata::PlayerState state = kdata::PlayerState::PLAYER_STATE_NORMAL;
    kdata::PlayerState playerState() const override { return state; }
    void SetPlayerState(kdata::PlayerState next) override { state = next; }
};

struct FuzzRoad : kb::testing::NetFixture {
    FuzzRoad() {
        kestrow::fuzz::SilenceLogs();
        if (kestrow::config::TableManager::instance() == nullptr) {
            kestrow::config::TableManager::CreateInstance();
        }
        kdata::testing::DataFixture::Load<kestrow::config::TableRoomRule>(
            kdata::testing::columns::kTableRoomRule, R"({"id": 1, "mapID": 1, "modeID": 2})");
        server.set_index(1);
        server.set_isavailable(true);
        server.set_udppingport(9001);
        kdata::SetMatchPlayerState(account);
        frameTimes.times().gameTime = &gameTime;
        facade->RegisterProxy(std::make_shared<kb::BattleInfoProxy>(kb::BattleInfoServices{}));
        MakeRoad();
        kestrow::framework::EventManager::instance()->Register(app::event::MessageBox::EVENT_SHOW, onBox);
        fresh = Read();
    }

    // What the checks read of the road, as a fresh one reads it.
    struct Reading {
        kdata::PlayerState account;
        std::optional<app::GameStateId> state;
        int returns;
        bool givenUp;
        bool matched;
        bool taskRunning;
        int joinRequests;
        bool entered;
        bool connectedOnce;
        float connectTime;
        std::size_t sent;
        bool operator==(const Reading&) const = default;
    };
    Reading Read() {
        return {account->state,
                states->current,
                states->returns,
                Match().matchGivenUp(),
                Match().matchData().hasServerInfo(),
                Match().isMatchTaskRunning(),
                JoinRequestsSent(),
                Session().isEnteredGame(),
                Session().isConnectedOnce(),
                Session().connectTime(),
                Sent().size()};
    }

    // The matchmaking, the session and its module made again for each input, and the hall state,
    // the account and the clock as they start: what one input left going (a begin-match task, a
    // made match, a reconnect window) neither reaches the next nor stays behind.
    void MakeRoad() {
        if (facade->GetProxy<kb::MatchProxy>() != nullptr) {
            facade->UnRegisterLogicController("GamePlayLoginModule");
            facade->UnRegisterProxy<kb::GamePlayLoginProxy>();
            facade->UnRegisterProxy<kb::MatchProxy>();
        }
        states->current = app::GameStateId::MainUI;
        states->returns = 0;
        account->state = kdata::PlayerState::PLAYER_STATE_NORMAL;
        gameTime = 0;
        boxes.clear();
        auto match = std::make_shared<kb::MatchProxy>(states, [this] {
            return std::vector<kestrow::protocol::hall::PingSlot>{
                {&server, kestrow::protocol::hall::TotalPing{6, 0, 600, 0}}};
        });
        auto session = std::make_shared<kb::GamePlayLoginProxy>(
            states, [](const kestrow::protocol::hall::BattleEndpoint&) {});
        match->SetBattleLoginFlags(session);
        facade->RegisterProxy<kb::MatchProxy>(match);
        facade->RegisterProxy(session);
        // The session takes the match's connect event as in the client.
        facade->RegisterLogicController("GamePlayLoginModule", std::make_shared<kb::GamePlayLoginModule>(),
                                        -1);
    }

    kb::MatchProxy& Match() { return *facade->GetProxy<kb::MatchProxy>(); }
    kb::GamePlayLoginProxy& Session() { return *facade->GetProxy<kb::GamePlayLoginProxy>(); }
    int JoinRequestsSent() const {
        auto connection = network->Connections().FindConnection(kestrow::net::Kind(EConnection::Gateway));
        int count = 0;
        for (const auto& sent :
             std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->SentMessages()) {
            count += sent.msgType == ids::PlayerJoinBattle ? 1 : 0;
        }
        return count;
    }
    void CheckSession() {
        if (Session().isEnteredGame() && !Session().isConnectedOnce()) {
            std::abort();  // entered a battle whose room never answered
        }
        if (Session().connectTime() != -1.0f && Session().connectTime() > gameTime) {
            std::abort();
        }
        for (const auto& sent : Sent()) {
            int link = 0;
            if (sent.msgType == ids::CSP_PlayerJoinRoom) {
                message::CSP_PlayerJoinRoom join;
                join.ParseFromString(sent.body);
                link = join.linktype();
            } else if (sent.msgType == ids::CSP_PlayerJoinLoadEnd) {
                message::CSP_PlayerJoinLoadEnd end;
                end.ParseFromString(sent.body);
                link = end.linktype();
            }
            if (link < 0 || link > 3) {
                std::abort();
            }
        }
    }

    std::shared_ptr<FuzzRoadStates> states = std::make_shared<FuzzRoadStates>();
    std::shared_ptr<FuzzRoadAccount> account = std::make_shared<FuzzRoadAccount>();
    message::BattleServer server;
    float gameTime = 0;
    Reading fresh{};
    std::vector<app::event::MessageBox::ResultCallback> boxes;
    kestrow::framework::Callback<const kestrow::framework::Body&> onBox{
        [this](const kestrow::framework::Body& body) {
            boxes.push_back(std::any_cast<app::event::MessageBox*>(body)->callback);
        }};
};

FuzzRoad& TheRoad() {
    static FuzzRoad s_road;
    return s_road;
}

bool FuzzRoadConnectable(const message::BattleStartInfoPush& push) {
    if (!push.has_battleserverinfo()) {
        return false;
    }
    const auto endpoint = kestrow::protocol::hall::SelectBattleEndpoint(push.battleserverinfo());
    return !endpoint.host.empty() && endpoint.port >= 1 && push.battleserverinfo().mapid() == 1 &&
           push.battleserverinfo().roomtype() == 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzRoad& road = TheRoad();
    int begins = 0;
    kestrow::fuzz::ForEachRecord(data, size, 0, [&road, &begins](const kestrow::fuzz::Record& record) {
        const std::uint8_t kind = record.kind;
        const std::uint8_t arg = record.arg;
        const bool wasInBattle = road.account->state == kdata::PlayerState::PLAYER_STATE_BATTLE;
        const int returnsBefore = road.states->returns;
        const bool givenUp = road.Match().matchGivenUp();
        const auto& packets = FuzzRoadPackets();
        if (kind < packets.size()) {
            kestrow::net::NetworkMessage msg;
            if (!kestrow::fuzz::Deliver(*road.network, packets[kind].link, packets[kind].packet.id,
                                        packets[kind].packet.make, record, &msg)) {
                return;
            }
            if (msg.msgType == ids::BattleStartInfoPush) {
                const auto& push = *msg.As<message::BattleStartInfoPush>();
                const bool kept = road.account->state == kdata::PlayerState::PLAYER_STATE_BATTLE &&
                                  road.Match().matchData().hasServerInfo();
                if (givenUp) {
                    // The late start of a match the player was told had failed leads nowhere.
                    if (road.states->returns != returnsBefore) {
                        std::abort();
                    }
                } else if (kept != FuzzRoadConnectable(push) ||
                           (!kept && road.states->returns != returnsBefore + 1)) {
                    std::abort();
                }
            } else if (msg.msgType == ids::PlayerCancelBattleMatchReply && wasInBattle &&
                       (road.account->state != kdata::PlayerState::PLAYER_STATE_BATTLE ||
                        road.states->returns != returnsBefore)) {
                std::abort();  // a cancel reply took the player out of a made match
            }
        } else {
            switch (kind % 10) {
                case 0: {
                    // A second begin while the first task still runs is refused: no task of its own.
                    road.Match().BeginMatch(kdata::ECompetition::Season, kdata::EGameMode::QuickPlay);
                    const bool running = road.Match().isMatchTaskRunning();
                    const int sent = road.JoinRequestsSent();
                    road.Match().BeginMatch(kdata::ECompetition::Season, kdata::EGameMode::QuickPlay);
                    begins += running ? 1 : 2;
                    if (running && road.JoinRequestsSent() != sent) {
                        std::abort();
                    }
                    break;
                }
                case 1:
                    road.Match().CancelMatch();
                    break;
                case 2:
                    road.Session().OnConnected();
                    break;
                case 3:
                    road.Session().OnConnectionTimeOut(kestrow::net::Network{
                        EConnection::Gameplay, static_cast<kestrow::net::EConnectionError>(arg % 4),
                        (arg & 16) != 0});
                    break;
                case 4:
                    road.Session().OnGameplayResLoaded();
                    break;
                case 5:
                    road.gameTime += static_cast<float>(arg) * 0.25f;
                    road.Frame(arg * 0.01);
                    break;
                case 6:
                    if (!road.boxes.empty()) {
                        auto box = road.boxes.back();
                        road.boxes.pop_back();
                        if (box) {
                            box(app::event::MessageBoxResult(0, app::event::EMessageBoxResult::OK));
                        }
                    }
                    break;
                case 7: {
                    constexpr app::GameStateId kFuzzRoadStates[] = {
                        app::GameStateId::MainUI, app::GameStateId::GameplayLoading,
                        app::GameStateId::Gameplay, app::GameStateId::MainUILoading};
                    road.states->current = kFuzzRoadStates[arg % 4];
                    break;
                }
                case 8:
                    road.Session().OnExitRequested();
                    break;
                default:
                    road.Frame(0.05);
                    break;
            }
        }
        road.CheckSession();
    });
    // Never more requests than begins that were not refused.
    road.Frame(0.05);
    if (road.JoinRequestsSent() > begins) {
        std::abort();
    }
    road.MakeRoad();
    road.Frame(0.05);
    // What this input sent is checked; the next one counts from nothing.
    road.ClearSent();
    road.log.lines.clear();
    if (road.Read() != road.fresh) {
        std::abort();  // the next input would start where this one left off
    }
    return 0;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    kestrow::fuzz::UseRoomSchedule(argc, argv);
    TheRoad();
    return 0;
}
