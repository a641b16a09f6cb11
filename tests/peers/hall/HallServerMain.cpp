// `kestrow_hall_server`: the loopback hall server as a program, for the run command. It prints
// the port it listens on ("listening 127.0.0.1:<port>"), accepts every account and player login,
// serves the gateway (snapshot fixture, heartbeats, resumption) and one announcement over HTTP
// until it is stopped (SIGINT or SIGTERM), printing what the player does in the tutorial ("loopback
// hall server: novice choice 2", "... tutorial segment 2 step 1 -> 2", "... tutorial segment 2
// done", "... main-line reward claimed", and the main-line pushes that follow: "... main-line
// mission 102 finished", "... main-line chain from 103 sent"), pushes one mail red dot 8 s after the first
// snapshot
// ("loopback hall server: mail red dot pushed"), each exception tag as it comes ("loopback hall
// server: exception tag <n>", so a script can wait for it), and then prints its tally: "loopback hall server:
// <n> action tags, <m> exceptions" (the exception tags among them), the tags by kind ("loopback hall
// server: tags <key>x<count> ...", keys ascending, each item split at its last 'x', "tags -" for
// none; a key is the kind's enum name, "client_page", and a client-state tag's key also names its
// category and stage, "client_state:camestate:MainUIState"; HallTestServer::TagCounts, so a kind
// the client never sent shows by its absence) and its messages by id ("loopback hall
// server: ids in <id>x<count> ...; out ..."). Scripted refusals for the unattended-run tests:
// "--refuse-account CODE" (account logins refused with that negative code), "--refuse-player
// CODE" (player logins answered with that result), "--refuse-request ID CODE" (requests of that
// id refused with a status message), "--kick-out" (the snapshot is followed by the kick-out).
// "--snapshot NAME" serves a named snapshot ("hall", the default, "bare", "in-team", whose player
// is in a team of two, "polls-due", "shop-due", "spare-guns", "short-funds", 20 funds only,
// "new-account", which has no
// profession yet, "first-steps", a new account with no tutorial progress and the beginner missions,
// "pending-match", whose player has a battle to rejoin, "rejoin-refused", the same battle in the
// run's battle server (KESTROW_BATTLE_SERVER), which refuses the rejoin, "join-refused", the sample
// account beside a battle server that refuses the join of each match, "season-end", whose player's season
// ended while it was away and whose season-end reward takes it a level up, "event-ending",
// whose event-mode activity closes 15 s after the server starts, or a scripted one of
// HallScripts.h: "friend-visitor", "season-news", "team-visitor", "match-held", whose matches wait
// for a cancel, "link-drop" or "kicked", whose player is put out a while after it came in, each
// told as it acts; another name exits 2),
// with parts left out after a colon: "NAME:without=PART,PART" from every snapshot,
// "NAME:later-without=PART,PART" from each player's snapshots after its first (PART: a snapshot
// field by its schema name, "dailyMissions"; an unknown one exits 2);
// "--battle-kcp PORT", "--battle-udp PORT" and "--battle-tcp PORT"
// name the battle room's ports on 127.0.0.1 that a match's battle start hands out (by default those
// of KESTROW_BATTLE_SERVER when set: "kcp=HOST:PORT,udp=HOST:PORT,tcp=HOST:PORT", as the loopback
// battle server prints them, any of the three left out); "--transcript FILE"
// writes one tab-separated line per message (seconds since start, "in", "out" or "unhandled",
// message name, id, request id), and a "transcript from SECONDS" line before the address, its
// start in seconds since the epoch, so that a script can place what it saw the client do.
// "--drop-connections" serves nothing: every connection is accepted and closed at once (a server
// that drops its clients). "--mode NAME" (time, kill, conflict, resource, attack-defence, conquer, pick)
// names that game mode's map and room type in the battle start (ModeScripts.h); an unknown name
// exits 2. When KESTROW_BATTLE_SERVER names
// the battle server's control port ("control=HOST:PORT", RoomLink.h), the server keeps a link to it:
// the room it announces is the one every match but the teaching battle goes to, and at each room's
// real end the matches started since get their battle result with the account changes the room
// names, with "--result-drops N" (2) drops. "--lockstep" answers a driven client's lockstep
// (HallLockstep.h) on a side channel it names in a line before the address, "listening lockstep
// 127.0.0.1:<port>"; the mail red dot then comes 8 s after the first snapshot on the client's clock.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "tests/peers/LockstepPort.h"
#include "tests/peers/battle/ModeScripts.h"
#include "tests/peers/battle/RoomLink.h"
#include "tests/peers/hall/HallLockstep.h"
#include "tests/peers/hall/HallScripts.h"
#include "tests/peers/hall/HallTestServer.h"

