// `kestrow_hall_server`: the loopback hall server as a program, for the run command. It prints
// the port it listens on ("listening 127.0.0.1:<port>"), accepts every account and player login,
// serves the gateway (snapshot fixture, heartbeats, resumption) and one announcement over HTTP
// until it is stopped (SIGINT or SIGTERM). Scripted refusals for the unattended-run tests:
// "--refuse-account CODE" (account logins refused with that negative code), "--refuse-player
// CODE" (player logins answered with that result), "--refuse-request ID CODE" (requests of that
// id refused with a status message), "--kick-out" (the snapshot is followed by the kick-out).
// "--snapshot NAME" serves a named snapshot ("hall", the default, "bare", "in-team", whose player
// is in a team of two, "polls-due", "shop-due" or "pending-match", whose player has a battle to
// rejoin; another name exits 2); "--battle-kcp PORT", "--battle-udp PORT" and "--battle-tcp PORT"
// name the battle room's ports on 127.0.0.1 that a match's battle start hands out; "--transcript FILE"
// writes one tab-separated line per message (seconds since start, "in", "out" or "unhandled",
// message name, id, request id).

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "tests/hall/HallTestServer.h"

namespace {
std::atomic<bool> g_stop{false};
void Stop(int) {
    g_stop = true;
}
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    kestrow::testing::HallTestServer server;
    // The snapshot and the transcript first: the other options script on top of the gateway.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--snapshot") {
            if (!kestrow::testing::HallTestServer::NamedSnapshot(argv[i + 1])) {
                std::fprintf(stderr, "hall server: unknown snapshot %s\n", argv[i + 1]);
                return 2;
            }
        } else if (arg == "--transcript" && !server.WriteTranscript(argv[i + 1])) {
            std::fprintf(stderr, "hall server: cannot write %s\n", argv[i + 1]);
            return 2;
        }
    }
    std::string snapshot = "hall";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--snapshot") {
            snapshot = argv[i + 1];
        }
    }
    server.ServeGateway(kestrow::testing::HallTestServer::NamedSnapshot(snapshot));
    if (snapshot == "in-team") {
        server.ServeTeamRequests(true);
    }
    kestrow::testing::HallTestServer::BattleRoom room;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((arg == "--snapshot" || arg == "--transcript") && hasValue) {
            ++i;
        } else if (arg == "--refuse-account" && hasValue) {
            server.RefuseLogins(std::atoi(argv[++i]));
        } else if (arg == "--refuse-player" && hasValue) {
            server.RefusePlayerLogins(std::atoi(argv[++i]));
        } else if (arg == "--refuse-request" && i + 2 < argc) {
            const int request = std::atoi(argv[++i]);
            server.RefuseRequests(request, std::atoi(argv[++i]));
        } else if ((arg == "--battle-kcp" || arg == "--battle-udp" || arg == "--battle-tcp") && hasValue) {
            const int port = std::atoi(argv[++i]);
            (arg == "--battle-kcp" ? room.kcpPort : arg == "--battle-udp" ? room.udpPort : room.tcpPort) = port;
            server.SetBattleRoom(room);
        } else if (arg == "--kick-out") {
            server.KickOutAfterSnapshot(kestrow::testing::HallTestServer::NamedSnapshot(snapshot));
        } else {
            std::fprintf(stderr, "hall server: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    server.ServeAnnouncements(kestrow::testing::HallTestServer::SampleAnnouncements());
    if (server.Port() == 0) {
        std::fprintf(stderr, "hall server: no free port on 127.0.0.1\n");
        return 1;
    }
    std::printf("listening %s:%d\n", server.Address().c_str(), server.Port());
    std::fflush(stdout);
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
