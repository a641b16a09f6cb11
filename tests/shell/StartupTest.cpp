// The client's start: the splash and prepare states on the sample content up to the login state,
// the start-up table's order, the log level of the local configuration, and what a failed or
// timed-out step does (the retry-or-quit box, the exit reason).
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/ServerAddresses.h"
#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/events/MessageBox.h"
#include "app/modules/LoadingModule.h"
#include "app/modules/MessageBoxModule.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/Modules.h"
#include "app/scripting/LuaScriptProxy.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIHelperState.h"
#include "app/ui/UIScreenSpace.h"
#include "app/ui/UIShowQueue.h"
#include "diagnostics/CheatProxy.h"
#include "diagnostics/VersionInfo.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Preferences.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "presentation/quality/QualityManager.h"
#include "shell/Client.h"
#include "shell/GameManager.h"
#include "shell/LoginState.h"
#include "shell/PrepareState.h"
#include "tests/support/TempFolder.h"
#include "ui/Showcase.h"
#include "ui/Tips.h"
#include "ui/effects/EntranceEffects.h"

namespace kestrow::app {
namespace {

using framework::Body;

// A client on a manual clock; its report lines and the message boxes it shows are kept.
class StartupTest : public ::testing::Test {
protected:
    // Builds a fresh client on the fixture's clock and folder, without running a frame. A test may
    // call it again: the clock keeps its time and the persistent folder its path, while lines and
    // boxes start empty.
    void Build(std::filesystem::path content = KESTROW_SAMPLE_CONTENT_DIR, StartupSettings settings = {},
               engine::FileWriter writeFile = nullptr) {
        // The old client must go first. The assignment below builds the new client before it
        // destroys the previous one, so without this reset two would live at once around instances
        // such as EventManager::instance(). Clearing the lists afterwards also drops whatever the
        // old client reported while it was torn down.
        client.reset();
        lines.clear();
        boxes.clear();
        engine::EngineConfig config;
        config.clock = clock;
        config.contentFolder = std::move(content);
        config.persistentFolder = folder.path() / "persistent";
        config.writeFile = std::move(writeFile);
        // Set here over whatever the caller put in settings.report, since LineOf and the order
        // checks read the lines from this list.
        settings.report = [this](std::string_view line) { lines.emplace_back(line); };
        client = std::make_unique<Client>(std::move(config), std::move(settings));
        // Registered once the client exists and before its first frame, so boxes raised by the
        // start-up steps are caught.
        framework::EventManager::instance()->Register(
            event::MessageBox::EVENT_SHOW, framework::Callback<const Body&>([this](const Body& body) {
                // The event carries a pointer to the box. The copy lets a test read the box after
                // the event is over and call its callback later to answer it.
                boxes.push_back(*std::any_cast<event::MessageBox*>(body));
            }));
    }
    // The clock moves before the frame, so the frame already sees the new time. Nothing waits in
    // real time: Frames(4, 1.0) is four frames that cover four seconds of the client's time.
    void Frames(int count, double dt = 1.0 / 30.0) {
        for (int i = 0; i < count; ++i) {
            clock->Advance(dt);
            client->engine().Frame();
        }
    }
    // Frames until the login state is current, at most `limit`.
    bool UntilLogin(int limit = 300) {
        // The state is looked at before a frame is run, so a client already at the login state
        // costs no frame. The default limit of 300 frames is 10 s of the client's time.
        for (int i = 0; i < limit; ++i) {
            if (dynamic_cast<LoginState*>(client->entry().currentGameState()) != nullptr) {
                return true;
            }
            Frames(1);
        }
        return false;
    }
    // Null while the loading screen has not been made, so callers assert on the result before they
    // use it.
    LoadingView* LoadingScreen() const {
        engine::Transform* root = client->startup().loadingUI.Get();
        return root != nullptr ? root->gameObject().GetComponentInChildren<LoadingView>(true) : nullptr;
    }
    // Index of the first report line that contains the text, or lines.size() when there is none.
    // So LineOf(x) < lines.size() says that x was reported, and equality says that it was not.
    // Step names are searched with their closing quote: 'account proxy' does not match 'account
    // proxy ready'.
    std::size_t LineOf(std::string_view text) const {
        const auto it = std::find_if(lines.begin(), lines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        });
        return static_cast<std::size_t>(it - lines.begin());
    }

