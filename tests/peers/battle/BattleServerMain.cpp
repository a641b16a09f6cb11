// `kestrow_battle_server`: the loopback battle server as a program, for the run command. It prints
// its three ports ("listening kcp 127.0.0.1:<port>", then udp and tcp), serves one room with one
// scripted remote player until it is stopped (SIGINT or SIGTERM), and then prints its tally:
// "loopback battle server: <n> packets in, <m> move frames, <f> shots, <h> hits, <x> exit
// requests, <u> slot uses, <l> lock reports, <c> skill cancels, <s> summoned created, <e> ended, <v>
// summoned sightings, <d> deaths, <r> revive requests, <p> hero changes, <s> revive stops, moved <d>
// m, <k> mode states". "--transcript FILE" writes one tab-separated line per packet (seconds since start,
// "in" or "out", transport, message id); "--script fight" plays the fight, "--script skills" the skills and
// "--script summoned" the summoned objects (see BattleTestServer.h); "--refuse-revive" refuses
// immediate revives; "--mode time|kill|conflict|resource|attack-defence|conquer|pick" plays that game
// mode beside the script (ModeScripts.h).
// immediate revives. With KESTROW_ROOM_SECONDS set, the room ends that many seconds after its load
// end (128, then 28).
// m". "--transcript FILE" writes one tab-separated line per packet (seconds since start, "in" or
// "out", transport, message id); "--script fight" plays the fight, "--script skills" the skills and
// "--script summoned" the summoned objects, "--script teach" the teaching room (see BattleTestServer.h);
// "--refuse-revive" refuses immediate revives; "--refuse-joins" refuses every room join (the join
// failure, 19, then a join reply with result false). "--script battle" plays the quick battle on the fight
// map (BattleScript.h), "--endless" never ends its room. A fourth line, "listening control
// 127.0.0.1:<port>", names the link the hall server reads the room and its real end from
// (RoomLink.h); the tally then ends with "<f> shots, <a> hits accepted, <r> hits refused, <m> moves
// refused, <s> shots refused, <n> not from the head, <e> moves after the end (move frames the own
// player sent once the room had ended), fired <low>-<high> m over the feet and up to <a> m
// aside", and a last line of its packets by message id, "ids in <id>x<count> ...; out ..."; that
// line is printed at each room's end too ("at the room's end, ids in ..."). "--room-minimal" has
// the battle script's room send the least a client must cope with (BattleTestServer::SetMinimalRoom).
// "--lockstep" steps the room only as a driven client's frames ask, on the client's clock
// (BattleLockstep.h), over a side channel it names in a fifth line, "listening lockstep
// 127.0.0.1:<port>".

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "engine/Clock.h"
#include "tests/peers/LockstepPort.h"
#include "tests/peers/battle/BattleLockstep.h"
#include "tests/peers/battle/BattleTestServer.h"
#include "tests/peers/battle/RoomLink.h"

namespace {
std::atomic<bool> g_battleServerStop{false};
void StopBattleServer(int) {
    g_battleServerStop = true;
}
}  // namespace

