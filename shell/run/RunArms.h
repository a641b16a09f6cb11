#pragma once
// The run drivers' weapon handling, as a player works the HUD's weapon controls: a finger's drag on
// the touch pad once an enemy shows in a life (which arms the aim assist's lock), a tap on the gun
// switcher's cards once the magazine runs low (and nothing is in the crosshair), which reloads the
// held gun, a drag across the cards, which brings the next gun up, toward a gun the room hands over
// (one at a time, each kept until tried: its reload, its bolt or a rocket) and, a while later, back
// to the first gun, and the fire button held longer with a sniper (its scope comes up while the
// button is held, and the lock on an enemy needs time) or a launcher (it fires on the release, so
// its press outlasts a crosshair slipping off the enemy). A rocket is told once
// the room has answered its launch, not when the magazine went down.
#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <string_view>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/events/DispatchableKey.h"
#include "framework/registry/Context.h"

namespace kestrow::engine {
class GameObject;
}

namespace kestrow::data {
class PlayerData;
}

namespace kestrow::data::battle {
class GunData;
}

namespace kestrow::battle {
class MainPlayerState;
}

namespace kestrow::app {

class RunPresses;

class RunArms {
public:
    RunArms() = default;
    RunArms(const RunArms&) = delete;
    RunArms& operator=(const RunArms&) = delete;
    ~RunArms();

    // The gun switcher: a tap reloads the held gun, a drag past its threshold the next gun up.
    static constexpr std::string_view kSwitcher = "GamePlayButtonView/SwitchWeapon";
    static constexpr std::string_view kTouchPad = "TouchPadView/DragArea";
    // Frames a handed gun is kept before the player goes back to its first gun.
    static constexpr int kKeepFrames = 450;
    // Frames a handed gun is still kept once it went through a reload or its bolt, or a rocket flew.
    static constexpr int kTriedFrames = 200;
    // The longest a handed launcher waits in hand for its first rocket.
    static constexpr int kUntriedFrames = 1200;
    static constexpr int kSwitchPressFrames = 25;
    static constexpr int kReloadPressFrames = 40;
    // Frames without an enemy in the crosshair before a used magazine is topped up.
    static constexpr int kQuietFrames = 60;

    // Frames the fire button is held before it is pressed anew with `gun` in hand.
    static int PressFrames(const data::battle::GunData* gun, int usual);
    // The magazine runs low: a third of it or less (a one-round magazine: empty).
    static bool Low(const data::battle::GunData& gun);

    // One frame of the battle while the player lives: `seen` an enemy is in sight, `onEnemy` the
    // crosshair rests on one, `firing` the fire button is held. Presses are made by components added to
    // `driver`.
    // `picture` asks for a snapshot: the sniper's scope once it first shows, a rocket in flight.
    void Frame(engine::GameObject& driver, const data::PlayerData& own, const battle::MainPlayerState* state,
               bool seen, bool onEnemy, bool firing, std::mt19937_64& random,
               const std::function<void(std::string_view)>& report,
               const std::function<void(std::string_view)>& picture);
    // A launcher's press is under way, to be held whether or not an enemy is in the crosshair.
    bool launching() const;
    // The player is in its reload (as last seen).
    bool reloading() const { return m_reloading; }
    // A death drops what the buttons were about to do.
    void Reset();
    // Hears the room's answers on the client's bus (once; again after another client).
    void Listen(const framework::Context& client);

private:
    // A tap, or with `move` a drag of that many pixels, on the control at `path`.
    bool Press(engine::GameObject& driver, std::string_view path, engine::Vector2 move = {});
    // The handed gun `gun` is wanted until tried.
    void Try(const data::battle::GunData& gun);
    // A handed gun was tried (or given up): the next untried one, if any, is wanted next.
    void Tried(std::int32_t gun);

    std::vector<std::int32_t> m_known;
    std::int32_t m_wanted = 0;
    int m_keep = 0;
    std::int32_t m_handed = 0;
    // The next frame is a life's first: the guns it carries are its hero's.
    bool m_lifeStart = true;
    // Guns handed over and not yet tried, in the order they came: one handed while another is
    // still untried waits its turn.
    std::vector<std::int32_t> m_untried;
    std::vector<std::int32_t> m_tried;
    // Frames each of them is still kept for its first try.
    std::map<std::int32_t, int> m_untriedLeft;
    int m_switchWait = 0;
    int m_reloadWait = 0;
    int m_quiet = 0;
    std::int32_t m_held = 0;
    bool m_wasBusy = false;
    bool m_reloading = false;
    int m_launchHeld = 0;
    bool m_scopeTaken = false;
    bool m_rocketTaken = false;
    // Frames until the picture of a rocket just launched; 0: none due.
    int m_rocketPicture = 0;
    std::int32_t m_lastRounds = -1;
    std::int32_t m_lastRoundsGun = 0;
    // Launches the room has not answered yet, and the answers heard for the own player.
    std::vector<std::int32_t> m_unanswered;
    int m_answered = 0;
    std::int32_t m_ownId = 0;
    framework::Context m_client;
    bool m_listening = false;
    void OnSent(const framework::DispatchableKeyView& key);
    engine::Handle<RunPresses> m_press;
    engine::Handle<RunPresses> m_drag;
    bool m_dragged = false;
};

}  // namespace kestrow::app
