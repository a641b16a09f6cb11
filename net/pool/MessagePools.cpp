#include "net/pool/MessagePools.h"

#include <cstdint>
#include <stdexcept>

#include "framework/base/FrameworkLog.h"
#include "net/connection/ConnectionManager.h"

namespace kestrow::net {
namespace {

using google::protobuf::Descriptor;

std::size_t Home(const Descriptor* key, std::size_t cellBits) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - cellBits));
}

}  // namespace

MessagePools::~MessagePools() = default;

MessagePools* MessagePools::Live() {
    ConnectionManager* connections = ConnectionManager::instance();
    return connections != nullptr ? connections->Pools().get() : nullptr;
}

PoolActions& MessagePools::Add(const Descriptor* type, std::unique_ptr<PoolActions> made) {
    engine::MutexLock lock(m_addLock);
    for (std::size_t i = 0, at = Home(type, kCellBits); i < kCells; ++i, at = (at + 1) % kCells) {
        Cell& cell = m_cells[at];
        const Descriptor* held = cell.key.load(std::memory_order_relaxed);
        if (held == type) {
            return *cell.actions.load(std::memory_order_relaxed);
        }
        if (held == nullptr) {
            PoolActions& stored = *made;
            m_owned.push_back(std::move(made));
            cell.actions.store(&stored, std::memory_order_relaxed);
            cell.key.store(type, std::memory_order_release);
            return stored;
        }
    }
    throw std::length_error("MessagePools: too many pooled message types");
}

PoolActions* MessagePools::Find(const Descriptor* type) const {
    for (std::size_t i = 0, at = Home(type, kCellBits); i < kCells; ++i, at = (at + 1) % kCells) {
        const Cell& cell = m_cells[at];
        const Descriptor* held = cell.key.load(std::memory_order_acquire);
        if (held == type) {
            return cell.actions.load(std::memory_order_relaxed);
        }
        if (held == nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

int MessagePools::AddReference(const MessagePtr& message, int id) {
    if (!message) {
        return 0;
    }
    PoolActions* actions = Find(message->GetDescriptor());
    return actions != nullptr ? actions->AddReferenceAny(message, id) : 0;
}

void MessagePools::Release(const MessagePtr& message, int id) {
    if (!message) {
        return;
    }
    if (PoolActions* actions = Find(message->GetDescriptor())) {
        actions->ReleaseAny(message, id);
    }
}

void MessagePools::Reset() {
    std::vector<PoolActions*> types;
    {
        engine::MutexLock lock(m_addLock);
        for (const auto& owned : m_owned) {
            types.push_back(owned.get());
        }
    }
    // Outside the lock: a message let go here may run its pool's release action.
    for (PoolActions* type : types) {
        type->Reset();
    }
}

void MessagePools::ReportUnbalancedRelease(const std::string& what) {
    m_unbalanced.fetch_add(1);
    framework::LogFrameworkError("ProtoPoolManager: " + what);
}

}  // namespace kestrow::net
