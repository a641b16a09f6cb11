// Dispatch of the network manager and the packet operator table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common.pb.h"
#include "SCP_GatewayHeartbeat.pb.h"
#include "net/manager/NetworkOPManager.h"
#include "net/pool/ProtoPoolManager.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/NetTestRig.h"

namespace kestrow::net {
namespace {

using testing::NetTestRig;
using Handler = NetworkManager::MsgHandler;

constexpr int kReply = 4004;

struct Recorder {
    std::vector<std::string> calls;
    Handler Make(const std::string& name) {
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
    auto a = rec.Make("a");
    auto b = rec.Make("b");
    rig.network->RegisterHandler(EConnection::Gateway, kReply, a);
    rig.network->RegisterHandler(EConnection::Gateway, kReply, b);
    rig.network->RegisterHandler(EConnection::Gateway, kReply, a);  // moves a to the end
    rig.network->RegisterHandler(EConnection::Gameplay, 40, b);

    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Inject(EConnection::Gateway, 40, 0);  // no gateway handler for 40
    rig.Inject(EConnection::Gameplay, 40, 0);
    rig.Frame();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"b:4004", "a:4004", "b:40"}));

    rec.calls.clear();
    rig.network->UnRegisterHandler(EConnection::Gateway, kReply, a);
    rig.network->UnRegisterHandler(EConnection::Gateway, kReply, b);
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    EXPECT_TRUE(rec.calls.empty());
}

TEST(NetworkManagerDispatch, AHandlerRemovedDuringACallStillLetsTheRestOfThatCallRun) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    Recorder rec;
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

TEST(NetworkManagerDispatch, AConnectionWideHandlerTakesEveryMessageOfItsKind) {
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    Recorder rec;
    auto wide = rec.Make("wide");
    rig.network->RegisterHandler(EConnection::Gateway, kReply, rec.Make("id"));
    rig.network->RegisterConnectionMsgHandler(EConnection::Gateway, wide);
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    rig.network->UnRegisterConnectionMsgHandler(EConnection::Gateway, wide);
    rig.Inject(EConnection::Gateway, kReply, 1);
    rig.Frame();
    EXPECT_EQ(rec.calls, (std::vector<std::string>{"wide:4004", "id:4004"}));
}

TEST(NetworkManagerDispatch, APooledPushIsReferencedWhileHandlersRunAndKeptOnlyByWhoeverTookAReference) {
    using Pooled = message::SCP_GatewayHeartbeat;
    ProtoPoolManager<Pooled>::SetPool(std::make_shared<ProtoPool<Pooled>>());
    NetTestRig rig;
    rig.Connect(EConnection::Gateway);
    int seenId = 0;
    bool keep = true;
    rig.network->RegisterHandler(EConnection::Gateway, 5001, Handler([&](NetMsgRouter&, NetworkMessage& msg) {
                                     seenId = msg.requestId;
                                     if (keep) {
                                         ProtoPoolManager<Pooled>::IncReference(
                                             std::static_pointer_cast<Pooled>(*msg.Body()), msg.requestId);
                                     }
                                 }));
    rig.Inject(EConnection::Gateway, 5001, 0, ProtoPoolManager<Pooled>::Create());
    rig.Frame();
    ASSERT_NE(seenId, 0) << "a push gets a reference id for its dispatch";
    EXPECT_EQ(ProtoPoolManager<Pooled>::UseCount(seenId), 1) << "only the handler's own reference is left";
    ProtoPoolManager<Pooled>::Release(nullptr, seenId);
    EXPECT_EQ(ProtoPoolManager<Pooled>::ReferenceCount(), 0u);

    keep = false;
    rig.Inject(EConnection::Gateway, 5001, 0, ProtoPoolManager<Pooled>::Create());
    rig.Frame();
    EXPECT_EQ(ProtoPoolManager<Pooled>::ReferenceCount(), 0u) << "the dispatch released its reference";
    ProtoPoolManager<Pooled>::SetPool(nullptr);
}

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
    NetworkOPManager ops(rig.network.get());
    auto gateway = std::make_shared<CountingOp>();
    auto battle = std::make_shared<CountingOp>();
    auto other = std::make_shared<CountingOp>();
    ops.RegisterNetOp(EConnection::Gateway, 40, gateway);
    ops.RegisterNetOp(EConnection::Gameplay, 40, battle);
    ops.RegisterNetOp(EConnection::Gameplay, 41, other);
    EXPECT_THROW(ops.RegisterNetOp(EConnection::Gameplay, 41, std::make_shared<CountingOp>()),
                 std::invalid_argument);

    rig.Inject(EConnection::Gameplay, 40, 0);
    rig.Inject(EConnection::Gameplay, 41, 0);
    rig.Frame();
    EXPECT_TRUE(gateway->processed.empty());
    EXPECT_EQ(battle->processed, std::vector<int>{40});
    EXPECT_EQ(other->processed, std::vector<int>{41});

    ops.Clear();
    rig.Inject(EConnection::Gameplay, 40, 0);
    rig.Frame();
    EXPECT_EQ(battle->processed.size(), 1u);
    ops.RegisterNetOp(EConnection::Gameplay, 40, battle);
    rig.Inject(EConnection::Gameplay, 40, 0);
    rig.Frame();
    EXPECT_EQ(battle->processed.size(), 2u);
}

}  // namespace
}  // namespace kestrow::net
