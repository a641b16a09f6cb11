/*
 * Recycles network streams through separate input and output pools, clearing them and limiting
 * their storage before reuse. One pool class accepts just its own stream types, while the other
 * takes any NetStream. The provider puts a replaceable pool in front of its callers and looks up
 * the installed one on each get and release, so a stream may come back to a different pool than it
 * came from.
 */
#include "net/stream/NetMsgStreamPool.h"

#include "engine/ThreadSafety.h"

namespace kestrow::net {
namespace {

constexpr std::size_t kMaxPooledStreamBytes = NetMsgStreamPool::kMaxPooledStreamBytes;

template <class S>
void ClearStream(S& stream) {
    stream.Clear();
    // One huge frame would otherwise pin its buffer in the pool for good.
    stream.ShrinkCapacity(kMaxPooledStreamBytes);
}

// Moves `stream` into `pool` when it is of the pool's kind; otherwise drops it.
template <class S>
void ReleaseAs(framework::ObjectPool<S>& pool, std::unique_ptr<NetStream> stream) {
    if (!stream) {
        return;
    }
    // Ownership is given up once the cast has succeeded; on a mismatch `stream` still owns the
    // object and destroys it on return. An input stream offered to the output pool ends that way,
    // as the two types are siblings.
    if (auto* typed = dynamic_cast<S*>(stream.get())) {
        stream.release();
        pool.Release(std::unique_ptr<S>(typed));
    }
}

}  // namespace

NetMsgStreamPool::NetMsgStreamPool()
    : m_InputStreamPool({}, &ClearStream<NetMsgInStream>),
      m_OutputStreamPool({}, &ClearStream<NetMsgOutStream>) {}

std::unique_ptr<NetStream> NetMsgStreamPool::GetInputStream() {
    return m_InputStreamPool.Get();
}

std::unique_ptr<NetStream> NetMsgStreamPool::GetOutputStream() {
    return m_OutputStreamPool.Get();
}

void NetMsgStreamPool::ReleaseInputStream(std::unique_ptr<NetStream> stream) {
    ReleaseAs(m_InputStreamPool, std::move(stream));
}

void NetMsgStreamPool::ReleaseOutputStream(std::unique_ptr<NetStream> stream) {
    ReleaseAs(m_OutputStreamPool, std::move(stream));
}

void NetMsgStreamPool::Clear() {
    m_InputStreamPool.Clear();
    m_OutputStreamPool.Clear();
}

std::unique_ptr<NetStream> NetMsgStreamPool::Get(const std::uint8_t* bytes, std::size_t offset,
                                                 std::size_t count) {
    auto stream = GetInputStream();
    // Offset 4 and count 10 add bytes[4] to bytes[13]. The caller must make sure that range
    // exists, as no length is passed in.
    stream->Add(bytes + offset, count);
    return stream;
}

CommonNetMsgStreamPool::CommonNetMsgStreamPool()
    : m_InputStreamPool({}, &ClearStream<NetStream>), m_OutputStreamPool({}, &ClearStream<NetStream>) {}

std::unique_ptr<NetStream> CommonNetMsgStreamPool::GetInputStream() {
    return m_InputStreamPool.Get();
}

std::unique_ptr<NetStream> CommonNetMsgStreamPool::GetOutputStream() {
    return m_OutputStreamPool.Get();
}

void CommonNetMsgStreamPool::ReleaseInputStream(std::unique_ptr<NetStream> stream) {
    // No type test is needed, since the pool holds plain NetStream pointers: a NetMsgInStream
    // taken before a pool change is accepted here too.
    if (stream) {
        m_InputStreamPool.Release(std::move(stream));
    }
}

void CommonNetMsgStreamPool::ReleaseOutputStream(std::unique_ptr<NetStream> stream) {
    if (stream) {
        m_OutputStreamPool.Release(std::move(stream));
    }
}

void CommonNetMsgStreamPool::Clear() {
    m_InputStreamPool.Clear();
    m_OutputStreamPool.Clear();
}

std::shared_ptr<AbstractNetMsgStreamPool> NetMsgStreamPoolProvider::Pool() {
    engine::MutexLock lock(m_lock);
    // Created under the lock, so concurrent first callers share one pool. SetPool with null leads
    // back here, and the next use makes a fresh plain pool.
    if (!m_pool) {
        m_pool = std::make_shared<CommonNetMsgStreamPool>();
    }
    return m_pool;
}

void NetMsgStreamPoolProvider::SetPool(std::shared_ptr<AbstractNetMsgStreamPool> pool) {
    std::shared_ptr<AbstractNetMsgStreamPool> previous;
    {
        engine::MutexLock lock(m_lock);
        previous = std::exchange(m_pool, std::move(pool));
    }
    // Cleared after the lock is released, so other threads can already use the new pool meanwhile.
    // A caller still holding the old pool's shared_ptr keeps it alive.
    if (previous) {
        previous->Clear();
    }
}

std::unique_ptr<NetStream> NetMsgStreamPoolProvider::GetStream(bool input) {
    auto pool = Pool();
    return input ? pool->GetInputStream() : pool->GetOutputStream();
}

std::unique_ptr<NetStream> NetMsgStreamPoolProvider::GetStream(bool input, bool bigEndian) {
    auto stream = GetStream(input);
    // Set on each get, because a recycled stream keeps the byte order of its last user.
    stream->SetBigEndian(bigEndian);
    return stream;
}

void NetMsgStreamPoolProvider::ReleaseStream(std::unique_ptr<NetStream> stream, bool input) {
    if (!stream) {
        return;
    }
    auto pool = Pool();
    if (input) {
        pool->ReleaseInputStream(std::move(stream));
    } else {
        pool->ReleaseOutputStream(std::move(stream));
    }
}

}  // namespace kestrow::net
