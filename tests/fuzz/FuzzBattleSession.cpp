// Decoded battle starts (7200), start pushes (4317) and cancel replies (7202), with begins and
// cancels between them, in any order and content through matchmaking: a cancel reply never takes
// the player out of a made match, a battle start is either kept with something to connect to or
// refused back to the hall, and at most one begin-match task runs.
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
#include "MsgTypeEnumProto.pb.h"
#include "battle/session/MatchProxy.h"
#include "data/battle/MatchServices.h"
#include "protocol/hall/BattleEndpoint.h"
#include "tests/battle/NetFixture.h"
#include "tests/data/BattleColumns.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using namespace kestrow;
namespace ids = protocol::ids;

struct FuzzSessionStates final : app::IGameStates {
    std::optional<app::GameStateId> current = app::GameStateId::MainUI;
    int returns = 0;
    bool isInBattleOrLoadingBattle() const override { return current == app::GameStateId::GameplayLoading; }
    bool isInHall() const override { return current == app::GameStateId::MainUI; }
    bool isInBattle() const override { return false; }
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId id, bool, bool) override { current = id; }
    std::optional<app::GameStateId> currentStateId() const override { return current; }
    void ReturnToHallFromBattle(bool) override {
        ++returns;
        current = app::GameStateId::MainUILoading;
    }
};

struct FuzzSessionAccount final : data::IMatchPlayerState {
    data::PlayerState state = data::PlayerState::PLAYER_STATE_NORMAL;
    data::PlayerState playerState() const override { return state; }
    void SetPlayerState(data::PlayerState next) override { state = next; }
};

struct FuzzSession : battle::testing::NetFixture {
    FuzzSession() {
        fuzz::SilenceLogs();
        if (config::TableManager::instance() == nullptr) {
            config::TableManager::CreateInstance();
        }
        data::testing::DataFixture::Load<config::TableRoomRule>(data::testing::columns::kTableRoomRule,
                                                                R"({"id": 1, "mapID": 1, "modeID": 2})");
        server.set_index(1);
        server.set_isavailable(true);
        server.set_udppingport(9001);
        data::SetMatchPlayerState(account);
        auto proxy = std::make_shared<battle::MatchProxy>(states, [this] {
            return std::vector<protocol::hall::PingSlot>{{&server, protocol::hall::TotalPing{6, 0, 600, 0}}};
        });
        facade->RegisterProxy<battle::MatchProxy>(proxy);
    }

    battle::MatchProxy& Match() { return *facade->GetProxy<battle::MatchProxy>(); }
    int JoinRequestsSent() const {
        auto connection = network->Connections().FindConnection(net::Kind(net::EConnection::Gateway));
        int count = 0;
        for (const auto& sent : std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->SentMessages()) {
            count += sent.msgType == ids::PlayerJoinBattle ? 1 : 0;
        }
        return count;
    }

    std::shared_ptr<FuzzSessionStates> states = std::make_shared<FuzzSessionStates>();
    std::shared_ptr<FuzzSessionAccount> account = std::make_shared<FuzzSessionAccount>();
    message::BattleServer server;
};

FuzzSession& TheSession() {
    static FuzzSession s_session;
    return s_session;
}

bool Connectable(const message::BattleStartInfoPush& push) {
    if (!push.has_battleserverinfo()) {
        return false;
    }
    const auto endpoint = protocol::hall::SelectBattleEndpoint(push.battleserverinfo());
    return !endpoint.host.empty() && endpoint.port >= 1 && push.battleserverinfo().mapid() == 1 &&
           push.battleserverinfo().roomtype() == 2;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSession& s = TheSession();
    const int sentBefore = s.JoinRequestsSent();
    int begins = 0;
    std::size_t at = 0;
    // Records: a kind byte, a length byte and the message's bytes.
    while (at + 2 <= size) {
        const std::uint8_t kind = data[at] % 6;
        const std::size_t length = std::min<std::size_t>(data[at + 1], size - at - 2);
        const std::uint8_t* bytes = data + at + 2;
        at += 2 + length;
        const bool wasInBattle = s.account->state == data::PlayerState::PLAYER_STATE_BATTLE;
        const int returnsBefore = s.states->returns;
        switch (kind) {
            case 0: {
                message::BattleStartInfoPush push;
                if (!push.ParseFromArray(bytes, static_cast<int>(length))) {
                    break;
                }
                s.Match().OnMatchSuccessReply(push);
                const bool kept = s.account->state == data::PlayerState::PLAYER_STATE_BATTLE &&
                                  s.Match().matchData().hasServerInfo();
                if (kept != Connectable(push) || (!kept && s.states->returns != returnsBefore + 1)) {
                    std::abort();
                }
                break;
            }
            case 1: {
                message::CGBattleStartPush push;
                if (push.ParseFromArray(bytes, static_cast<int>(length))) {
                    s.Match().OnMatchReply(push);
                }
                break;
            }
            case 2: {
                message::PlayerCancelBattleMatchReply reply;
                if (!reply.ParseFromArray(bytes, static_cast<int>(length))) {
                    break;
                }
                s.Match().OnCancelMatchReply(reply);
                if (wasInBattle && (s.account->state != data::PlayerState::PLAYER_STATE_BATTLE ||
                                    s.states->returns != returnsBefore)) {
                    std::abort();  // a cancel reply took the player out of a made match
                }
                break;
            }
            case 3: {
                // A second begin while the first task still runs is refused: no task of its own.
                s.Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
                const bool running = s.Match().isMatchTaskRunning();
                const int sent = s.JoinRequestsSent();
                s.Match().BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
                begins += running ? 1 : 2;
                if (running && s.JoinRequestsSent() != sent) {
                    std::abort();
                }
                break;
            }
            case 4:
                s.Match().CancelMatch();
                break;
            default:
                s.Frame(0.05);
                break;
        }
    }
    // Never more requests than begins that were not refused.
    s.Frame(0.05);
    if (s.JoinRequestsSent() - sentBefore > begins) {
        std::abort();
    }
    s.account->state = data::PlayerState::PLAYER_STATE_NORMAL;
    s.Match().UpdateData(nullptr);
    return 0;
}
