// Dispatch of the network manager and the packet operator table.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_GatewayHeartbeat.pb.h"
#include "net/manager/NetworkOPManager.h"
#include "net/manager/WaitForNetworkResponseTask.h"
#include "net/pool/MessagePools.h"
#include "net/stream/NetMsgStreamPool.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/NetTestRig.h"
#include "tests/support/LogCapture.h"

namespace kestrow::net {
namespace {

using testing::NetTestRig;
using Handler = NetworkManager::MsgHandler;

namespace ids = protocol::ids;

// The expected strings in the tests below spell this id as 4004.
constexpr int kReply = ids::ChangeNameReply;

// Collects one "name:msgType" entry per handled message, so a single vector shows which handlers
// ran, for which id and in what order.
struct Recorder {
    std::vector<std::string> calls;
    Handler Make(const std::string& name) {
        // The handler holds a pointer to this recorder and its own copy of the name, so the
        // recorder must stay alive and in place for as long as a frame can still call the handler.
        return Handler([this, name](NetMsgRouter&, NetworkMessage& msg) {
            calls.push_back(name + ":" + std::to_string(msg.msgType));
        });
    }
};

TEST(NetworkManagerDispatch, HandlersRunInOrderOnceEachAndOnlyForTheirKindAndId) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    rig.Connect(EConnection::Gameplay);
    Recorder rec;
    // Both handlers are kept in variables because removing one later takes the same handler object
    // that was registered.
    auto a = rec.Make("a");
    auto b = rec.Make("b");
    rig.network->RegisterHandler(EConnection::Gateway, kReply, a);
    rig.network->RegisterHandler(EConnection::Gateway, kReply, b);
    // Registering a handler again for the same kind and id adds no second entry. The list goes
    // from a, b to b, a, which is why the expected calls hold a single "a:4004", after b.
    rig.network->RegisterHandler(EConnection::Gateway, kReply, a);  // moves a to the end
    rig.network->RegisterHandler(EConnection::Gameplay, ids::SCP_Ping, b);

    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Inject(EConnection::Gateway, ids::SCP_Ping, 0);  // no gateway handler for SCP_Ping
    rig.Inject(EConnection::Gameplay, ids::SCP_Ping, 0);
    rig.Frame();
    // Three messages go in and three calls come out: the gateway reply runs b and then a, the
    // gateway ping finds no handler, and the battle ping runs b. This b is the same handler object
    // under a second kind and id.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"b:4004", "a:4004", "b:40"}));

    rec.calls.clear();
    rig.network->UnRegisterHandler(EConnection::Gateway, kReply, a);
    rig.network->UnRegisterHandler(EConnection::Gateway, kReply, b);
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    EXPECT_TRUE(rec.calls.empty());
}

// Each message is offered to the handler list as it stood when its dispatch began. Message 1 runs
// a, which removes b, yet b still runs from that list; message 2 is offered to a alone. That gives
// "a", "b:4004", "a".
TEST(NetworkManagerDispatch, AHandlerRemovedDuringACallStillLetsTheRestOfThatCallRun) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    Recorder rec;
    // Declared before a, whose body captures b by reference to remove it.
    auto b = rec.Make("b");
    Handler a([&](NetMsgRouter&, NetworkMessage&) {
        rec.calls.push_back("a");
        rig.network->UnRegisterHandler(EConnection::Gateway, kReply, b);
    });
    rig.network->RegisterHandler(EConnection::Gateway, kReply, a);
    rig.network->RegisterHandler(EConnection::Gateway, kReply, b);
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Inject(EConnection::Gateway, kReply, 2);
    rig.Frame();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"a", "b:4004", "a"}));
}

