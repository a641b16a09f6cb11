// The attack-defence and resource modes of the loopback battle server.
#include "tests/peers/battle/ModeScripts.h"

namespace kestrow::testing {

namespace {

class PlainModeRun final : public ModeRun {
public:
    message::BattleModeInfo Snapshot(const ModeClock& /*clock*/) override { return {}; }
    void Second(const ModeClock& /*clock*/, message::BattleModeInfo& /*state*/, ModeAnswers& /*out*/) override {}
};

}  // namespace

std::unique_ptr<ModeRun> StartAttackDefenceMode() {
    return std::make_unique<PlainModeRun>();
}

std::unique_ptr<ModeRun> StartResourceMode() {
    return std::make_unique<PlainModeRun>();
}

}  // namespace kestrow::testing
