#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/LoopbackHttpServer.h"

namespace kestrow::testing {

// An announcement or order endpoint on 127.0.0.1 at a free port (cpp-httplib). Every POST is
// recorded (path, content type, Accept header, body, form fields by name) and answered by the
// test's answer function; an answer can stall until the test releases it.
class HttpEndpointPeer {
public:
    struct Post {
        std::string path;
        std::string contentType;
        std::string accept;
        std::string body;
        std::map<std::string, std::string> fields;  // form fields, multipart or url-encoded
    };
    struct Answer {
        int status = 200;
        std::string body;
        bool stall = false;         // hold the answer until ReleaseStalls (or the peer stops)
        std::string location = {};  // sent as the Location header when not empty
    };
    using Answerer = std::function<Answer(const Post&)>;

    HttpEndpointPeer();
    ~HttpEndpointPeer();
    HttpEndpointPeer(const HttpEndpointPeer&) = delete;
    HttpEndpointPeer& operator=(const HttpEndpointPeer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(const std::string& path) const;
    void SetAnswer(Answerer answer);
    void ReleaseStalls();
    std::vector<Post> Posts() const;

private:
    mutable std::mutex m_lock;
    Answerer m_answer;
    std::vector<Post> m_posts;
    LoopbackHttpServer m_server;  // last: stopped before the records its handler writes
};

}  // namespace kestrow::testing
