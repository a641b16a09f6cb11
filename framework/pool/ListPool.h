#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "framework/pool/ObjectPool.h"

namespace kestrow::framework {

// Lends out empty std::vector<T> lists that keep the capacity they grew to, so code needing a
// temporary list every frame stops allocating after warm-up. A list is the taker's from Get
// until it gives it back with Release (which clears it); one never given back is just dropped.
// Any thread; a single list is used by one thread at a time.
template <class T>
class ListPool {
public:
    using List = std::vector<T>;

    static std::unique_ptr<List> Get() { return Pool().Get(); }
    static void Release(std::unique_ptr<List> toRelease) { Pool().Release(std::move(toRelease)); }
    static void Release(List* toRelease) { Pool().Release(toRelease); }

    static ObjectPool<List>& Pool() {
        static auto* s_listPool = new ObjectPool<List>({}, [](List& list) { list.clear(); });
        return *s_listPool;
    }
};

// A list lent by ListPool<T> for as long as this holder lives: it goes back to the pool when
// the holder is destroyed or assigned over. Move-only.
template <class T>
class PooledList {
public:
    PooledList() : m_list(ListPool<T>::Get()) {}
    PooledList(PooledList&&) noexcept = default;
    PooledList& operator=(PooledList&& other) noexcept {
        if (this != &other) {
            GiveBack();
            m_list = std::move(other.m_list);
        }
        return *this;
    }
    PooledList(const PooledList&) = delete;
    PooledList& operator=(const PooledList&) = delete;
    ~PooledList() { GiveBack(); }

    std::vector<T>& operator*() { return *m_list; }
    const std::vector<T>& operator*() const { return *m_list; }
    std::vector<T>* operator->() { return m_list.get(); }
    const std::vector<T>* operator->() const { return m_list.get(); }
    auto begin() const { return m_list->begin(); }
    auto end() const { return m_list->end(); }
    std::size_t size() const { return m_list->size(); }
    bool empty() const { return m_list->empty(); }
    const T& operator[](std::size_t i) const { return (*m_list)[i]; }

private:
    void GiveBack() {
        if (m_list) {
            ListPool<T>::Release(std::move(m_list));
        }
    }
    std::unique_ptr<std::vector<T>> m_list;
};

}  // namespace kestrow::framework