    // Members are destroyed in reverse order, so the folder and the clock declared ahead of the
    // client outlive it. Keep them above it.
    testing::TempFolder folder{"kestrow-startup"};
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::unique_ptr<Client> client;
    std::vector<std::string> lines;
    std::vector<event::MessageBox> boxes;
};

TEST_F(StartupTest, SampleContentReachesTheLoginStateInTheTablesOrder) {
    Build();
    // These handlers go in after Build, which runs no frame, and before UntilLogin runs the first
    // one. They therefore see the whole run through the states.
    int startEvents = 0;
    bool startedBeforeLogin = false;
    framework::EventManager::instance()->Register(event::names::Application::START,
                                                  framework::Callback<>([&] { ++startEvents; }));
    framework::EventManager::instance()->Register(
        event::names::GameState::STATE_CHANGED, framework::Callback<const Body&>([&](const Body&) {
            if (dynamic_cast<LoginState*>(client->entry().currentGameState()) != nullptr) {
                // Judged at the moment the login state becomes current: true if the start event
                // has come exactly once by then. A count of 0 or 2 leaves it false, which a check
                // after the run could not tell from a late event.
                startedBeforeLogin = startEvents == 1;
            }
        }));
    std::vector<float> targets;
    framework::EventManager::instance()->Register(
        event::GameState::LOADING_PROGRESS, framework::Callback<const Body&>([&](const Body& body) {
            targets.push_back(std::any_cast<event::GameState*>(body)->target);
        }));
    ASSERT_TRUE(UntilLogin()) << ::testing::PrintToString(lines);

    // The loading screen is up: its bar ran to the prepare state's value, and the login state's
    // entry moves it on from there with its own text.
    LoadingView* view = LoadingScreen();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->gameObject().activeInHierarchy());
    // Comparing the whole list also fails on an additional progress event, not just on a wrong
    // value or order.
    EXPECT_EQ(targets,
              (std::vector<float>{event::LoadingProgress::PREPARE, event::LoadingProgress::WAIT_FOR_LOGIN}));
    // UntilLogin returns as soon as the login state is current, so the bar is caught on its way:
    // at or past the prepare value and still short of the login one. A bar that jumped to its
    // target would fail the second check.
    EXPECT_GE(view->progress(), event::LoadingProgress::PREPARE);
    EXPECT_LT(view->progress(), event::LoadingProgress::WAIT_FOR_LOGIN);
    EXPECT_EQ(event::GameState::loadingEvent().descKey, event::LoadingProgress::KEY_PREPARE);
    ASSERT_NE(view->label.Get(), nullptr);
    const auto* labelFade = view->label->GetComponent<ui::UIFade>();
    ASSERT_NE(labelFade, nullptr) << "the loading text fades in as it changes";
    EXPECT_FALSE(view->label->text().empty());
    EXPECT_GT(labelFade->alpha(), 0.0f);
    EXPECT_NE(client->registry().GetController(std::string(Modules::MessageBox)), nullptr);
    EXPECT_NE(client->registry().GetController(std::string(Modules::Account)), nullptr);
    // The red dots, the hall's event sounds and the tutorial's requests by message id.
    for (std::string_view module : {Modules::Reddot, Modules::EventAction, Modules::EventForProxy}) {
        EXPECT_NE(client->registry().GetController(std::string(module)), nullptr) << module;
    }
#if KESTROW_DEVELOPER_TOOLS
    EXPECT_NE(client->registry().GetProxy<CheatProxy>(), nullptr)
        << "developer builds have the cheat command";
    EXPECT_NE(client->registry().GetController(std::string(Modules::RobotDebug)), nullptr)
        << "and the robot waypoint viewer";
#endif