namespace {
constexpr std::chrono::seconds kMailRedDotAfter{8};
std::atomic<bool> g_stop{false};
void Stop(int) {
    g_stop = true;
}

// The battle room's ports named by KESTROW_BATTLE_SERVER, and its control port; entries that do
// not read as "kind=host:port" with a known kind and a port in range are reported and skipped.
void ReadBattleServerVariable(kestrow::testing::HallTestServer::BattleRoom& room, int& control,
                              std::string& controlHost) {
    const char* value = std::getenv("KESTROW_BATTLE_SERVER");
    if (value == nullptr) {
        return;
    }
    std::string_view rest = value;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view entry = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        const std::size_t equals = entry.find('=');
        const std::size_t colon = entry.rfind(':');
        int port = 0;
        if (equals != std::string_view::npos && colon != std::string_view::npos && colon > equals + 1) {
            const std::string_view digits = entry.substr(colon + 1);
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
            if (error != std::errc{} || end != digits.data() + digits.size()) {
                port = 0;
            }
        }
        const std::string_view kind = equals == std::string_view::npos ? entry : entry.substr(0, equals);
        int* slot = kind == "kcp"       ? &room.kcpPort
                    : kind == "udp"     ? &room.udpPort
                    : kind == "tcp"     ? &room.tcpPort
                    : kind == "control" ? &control
                                        : nullptr;
        if (slot == nullptr || port < 1 || port > 65535) {
            std::fprintf(stderr, "hall server: KESTROW_BATTLE_SERVER entry '%.*s' skipped\n",
                         static_cast<int>(entry.size()), entry.data());
            continue;
        }
        *slot = port;
        (slot == &control ? controlHost : room.ip) =
            std::string(entry.substr(equals + 1, colon - equals - 1));
    }
}
}  // namespace

// Accepts every connection on a port of 127.0.0.1 and closes it at once, until stopped.
static int DropConnections() {
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(listener, 16) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        std::fprintf(stderr, "hall server: no free port on 127.0.0.1\n");
        return 1;
    }
    std::printf("listening 127.0.0.1:%d\n", ntohs(address.sin_port));
    std::fflush(stdout);
    while (!g_stop) {
        pollfd waiting{listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) > 0) {
            const int client = ::accept(listener, nullptr, nullptr);
            if (client >= 0) {
                ::close(client);
            }
        }
    }
    ::close(listener);
    return 0;
}

