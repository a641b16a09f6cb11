#pragma once
// The skill buttons' input: the press starts holding a held skill, the release casts it, fires an
// instant skill after its target check, raises the riot shield or sends the use at once; the
// cancel button drops a held skill or the shield. The HUD's own skill handlers derive from the
// base here.

#include <memory>

#include "battle/player/MainPlayerInputHandler.h"
#include "battle/session/BattleContext.h"
#include "config/rows/ArsenalRows.h"
#include "framework/registry/Context.h"

namespace kestrow::battle {

class BattlePlayerProxy;

// What the skill handlers send through and tell.
struct SkillInputServices {
    // The event bus the refusals go to.
    framework::Context client;
    std::weak_ptr<BattlePlayerProxy> senders;
    // The battle clock the uses are sent on.
    BattleContextHandle battle;
};

class SkillInputHandlerBase : public MainPlayerInputHandler {
public:
    SkillInputHandlerBase(MainPlayerInputHandlerController& controller, SkillInputServices services)
        : MainPlayerInputHandler(controller), m_services(std::move(services)) {}

    // Clears the machine's skill target.
    void DoInput(const InputState& input) override;
    // True when the skill's precondition is not met: no back-stab or cutter target within the
    // row's distance, or the player is not idle for "stateIsIdle". A found target is the skill's.
    bool CheckSkillPrecondition(const config::TableSkill& tableSkill);

protected:
    const SkillInputServices& services() const { return m_services; }
    // "mainPlayerUseSkillFailed" with the skill id.
    void SendUseSkillFailed(std::int32_t skillID) const;
    // The slot may be used now (its stock, cool-down, energy or continuous stage allow it).
    bool SlotUsable(std::int32_t slotID) const;

private:
    SkillInputServices m_services;
};

// Registers the press, release and cancel handlers of the skill buttons.
void AddSkillInputHandlers(MainPlayerInputHandlerController& controller, SkillInputServices services);

}  // namespace kestrow::battle