// A handler that throws costs its own message only: the messages after it in the frame are
// handled, and the failure is logged with the message's id.
TEST(NetworkManagerDispatch, AFailingHandlerLosesOnlyItsOwnMessage) {
    // Created before the rig, so it captures from the rig's construction until after its
    // destruction.
    kestrow::testing::LogCapture log;
    NetTestRig rig;
    rig.Connect(EConnection::Gameplay);
    Recorder rec;
    int calls = 0;
    // Throws on its first call and records from the second on, so a later "score" entry also
    // proves that a failure does not unregister the handler.
    Handler failsFirst([&](NetMsgRouter&, NetworkMessage& msg) {
        if (++calls == 1) {
            throw std::runtime_error("bad body");
        }
        rec.calls.push_back("score:" + std::to_string(msg.msgType));
    });
    auto ping = rec.Make("ping");
    rig.network->RegisterHandler(EConnection::Gameplay, ids::SCP_PlayerAddScore, failsFirst);
    rig.network->RegisterHandler(EConnection::Gameplay, ids::SCP_Ping, ping);
    rig.Inject(EConnection::Gameplay, ids::SCP_PlayerAddScore, 0);
    rig.Inject(EConnection::Gameplay, ids::SCP_Ping, 0);
    rig.Inject(EConnection::Gameplay, ids::SCP_PlayerAddScore, 0);
    EXPECT_NO_THROW(rig.Frame());
    // The frame carries 510, 40, 510. The first 510 throws before it is recorded, so the ping
    // comes first and the second 510 follows it.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"ping:40", "score:510"}));
    EXPECT_EQ(log.CountContaining("handler of message 510 failed: bad body"), 1u);
}

// A battle push nobody takes is warned of once per id; the pushes the client reads nothing of by
// design (the kill info every death brings among them) are dropped without a word.
TEST(NetworkManagerDispatch, UnhandledBattlePushesWarnOnceExceptThoseTheClientIgnores) {
    kestrow::testing::LogCapture log;
    NetTestRig rig;
    rig.Connect(EConnection::Gameplay);
    // Each id arrives twice, eight messages in all, to tell a warning per id from a warning per
    // message.
    for (int i = 0; i < 2; ++i) {
        rig.Inject(EConnection::Gameplay, ids::SCP_PlayerKillInfo, 0);
        rig.Inject(EConnection::Gameplay, ids::SCP_TeamKillTimer, 0);
        rig.Inject(EConnection::Gameplay, ids::SCP_PlayerSavingUpdate, 0);
        rig.Inject(EConnection::Gameplay, ids::SCP_PlayerAddScore, 0);
    }
    rig.Frame();
    // The shorter text matches a warning for any id, the longer one matches 510 alone. A count of
    // one for both means that 510's first arrival caused the single warning, and that its second
    // arrival and the other three ids caused none.
    EXPECT_EQ(log.CountContaining("no handler for message"), 1u);
    EXPECT_EQ(log.CountContaining("no handler for message 510"), 1u);
}

TEST(NetworkManagerDispatch, AConnectionWideHandlerTakesEveryMessageOfItsKind) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    Recorder rec;
    auto wide = rec.Make("wide");
    // Passed as a temporary since this test does not remove it; the connection-wide handler is
    // named because it is unregistered below.
    rig.network->RegisterHandler(EConnection::Gateway, kReply, rec.Make("id"));
    rig.network->RegisterConnectionMsgHandler(EConnection::Gateway, wide);
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    rig.network->UnRegisterConnectionMsgHandler(EConnection::Gateway, wide);
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    // Two messages, two calls: while the connection-wide handler is registered it takes the
    // message in place of the handler for the id, and once it is removed the next message reaches
    // that handler again.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"wide:4004", "id:4004"}));
}

