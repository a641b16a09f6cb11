#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "framework/base/LifetimeToken.h"
#include "net/codec/NetworkMessage.h"
#include "net/manager/IPacketOP.h"
#include "net/manager/NetworkManager.h"

namespace kestrow::net {

// The base of a typed packet operator: keeps the latest message of its id as a T and its
// request id. Its own ProcessMsg does nothing; a concrete operator runs the message at once,
// calls DoExecute itself or queues it with AddPendingFrame. Main thread.
template <class T>
class PacketOp : public IPacketOP {
public:
    int proto() const override { return m_proto; }
    void setProto(int proto) override { m_proto = proto; }

    // A message without a body reads as an empty T (the wire form of an all-default message);
    // a body of another type leaves no message, and nothing is processed.
    void SetMessage(const MessagePtr& message, int id) override {
        if (!message) {
            msg = std::shared_ptr<const T>(std::shared_ptr<const T>(), &T::default_instance());
        } else {
            msg = BodyAs<T>(message);
        }
        requestID = id;
    }
    void ProcessMsg() override {}
    void SetNetwork(std::weak_ptr<NetworkManager> network) override { m_network = std::move(network); }
    virtual void DoExecute(const std::shared_ptr<const T>& /*obj*/) {}

protected:
    // Queues DoExecute of the current message at the battle clock's `serverTime` for the
    // player; dropped while no frame queue exists (or no network manager was handed over). The queued frame
    // holds its message, so a later message does not disturb it, and does nothing once this operator is gone.
    void AddPendingFrame(float serverTime, int playerID, bool isPendingInReplay) {
        const auto network = m_network.lock();
        auto queue = network != nullptr ? network->FrameQueue() : nullptr;
        if (!queue || !msg) {
            return;
        }
        if (!m_doExecuteAction) {
            m_doExecuteAction = std::make_shared<const IPendingFrameQueue::Execute>(
                [self = this,
                 alive = m_lifetime.Watch()](const std::shared_ptr<const google::protobuf::Message>& body) {
                    if (alive) {
                        self->DoExecute(std::static_pointer_cast<const T>(body));
                    }
                });
        }
        queue->AddPendingFrame(m_doExecuteAction, m_proto, msg, requestID, serverTime, playerID,
                               isPendingInReplay);
    }

    std::shared_ptr<const T> msg;
    int requestID = 0;

private:
    int m_proto = 0;
    std::weak_ptr<NetworkManager> m_network;
    // Made once, on the first queued message; frames still queued hold it past this operator,
    // and the watch inside makes it do nothing then.
    std::shared_ptr<const IPendingFrameQueue::Execute> m_doExecuteAction;
    framework::LifetimeToken m_lifetime;
};

// A packet operator configured by functions of the message: `op` is the effect (without one,
// ProcessMsgImmediately is); without a server-time function every message runs at once; with
// one, a message runs at once when the immediate test accepts it, else it is queued at its
// server time under the player the player-id function names (-1 without one).
template <class T>
class SC_CommonNetPacketOp : public PacketOp<T> {
public:
    using Op = std::function<void(const T&)>;
    using ServerTime = std::function<float(const T&)>;
    using Immediate = std::function<bool(const T&)>;
    using PlayerId = std::function<int(const T&)>;

    SC_CommonNetPacketOp(ServerTime getServerTimeHandler, Immediate isProcessImmediatelyHandler,
                         PlayerId getPlayerID)
        : SC_CommonNetPacketOp(nullptr, std::move(getServerTimeHandler),
                               std::move(isProcessImmediatelyHandler), std::move(getPlayerID)) {}
    SC_CommonNetPacketOp(Op op, ServerTime getServerTimeHandler, Immediate isProcessImmediatelyHandler,
                         PlayerId getPlayerID)
        : m_getServerTimeHandler(std::move(getServerTimeHandler)),
          m_processImmedialyHandler(std::move(isProcessImmediatelyHandler)),
          m_getPlayerID(std::move(getPlayerID)),
          m_op(std::move(op)) {}

    void ProcessMsg() override {
        PacketOp<T>::ProcessMsg();
        const auto& message = this->msg;
        if (!message) {
            return;
        }
        if (!m_getServerTimeHandler || (m_processImmedialyHandler && m_processImmedialyHandler(*message))) {
            DoExecute(message);
            return;
        }
        const float serverTime = m_getServerTimeHandler(*message);
        const int playerID = m_getPlayerID ? m_getPlayerID(*message) : -1;
        this->AddPendingFrame(serverTime, playerID, false);
    }

    void DoExecute(const std::shared_ptr<const T>& obj) override {
        if (!obj) {
            return;
        }
        if (m_op) {
            m_op(*obj);
        } else {
            ProcessMsgImmediately(*obj);
        }
    }

    virtual void ProcessMsgImmediately(const T& /*message*/) {}

private:
    ServerTime m_getServerTimeHandler;
    // Spelled as the game spells it.
    Immediate m_processImmedialyHandler;
    PlayerId m_getPlayerID;
    Op m_op;
};

}  // namespace kestrow::net
