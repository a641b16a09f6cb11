#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/tasks/IRoutine.h"
#include "net/codec/NetworkMessage.h"
#include "net/manager/EConnection.h"

namespace kestrow::net {

class NetworkManager;

// Waits for the reply to one request: listens on the request's connection for the reply id and
// for status messages (id 0) and accepts only the one carrying its request id. Ends on the
// reply (reply handler), on a refusal (refusal handler with the result code), on a time-out
// (time-out handler) or when aborted (no handler). Main thread.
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

private:
    struct Core;
    std::shared_ptr<Core> m_core;
    const void* m_owner = nullptr;
};

// The wait with a reply handler typed for the reply body T (empty when the reply has no body
// of that type).
template <class T>
class WaitForNetworkResponseTask : public WaitForNetworkResponse {
public:
    using Handler = std::function<void(std::shared_ptr<T>)>;

    WaitForNetworkResponseTask(EConnection connectionType, int requestProto, int responseProto, int requestId,
                               Handler handler, float timeOut, bool showTimeout,
                               std::function<void()> timeOutHandler, RefusalHandler refusalHandler = nullptr,
                               NetworkManager* network = nullptr)
        : WaitForNetworkResponse(connectionType, requestProto, responseProto, requestId,
                                 MakeReplyHandler(std::move(handler)), timeOut, showTimeout,
                                 std::move(timeOutHandler), std::move(refusalHandler), network) {}

    static std::shared_ptr<T> BodyOf(const NetworkMessage& message) {
        const MessagePtr* body = message.Body();
        if (body == nullptr || !*body || (*body)->GetDescriptor() != T::descriptor()) {
            return nullptr;
        }
        return std::static_pointer_cast<T>(*body);
    }

private:
    static ReplyHandler MakeReplyHandler(Handler handler) {
        if (!handler) {
            return nullptr;
        }
        return [handler = std::move(handler)](const NetworkMessage& message) { handler(BodyOf(message)); };
    }
};

// The name of a message id ("SyncInfoReply"), or the number for an id without a class.
std::string MessageIdName(int id);

}  // namespace kestrow::net
