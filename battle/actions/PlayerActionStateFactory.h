#pragma once
// The action states of one local player, each made on its first request and kept for the battle.
// A request for a timed state with a fixed duration sets that duration and restarts its clock, so
// the state's clock starts when it is handed out, just before it is entered.

#include <array>
#include <memory>

#include "battle/actions/PlayerActionStateBase.h"

namespace kestrow::battle {

class PlayerActionStateFactory {
public:
    static constexpr int kStateCount = 26;

    // Each state is made with the faces of `kit` it names and no others.
    explicit PlayerActionStateFactory(const ActionStateKit& kit);
    ~PlayerActionStateFactory();
    PlayerActionStateFactory(const PlayerActionStateFactory&) = delete;
    PlayerActionStateFactory& operator=(const PlayerActionStateFactory&) = delete;

    // None for Jump and for a value outside the states.
    PlayerActionStateBase* GetState(EActionState state);
    // The state's object as it is, made or not, without touching its clock.
    PlayerActionStateBase* Find(EActionState state) const;
    // Whether GetState gives an object for `state`.
    static bool Makes(EActionState state);

private:
    ActionStateKit m_kit;
    std::array<std::unique_ptr<PlayerActionStateBase>, kStateCount> stateBaseDict;
};

}  // namespace kestrow::battle
