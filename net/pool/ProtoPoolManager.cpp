/*
 * Keeps one process-wide directory from message descriptor to PoolActions. Add writes it under a
 * lock, while Find walks the same hash table using atomics alone. AddReference and Release look up
 * the message's descriptor and forward to the actions found; for a type that was not added they
 * record nothing. A counter beside the table collects unbalanced releases.
 */
#include "net/pool/ProtoPoolManager.h"

#include <array>
#include <cstdint>

#include "engine/ThreadSafety.h"
#include "framework/base/FrameworkLog.h"

namespace kestrow::net {
namespace {

using google::protobuf::Descriptor;

// Open addressing over a fixed table: a few pooled types at a time, far below its size.
constexpr std::size_t kCellBits = 8;
constexpr std::size_t kCells = std::size_t{1} << kCellBits;

std::size_t Home(const Descriptor* key) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
    return static_cast<std::size_t>((bits * 0x9E3779B97F4A7C15ull) >> (64 - kCellBits));
}

}  // namespace

// A cell's actions are stored before its key, so a reader that finds the key finds them.
struct ProtoPoolManager<void>::Directory {
    struct Cell {
        std::atomic<const Descriptor*> key{nullptr};
        std::atomic<const PoolActions*> actions{nullptr};
    };
    // Serialises Add calls so two can't claim the same empty cell; Find never takes it.
    engine::Mutex addLock;  // writers only
    std::array<Cell, kCells> cells;
    std::atomic<int> unbalanced{0};
};

ProtoPoolManager<void>::Directory& ProtoPoolManager<void>::Dir() {
    // Allocated once on first use, with thread-safe initialisation, and never deleted, so calls
    // made during static destruction still find it.
    static auto* s_directory = new Directory();
    return *s_directory;
}

void ProtoPoolManager<void>::Add(const Descriptor* key, const PoolActions* actions) {
    Directory& dir = Dir();
    engine::MutexLock lock(dir.addLock);
    for (std::size_t i = 0, at = Home(key); i < kCells; ++i, at = (at + 1) % kCells) {
        Directory::Cell& cell = dir.cells[at];
        const Descriptor* held = cell.key.load(std::memory_order_relaxed);
        if (held == key) {
            // Adding a known key swaps its actions in place. Readers can already see the key, so
            // this store itself carries the release that Find's acquire load of the actions pairs
            // with.
            cell.actions.store(actions, std::memory_order_release);
            return;
        }
        if (held == nullptr) {
            cell.actions.store(actions, std::memory_order_relaxed);
            cell.key.store(key, std::memory_order_release);
            return;
        }
    }
    // Reached only when all 256 cells hold other keys; replacing the actions of a stored key still
    // works in a full table.
    throw std::length_error("ProtoPoolManager: too many pooled message types");
}

const PoolActions* ProtoPoolManager<void>::Find(const Descriptor* key) {
    Directory& dir = Dir();
    for (std::size_t i = 0, at = Home(key); i < kCells; ++i, at = (at + 1) % kCells) {
        const Directory::Cell& cell = dir.cells[at];
        const Descriptor* held = cell.key.load(std::memory_order_acquire);
        if (held == key) {
            return cell.actions.load(std::memory_order_acquire);
        }
        // An empty cell ends the search, as Add would have used it for this key.
        if (held == nullptr) {
            return nullptr;
        }
    }
    return nullptr;
}

int ProtoPoolManager<void>::AddReference(const MessagePtr& message, int id) {
    if (!message) {
        return 0;
    }
    const PoolActions* actions = Find(message->GetDescriptor());
    return actions != nullptr ? actions->addReference(message, id) : 0;
}

void ProtoPoolManager<void>::Release(const MessagePtr& message, int id) {
    if (!message) {
        return;
    }
    if (const PoolActions* actions = Find(message->GetDescriptor())) {
        actions->release(message, id);
    }
}

int ProtoPoolManager<void>::UnbalancedReleases() {
    return Dir().unbalanced.load();
}

void ProtoPoolManager<void>::ReportUnbalancedRelease(const std::string& what) {
    Dir().unbalanced.fetch_add(1);
    framework::LogFrameworkError("ProtoPoolManager: " + what);
}

}  // namespace kestrow::net
