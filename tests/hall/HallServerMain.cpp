// `kestrow_hall_server`: the loopback hall server as a program, for the run command. It prints
// the port it listens on ("listening 127.0.0.1:<port>") and accepts every login until it is
// stopped (SIGINT or SIGTERM).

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
