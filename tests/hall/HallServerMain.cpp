// `kestrow_hall_server`: the loopback hall server as a program, for the run command. It prints
// the port it listens on ("listening 127.0.0.1:<port>"), accepts every account and player login,
// serves the gateway (snapshot fixture, heartbeats, resumption) and one announcement over HTTP
// until it is stopped (SIGINT or SIGTERM).

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <thread>

#include "tests/hall/HallTestServer.h"

namespace {
std::atomic<bool> g_stop{false};
void Stop(int) {
    g_stop = true;
}
}  // namespace

int main() {
    std::signal(SIGINT, Stop);
    std::signal(SIGTERM, Stop);
    kestrow::testing::HallTestServer server;
    server.ServeGateway();
    message::AnnouncementReply announcements;
    auto* first = announcements.add_announcements();
    first->set_id(1);
    first->set_type(message::Const::ACTIVITY);
    first->set_title("Welcome to the loopback hall");
    server.ServeAnnouncements(announcements);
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
