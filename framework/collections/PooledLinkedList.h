#pragma once

#include <cstddef>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/base/Errors.h"

namespace kestrow::framework {

template <class T>
class PooledLinkedList;

// A node of a PooledLinkedList. Node pointers handed out by a list stay valid while the node
// is in that list; once removed, the node may carry another value in another list at once.
template <class T>
class LinkedListNode {
public:
    T& Value() { return m_value; }
    const T& Value() const { return m_value; }
    LinkedListNode* Next() const { return m_next; }
    LinkedListNode* Previous() const { return m_prev; }
    const PooledLinkedList<T>* List() const { return m_list; }

private:
    friend class PooledLinkedList<T>;
    explicit LinkedListNode(T value) : m_value(std::move(value)) {}

    T m_value;
    LinkedListNode* m_next = nullptr;
    LinkedListNode* m_prev = nullptr;
    PooledLinkedList<T>* m_list = nullptr;
};

// A doubly linked list whose nodes are recycled through a free-node stack shared by every
// list of the same element type: the insertions reuse free nodes and the node removals
// (Remove(node), RemoveFirst, Clear) put them back, so a list that changes every frame
// stops allocating once the stack has grown to its working size. Removal by value and
// RemoveLast free their node instead. Main thread only.
template <class T>
class PooledLinkedList {
public:
    using Node = LinkedListNode<T>;

    PooledLinkedList() = default;
    PooledLinkedList(const PooledLinkedList&) = delete;
    PooledLinkedList& operator=(const PooledLinkedList&) = delete;
    ~PooledLinkedList() { Clear(); }

    Node* First() const { return m_first; }
    Node* Last() const { return m_last; }
    int Count() const { return m_count; }

    Node* AddLast(T value) {
        Node* node = Create(std::move(value));
        LinkBetween(node, m_last, nullptr);
        return node;
    }
    Node* AddFirst(T value) {
        Node* node = Create(std::move(value));
        LinkBetween(node, nullptr, m_first);
        return node;
    }
    Node* AddAfter(Node* at, T value) {
        CheckOwned(at);
        Node* node = Create(std::move(value));
        LinkBetween(node, at, at->m_next);
        return node;
    }
    Node* AddBefore(Node* at, T value) {
        CheckOwned(at);
        Node* node = Create(std::move(value));
        LinkBetween(node, at->m_prev, at);
        return node;
    }

    // Unlinks the node and puts it on the free stack.
    void Remove(Node* node) {
        CheckOwned(node);
        Unlink(node);
        Recycle(node);
    }

    void RemoveFirst() {
        if (m_count <= 0) {
            return;
        }
        Node* node = m_first;
        Unlink(node);
        Recycle(node);
    }

    // Removal by value: the first node carrying an equal value; its node is freed, not recycled.
    bool Remove(const T& value) {
        Node* node = Find(value);
        if (node == nullptr) {
            return false;
        }
        Unlink(node);
        delete node;
        return true;
    }

    // Like the base list, throws on an empty list; the node is freed, not recycled.
    void RemoveLast() {
        if (m_last == nullptr) {
            throw InvalidOperationError("The LinkedList is empty.");
        }
        Node* node = m_last;
        Unlink(node);
        delete node;
    }

    // Recycles every node, in list order.
    void Clear() {
        if (m_count <= 0) {
            return;
        }
        Node* node = m_first;
        m_first = m_last = nullptr;
        m_count = 0;
        while (node != nullptr) {
            Node* next = node->m_next;
            node->m_next = node->m_prev = nullptr;
            node->m_list = nullptr;
            Recycle(node);
            node = next;
        }
    }

    Node* Find(const T& value) const {
        for (Node* node = m_first; node != nullptr; node = node->m_next) {
            if (node->m_value == value) {
                return node;
            }
        }
        return nullptr;
    }
    bool Contains(const T& value) const { return Find(value) != nullptr; }

    // Number of free nodes of this element type (shared by all lists of T).
    static std::size_t FreeNodeCount() { return FreeNodes().size(); }
    // Makes free nodes until `count` are free, so that many insertions allocate nothing.
    static void ReserveFreeNodes(std::size_t count) requires std::is_default_constructible_v<T> {
        auto& freeNodes = FreeNodes();
        freeNodes.reserve(count);
        while (freeNodes.size() < count) {
            freeNodes.push_back(new Node(T{}));
        }
    }

    template <bool Const>
    class Iterator {
    public:
        using value_type = T;
        using reference = std::conditional_t<Const, const T&, T&>;
        using pointer = std::conditional_t<Const, const T*, T*>;
        using difference_type = std::ptrdiff_t;
        using iterator_category = std::forward_iterator_tag;

        Iterator() = default;
        explicit Iterator(Node* node) : m_node(node) {}
        reference operator*() const { return m_node->m_value; }
        pointer operator->() const { return &m_node->m_value; }
        Iterator& operator++() {
            m_node = m_node->m_next;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            m_node = m_node->m_next;
            return old;
        }
        bool operator==(const Iterator& other) const { return m_node == other.m_node; }

    private:
        Node* m_node = nullptr;
    };
    using iterator = Iterator<false>;
    using const_iterator = Iterator<true>;

    iterator begin() { return iterator(m_first); }
    iterator end() { return iterator(nullptr); }
    const_iterator begin() const { return const_iterator(m_first); }
    const_iterator end() const { return const_iterator(nullptr); }

private:
    // Free nodes of T live for the whole process; the stack itself is never destroyed so that
    // lists destroyed during static destruction can still give their nodes back.
    static std::vector<Node*>& FreeNodes() {
        static auto* s_pool = new std::vector<Node*>();
        return *s_pool;
    }

    static Node* Create(T value) {
        auto& freeNodes = FreeNodes();
        if (freeNodes.empty()) {
            return new Node(std::move(value));
        }
        Node* node = freeNodes.back();
        freeNodes.pop_back();
        node->m_value = std::move(value);
        return node;
    }

    // A free node lets go of its value: an owning value (a task, a pooled object) must not be
    // kept alive, unseen, until the node happens to be reused. Moving a value into a reused
    // node allocates nothing, so this costs no allocation in steady state.
    static void Recycle(Node* node) {
        if constexpr (!std::is_trivially_destructible_v<T> && std::is_default_constructible_v<T> &&
                      std::is_move_assignable_v<T>) {
            // Destroyed after the node is on the stack, in case its destructor uses a list of T.
            [[maybe_unused]] T released = std::move(node->m_value);
            node->m_value = T{};
            FreeNodes().push_back(node);
        } else {
            FreeNodes().push_back(node);
        }
    }

    void CheckOwned(const Node* node) const {
        if (node == nullptr || node->m_list != this) {
            throw InvalidOperationError("The LinkedList node does not belong to current LinkedList.");
        }
    }

    void LinkBetween(Node* node, Node* prev, Node* next) {
        node->m_prev = prev;
        node->m_next = next;
        node->m_list = this;
        (prev != nullptr ? prev->m_next : m_first) = node;
        (next != nullptr ? next->m_prev : m_last) = node;
        ++m_count;
    }

    void Unlink(Node* node) {
        (node->m_prev != nullptr ? node->m_prev->m_next : m_first) = node->m_next;
        (node->m_next != nullptr ? node->m_next->m_prev : m_last) = node->m_prev;
        node->m_prev = node->m_next = nullptr;
        node->m_list = nullptr;
        --m_count;
    }

    Node* m_first = nullptr;
    Node* m_last = nullptr;
    int m_count = 0;
};

}  // namespace kestrow::framework
