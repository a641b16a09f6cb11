#pragma once
// A first-in first-out queue over one buffer that doubles when full and never shrinks: once it
// has held its most, pushes and pops allocate nothing (a deque takes and frees a block every few
// dozen elements however short it stays).

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace kestrow::framework {

template <class T>
class RingQueue {
public:
    bool empty() const { return m_count == 0; }
    std::size_t size() const { return m_count; }
    T& front() { return m_slots[m_head]; }
    const T& front() const { return m_slots[m_head]; }

    void push_back(T value) {
        if (m_count == m_slots.size()) {
            Grow();
        }
        m_slots[(m_head + m_count) % m_slots.size()] = std::move(value);
        ++m_count;
    }
    // The front's slot keeps a moved-from or default value until it is pushed over.
    void pop_front() {
        m_slots[m_head] = T();
        m_head = (m_head + 1) % m_slots.size();
        --m_count;
    }
    // Front to back.
    template <class F>
    void ForEach(F&& visit) {
        for (std::size_t i = 0; i < m_count; ++i) {
            visit(m_slots[(m_head + i) % m_slots.size()]);
        }
    }

private:
    void Grow() {
        std::vector<T> bigger(std::max<std::size_t>(8, m_slots.size() * 2));
        for (std::size_t i = 0; i < m_count; ++i) {
            bigger[i] = std::move(m_slots[(m_head + i) % m_slots.size()]);
        }
        m_slots = std::move(bigger);
        m_head = 0;
    }

    std::vector<T> m_slots;
    std::size_t m_head = 0;
    std::size_t m_count = 0;
};

}  // namespace kestrow::framework
