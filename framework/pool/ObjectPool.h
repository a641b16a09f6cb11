#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "framework/base/ShortTypeName.h"
#include "framework/pool/PoolDiagnostics.h"
#include "framework/pool/detail/PointerSet.h"

namespace kestrow::framework {

// A lock-protected last-in-first-out stack of idle instances, with an optional action run on
// every object handed out and one run on every object given back (both outside the lock, so an
// action may use the pool). Get constructs a new T when none is idle.
//
// Ownership: the pool owns its idle objects; a taker owns what it took (the unique_ptr) until it
// releases it. An object that is never released is destroyed by its last owner. Giving back an
// object that is already idle in the pool is detected (see PoolDiagnostics) and never stores it
// twice. Get and Release may be called from any thread.
template <class T>
class ObjectPool {
public:
    using Action = std::function<void(T&)>;

    explicit ObjectPool(Action actionOnGet = {}, Action actionOnRelease = {})
        : m_actionOnGet(std::move(actionOnGet)), m_actionOnRelease(std::move(actionOnRelease)) {}
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    std::unique_ptr<T> Get() {
        std::unique_ptr<T> element;
        {
            std::lock_guard lock(m_lock);
            if (!m_pool.empty()) {
                element.reset(m_pool.back());
                m_pool.pop_back();
                m_idle.Erase(element.get());
            } else {
                element = std::make_unique<T>();
            }
        }
        if (m_actionOnGet) {
            m_actionOnGet(*element);
        }
        return element;
    }

    // Gives the object back (a null pointer is ignored). When the release action throws, the
    // object is destroyed, not stored, and the error reaches the caller.
    void Release(std::unique_ptr<T> element) {
        if (!element) {
            return;
        }
        {
            std::lock_guard lock(m_lock);
            if (m_idle.Contains(element.get())) {
                element.release();  // the pool already owns it
                ReportDoubleRelease();
                return;
            }
        }
        if (m_actionOnRelease) {
            m_actionOnRelease(*element);
        }
        std::lock_guard lock(m_lock);
        if (!m_idle.Insert(element.get())) {
            // Given back concurrently by someone else while the action ran.
            element.release();
            ReportDoubleRelease();
            return;
        }
        m_pool.push_back(element.get());
        element.release();
    }

    // Takes ownership of a raw object (for holders that manage the object's life themselves,
    // such as self-releasing records and reference-counted messages).
    void Release(T* element) { Release(std::unique_ptr<T>(element)); }

    // What this pool does with a double release (PoolDiagnostics); any thread.
    bool AbortOnDoubleRelease() const { return m_abortOnDoubleRelease.load(); }
    void SetAbortOnDoubleRelease(bool abort) { m_abortOnDoubleRelease.store(abort); }

    // True when the object is idle in this pool.
    bool Contains(const T* element) const {
        std::lock_guard lock(m_lock);
        return m_idle.Contains(element);
    }

    // Drops every idle object; the next Get constructs again.
    void Clear() {
        std::vector<T*> dropped;
        {
            std::lock_guard lock(m_lock);
            dropped.swap(m_pool);
            m_idle.Clear();
        }
        for (T* element : dropped) {
            delete element;
        }
    }

    std::size_t IdleCount() const {
        std::lock_guard lock(m_lock);
        return m_pool.size();
    }

    ~ObjectPool() { Clear(); }

private:
    void ReportDoubleRelease() const {
        PoolDiagnostics::ReportDoubleRelease("ObjectPool<" + FullTypeName(typeid(T)) + ">",
                                             AbortOnDoubleRelease());
    }

    std::vector<T*> m_pool;     // idle objects, owned; top at the back
    detail::PointerSet m_idle;  // the same objects, for the double-release check
    Action m_actionOnGet;
    Action m_actionOnRelease;
    std::atomic<bool> m_abortOnDoubleRelease{PoolDiagnostics::AbortsOnDoubleReleaseByDefault()};
    mutable std::mutex m_lock;
};

// One process-wide ObjectPool<T> per type, without actions, created on first use (thread-safe)
// and kept for the life of the process.
template <class T>
class CommonPool {
public:
    static std::unique_ptr<T> Get() { return Pool().Get(); }
    static void Release(std::unique_ptr<T> toRelease) { Pool().Release(std::move(toRelease)); }
    static void Release(T* toRelease) { Pool().Release(toRelease); }

    static ObjectPool<T>& Pool() {
        // Never destroyed: objects may still be given back during static destruction.
        static auto* s_pool = new ObjectPool<T>();
        return *s_pool;
    }
};

template <class T>
class CommonPoolItem;

// Deleter of the owning pointer of a self-pooling record: dropping the pointer gives the record
// back through CommonPoolItem<T>::Release.
template <class T>
struct CommonPoolReleaser {
    void operator()(T* item) const noexcept;
};

template <class T>
using PooledPtr = std::unique_ptr<T, CommonPoolReleaser<T>>;

// Base class of records that take themselves from and give themselves back to CommonPool<T>
// (T derives from CommonPoolItem<T>). The owner holds a PooledPtr<T>; resetting or dropping it
// runs the record's OnRelease reset hook, then stores the record in the pool.
template <class T>
class CommonPoolItem {
public:
    static PooledPtr<T> Create() { return PooledPtr<T>(CommonPool<T>::Get().release()); }

    // Explicit form of dropping the pointer.
    static void Release(PooledPtr<T>& item) { item.reset(); }

    virtual ~CommonPoolItem() = default;

protected:
    CommonPoolItem() = default;
    virtual void OnRelease() = 0;

private:
    friend struct CommonPoolReleaser<T>;

    void ReleaseToPool() {
        T* self = static_cast<T*>(this);
        ObjectPool<T>& pool = CommonPool<T>::Pool();
        if (pool.Contains(self)) {
            PoolDiagnostics::ReportDoubleRelease("CommonPool<" + FullTypeName(typeid(T)) + ">",
                                                 pool.AbortOnDoubleRelease());
            return;
        }
        OnRelease();
        CommonPool<T>::Release(self);
    }
};

template <class T>
void CommonPoolReleaser<T>::operator()(T* item) const noexcept {
    if (item != nullptr) {
        static_cast<CommonPoolItem<T>*>(item)->ReleaseToPool();
    }
}

}  // namespace kestrow::framework
