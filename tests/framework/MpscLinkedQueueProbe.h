#pragma once

#include <utility>

#include "framework/collections/MpscLinkedQueue.h"

namespace kestrow::framework {

// Test access to the queue's internals: the two halves of Enqueue and the head node.
struct MpscLinkedQueueProbe {
    // The first half of Enqueue: swapped in at the tail but not yet linked.
    template <class T>
    static auto SwapIn(MpscLinkedQueue<T>& queue, T value) {
        auto* node = MpscLinkedQueue<T>::NewNode(std::move(value));
        auto* previous = queue.m_tail.exchange(node);
        return std::make_pair(previous, node);
    }
    template <class Pair>
    static void Link(Pair link) {
        link.first->next.store(link.second);
    }
    template <class T>
    static auto* Head(MpscLinkedQueue<T>& queue) {
        return queue.m_head.load();
    }
};

}  // namespace kestrow::framework
