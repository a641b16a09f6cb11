/*
 * Runs a client frame by frame against a loopback hall server and gives a test the waits, touches
 * and read-backs it needs. Start scripts the server if this object made it, builds the engine
 * configuration and hands it to one of two boots, which fill m_client; the calls that step or
 * inspect the client need that done first. Waits and touches alike step through Frame, which moves
 * the manual clock shared by the engine and the transcript. Touches go through a driver component
 * that FreshPresses adds and EndPresses settles. The read-backs draw on the server's messages, the
 * transcript file and the collected report lines.
 */
#include "tests/support/LoopbackHallClient.h"

#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <span>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "app/account/AccountModule.h"
#include "app/account/AccountProxy.h"
#include "app/events/GameState.h"
#include "app/login/ErrorProxy.h"
#include "app/login/HallLoginModule.h"
#include "app/login/LoginProxy.h"
#include "app/modules/MessageBoxModule.h"
#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "config/local/GameConfig.h"
#include "diagnostics/Logger.h"
#include "engine/Device.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/DebugGui.h"
#include "engine/ui/UiSnapshot.h"
#include "framework/events/EventManager.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/ViewBase.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shell/OpenModuleChecker.h"
#include "net/connection/ConnectionBase.h"
#include "net/health/ConnectionProxy.h"
#include "net/manager/EConnection.h"
#include "net/manager/NetworkManager.h"
#include "net/router/NetMsgRouter.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "shell/LoginState.h"
#include "shell/Startup.h"