TEST(NetworkManagerDispatch, APooledPushIsReferencedWhileHandlersRunAndKeptOnlyByWhoeverTookAReference) {
    using Pooled = message::SCP_GatewayHeartbeat;
    NetTestRig rig;
    // A reference into the rig's own pools, so it is valid only while the rig lives.
    MessageTypePool<Pooled>& pools = rig.connections->Pools()->Of<Pooled>();
    pools.SetPool(std::make_shared<ProtoPool<Pooled>>());
    rig.Connect(EConnection::Gateway);
    int seenId = 0;
    bool keep = true;
    rig.network->RegisterHandler(
        EConnection::Gateway, ids::SCP_GatewayHeartbeat, Handler([&](NetMsgRouter&, NetworkMessage& msg) {
            // The push is injected with request id 0. What the handler reads here is the reference
            // id that the dispatch put in that field.
            seenId = msg.requestId;
            if (keep) {
                // Adds a second reference under the id the dispatch already uses, as a handler
                // does that wants the message after its call returns.
                pools.IncReference(std::static_pointer_cast<Pooled>(*msg.Body()), msg.requestId);
            }
        }));
    rig.Inject(EConnection::Gateway, ids::SCP_GatewayHeartbeat, 0, pools.Create());
    rig.Frame();
    ASSERT_NE(seenId, 0) << "a push gets a reference id for its dispatch";
    // The count under this id was two inside the handler, the dispatch's and the handler's own;
    // the dispatch has dropped its one by now.
    EXPECT_EQ(pools.UseCount(seenId), 1) << "only the handler's own reference is left";
    // The id alone is enough to find the entry, so no message is passed. This was the last
    // reference, and the table is empty afterwards.
    pools.Release(nullptr, seenId);
    EXPECT_EQ(pools.ReferenceCount(), 0u);

    // The same push again with nobody taking a reference, so the dispatch's own is the only one
    // and must be gone when the frame ends.
    keep = false;
    rig.Inject(EConnection::Gateway, ids::SCP_GatewayHeartbeat, 0, pools.Create());
    rig.Frame();
    EXPECT_EQ(pools.ReferenceCount(), 0u) << "the dispatch released its reference";
}

// A pool for the heartbeat push in the rig's pools, with counting on.
struct PooledHeartbeat {
    using Pooled = message::SCP_GatewayHeartbeat;
    // Both members are initialised before this body runs, pool by its default initialiser, so it
    // can be handed over here. Keeping pool as a member lets a test read its idle count later.
    explicit PooledHeartbeat(NetTestRig& rig) : pools(rig.connections->Pools()->Of<Pooled>()) {
        pools.SetPool(pool);
        pools.setUseSharedPtr(true);
    }
    std::shared_ptr<ProtoPool<Pooled>> pool = std::make_shared<ProtoPool<Pooled>>();
    // Refers to an object owned by the rig, so the rig must be declared before this helper and
    // outlive it.
    MessageTypePool<Pooled>& pools;
};

