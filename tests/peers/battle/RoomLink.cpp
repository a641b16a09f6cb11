/*
 * Carries room lines from a listening battle server to a connecting hall server over a loopback
 * TCP socket, as text with one event per line. The format functions build a line without its
 * newline, RoomLinkServer::Send adds that, and the client's thread cuts the stream at newlines and
 * hands each line to the parsers. Server and client each run one thread, stopped by an atomic flag
 * that is looked at between polls of 50 ms. On the server, a mutex guards the client list and the
 * greeting, which the accepting thread shares with callers.
 */
#include "tests/peers/battle/RoomLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include <fmt/format.h>

namespace kestrow::testing {

namespace {

// The next space-separated word of `rest`, which loses it; empty at the end.
std::string_view NextLinkWord(std::string_view& rest) {
    // Given "end 1", the first call returns "end" and leaves "1"; the second finds no space,
    // returns "1" and leaves nothing. Two spaces in a row yield an empty word, which
    // ReadLinkNumber refuses.
    const std::size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    return word;
}

template <class Number>
bool ReadLinkNumber(std::string_view word, Number& value) {
    if (word.empty()) {
        return false;
    }
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    // The whole word has to be used up: "12x" stops at the x and is refused, as is a number too
    // large for the type.
    return error == std::errc{} && end == word.data() + word.size();
}

// "ID:TEAM:KILLS:DEATHS:SCORE"
bool ReadLinkPlayer(std::string_view word, RoomEndPlayer& player) {
    std::int32_t* fields[] = {&player.playerId, &player.team, &player.kills, &player.deaths, &player.score};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const std::size_t colon = word.find(':');
        const bool last = i + 1 == std::size(fields);
        // A colon must follow each field but the last. "3:1:7:2:450" passes; "3:1:7:2" fails at
        // its fourth field, which has no colon, and a sixth field fails because the fifth still
        // has one.
        if (last != (colon == std::string_view::npos) || !ReadLinkNumber(word.substr(0, colon), *fields[i])) {
            return false;
        }
        word = last ? std::string_view{} : word.substr(colon + 1);
    }
    return true;
}

void SendLinkLine(int socket, const std::string& line) {
    std::size_t sent = 0;
    while (sent < line.size()) {
        // The kernel may take only part of the line, hence the loop. MSG_NOSIGNAL turns a write to
        // a closed peer into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(socket, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

}  // namespace

std::string FormatRoomEnd(const RoomEnd& end) {
    // The length is rounded to one decimal, so 93.27 seconds travels as 93.3. The order of the
    // fields must match the reads in ParseRoomEnd.
    std::string line = fmt::format("end {} {:.1f} {} {} {} {}", end.winTeam, end.seconds, end.exp, end.fund,
                                   end.metal, end.cups);
    for (const RoomEndPlayer& player : end.players) {
        line += fmt::format(" {}:{}:{}:{}:{}", player.playerId, player.team, player.kills, player.deaths,
                            player.score);
    }
    return line;
}

std::string FormatRoomAnnounce(const RoomAnnounce& room) {
    return fmt::format("room {} {}", room.mapId, room.roomType);
}

std::optional<RoomEnd> ParseRoomEnd(std::string_view line) {
    if (line.size() > kMaxRoomLinkLine || NextLinkWord(line) != "end") {
        return std::nullopt;
    }
    RoomEnd end;
    // Reading a float also accepts "inf" and "nan", and a NaN would pass the test for a negative
    // value, so finiteness is checked on its own.
    if (!ReadLinkNumber(NextLinkWord(line), end.winTeam) || end.winTeam < 0 || end.winTeam > 2 ||
        !ReadLinkNumber(NextLinkWord(line), end.seconds) || !std::isfinite(end.seconds) || end.seconds < 0) {
        return std::nullopt;
    }
    for (std::int32_t* change : {&end.exp, &end.fund, &end.metal, &end.cups}) {
        if (!ReadLinkNumber(NextLinkWord(line), *change)) {
            return std::nullopt;
        }
    }
    // No players at all is valid; one malformed player refuses the whole line.
    while (!line.empty()) {
        RoomEndPlayer player;
        if (!ReadLinkPlayer(NextLinkWord(line), player)) {
            return std::nullopt;
        }
        end.players.push_back(player);
    }
    return end;
}

std::optional<RoomAnnounce> ParseRoomAnnounce(std::string_view line) {
    if (line.size() > kMaxRoomLinkLine || NextLinkWord(line) != "room") {
        return std::nullopt;
    }
    RoomAnnounce room;
    if (!ReadLinkNumber(NextLinkWord(line), room.mapId) ||
        !ReadLinkNumber(NextLinkWord(line), room.roomType) || !line.empty()) {
        return std::nullopt;
    }
    return room;
}

RoomLinkServer::RoomLinkServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays zero, which lets the system choose a free one; getsockname then reads back
    // which it was.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_listener, 8) != 0 ||
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (m_listener >= 0) {
            ::close(m_listener);
        }
        // After a failure no thread is started and Port() stays 0.
        m_listener = -1;
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { Accept(); });
}

