#include "tests/net/support/HttpEndpointPeer.h"

#include <httplib.h>

#include <chrono>

namespace kestrow::testing {

HttpEndpointPeer::HttpEndpointPeer() : m_server(std::make_unique<httplib::Server>()) {
    m_server->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        Post post{request.path,
                  request.get_header_value("Content-Type"),
                  request.get_header_value("Accept"),
                  request.body,
                  {}};
        for (const auto& [name, file] : request.files) {
            post.fields[name] = file.content;
        }
        for (const auto& [name, value] : request.params) {
            post.fields[name] = value;
        }
        Answer answer;
        {
            std::unique_lock lock(m_lock);
            m_posts.push_back(post);
            if (m_answer) {
                answer = m_answer(post);
            }
            if (answer.stall) {
                m_released.wait_for(lock, std::chrono::seconds(20),
                                    [this] { return m_stallsReleased || m_stopping; });
            }
        }
        response.status = answer.status;
        response.set_content(answer.body, "application/x-protobuf");
    });
    m_server->set_keep_alive_max_count(1);  // no idle connection holds up the stop
    m_port = m_server->bind_to_any_port("127.0.0.1");
    m_thread = std::thread([this] { m_server->listen_after_bind(); });
    while (!m_server->is_running()) {
        std::this_thread::yield();  // stop() does nothing before the accept loop runs
    }
}

HttpEndpointPeer::~HttpEndpointPeer() {
    {
        std::lock_guard lock(m_lock);
        m_stopping = true;
    }
    m_released.notify_all();
    m_server->stop();
    m_thread.join();
}

std::string HttpEndpointPeer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void HttpEndpointPeer::SetAnswer(Answerer answer) {
    std::lock_guard lock(m_lock);
    m_answer = std::move(answer);
}

void HttpEndpointPeer::ReleaseStalls() {
    {
        std::lock_guard lock(m_lock);
        m_stallsReleased = true;
    }
    m_released.notify_all();
}

std::vector<HttpEndpointPeer::Post> HttpEndpointPeer::Posts() const {
    std::lock_guard lock(m_lock);
    return m_posts;
}

}  // namespace kestrow::testing