// Covers two ways a handler can upset the release: leaving by an exception, and emptying the
// message so that its body can no longer be read from it afterwards.
TEST(NetworkManagerDispatch, TheDispatchReferenceIsReleasedHoweverAHandlerEnds) {
    struct Case {
        const char* name;
        std::function<void(NetworkMessage&)> handler;
    };
    const std::vector<Case> cases = {
        {"throws", [](NetworkMessage&) { throw std::runtime_error("handler failed"); }},
        {"moves the body out", [](NetworkMessage& msg) { auto taken = std::move(msg.message); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new rig and pool for each case, so the counts checked at the end owe nothing to the
        // case before.
        NetTestRig rig;
        PooledHeartbeat heartbeat(rig);
        rig.Connect(EConnection::Gateway);
        rig.network->RegisterHandler(EConnection::Gateway, ids::SCP_GatewayHeartbeat,
                                     Handler([&](NetMsgRouter&, NetworkMessage& msg) { c.handler(msg); }));
        rig.Inject(EConnection::Gateway, ids::SCP_GatewayHeartbeat, 0, heartbeat.pools.Create());
        // The case passes whether or not the exception leaves the frame; what matters here is the
        // state of the pool afterwards.
        try {
            rig.Frame();
        } catch (const std::runtime_error&) {
        }
        // Both checks are needed: the first shows that no reference is still counted, the second
        // that the message object really returned to the pool for reuse.
        EXPECT_EQ(heartbeat.pools.ReferenceCount(), 0u);
        EXPECT_EQ(heartbeat.pool->IdleCount(), 1u) << "the message went back to its pool";
    }
}

// A push's reference id and a reply's request id travel in the same field, so equal numbers must
// not make a push look like a reply. The push has the very message type the wait expects, which
// leaves its origin as the only difference.
TEST(NetworkManagerDispatch, AWaitNeverTakesAPushWhosePoolReferenceIdMatchesItsRequest) {
    NetTestRig rig;
    PooledHeartbeat heartbeat(rig);
    rig.Connect(EConnection::Gateway);
    int seenId = 0;
    rig.network->RegisterHandler(
        EConnection::Gateway, ids::SCP_GatewayHeartbeat,
        Handler([&](NetMsgRouter&, NetworkMessage& msg) { seenId = msg.requestId; }));
    std::vector<int> replies;
    WaitForNetworkResponse wait(
        EConnection::Gateway, ids::CSP_ReconnectGateWay, ids::SCP_GatewayHeartbeat, 1,
        [&](const NetworkMessage& msg) { replies.push_back(msg.requestId); }, 10.0f, false, nullptr, nullptr,
        rig.network.get());
    // Arrives with request id 0 and is given reference id 1 for its dispatch, the number the wait
    // is looking for.
    rig.Inject(EConnection::Gateway, ids::SCP_GatewayHeartbeat, 0, heartbeat.pools.Create());
    rig.Frame();
    ASSERT_EQ(seenId, 1) << "the push carries reference id 1, the wait's request id";
    EXPECT_FALSE(wait.Ended());
    // The same type, now injected with request id 1: a real reply, and it ends the wait.
    rig.Inject(EConnection::Gateway, ids::SCP_GatewayHeartbeat, 1,
               std::make_shared<PooledHeartbeat::Pooled>());
    rig.Frame();
    EXPECT_TRUE(wait.Ended());
    EXPECT_EQ(replies, std::vector<int>{1});
}

// Waits are found by request id, and several may share one (numbering restarts with every
// connect). A handler that begins or ends waits during the offer changes who gets the message
// only as far as it should: a wait begun meanwhile waits for the next one, one ended is skipped.
TEST(NetworkManagerDispatch, TheWaitsOfARequestIdTakeItInTheOrderTheyBeganWhileStillPending) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    std::vector<std::string> calls;
    // Builds a wait that notes its name when its reply comes, or "name refused code" when a status
    // comes. The optional step runs inside the reply callback, while the message is still being
    // offered.
    auto wait = [&](const std::string& name, int requestId, std::function<void()> then = nullptr) {
        return std::make_unique<WaitForNetworkResponse>(
            EConnection::Gateway, ids::ChangeNameRequest, kReply, requestId,
            [&calls, name, then](const NetworkMessage&) {
                calls.push_back(name);
                // Most waits here pass no step, and calling an empty std::function would throw.
                if (then) {
                    then();
                }
            },
            10.0f, false, nullptr,
            [&calls, name](int code) { calls.push_back(name + " refused " + std::to_string(code)); },
            rig.network.get());
    };
    // These two are declared ahead of the first wait because its callback captures them by
    // reference and assigns to them.
    std::unique_ptr<WaitForNetworkResponse> third;
    std::unique_ptr<WaitForNetworkResponse> late;
    // Changes the table in the middle of an offer, in both directions: it adds a wait under the id
    // being offered and destroys one that has not had its turn.
    auto first = wait("first", 1, [&] {
        late = wait("late", 1);
        third.reset();
    });
    auto second = wait("second", 1);
    third = wait("third", 1);
    auto other = wait("other", 2);
    // Three waits under request id 1 and one under id 2.
    EXPECT_EQ(rig.network->ReplyWaits().Count(), 4u);

    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    // The first wait takes the reply, starts the late one and destroys the third; the second then
    // takes the same reply. The third is skipped because it is gone, and the late one because it
    // began after the offer did.
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(rig.network->ReplyWaits().Count(), 2u) << "the late wait and the other request's";

    calls.clear();
    // A matching request id is not enough: the late wait stays pending after this message, since
    // the refusal below still reaches it.
    rig.Inject(EConnection::Gateway, ids::ChangeNameRequest, 1);  // neither its reply nor a status
    // Message type 0 with code 7 acts as a status for request 1: it ends the late wait through its
    // refusal callback instead of its reply callback.
    rig.Inject(EConnection::Gateway, 0, 1, nullptr, 7);
    rig.Inject(EConnection::Gateway, kReply, 2);
    rig.Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"late refused 7", "other"}));
    EXPECT_EQ(rig.network->ReplyWaits().Count(), 0u);

    // A wait destroyed before its reply leaves the table.
    auto dropped = wait("dropped", 3);
    // Destruction takes the wait out of the table, so the reply injected next finds nobody and
    // must not run a callback of the destroyed object.
    dropped.reset();
    EXPECT_EQ(rig.network->ReplyWaits().Count(), 0u);
    rig.Inject(EConnection::Gateway, kReply, 3);
    rig.Frame();
    // Still the two entries from the previous frame, "late refused 7" and "other".
    EXPECT_EQ(calls.size(), 2u);
}