    EXPECT_TRUE(startedBeforeLogin);
    EXPECT_TRUE(client->entry().IsReady());
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(client->entry().globalObject(), &client->entry().gameObject());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(client->startup().failure.has_value());
    ASSERT_NE(client->startup().loadingUI.Get(), nullptr);
    EXPECT_EQ(client->startup().loadingUI->gameObject().name(), "UI Root Loading");
    // The loading screen sits on the UI roots' loading layer, and modules find the roots' layers.
    const GameSceneManager* scenes = GameSceneManager::instance();
    ASSERT_NE(scenes, nullptr);
    ASSERT_NE(scenes->UIRootLoading(), nullptr);
    EXPECT_EQ(client->startup().loadingUI->parent(), &scenes->UIRootLoading()->transform());
    EXPECT_EQ(client->registry().GetProxy<ModuleInfoProxy>()->services().uiLayer(2),
              &scenes->UIRootLoading()->transform());
    // A layer number without a root gives null.
    EXPECT_EQ(client->registry().GetProxy<ModuleInfoProxy>()->services().uiLayer(7), nullptr);
    // The late frame applies the queued shows and hides.
    engine::Transform& hidden = scenes->UIRootLoading()->transform();
    app::UIShowQueue::HideTransform(hidden);
    Frames(1);
    // A hidden transform shows as zero scale, and it does so after the frame that follows the
    // request.
    EXPECT_EQ(hidden.localScale(), engine::Vector3::zero());
    app::UIShowQueue::ShowTransform(hidden);
    Frames(1);
    // The UI follows the graphics quality: the level in force, each change after, and the
    // device's ETC2 support (this device has none, the UI's default is to have it).
    presentation::QualityManager* quality = presentation::QualityManager::instance();
    ASSERT_NE(quality, nullptr);
    ASSERT_NE(UIHelperState::instance(), nullptr);
    EXPECT_EQ(UIHelperState::instance()->qualityLevel, static_cast<int>(quality->CurrentSetting()));
    EXPECT_FALSE(app::UIScreenSpace::etc2Supported());
    // Neighbouring levels in this list differ, so from the second on each call is a real change.
    // No frame runs between the call and the check: the UI's level has to follow within SetQuality
    // itself.
    for (presentation::Quality level :
         {presentation::Quality::High, presentation::Quality::Low, presentation::Quality::Middle}) {
        quality->SetQuality(level, false, true);
        EXPECT_EQ(UIHelperState::instance()->qualityLevel, static_cast<int>(level));
    }

    // The tip popup waits hidden over the screens; the showcase scene is up with its pool.
    ASSERT_NE(ui::Tips::instance(), nullptr);
    EXPECT_FALSE(ui::Tips::instance()->gameObject().activeSelf());
    EXPECT_EQ(ui::Tips::instance()->transform().parent(), &scenes->GetUILayer(1)->transform());
    EXPECT_NE(ui::Exhibition::instance(), nullptr);
    EXPECT_NE(ui::AvatarContainer::instance(), nullptr);
    EXPECT_TRUE(client->startup().showcaseAssets);

    // Every step in the order the states give, the chain's inside PrepareResources.
    const std::vector<std::string_view> order = {
        "state none -> SplashState",
        "state SplashState -> PrepareState",
        "step 'loading screen' done",
        "step 'platform manager' done",
        "step 'scene manager' done",
        "step 'account proxy' done",
        "step 'module catalogue proxy' done",
        "step 'navigation module' done",
        "step 'loading module' done",
        "step 'local configuration' done",
        "step 'version overlay' done",
        "step 'asset loader' done",
        "step 'module catalogue' done",
        "step 'tables' done",
        "step 'language' done",
        "step 'ready' done",
        "step 'start-up chain' done",
        "step 'message box module' done",
        "step 'script runtime' done",
        "step 'season proxy' done",
        "step 'metal-quota proxy' done",
        "step 'own-account proxy' done",
        "step 'account module' done",
        "step 'red-dot module' done",
        "step 'hall login module' done",
        "step 'event action module' done",
        "step 'tutorial request module' done",
        "step 'start event' done",
        "step 'tip popup' done",
        "step 'showcase' done",
        "step 'camera configuration' done",
        "step 'account proxy ready' done",
        "state PrepareState -> LoginState",
    };
    // Comparing neighbours also finds a step that was not reported. Its LineOf is lines.size(),
    // and as the left side of the next pair that cannot be less than anything LineOf returns.
    for (std::size_t i = 1; i < order.size(); ++i) {
        EXPECT_LT(LineOf(order[i - 1]), LineOf(order[i])) << order[i - 1] << " before " << order[i];
    }
    // The last entry is not the left side of a pair, so its presence needs a check of its own.
    EXPECT_LT(LineOf(order.back()), lines.size());
}

