#include "tests/support/LoopbackHttpServer.h"

#include <httplib.h>

#include <chrono>
#include <stdexcept>

namespace kestrow::testing {

LoopbackHttpServer::LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes)
    : m_server(std::make_unique<httplib::Server>()) {
    routes(*m_server);
    // One request per connection: a client's idle connection must not hold up the stop.
    m_server->set_keep_alive_max_count(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("LoopbackHttpServer: cannot bind a loopback port");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // stop() does nothing before the accept loop runs, so a test that ends at once would leave
    // the listener blocked in accept.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    m_server->stop();
    m_thread.join();
}

std::string LoopbackHttpServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + std::string(path);
}

void LoopbackHttpServer::WaitWhileStalled() {
    std::unique_lock lock(m_mutex);
    m_released.wait_for(lock, std::chrono::seconds(20), [this] { return m_stallsReleased || m_stopping; });
}

void LoopbackHttpServer::ReleaseStalls() {
    {
        std::lock_guard lock(m_mutex);
        m_stallsReleased = true;
    }
    m_released.notify_all();
}

}  // namespace kestrow::testing