// A wait keeps a handle to its network manager, not a pointer: once the manager is gone, its
// end (a time-out, an abort, its destruction) touches nothing.
TEST(NetworkManagerDispatch, AWaitThatOutlivesItsNetworkManagerEndsWithoutIt) {
    // Held by pointer so that the rig can be destroyed while the wait, a local object, lives on.
    auto rig = std::make_unique<NetTestRig>();
    rig->Connect(EConnection::Gateway);
    bool timedOut = false;
    // With a time-out of 0.0f the first step already ends the wait.
    WaitForNetworkResponse wait(
        EConnection::Gateway, ids::CSP_ReconnectGateWay, ids::SCP_GatewayHeartbeat, 1,
        [](const NetworkMessage&) {}, 0.0f, false, [&] { timedOut = true; }, nullptr, rig->network.get());
    rig.reset();
    // The time-out callback runs and the step reports the end, although there is no manager left
    // to take the wait out of.
    EXPECT_TRUE(wait.Step());
    EXPECT_TRUE(timedOut);
    EXPECT_TRUE(wait.Ended());
    // Aborting a wait that has ended, and its destructor at the end of the test, are the other two
    // paths that must cope with the missing manager.
    wait.OnAbort();
}

// A death replay as the dispatch sees it; it may end itself in DoUpdate.
struct FakeReplay : IReplayGate {
    bool playing = true;
    int updates = 0;
    std::vector<int> recorded;
    // Runs inside DoUpdate when set, which lets a test stop the replay at the moment the dispatch
    // updates it.
    std::function<void()> onUpdate;
    void DoUpdate(NetworkManager&) override {
        ++updates;
        if (onUpdate) {
            onUpdate();
        }
    }
    bool IsPlay() const override { return playing; }
    void Record(const NetworkMessage& msg) override { recorded.push_back(msg.msgType); }
};

