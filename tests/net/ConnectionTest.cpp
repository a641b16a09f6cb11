// Connection base, router and connection manager, over a connection without a socket.
#include <gtest/gtest.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Common.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "engine/ThreadSafety.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/connection/ConnectionException.h"
#include "net/connection/ConnectionManager.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/FakeConnection.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/net/support/NoticeLog.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::net {
namespace {

using testing::FakeConnection;
using testing::LoopbackPeer;

// The configure word behind the fixture's common binder. Tests compare Configure() with it to tell
// a word taken from that binder from a kind's own, such as the 2 that kind 3 is registered with.
constexpr std::uint32_t kSocketConfig = Config::HAS_HEAD | Config::MULTIPLE_SENDS;
// Held as int, the element type of the id lists that Dispatched() returns, so expected and actual
// lists have the same type.
constexpr int kChangeNameRequest = protocol::ids::ChangeNameRequest;
constexpr int kChangeNameReply = protocol::ids::ChangeNameReply;

// Adds no behaviour. It exists as a distinct type so that a dynamic_cast can show which
// registration a connection was built from.
class OtherFakeConnection : public FakeConnection {};

// Counts the per-frame updates it gets, across all instances of one test.
class UpdateCountingConnection : public FakeConnection {
public:
    // Static, so the order of updates is kept even when one instance is replaced by another
    // mid-test. It also survives from test to test, so a test that reads it must clear it first.
    // The pointers are compared, never dereferenced.
    static inline std::vector<const ConnectionBase*> s_updated;
    // The base version is not called. Messages are still expected to be dispatched during the
    // manager's update, so dispatching must not depend on this override.
    void OnUpdate() override { s_updated.push_back(this); }
};

// The common binder answers for any kind that has no registration of its own, so a test can pick a
// kind number and connect it without setup. GoogleTest builds a new fixture for each test, so
// request counts and notices start afresh.
class ConnectionTest : public ::testing::Test {
protected:
    // The connection class is bound before the serializer class. For a single kind the factory
    // enforces that order and throws "Register Connection First" otherwise.
    ConnectionTest() {
        manager.RegisterCommonConnection<FakeConnection>(kSocketConfig)
            .RegisterCommonMsgSerializer<ProtobufMsgSerializer>();
    }

    // The connection is created ahead of Connect so that its handlers are in place when the first
    // notices are raised. A successful call leaves two notices in the log, which is why later
    // checks count from index 2. The cast is unchecked: the kind must be bound to FakeConnection
    // or a class derived from it.
    std::shared_ptr<FakeConnection> Connect(std::uint32_t kind) {
        auto connection = std::static_pointer_cast<FakeConnection>(manager.CreateConnection(kind));
        connection->SetHandlers(log.Handlers(/*noteStarts=*/true));
        manager.Connect(kind, "127.0.0.1", 9000);
        return connection;
    }

    // Returns the request id, or -1 if nothing was sent. The connection is looked up on each call,
    // so after a re-registration this reaches the replacement and not the instance a test still
    // holds.
    int Send(std::uint32_t kind) {
        message::ChangeNameRequest request;
        request.set_name("kes");
        return manager.GetConnection(kind)->SendMsg(kChangeNameRequest, request, false);
    }

    // Dispatches what is pending and returns the message types in order, or an empty list. It
    // replaces the router's dispatch handler with one that refers to a local list, so to dispatch
    // again, call this again or set another handler first.
    std::vector<int> Dispatched(std::uint32_t kind) {
        std::vector<int> ids;
        auto router = manager.GetRouter(kind);
        router->SetDispatchHandler(
            [&](NetMsgRouter&, NetInMessage& in) { ids.push_back(in.message->msgType); });
        router->Dispatch();
        return ids;
    }

