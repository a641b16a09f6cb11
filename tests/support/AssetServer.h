#pragma once
// A loopback HTTP file server for download tests: serves the files of one folder on 127.0.0.1 at
// a free port, and can be told to misbehave per path (slow, truncated, wrong body, 404, 500, or a
// stall that holds the connection open until the test releases it or the server stops).
// A path may be told to answer 302 to another URL. POST "/echo" answers with the request's content type and
// body ("type|body").

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "tests/support/LoopbackHttpServer.h"

namespace kestrow::testing {

// Runs `frame` until `done` holds: the loopback server answers on its own threads, so this
// waits in real time, at most `seconds`. False when it gave up.
bool FrameUntil(const std::function<void()>& frame, const std::function<bool()>& done, double seconds = 10.0);

class AssetServer {
public:
    enum class Behaviour { Normal, Slow, Truncate, WrongBody, NotFound, ServerError, Stall };

    explicit AssetServer(std::filesystem::path root);
    ~AssetServer();
    AssetServer(const AssetServer&) = delete;
    AssetServer& operator=(const AssetServer&) = delete;

    // "http://127.0.0.1:<port>/"
    std::string BaseUrl() const;
    const std::filesystem::path& root() const { return m_root; }

    // `path` is the request path without the leading '/'.
    void SetBehaviour(const std::string& path, Behaviour behaviour);
    // `path` answers 302 with `target` as its Location (an empty target: serves the file again).
    void SetRedirect(const std::string& path, std::string target);
    // Lets every stalled answer finish normally.
    void ReleaseStalls();
    // Requests seen for a path, and the most answers that were open at once.
    int RequestCount(const std::string& path) const;
    int MaxConcurrent() const { return m_maxConcurrent.load(); }
    // Answers under way right now.
    int Open() const { return m_open.load(); }

private:
    Behaviour BehaviourOf(const std::string& path) const;

    std::filesystem::path m_root;
    mutable std::mutex m_mutex;
    std::map<std::string, Behaviour> m_behaviours;
    std::map<std::string, std::string> m_redirects;
    std::map<std::string, int> m_requests;
    std::atomic<int> m_open{0};
    std::atomic<int> m_maxConcurrent{0};
    LoopbackHttpServer m_server;  // last: stopped before the state its handlers use
};

}  // namespace kestrow::testing
