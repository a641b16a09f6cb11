// Random sequences of decoded room join replies (78), load-end snapshots (80), reconnect answers
// (43), exit replies (46) and join failures (19), mixed with the transport coming up or going down,
// load ends and closed boxes, through the battle-server session: it never enters a battle whose
// room it did not join, sends only the four link types, and keeps its reconnect window in time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "CSP_PlayerJoinLoadEnd.pb.h"
#include "CSP_PlayerJoinRoom.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_PlayerExitReply.pb.h"
#include "SCP_PlayerJoinFailed.pb.h"
#include "app/events/MessageBox.h"
#include "battle/session/BattleInfoProxy.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "framework/events/EventManager.h"
#include "tests/battle/NetFixture.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

namespace ids = ::kestrow::protocol::ids;
namespace kb = ::kestrow::battle;
namespace app = ::kestrow::app;
using kestrow::fuzz::Of;
using kestrow::fuzz::Packet;

// A record's kind byte indexes this list: 0 is the join reply, 4 the join failure, and 5 or more
// becomes an action instead. Reordering or inserting entries changes what stored inputs mean.
const std::vector<Packet>& SessionPackets() {
    static const std::vector<Packet> s_packets = {
        Of<message::SCP_PlayerJoinRoom>(ids::SCP_PlayerJoinRoom),
        Of<message::SCP_PlayerJoinLoadEnd>(ids::SCP_PlayerJoinLoadEnd),
        Of<message::SCP_ReconnectBattle>(ids::SCP_ReconnectBattle),
        Of<message::SCP_PlayerExitReply>(ids::SCP_PlayerExitReply),
        Of<message::SCP_PlayerJoinFailed>(ids::SCP_PlayerJoinFailed),
    };
    return s_packets;
}

// Two flags stand for the client's state, and the hall is what remains when neither is set. Of the
// three requests, only ReturnToHallFromBattle has an effect.
struct FuzzSessionStates final : app::IGameStates {
    bool loading = true;
    bool battle = false;
    bool isInBattleOrLoadingBattle() const override { return loading || battle; }
    bool isInHall() const override { return !loading && !battle; }
    bool isInBattle() const override { return battle; }
    void ReturnToLogin() override {}
    void ChangeGameState(app::GameStateId, bool, bool) override {}
    void ReturnToHallFromBattle(bool) override {
        loading = false;
        battle = false;
    }
};

struct FuzzSessionRoom {
    // Members are initialised before this body runs, so states and onBox are ready to hand over.
    // The clock lambda and onBox both capture this, so the room must keep one address, as the
    // static in TheSessionRoom ensures.
    FuzzSessionRoom() {
        kestrow::fuzz::SilenceLogs();
        auto proxy = std::make_shared<kb::GamePlayLoginProxy>(
            states, [](const kestrow::protocol::hall::BattleEndpoint&) {}, [this] { return gameTime; });
        net.facade->RegisterProxy(proxy);
        session = proxy.get();
        net.facade->RegisterProxy(std::make_shared<kb::BattleInfoProxy>(kb::BattleInfoServices{}));
        kestrow::framework::EventManager::instance()->Register(app::event::MessageBox::EVENT_SHOW, onBox);
    }