    testing::NoticeLog log;  // outlives the manager, whose destruction closes every connection
    ConnectionManager manager;
};

TEST_F(ConnectionTest, RequestIdsStartAtOneAndSkipZeroWhenTheyWrap) {
    Connect(1);
    EXPECT_EQ(Send(1), 1);
    EXPECT_EQ(Send(1), 2);
    // Two ids are used up already, so starting at 3 keeps i equal to the id each send receives.
    // The last pass uses kRequestIdModulus - 1, which is the 65534 named below.
    for (int i = 3; i < NetMsgRouter::kRequestIdModulus; ++i) {
        Send(1);
    }
    // NextRequestId only looks ahead. It uses up nothing, so the send that follows still gets 1.
    EXPECT_EQ(manager.GetRouter(1)->NextRequestId(), 1) << "65534 is followed by 1, never by 0";
    EXPECT_EQ(Send(1), 1);
}

TEST_F(ConnectionTest, AFailedSendAnswersMinusOneAndUsesNoId) {
    auto connection = Connect(1);
    manager.GetRouter(1)->SetSerializer(nullptr);
    EXPECT_EQ(Send(1), -1);
    // With the serializer back in place, the closed connection is the one remaining cause for the
    // second failure.
    manager.GetRouter(1)->SetSerializer(manager.GetSerializer(1));
    manager.Disconnect(1);
    EXPECT_EQ(Send(1), -1);
    // Two failed sends have gone by and the first id is still unused. Had either one counted, this
    // would be 2 or 3.
    EXPECT_EQ(manager.GetRouter(1)->NextRequestId(), 1);
    EXPECT_TRUE(connection->SentMessages().empty());
}

TEST_F(ConnectionTest, FramesSplitAcrossReceiptsWaitForTheirLastByte) {
    auto connection = Connect(1);
    auto one = LoopbackPeer::Frame(kChangeNameReply, 0, {0x10, 0x01});
    auto two = LoopbackPeer::Frame(kChangeNameRequest, 0, {});
    std::vector<std::uint8_t> both = one;
    both.insert(both.end(), two.begin(), two.end());
    // One and a half frames, then the rest.
    const std::size_t cut = one.size() + 3;
    // The receipt succeeds although three bytes of the second frame are left over: an incomplete
    // frame is a normal state, not a protocol error. Just the complete first frame is dispatched.
    ASSERT_TRUE(connection->Feed({both.begin(), both.begin() + static_cast<long>(cut)}));
    EXPECT_EQ(Dispatched(1), std::vector<int>{kChangeNameReply});
    // These bytes start in the middle of a frame and mean nothing alone. The second message can
    // appear only if the three bytes from the first receipt were kept and joined to them.
    ASSERT_TRUE(connection->Feed({both.begin() + static_cast<long>(cut), both.end()}));
    EXPECT_EQ(Dispatched(1), std::vector<int>{kChangeNameRequest});
}

TEST_F(ConnectionTest, BytesReceivedBeforeASerializerIsSetStayBuffered) {
    auto connection = Connect(1);
    auto router = manager.GetRouter(1);
    router->SetSerializer(nullptr);
    auto one = LoopbackPeer::Frame(kChangeNameReply, 0, {0x10, 0x01});
    auto two = LoopbackPeer::Frame(kChangeNameRequest, 0, {});
    // Receiving without a serializer is no error either: the bytes are accepted, but no message
    // comes out of them yet.
    ASSERT_TRUE(connection->Feed(one));
    EXPECT_TRUE(Dispatched(1).empty());
    router->SetSerializer(manager.GetSerializer(1));
    // One more receipt after the serializer is back is enough to bring out both messages, the
    // older one first.
    ASSERT_TRUE(connection->Feed(two));
    EXPECT_EQ(Dispatched(1), (std::vector<int>{kChangeNameReply, kChangeNameRequest}));
}

TEST_F(ConnectionTest, ReceivedMessagesComeFromTheManagersPools) {
    // The test keeps its own reference to this pool so that it can read the idle count afterwards.
    // The pool has to be installed before the bytes arrive, because decoding is what takes a reply
    // from it.
    auto pool = std::make_shared<ProtoPool<message::ChangeNameReply>>();
    manager.Pools()->Of<message::ChangeNameReply>().SetPool(pool);
    auto connection = Connect(1);
    ASSERT_TRUE(connection->Feed(LoopbackPeer::Frame(kChangeNameReply, 0, {0x10, 0x01})));
    // The handler in Dispatched() keeps the id and not the message, so the reply is free to return
    // to its pool once the dispatch is over.
    EXPECT_EQ(Dispatched(1), std::vector<int>{kChangeNameReply});
    EXPECT_EQ(pool->IdleCount(), 1u) << "the codec took the reply from the pool and it went back";
}

TEST_F(ConnectionTest, BytesThatCannotBeFramedLoseTheConnectionOnce) {
    const std::vector<std::vector<std::uint8_t>> cases = {
        {0x05, 0x00, 0x00, 0x00, 0x01, 0x00},                          // length below the head
        {0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x00},                          // beyond the frame length cap
        {0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x1A, 0x64, 0x00, 0x00},  // envelope that does not parse
    };
    for (const auto& garbage : cases) {
        // The cases share one manager and one log. Each case ends with kind 1 closed, so it can be
        // connected again, and clearing the log makes the notice indexes below hold for every
        // case.
        log.Clear();
        auto connection = Connect(1);
        std::vector<std::string> errors;
        manager.GetRouter(1)->SetErrorHandler([&](NetMsgRouter&, int code, const std::string& text) {
            // Code and text are joined without a separator, so the first five characters of an
            // entry are the code that is checked below.
            errors.push_back(std::to_string(code) + text);
        });
        // A valid frame goes in front of the garbage. Its message is complete before the error is
        // met, and the empty dispatch at the end shows that the loss discards it too.
        auto good = LoopbackPeer::Frame(kChangeNameReply, 0, {});
        std::vector<std::uint8_t> bytes = good;
        bytes.insert(bytes.end(), garbage.begin(), garbage.end());

        EXPECT_FALSE(connection->Feed(bytes));
        EXPECT_FALSE(connection->Feed(good)) << "a lost connection takes no more bytes";
        // Two feeds were refused but one error was raised: the second was turned away because the
        // connection was already lost, not parsed and reported again.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].substr(0, 5), "10022");
        ASSERT_EQ(log.Notices().size(), 4u);  // connect notices, then exactly one loss
        EXPECT_EQ(log.Notices()[2], "lost 1 ProtocolError");
        EXPECT_EQ(log.Notices()[3], "closed 1");
        EXPECT_TRUE(Dispatched(1).empty()) << "a close drops what was not dispatched";
        EXPECT_FALSE(connection->Connected());
    }
}

TEST_F(ConnectionTest, ARequestedCloseKeepsTheAddressForReconnectAndALossKeepsItInPlace) {
    auto connection = Connect(1);
    // A requested close empties the current address and moves it to the "last" one. ReConnect
    // needs no arguments because it takes the address from there.
    manager.Disconnect(1);
    EXPECT_EQ(connection->IP(), "");
    EXPECT_EQ(connection->Port(), 0);
    EXPECT_EQ(connection->LastIP(), "127.0.0.1");
    manager.ReConnect(1);
    EXPECT_EQ(connection->IP(), "127.0.0.1");
    EXPECT_EQ(connection->Port(), 9000);
    EXPECT_TRUE(connection->Connected());

    // A loss closes the connection as well, but IP() stays filled, so the address can still be
    // read afterwards.
    connection->Lose(EConnectionError::ReceiveFailed);
    EXPECT_EQ(connection->IP(), "127.0.0.1");
    EXPECT_TRUE(connection->Closed());
}

TEST_F(ConnectionTest, ALossWithoutAddressOnlyCloses) {
    auto connection = std::static_pointer_cast<FakeConnection>(manager.CreateConnection(1));
    connection->SetHandlers(log.Handlers(/*noteStarts=*/true));
    // Connect was never called, so no address is set. The loss then raises "closed" alone, whereas
    // a connection with an address raises "lost" first.
    connection->Lose(EConnectionError::ReceiveFailed);
    EXPECT_EQ(log.Notices(), std::vector<std::string>{"closed 1"});
}

TEST_F(ConnectionTest, ConnectingAConnectedKindIsRefused) {
    Connect(1);
    // A try block instead of EXPECT_THROW, because the text and the connection type of the
    // exception are checked too. FAIL covers the case where Connect returns normally.
    try {
        manager.Connect(1, "127.0.0.1", 9000);
        FAIL() << "no exception";
    } catch (const ConnectionException& e) {
        EXPECT_STREQ(e.what(), "Connection Is Not Closed");
        EXPECT_EQ(e.connectionType, 1u);
    }
}

TEST_F(ConnectionTest, ReRegisteringAKindKeepsItsRouterAndItsCount) {
    auto old = Connect(2);
    Send(2);
    auto router = manager.GetRouter(2);
    // Kind 2 was created from the common binder and has no word of its own, so keeping the
    // configuration means taking over the common one. The old connection is closed by this call.
    manager.RegisterConnection<OtherFakeConnection>(2, NetworkFactory::kKeepConfigure);
    auto fresh = manager.GetConnection(2);
    EXPECT_NE(fresh, old);
    EXPECT_NE(dynamic_cast<OtherFakeConnection*>(fresh.get()), nullptr);
    EXPECT_EQ(fresh->Router(), router);
    EXPECT_EQ(fresh->Configure(), kSocketConfig) << "the common word is copied";
    EXPECT_EQ(log.Notices().back(), "closed 2");
    fresh->SetHandlers(log.Handlers(/*noteStarts=*/true));
    // The replacement starts out closed, so it has to be connected itself before anything can be
    // sent.
    manager.Connect(2, "127.0.0.1", 9000);
    // The count lives in the router that was kept: id 1 went out through the old connection, so
    // the new one continues with 2.
    EXPECT_EQ(Send(2), 2);
}

// A router outlives a removed connection (holders keep the router); the connection may then be
// freed on a transport thread, so the router must not keep it alive, and a send through the
// removed kind reaches nothing.
TEST_F(ConnectionTest, ARouterNeverKeepsARemovedConnection) {
    // The shared pointer returned by Connect is a temporary. The test is left with a weak
    // reference, so it does not keep the connection alive itself.
    std::weak_ptr<FakeConnection> weak = Connect(1);
    auto router = manager.GetRouter(1);
    manager.RemoveConnection(1, true);
    EXPECT_TRUE(weak.expired()) << "the router alone holds no connection";
    EXPECT_FALSE(manager.HasConnection(1));
}

TEST_F(ConnectionTest, ChangingTheKindKeepsTheSocketAndRestartsTheCount) {
    auto connection = Connect(0);
    Send(0);
    Send(0);
    // Drops the notices of the first connect, so that what remains comes from the change of kind.
    log.Clear();
    EXPECT_EQ(manager.ChangeConnectionType(0, 1), connection);
    EXPECT_FALSE(manager.HasConnection(0));
    EXPECT_EQ(manager.GetConnection(1), connection);
    // The live connection announces itself again under its new kind. There is no "closed" for kind
    // 0, since the socket was never shut.
    EXPECT_EQ(log.Notices(), (std::vector<std::string>{"start 1", "connected 1"}));
    EXPECT_TRUE(connection->Connected());
    // Ids 1 and 2 were used under kind 0. The next one is 1 and not 3, because the change restarts
    // the count.
    EXPECT_EQ(Send(1), 1);
}

TEST_F(ConnectionTest, TheRouterKeepsItsKindAndByteOrderAcrossChangesOfItsConnection) {
    Connect(0);
    // The same router is held through both changes below, so each check shows that it was updated
    // in place and not exchanged for a new one.
    auto router = manager.GetRouter(0);
    EXPECT_EQ(router->Kind(), 0u);
    manager.ChangeConnectionType(0, 1);
    EXPECT_EQ(router->Kind(), 1u);
    // This replaces the connection while the router stays. The new word must reach the router,
    // because the streams it hands out take their byte order from it.
    manager.RegisterConnection<OtherFakeConnection>(1, kSocketConfig | Config::BIG_ENDIAN_STREAMS);
    EXPECT_EQ(router->Kind(), 1u);
    EXPECT_EQ(router->Configure(), kSocketConfig | Config::BIG_ENDIAN_STREAMS);
    auto stream = router->GetNetStream(false);
    EXPECT_TRUE(stream->IsBigEndian());
    // The rebuilt connection and the router it kept draw from the manager's one stream pool.
    EXPECT_EQ(manager.GetConnection(1)->StreamPool(), manager.StreamPool());
    EXPECT_EQ(router->StreamPool(), manager.StreamPool());
    // The borrowed stream goes back to the pool it came from, and the move ends the test's hold on
    // it.
    router->StreamPool()->ReleaseStream(std::move(stream), false);
}

// Status handlers run once the connection's state lock is released: they may read the address,
// close and reconnect.
TEST_F(ConnectionTest, StatusHandlersMayReadTheAddressAndReconnect) {
    auto connection = std::static_pointer_cast<FakeConnection>(manager.CreateConnection(1));
    // The handlers are stored in the connection they refer to. Capturing the shared pointer in
    // them would form a cycle that keeps the connection alive for good.
    FakeConnection* raw = connection.get();
    std::vector<std::string> seen;
    bool reconnected = false;
    ConnectionHandlers handlers;
    handlers.onConnected = [&](std::uint32_t) { seen.push_back("connected " + raw->IP()); };
    handlers.onConnectionLost = [&](std::uint32_t, EConnectionError) { seen.push_back("lost " + raw->IP()); };
    handlers.onConnectionClosed = [&](std::uint32_t) {
        seen.push_back("closed");
        // std::exchange returns the old value, so the first close reconnects and any later one is
        // merely noted. Without the flag, every close would open the connection again.
        if (!std::exchange(reconnected, true)) {
            raw->ReConnect();
        }
    };
    connection->SetHandlers(handlers);
    manager.Connect(1, "127.0.0.1", 9000);
    connection->Lose(EConnectionError::ReceiveFailed);
    // "lost" can still read the address, and the second "connected" comes from the ReConnect made
    // inside the "closed" handler.
    EXPECT_EQ(seen, (std::vector<std::string>{"connected 127.0.0.1", "lost 127.0.0.1", "closed",
                                              "connected 127.0.0.1"}));
    EXPECT_TRUE(connection->Connected());
    connection->SetHandlers({});  // the manager closes it after this test's locals are gone
}

// A transport whose connect fails on the spot, reporting and closing from inside DoConnect.
class FailingConnection : public FakeConnection {
public:
    // Returns no error although the connect has failed: the failure travels through the two calls,
    // made while the base is still inside its own connect. The base therefore has to hold back the
    // resulting notices until its lock is free.
    std::optional<EConnectionError> DoConnect(const std::string&, int) override {
        ReportException(std::make_exception_ptr(std::runtime_error("refused")));
        CloseIfCurrent(Epoch(), true, EConnectionError::ConnectionException);
        return std::nullopt;
    }
};

TEST_F(ConnectionTest, WhatATransportRaisesInsideItsConnectFollowsOnceTheLockIsReleased) {
    manager.RegisterConnection<FailingConnection>(1, kSocketConfig);
    auto connection = manager.CreateConnection(1);
    FakeConnection* raw = static_cast<FakeConnection*>(connection.get());
    auto handlers = log.Handlers(/*noteStarts=*/true);
    handlers.onException = [&](const std::exception& e) {
        // Reading the port here proves two things: the address is already set when the notice
        // arrives, and asking for it from a handler does not block.
        log.Note(std::string("exception ") + e.what() + " " + std::to_string(raw->Port()));
    };
    connection->SetHandlers(handlers);
    manager.Connect(1, "127.0.0.1", 9000);
    // The notices keep the order in which they were raised, and "start" follows them. "connected"
    // is missing, because the attempt was closed before it could succeed.
    EXPECT_EQ(log.Notices(), (std::vector<std::string>{"exception refused 9000", "lost 1 ConnectionException",
                                                       "closed 1", "start 1"}));
    EXPECT_TRUE(connection->Closed());
    // The exception handler refers to the local raw. It is replaced here because the fixture's
    // manager closes the connection after this test's locals are gone.
    connection->SetHandlers(log.Handlers(/*noteStarts=*/true));
}

TEST_F(ConnectionTest, FactoryFallsBackToTheCommonBinderAndSharesSerializers) {
    manager.RegisterConnection<OtherFakeConnection>(3, 2);
    EXPECT_EQ(manager.Factory().GetConfigure(3), 2u);
    // Kind 7 was never registered, so the common binder's word is the answer.
    EXPECT_EQ(manager.Factory().GetConfigure(7), kSocketConfig);
    // Kind 3 has a connection class of its own but no serializer of its own, and still ends up
    // with the same instance as kind 1.
    EXPECT_EQ(manager.GetSerializer(3), manager.GetSerializer(1)) << "one instance per serializer class";
    EXPECT_THROW(
        {
            try {
                NetworkFactory factory;
                factory.RegisterMsgSerializer<ProtobufMsgSerializer>(4);
            } catch (const std::runtime_error& e) {
                // EXPECT_THROW checks the type alone. The text is compared here, and the rethrow
                // hands the exception on to the macro.
                EXPECT_STREQ(e.what(), "Register Connection First");
                throw;
            }
        },
        std::runtime_error);
}

TEST_F(ConnectionTest, TheSenderRoleIdIsTheManagersOwnAndReachesEveryCodecItMakes) {
    auto connection = Connect(1);
    // The role is set when kind 1 is already connected, and the next message must carry it:
    // setting a role is not limited to connections made later.
    manager.SetRoleId(9001);
    Send(1);
    ConnectionManager other;  // another network service: its codecs carry no role
    other.RegisterCommonConnection<FakeConnection>(kSocketConfig)
        .RegisterCommonMsgSerializer<ProtobufMsgSerializer>();
    auto otherConnection = std::static_pointer_cast<FakeConnection>(other.CreateConnection(1));
    other.Connect(1, "127.0.0.1", 9000);
    otherConnection->SendMsg(kChangeNameRequest, message::ChangeNameRequest(), false);
    manager.ClearRoleId();
    Send(1);

    const auto sent = connection->SentMessages();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].senderRoleId, 9001);
    EXPECT_EQ(sent[1].senderRoleId, 0) << "a cleared role writes no field";
    ASSERT_EQ(otherConnection->SentMessages().size(), 1u);
    EXPECT_EQ(otherConnection->SentMessages()[0].senderRoleId, 0);
    // An unset role reads as -1 on the manager, while in a received message the absent field reads
    // as 0.
    EXPECT_EQ(other.roleid(), -1);
}

