#pragma once
// The `--play teach[:N]` run driver: a new account's character choice is confirmed once it shows, after
// its lock panel's active skill icon is held a moment to read the skill's tip;
// once the novice choice shows, it presses the new soldier's button, plays the teaching battle as its
// tutorial leads (the tip tapped, the view turned, the open control pressed, the walk to the zone) until
// the tutorial reports its end (or N frames have passed), leaves it, and ends the run in the hall once the
// teaching battle's segment is over there (or after a bounded wait). A failure box on the way ends the
// run through the unattended boxes.

#include <functional>
#include <optional>
#include <string_view>

#include "app/modules/RunPresses.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/registry/Context.h"
#include "shell/run/TeachBattlePlayer.h"

namespace kestrow::app {

class PlayTeach final : public engine::Component {
public:
    // Frames the battle may run when no end is reported.
    static constexpr int kDefaultBattleFrames = 3000;
    // Frames the character choice or the novice choice must show before its press.
    static constexpr int kSettleFrames = 10;
    // Frames the hall waits for the teaching segment to end before the run ends all the same.
    static constexpr int kHallFrames = 600;
    // Frames left for the segment's report to go out once it is over.
    static constexpr int kReportFrames = 30;
    static constexpr std::string_view kCharacterButton = "ChooseCharacter/BtnSure";
    static constexpr std::string_view kLockSkill = "ChooseCharacter/ProfessionLockPanel/ActiveSkill";
    static constexpr double kSkillHold = 1.0;
    static constexpr std::string_view kSkillTipPicture = "SkillTip";
    static constexpr std::string_view kNewSoldierButton = "NoviceChoice/BtnNewSoldier";

    void SetBattleFrames(int frames) { m_battleFrames = frames; }
    void SetReport(std::function<void(std::string_view)> report) { m_report = std::move(report); }
    void SetContext(framework::Context context) { m_context = std::move(context); }
    // Hears the name of each tutorial overlay of the battle as it shows (for its picture).
    void SetOnSight(std::function<void(std::string_view)> onSight) { m_onSight = std::move(onSight); }
    // Hears the run's failure: a press the screen refused.
    void SetFail(std::function<void(std::string)> fail) { m_fail = std::move(fail); }

protected:
    void Update() override;

private:
    enum class Phase { Choice, Pressed, Battle, Leaving, Hall, Done };
    void Report(std::string_view line) const;
    bool TeachBattleEndReported() const;
    bool TeachingSegmentOver() const;
    // Holds the lock panel's skill icon once, then lifts it; true while that is under way.
    bool HoldLockSkill();

    Phase m_phase = Phase::Choice;
    int m_battleFrames = kDefaultBattleFrames;
    int m_frames = 0;
    int m_overAt = -1;
    bool m_characterChosen = false;
    // The lock panel's skill held for its tip, and the tip seen while held.
    bool m_skillHeld = false;
    bool m_skillTipSeen = false;
    bool m_liftTold = false;
    engine::Handle<RunPresses> m_hold;
    std::function<void(std::string_view)> m_report;
    std::function<void(std::string_view)> m_onSight;
    std::function<void(std::string)> m_fail;
    framework::Context m_context;
    // Acts on what the teaching battle's tutorial shows.
    std::optional<TeachBattlePlayer> m_player;
};

}  // namespace kestrow::app
