#pragma once
// Locks the compiler can check. Clang's thread-safety analysis (-Wthread-safety, on in the fuzz
// preset) proves at build time that every field marked KESTROW_GUARDED_BY is touched only with its
// mutex held and that a function marked KESTROW_REQUIRES is only called so. Other compilers see
// plain mutexes.
//
// A thread-only rule has a run-time check instead: KESTROW_ASSERT_MAIN_THREAD() stops a checked
// (debug) build when a main-thread-only entry point is called on another thread.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

#if defined(__clang__)
#define KESTROW_THREAD_ANNOTATION(x) __attribute__((x))
#else
#define KESTROW_THREAD_ANNOTATION(x)
#endif

#define KESTROW_CAPABILITY(x) KESTROW_THREAD_ANNOTATION(capability(x))
#define KESTROW_SCOPED_CAPABILITY KESTROW_THREAD_ANNOTATION(scoped_lockable)
#define KESTROW_GUARDED_BY(x) KESTROW_THREAD_ANNOTATION(guarded_by(x))
#define KESTROW_PT_GUARDED_BY(x) KESTROW_THREAD_ANNOTATION(pt_guarded_by(x))
#define KESTROW_REQUIRES(...) KESTROW_THREAD_ANNOTATION(requires_capability(__VA_ARGS__))
#define KESTROW_EXCLUDES(...) KESTROW_THREAD_ANNOTATION(locks_excluded(__VA_ARGS__))
#define KESTROW_ACQUIRE(...) KESTROW_THREAD_ANNOTATION(acquire_capability(__VA_ARGS__))
#define KESTROW_RELEASE(...) KESTROW_THREAD_ANNOTATION(release_capability(__VA_ARGS__))
#define KESTROW_ACQUIRE_SHARED(...) KESTROW_THREAD_ANNOTATION(acquire_shared_capability(__VA_ARGS__))
#define KESTROW_RELEASE_SHARED(...) KESTROW_THREAD_ANNOTATION(release_shared_capability(__VA_ARGS__))
#define KESTROW_RELEASE_GENERIC(...) KESTROW_THREAD_ANNOTATION(release_generic_capability(__VA_ARGS__))
#define KESTROW_TRY_ACQUIRE(...) KESTROW_THREAD_ANNOTATION(try_acquire_capability(__VA_ARGS__))
#define KESTROW_RETURN_CAPABILITY(x) KESTROW_THREAD_ANNOTATION(lock_returned(x))
#define KESTROW_ACQUIRED_AFTER(...) KESTROW_THREAD_ANNOTATION(acquired_after(__VA_ARGS__))
#define KESTROW_NO_THREAD_SAFETY_ANALYSIS KESTROW_THREAD_ANNOTATION(no_thread_safety_analysis)

namespace kestrow::engine {

// A std::mutex the analysis knows as a capability.
class KESTROW_CAPABILITY("mutex") Mutex {
public:
    void lock() KESTROW_ACQUIRE() { m_mutex.lock(); }
    void unlock() KESTROW_RELEASE() { m_mutex.unlock(); }
    bool try_lock() KESTROW_TRY_ACQUIRE(true) { return m_mutex.try_lock(); }

private:
    std::mutex m_mutex;
};

// Holds a Mutex for its scope. Unlock and Lock let a condition variable wait on it.
class KESTROW_SCOPED_CAPABILITY MutexLock {
public:
    explicit MutexLock(Mutex& mutex) KESTROW_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~MutexLock() KESTROW_RELEASE() {
        if (m_locked) {
            m_mutex.unlock();
        }
    }
    MutexLock(const MutexLock&) = delete;
    MutexLock& operator=(const MutexLock&) = delete;

    void lock() KESTROW_ACQUIRE() {
        m_mutex.lock();
        m_locked = true;
    }
    void unlock() KESTROW_RELEASE() {
        m_locked = false;
        m_mutex.unlock();
    }

private:
    Mutex& m_mutex;
    bool m_locked = true;
};

// A std::shared_mutex the analysis knows: many readers or one writer.
class KESTROW_CAPABILITY("mutex") SharedMutex {
public:
    void lock() KESTROW_ACQUIRE() { m_mutex.lock(); }
    void unlock() KESTROW_RELEASE() { m_mutex.unlock(); }
    void lock_shared() KESTROW_ACQUIRE_SHARED() { m_mutex.lock_shared(); }
    void unlock_shared() KESTROW_RELEASE_SHARED() { m_mutex.unlock_shared(); }

private:
    std::shared_mutex m_mutex;
};

// Holds a SharedMutex for writing for its scope.
class KESTROW_SCOPED_CAPABILITY WriterLock {
public:
    explicit WriterLock(SharedMutex& mutex) KESTROW_ACQUIRE(mutex) : m_mutex(mutex) { m_mutex.lock(); }
    ~WriterLock() KESTROW_RELEASE() { m_mutex.unlock(); }
    WriterLock(const WriterLock&) = delete;
    WriterLock& operator=(const WriterLock&) = delete;

private:
    SharedMutex& m_mutex;
};

// Holds a SharedMutex for reading for its scope.
class KESTROW_SCOPED_CAPABILITY ReaderLock {
public:
    explicit ReaderLock(SharedMutex& mutex) KESTROW_ACQUIRE_SHARED(mutex) : m_mutex(mutex) {
        m_mutex.lock_shared();
    }
    ~ReaderLock() KESTROW_RELEASE() { m_mutex.unlock_shared(); }
    ReaderLock(const ReaderLock&) = delete;
    ReaderLock& operator=(const ReaderLock&) = delete;

private:
    SharedMutex& m_mutex;
};

// A shared_ptr that any thread may read and replace. It stands in for
// std::atomic<std::shared_ptr>: libstdc++ 12's load gives its internal lock back with relaxed
// order, so a load on one thread and a later store on another race on the stored pointer.
template <class T>
class SharedSlot {
public:
    SharedSlot() = default;
    explicit SharedSlot(std::shared_ptr<T> value) : m_value(std::move(value)) {}
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> load() const {
        MutexLock lock(m_lock);
        return m_value;
    }
    // The value it replaces is let go after the lock, so its destructor may read the slot.
    void store(std::shared_ptr<T> value) {
        {
            MutexLock lock(m_lock);
            m_value.swap(value);
        }
    }

private:
    mutable Mutex m_lock;
    std::shared_ptr<T> m_value KESTROW_GUARDED_BY(m_lock);
};

// Waits with a MutexLock held (the lock is released while waiting, as with std::condition_variable).
using ConditionVariable = std::condition_variable_any;

// True on the thread that runs the current engine, and while no engine runs (there is nothing to
// compare with). Any thread.
bool OnMainThread();

}  // namespace kestrow::engine

#if defined(KESTROW_CHECKED)
#include <cstdio>
#include <cstdlib>
#define KESTROW_ASSERT_MAIN_THREAD()                                                             \
    do {                                                                                         \
        if (!::kestrow::engine::OnMainThread()) {                                                \
            std::fprintf(stderr, "%s:%d: %s: main thread only\n", __FILE__, __LINE__, __func__); \
            std::abort();                                                                        \
        }                                                                                        \
    } while (false)
#else
#define KESTROW_ASSERT_MAIN_THREAD() ((void)0)
#endif