TEST_F(ConnectionTest, AKindsOwnBinderKeepsItsWordAndAKindWithoutAnyBinderHasNoConnection) {
    manager.RegisterConnection<OtherFakeConnection>(3, 2);
    // Kind 3 already has a binder, so the word that is kept is its own 2. A kind without a binder
    // would take the common word here.
    manager.RegisterConnection<FakeConnection>(3, NetworkFactory::kKeepConfigure);
    EXPECT_EQ(manager.Factory().GetConfigure(3), 2u) << "its own word, not the common one";
    const auto connection = manager.GetConnection(3);
    ASSERT_NE(connection, nullptr);
    EXPECT_EQ(dynamic_cast<OtherFakeConnection*>(connection.get()), nullptr) << "the class is re-bound";
    EXPECT_EQ(connection->Configure(), 2u);

    ConnectionManager bare;  // no common binder
    bare.RegisterConnection<FakeConnection>(1, kSocketConfig);
    EXPECT_EQ(bare.GetConnection(5), nullptr);
    // With no binder to build from, Connect returns null and does not throw.
    EXPECT_EQ(bare.Connect(5, "127.0.0.1", 9000), nullptr);
    EXPECT_EQ(bare.GetRouter(5), nullptr);
    EXPECT_FALSE(bare.HasConnection(5));
    // A registered kind is built on first request, even in a manager without a common binder.
    EXPECT_NE(bare.GetConnection(1), nullptr);
}

