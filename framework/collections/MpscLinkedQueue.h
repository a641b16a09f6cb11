#pragma once

#include <atomic>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <new>
#include <optional>
#include <thread>
#include <utility>

namespace kestrow::framework {

struct MpscLinkedQueueProbe;  // test access to the two halves of Enqueue

// Unbounded lock-free hand-off queue: any number of threads Enqueue, exactly one thread (the
// consumer) calls Dequeue, Count, Clear and walks it. A linked list with a permanent stub at
// the head: a producer swaps its node in at the tail with one atomic exchange, then links the
// previous tail to it; the consumer moves the head along the links and frees the old head.
// Elements are moved in and out; the queue owns them in between.
//
// Between a producer's exchange and its link store the consumer cannot pass that node: Dequeue
// spins until the link appears rather than reporting an empty queue.
template <class T>
class MpscLinkedQueue {
    struct Chunk;
    struct Node {
        std::atomic<Node*> next{nullptr};
        std::optional<T> value;
        Chunk* chunk = nullptr;
    };

    // Nodes are carved from chunks that a producer thread takes one at a time, so an Enqueue
    // allocates at most once per kChunkNodes elements (none once released chunks are cached). A chunk is
    // freed when its producer has moved on and the consumer has released every node of it. A new chunk counts
    // all its nodes at once, so the producer never touches the count that the consumer decrements.
    static constexpr int kChunkNodes = 64;
    struct Chunk {
        Chunk() {
            for (Node& node : nodes) {
                node.chunk = this;
            }
        }
        std::atomic<int> refs{kChunkNodes + 1};  // unreleased nodes, plus one for the carving producer
        Node nodes[kChunkNodes];
    };

    // A few released chunks are kept for the next producer, so a steady stream of elements
    // allocates nothing. Never destroyed: a queue with static storage may release its chunks
    // after every other static is gone.
    static constexpr int kCachedChunks = 8;
    struct ChunkCache {
        std::mutex lock;
        Chunk* chunks[kCachedChunks] = {};
        int count = 0;
    };
    static ChunkCache& Cache() {
        static ChunkCache* const cache = new ChunkCache();
        return *cache;
    }
    static Chunk* TakeChunk() {
        ChunkCache& cache = Cache();
        {
            std::lock_guard guard(cache.lock);
            if (cache.count > 0) {
                return cache.chunks[--cache.count];
            }
        }
        return new Chunk();
    }
    static void Unref(Chunk* chunk, int count = 1) {
        if (chunk->refs.fetch_sub(count, std::memory_order_acq_rel) != count) {
            return;
        }
        // Every node is released: none is linked or holds an element any more.
        for (Node& node : chunk->nodes) {
            node.next.store(nullptr, std::memory_order_relaxed);
        }
        chunk->refs.store(kChunkNodes + 1, std::memory_order_relaxed);
        ChunkCache& cache = Cache();
        {
            std::lock_guard guard(cache.lock);
            if (cache.count < kCachedChunks) {
                cache.chunks[cache.count++] = chunk;
                return;
            }
        }
        delete chunk;
    }

    struct ChunkHolder {
        Chunk* current = nullptr;
        int used = 0;
        ~ChunkHolder() {
            if (current != nullptr) {
                // Nodes never carved will never be released.
                Unref(current, 1 + kChunkNodes - used);
                current = nullptr;
            }
        }
    };

    static Node* NewNode() {
        static thread_local ChunkHolder s_holder;
        if (s_holder.current == nullptr || s_holder.used == kChunkNodes) {
            Chunk* fresh = TakeChunk();
            if (s_holder.current != nullptr) {
                Unref(s_holder.current);
            }
            s_holder.current = fresh;
            s_holder.used = 0;
        }
        return &s_holder.current->nodes[s_holder.used++];
    }
    static Node* NewNode(T value) {
        Node* node = NewNode();
        node->value.emplace(std::move(value));
        return node;
    }
    // Only the consumer (or the destructor) frees nodes, and only one that left the queue.
    static void FreeNode(Node* node) {
        node->value.reset();
        Unref(node->chunk);
    }

    // The consumer writes the head, producers exchange the tail: keep them on separate lines.
    static constexpr std::size_t kFill = 128;

public:
    MpscLinkedQueue() {
        Node* stub = NewNode();
        m_head.store(stub);
        m_tail.store(stub);
    }
    MpscLinkedQueue(const MpscLinkedQueue&) = delete;
    MpscLinkedQueue& operator=(const MpscLinkedQueue&) = delete;
    ~MpscLinkedQueue() {
        Node* node = m_head.load();
        while (node != nullptr) {
            Node* next = node->next.load();
            FreeNode(node);
            node = next;
        }
    }

    // Any thread. Always true: the queue is unbounded.
    bool Enqueue(T value) {
        Node* node = NewNode(std::move(value));
        Node* previous = m_tail.exchange(node);
        previous->next.store(node);
        return true;
    }

    // Consumer only: the oldest element, or empty when the queue is empty.
    std::optional<T> Dequeue() {
        Node* next = PeekNode();
        if (next == nullptr) {
            return std::nullopt;
        }
        Node* oldHead = m_head.load();
        m_head.store(next);
        FreeNode(oldHead);
        // The node stays as the new stub, without its element.
        // g++ 12 in release reports the moved optional's payload as used uninitialized once this is
        // inlined into a caller's loop (its known std::optional false positive).
        _Pragma("GCC diagnostic push");
        _Pragma("GCC diagnostic ignored \"-Wuninitialized\"");
        std::optional<T> value = std::move(next->value);
        _Pragma("GCC diagnostic pop");
        next->value.reset();
        return value;
    }

    // Consumer only: elements linked so far; stops at a node whose successor is not linked yet.
    int Count() const {
        int count = 0;
        for (Node* node = PeekNode(); node != nullptr; node = node->next.load()) {
            ++count;
        }
        return count;
    }

    bool IsEmpty() const { return PeekNode() == nullptr; }

    // Consumer only.
    void Clear() {
        while (Dequeue().has_value()) {
        }
    }

    // Consumer only: walks the elements, oldest first, without removing them.
    class ConstIterator {
    public:
        using value_type = T;
        using reference = const T&;
        using pointer = const T*;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::input_iterator_tag;

        ConstIterator() = default;
        explicit ConstIterator(Node* node) : m_node(node) {}
        reference operator*() const { return *m_node->value; }
        pointer operator->() const { return &*m_node->value; }
        ConstIterator& operator++() {
            m_node = m_node->next.load();
            return *this;
        }
        bool operator==(const ConstIterator& other) const { return m_node == other.m_node; }

    private:
        Node* m_node = nullptr;
    };
    ConstIterator begin() const { return ConstIterator(PeekNode()); }
    ConstIterator end() const { return ConstIterator(nullptr); }

private:
    friend struct MpscLinkedQueueProbe;

    Node* PeekNode() const {
        Node* head = m_head.load();
        Node* next = head->next.load();
        if (next != nullptr) {
            return next;
        }
        if (head == m_tail.load()) {
            return nullptr;
        }
        // A producer has swapped itself in but not linked yet: wait for its link.
        for (unsigned spins = 1;; ++spins) {
            next = head->next.load();
            if (next != nullptr) {
                return next;
            }
            if (spins % 64 == 0) {
                std::this_thread::yield();
            }
        }
    }

    // Each reference starts its own 128-byte block; the alignment also pads the object's end.
    alignas(kFill) std::atomic<Node*> m_head{nullptr};
    alignas(kFill) std::atomic<Node*> m_tail{nullptr};
};

}  // namespace kestrow::framework
