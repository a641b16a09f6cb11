// A whole login into the hall against the loopback hall server's "polls-due" snapshot, on the
// manual clock: 70 seconds in the hall, then the server's transcript (stamped with the client's
// clock) shows each poll about every 10 s, never closer than 9.5 s, each answered, and nothing
// the server had no answer for.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "MsgTypeEnumProto.pb.h"
#include "app/account/AccountModule.h"
#include "app/account/AccountProxy.h"
#include "app/events/GameState.h"
#include "app/login/ErrorProxy.h"
#include "app/login/HallLoginModule.h"
#include "app/login/LoginProxy.h"
#include "app/shell/Client.h"
#include "app/shell/GameManager.h"
#include "app/shell/HallStates.h"
#include "app/shell/LoginState.h"
#include "config/local/GameConfig.h"
#include "config/rows/SharedRows.h"
#include "framework/events/EventManager.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "net/health/ConnectionProxy.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"
#include "tests/hall/HallTestServer.h"
#include "tests/support/TableScope.h"
#include "tests/support/TempFolder.h"

namespace kestrow::app {
namespace {

namespace ids = protocol::ids;

// A state with an empty Enter. The client rests in it while the fixture registers its proxies and
// controllers, so login starts only when the test changes to LoginState.
struct Idle : AbstractState {
    void Enter(std::span<const std::any>) override {}
};

// One row of the transcript, with the time on the client's clock. The test looks for the
// directions "in" (seen from the server), "out" and "unhandled"; an "out" row with request id 0 is
// not counted as an answer.
struct Line {
    double at;
    std::string direction;
    std::string name;
    int id;
    int requestId;
};

// Members are built in the order they are declared and destroyed in reverse, so their order at the
// bottom of the class matters: the folder comes before the transcript path, and the clock before
// the client that uses it.
class HallPollsLoopbackTest : public ::testing::Test {
protected:
    HallPollsLoopbackTest() {
        server.ServeGateway(testing::HallTestServer::PollsDueSnapshot());
        // The capture copies the shared pointer, so the callback holds the clock by itself. Server
        // stamps and clock->Now() in the test are then on one time line and can be compared
        // directly.
        server.SetTranscriptClock([clock = clock] { return clock->Now(); });
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(server.WriteTranscript(transcript.string()));
        config::GameConfig::instance()->serverIP = server.Address();
        config::GameConfig::instance()->serverPort = static_cast<std::uint16_t>(server.Port());
        network->OnInit();
        client.entry().ChangeGameState<Idle>();
        // The stored social id is the same "device-1" that OnClock gives as the device's
        // identifier.
        prefs().SetInt("SOCIAL_TYPE", 0);
        prefs().SetString("SOCIAL_UUID", "device-1");
        data::testing::DataFixture::Load<config::TableConst>(
            data::testing::columns::kTableConst,
            R"([157, "getMedaLimit", "int", "1000"], [159, "medalRecoveryAmount", "int", "100"])");

        facade->RegisterProxy(std::make_shared<net::ConnectionProxy>(network.get()));
        facade->RegisterProxy(std::make_shared<ErrorProxy>());
        auto login = std::make_shared<LoginProxy>();
        login->SetGameStates(client.entry().states());
        facade->RegisterProxy(std::move(login));
        facade->RegisterProxy(std::make_shared<hall::MainPlayerProxy>(client.entry().states()));
        // Made once, as the prepare state does; the login makes the others.
        facade->RegisterProxy(std::make_shared<hall::SeasonProxy>());
        facade->RegisterProxy(std::make_shared<hall::ChallengeProxy>());
        AccountProxy::Settings settings;
        // The callback holds the fixture's pointer and reaches the client through it, so it may
        // run only while the fixture lives.
        settings.toLoginState = [this] { client.entry().ChangeGameState<LoginState>(); };
        facade->RegisterProxy(std::make_shared<AccountProxy>(prefs(), settings));
        facade->RegisterLogicController(AccountModule::kModuleId, std::make_shared<AccountModule>(), -1);
        facade->RegisterLogicController("HallLoginModule", std::make_shared<HallLoginModule>(), -1);
        // Finishes a loading bar as soon as its progress is announced, so a login step waiting for
        // the bar's callback goes on without a loading screen. Bars marked immediately are left
        // alone.
        framework::EventManager::sharedInstance()->Register(
            event::GameState::LOADING_PROGRESS,
            framework::Callback<const framework::Body&>([](const framework::Body& b) {
                // The body carries a pointer, so the handler works on the sender's own object and
                // the sender sees the callback emptied.
                auto* bar = std::any_cast<event::GameState*>(b);
                if (!bar->immediately && bar->onFinishedCallBack) {
                    // The callback is taken out of the bar before it is called. If it announces
                    // progress again while running, this handler finds the bar empty and does not
                    // call it twice.
                    std::exchange(bar->onFinishedCallBack, {})();
                }
            }));
    }
    // The table is static and outlives the fixture; clearing it keeps its rows from reaching the
    // next test. The body runs before the members are destroyed.
    ~HallPollsLoopbackTest() override { config::TableMessageStatus::Clear(); }