namespace kestrow::testing {
namespace {

// Where a client without its start-up waits until the test enters the login.
struct LoopbackHallIdleState : app::AbstractState {
    void Enter(std::span<const std::any>) override {}
};

constexpr double kLoginOnlyFrame = 0.02;
constexpr double kWholeClientFrame = 1.0 / 30.0;
// Above the highest quality's memory threshold of the sample content.
constexpr int kDesktopMemoryMb = 8192;

}  // namespace

// m_server can take its pointer from m_ownServer here because the header declares m_ownServer
// first, and members are initialised in declaration order.
LoopbackHallClient::LoopbackHallClient()
    : m_ownServer(std::make_unique<HallTestServer>()), m_server(m_ownServer.get()) {}

// m_ownServer stays null, which is how Start knows that the server belongs to the test.
LoopbackHallClient::LoopbackHallClient(HallTestServer& server) : m_server(&server) {}

// Members go in reverse order of declaration: the table scope, then the client, and later the
// server this object owns. The report lines go after the client, so it can still report while it
// is torn down.
LoopbackHallClient::~LoopbackHallClient() = default;

app::Client& LoopbackHallClient::Start(Options options) {
    if (m_client) {
        throw std::logic_error("LoopbackHallClient: the client has started already");
    }
    m_options = std::move(options);
    // With the test's server this whole block is skipped, so the snapshot, inTeam, serve and
    // transcript options have no effect there.
    if (m_ownServer) {
        m_server->ServeGateway(m_options.snapshot);
        if (m_options.inTeam) {
            m_server->ServeTeamRequests(true);
        }
        if (m_options.serve) {
            m_options.serve(*m_server);
        }
        if (m_options.transcript) {
            // The server gets its own share of the clock. m_clock is declared after m_ownServer
            // and so is destroyed before it, and a plain reference to this object could then be
            // used too late.
            m_server->SetTranscriptClock([clock = m_clock] { return clock->Now(); });
            EXPECT_TRUE(m_server->WriteTranscript((m_folder.path() / "transcript").string()));
        }
    }
    engine::EngineConfig config;
    config.clock = m_clock;
    // Its own draws are the same on every run, as its clock is.
    config.drawSeed = 1;
    config.contentFolder = m_options.contentFolder;
    config.persistentFolder = m_folder.path() / "persistent";
    // This replaces the whole device record, so it has to come before the identifier and the
    // language are set; the other way round both would be overwritten.
    if (m_options.desktopDevice) {
        config.device = engine::DeviceInfo::OfThisMachine();
        config.device.systemMemorySize = kDesktopMemoryMb;
    }
    config.device.deviceUniqueIdentifier = m_options.device;
    if (!m_options.systemLanguage.empty()) {
        config.device.systemLanguage = m_options.systemLanguage;
    }
    if (m_options.screen) {
        config.screen = *m_options.screen;
    }
    if (m_options.boot == Boot::LoginOnly) {
        StartLoginOnly(std::move(config));
    } else {
        StartWholeClient(std::move(config));
    }
    return *m_client;
}

void LoopbackHallClient::StartLoginOnly(engine::EngineConfig config) {
    m_client = std::make_unique<app::Client>(std::move(config));
    // The tables need the client to exist, and as the last declared of the two they are released
    // before it.
    m_tables.emplace();
    auto* local = m_client->registry().context().get<config::GameConfig>();
    local->serverIP = m_server->Address();
    local->serverPort = static_cast<std::uint16_t>(m_server->Port());
    net::NetworkManager& network = m_client->network();
    network.OnInit();
    app::GameManager& entry = m_client->entry();
    // The idle state holds the client still after Start, so a test can register more proxies
    // before EnterHall changes to the login state.
    entry.ChangeGameState<LoopbackHallIdleState>();
    // A visitor who logged in before: no login screen.
    prefs().SetInt("SOCIAL_TYPE", 0);
    // The stored id is the same string that Start put into the device record, so clients sharing a
    // server need different device options.
    prefs().SetString("SOCIAL_UUID", m_options.device);

    framework::GameFacade& facade = registry();
    facade.RegisterProxy(std::make_shared<net::ConnectionProxy>(&network));
    facade.RegisterProxy(std::make_shared<app::ErrorProxy>());
    facade.RegisterProxy(app::MakeLoginProxy(entry.states()));
    facade.RegisterProxy(std::make_shared<hall::MainPlayerProxy>(entry.states()));
    facade.RegisterProxy(app::MakeAccountProxy(app::StartupSettings{}, prefs(), entry.states()));
    facade.RegisterLogicController(app::AccountModule::kModuleId, std::make_shared<app::AccountModule>(), -1);
    facade.RegisterLogicController("HallLoginModule", std::make_shared<app::HallLoginModule>(), -1);
    // The loading screen's part: a moving bar arrives at once.
    facade.GetManager<framework::EventManager>()->Register(
        app::event::GameState::LOADING_PROGRESS,
        framework::Callback<const framework::Body&>([](const framework::Body& body) {
            // The cast must name exactly the pointer type the event was sent with; std::any_cast
            // throws std::bad_any_cast for another type.
            auto* bar = std::any_cast<app::event::GameState*>(body);
            if (!bar->immediately && bar->onFinishedCallBack) {
                // The callback is taken out of the event before it runs, so handling the same
                // event again, even from inside the callback, cannot run it twice.
                std::exchange(bar->onFinishedCallBack, {})();
            }
        }));
}

void LoopbackHallClient::StartWholeClient(engine::EngineConfig config) {
    app::StartupSettings settings;
    settings.accountServer.emplace(m_server->Address(), static_cast<std::uint16_t>(m_server->Port()));
    settings.keyboardHarness = m_options.keyboardHarness;
    settings.unattended = m_options.unattended;
    settings.playQuick = m_options.playQuick;
    settings.snapshots = m_options.snapshots;
    // The line is copied into m_reports before the test's own handler sees it, so a handler that
    // calls Reported already finds it.
    settings.report = [this](std::string_view line) {
        m_reports.emplace_back(line);
        if (m_options.report) {
            m_options.report(line);
        }
    };
    m_client = std::make_unique<app::Client>(std::move(config), std::move(settings));
    // A visitor who logged in before: no login screen, and no box confirmed there.
    prefs().SetInt("SOCIAL_TYPE", 0);
    // The preferences belong to the client's engine, so they can be written only once the client
    // is made; no frame has run by then.
    prefs().SetString("SOCIAL_UUID", m_options.device);
    // A false option writes nothing and leaves the key as a new persistent folder has it.
    if (m_options.lowQualityTipShown) {
        prefs().SetInt(hall::OpenModuleChecker::kLowQualityTipKey, 1);
    }
    if (m_options.bindingNoticeShown) {
        prefs().SetInt(hall::OpenModuleChecker::kNoticedSocialBindingKey, 1);
    }
}

void LoopbackHallClient::Frame() {
    Frame(m_options.boot == Boot::LoginOnly ? kLoginOnlyFrame : kWholeClientFrame);
}

// The order matters. The wait comes before the clock moves, so a request sent in the frame at
// 10.02 is noted while the clock still shows 10.02. The count goes up last, so both hooks see the
// number of finished frames, 0 during the first.
void LoopbackHallClient::Frame(double dt) {
    if (m_options.framesAwaitServer) {
        // A server that does not answer within the guard is the test's to find, by what it waits for.
        (void)AwaitSentRequests();
    }
    if (m_options.beforeClock) {
        m_options.beforeClock();
    }
    m_clock->Advance(dt);
    if (m_options.beforeFrame) {
        m_options.beforeFrame();
    }
    m_client->Frame();
    ++m_framesRun;
}

void LoopbackHallClient::Frames(int n) {
    for (int i = 0; i < n; ++i) {
        Frame();
    }
}

bool LoopbackHallClient::Until(const std::function<bool()>& done, std::chrono::milliseconds guard) {
    return PumpUntil([this] { Frame(); }, done, guard);
}

bool LoopbackHallClient::Within(double seconds, const std::function<bool()>& done) {
    const double clockFrom = m_clock->Now();
    const auto realFrom = std::chrono::steady_clock::now();
    const auto real =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds));
    bool late = false;
    const bool reached = PumpUntil([this] { Frame(); },
                                   [&] {
                                       if (done()) {
                                           return true;
                                       }
                                       // Both clocks must have run out. With 2 seconds asked for,
                                       // 60 whole-client frames use up the client's clock, but if
                                       // they took 0.3 seconds of real time the frames go on until
                                       // 2 real seconds have passed too.
                                       late = m_clock->Now() - clockFrom >= seconds &&
                                              std::chrono::steady_clock::now() - realFrom >= real;
                                       // Being late also ends the pump, which then counts as
                                       // reached; the return below uses the flag to tell that from
                                       // success. Since done is asked first, a condition met on
                                       // the very last frame still succeeds.
                                       return late;
                                   },
                                   real + kWaitGuard);
    return reached && !late;
}

