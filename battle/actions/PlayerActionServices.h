#pragma once
// What the local player's action machine works with beside the player, handed in when it is made.

#include <functional>
#include <memory>

#include "battle/actions/AssistShadow.h"
#include "battle/session/BattleContext.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class BattlePlayerProxy;

// What the machine works with beside the player: its client (event bus, the world registry, the
// proxies it sends through, the battle's aim), where the fire reports go, and the battle's
// context (its clock and end) and switches.
struct PlayerActionServices {
    framework::Context client;
    std::weak_ptr<BattlePlayerProxy> senders;
    // The frame queue is in step with the server: fire reports may go out.
    std::function<bool()> serverSync;
    BattleContextHandle battle;
    // Who makes the placement guides (the ghosts load through the player's summoned world);
    // without one a held skill that places an item ends as a failed use.
    std::shared_ptr<IAssistShadowMaker> assistShadows;
};

}  // namespace kestrow::battle