    // Static because it is called while the client member is being built, before the fixture is
    // complete; the clock is passed in for the same reason.
    static engine::EngineConfig OnClock(std::shared_ptr<engine::ManualClock> clock) {
        engine::EngineConfig config;
        config.clock = std::move(clock);
        config.device.deviceUniqueIdentifier = "device-1";
        return config;
    }
    engine::Preferences& prefs() { return client.engine().preferences(); }
    // The clock moves before the frame runs, so the frame already sees the new time.
    void Frame(double dt) {
        clock->Advance(dt);
        client.engine().Frame();
    }
    // Parses the whole file on each call, one line per tab-separated row: the fields 12.5, in,
    // Ping, 7, 3 give at 12.5, direction "in", name "Ping", id 7 and requestId 3. A file that
    // cannot be opened gives an empty list.
    std::vector<Line> Transcript() const {
        std::vector<Line> lines;
        std::ifstream in(transcript);
        std::string text;
        while (std::getline(in, text)) {
            std::istringstream fields(text);
            Line line;
            std::string at;
            std::string id;
            std::string request;
            std::getline(fields, at, '\t');
            std::getline(fields, line.direction, '\t');
            std::getline(fields, line.name, '\t');
            std::getline(fields, id, '\t');
            std::getline(fields, request, '\t');
            // These conversions throw on an empty or non-numeric field, so a malformed row fails
            // the test instead of passing as zero.
            line.at = std::stod(at);
            line.id = std::stoi(id);
            line.requestId = std::stoi(request);
            lines.push_back(std::move(line));
        }
        return lines;
    }

    ::kestrow::testing::TempFolder folder{"kestrow-polls"};
    std::filesystem::path transcript = folder.path() / "transcript";
    testing::HallTestServer server;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>(10.0);
    // Declared after the server and the clock, so it is destroyed before them.
    Client client{OnClock(clock)};
    // Points into the client, so it is of use only as long as the client exists.
    framework::GameFacade* facade = &client.registry();
    std::shared_ptr<net::NetworkManager> network = net::NetworkManager::sharedInstance();
    ::kestrow::testing::TableScope tables;
};

TEST_F(HallPollsLoopbackTest, SeventySecondsInTheHallPollEachDueThingEvery10sAndEachIsAnswered) {
    client.entry().ChangeGameState<LoginState>();
    // The limit is in real time. The manual clock moves forward with every frame whether or not
    // the server answers, so it could not tell a hang from a slow login.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (dynamic_cast<MainUIState*>(client.entry().currentGameState()) == nullptr) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the hall was not reached";
        Frame(0.02);
        // The server answers over a real socket and needs real time, which the manual clock does
        // not give it.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_NE(facade->GetProxy<hall::DailyMissionProxy>(), nullptr) << "the login made the mission proxy";
    ASSERT_NE(facade->GetProxy<hall::LoginBonusProxy>(), nullptr);
    // Splits the transcript: rows stamped earlier belong to the login and are left out of the poll
    // and answer counts.
    const double hallFrom = clock->Now();
    // 700 frames of 0.1 s make the 70 seconds.
    for (int i = 0; i < 700; ++i) {
        Frame(0.1);
        // The server stamps what it receives with the client's clock: let it keep up.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The client's clock stands still here, so late answers can still be written without any new
    // poll falling due.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));

    const auto lines = Transcript();
    std::map<int, std::vector<double>> polls;
    std::map<int, int> answers;  // request id -> answers, in the hall (one gateway connection)
    for (const Line& line : lines) {
        // Checked before the time filter, so a message without an answer during login fails the
        // test too.
        EXPECT_NE(line.direction, "unhandled") << line.name;
        if (line.at < hallFrom) {
            continue;
        }
        if (line.direction == "in") {
            polls[line.id].push_back(line.at);
        } else if (line.direction == "out" && line.requestId != 0) {
            ++answers[line.requestId];
        }
    }
    // A second pass, because an answer's row comes after its request: the counts must be complete
    // first. A request with no answer reads as 0 from the map and fails, and so does one answered
    // twice. ClientActionTagRequest is exempt.
    for (const Line& line : lines) {
        if (line.at >= hallFrom && line.direction == "in" && line.id != ids::ClientActionTagRequest) {
            EXPECT_EQ(answers[line.requestId], 1) << line.name << " " << line.requestId;
        }
    }
    for (int poll : {ids::SeasonInfoRequest, ids::MetalLimitRequest, ids::DailyMissionInfoRequest}) {
        // An id that was never polled gets an empty list here, which the size check below reports
        // as 0.
        const auto& times = polls[poll];
        // 70 s at one poll per 10 s gives 7, or 8 when the first falls right at the start (0, 10,
        // up to 70).
        EXPECT_GE(times.size(), 7u) << poll;
        EXPECT_LE(times.size(), 8u) << poll;
        for (std::size_t i = 1; i < times.size(); ++i) {
            // The margins allow for the 0.1 s frames and for the delay before the server stamps a
            // message. Polls stamped 20.0 and 30.1 pass with a gap of 10.1; 20.0 and 29.4 fail.
            EXPECT_GE(times[i] - times[i - 1], 9.5) << poll << " #" << i;
            EXPECT_LE(times[i] - times[i - 1], 10.6) << poll << " #" << i;
        }
    }
}

}  // namespace
}  // namespace kestrow::app
