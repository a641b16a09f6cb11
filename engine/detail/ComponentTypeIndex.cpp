/*
 * Numbers component classes and caches yes-or-no answers about pairs of them in one bit row per
 * class. Ids are handed out under the registry's mutex. Remember sets bits in a published row
 * without locking, and takes the mutex only to replace a row that is absent or too narrow.
 */
#include "engine/detail/ComponentTypeIndex.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace kestrow::engine::detail {

std::atomic<const ComponentTypeIndex::Row*> ComponentTypeIndex::s_rows[ComponentTypeIndex::kMaxTypes];

struct ComponentTypeIndex::Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, Id> ids;
    // Numbering starts at 1, so id 0 is never handed out.
    std::uint32_t next = 1;
    // Every row ever published: a reader may still hold one that a wider row replaced.
    std::vector<std::unique_ptr<std::atomic<std::uint64_t>[]>> bits;
    std::vector<std::unique_ptr<Row>> rows;
};

ComponentTypeIndex::Registry& ComponentTypeIndex::TheRegistry() {
    // Never destroyed: components looked up while other statics die still read its rows.
    static Registry* s_registry = new Registry;
    return *s_registry;
}

ComponentTypeIndex::Id ComponentTypeIndex::IdOf(const std::type_info& type) {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    auto [it, made] = registry.ids.try_emplace(std::type_index(type), static_cast<Id>(registry.next));
    if (made) {
        if (registry.next == kMaxTypes) {
            // Takes the entry back out, so a later call for this class throws again instead of
            // finding an id that was never granted.
            registry.ids.erase(it);
            throw std::length_error("ComponentTypeIndex: too many component classes");
        }
        ++registry.next;
    }
    return it->second;
}

void ComponentTypeIndex::Remember(Id actual, Id asked, bool yes) {
    // Id 70, for example, lands in word 1 as bit 6.
    const std::uint64_t bit = std::uint64_t{1} << (asked % 64u);
    const std::uint32_t word = asked / 64u;
    const Row* row = s_rows[actual].load(std::memory_order_acquire);
    if (row == nullptr || word >= row->words) {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.mutex);
        // Another thread may have widened the row while this one waited for the mutex, so it is
        // read again.
        row = s_rows[actual].load(std::memory_order_acquire);
        if (row == nullptr || word >= row->words) {
            // Wide enough for every id made so far; an answer written to the old row meanwhile is
            // only asked again.
            const std::uint32_t words = (std::max<std::uint32_t>(registry.next, asked + 1u) + 63u) / 64u;
            // Each word takes two slots, the answered bits and then the yes bits, all starting at
            // zero. With next at 130 and asked at 70 the row gets 3 words, hence 6 slots.
            auto bits = std::make_unique<std::atomic<std::uint64_t>[]>(2 * std::size_t{words});
            for (std::uint32_t i = 0; row != nullptr && i < 2 * row->words; ++i) {
                bits[i].store(row->bits[i].load(std::memory_order_relaxed), std::memory_order_relaxed);
            }
            auto wider = std::make_unique<Row>(Row{words, bits.get()});
            row = wider.get();
            // The registry owns both blocks before the pointer is published; growing these vectors
            // moves only the owning pointers, so the row's address stays valid.
            registry.bits.push_back(std::move(bits));
            registry.rows.push_back(std::move(wider));
            s_rows[actual].store(row, std::memory_order_release);
        }
    }
    std::atomic<std::uint64_t>* pair = row->bits + 2 * std::size_t{word};
    if (yes) {
        // The yes bit goes in before the answered bit, whose release store publishes it: a thread
        // that acquires the answered bit also sees the right answer, never a false no.
        pair[1].fetch_or(bit, std::memory_order_relaxed);
    }
    pair[0].fetch_or(bit, std::memory_order_release);
}

}  // namespace kestrow::engine::detail
