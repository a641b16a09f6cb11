#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace kestrow::framework {

// A hash map whose enumeration order is its slot order, where observable order matters
// (the registry's maps walk in it). A new key takes the slot freed most recently by a
// removal, otherwise a new slot at the end; so without removals the order is insertion
// order, and a key removed and re-added with nothing in between keeps its place.
//
// Assigning to an existing key keeps its slot. Insertions may move entries in memory
// (references are invalidated like std::vector's); the map must not be changed while it
// is being walked, except by assigning through the walked entry.
template <class Key, class Value, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
class OrderedSlotMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;

private:
    struct Slot {
        std::size_t hash = 0;
        std::int32_t next = -1;  // next slot in the bucket chain, or in the free list
        std::optional<value_type> entry;
    };

    template <bool Const>
    class Iterator {
        using Owner = std::conditional_t<Const, const OrderedSlotMap, OrderedSlotMap>;

    public:
        using value_type = OrderedSlotMap::value_type;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        Iterator(Owner* owner, std::size_t index) : m_owner(owner), m_index(index) { SkipFree(); }
        operator Iterator<true>() const { return Iterator<true>(m_owner, m_index); }

        reference operator*() const { return *m_owner->m_slots[m_index].entry; }
        pointer operator->() const { return &*m_owner->m_slots[m_index].entry; }
        Iterator& operator++() {
            ++m_index;
            SkipFree();
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_index == other.m_index; }

    private:
        void SkipFree() {
            while (m_owner != nullptr && m_index < m_owner->m_slots.size() &&
                   !m_owner->m_slots[m_index].entry.has_value()) {
                ++m_index;
            }
        }

        Owner* m_owner = nullptr;
        std::size_t m_index = 0;
    };

public:
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    OrderedSlotMap() = default;

    std::size_t Count() const { return m_count; }
    bool Empty() const { return m_count == 0; }

    // Makes room for `count` keys in all, so adding up to that many moves nothing.
    void Reserve(std::size_t count) {
        if (count > m_buckets.size() && m_freeList < 0) {
            Rehash(std::bit_ceil(count));
        }
    }

    // Adds the key; returns false and leaves the map unchanged when it is present.
    bool TryAdd(const Key& key, Value value) {
        const std::size_t hash = m_hash(key);
        if (FindSlot(key, hash) >= 0) {
            return false;
        }
        Insert(key, hash, std::move(value));
        return true;
    }

    // Stores the value under the key: replaces in place when present, else adds.
    Value& Set(const Key& key, Value value) {
        const std::size_t hash = m_hash(key);
        const std::int32_t slot = FindSlot(key, hash);
        if (slot >= 0) {
            m_slots[slot].entry->second = std::move(value);
            return m_slots[slot].entry->second;
        }
        return Insert(key, hash, std::move(value));
    }

    // The value under the key, default-constructed and added when missing.
    Value& operator[](const Key& key) {
        const std::size_t hash = m_hash(key);
        const std::int32_t slot = FindSlot(key, hash);
        if (slot >= 0) {
            return m_slots[slot].entry->second;
        }
        return Insert(key, hash, Value{});
    }

    Value* Find(const Key& key) {
        const std::int32_t slot = FindSlot(key, m_hash(key));
        return slot >= 0 ? &m_slots[slot].entry->second : nullptr;
    }
    const Value* Find(const Key& key) const {
        const std::int32_t slot = FindSlot(key, m_hash(key));
        return slot >= 0 ? &m_slots[slot].entry->second : nullptr;
    }
    bool Contains(const Key& key) const { return FindSlot(key, m_hash(key)) >= 0; }

    // Removes the key; when `removed` is given the value is moved there first.
    bool Remove(const Key& key, Value* removed = nullptr) {
        if (m_buckets.empty()) {
            return false;
        }
        const std::size_t hash = m_hash(key);
        std::int32_t* link = &m_buckets[hash % m_buckets.size()];
        while (*link >= 0) {
            Slot& slot = m_slots[*link];
            if (slot.hash == hash && m_equal(slot.entry->first, key)) {
                const std::int32_t index = *link;
                *link = slot.next;
                if (removed != nullptr) {
                    *removed = std::move(slot.entry->second);
                }
                slot.entry.reset();
                slot.next = m_freeList;
                m_freeList = index;
                --m_count;
                return true;
            }
            link = &slot.next;
        }
        return false;
    }

    // Empties the map; slots are handed out from the start again.
    void Clear() {
        m_slots.clear();
        for (auto& bucket : m_buckets) {
            bucket = -1;
        }
        m_freeList = -1;
        m_count = 0;
    }

    iterator begin() { return iterator(this, 0); }
    iterator end() { return iterator(this, m_slots.size()); }
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, m_slots.size()); }

private:
    std::int32_t FindSlot(const Key& key, std::size_t hash) const {
        if (m_buckets.empty()) {
            return -1;
        }
        for (std::int32_t i = m_buckets[hash % m_buckets.size()]; i >= 0; i = m_slots[i].next) {
            if (m_slots[i].hash == hash && m_equal(m_slots[i].entry->first, key)) {
                return i;
            }
        }
        return -1;
    }

    Value& Insert(const Key& key, std::size_t hash, Value value) {
        std::int32_t index;
        if (m_freeList >= 0) {
            index = m_freeList;
            m_freeList = m_slots[index].next;
        } else {
            if (m_slots.size() >= m_buckets.size()) {
                Rehash(m_buckets.empty() ? 8 : m_buckets.size() * 2);
            }
            index = static_cast<std::int32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.hash = hash;
        slot.entry.emplace(key, std::move(value));
        std::int32_t& bucket = m_buckets[hash % m_buckets.size()];
        slot.next = bucket;
        bucket = index;
        ++m_count;
        return slot.entry->second;
    }

    void Rehash(std::size_t bucketCount) {
        m_buckets.assign(bucketCount, -1);
        for (std::size_t i = 0; i < m_slots.size(); ++i) {
            // Only called when the free list is empty, so every slot is in use.
            std::int32_t& bucket = m_buckets[m_slots[i].hash % bucketCount];
            m_slots[i].next = bucket;
            bucket = static_cast<std::int32_t>(i);
        }
        m_slots.reserve(bucketCount);
    }

    std::vector<Slot> m_slots;
    std::vector<std::int32_t> m_buckets;
    std::int32_t m_freeList = -1;
    std::size_t m_count = 0;
    [[no_unique_address]] Hash m_hash;
    [[no_unique_address]] KeyEqual m_equal;
};

}  // namespace kestrow::framework
