/*
 * Keeps one optional server copy per ping slot and turns each new list into per-slot changes.
 * Separate functions work on the slots' servers and totals, to fill the ping reports and to find a
 * slot good enough for a match.
 */
#include "protocol/hall/BattleServerPingSlots.h"

#include <algorithm>

#include "protocol/hall/BattleEndpoint.h"

namespace kestrow::protocol::hall {

std::vector<PingSlotChange> BattleServerPingSlots::Apply(const ServerList& list) {
    // A list of 70 counts as 64; entries past the limit are never read.
    const auto listSize = std::min(static_cast<std::size_t>(list.size()), kMaxSlots);
    // Grows only. With 5 slots and a list of 3, slots 3 and 4 remain and the loop below clears
    // them.
    if (m_servers.size() < listSize)
        m_servers.resize(listSize);

    std::vector<PingSlotChange> changes;
    changes.reserve(m_servers.size());
    for (std::size_t i = 0; i < m_servers.size(); ++i) {
        auto& slot = m_servers[i];
        // Must be read before the slot is assigned or reset, because it decides which change is
        // reported.
        const bool wasPinging = slot.has_value();
        const message::BattleServer* entry = i < listSize ? &list[static_cast<int>(i)] : nullptr;
        if (entry != nullptr && IsPingable(*entry)) {
            slot = *entry;
            changes.push_back(wasPinging ? PingSlotChange::Retarget : PingSlotChange::StartPinging);
        } else {
            slot.reset();
            changes.push_back(wasPinging ? PingSlotChange::StopPinging : PingSlotChange::StayIdle);
        }
    }
    return changes;
}

const message::BattleServer* BattleServerPingSlots::Server(std::size_t slot) const {
    // Null stands both for a position past the end and for an idle slot.
    if (slot >= m_servers.size() || !m_servers[slot])
        return nullptr;
    return &*m_servers[slot];
}

void FillPingReport(message::BattleServerIndexAndPing& report, const message::BattleServer& server,
                    const TotalPing& totals) {
    report.set_index(server.index());
    report.set_count(totals.sent);
    report.set_avgping(totals.AvgPing());
    report.set_jitter(totals.AvgJitter());
    report.set_loss(totals.Loss());
}

void AppendPingReports(std::span<const PingSlot> slots,
                       google::protobuf::RepeatedPtrField<message::BattleServerIndexAndPing>* reports) {
    for (const auto& slot : slots) {
        // Idle slots add nothing, so a report's position may differ from its slot's. Entries
        // already in reports are kept.
        if (slot.server != nullptr)
            FillPingReport(*reports->Add(), *slot.server, slot.totals);
    }
}

bool QualifiesForMatch(const TotalPing& totals) {
    // Six counted pings are the least that pass, and a mean exactly at the limit fails.
    return totals.sent > 5 && totals.AvgPing() < static_cast<float>(kTimeOutPingMs);
}

std::optional<std::size_t> FirstQualifyingSlot(std::span<const PingSlot> slots) {
    for (std::size_t i = 0; i < slots.size(); ++i) {
        if (QualifiesForMatch(slots[i].totals))
            return i;
    }
    return std::nullopt;
}

}  // namespace kestrow::protocol::hall
