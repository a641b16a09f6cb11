#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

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
        bool stall = false;  // hold the answer until ReleaseStalls (or the peer stops)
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
    std::unique_ptr<httplib::Server> m_server;
    std::thread m_thread;
    int m_port = 0;
    mutable std::mutex m_lock;
    std::condition_variable m_released;
    bool m_stallsReleased = false;
    bool m_stopping = false;
    Answerer m_answer;
    std::vector<Post> m_posts;
};

}  // namespace kestrow::testing