bool LoopbackHallClient::AwaitSentRequests() {
    auto& network = m_client->network();
    if (!network.IsConnected(net::EConnection::Gateway)) {
        return true;
    }
    // The router holds the id it will give next, so the last one sent is one less: with 8 next,
    // the wait is for 7. A result of 0 or below means nothing was sent and there is nothing to
    // wait for.
    const int last = network.GetConnection(net::EConnection::Gateway)->Router()->NextRequestId() - 1;
    return last <= 0 || m_server->WaitForNoted(last);
}

bool LoopbackHallClient::EnterHall(const std::function<bool()>& also) {
    if (m_options.boot == Boot::LoginOnly) {
        m_client->entry().ChangeGameState<app::LoginState>();
    }
    // A whole login, hall loading included: more than one request's wait.
    return Until([&] { return InHall() && (!also || also()); });
}

bool LoopbackHallClient::InHall() {
    return dynamic_cast<app::MainUIState*>(m_client->entry().currentGameState()) != nullptr;
}

// An id whose controller is no mediator, or a mediator without a view, answers false.
bool LoopbackHallClient::Shown(std::string_view id) {
    auto* mediator = Module<framework::MediatorBase>(id);
    framework::ViewBase* view = mediator != nullptr ? mediator->viewComponent() : nullptr;
    return view != nullptr && view->gameObject().activeInHierarchy();
}

// A fresh driver for one press or drag, whose touch is judged when it is made, as the run's are;
// null (reported) when nothing is there to touch. Refusals go to `refusal`.
app::RunPresses* LoopbackHallClient::FreshPresses(const char* verb, std::string_view path,
                                                  std::string& refusal) {
    if (app::FindPressTarget(path) == nullptr) {
        // A string_view need not end in a null character, so its length is passed as the
        // precision, which printf takes as an int.
        std::fprintf(stderr, "cannot %s %.*s: %s\n", verb, static_cast<int>(path.size()), path.data(),
                     app::CheckPressTarget(path).refusal.c_str());
        return nullptr;
    }
    if (m_presses != nullptr) {
        engine::Object::DestroyImmediate(m_presses);
    }
    m_presses = &m_client->entry().gameObject().AddComponent<app::RunPresses>();
    // The handler writes into a local string of the caller, so each caller must reach EndPresses
    // before it returns. A later refusal replaces an earlier one.
    m_presses->SetOnRefused([&refusal](std::string line) { refusal = std::move(line); });
    return m_presses;
}

// The driver's refusal, if any, reported; true when there was none.
bool LoopbackHallClient::EndPresses(const std::string& refusal) {
    // Cleared first, because the driver stays on the game object after the caller's string is
    // gone.
    m_presses->SetOnRefused(nullptr);
    if (!refusal.empty()) {
        std::fprintf(stderr, "%s\n", refusal.c_str());
    }
    return refusal.empty();
}

bool LoopbackHallClient::Press(std::string_view path) {
    // The target lookup and engine::Time name no client, so this client is made the current one
    // for the whole call.
    const app::Client::CurrentScope current(*m_client);
    std::string refusal;
    app::RunPresses* presses = FreshPresses("press", path, refusal);
    if (presses == nullptr) {
        return false;
    }
    presses->SetPresses({app::TimedPress{std::string(path), engine::Time::realtimeSinceStartupAsDouble()}});
    Frames(3);
    return EndPresses(refusal);
}

bool LoopbackHallClient::Drag(std::string_view path, engine::Vector2 move) {
    const app::Client::CurrentScope current(*m_client);
    std::string refusal;
    app::RunPresses* presses = FreshPresses("drag", path, refusal);
    if (presses == nullptr) {
        return false;
    }
    constexpr double kHold = 0.5;
    presses->SetDrags({app::TimedDrag{
        app::TimedPress{std::string(path), engine::Time::realtimeSinceStartupAsDouble()}, move, kHold}});
    // The finger is lifted once the hold is over; what the lift does shows a few frames later.
    for (int i = 0; i < 120 && presses->pending(); ++i) {
        Frame();
    }
    Frames(3);
    // EndPresses stands first so that it runs, and drops the handler, even when the drag is still
    // pending.
    return EndPresses(refusal) && !presses->pending();
}