// The hall's proxies made at start-up come after the hot-patch set, so a patch of their
// constructors runs when they are made (the own account's takes the states, which no script holds).
TEST_F(StartupTest, AHotPatchOfAStartUpProxysConstructorApplies) {
    // A copy, because the test appends to a script and the sample content is shared with the other
    // tests.
    const auto content = folder.path() / "content";
    std::filesystem::copy(KESTROW_SAMPLE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    // The stream is a temporary, closed at the end of this statement, so the script is complete on
    // disk before Build. Each pass of the Lua loop has its own 'name', so each patched constructor
    // appends the name it was installed for.
    std::ofstream(content / "LuaScript/Preload/Hotfix/Hotfix.lua", std::ios::app)
        << "\nmade = ''\n"
           "for _, name in ipairs({'SeasonProxy', 'ChallengeProxy'}) do\n"
           "  HotPatch.Install(name, 'ctor', function() made = made .. name .. ';' end)\n"
           "end\n";
    Build(content);
    ASSERT_TRUE(UntilLogin()) << ::testing::PrintToString(lines);
    auto* scripts = client->registry().GetProxy<LuaScriptProxy>();
    ASSERT_NE(scripts, nullptr);
    lua_State* L = scripts->Env()->state();
    // The exact string shows that both constructors ran once each, the season proxy's first. If
    // the global were missing, lua_tostring would give null and the comparison would fail without
    // reading it.
    lua_getglobal(L, "made");
    const char* made = lua_tostring(L, -1);
    EXPECT_STREQ(made, "SeasonProxy;ChallengeProxy;");
    // Popped after the comparison, because the pointer from lua_tostring is guaranteed only while
    // the value is on the stack.
    lua_pop(L, 1);
}

// The testers' overlay reads both of its switches at its first frame, which comes once the local
// configuration has been read.
TEST_F(StartupTest, TheVersionOverlayShowsOnlyWhenTheConfigurationAndTheStoredSwitchAsk) {
    struct Case {
        const char* configured;
        int stored;
        bool shown;
    };
    // The overlay needs both switches: the first case sets both, and each of the others turns one
    // off.
    for (const Case c : {Case{"true", 1, true}, Case{"true", 0, false}, Case{"false", 1, false}}) {
        const std::filesystem::path file = folder.path() / "ClientLocalConfig.txt";
        // Opening the stream truncates the file, so each pass replaces the settings of the one
        // before.
        std::ofstream(file) << "serverIP=10.1.2.3\nserverPort=9000\nshowVersionInfo=" << c.configured << "\n";
        StartupSettings settings;
        settings.configFile = file;
        Build(KESTROW_SAMPLE_CONTENT_DIR, std::move(settings));
        // Stored between Build and the first frame, since the overlay reads it at that frame. It
        // is written for 0 as well, so no case depends on what an earlier pass left behind.
        client->engine().preferences().SetInt(diagnostics::VersionInfo::kStoredSwitch, c.stored);
        ASSERT_TRUE(UntilLogin());
        Frames(2);
        auto* info = dynamic_cast<diagnostics::VersionInfo*>(FindFace<IServerAddresses>(&client->registry()));
        ASSERT_NE(info, nullptr) << "the overlay is placed in every build";
        EXPECT_EQ(info->gameObject().activeSelf(), c.shown) << c.configured << " " << c.stored;
        ASSERT_NE(info->ip.Get(), nullptr);
        // Checked in the hidden cases too: the overlay takes its address from the configuration
        // whether it is shown or not. The text may go on after the address.
        EXPECT_TRUE(info->ip->text().starts_with("IP: 10.1.2.3")) << info->ip->text();
    }
}

TEST_F(StartupTest, TheLoadingBarJumpsRunsAndStopsAtItsTarget) {
    Build();
    ASSERT_TRUE(UntilLogin());
    LoadingView* view = LoadingScreen();
    ASSERT_NE(view, nullptr);

    // The bar is read right after the call with no frame between, so the immediate form must move
    // it by itself.
    event::GameState::SetLoadProgressImmediately(client->registry().context(),
                                                 event::LoadingProgress::KEY_PREPARE, "", 0.5f);
    EXPECT_FLOAT_EQ(view->progress(), 0.5f);
    EXPECT_EQ(view->label->text(), "Preparing...") << "the key's sample text";

    bool arrived = false;
    // The coroutine takes the context and the flag as parameters, which are copied into its frame.
    // Captures would live in the lambda object, a temporary that is gone by the time the routine
    // resumes.
    client->registry().StartTask(
        framework::MakeRoutine([](framework::Context context, bool* done) -> framework::Routine {
            // Target 0.9, start 0.6, speed 1.0 a second. With frames of 0.1 s the bar goes 0.7,
            // 0.8, 0.9 and stays there, where five unchecked moves would end at 1.1. Starting at
            // 0.6 also tells the given start from the bar's former 0.5, which would give 0.6 after
            // one frame. The flag is set once the awaited task has ended.
            co_yield event::GameState::SetLoadProgress(context, "", "", 0.9f, 0.6f, 1.0f);
            *done = true;
        }(client->registry().context(), &arrived)));
    Frames(1, 0.1);  // sent from the start value, then moved by one frame
    EXPECT_NEAR(view->progress(), 0.7f, 1e-4);
    Frames(1, 0.1);
    // At about 0.8 the target is not reached, so the awaiting routine must still be held.
    EXPECT_FALSE(arrived);
    // One of these frames reaches the target. The other two leave the routine room to resume and
    // show that the bar does not run past 0.9.
    Frames(3, 0.1);
    EXPECT_TRUE(arrived);
    EXPECT_FLOAT_EQ(view->progress(), 0.9f);
    EXPECT_EQ(view->label->text(), "Preparing...") << "an empty key keeps the text";

    // A target behind the bar makes it jump back.
    client->registry().StartTask(
        event::GameState::SetLoadProgress(client->registry().context(), "", "", 0.3f));
    Frames(1);
    EXPECT_FLOAT_EQ(view->progress(), 0.3f);
}

TEST_F(StartupTest, ThePrepareStateIsEnteredOncePerProcess) {
    Build();
    ASSERT_TRUE(UntilLogin());
    // The screen's address and the number of step reports are taken before the state is entered
    // again. Running the steps a second time would add reports, and a second loading screen would
    // change the address.
    const auto* screen = client->startup().loadingUI.Get();
    const std::size_t steps = std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("start-up step") != std::string::npos;
    });
    client->entry().ChangeGameState<PrepareState>();
    Frames(10);
    EXPECT_EQ(client->startup().loadingUI.Get(), screen);
    EXPECT_EQ(std::count_if(
                  lines.begin(), lines.end(),
                  [](const std::string& line) { return line.find("start-up step") != std::string::npos; }),
              static_cast<std::ptrdiff_t>(steps));
}

