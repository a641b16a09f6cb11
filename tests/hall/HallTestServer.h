#pragma once
// The hall's servers on the loopback interface, for the login tests and the run command: a port
// of 127.0.0.1 that speaks the framed envelope with the project's codec and answers each request
// kind by the handler in its table (message id → handler). It starts as an account server that
// accepts every login; tests script it into redirects, refusals, binding replies or silence, and
// add the handlers of further request kinds (the gateway's) with `Handle`.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "AccountLoginReply.pb.h"
#include "AccountLoginRequest.pb.h"
#include "Common.pb.h"
#include "GameServerInfos.pb.h"
#include "Reddot.pb.h"
#include "Shop.pb.h"
#include "Social.pb.h"
#include "SyncInfo.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/net/support/LoopbackPeer.h"

namespace kestrow::testing {

class LoopbackHttpServer;

class HallTestServer {
public:
    using Received = LoopbackPeer::Received;
    using Answer = LoopbackPeer::Answer;
    using Handler = LoopbackPeer::Handler;

    struct Endpoint {
        std::string ip;
        int port = 0;
    };

    // What a successful login reply carries. No gateway list given: this server itself, so the
    // account connection goes on as the gateway connection.
    struct LoginSuccess {
        int retCode = 0;
        std::string sessionId = "loopback-session";
        std::optional<std::vector<Endpoint>> gateways;
    };

    HallTestServer();
    ~HallTestServer();
    HallTestServer(const HallTestServer&) = delete;
    HallTestServer& operator=(const HallTestServer&) = delete;

    std::string Address() const { return m_peer.Address(); }
    int Port() const { return m_peer.Port(); }
    Endpoint Self() const { return {Address(), Port()}; }

    // Adds or replaces the handler of one request kind (runs on the server's thread). Every
    // request and answer goes into the transcript.
    void Handle(int requestType, Handler handler);

    // --- account server ---
    // Logins succeed. The player is known by the request's social id when it names one, else by
    // its device id; each new identity gets the next player id (from 1001), and the reply names
    // the account kind of the request.
    void AcceptLogins() { AcceptLogins(LoginSuccess{}); }
    void AcceptLogins(LoginSuccess success);
    // Logins are answered with a redirect to another account server.
    void RedirectLogins(Endpoint to);
    // Logins are answered with a refusal code (a reply with that negative `retCode`).
    void RefuseLogins(int retCode);
    // Logins get no answer at all.
    void IgnoreLogins();
    // Bindings succeed (the reply echoes the request), or are refused with a status message.
    void AcceptBindings();
    void RefuseBindings(int resultCode);