bool LoopbackHallClient::Hold(std::string_view path, double seconds, const std::function<bool()>& whileHeld) {
    const app::Client::CurrentScope current(*m_client);
    std::string refusal;
    app::RunPresses* presses = FreshPresses("hold", path, refusal);
    if (presses == nullptr) {
        return false;
    }
    // A hold is a drag with no movement.
    presses->SetDrags({app::TimedDrag{
        app::TimedPress{std::string(path), engine::Time::realtimeSinceStartupAsDouble()}, {}, seconds}});
    bool answered = false;
    // A hold of 2 seconds gives about 60 frames plus 120 spare, so a driver that never finishes
    // cannot keep the loop going.
    const int frames = static_cast<int>(seconds / kWholeClientFrame) + 120;
    for (int i = 0; i < frames && presses->pending(); ++i) {
        Frame();
        // The test is asked only while the finger is still down, and no more after its first true;
        // the frame that ends the hold does not count.
        answered = answered || (presses->pending() && whileHeld());
    }
    Frames(3);
    return EndPresses(refusal) && !presses->pending() && answered;
}

std::vector<std::string> LoopbackHallClient::Covering() {
    const app::Client::CurrentScope current(*m_client);
    std::vector<std::string> covers;
    // The logger keeps the viewer's texts in every build; developer builds draw them.
    for (const app::ExceptionViewer* viewer : engine::Object::FindObjectsOfType<app::ExceptionViewer>()) {
        if (viewer->HasContent()) {
            covers.push_back("the exception window: " + viewer->ShownText());
        }
    }
#if KESTROW_DEVELOPER_TOOLS
    const auto* gui = m_client->engine().FindExtension<engine::ui::DebugGui>();
    // The debug interface is named only when no exception window was found, as that window may be
    // the very thing drawn.
    if (covers.empty() && gui != nullptr && gui->hasDrawing()) {
        covers.emplace_back("a window of the debug interface");
    }
#endif
    for (const app::MessageBox* box : engine::Object::FindObjectsOfType<app::MessageBox>()) {
        if (box->isShowing()) {
            covers.push_back("the box " + app::UnattendedBoxes::Describe(*box));
        }
    }
    return covers;
}

void LoopbackHallClient::Picture(std::string_view name) {
    // Checked before the folder is looked up, so a covered screen fails the test whether or not
    // pictures are written.
    for (const std::string& cover : Covering()) {
        ADD_FAILURE() << "the picture " << name << " is covered by " << cover;
    }
    const char* dir = std::getenv("KESTROW_SNAPSHOT_DIR");
    if (dir == nullptr || *dir == '\0') {
        return;
    }
    std::string error;
    EXPECT_TRUE(
        engine::ui::WriteUiSnapshot(std::filesystem::path(dir) / (std::string(name) + ".png"), &error))
        << error;
}

std::vector<HallTestServer::Received> LoopbackHallClient::Requests(int msgType) {
    std::vector<HallTestServer::Received> found;
    for (const auto& received : m_server->peer().ReceivedMessages()) {
        if (received.msgType == msgType) {
            found.push_back(received);
        }
    }
    return found;
}

// Reads the file from its start on each call. A line has five fields split by tabs: time,
// direction, name, id and request id. Without a transcript file the result is empty.
std::vector<LoopbackHallClient::TranscriptLine> LoopbackHallClient::Transcript() const {
    std::vector<TranscriptLine> lines;
    std::ifstream in(m_folder.path() / "transcript");
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        TranscriptLine line;
        std::string at;
        std::string id;
        std::string request;
        std::getline(fields, at, '\t');
        std::getline(fields, line.direction, '\t');
        std::getline(fields, line.name, '\t');
        std::getline(fields, id, '\t');
        std::getline(fields, request, '\t');
        // The conversions throw on a field that is not a number, so a malformed line is not taken
        // for zeros.
        line.at = std::stod(at);
        line.id = std::stoi(id);
        line.requestId = std::stoi(request);
        lines.push_back(std::move(line));
    }
    return lines;
}

int LoopbackHallClient::TranscriptCount(std::string_view direction, std::string_view name) const {
    int count = 0;
    for (const TranscriptLine& line : Transcript()) {
        count += line.direction == direction && line.name == name ? 1 : 0;
    }
    return count;
}

// Matches any part of a line. The login-only boot sets no report handler, so there the answer is
// false.
bool LoopbackHallClient::Reported(std::string_view text) const {
    for (const std::string& line : m_reports) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace kestrow::testing
