#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "GameServerInfos.pb.h"
#include "engine/Clock.h"
#include "net/ping/PingMessages.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/TotalPing.h"

namespace asio {
class io_context;
}

namespace kestrow::net {

// What one received datagram held, checked in whole 8-byte pieces from its start.
struct EchoScan {
    int recognised = 0;      // pieces that repeat one of the ping messages
    int unknown = 0;         // whole pieces that do not (forged, mangled, another process's)
    bool malformed = false;  // a length that is not a whole number of messages, or none at all
};

// Checks a datagram against the ping messages, calling `onEcho(index)` for each piece that is
// one of them, in order. Trailing bytes that do not fill a piece make the datagram malformed
// and are dropped with it: a datagram is never joined to the next one.
template <class OnEcho>
EchoScan ScanEchoes(const PingMessages& messages, std::span<const std::uint8_t> datagram, OnEcho&& onEcho) {
    EchoScan scan;
    std::size_t start = 0;
    for (; datagram.size() - start >= PingMessages::MESSAGE_LENGTH; start += PingMessages::MESSAGE_LENGTH) {
        const int index = messages.ValidateMessage(datagram, start);
        if (index < 0) {
            ++scan.unknown;
        } else {
            ++scan.recognised;
            onEcho(index);
        }
    }
    scan.malformed = datagram.empty() || start != datagram.size();
    return scan;
}

// Measures one battle server in rounds of short UDP datagrams sent to its ping port and echoed
// back, and keeps the loss, round-trip and jitter totals of the last rounds.
//
// Threads: everything runs on the main thread except the receive completions (a socket
// completion thread), which only record the receive time of a recognised echo and count what
// they dropped. Times are milliseconds of the injected monotonic clock. The socket is opened
// for each round and closed when the round ends; echoes that arrive after that are dropped.
class ServerPingItem {
public:
    using TotalPing = protocol::hall::TotalPing;

    static constexpr std::string_view SERVER = "CONNECT_BATTLE_SERVER";
    static constexpr std::int32_t TIME_OUT_PING = protocol::hall::kTimeOutPingMs;
    static constexpr std::int32_t GOOD_PING = 150;
    static constexpr std::int32_t NORMAL_PING = 300;
    static constexpr std::int32_t BAD_PING = 10000;
    // The receive buffer: three messages.
    static constexpr std::size_t kReceiveLength = 24;

    // What the receive side has turned away since the item was made (bad input is counted,
    // never handled as an echo).
    struct EchoCounters {
        std::uint64_t accepted = 0;    // first echo of a message of the round
        std::uint64_t duplicated = 0;  // a message already answered in this round
        std::uint64_t unknown = 0;     // 8-byte pieces that are none of the messages
        std::uint64_t malformed = 0;   // datagrams of a length that is not a whole number of messages
    };

    ServerPingItem(std::shared_ptr<const PingMessages> messages, asio::io_context& context,
                   std::shared_ptr<const engine::IClock> clock);
    ~ServerPingItem();
    ServerPingItem(const ServerPingItem&) = delete;
    ServerPingItem& operator=(const ServerPingItem&) = delete;

    // Rounds of `count` (at most 10) messages `interval` seconds apart, waiting
    // `messageWaitTime` after the last for echoes, one round every messageWaitTime +
    // groupInterval seconds; the last `maxGroupSize` rounds are kept. Without a server the
    // item is enabled but idle.
    void StartPing(float interval, int count, float messageWaitTime, float groupInterval, int maxGroupSize);
    // One frame of `dt` seconds.
    void Update(float dt);
    // The kept rounds, plus the echoes of the round in progress (its losses not counted yet).
    TotalPing GetPing() const;
    // Stops measuring and forgets the server; with `setTimeout` also the times and the totals
    // of the kept rounds' sum (the kept rounds themselves stay).
    void Reset(bool setTimeout);
    void ResetPing();
    void ResetParams();

    // The server measured from the next round on.
    void SetData(const message::BattleServer& server) { m_data = server; }
    const std::optional<message::BattleServer>& data() const { return m_data; }
    bool enabled() const { return m_enabled; }
    bool IsConnected() const;
    // A message of the round in progress went out on the open socket and its echo has not come.
    bool AwaitsEcho() const;

    // --- the times of message `index` of the round (milliseconds; none before it is sent or
    // answered) ---
    void Send(int index);
    void Receive(int index);
    std::optional<std::int64_t> SendTime(int index) const;
    std::optional<std::int64_t> ReceiveTime(int index) const;
    // Receive time minus send time; 0 unless both are set.
    std::int32_t Ping(int index) const;
    bool IsStarted(int index) const { return SendTime(index).has_value(); }
    bool IsLost(int index) const { return !ReceiveTime(index).has_value(); }
    bool IsReceived(int index) const { return ReceiveTime(index).has_value(); }

    // Totals of the round so far: with `calcLoss` a started message without an echo counts as
    // lost at TIME_OUT_PING, without it it is skipped.
    void CollectPingStatus(TotalPing& total, bool calcLoss) const;
    static void AddTotalPing(TotalPing& a, const TotalPing& b);

    EchoCounters Counters() const;
    // Rounds finished and kept, oldest first.
    const std::vector<TotalPing>& PingGroup() const { return m_pingGroup; }

private:
    struct Receiver;

    void Connect();
    void CloseSocket();
    void SendDatagram(int index);
    void EndRound();

    std::shared_ptr<Receiver> m_receiver;
    std::optional<message::BattleServer> m_data;
    bool m_enabled = false;

    float m_maxWaitTime = 0;
    float m_interval = 0;
    int m_count = 0;
    float m_nextTime = 0;
    float m_restTime = 0;
    int m_currentIndex = 0;
    float m_groupRestTime = 0;
    float m_groupTime = 0;
    int m_maxGroupSize = 0;

    std::vector<TotalPing> m_pingGroup;
    TotalPing m_cachedPing;
};

}  // namespace kestrow::net
