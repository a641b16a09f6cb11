#include "tests/peers/battle/ModeScripts.h"

namespace kestrow::testing {

namespace {

// The time and kill modes: scores and kills only.
class TeamScoreRun final : public ModeRun {
public:
    message::BattleModeInfo Snapshot(const ModeClock& /*clock*/) override { return {}; }
    void Second(const ModeClock& /*clock*/, message::BattleModeInfo& /*state*/, ModeAnswers& /*out*/) override {}
};

std::unique_ptr<ModeRun> StartTeamScoreMode() {
    return std::make_unique<TeamScoreRun>();
}

constexpr ModeScript kModeScripts[] = {
    {"time", 1, 1, &StartTeamScoreMode},
    {"kill", 2, 1, &StartTeamScoreMode},
    {"conflict", 3, 1, &StartTeamScoreMode},
    {"resource", 4, 1, &StartResourceMode},
    {"attack-defence", 5, 1, &StartAttackDefenceMode},
    {"conquer", 7, 2, &StartTeamScoreMode},
};

}  // namespace

std::span<const ModeScript> ModeScripts() {
    return kModeScripts;
}

const ModeScript* FindModeScript(std::string_view name) {
    for (const ModeScript& script : kModeScripts) {
        if (script.name == name) {
            return &script;
        }
    }
    return nullptr;
}

}  // namespace kestrow::testing
