#pragma once
// The client against the loopback hall server on a manual clock, as far as the hall: the server
// serves the gateway with the snapshot asked for, and the client is one of two kinds — the
// login's own proxies and modules on a client without its start-up (a test adds the proxies it
// is about), or the whole client on a content folder, whose start-up logs in by itself. Either
// logs in as the visitor an earlier run stored, on a persistent folder of its own (where the client
// keeps its local data store). Frames are stepped until the hall or whatever
// the test waits for; the server's requests and transcript are read back.
//
// Several may share one server (each with its own account: give each its own device), stepped
// alternately on one thread: every frame runs with its own client's engine and registry current.
//
// Owners: the server outlives the client (its thread answers until the client's tear-down is
// over). What a test's handlers write into belongs before this object in the test, so that it
// outlives the client's tear-down too.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SyncInfo.pb.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Math.h"
#include "framework/registry/GameFacade.h"
#include "shell/Client.h"
#include "tests/net/support/LoopbackPeer.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/support/TableScope.h"
#include "tests/support/TempFolder.h"

namespace kestrow::app {
class RunPresses;
}

namespace kestrow::testing {

class LoopbackHallClient {
public:
    enum class Boot {
        // The login's proxies and modules on a client without its start-up, in frames of 0.02 s,
        // with a table manager of its own; `EnterHall` enters the login state.
        LoginOnly,
        // The whole client on `contentFolder`, in frames of 1/30 s; its start-up logs in.
        WholeClient,
    };
    struct Options {
        Boot boot = Boot::LoginOnly;
        std::optional<message::SyncInfoReply> snapshot{};  // none: the server's fixture
        bool inTeam = false;  // the party's requests answer the player in a team of two
        // More of the server's script, after the gateway is served and before the client starts.
        std::function<void(HallTestServer&)> serve{};
        std::filesystem::path contentFolder{};  // LoginOnly: none unless given
        // Every message into a transcript stamped with the client's clock (`Transcript`).
        bool transcript = false;
        // WholeClient: the home's low-quality tip and its visitor binding notice were shown in an
        // earlier run.
        bool lowQualityTipShown = true;
        bool bindingNoticeShown = true;
        // WholeClient: also handed each line as it is reported.
        std::function<void(std::string_view)> report{};
        // The device the visitor account is stored for: the server knows a player by it.
        std::string device = "device-1";
        // The device record a desktop run makes of its machine (`DeviceInfo::OfThisMachine`), with
        // a fixed memory above every quality threshold so that it does not follow the test machine:
        // the UI renders at the client's default screen size, as a player's pictures show it (else
        // the engine's bare record, a weak device whose quality lowers the resolution).
        bool desktopDevice = false;
        // The device's system language, which picks the client's language (the engine's default,
        // English, when empty).
        std::string systemLanguage{};
        // The screen the client starts on (the engine's default, 1920 x 1080, when not given).
        std::optional<engine::ScreenInfo> screen{};
        // WholeClient, developer builds: the keyboard test harness is placed; a test presses its
        // keys through the engine's input.
        bool keyboardHarness = false;
        // WholeClient: nobody at the screen (boxes closed or ending the run), and the quick battle
        // driven with that many battle frames, as the run command's `--play quick` has them.
        bool unattended = false;
        std::optional<int> playQuick{};
        // WholeClient: the run's pictures into that folder, as `--snapshots` takes them.
        std::filesystem::path snapshots{};
        // Run in each frame before the clock moves on, and after it moved on and before the
        // client's frame: the lockstep with the loopback servers (shell/run/RunLockstep.h).
        std::function<void()> beforeClock{};
        std::function<void()> beforeFrame{};
        // Each frame first waits, without a frame, until the server has handled every request the
        // client sent on the gateway (`AwaitSentRequests`): the client's clock never runs ahead of
        // a server thread a busy machine keeps waiting, so no request, heartbeat included, times
        // out on that clock while its answer is still to come.
        bool framesAwaitServer = false;
    };
    // A line of the transcript (HallTestServer::WriteTranscript).
    struct TranscriptLine {
        double at = 0;
        std::string direction;
        std::string name;
        int id = 0;
        int requestId = 0;
    };

    // The server, accepting logins, and the clock; `Start` makes the client.
    LoopbackHallClient();
    // A client of the test's server, which the test scripts (`ServeGateway` and the rest) and
    // keeps until this is gone; `Start` leaves the server as it is.
    explicit LoopbackHallClient(HallTestServer& server);
    ~LoopbackHallClient();
    LoopbackHallClient(const LoopbackHallClient&) = delete;
    LoopbackHallClient& operator=(const LoopbackHallClient&) = delete;