    // --- gateway ---
    // The same port serves the gateway: player logins are accepted (the reply names the request's
    // player, the server time and three battle servers "EN", "US", "CN"), heartbeats answered,
    // the hall snapshot comes from `snapshot` (the fixture when none is given), action tags are
    // taken without answer, and session resumptions are accepted.
    void ServeGateway(std::optional<message::SyncInfoReply> snapshot = std::nullopt);
    // A snapshot with every single part present and a few entries: the own player "Loopback"
    // (level 3, exp 40, every currency), a build, the avatars 5, 2 and 9 (9 shown), a received
    // level chest and the finished tutorial segment. The player's uid is filled in from the
    // player login.
    static message::SyncInfoReply SnapshotFixture();
    // The named snapshots of the run command ("hall": the fixture; "bare": the player record
    // only; "shop-due": the fixture with a shop whose own refresh is due); none for another name.
    static std::optional<message::SyncInfoReply> NamedSnapshot(std::string_view name);
    // Resumptions answered with this code (1 resumes the session).
    void AnswerResumptions(int responseCode);
    // The own account's requests (part of ServeGateway): a rename is accepted, the battle record
    // has one battle, a build change and an avatar choice are echoed, a level chest is granted
    // with 100 funds, and in developer builds a command succeeds.
    void ServeAccountRequests();
    // The shop requests (part of ServeGateway): the free refresh of all shops answers the shops of
    // `shops` (the served snapshot's) with their countdowns as they stand, a paid refresh of one
    // shop answers it with one more refresh and its cost, and a purchase of a fixture goods pays
    // its price, gives its goods and counts it (a goods the fixture does not sell is refused).
    void ServeShopRequests(const message::ShopRefreshReply& shops);
    // The fixture's items and shops: exp cards, consumables and materials; shops 1, 12, 14 and 23
    // with their goods (shop 1 refreshes on its own in an hour).
    static void FillShopFixture(message::SyncInfoReply& snapshot);
    // The shop the "shop-due" snapshot adds: one whose own refresh is due at once.
    static constexpr std::int32_t kDueShop = 2;
    // Any request kind refused with a status message carrying `resultCode`.
    void RefuseRequests(int requestType, int resultCode) {
        Handle(requestType,
               [resultCode](const Received&) { return std::vector{Answer::Refusal(resultCode)}; });
    }
    // Server-initiated messages to the client now connected.
    void Push(int msgType, const google::protobuf::Message& body);
    void PushReddot(message::Const::ReddotType type, int count);
    void PushGains(message::Const::GainModelPushType type, const std::vector<message::GainModel>& gains);
    void KickOut();
    // Player logins are answered with a reply carrying this non-zero `result`.
    void RefusePlayerLogins(int result);
    // The snapshot is followed at once by the kick-out.
    void KickOutAfterSnapshot(std::optional<message::SyncInfoReply> snapshot = std::nullopt);
    // An HTTP endpoint on loopback that answers every announcement form post with `reply`; the
    // gateway hands its address out in answer to the server address request. In the contents,
    // kServerBase stands for the endpoint's own "http://127.0.0.1:<port>/", which also serves the
    // sample picture "notice.png".
    void ServeAnnouncements(message::AnnouncementReply reply);
    std::string AnnouncementUrl() const;
    // The announcements as the endpoint sends them.
    message::AnnouncementReply Announcements() const;
    static constexpr std::string_view kServerBase = "$SERVER/";
    // The run command's sample: one announcement whose text shows the endpoint's picture inline.
    static message::AnnouncementReply SampleAnnouncements();
    int AnnouncementPosts() const { return m_announcementPosts.load(); }

    // Every message from now on as one tab-separated line: seconds since the server started,
    // "in", "out" or "unhandled", the message name, its id and the request id. False when the
    // file cannot be written.
    bool WriteTranscript(const std::string& path);
    // Requests of a kind nothing answers, in arrival order.
    std::vector<Received> Unhandled() const;

    // The requests the server decoded, in arrival order.
    std::vector<message::AccountLoginRequest> LoginRequests() const;
    std::vector<message::CSP_AccountBinding> BindingRequests() const;
    bool WaitForLogins(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Clients that connected so far.
    int Accepted() const { return m_peer.Accepted(); }

    LoopbackPeer& peer() { return m_peer; }

private:
    static message::AnnouncementReply WithServerBase(message::AnnouncementReply reply,
                                                     const std::string& base);
    message::AccountLoginReply SuccessReply(const message::AccountLoginRequest& request,
                                            const LoginSuccess& success);

    void Note(std::string_view direction, int msgType, int requestId);

    std::mutex m_lock;  // the player table (the server's thread) against the test's scripting
    std::vector<std::string> m_players;
    std::int64_t m_lastPlayer = 0;  // the uid of the last player login
    std::vector<Received> m_unhandled;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_transcript{nullptr, &std::fclose};
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    std::atomic<int> m_announcementPosts{0};
    message::AnnouncementReply m_announcements;  // set before the endpoint starts, then only read
    std::unique_ptr<LoopbackHttpServer> m_http;  // after the count its handler writes
    // Last: its thread, which runs the handlers, stops before the table above goes.
    LoopbackPeer m_peer;
};

// Reads a request body the server recorded; an undecodable body reads as the default message.
template <class T>
T Parse(const LoopbackPeer::Received& received) {
    T message;
    message.ParseFromArray(received.body.data(), static_cast<int>(received.body.size()));
    return message;
}

}  // namespace kestrow::testing
