#include "net/connection/AsioService.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/Log.h"

namespace kestrow::net {

AsioService::AsioService() : AsioService(engine::LogListeners::OfThisThread()) {}

AsioService::AsioService(std::shared_ptr<engine::LogListeners> log)
    : m_log(std::move(log)), m_work(asio::make_work_guard(m_context)) {
    for (int i = 0; i < kThreads; ++i) {
        m_threads.emplace_back([this] {
            const engine::LogListeners::ThreadScope logScope(m_log);
            for (;;) {
                try {
                    m_context.run();
                    return;
                } catch (...) {
                    // A completion must never take the socket threads down.
                    engine::ReportCurrentException("socket thread");
                }
            }
        });
    }
}

AsioService::~AsioService() {
    Stop();
}

void AsioService::Stop() {
    if (m_stopped) {
        return;
    }
    m_stopped = true;
    m_work.reset();
    m_context.stop();
    for (auto& thread : m_threads) {
        // exit() called from a completion cannot wait for its own thread.
        if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
            thread.join();
        } else if (thread.joinable()) {
            thread.detach();
        }
    }
    // The completions that never ran hold their connections and sessions; dropping them here
    // breaks the ring connection -> service -> queued completion -> connection.
    m_context.shutdown();
}

}  // namespace kestrow::net
