#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "framework/tasks/IRoutine.h"
#include "net/codec/NetworkMessage.h"
#include "net/manager/EConnection.h"
#include "net/pool/BlockCache.h"

namespace kestrow::net {

class NetworkManager;
class INetworkWaitIndicator;

// Waits for the reply to one request: listens on the request's connection for the reply id and
// for status messages (id 0) and accepts only the one carrying its request id (the network
// manager's pending replies offer it each message under that id). Ends on the reply (reply
// handler), on a refusal (refusal handler with the result code), on a time-out (time-out
// handler) or when aborted (no handler). It listens through the network manager it is given;
// without one it hears nothing and ends by its time-out. Main thread.
class WaitForNetworkResponse : public framework::IAbortableTask {
public:
    using ReplyHandler = std::function<void(const NetworkMessage&)>;
    using RefusalHandler = std::function<void(int resultCode)>;

    WaitForNetworkResponse(EConnection connectionType, int requestProto, int responseProto, int requestId,
                           ReplyHandler handler, float timeOut, bool showTimeout,
                           std::function<void()> timeOutHandler, RefusalHandler refusalHandler = nullptr,
                           NetworkManager* network = nullptr);
    ~WaitForNetworkResponse() override;
    WaitForNetworkResponse(const WaitForNetworkResponse&) = delete;
    WaitForNetworkResponse& operator=(const WaitForNetworkResponse&) = delete;

    EConnection ConnectionType() const;
    const void* Owner() const override { return m_owner; }
    void SetOwner(const void* owner) override { m_owner = owner; }
    void OnAbort() override;
    void OnDropped() override { OnAbort(); }
    bool Step() override;
    framework::YieldValue Current() const override { return {}; }
    void Reset() override {}

    bool Ended() const;
    int RequestId() const;

protected:
    // Ends the wait and calls the reply handler with the reply; nothing of the wait may be
    // touched after that call (the handler may destroy it).
    virtual void Answer(const NetworkMessage& message);
    // Lets go of the handlers, the indicator and the listening; the wait has ended.
    void End();

private:
    friend class PendingReplies;

    void Begin(NetworkManager* network);
    // A message under the wait's request id on its connection.
    void Take(NetworkMessage& message);
    bool IsAnswer(const NetworkMessage& message) const;
    void OnMessageReceived(NetworkMessage& message);
    void OnError(NetworkMessage& message);
    std::shared_ptr<NetworkManager> Network() const { return m_network.lock(); }
    std::shared_ptr<INetworkWaitIndicator> Indicator() const;
    template <class ResponseText>
    void Report(const ResponseText& responseText, double endTime) const;

    bool m_bGetResponse = false;
    ReplyHandler m_handler;
    RefusalHandler m_refusalHandler;
    int m_requestId = 0;
    std::string m_remoteIp;
    EConnection m_connectionType = EConnection::Account;
    int m_requestProto = 0;
    int m_responseProto = 0;
    bool m_showTimeout = false;
    float m_timeOut = 0;
    bool m_isTimeout = false;
    std::uint32_t m_waitToken = 0;  // this wait's show of the indicator
    double m_requestTime = 0;
    std::function<void()> m_timeOutHandler;
    // The manager the wait registered with, whose indicator it shows: empty without one and
    // once that manager is gone, so a late end touches nothing.
    std::weak_ptr<NetworkManager> m_network;
    bool m_registered = false;
    const void* m_owner = nullptr;
};

// The wait with a reply handler typed for the reply body T (empty when the reply has no body
// of that type), kept here rather than wrapped in the base's handler.
template <class T>
class WaitForNetworkResponseTask : public WaitForNetworkResponse {
public:
    using Handler = std::function<void(std::shared_ptr<T>)>;

    WaitForNetworkResponseTask(EConnection connectionType, int requestProto, int responseProto, int requestId,
                               Handler handler, float timeOut, bool showTimeout,
                               std::function<void()> timeOutHandler, RefusalHandler refusalHandler = nullptr,
                               NetworkManager* network = nullptr)
        : WaitForNetworkResponse(connectionType, requestProto, responseProto, requestId, nullptr, timeOut,
                                 showTimeout, std::move(timeOutHandler), std::move(refusalHandler), network),
          m_typedHandler(std::move(handler)) {}

    // A wait whose memory comes from the recycled blocks of every typed wait (they are all of
    // one size), so starting a wait allocates nothing once a few have ended.
    template <class... Args>
    static std::shared_ptr<WaitForNetworkResponseTask> Make(Args&&... args) {
        return std::allocate_shared<WaitForNetworkResponseTask>(
            detail::BlockAllocator<WaitForNetworkResponseTask>{}, std::forward<Args>(args)...);
    }

    static std::shared_ptr<T> BodyOf(const NetworkMessage& message) {
        const MessagePtr* body = message.Body();
        return body != nullptr ? BodyAs<T>(*body) : nullptr;
    }

protected:
    void Answer(const NetworkMessage& message) override {
        auto handler = std::move(m_typedHandler);
        End();
        if (handler) {
            handler(BodyOf(message));
        }
    }

private:
    Handler m_typedHandler;
};

// The name of a message id ("SyncInfoReply"), or the number for an id without a class.
std::string MessageIdName(int id);

}  // namespace kestrow::net
