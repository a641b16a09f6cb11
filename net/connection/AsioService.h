#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <thread>
#include <vector>

namespace kestrow::net {

// The socket completion threads: one process-wide I/O context run by a fixed set of threads.
// Created on first use and never destroyed, so a completion never meets a destroyed context;
// at exit the threads stop and are joined before the statics made before them are destroyed
// (the stream pool's slot, the log), so no completion runs during static destruction.
class AsioService {
public:
    static constexpr int kThreads = 2;

    static AsioService& Instance();
    asio::io_context& Context() { return m_context; }
    // Stops running completions and waits for the threads (once, at exit).
    void Stop();

private:
    AsioService();

    asio::io_context m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::vector<std::thread> m_threads;
};

}  // namespace kestrow::net