    void Check() {
        if (session->isEnteredGame() && !session->isConnectedOnce()) {
            std::abort();  // entered a battle whose room never answered
        }
        // A time of -1 is exempt. Any other must already have been reached by gameTime, which only
        // grows and isn't reset between inputs: at 10, a connect time of 9.5 passes and 10.25
        // aborts.
        if (session->connectTime() != -1.0f && session->connectTime() > gameTime) {
            std::abort();
        }
        for (const auto& sent : net.Sent()) {
            // Messages of other types keep link at 0 and so pass; only the two requests that carry
            // a link type are decoded.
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

    kb::testing::NetFixture net;
    std::shared_ptr<FuzzSessionStates> states = std::make_shared<FuzzSessionStates>();
    kb::GamePlayLoginProxy* session = nullptr;
    float gameTime = 0;
    std::vector<app::event::MessageBox::ResultCallback> boxes;
    kestrow::framework::Callback<const kestrow::framework::Body&> onBox{
        [this](const kestrow::framework::Body& body) {
            // Only the callback is kept, so that a later record can answer the box after the event
            // is over.
            boxes.push_back(std::any_cast<app::event::MessageBox*>(body)->callback);
        }};
};

FuzzSessionRoom& TheSessionRoom() {
    static FuzzSessionRoom s_room;
    return s_room;
}

// The whole byte is the room id and its low three bits choose the endpoints: 3 gives room 3 with
// TCP and KCP, 7 the same pair with KCP port 0, and 4 neither.
message::BattleServerInfo FuzzRoomInfo(std::uint8_t shape) {
    message::BattleServerInfo info;
    info.set_roomid(shape);
    info.set_serversessionid("fuzz");
    if ((shape & 1) != 0) {
        info.set_tcpip("127.0.0.1");
        info.set_tcpport(9001);
    }
    if ((shape & 2) != 0) {
        info.set_kcpip("127.0.0.1");
        info.set_kcpport(shape & 4 ? 0 : 9002);
    }
    return info;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzSessionRoom& room = TheSessionRoom();
    room.states->loading = true;
    room.states->battle = false;
    // Each input begins while loading, with room 3 requested and the connection reported up, so
    // records needn't spell out a connect first.
    room.session->ConnectGamePlay(FuzzRoomInfo(3), false);
    room.session->OnConnected();
    std::size_t at = 0;
    // Records: a kind byte, an argument byte, a length byte and the packet's bytes.
    while (at + 3 <= size) {
        const std::uint8_t kind = data[at];
        const std::uint8_t arg = data[at + 1];
        // The loop condition guarantees three bytes here, so the subtraction can't wrap. A length
        // byte of 200 with 7 bytes left gives 7; one or two spare bytes at the end of the input
        // are ignored.
        const std::size_t length = std::min<std::size_t>(data[at + 2], size - at - 3);
        const std::uint8_t* bytes = data + at + 3;
        // Moved on before parsing, because the continue below would otherwise read the same record
        // forever.
        at += 3 + length;
        const auto& packets = SessionPackets();
        if (kind < packets.size()) {
            auto body = packets[kind].make();
            if (!body->ParseFromArray(bytes, static_cast<int>(length))) {
                continue;
            }
            kestrow::net::NetworkMessage msg;
            msg.msgType = packets[kind].id;
            msg.message = kestrow::net::MessagePtr(body);
            room.net.network->HandleMsg(kestrow::net::EConnection::Gameplay, msg);
        } else {
            // Kinds 5, 6 and 7 match their own case and 8 wraps to case 0, so each action stays
            // reachable although the lowest five kinds are packets.
            switch (kind % 8) {
                case 0:
                    room.session->ConnectGamePlay(FuzzRoomInfo(arg), (arg & 8) != 0);
                    break;
                case 1:
                    room.session->OnConnected();
                    break;
                case 2:
                    room.session->OnConnectionTimeOut(
                        kestrow::net::Network{kestrow::net::EConnection::Gameplay,
                                              static_cast<kestrow::net::EConnectionError>(arg % 4), (arg & 16) != 0});
                    break;
                case 3:
                    room.session->OnGameplayResLoaded();
                    break;
                case 4:
                    // One argument moves two clocks at different rates: 4 adds 1.0 to the
                    // session's time and passes 0.04 to the frame.
                    room.gameTime += static_cast<float>(arg) * 0.25f;
                    room.net.Frame(arg * 0.01);
                    break;
                case 5:
                    if (!room.boxes.empty()) {
                        // Copied and popped before the call, since the callback may show another
                        // box and push into this vector.
                        auto box = room.boxes.back();
                        room.boxes.pop_back();
                        if (box) {
                            box(app::event::MessageBoxResult(0, app::event::EMessageBoxResult::OK));
                        }
                    }
                    break;
                case 6:
                    // Loading wins over battle, so both are never set: 3 means loading, 2 battle
                    // and 0 the hall.
                    room.states->loading = (arg & 1) != 0;
                    room.states->battle = !room.states->loading && (arg & 2) != 0;
                    break;
                default:
                    room.session->OnExitRequested();
                    break;
            }
        }
        room.Check();
    }
    // Boxes left unanswered must not be answered by the next input.
    room.boxes.clear();
    return 0;
}