TEST(NetworkManagerDispatch, APlayingReplayHoldsBackBattleMessagesButTheListedOnesAndRecordsThemAll) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    rig.Connect(EConnection::Gameplay);
    Recorder rec;
    // A move packet, then every message the replay lets through.
    const std::vector<int> battle = {ids::SCP_MoveSync,   ids::SCP_PlayerRevive,    ids::SCP_BattleResult,
                                     ids::SCP_Ping,       ids::SCP_PlayerExitReply, ids::SCP_ReviveNow,
                                     ids::SCP_ReviveStop, ids::SCP_BattleScorePanel};
    for (int id : battle) {
        // The handlers share the name "b"; the id in each entry tells them apart.
        rig.network->RegisterHandler(EConnection::Gameplay, id, rec.Make("b"));
    }
    rig.network->RegisterHandler(EConnection::Gateway, kReply, rec.Make("g"));
    auto replay = std::make_shared<FakeReplay>();
    rig.network->SetReplayGate(replay);

    for (int id : battle) {
        rig.Inject(EConnection::Gameplay, id, 0);
    }
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    // The move packet, id 10, is the one battle entry missing, so it was held back; the seven
    // others ran in the order they were injected. The gateway reply was injected last but is
    // handled first, and the replay does not hold it.
    EXPECT_EQ(rec.calls,
              (std::vector<std::string>{"g:4004", "b:15", "b:28", "b:40", "b:46", "b:56", "b:98", "b:705"}));
    // The recording has all eight battle ids, the held move packet included, so recording does not
    // depend on whether a message is let through.
    EXPECT_EQ(replay->recorded, battle) << "gateway not recorded";
    // One update for each battle message, 1 + 7 = 8; the gateway reply causes none.
    EXPECT_EQ(replay->updates, 8);

    // A replay that ends in its update, or is gone, lets the message through.
    rec.calls.clear();
    // The replay is updated before it is asked whether it plays, so stopping here already frees
    // the message that triggered the update. Asking first would hold that message back.
    replay->onUpdate = [&] { replay->playing = false; };
    rig.Inject(EConnection::Gameplay, ids::SCP_MoveSync, 0);
    rig.Frame();
    replay.reset();
    rig.Inject(EConnection::Gameplay, ids::SCP_MoveSync, 0);
    rig.Frame();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"b:10", "b:10"}));
}

// Streams belong to a network service, not to the process: two services never share a pool.
TEST(NetworkManagerStreams, EachNetworkServiceGivesItsConnectionsItsOwnPoolOfGameStreams) {
    NetTestRig first;
    NetTestRig second;
    // The cast gives null if the service uses another kind of pool, which the assertions below
    // catch before the counts are read.
    auto firstPool = std::dynamic_pointer_cast<NetMsgStreamPool>(first.connections->StreamPool()->Pool());
    auto secondPool = std::dynamic_pointer_cast<NetMsgStreamPool>(second.connections->StreamPool()->Pool());
    ASSERT_NE(firstPool, nullptr);
    ASSERT_NE(secondPool, nullptr);
    ASSERT_NE(firstPool, secondPool);

    auto connection = first.Connect(EConnection::Gateway);
    // Baselines taken after connecting, so that the checks below measure the one release and
    // nothing the connect did.
    const std::size_t firstIdle = firstPool->IdleOutputStreams();
    const std::size_t secondIdle = secondPool->IdleOutputStreams();
    // The argument is evaluated first: the router hands out a stream and the connection gives it
    // back at once. It must land in the first service's pool and leave the second's count alone.
    connection->ReleaseNetStream(connection->Router()->GetNetStream(false), false);
    EXPECT_EQ(firstPool->IdleOutputStreams(), firstIdle + 1);
    EXPECT_EQ(secondPool->IdleOutputStreams(), secondIdle);
}

TEST(NetworkMessageText, NamesTheIdAndDescribesTheBody) {
    auto body = std::make_shared<message::ChangeNameReply>();
    body->set_name("kes");
    struct Case {
        int msgType;
        // The three body forms a message can have: none, a decoded message, or raw bytes.
        std::variant<std::monostate, MessagePtr, std::vector<std::uint8_t>> message;
        const char* text;
        const char* detail;
    };
    // The detail gives the body as JSON when there is one, and "Status Only" for a known id
    // without one. For ids 1 and 65000 both texts are empty, even though a body is present, so the
    // id's name decides first.
    const std::vector<Case> cases = {
        {kReply, MessagePtr(body), "ChangeNameReply",
         "Msg Type : 4004, Name : ChangeNameReply, Msg : {\"name\":\"kes\"}"},
        {ids::SCP_Status, std::monostate{}, "SCP_Status", "Status Only"},
        {kReply, std::monostate{}, "ChangeNameReply", "Status Only"},
        {1, MessagePtr(body), "", ""},
        {65000, std::vector<std::uint8_t>{1, 2}, "", ""},
    };
    for (const auto& c : cases) {
        NetworkMessage msg;
        msg.msgType = c.msgType;
        msg.message = c.message;
        EXPECT_EQ(msg.ToString(), c.text) << c.msgType;
        EXPECT_EQ(msg.ToStringDetail(), c.detail) << c.msgType;
    }
}

