#pragma once
// The link from the loopback battle server to the loopback hall server: the battle server listens
// on a control port of 127.0.0.1 ("listening control 127.0.0.1:<port>", so KESTROW_BATTLE_SERVER
// names it as "control=HOST:PORT"); the hall server connects to it and reads one line per event:
//   "room MAP ROOMTYPE"  the room the battle server plays (sent on connect), which the hall's
//                        battle starts then name;
//   "end WINTEAM SECONDS EXP FUND METAL CUPS [ID:TEAM:KILLS:DEATHS:SCORE ...]"
//                        the room's real end: the winning team, the battle's length, the own
//                        player's account changes and every player's line of the score;
// after which the hall server pushes the battle result with those changes. Lines are at most
// kMaxLine bytes; anything else is refused by the parser.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace kestrow::testing {

struct RoomEndPlayer {
    std::int32_t playerId = 0;
    std::int32_t team = 0;
    std::int32_t kills = 0;
    std::int32_t deaths = 0;
    std::int32_t score = 0;
};

struct RoomEnd {
    std::int32_t winTeam = 0;
    float seconds = 0;
    // The own player's account changes.
    std::int32_t exp = 0;
    std::int32_t fund = 0;
    std::int32_t metal = 0;
    std::int32_t cups = 0;
    std::vector<RoomEndPlayer> players;
};

struct RoomAnnounce {
    std::int32_t mapId = 0;
    std::int32_t roomType = 0;
};

inline constexpr std::size_t kMaxRoomLinkLine = 4096;

std::string FormatRoomEnd(const RoomEnd& end);
std::string FormatRoomAnnounce(const RoomAnnounce& room);
// One line without its newline; none for a line that is not exactly one of the forms above.
std::optional<RoomEnd> ParseRoomEnd(std::string_view line);
std::optional<RoomAnnounce> ParseRoomAnnounce(std::string_view line);

// The battle server's end: listens on a free port of 127.0.0.1, greets each client with the room
// line and sends each later line to every client connected.
class RoomLinkServer {
public:
    RoomLinkServer();
    ~RoomLinkServer();
    RoomLinkServer(const RoomLinkServer&) = delete;
    RoomLinkServer& operator=(const RoomLinkServer&) = delete;

    int Port() const { return m_port; }
    // The greeting of clients that connect from now on (none: no greeting).
    void SetGreeting(std::string line);
    void Send(const std::string& line);

private:
    void Accept();
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::mutex m_lock;
    std::vector<int> m_clients;
    std::string m_greeting;
    std::thread m_thread;
};

// The hall server's end: connects to the control port (again and again until it is there, every
// 100 ms), reads lines and hands each good one to its callback on the link's thread; a bad line is
// reported through `onBad` and skipped.
class RoomLinkClient {
public:
    struct Callbacks {
        std::function<void(const RoomAnnounce&)> onRoom;
        std::function<void(const RoomEnd&)> onEnd;
        std::function<void(const std::string&)> onBad;
    };
    RoomLinkClient(std::string host, int port, Callbacks callbacks);
    ~RoomLinkClient();
    RoomLinkClient(const RoomLinkClient&) = delete;
    RoomLinkClient& operator=(const RoomLinkClient&) = delete;

    bool connected() const { return m_connected; }

private:
    void Run();
    std::string m_host;
    int m_port = 0;
    Callbacks m_callbacks;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_connected{false};
    std::thread m_thread;
};

}  // namespace kestrow::testing