TEST_F(StartupTest, TheLocalConfigurationsLogLevelReachesTheEnginesFilter) {
    const auto file = folder.path() / "Local.txt";
    std::ofstream(file) << "logLevel=1\n";
    StartupSettings settings;
    settings.configFile = file;
    Build(KESTROW_SAMPLE_CONTENT_DIR, std::move(settings));
    // Set after Build and before the first frame, to a level other than the file's, so the filter
    // checked below comes from the configuration read during the start and is not left over from
    // before.
    framework::LogComponent::InitLogLevel(15);
    ASSERT_TRUE(UntilLogin());
    EXPECT_EQ(framework::LogComponent::engineLogFilter(), framework::EngineLogFilter::ExceptionsOnly);
}

TEST_F(StartupTest, AMissingLoadingScreenEndsTheRunWithItsReason) {
    // This folder is not created, so the first thing the start asks of the content is already
    // missing.
    Build(folder.path() / "empty");
    Frames(5);
    // Exactly one box: the failed step asks once and the steps after it do not run into failures
    // of their own.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_TRUE(boxes[0].isSystem);
    EXPECT_EQ(boxes[0].title, "MSGBOX_TITLE_STARTUP_FAILED");
    EXPECT_EQ(boxes[0].btnOKText, "MSGBOX_BTN_RETRY");
    EXPECT_EQ(boxes[0].btnCancelText, "GENRAL_QUIT");
    EXPECT_TRUE(engine::Application::isQuitRequested()) << "unattended, the box answers quit";
    ASSERT_TRUE(client->startup().failure.has_value());
    EXPECT_EQ(
        *client->startup().failure,
        "start-up step 'loading screen' failed: the loading screen Loading/Prefab/UIRootLoading is missing");
    EXPECT_EQ(dynamic_cast<LoginState*>(client->entry().currentGameState()), nullptr);
}