RoomLinkServer::~RoomLinkServer() {
    m_stop = true;
    // The accepting thread must have ended before the sockets are closed, since it polls the
    // listener and adds to the client list.
    if (m_thread.joinable()) {
        m_thread.join();
    }
    std::lock_guard guard(m_lock);
    for (const int client : m_clients) {
        ::close(client);
    }
    if (m_listener >= 0) {
        ::close(m_listener);
    }
}

void RoomLinkServer::SetGreeting(std::string line) {
    std::lock_guard guard(m_lock);
    m_greeting = std::move(line);
}

void RoomLinkServer::Send(const std::string& line) {
    std::lock_guard guard(m_lock);
    for (const int client : m_clients) {
        SendLinkLine(client, line + '\n');
    }
}

void RoomLinkServer::Accept() {
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) {
            continue;
        }
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) {
            continue;
        }
        // Greeting and adding the client happen under one lock, so a concurrent Send cannot slip a
        // line in before the greeting.
        std::lock_guard guard(m_lock);
        if (!m_greeting.empty()) {
            SendLinkLine(client, m_greeting + '\n');
        }
        m_clients.push_back(client);
    }
}

RoomLinkClient::RoomLinkClient(std::string host, int port, Callbacks callbacks)
    : m_host(std::move(host)), m_port(port), m_callbacks(std::move(callbacks)) {
    // Started in the body, once every member is initialised, because Run uses them at once.
    m_thread = std::thread([this] { Run(); });
}

RoomLinkClient::~RoomLinkClient() {
    m_stop = true;
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void RoomLinkClient::Run() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(m_port));
    if (::inet_pton(AF_INET, m_host.c_str(), &address.sin_addr) != 1) {
        if (m_callbacks.onBad) {
            m_callbacks.onBad("control address " + m_host + " is not an IPv4 address");
        }
        return;
    }
    while (!m_stop) {
        const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (socket < 0 || ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
            if (socket >= 0) {
                ::close(socket);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            continue;
        }
        m_connected = true;
        // Kept per connection, so half a line from a broken link is never joined to the next
        // link's first bytes.
        std::string pending;
        char buffer[1024];
        while (!m_stop) {
            pollfd waiting{socket, POLLIN, 0};
            if (::poll(&waiting, 1, 50) <= 0) {
                continue;
            }
            const ssize_t n = ::recv(socket, buffer, sizeof(buffer), 0);
            if (n <= 0) {
                // The peer closed or the read failed: the outer loop connects again, and a server
                // with a greeting then announces its room anew.
                break;
            }
            pending.append(buffer, static_cast<std::size_t>(n));
            // One read may hold several lines or part of one: "room 1 2\nend 1" gives one line,
            // and "end 1" waits for the rest.
            for (std::size_t newline = pending.find('\n'); newline != std::string::npos;
                 newline = pending.find('\n')) {
                const std::string line = pending.substr(0, newline);
                pending.erase(0, newline + 1);
                if (const auto room = ParseRoomAnnounce(line)) {
                    if (m_callbacks.onRoom) {
                        m_callbacks.onRoom(*room);
                    }
                } else if (const auto end = ParseRoomEnd(line)) {
                    if (m_callbacks.onEnd) {
                        m_callbacks.onEnd(*end);
                    }
                } else if (m_callbacks.onBad) {
                    m_callbacks.onBad(line.substr(0, 80));
                }
            }
            // A line longer than any the link sends: dropped, the link read on.
            if (pending.size() > kMaxRoomLinkLine) {
                if (m_callbacks.onBad) {
                    m_callbacks.onBad("line over " + std::to_string(kMaxRoomLinkLine) + " bytes");
                }
                pending.clear();
            }
        }
        m_connected = false;
        ::close(socket);
    }
}

}  // namespace kestrow::testing
