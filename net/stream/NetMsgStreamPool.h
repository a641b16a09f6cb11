#pragma once

#include <memory>

#include "engine/ThreadSafety.h"
#include "framework/pool/ObjectPool.h"
#include "net/stream/NetStream.h"

namespace kestrow::net {

// Input stream of the codec: holds bytes to be decoded. Big-endian when made; users that read
// frame heads set the order they need first.
class NetMsgInStream final : public NetStream {};

// Output stream of the codec: receives an encoded envelope or frame.
class NetMsgOutStream final : public NetStream {};

// A replaceable pair of stream pools shared by every connection and the codec.
class AbstractNetMsgStreamPool {
public:
    virtual ~AbstractNetMsgStreamPool() = default;
    virtual std::unique_ptr<NetStream> GetInputStream() = 0;
    virtual std::unique_ptr<NetStream> GetOutputStream() = 0;
    virtual void ReleaseInputStream(std::unique_ptr<NetStream> stream) = 0;
    virtual void ReleaseOutputStream(std::unique_ptr<NetStream> stream) = 0;
    virtual void Clear() = 0;
};

// The game's pool of protocol-aware streams. Released streams are cleared (length 0, read
// position 0, byte order kept; storage past kMaxPooledStreamBytes freed). A missing stream, or one of another
// kind, is not taken in (it is simply destroyed). Thread-safe.
class NetMsgStreamPool final : public AbstractNetMsgStreamPool {
public:
    // A released stream whose storage grew past this gives it up (both pools here and in
    // CommonNetMsgStreamPool).
    static constexpr std::size_t kMaxPooledStreamBytes = 256 * 1024;

    NetMsgStreamPool();

    std::unique_ptr<NetStream> GetInputStream() override;
    std::unique_ptr<NetStream> GetOutputStream() override;
    void ReleaseInputStream(std::unique_ptr<NetStream> stream) override;
    void ReleaseOutputStream(std::unique_ptr<NetStream> stream) override;
    void Clear() override;

    // An input stream holding bytes[offset, offset + count).
    std::unique_ptr<NetStream> Get(const std::uint8_t* bytes, std::size_t offset, std::size_t count);
    // Gives an input stream back; anything else is not taken in.
    void Release(std::unique_ptr<NetStream> item) { ReleaseInputStream(std::move(item)); }

    std::size_t IdleInputStreams() const { return m_InputStreamPool.IdleCount(); }
    std::size_t IdleOutputStreams() const { return m_OutputStreamPool.IdleCount(); }

private:
    framework::ObjectPool<NetMsgInStream> m_InputStreamPool;
    framework::ObjectPool<NetMsgOutStream> m_OutputStreamPool;
};

// A pool of plain streams, used until the network manager installs its own.
class CommonNetMsgStreamPool final : public AbstractNetMsgStreamPool {
public:
    CommonNetMsgStreamPool();

    std::unique_ptr<NetStream> GetInputStream() override;
    std::unique_ptr<NetStream> GetOutputStream() override;
    void ReleaseInputStream(std::unique_ptr<NetStream> stream) override;
    void ReleaseOutputStream(std::unique_ptr<NetStream> stream) override;
    void Clear() override;

private:
    framework::ObjectPool<NetStream> m_InputStreamPool;
    framework::ObjectPool<NetStream> m_OutputStreamPool;
};

// The stream pool of the network service: the network manager owns one and hands it to every
// connection and router it makes, which hold it as long as they may still take or give back
// streams (socket completions included). Installing a pool clears the one it replaces; a stream
// taken from a replaced pool and given back later goes to the pool installed then. Thread-safe.
class NetMsgStreamPoolProvider {
public:
    // With a pool of plain streams until another is installed.
    NetMsgStreamPoolProvider() = default;
    explicit NetMsgStreamPoolProvider(std::shared_ptr<AbstractNetMsgStreamPool> pool)
        : m_pool(std::move(pool)) {}
    NetMsgStreamPoolProvider(const NetMsgStreamPoolProvider&) = delete;
    NetMsgStreamPoolProvider& operator=(const NetMsgStreamPoolProvider&) = delete;

    // The installed pool, a CommonNetMsgStreamPool when none was installed yet.
    std::shared_ptr<AbstractNetMsgStreamPool> Pool();
    void SetPool(std::shared_ptr<AbstractNetMsgStreamPool> pool);

    std::unique_ptr<NetStream> GetStream(bool input);
    // A stream set to the given byte order, as connections and routers frame with it.
    std::unique_ptr<NetStream> GetStream(bool input, bool bigEndian);
    // Gives a stream back (a null one is ignored).
    void ReleaseStream(std::unique_ptr<NetStream> stream, bool input);

private:
    engine::Mutex m_lock;
    std::shared_ptr<AbstractNetMsgStreamPool> m_pool KESTROW_GUARDED_BY(m_lock);
};

}  // namespace kestrow::net
