/*
 * Records each POST the server receives as a Post and answers it from a function the test
 * installs. The handler and the test's own calls can come from different threads, so m_lock guards
 * both the answer function and the record. A post is recorded before its answer is chosen or held,
 * so a test can see a request that is still stalled.
 */
#include "tests/net/support/HttpEndpointPeer.h"

#include <httplib.h>

namespace kestrow::testing {

HttpEndpointPeer::HttpEndpointPeer()
    : m_server([this](httplib::Server& server) {
          server.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
              Post post{request.path,
                        request.get_header_value("Content-Type"),
                        request.get_header_value("Accept"),
                        request.body,
                        {}};
              for (const auto& [name, file] : request.files) {
                  post.fields[name] = file.content;
              }
              for (const auto& [name, value] : request.params) {
                  // A url-encoded field replaces a multipart one of the same name.
                  post.fields[name] = value;
              }
              Answer answer;
              {
                  std::lock_guard lock(m_lock);
                  m_posts.push_back(post);
                  // Runs with m_lock held, so the answer function must not call SetAnswer or Posts
                  // on this peer. Without one, the default Answer goes out: status 200 and an
                  // empty body.
                  if (m_answer) {
                      answer = m_answer(post);
                  }
              }
              // Waits after the lock is released, so Posts and SetAnswer still work during a
              // stall.
              if (answer.stall) {
                  m_server.WaitWhileStalled();
              }
              response.status = answer.status;
              if (!answer.location.empty()) {
                  response.set_header("Location", answer.location);
              }
              response.set_content(answer.body, "application/x-protobuf");
          });
      }) {}

HttpEndpointPeer::~HttpEndpointPeer() = default;

std::string HttpEndpointPeer::Url(const std::string& path) const {
    return m_server.Url(path);
}

void HttpEndpointPeer::SetAnswer(Answerer answer) {
    std::lock_guard lock(m_lock);
    m_answer = std::move(answer);
}

void HttpEndpointPeer::ReleaseStalls() {
    m_server.ReleaseStalls();
}

std::vector<HttpEndpointPeer::Post> HttpEndpointPeer::Posts() const {
    std::lock_guard lock(m_lock);
    return m_posts;
}

}  // namespace kestrow::testing