// An operator that notes its own id each time it is told to process. That id starts at 0, so
// finding the registered id in the list also shows that the table set it.
struct CountingOp : IPacketOP {
    int protoId = 0;
    std::vector<int> processed;
    MessagePtr last;
    int proto() const override { return protoId; }
    void setProto(int p) override { protoId = p; }
    void SetMessage(const MessagePtr& m, int) override { last = m; }
    void ProcessMsg() override { processed.push_back(protoId); }
};

TEST(NetworkOPManagerTest, OperatorsGetOnlyTheirKindAndIdAndLeaveWithClear) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    rig.Connect(EConnection::Gameplay);
    NetworkOPManager ops(rig.network);
    auto gateway = std::make_shared<CountingOp>();
    auto battle = std::make_shared<CountingOp>();
    auto other = std::make_shared<CountingOp>();
    // The same message id may be registered under two kinds, because an operator is found by kind
    // and id together.
    ops.RegisterNetOp(EConnection::Gateway, ids::SCP_Ping, gateway);
    ops.RegisterNetOp(EConnection::Gameplay, ids::SCP_Ping, battle);
    ops.RegisterNetOp(EConnection::Gameplay, ids::CSP_PlayerExitRequest, other);
    // Unlike plain handlers, which can share an id, a second operator for a taken kind and id is
    // refused with an exception. The first one stays in place, as its processed message below
    // shows.
    EXPECT_THROW(
        ops.RegisterNetOp(EConnection::Gameplay, ids::CSP_PlayerExitRequest, std::make_shared<CountingOp>()),
        std::invalid_argument);

    rig.Inject(EConnection::Gameplay, ids::SCP_Ping, 0);
    rig.Inject(EConnection::Gameplay, ids::CSP_PlayerExitRequest, 0);
    rig.Frame();
    EXPECT_TRUE(gateway->processed.empty());
    EXPECT_EQ(battle->processed, std::vector<int>{ids::SCP_Ping});
    EXPECT_EQ(other->processed, std::vector<int>{ids::CSP_PlayerExitRequest});

    // Clearing must also remove the table's handlers from the network manager: the next ping
    // leaves the count at one.
    ops.Clear();
    rig.Inject(EConnection::Gameplay, ids::SCP_Ping, 0);
    rig.Frame();
    EXPECT_EQ(battle->processed.size(), 1u);
    // After the clear the kind and id are free again, so this registration does not throw, and the
    // following ping raises the count to two.
    ops.RegisterNetOp(EConnection::Gameplay, ids::SCP_Ping, battle);
    rig.Inject(EConnection::Gameplay, ids::SCP_Ping, 0);
    rig.Frame();
    EXPECT_EQ(battle->processed.size(), 2u);
}

TEST(NetworkOPManagerTest, ATableDestroyedByAnEarlierHandlerOfTheSameMessageIsNotReached) {
    NetTestRig rig;
    rig.Connect(EConnection::Gameplay);
    auto ops = std::make_unique<NetworkOPManager>(rig.network);
    // Registered before the table adds its own handler for the same id, so it runs first and
    // destroys the table while the message is still being dispatched.
    rig.network->RegisterHandler(EConnection::Gameplay, ids::SCP_Ping,
                                 Handler([&](NetMsgRouter&, NetworkMessage&) { ops.reset(); }));
    // The test shares ownership of the operator, so its record can still be read once the table is
    // gone.
    auto op = std::make_shared<CountingOp>();
    ops->RegisterNetOp(EConnection::Gameplay, ids::SCP_Ping, op);
    rig.Inject(EConnection::Gameplay, ids::SCP_Ping, 0);
    rig.Frame();  // the dispatch's snapshot still lists the table's handler
    EXPECT_EQ(ops, nullptr);
    EXPECT_TRUE(op->processed.empty());
}

}  // namespace
}  // namespace kestrow::net
