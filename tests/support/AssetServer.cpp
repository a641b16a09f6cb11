#include "tests/support/AssetServer.h"

#include <httplib.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kestrow::testing {

namespace {

std::shared_ptr<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return nullptr;
    }
    return std::make_shared<std::string>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
}

}  // namespace

bool FrameUntil(const std::function<void()>& frame, const std::function<bool()>& done, double seconds) {
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(seconds));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        frame();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

AssetServer::AssetServer(std::filesystem::path root)
    : m_root(std::move(root)), m_server(std::make_unique<httplib::Server>()) {
    m_server->Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string path = req.matches[1];
        const int open = ++m_open;
        for (int seen = m_maxConcurrent.load();
             open > seen && !m_maxConcurrent.compare_exchange_weak(seen, open);) {
        }
        {
            std::lock_guard lock(m_mutex);
            ++m_requests[path];
        }
        const Behaviour behaviour = BehaviourOf(path);
        if (behaviour == Behaviour::NotFound || behaviour == Behaviour::ServerError) {
            res.status = behaviour == Behaviour::NotFound ? 404 : 500;
            res.set_content("no", "text/plain");
            --m_open;
            return;
        }
        auto body = path.find("..") == std::string::npos ? ReadFile(m_root / path) : nullptr;
        if (!body) {
            res.status = 404;
            res.set_content("missing", "text/plain");
            --m_open;
            return;
        }
        if (behaviour == Behaviour::WrongBody && !body->empty()) {
            (*body)[body->size() / 2] ^= 0x5A;
        }
        if (behaviour == Behaviour::Stall) {
            // Holds the answer until released; bounded so a forgotten stall cannot hang a run.
            std::unique_lock lock(m_mutex);
            m_released.wait_for(lock, std::chrono::seconds(20),
                                [this] { return m_stallsReleased || m_stopping; });
        }
        // Counts the answer as open until httplib lets go of its provider.
        std::shared_ptr<void> guard(nullptr, [this](void*) { --m_open; });
        const std::size_t length = body->size();
        res.set_content_provider(
            length, "application/octet-stream",
            [body, behaviour, guard](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                if (behaviour == Behaviour::Truncate) {
                    sink.write(body->data(), body->size() / 2);
                    return false;  // closes the connection short of the announced length
                }
                const std::size_t chunk = behaviour == Behaviour::Slow ? 1024 : body->size();
                if (behaviour == Behaviour::Slow) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                const std::size_t n = std::min(chunk, body->size() - offset);
                sink.write(body->data() + offset, n);
                return true;
            },
            [guard](bool) {});
    });
    m_server->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
    });
    // One request per connection: a client's idle connection must not hold up the server's stop.
    m_server->set_keep_alive_max_count(1);
    m_port = m_server->bind_to_any_port("127.0.0.1");
    if (m_port <= 0) {
        throw std::runtime_error("AssetServer: cannot bind a loopback port");
    }
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    // httplib's stop() does nothing before the accept loop runs, so a test that ends at once
    // would leave the listener blocked in accept.
    while (!m_server->is_running()) {
        std::this_thread::yield();
    }
}

AssetServer::~AssetServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_released.notify_all();
    m_server->stop();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::string AssetServer::BaseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void AssetServer::SetBehaviour(const std::string& path, Behaviour behaviour) {
    std::lock_guard lock(m_mutex);
    m_behaviours[path] = behaviour;
}

void AssetServer::ReleaseStalls() {
    {
        std::lock_guard lock(m_mutex);
        m_stallsReleased = true;
    }
    m_released.notify_all();
}

int AssetServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    auto it = m_requests.find(path);
    return it == m_requests.end() ? 0 : it->second;
}

AssetServer::Behaviour AssetServer::BehaviourOf(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    auto it = m_behaviours.find(path);
    return it == m_behaviours.end() ? Behaviour::Normal : it->second;
}

}  // namespace kestrow::testing
