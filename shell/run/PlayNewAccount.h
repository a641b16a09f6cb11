#pragma once
// A new account's road from the first start to home, taken as a person takes it: the first
// character chosen and confirmed, the novice screen answered, the rename screen's field tapped,
// a name typed and confirmed, the teaching battle played as its tutorial leads when the answer leads there,
// each control the hall tutorial's mask points at pressed and each reward it brings put away, until home
// shows with nothing over it and no tutorial step waiting. An account past all that is home at once. Every
// press goes through the run's timed presses (the event system); boxes are left to the unattended-box rule,
// so the road waits while one shows. The run driver that owns it steps it once a frame and takes over once it
// is `done()`.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/RunPresses.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/registry/Context.h"
#include "shell/run/TeachBattlePlayer.h"

namespace kestrow::app {

class PlayNewAccount {
public:
    // The answers the road gives on the way; a seeded run driver picks them.
    struct Choices {
        // The first character taken: 0 the first shown, 1 the second.
        int character = 0;
        // The novice screen: the teaching battle first (new soldier), or straight home.
        bool teachingBattle = false;
        // Typed on the rename screen.
        std::string name = "Rookie";
    };

    // Frames a screen shows before the road presses on it, as a person looks first.
    static constexpr int kSettleFrames = 10;
    // Frames home must show alone, with no tutorial step running, before the road is done.
    static constexpr int kHomeFrames = 15;
    // Frames the teaching battle may run when it reports no end.
    static constexpr int kTeachingBattleFrames = 3000;
    // Frames the whole road may take before it gives up where it stands.
    static constexpr int kRoadFrames = 9000;

    // `presser` carries the road's timed presses; `report` takes one line per step of the road
    // ("new account: ..."), and `onScreen` the name of each screen as it opens.
    PlayNewAccount(framework::Context context, engine::GameObject& presser, Choices choices,
                   std::function<void(std::string_view)> report,
                   std::function<void(std::string_view)> onScreen = nullptr);

    // Frames the road may take before it gives up (kRoadFrames).
    void SetFrameLimit(int frames) { m_frameLimit = frames; }
    // Hears the road's failure: no way home, or a press the teaching battle's screen refused.
    void SetFail(std::function<void(std::string)> fail) { m_fail = std::move(fail); }
    // One frame of the road.
    void Step();
    // Home shows alone in the hall: the run driver takes over.
    bool done() const { return m_phase == Phase::Home; }
    // The screens opened on the road, in order.
    const std::vector<std::string>& screens() const { return m_screens; }
    // Why the road gave up ("new account: no way home after N frames, at SCREEN"); the run driver
    // ends the run with it.
    const std::optional<std::string>& failure() const { return m_failure; }

private:
    enum class Phase { Road, TeachingBattle, LeavingBattle, Home };

    void Report(std::string_view line) const;
    void StepRoad();
    void StepTeachingBattle();
    // The screen on the road showing now and what a person does there; false when none shows.
    bool StepScreen();
    // A screen seen for the first time is logged and handed to `onScreen`.
    void Saw(std::string_view screen);
    // The control the tutorial's mask lets presses through to, when one is open.
    bool PressTutorialTarget();
    void Press(std::string_view path);
    bool Pressing() const;

    framework::Context m_context;
    engine::Handle<engine::GameObject> m_presser;
    Choices m_choices;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string_view)> m_onScreen;
    engine::Handle<RunPresses> m_presses;
    // Acts on what the teaching battle's tutorial shows.
    std::optional<TeachBattlePlayer> m_teachPlayer;
    Phase m_phase = Phase::Road;
    std::vector<std::string> m_screens;
    // What the road waits on, and for how many frames it has shown.
    std::string m_showing;
    int m_frames = 0;
    // Steps taken on the screen showing: the rename screen is tapped, typed into and confirmed.
    int m_acted = 0;
    int m_roadFrames = 0;
    int m_frameLimit = kRoadFrames;
    std::optional<std::string> m_failure;
    std::function<void(std::string)> m_fail;
};

}  // namespace kestrow::app
