#pragma once
// The client's start-up as one table of named steps: what the prepare state brings up, in the
// order the states give it, each wait with its own time-out. A step whose service is not part of
// this build is absent from the table (StartupSteps.cpp); adding one is one row there.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/assets/ResourcesController.h"
#include "app/base/GameStates.h"
#include "app/modules/ModuleClasses.h"
#include "app/modules/RunPresses.h"
#include "engine/Handle.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::engine {
class Preferences;
}

namespace kestrow::ui {
class IShowcaseAssets;
}

namespace kestrow::app {

class AccountProxy;
class GameManager;
class LoginProxy;
class ResourceManager;

// Where the steps run: the part of the start-up a step belongs to.
enum class StartupPhase {
    Enter,      // the prepare state's Enter: the loading screen
    Prepare,    // its Prepare task: proxies and the loading module
    Resources,  // PrepareResources, beside the first loading-bar step
    Ready,      // the entry component's ReadyForGame chain
    Hall,       // each hall loading, once its screens are made
};

class StartupRun;

struct StartupStep {
    StartupPhase phase;
    std::string_view name;
    // Seconds the step's task may take before it counts as failed; 0: no limit (a step that
    // ends at once, or one whose waits are steps of their own).
    double timeout;
    // The step's work: a task to wait for, or null when it is done at once.
    framework::TaskPtr (*run)(StartupRun& run);
};

// How the composition root wants the client started.
struct StartupSettings {
    // The local configuration file; empty: "ClientLocalConfig.txt" of the content folder.
    std::filesystem::path configFile;
    // The bundle storage; none runs on the content folder alone.
    std::optional<AssetStorageConfig> storage;
    // A person can answer the box of a failed step; otherwise its default answer, quit, applies.
    bool interactive = false;
    // Nobody is at the screen at all: every other box is logged and closed, or ends the run
    // (UnattendedBoxes).
    bool unattended = false;
    // One line per state change and start-up step; none: the engine's log.
    std::function<void(std::string_view)> report;
    // The account server to log in at, in place of the local configuration's.
    std::optional<std::pair<std::string, std::uint16_t>> accountServer;
    // The identities the desktop's games-service and social-network sign-ins sign in; empty:
    // that provider's sign-in fails.
    std::string gamesServiceIdentity = "desktop-games-service-user";
    std::string socialNetworkIdentity = "desktop-social-user";
    // The account kind whose login-screen button is pressed when the screen shows (a run
    // without a player); none waits for a player.
    std::optional<int> autoLogin;
    // Timed presses of UI objects by path (RunPresses); while one is still to come someone counts
    // as being at the screen.
    std::vector<TimedPress> presses;
    // Timed drags from an object's centre (RunPresses), counted as presses to come.
    std::vector<TimedDrag> drags;
    // A quick battle from the hall and back (PlayQuick), with the frames to stay in the battle.
    std::optional<int> playQuick;
    // The teaching battle from the novice choice and back (PlayTeach), with the frames it may run.
    std::optional<int> playTeach;
    // A whole battle played from home (PlayBattle), with the battle frames it may take and the seed
    // of its choices.
    std::optional<int> playBattle;
    std::uint64_t playSeed = 1;
    // The folder of the run's pictures (RunPictures; empty: none).
    std::filesystem::path snapshots;
    // The quick battle is a fight: fire held until the server ends the battle.
    bool playFight = false;
    // The quick battle plays the skills: the sight raised, the skill buttons pressed, the riot
    // shield held and put down, until the server ends the battle.
    bool playSkills = false;
    // Timed keys for the keyboard test harness (developer builds place it only when some are
    // given, or when asked for): each key code is pressed at its run time.
    std::vector<TimedKey> keys;
    bool keyboardHarness = false;
};

// What the start-up builds and the client keeps for its life: owned by the composition root, seen
// by the entry component through a weak handle.
struct StartupServices {
    StartupSettings settings;
    std::shared_ptr<ResourcesController> storage;
    std::shared_ptr<ResourceManager> loader;
    // The showcase's loads (its pool holds them weakly).
    std::shared_ptr<ui::IShowcaseAssets> showcaseAssets;
    ModuleClassTable moduleClasses;
    // The loading screen's root object (the prepare state's `m_loadingUI`).
    engine::Handle<engine::Transform> loadingUI;
    // Why the start-up, or an unattended run's box, gave up; the run then ends with exit code 1.
    std::optional<std::string> failure;

    void Report(std::string_view line) const;
};

// The table, in start-up order.
std::span<const StartupStep> StartupSteps();

// The accounts' and the login's proxies as the start-up makes them, changing `states` to the login
// (a login without the rest of the start-up registers these).
std::shared_ptr<AccountProxy> MakeAccountProxy(const StartupSettings& settings,
                                               engine::Preferences& preferences, GameStatesHandle states);
std::shared_ptr<LoginProxy> MakeLoginProxy(GameStatesHandle states);

// One start-up in progress: what the steps reach, and the failure a step reports.
class StartupRun : public std::enable_shared_from_this<StartupRun> {
public:
    StartupRun(engine::Handle<GameManager> game, std::weak_ptr<StartupServices> services)
        : m_game(std::move(game)), m_services(std::move(services)) {}

    // Both live: the runner asks before every step and every wait, so a step may rely on them.
    bool alive() const;
    GameManager& game() const;
    StartupServices& services() const { return *m_services.lock(); }

    // A step that cannot succeed says why; its task should then end.
    void Fail(std::string reason) { m_failure = std::move(reason); }
    std::optional<std::string> TakeFailure() { return std::exchange(m_failure, std::nullopt); }
    bool failed() const { return m_failure.has_value(); }

    // The steps of `phase` in order, each timed and with its time-out; a failed step shows the
    // retry-or-quit box. The task ends after the last step, or once the client quits.
    static framework::TaskPtr RunPhase(std::shared_ptr<StartupRun> run, StartupPhase phase,
                                       std::span<const StartupStep> steps = StartupSteps());

private:
    engine::Handle<GameManager> m_game;
    std::weak_ptr<StartupServices> m_services;
    std::optional<std::string> m_failure;
};

// A task that ends once `done` answers true (asked once per step, the first time at its start).
framework::TaskPtr WaitUntil(std::function<bool()> done);

}  // namespace kestrow::app
