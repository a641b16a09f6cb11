#pragma once
// The `--play quick` run driver: once the hall shows home with no box over it, it presses the
// home's quick-battle button, stays the given number of frames in the battle, leaves it and ends
// the run when the hall is back. A failure box on the way ends the run through the unattended
// boxes. `--play fight` aims at the nearest enemy and fires while the crosshair rests on it instead of
// leaving, and ends the run once the battle's end has brought the client back to the hall; `--play skills`
// does the same with the sight and the skill buttons: the sight raised and lowered, the battle cry used, the
// refused slot pressed, the riot shield held and put down, then the second skill button's flying knife
// thrown at the enemy under the crosshair and the cut on the enemy it marked; and it tells the remote
// player's riot shield as it is raised and put down.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "framework/registry/Context.h"
#include "shell/run/ResultScreens.h"
#include "shell/run/RunAim.h"
#include "shell/run/RunMarks.h"
#include "shell/run/RunSkills.h"

namespace kestrow::app {

// The hall shows home with nothing over it: the home state, home on top, no box, and the quick
// battle button pressable. The run drivers start from there.
bool HomeShowsAlone(const framework::Context& context);

class PlayQuick final : public engine::Component {
public:
    static constexpr int kDefaultBattleFrames = 300;
    // Frames home must show without a box before the press.
    static constexpr int kSettleFrames = 10;
    static constexpr std::string_view kBattleButton = "HomeView/BtnBattle";
    // Frames between two presses of the fire button in a fight.
    static constexpr int kFirePressFrames = 20;

    void SetBattleFrames(int frames) { m_battleFrames = frames; }
    void SetFight(bool fight) { m_fight = fight; }
    void SetSkills(bool skills) { m_skills = skills; }
    void SetReport(std::function<void(std::string_view)> report) { m_report = std::move(report); }
    // Called once with the reason when the run cannot go on; the run then quits.
    void SetFail(std::function<void(std::string)> fail) { m_fail = std::move(fail); }
    // Seconds of the client's time the hall may show without the quick-battle button before the
    // run gives up.
    static constexpr double kButtonWaitSeconds = 30.0;
    // The client it drives.
    void SetContext(framework::Context context) { m_context = std::move(context); }

protected:
    void Update() override;

private:
    enum class Phase { Hall, Pressed, Battle, Leaving, Done };
    void Report(std::string_view line) const;
    // The hall has shown too long without the button: the run ends (true).
    bool ButtonNeverCame();
    // The crosshair onto the nearest enemy and the fire button while it rests there: a fight's
    // shots.
    void Fire();
    // The skill inputs, each at its frame of the battle.
    void UseSkills();
    // Once the scripted steps are done: the crosshair onto the nearest enemy and the second skill
    // button's knife and cut pressed while it rests on one they take.
    void Hunt();
    void WatchShields();
    // The result screens after the battle's end, and the account around the battle.
    ResultScreenPresser& Results();
    // Each player model's head box, followed in its player's own frame.
    void TallyDisplays();
    void ReportDisplays() const;

    struct HeadTrack {
        engine::Vector3 last;
        bool started = false;
        float travel = 0;
        int hitBoxes = 0;
    };
    std::map<int, HeadTrack> m_heads;
    std::set<std::int32_t> m_shieldsUp;
    std::set<std::int32_t> m_shieldsDown;

    Phase m_phase = Phase::Hall;
    int m_battleFrames = kDefaultBattleFrames;
    int m_frames = 0;
    bool m_fight = false;
    RunTrigger m_trigger;
    bool m_skills = false;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string)> m_fail;
    // Since when the hall shows without the button; negative while it has it or is not shown.
    double m_buttonMissingSince = -1;
    framework::Context m_context;
    std::unique_ptr<ResultScreenPresser> m_results;
    RunMarks m_marks;
    RunSkillButtons m_hunt;
};

}  // namespace kestrow::app