// The update walks the kinds as they were when it began: a connection that a handler of an
// earlier kind removes is skipped, one it replaces is updated in its new form.
TEST_F(ConnectionTest, AConnectionRemovedOrReplacedByAHandlerDuringTheUpdate) {
    // The list is static and may hold entries from an earlier test.
    UpdateCountingConnection::s_updated.clear();
    manager.RegisterConnection<UpdateCountingConnection>(1, kSocketConfig)
        .RegisterConnection<UpdateCountingConnection>(2, kSocketConfig)
        .RegisterConnection<UpdateCountingConnection>(3, kSocketConfig);
    const auto first = Connect(1);
    // The test holds on to the removed and the replaced connection. Their memory therefore cannot
    // be reused for the new instance, which would make the pointer comparisons below meaningless.
    const auto removed = Connect(2);
    const auto replaced = Connect(3);
    // Kind 1 alone has a message waiting, so its handler runs during its own turn, before kinds 2
    // and 3 are reached.
    first->Feed(LoopbackPeer::Frame(kChangeNameReply, 0, {}));
    manager.GetRouter(1)->SetDispatchHandler([&](NetMsgRouter&, NetInMessage&) {
        manager.RemoveConnection(2, true);
        manager.RegisterConnection<UpdateCountingConnection>(3, NetworkFactory::kKeepConfigure);
    });
    manager.OnUpdate();
    const auto renewed = manager.FindConnection(3);
    ASSERT_NE(renewed, nullptr);
    EXPECT_NE(renewed, replaced);
    // Two entries for three kinds: the first connection, then the new instance of kind 3. Neither
    // the removed connection nor the replaced one was updated.
    EXPECT_EQ(UpdateCountingConnection::s_updated,
              (std::vector<const ConnectionBase*>{first.get(), renewed.get()}));
    EXPECT_FALSE(manager.HasConnection(2));
}

