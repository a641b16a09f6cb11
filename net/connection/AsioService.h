#pragma once

#include <memory>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include "engine/Log.h"

namespace kestrow::net {

// The socket completion threads: one I/O context run by a fixed pair of threads. The network
// service owns it (the connection manager's factory makes it with the first socket connection and
// stops it when the manager is destroyed, so it stops with the root's teardown, never at exit);
// connections and ping items hold it too, so the context outlives every socket on it. Its threads
// log to the listeners of the client they work for.
class AsioService {
public:
    static constexpr int kThreads = 2;

    // The listeners of the thread that makes it unless others are given.
    AsioService();
    explicit AsioService(std::shared_ptr<engine::LogListeners> log);
    ~AsioService();
    AsioService(const AsioService&) = delete;
    AsioService& operator=(const AsioService&) = delete;

    asio::io_context& Context() { return m_context; }
    // Where its threads log; the threads a connection on it starts log there too.
    const std::shared_ptr<engine::LogListeners>& logListeners() const { return m_log; }
    // Stops running completions, waits for the threads and drops the completions still queued
    // (with what they hold). A stopped service runs nothing more. Not from a completion.
    void Stop();
    bool Stopped() const { return m_stopped; }

private:
    // Lets the owner drop the queued completions while the sockets may still be destroyed later.
    struct OwnedContext : asio::io_context {
        using asio::io_context::shutdown;
    };

    const std::shared_ptr<engine::LogListeners> m_log;
    OwnedContext m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::vector<std::thread> m_threads;
    bool m_stopped = false;
};

}  // namespace kestrow::net