// A table list that cannot be read fails the tables step at once, not at its time-out.
TEST_F(StartupTest, AnUnreadableTableListFailsTheTablesStepAtOnce) {
    const auto content = folder.path() / "content";
    std::filesystem::copy(KESTROW_SAMPLE_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
    std::filesystem::remove(content / "xmlList");
    Build(content);
    // Counts the client's time in step with Frames(1). The loop ends at the quit request or after
    // 10 s, and the assertion below tells the two apart and prints how long the step waited.
    double seconds = 0;
    for (; seconds < 10 && !engine::Application::isQuitRequested(); seconds += 1.0 / 30.0) {
        Frames(1);
    }
    ASSERT_TRUE(engine::Application::isQuitRequested()) << "the step waited " << seconds << " s";
    ASSERT_TRUE(client->startup().failure.has_value());
    EXPECT_EQ(*client->startup().failure,
              "start-up step 'tables' failed: table list \"xmlList\" is missing; no table was loaded");
}

TEST_F(StartupTest, AMissingUIScaffoldEndsTheRunWithItsReason) {
    const auto content = folder.path() / "loading-only";
    // The loading screen's prefab is the one file provided, so that step passes and the scaffold
    // is the next thing missing. The folders come first because copy_file does not create them.
    std::filesystem::create_directories(content / "Loading" / "Prefab");
    std::filesystem::copy_file(
        std::filesystem::path(KESTROW_SAMPLE_CONTENT_DIR) / "Loading" / "Prefab" / "UIRootLoading.json",
        content / "Loading" / "Prefab" / "UIRootLoading.json");
    Build(content);
    Frames(5);
    ASSERT_TRUE(client->startup().failure.has_value());
    EXPECT_EQ(*client->startup().failure,
              "start-up step 'scene manager' failed: the UI scaffold Loading/Prefab/UIScaffold is missing");
}

// A data folder with no room left: the identity a guest logs in with cannot be kept for the next
// start, so the start stops with the failed step's box (unattended: the run's end) before any login;
// once there is room again, the step's retry stores it and the start goes on.
class NoRoomLeftTest : public StartupTest {
protected:
    // Hides the fixture's Build, hence the qualified call below. The writer stands in for the disk
    // and stores nothing there: it either refuses with the system's text for a full disk or keeps
    // the data in 'stored'.
    void Build(bool interactive) {
        StartupSettings settings;
        settings.interactive = interactive;
        StartupTest::Build(
            KESTROW_SAMPLE_CONTENT_DIR, std::move(settings),
            [this](const std::filesystem::path& file, std::string_view data, std::string* error) {
                // Read at each write, so a test can make room between two tries of the same
                // client.
                if (full) {
                    *error = "cannot write " + file.string() + ": " + std::strerror(ENOSPC);
                    return false;
                }
                stored = std::string(data);
                return true;
            });
    }
    // Frames until the failed step's box shows, at most 20 s of the client's time.
    bool UntilBox() {
        // The box is looked for before each frame and once more after the loop, so one raised by
        // the last frame still counts.
        for (int i = 0; i < 600 && boxes.empty(); ++i) {
            Frames(1);
        }
        return !boxes.empty();
    }

    bool full = true;
    std::string stored;
};

TEST_F(NoRoomLeftTest, UnattendedTheStartEndsWithTheBoxBeforeAnyLogin) {
    Build(false);
    ASSERT_TRUE(UntilBox()) << ::testing::PrintToString(lines);
    EXPECT_EQ(boxes[0].title, "MSGBOX_TITLE_STARTUP_FAILED");
    EXPECT_TRUE(boxes[0].endsRun);
    EXPECT_TRUE(engine::Application::isQuitRequested());
    ASSERT_TRUE(client->startup().failure.has_value());
    const std::string file = (folder.path() / "persistent" / "device-id").string();
    // The message is built in layers: the runner's step name, the step's own reason, then the
    // writer's error with the file's path.
    EXPECT_EQ(*client->startup().failure,
              "start-up step 'device identity' failed: cannot store the device identifier: cannot write " +
                  file + ": No space left on device");
    // One more second of the client's time, so a login that came late would show. LineOf equal to
    // lines.size() means that the change of state was not reported.
    Frames(30);
    EXPECT_EQ(LineOf("-> LoginState"), lines.size()) << "no login follows the box";
}

TEST_F(NoRoomLeftTest, ARetryWithRoomAgainStoresTheIdentifierAndGoesOn) {
    Build(true);
    ASSERT_TRUE(UntilBox()) << ::testing::PrintToString(lines);
    // Room is made before the box is answered, because the retry may write as soon as the callback
    // runs.
    full = false;
    boxes.back().callback(event::MessageBoxResult(boxes.back().id, event::EMessageBoxResult::OK));
    ASSERT_TRUE(UntilLogin()) << ::testing::PrintToString(lines);
    // 'stored' holds the last write the client made through the writer: the identifier in use,
    // followed by a line break.
    EXPECT_EQ(stored, client->engine().device().deviceUniqueIdentifier + "\n");
    EXPECT_FALSE(client->engine().deviceIdentifierError().has_value());
    // A failure that a retry got past leaves no reason behind for the run's end.
    EXPECT_FALSE(client->startup().failure.has_value());
}

// The runner on a table of its own: a step that waits longer than its time-out.
bool g_hang = true;
// The counters and the switch are globals because the table below is constexpr and its functions
// capture nothing. They outlive a test, so each test sets them again, through Start or by hand.
int g_hangRuns = 0;
int g_afterRuns = 0;

// The first step has a time-out of 5 s and waits until g_hang is cleared. The second has nothing
// to wait for and returns a null task, so its count shows whether the runner got past the first.
constexpr StartupStep kHangingSteps[] = {
    {StartupPhase::Ready, "hangs", 5.0,
     [](StartupRun&) {
         // Counted when the step is started, not while it waits, so a retry shows as one more.
         ++g_hangRuns;
         return WaitUntil([] { return !g_hang; });
     }},
    {StartupPhase::Ready, "after", 0,
     [](StartupRun&) {
         ++g_afterRuns;
         return framework::TaskPtr();
     }},
};

class StartupTimeoutTest : public StartupTest {
protected:
    void Start(bool interactive, bool hang = true) {
        g_hang = hang;
        g_hangRuns = 0;
        g_afterRuns = 0;
        StartupSettings settings;
        settings.interactive = interactive;
        // The content folder does not exist. Going to the login state before any frame keeps the
        // client's own steps from failing on it, so the boxes a test counts come from
        // kHangingSteps.
        Build(folder.path() / "empty", std::move(settings));
        // Keeps the client's own start out of the way.
        client->entry().ChangeGameState<LoginState>();
        // The run is given the client's own start-up record, which is why the tests find the
        // failure in client->startup().
        auto run = std::make_shared<StartupRun>(engine::Handle<GameManager>(&client->entry()),
                                                client->entry().startup());
        // The task takes its first step inside this call: with g_hang false both steps are over
        // before Start returns.
        client->registry().StartTask(StartupRun::RunPhase(run, StartupPhase::Ready, kHangingSteps));
    }
    // Answers the newest box under its own id, as a press would. The assertion leaves this helper,
    // not the test that called it.
    void Answer(event::EMessageBoxResult result) {
        ASSERT_FALSE(boxes.empty());
        boxes.back().callback(event::MessageBoxResult(boxes.back().id, result));
    }
};

TEST_F(StartupTimeoutTest, AStepPastItsTimeOutAsksAndUnattendedQuits) {
    Start(false);
    // Four seconds, short of the 5 s time-out. The two frames further down bring it to six, past
    // it.
    Frames(4, 1.0);
    EXPECT_TRUE(boxes.empty()) << "not before its time-out";
    Frames(2, 1.0);
    ASSERT_EQ(boxes.size(), 1u);
    // The placeholders are the step's name and the reason, the two parts the box's message is
    // filled with.
    ASSERT_EQ(boxes[0].placeHolder.size(), 2u);
    EXPECT_EQ(std::any_cast<std::string>(boxes[0].placeHolder[0]), "hangs");
    EXPECT_EQ(std::any_cast<std::string>(boxes[0].placeHolder[1]), "timed out after 5 s");
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_EQ(client->startup().failure, "start-up step 'hangs' failed: timed out after 5 s");
    EXPECT_EQ(g_afterRuns, 0);
    EXPECT_LT(LineOf("start-up step 'hangs' failed: timed out after 5 s"), lines.size());
}

TEST_F(StartupTimeoutTest, RetryRunsTheStepAgainAndQuitEndsTheStart) {
    Start(true);
    Frames(6, 1.0);
    ASSERT_EQ(boxes.size(), 1u);
    // Three more seconds with the box open: an interactive run neither quits by itself nor asks a
    // second time.
    Frames(3, 1.0);
    EXPECT_FALSE(engine::Application::isQuitRequested()) << "a person answers";
    Answer(event::EMessageBoxResult::OK);
    Frames(1, 1.0);
    EXPECT_EQ(g_hangRuns, 2);
    // Six seconds counted from the retry. The first try's time is not carried over, or the second
    // box would have come sooner.
    Frames(6, 1.0);
    ASSERT_EQ(boxes.size(), 2u) << "the retry has a time-out of its own";
    Answer(event::EMessageBoxResult::OK);
    Frames(1, 1.0);
    // Cleared while the second retry is waiting, so that try ends well and the next step runs.
    g_hang = false;
    Frames(2, 1.0);
    EXPECT_EQ(g_afterRuns, 1);
    EXPECT_FALSE(client->startup().failure.has_value());

    // A second start in the same test: Build replaces the client and empties the boxes, and the
    // counters go back to 0.
    Start(true);
    Frames(6, 1.0);
    // Closing the box counts as quitting: the run ends and the next step is not reached.
    Answer(event::EMessageBoxResult::Close);
    Frames(1, 1.0);
    EXPECT_TRUE(engine::Application::isQuitRequested());
    EXPECT_EQ(g_afterRuns, 0);
}

// The start-up's frames are counted: a step waits only as long as its task runs.
TEST_F(StartupTimeoutTest, TheNextStepRunsInTheStepInWhichTheWaitEnds) {
    Start(false, false);
    EXPECT_EQ(g_afterRuns, 1) << "a wait over at its first step costs no frame";
    EXPECT_LT(LineOf("start-up step 'hangs' done"), lines.size());

    // Here the wait does hold for a frame. After the switch is cleared, a single frame must both
    // end the wait and run the next step.
    Start(false, true);
    Frames(1);
    EXPECT_EQ(g_afterRuns, 0);
    g_hang = false;
    Frames(1);
    EXPECT_EQ(g_afterRuns, 1);
    EXPECT_FALSE(client->startup().failure.has_value());
}

// A person answers the box of a timed-out step on the message box module's own screen.
TEST_F(StartupTimeoutTest, TheBoxOfAFailedStepIsAScreenWhoseRetryRunsTheStepAgain) {
    // Start is not used here, since it works on a missing content folder. The box's screen needs
    // the sample content and the modules of a full start.
    g_hang = true;
    g_hangRuns = 0;
    g_afterRuns = 0;
    StartupSettings settings;
    settings.interactive = true;
    Build(KESTROW_SAMPLE_CONTENT_DIR, std::move(settings));
    ASSERT_TRUE(UntilLogin());
    // A second run on a client whose own start is over, so its box opens on the message box module
    // that start created.
    auto run = std::make_shared<StartupRun>(engine::Handle<GameManager>(&client->entry()),
                                            client->entry().startup());
    client->registry().StartTask(StartupRun::RunPhase(run, StartupPhase::Ready, kHangingSteps));
    Frames(6, 1.0);
    Frames(10);  // the box scales in

    auto* view = client->startup().loadingUI->gameObject().GetComponentInChildren<MessageBoxView>(true);
    ASSERT_NE(view, nullptr);
    // The login state may have a box of its own up (no account server here).
    MessageBox* ours = nullptr;
    // Boxes are told apart by their title, and hidden ones are passed over.
    for (MessageBox* shown : view->GetAllMessageBox()) {
        if (shown->gameObject().activeInHierarchy() && shown->title->text() == "Loading failed") {
            ours = shown;
        }
    }
    ASSERT_NE(ours, nullptr);
    MessageBox& box = *ours;
    EXPECT_EQ(box.title->text(), "Loading failed");
    // The sample text with both placeholders filled in: the step's name, then the reason.
    EXPECT_EQ(box.message->text(), "Loading stopped at hangs: timed out after 5 s");
    EXPECT_EQ(box.btnOKText->text(), "Retry");
    EXPECT_EQ(box.btnCancelText->text(), "Quit");

    // Pressed through the box's own button (a touch could meet the login state's box on top).
    ASSERT_TRUE(box.okEventTrigger);
    box.okEventTrigger->onClick().Invoke();
    // The retry has to be running by now: the count goes to 2 while g_hang still holds the step.
    Frames(2);
    EXPECT_EQ(g_hangRuns, 2);
    EXPECT_FALSE(engine::Application::isQuitRequested());
    g_hang = false;
    Frames(3);
    EXPECT_EQ(g_afterRuns, 1);
    EXPECT_FALSE(client->startup().failure.has_value());
}

}  // namespace
}  // namespace kestrow::app
