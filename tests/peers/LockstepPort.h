#pragma once
// A loopback server's side of a driven run's lockstep (shell/run/RunLockstep.h): a port of
// 127.0.0.1 that takes one driver at a time and answers each line it sends (a step) with the line
// `step` returns, on the port's own thread. Header-only: both servers' programs and the tests that
// run them in-process use it.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

namespace kestrow::testing {

class LockstepPort {
public:
    // Runs on the port's thread, one step at a time.
    using Step = std::function<std::string(std::string_view line)>;

    explicit LockstepPort(Step step) : m_step(std::move(step)) {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listener, 4) != 0 ||
            ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            return;
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Serve(); });
    }
    ~LockstepPort() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_listener >= 0) {
            ::close(m_listener);
        }
    }
    LockstepPort(const LockstepPort&) = delete;
    LockstepPort& operator=(const LockstepPort&) = delete;

    // 0 when no port could be had.
    int Port() const { return m_port; }

private:
    // True while `fd` has bytes (or its end) to read; false once the port is stopping.
    bool Readable(int fd) const {
        while (!m_stop) {
            pollfd waiting{fd, POLLIN, 0};
            if (::poll(&waiting, 1, 50) > 0) {
                return true;
            }
        }
        return false;
    }

    void Serve() {
        while (Readable(m_listener)) {
            const int driver = ::accept(m_listener, nullptr, nullptr);
            if (driver < 0) {
                continue;
            }
            const int one = 1;
            ::setsockopt(driver, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
            std::string buffered;
            char bytes[4096];
            while (Readable(driver)) {
                const ssize_t n = ::recv(driver, bytes, sizeof(bytes), 0);
                if (n <= 0) {
                    break;
                }
                buffered.append(bytes, static_cast<std::size_t>(n));
                bool written = true;
                for (std::size_t end = buffered.find('\n'); written && end != std::string::npos;
                     end = buffered.find('\n')) {
                    const std::string reply = m_step(std::string_view(buffered).substr(0, end)) + "\n";
                    buffered.erase(0, end + 1);
                    written = ::send(driver, reply.data(), reply.size(), MSG_NOSIGNAL) ==
                              static_cast<ssize_t>(reply.size());
                }
                if (!written) {
                    break;
                }
            }
            ::close(driver);
        }
    }

    Step m_step;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

}  // namespace kestrow::testing
