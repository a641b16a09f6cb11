#include "net/connection/AsioService.h"

#include <asio/error.hpp>

#include <cstdlib>
#include <exception>
#include <string>
#include <system_error>

#include "engine/Log.h"

namespace kestrow::net {

AsioService& AsioService::Instance() {
    static auto* s_service = [] {
        // The error categories the completions use are made first, so they outlive the
        // threads; the threads then stop before any static made until now is destroyed.
        asio::system_category();
        asio::error::get_misc_category();
        asio::error::get_netdb_category();
        asio::error::get_addrinfo_category();
        auto* service = new AsioService();
        std::atexit([] { Instance().Stop(); });
        return service;
    }();
    return *s_service;
}

AsioService::AsioService() : m_work(asio::make_work_guard(m_context)) {
    for (int i = 0; i < kThreads; ++i) {
        m_threads.emplace_back([this] {
            for (;;) {
                try {
                    m_context.run();
                    return;
                } catch (const std::exception& e) {
                    // A completion must never take the socket threads down.
                    engine::LogError(std::string("socket thread: ") + e.what());
                }
            }
        });
    }
}

void AsioService::Stop() {
    m_context.stop();
    for (auto& thread : m_threads) {
        // exit() called from a completion cannot wait for its own thread.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
            thread.join();
        } else if (thread.joinable()) {
            thread.detach();
        }
    }
}

}  // namespace kestrow::net