int main(int argc, char** argv) {
    std::signal(SIGINT, StopBattleServer);
    std::signal(SIGTERM, StopBattleServer);
    using Server = kestrow::testing::BattleTestServer;
    // The hall server's link outlives the server, whose thread tells the room's end through it.
    kestrow::testing::RoomLinkServer link;
    bool lockstep = false;
    for (int i = 1; i < argc; ++i) {
        lockstep = lockstep || std::string_view(argv[i]) == "--lockstep";
    }
    Server server(lockstep ? Server::Stepping::ByCaller : Server::Stepping::OwnThread);
    const auto clientClock = std::make_shared<kestrow::engine::ManualClock>();
    std::unique_ptr<kestrow::testing::LockstepPort> lockstepPort;
    if (lockstep) {
        server.UseClock(clientClock);
        lockstepPort =
            std::make_unique<kestrow::testing::LockstepPort>([&server, clientClock](std::string_view line) {
                return kestrow::testing::StepBattleRoom(server, *clientClock, line);
            });
    }
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--lockstep") {
            continue;
        }
        if (std::string_view(argv[i]) == "--refuse-revive") {
            server.RefuseRevives(true);
            continue;
        }
        if (std::string_view(argv[i]) == "--room-minimal") {
            server.SetMinimalRoom(true);
            continue;
        }
        if (std::string_view(argv[i]) == "--endless") {
            server.SetEndless(true);
            continue;
        }
        if (std::string_view(argv[i]) == "--refuse-joins") {
            server.RefuseJoins(1);
            continue;
        }
        if (i + 1 >= argc) {
            break;
        }
        if (std::string_view(argv[i]) == "--transcript" && !server.WriteTranscript(argv[i + 1])) {
            std::fprintf(stderr, "battle server: cannot write %s\n", argv[i + 1]);
            return 2;
        }
        if (std::string_view(argv[i]) == "--mode" && !server.SetMode(argv[i + 1])) {
            std::fprintf(stderr, "battle server: no mode %s\n", argv[i + 1]);
            return 2;
        }
        if (std::string_view(argv[i]) == "--script") {
            const std::string_view script(argv[i + 1]);
            if (script == "fight") {
                server.SetScript(Server::Script::Fight);
            } else if (script == "skills") {
                server.SetScript(Server::Script::Skills);
            } else if (script == "summoned") {
                server.SetScript(Server::Script::Summoned);
            } else if (script == "teach") {
                server.SetScript(Server::Script::Teach);
            } else if (script == "battle") {
                if (!server.SetScript(Server::Script::Battle)) {
                    std::fprintf(stderr, "battle server: the fight map cannot be read\n");
                    return 2;
                }
            } else {
                std::fprintf(stderr, "battle server: no script %s\n", argv[i + 1]);
                return 2;
            }
        }
    }
    if (const char* room = std::getenv("KESTROW_ROOM_SECONDS"); room != nullptr && std::atof(room) > 0) {
        server.SetRoomSeconds(static_cast<float>(std::atof(room)));
    }
    // The hall server's link: the room it plays, then each room's real end.
    if (const auto room = server.Room()) {
        link.SetGreeting(kestrow::testing::FormatRoomAnnounce(*room));
    }
    server.SetRoomEndSink([&link, &server](const kestrow::testing::RoomEnd& end) {
        std::printf("loopback battle server: room over, team %d won after %.0f s\n", end.winTeam,
                    end.seconds);
        std::fflush(stdout);
        link.Send(kestrow::testing::FormatRoomEnd(end));
        // What the room sent and took by id, as it ended (the sink runs outside the server's lock).
        std::printf("loopback battle server: at the room's end, %s\n", server.IdCounts().c_str());
        std::fflush(stdout);
    });
    // The teaching room's lines are printed as they happen.
    server.SetNoticeSink([](const std::string& line) {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    });
    std::printf("listening kcp 127.0.0.1:%d\n", server.Port(Server::Transport::Kcp));
    std::printf("listening udp 127.0.0.1:%d\n", server.Port(Server::Transport::ReliableUdp));
    std::printf("listening tcp 127.0.0.1:%d\n", server.Port(Server::Transport::Tcp));
    std::printf("listening control 127.0.0.1:%d\n", link.Port());
    if (lockstepPort) {
        std::printf("listening lockstep 127.0.0.1:%d\n", lockstepPort->Port());
    }
    std::fflush(stdout);
    while (!g_battleServerStop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    lockstepPort.reset();
    server.SetRoomEndSink(nullptr);
    std::printf("loopback battle server: %s\n", server.Tally().c_str());
    std::printf("loopback battle server: %s\n", server.IdCounts().c_str());
    std::fflush(stdout);
    return 0;
}