int main(int argc, char** argv) {
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    for (int i = 1; i < argc; ++i) {
        if (std::string_view(argv[i]) == "--drop-connections") {
            return DropConnections();
        }
    }
    kestrow::testing::HallTestServer server;
    // The snapshot and the transcript first: the other options script on top of the gateway.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--snapshot") {
            if (!kestrow::testing::HallTestServer::ParseSnapshotForm(argv[i + 1])) {
                std::fprintf(stderr, "hall server: unknown snapshot %s\n", argv[i + 1]);
                return 2;
            }
        } else if (arg == "--transcript") {
            if (!server.WriteTranscript(argv[i + 1])) {
                std::fprintf(stderr, "hall server: cannot write %s\n", argv[i + 1]);
                return 2;
            }
            const auto steadyFrom = std::chrono::steady_clock::now();
            const auto wallFrom = std::chrono::system_clock::now();
            server.SetTranscriptClock([steadyFrom] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now() - steadyFrom).count();
            });
            std::printf("transcript from %.3f\n",
                        std::chrono::duration<double>(wallFrom.time_since_epoch()).count());
        }
    }
    std::string_view form = "hall";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string_view(argv[i]) == "--snapshot") {
            form = argv[i + 1];
        }
    }
    const auto served = kestrow::testing::HallTestServer::ParseSnapshotForm(form);
    const std::string& snapshot = served->name;
    // Before the gateway serves: the server's thread tells the player's steps from the start.
    server.SetNotes([](const std::string& line) {
        std::printf("loopback hall server: %s\n", line.c_str());
        std::fflush(stdout);
    });
    kestrow::testing::HallTestServer::BattleRoom room;
    int control = 0;
    std::string controlHost;
    ReadBattleServerVariable(room, control, controlHost);
    // The battle to rejoin is in the run's battle server, which refuses it.
    server.ServeGateway(snapshot == "rejoin-refused"
                            ? kestrow::testing::HallTestServer::PendingMatchSnapshot(room)
                            : served->snapshot);
    server.LeaveOutOfLaterSnapshots(served->laterLeftOut);
    if (snapshot == "in-team") {
        server.ServeTeamRequests(true);
    }
    if (snapshot == "season-end") {
        server.EndSeasonAtLogin();
    }
    // The other side of the hall that the snapshot's tour meets.
    auto script = kestrow::testing::HallScript::ForSnapshot(snapshot);
    script.SetUp(server);
    server.SetBattleRoom(room);
    int resultDrops = 2;
    bool lockstep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if ((arg == "--snapshot" || arg == "--transcript") && hasValue) {
            ++i;
        } else if (arg == "--lockstep") {
            lockstep = true;
        } else if (arg == "--refuse-account" && hasValue) {
            server.RefuseLogins(std::atoi(argv[++i]));
        } else if (arg == "--refuse-player" && hasValue) {
            server.RefusePlayerLogins(std::atoi(argv[++i]));
        } else if (arg == "--refuse-request" && i + 2 < argc) {
            const int request = std::atoi(argv[++i]);
            server.RefuseRequests(request, std::atoi(argv[++i]));
        } else if ((arg == "--battle-kcp" || arg == "--battle-udp" || arg == "--battle-tcp") && hasValue) {
            const int port = std::atoi(argv[++i]);
            (arg == "--battle-kcp"   ? room.kcpPort
             : arg == "--battle-udp" ? room.udpPort
                                     : room.tcpPort) = port;
            server.SetBattleRoom(room);
        } else if (arg == "--mode" && hasValue) {
            const auto* mode = kestrow::testing::FindModeScript(argv[++i]);
            if (mode == nullptr) {
                std::fprintf(stderr, "hall server: no mode %s\n", argv[i]);
                return 2;
            }
            room.mapId = mode->mapId;
            room.roomType = mode->gameMode;
            server.SetBattleRoom(room);
        } else if (arg == "--kick-out") {
            server.KickOutAfterSnapshot(served->snapshot);
        } else if (arg == "--result-drops" && hasValue) {
            resultDrops = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "hall server: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    // The link to the battle server, made after the options: the room it announces goes on top of
    // the room they named.
    std::unique_ptr<kestrow::testing::RoomLinkClient> link;
    if (control > 0) {
        server.PushBattleResults(resultDrops);
        kestrow::testing::RoomLinkClient::Callbacks callbacks;
        callbacks.onRoom = [&server, room](const kestrow::testing::RoomAnnounce& announced) mutable {
            room.announced = announced;
            server.SetBattleRoom(room);
        };
        callbacks.onEnd = [&server](const kestrow::testing::RoomEnd& end) {
            std::printf("loopback hall server: battle over, team %d won\n", end.winTeam);
            std::fflush(stdout);
            server.BattleEnded(end);
        };
        callbacks.onBad = [](const std::string& line) {
            std::fprintf(stderr, "hall server: bad line from the battle server: %s\n", line.c_str());
        };
        link = std::make_unique<kestrow::testing::RoomLinkClient>(controlHost, control, std::move(callbacks));
    }
    server.ServeAnnouncements(kestrow::testing::HallTestServer::SampleAnnouncements());
    if (server.Port() == 0) {
        std::fprintf(stderr, "hall server: no free port on 127.0.0.1\n");
        return 1;
    }
    // A mail arrives while the player is in the hall: its red dot comes a while after the first
    // snapshot.
    std::atomic<bool> mailAnnounced{false};
    const auto announceMail = [&server, &mailAnnounced] {
        mailAnnounced = true;
        server.PushReddot(message::Const::REDDOT_TYPE_MAIL, 1);
        std::printf("loopback hall server: mail red dot pushed\n");
        std::fflush(stdout);
    };
    std::unique_ptr<kestrow::testing::LockstepPort> lockstepPort;
    if (lockstep) {
        // The client's clock at the first step that found the first snapshot sent.
        auto snapshotAt = std::make_shared<std::optional<double>>();
        lockstepPort =
            std::make_unique<kestrow::testing::LockstepPort>([&, snapshotAt](std::string_view line) {
                return kestrow::testing::StepHallServer(server, line, [&, snapshotAt](double now) {
                    if (!*snapshotAt && server.FirstSnapshotAt()) {
                        *snapshotAt = now;
                    }
                    if (!mailAnnounced && *snapshotAt &&
                        now - **snapshotAt >= std::chrono::duration<double>(kMailRedDotAfter).count()) {
                        announceMail();
                    }
                });
            });
        std::printf("listening lockstep 127.0.0.1:%d\n", lockstepPort->Port());
    }
    std::printf("listening %s:%d\n", server.Address().c_str(), server.Port());
    std::fflush(stdout);
    int exceptionsTold = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        for (const int exceptions = server.ExceptionTags(); exceptionsTold < exceptions;) {
            std::printf("loopback hall server: exception tag %d\n", ++exceptionsTold);
            std::fflush(stdout);
        }
        if (const auto told = script.Tick(server)) {
            std::printf("loopback hall server: %s\n", told->c_str());
            std::fflush(stdout);
        }
        const auto firstSnapshot = server.FirstSnapshotAt();
        if (!lockstep && !mailAnnounced && firstSnapshot &&
            std::chrono::steady_clock::now() - *firstSnapshot >= kMailRedDotAfter) {
            announceMail();
        }
    }
    lockstepPort.reset();
    link.reset();
    std::printf("loopback hall server: %d action tags, %d exceptions\n", server.ActionTags(),
                server.ExceptionTags());
    std::printf("loopback hall server: %s\n", server.TagTally().c_str());
    std::printf("loopback hall server: %s\n", server.IdCounts().c_str());
    std::fflush(stdout);
    return 0;
}