    // Serves the gateway and starts the client (once).
    app::Client& Start(Options options);

    HallTestServer& server() { return *m_server; }
    const std::shared_ptr<engine::ManualClock>& clock() const { return m_clock; }
    app::Client& client() { return *m_client; }
    framework::GameFacade& registry() { return m_client->registry(); }
    engine::Preferences& prefs() { return m_client->engine().preferences(); }

    // The clock advanced by `dt` (a frame of the boot's when not given), then one engine frame.
    void Frame();
    void Frame(double dt);
    void Frames(int n);
    // The frames run so far.
    int framesRun() const { return m_framesRun; }
    // Frames until `done`, for up to `guard` of real time: only a guard against a hang
    // (kWaitGuard), however long the step before took.
    bool Until(const std::function<bool()>& done, std::chrono::milliseconds guard = kWaitGuard);
    // Frames until `done`, which is due within `seconds` from now: it fails once that much has run
    // both on the client's clock and in real time (the servers answer on their own threads, some
    // on real time, some on the clock the client reports), so neither a busy machine's slow frames
    // nor a server thread it keeps waiting end the wait early; kWaitGuard more of real time stops
    // a hang. Start it from a state the test has seen, which an `Until` waits for.
    bool Within(double seconds, const std::function<bool()>& done);
    // Without a frame, until the server has noted every request the client sent on the gateway so
    // far: run after each frame, the transcript then stamps each request with the clock of the
    // frame that sent it, however long the server's thread was kept waiting. Guarded by kWaitGuard.
    bool AwaitSentRequests();
    // LoginOnly enters the login state first; then frames until the hall state and `also`.
    bool EnterHall(const std::function<bool()>& also = nullptr);
    bool InHall();

    framework::ControllerBase* Module(std::string_view id) {
        return registry().GetController(std::string(id));
    }
    template <class M>
    M* Module(std::string_view id) {
        return dynamic_cast<M*>(Module(id));
    }
    // The module's view is in the scene and active.
    bool Shown(std::string_view id);
    // Presses the object the path names now, through the run driver's timed presses, then three
    // frames; false (with the reason on stderr) when a player could not press it: nothing active
    // has that path, or when the touch comes its centre is off the screen or covered.
    bool Press(std::string_view path);
    // A finger put on the centre of what the path names, moved by `move` screen pixels and lifted,
    // through the run driver's drags; false (with the reason on stderr) as for a press.
    bool Drag(std::string_view path, engine::Vector2 move);
    // A finger put on the centre of what the path names and kept there for `seconds`, then lifted;
    // `whileHeld` runs after each frame of the hold until it answers true. False as for a press, or
    // when the hold ended before `whileHeld` answered true.
    bool Hold(std::string_view path, double seconds, const std::function<bool()>& whileHeld);
    // With KESTROW_SNAPSHOT_DIR set, the UI as "<name>.png" there, for people to look at. Whether
    // or not it is written, what covers the screen (`Covering`) fails the test.
    void Picture(std::string_view name);
    // What lies over the UI without belonging to the screen a player looks at, one line each: the
    // exception window (developer builds show it once an exception was logged), any other window of
    // the debug interface, a message box.
    std::vector<std::string> Covering();

    // The requests of one kind the server received, in arrival order.
    std::vector<HallTestServer::Received> Requests(int msgType);
    std::vector<TranscriptLine> Transcript() const;
    // How many messages of that name went that way in the transcript ("in" or "out").
    int TranscriptCount(std::string_view direction, std::string_view name) const;
    // The whole client's state changes and start-up steps, one line each.
    const std::vector<std::string>& reports() const { return m_reports; }
    bool Reported(std::string_view text) const;

private:
    void StartLoginOnly(engine::EngineConfig config);
    void StartWholeClient(engine::EngineConfig config);

    Options m_options;
    TempFolder m_folder{"kestrow-loopback-hall"};
    std::vector<std::string> m_reports;           // written until the client is gone
    std::unique_ptr<HallTestServer> m_ownServer;  // none with the test's server
    HallTestServer* m_server;
    std::shared_ptr<engine::ManualClock> m_clock = std::make_shared<engine::ManualClock>(10.0);
    std::unique_ptr<app::Client> m_client;
    std::optional<TableScope> m_tables;  // LoginOnly: made after the client, gone before it

    app::RunPresses* FreshPresses(const char* verb, std::string_view path, std::string& refusal);
    bool EndPresses(const std::string& refusal);

    app::RunPresses* m_presses = nullptr;
    int m_framesRun = 0;
};

}  // namespace kestrow::testing
