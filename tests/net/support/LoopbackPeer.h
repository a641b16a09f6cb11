#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace google::protobuf {
class Message;
}

namespace kestrow::testing {

// The real time after which a wait in a test gives up: only a guard against a hang. A wait counts
// from a state the test has seen, and what it waits for next can take many seconds under a
// sanitizer on a loaded machine (a whole client reaching the hall, a battle's navigation built), so
// no test shortens it to say how soon something comes; a limit that belongs to the test is
// counted on the clock it drives (LoopbackHallClient::Within).
inline constexpr std::chrono::seconds kWaitGuard{120};

// A scripted server on the loopback interface for connection tests. It listens on a free port
// of 127.0.0.1 (or ::1), accepts one client at a time (a new one closes the last; `KeepEveryClient`
// serves them side by side), decodes the client's frames with the
// project's codec and answers by script: replies carrying the request's id, status refusals,
// pushes, raw bytes (garbage, partial frames), a flood, a half-close or an abrupt reset.
// Everything runs on the peer's own thread; waits are bounded. Each request kind is answered by
// one handler of a table (message id → handler); a kind without one is recorded only.
class LoopbackPeer {
public:
    struct Received {
        int msgType = 0;
        int requestId = 0;
        std::vector<std::uint8_t> body;
        // The connection it came on: accepted clients count from 1.
        std::uint64_t client = 0;
    };

    // What a handler sends back for one request: frames (each with the request's id) or nothing.
    struct Answer {
        int msgType = 0;
        std::vector<std::uint8_t> body;
        int resultType = 0;

        static Answer Of(int msgType, const google::protobuf::Message& body);
        // A status message refusing the request with `resultCode`.
        static Answer Refusal(int resultCode);
    };
    // Runs on the peer's thread; an empty list leaves the request unanswered.
    using Handler = std::function<std::vector<Answer>(const Received&)>;

    explicit LoopbackPeer(bool ipv6 = false);
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    // False when the address could not be bound (no IPv6 loopback here).
    bool Listening() const { return m_port != 0; }
    int Port() const { return m_port; }
    std::string Address() const { return m_ipv6 ? "::1" : "127.0.0.1"; }

    // Script: a request of `requestType` is answered by `handler` (replacing an earlier one).
    void Handle(int requestType, Handler handler);
    // Script: a request of a kind without a handler goes to `handler` (besides being recorded).
    void HandleUnknown(Handler handler);
    // Script: a request of `requestType` is answered by `replyType` with `body`.
    void ReplyTo(int requestType, int replyType, const google::protobuf::Message& body);
    // Script: a request of `requestType` is refused with a status message carrying `resultCode`.
    void RefuseWith(int requestType, int resultCode);
    // Script: every message is echoed back with its own id, request id and body.
    void EchoAll();
    // A client connecting no longer closes the ones before it; each keeps its own stream and
    // writes. Set before clients connect.
    void KeepEveryClient();

    // Server-initiated traffic to the current client (the last accepted that is still open).
    void Push(int msgType, const google::protobuf::Message& body, int requestId = 0);
    void SendRaw(std::vector<std::uint8_t> bytes);
    // The same to the client of that number (nothing once it is gone).
    void PushTo(std::uint64_t client, int msgType, const google::protobuf::Message& body, int requestId = 0);
    void SendRawTo(std::uint64_t client, std::vector<std::uint8_t> bytes);
    // Closes that client's connection (a server dropping one player).
    void CloseClient(std::uint64_t client);
    // Writes the frame over and over until StopFlood or the client goes.
    void StartFlood(int msgType, const google::protobuf::Message& body);
    void StopFlood();
    void HalfClose();
    void ResetConnection();

    // Framed envelope bytes, as the server side writes them.
    static std::vector<std::uint8_t> Frame(int msgType, int requestId, const std::vector<std::uint8_t>& body,
                                           int resultType = 0);

    // One accepted connection as a client's lockstep sees it: the client's port, the messages
    // whose handling (answers written) has ended, and the frames written to it.
    struct Link {
        std::uint64_t client = 0;
        int remotePort = 0;
        std::int64_t handled = 0;
        std::int64_t sent = 0;
        bool open = true;
    };
    // Every connection so far, once what was posted to the peer's thread before the call has run
    // (pushes included). Not from the peer's thread.
    std::vector<Link> Links() const;
    // Until the connection from that client port has handled that many messages (0: until it is
    // accepted), or has closed; false when the guard ran out.
    bool WaitForHandled(int remotePort, std::int64_t count, std::chrono::milliseconds timeout = kWaitGuard);

    bool WaitForClient(std::chrono::milliseconds timeout = kWaitGuard);
    bool WaitForReceived(std::size_t count, std::chrono::milliseconds timeout = kWaitGuard);
    std::vector<Received> ReceivedMessages() const;
    int Accepted() const;
    // Clients whose connection is open now.
    int Open() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_ipv6;
    int m_port = 0;
};

// Pumps `step` on the calling thread until `done` answers true or the guard runs out.
bool PumpUntil(const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::milliseconds timeout = kWaitGuard);

}  // namespace kestrow::testing
