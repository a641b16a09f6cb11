/*
 * Answers HTTP requests from handlers on the server's threads while a test changes per-path rules
 * and reads the counters. A GET is counted, then checked for a redirect, then for a behaviour, and
 * only then is its file read and streamed, so an earlier rule hides the later ones. The maps share
 * one mutex, held just for each lookup or update; the open and peak counts are atomics. FrameUntil
 * is a separate helper that runs a caller's frame until a condition holds or time runs out.
 */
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
    // The condition is tested before the deadline, so one that already holds returns true without
    // running a frame. A long frame is not cut short and can overrun the limit.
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
    : m_root(std::move(root)), m_server([this](httplib::Server& server) {
          server.Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
              const std::string path = req.matches[1];
              // The request counts as open from here. The three early returns give the count back
              // by hand; past them the guard does it.
              const int open = ++m_open;
              // Raises the peak without a lock. With open 3 and seen 2 the exchange stores 3; if
              // another thread stored 4 first, seen becomes 4 and the loop ends.
              for (int seen = m_maxConcurrent.load();
                   open > seen && !m_maxConcurrent.compare_exchange_weak(seen, open);) {
              }
              {
                  std::lock_guard lock(m_mutex);
                  ++m_requests[path];
              }
              std::string redirect;
              {
                  std::lock_guard lock(m_mutex);
                  const auto it = m_redirects.find(path);
                  redirect = it != m_redirects.end() ? it->second : std::string();
              }
              if (!redirect.empty()) {
                  res.status = 302;
                  res.set_header("Location", redirect);
                  --m_open;
                  return;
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
              // Only the copy in memory changes and its length stays the same: a 10-byte body
              // differs at index 5.
              if (behaviour == Behaviour::WrongBody && !body->empty()) {
                  (*body)[body->size() / 2] ^= 0x5A;
              }
              // The file is already read, so a stalled answer later sends the content as it was
              // before the wait. It stays counted as open meanwhile.
              if (behaviour == Behaviour::Stall) {
                  m_server.WaitWhileStalled();
              }
              // Counts the answer as open until httplib lets go of its provider.
              std::shared_ptr<void> guard(nullptr, [this](void*) { --m_open; });
              const std::size_t length = body->size();
              // Both lambdas hold the guard; its deleter runs when the last copy goes, even though
              // its pointer is null.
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
                      // The last piece is cut to what remains: a slow 2500-byte body goes out as
                      // 1024, 1024 and 452 bytes, each after a pause.
                      const std::size_t n = std::min(chunk, body->size() - offset);
                      sink.write(body->data() + offset, n);
                      return true;
                  },
                  [guard](bool) {});
          });
          server.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
              res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
          });
      }) {}

AssetServer::~AssetServer() = default;

std::string AssetServer::BaseUrl() const {
    return m_server.Url("/");
}

void AssetServer::SetBehaviour(const std::string& path, Behaviour behaviour) {
    std::lock_guard lock(m_mutex);
    m_behaviours[path] = behaviour;
}

void AssetServer::SetRedirect(const std::string& path, std::string target) {
    std::lock_guard lock(m_mutex);
    m_redirects[path] = std::move(target);
}

void AssetServer::ReleaseStalls() {
    m_server.ReleaseStalls();
}

// Redirected and failed GETs count too; a path never requested gives 0 without adding an entry.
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
