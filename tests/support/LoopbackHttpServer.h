#pragma once
// The loopback HTTP server the test peers share: cpp-httplib on 127.0.0.1 at a free port,
// listening on its own thread from construction until destruction, with one gate that stalled
// answers wait on until the test releases them or the server stops.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace httplib {
class Server;
}

namespace kestrow::testing {

class LoopbackHttpServer {
public:
    // `routes` adds the handlers; it runs before the server binds. Throws when no loopback port
    // can be bound.
    explicit LoopbackHttpServer(const std::function<void(httplib::Server&)>& routes);
    // Releases the stalls, stops the server and joins its thread: no handler runs afterwards.
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return m_port; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path) const;

    // Called from a handler: holds it until ReleaseStalls or the stop, at most 20 seconds, so a
    // forgotten stall cannot hang a run.
    void WaitWhileStalled();
    void ReleaseStalls();

private:
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_stallsReleased = false;
    bool m_stopping = false;
};

}  // namespace kestrow::testing
