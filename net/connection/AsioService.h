#pragma once

#include <memory>
#include <thread>
#include <vector>

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

namespace kestrow::net {

// The socket completion threads: one I/O context run by a fixed pair of threads. The network
// service owns it (the connection manager's factory makes it with the first socket connection and
// stops it when the manager is destroyed, so it stops with the root's teardown, never at exit);
// connections and ping items hold it too, so the context outlives every socket on it.
class AsioService {
public:
    static constexpr int kThreads = 2;

    AsioService();
    ~AsioService();
    AsioService(const AsioService&) = delete;
    AsioService& operator=(const AsioService&) = delete;

    asio::io_context& Context() { return m_context; }
    // Stops running completions, waits for the threads and drops the completions still queued
    // (with what they hold). A stopped service runs nothing more. Not from a completion.
    void Stop();
    bool Stopped() const { return m_stopped; }

private:
    // Lets the owner drop the queued completions while the sockets may still be destroyed later.
    struct OwnedContext : asio::io_context {
        using asio::io_context::shutdown;
    };

    OwnedContext m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::vector<std::thread> m_threads;
    bool m_stopped = false;
};

}  // namespace kestrow::net
