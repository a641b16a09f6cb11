/*
 * Keeps a directory of pooled message types that readers search without a lock. Two hash tables,
 * keyed by descriptor address and by C++ type address, lead to the same PoolActions objects, which
 * m_owned keeps alive. Add fills both under m_addLock, and entries are never removed, so a pointer
 * handed out stays valid as long as the directory does.
 */
#include "net/pool/MessagePools.h"

#include <cstdint>
#include <stdexcept>

#include "framework/base/FrameworkLog.h"

namespace kestrow::net {
namespace {

using google::protobuf::Descriptor;

// Multiplies the address and keeps the top cellBits bits, so the zero low bits of aligned
// addresses don't crowd keys together. With 8 bits, address 16 gives cell 227.
std::size_t Home(const void* key, std::size_t cellBits) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - cellBits));
}

}  // namespace

MessagePools::~MessagePools() = default;

template <class Key>
PoolActions* MessagePools::Probe(const Cells<Key>& cells, const Key* key) {
    for (std::size_t i = 0, at = Home(key, kCellBits); i < kCells; ++i, at = (at + 1) % kCells) {
        const Cell<Key>& cell = cells[at];
        const Key* held = cell.key.load(std::memory_order_acquire);
        if (held == key) {
            return cell.actions.load(std::memory_order_relaxed);
        }
        // Cells are never emptied, so a gap proves the key isn't stored further along.
        if (held == nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

// Under the add lock, into a table with room (both tables hold the same types).
template <class Key>
void MessagePools::Store(Cells<Key>& cells, const Key* key, PoolActions& actions) {
    for (std::size_t i = 0, at = Home(key, kCellBits); i < kCells; ++i, at = (at + 1) % kCells) {
        Cell<Key>& cell = cells[at];
        if (cell.key.load(std::memory_order_relaxed) == nullptr) {
            cell.actions.store(&actions, std::memory_order_relaxed);
            cell.key.store(key, std::memory_order_release);
            return;
        }
    }
}

PoolActions& MessagePools::Add(const Descriptor* type, const std::type_info& cppType,
                               std::unique_ptr<PoolActions> made) {
    engine::MutexLock lock(m_addLock);
    // Looks again under the lock, since two threads can both miss in Of; the later one gets the
    // stored object.
    if (PoolActions* stored = Probe(m_byDescriptor, type)) {
        return *stored;
    }
    // Guarantees Store a free cell: 256 types fit, the 257th throws before anything changes.
    if (m_owned.size() >= kCells) {
        throw std::length_error("MessagePools: too many pooled message types");
    }
    PoolActions& stored = *made;
    // Owned before published: should push_back throw, neither table points at a destroyed object.
    m_owned.push_back(std::move(made));
    Store(m_byDescriptor, type, stored);
    Store(m_byType, &cppType, stored);
    return stored;
}

PoolActions* MessagePools::Find(const Descriptor* type) const {
    return Probe(m_byDescriptor, type);
}

PoolActions* MessagePools::FindOf(const google::protobuf::Message& message) const {
    return Probe(m_byType, &typeid(message));
}

int MessagePools::AddReference(const MessagePtr& message, int id) {
    if (!message) {
        return 0;
    }
    PoolActions* actions = FindOf(*message);
    return actions != nullptr ? actions->AddReferenceAny(message, id) : 0;
}

void MessagePools::Release(const MessagePtr& message, int id) {
    if (!message) {
        return;
    }
    if (PoolActions* actions = FindOf(*message)) {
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
        // The pointers hold without the lock because m_owned never shrinks; a type added after the
        // copy is not reset.
        type->Reset();
    }
}

void MessagePools::ReportUnbalancedRelease(const std::string& what) {
    m_unbalanced.fetch_add(1);
    framework::LogFrameworkError("ProtoPoolManager: " + what);
}

}  // namespace kestrow::net
