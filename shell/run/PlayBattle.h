#pragma once
// The `--play battle[:N]` run driver, a headless player: from home it presses the quick battle and
// fights in the room until the server ends the battle, then presses through the result screens and
// ends the run in the hall. It plays only as the touch controls do, through the input queue (the
// joystick's moves, the touch pad's turns, the fire, reload, weapon and skill buttons), and reads
// the battle only through the HUD's faces: the perception records for the enemies it can see, the
// aim for what the crosshair rests on, the death screen, the kill notices, the scores, the skill
// slots and the drops. Every choice comes from one generator seeded by `--seed`, so a run can be
// repeated. N battle frames without the battle's end fail the run (exit 1).
//
// On a new data folder the road before home (login, rename, first character, the hall tutorial)
// is someone else's: the driver steps it each frame until it reports home, then takes over. The
// pop-ups the hall opens over home (before the battle and after it: a level up, a function opened)
// are read and closed as a player does before the driver goes on or ends the run.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

class HomePopUps;
class ResultScreenPresser;
class RunPictures;

struct PlayBattleSettings {
    static constexpr int kDefaultBattleFrames = 9000;

    // Battle frames the run may take before it fails with its time-out line.
    int frames = kDefaultBattleFrames;
    std::uint64_t seed = 1;
    // The run's pictures (none: no pictures).
    engine::Handle<RunPictures> pictures;
    // One line per event a person would watch.
    std::function<void(std::string_view)> report;
    // The run's failure (the time-out); the run then ends with exit code 1.
    std::function<void(std::string)> fail;
    // The client it drives.
    framework::Context context;
    // The road before home, stepped once a frame until it answers true (home shows, its own work
    // done); none: the run starts at home.
    std::function<bool()> roadToHome;
};

class PlayBattle final : public engine::Component {
public:
    // Frames home must show without a box before the press.
    static constexpr int kSettleFrames = 10;
    // Frames between two choices of where to walk.
    static constexpr int kWalkChoiceFrames = 45;
    // Frames the HUD shows in the battle before its picture is taken once the fight has scored; a
    // slow client may see the room's whole timed fight in a few hundred frames.
    static constexpr int kHudPictureFrames = 45;
    // Frames after which the HUD's picture is taken without a score.
    static constexpr int kHudPictureLateFrames = 600;
    // Frames the hall's pop-ups may take, before and after the battle, before the run fails.
    static constexpr int kPopUpFrames = 1800;

    PlayBattle();
    ~PlayBattle() override;

    void SetSettings(PlayBattleSettings settings);
    // The road before home, when it is made after the settings (its answers drawn with Choose).
    void SetRoadToHome(std::function<bool()> road) { m_settings.roadToHome = std::move(road); }
    // One of `count` choices from the run's generator: 0 to count - 1.
    int Choose(int count);
    // A picture of that screen once it is drawn (nothing without the run's pictures).
    void TakePicture(std::string_view what);

    // The run's own tally: CPU seconds over wall seconds and the peak resident size.
    static std::string RunFigures();

protected:
    void Update() override;

private:
    enum class Phase { Road, Hall, Pressed, Battle, Leaving, Home, Done };
    struct Impl;

    void Report(std::string_view line) const;
    // The hall's pop-ups over home stepped once more: true once home has shown alone a moment; a
    // queue that does not empty in time fails the run.
    bool PopUpsDone();
    void PlayFrame();
    void End(std::optional<std::string> failure);

    Phase m_phase = Phase::Road;
    PlayBattleSettings m_settings;
    std::mt19937_64 m_random;
    int m_frames = 0;
    int m_popUpFrames = 0;
    int m_battleFrames = 0;
    std::unique_ptr<Impl> m_impl;
    std::unique_ptr<ResultScreenPresser> m_results;
    std::unique_ptr<HomePopUps> m_popUps;
};

}  // namespace kestrow::app