TEST_F(ConnectionTest, MessagesArrivingDuringADispatchWaitForTheNextFrame) {
    auto connection = Connect(1);
    auto frame = LoopbackPeer::Frame(kChangeNameReply, 0, {});
    connection->Feed(frame);
    auto router = manager.GetRouter(1);
    int dispatched = 0;
    // Every dispatched message brings in another one. If a dispatch also took messages that arrive
    // while it runs, it would never return.
    router->SetDispatchHandler([&](NetMsgRouter&, NetInMessage&) {
        ++dispatched;
        connection->Feed(frame);  // a peer that keeps sending while the main thread drains
    });
    router->Dispatch();
    EXPECT_EQ(dispatched, 1);
    // The first dispatch handled one message and left one waiting. This one handles that and
    // leaves another, so the count goes from 1 to 2.
    router->Dispatch();
    EXPECT_EQ(dispatched, 2);
}

// Main-thread-only entry points stop a checked build when another thread calls them.
TEST(MainThreadCheck, ADispatchOffTheEnginesThreadStopsACheckedBuild) {
#if defined(KESTROW_CHECKED)
    // This style runs the death test in a freshly started process instead of a plain fork, which
    // suits a statement that starts a thread.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_TRUE(engine::OnMainThread()) << "without an engine there is nothing to compare with";
    kestrow::testing::EngineHarness harness;
    NetMsgRouter router;
    // The same call on the engine's own thread passes, so the death below is due to the thread and
    // not to the bare router.
    router.Dispatch();
    // The join belongs to the statement: the child has to wait for the thread, or it could move on
    // before the check stops it.
    EXPECT_DEATH(std::thread([&] { router.Dispatch(); }).join(), "main thread only");
#else
    GTEST_SKIP() << "checked builds only";
#endif
}

}  // namespace
}  // namespace kestrow::net
