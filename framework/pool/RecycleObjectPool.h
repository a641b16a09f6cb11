#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kestrow::framework {

// One frame arena of the process. The entry component rewinds them all once per frame.
class IRecycleObjectPool {
public:
    virtual ~IRecycleObjectPool() = default;
    virtual void Reset() = 0;
};

// Knows every frame arena, in creation order. Main thread only.
class RecycleObjectPoolUtility {
public:
    static void Add(IRecycleObjectPool* pool);
    // Rewinds every arena, in registration order.
    static void Reset();
    static std::size_t PoolCount();
    static bool Contains(const IRecycleObjectPool* pool);
};

namespace detail {

// The arena of one type: hands out, after every rewind, the same instances again in the same
// order, exactly as their previous takers left them (no reset, no re-construction).
template <class T>
class RecycleObjectPoolImpl final : public IRecycleObjectPool {
public:
    RecycleObjectPoolImpl() { RecycleObjectPoolUtility::Add(this); }

    T& Get() {
        if (m_currentPosition < static_cast<std::int32_t>(m_objectPool.size())) {
            return *m_objectPool[m_currentPosition++];
        }
        m_objectPool.push_back(std::make_unique<T>());
        m_currentPosition = static_cast<std::int32_t>(m_objectPool.size());
        return *m_objectPool.back();
    }

    void Reset() override { m_currentPosition = 0; }

    std::size_t Capacity() const { return m_objectPool.size(); }

private:
    std::vector<std::unique_ptr<T>> m_objectPool;  // every instance ever made, in creation order
    std::int32_t m_currentPosition = 0;
};

}  // namespace detail

// The frame arena of T: scratch objects valid until the next RecycleObjectPoolUtility::Reset.
// Never given back, never kept past the rewind. Main thread only.
template <class T>
class RecycleObjectPool {
public:
    static T& Get() { return Pool().Get(); }

    // The arena itself; created and registered on first use.
    static detail::RecycleObjectPoolImpl<T>& Pool() {
        // Never destroyed, like the registry of arenas that points at it.
        static auto* s_pool = new detail::RecycleObjectPoolImpl<T>();
        return *s_pool;
    }
};

}  // namespace kestrow::framework
