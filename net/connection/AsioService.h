#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <thread>
#include <vector>

namespace kestrow::net {

// The socket completion threads: one process-wide I/O context run by a fixed set of threads.
// Created on first use and never destroyed, so a completion that runs during process exit
// never meets a destroyed context.
class AsioService {
public:
    static constexpr int kThreads = 2;

    static AsioService& Instance();
    asio::io_context& Context() { return m_context; }

private:
    AsioService();

    asio::io_context m_context;
    asio::executor_work_guard<asio::io_context::executor_type> m_work;
    std::vector<std::thread> m_threads;
};

}  // namespace kestrow::net
