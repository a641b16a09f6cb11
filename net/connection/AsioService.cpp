#include "net/connection/AsioService.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace kestrow::net {

AsioService& AsioService::Instance() {
    static auto* s_service = new AsioService();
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
        m_threads.back().detach();
    }
}

}  // namespace kestrow::net
