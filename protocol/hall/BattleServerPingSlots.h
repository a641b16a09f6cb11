#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <google/protobuf/repeated_ptr_field.h>

#include "GameServerInfos.pb.h"
#include "common/BattleServerIndexAndPing.pb.h"
#include "protocol/MessageNamespace.h"
#include "protocol/hall/TotalPing.h"

namespace kestrow::protocol::hall {

// What one ping slot does when the hall sends a new battle server list.
enum class PingSlotChange {
    StayIdle,      // no usable entry at its position, and it was not pinging
    StartPinging,  // an idle slot got a usable entry: a fresh ping cycle starts
    Retarget,      // a pinging slot takes the entry at its position and keeps its figures
    StopPinging,   // a pinging slot lost its entry: reset, its figures drop to none
};

// The battle-server ping slots: slot i follows entry i of the hall's latest list (login
// reply or server-list push). The slot list grows to the longest list seen and never
// shrinks; a slot holds a server only while the entry at its position is pingable
// (available, with a ping port). The pinger itself acts on the changes Apply returns.
class BattleServerPingSlots {
public:
    using ServerList = google::protobuf::RepeatedPtrField<message::BattleServer>;

    // The most servers measured: each slot is a socket and a round of datagrams, so a longer
    // list is cut after this many.
    static constexpr std::size_t kMaxSlots = 64;

    // Takes a new list (its first kMaxSlots entries); returns one change per slot, in slot order.
    std::vector<PingSlotChange> Apply(const ServerList& list);

    std::size_t Count() const { return m_servers.size(); }

    // The slot's server, or null while the slot is idle. Valid until the next Apply.
    const message::BattleServer* Server(std::size_t slot) const;

private:
    // Copies: the list's message is not ours to keep.
    std::vector<std::optional<message::BattleServer>> m_servers;
};

// One slot as the ping reports read it: its server (null when idle) and its totals.
struct PingSlot {
    const message::BattleServer* server = nullptr;
    TotalPing totals;
};

// The report of one server: its hall index and the figures of its totals.
void FillPingReport(message::BattleServerIndexAndPing& report, const message::BattleServer& server,
                    const TotalPing& totals);

// One report per slot holding a server, in slot order (the hall's list order), whatever its
// figures: no sorting, no filtering. Match and ready requests carry the same list.
void AppendPingReports(std::span<const PingSlot> slots,
                       google::protobuf::RepeatedPtrField<message::BattleServerIndexAndPing>* reports);

// The match request's quality gate: more than 5 counted pings with a mean below 2000 ms.
bool QualifiesForMatch(const TotalPing& totals);

// The first slot, in list order, that passes the gate; none when no slot does.
std::optional<std::size_t> FirstQualifyingSlot(std::span<const PingSlot> slots);

}  // namespace kestrow::protocol::hall
