/*
 * Looks each frame at the placement guide of the local player while a skill is held, and reports
 * the first time each of three guide kinds shows. The guide's dynamic type picks the branch, and a
 * flag per kind, set just before its report, keeps later frames silent.
 */
#include "shell/run/RunGuides.h"

#include <fmt/format.h>

#include "battle/actions/PlayerActionMachine.h"
#include "battle/actions/PlayerActionPlacement.h"
#include "battle/combat/AssistShadows.h"
#include "battle/player/LocalPlayer.h"
#include "battle/session/BattleSceneProxy.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/rendering/Renderer.h"

namespace kestrow::app {

namespace {

// A missing line counts as not drawn, and so does one whose parent object is switched off.
bool Drawn(const engine::rendering::LineRenderer* line) {
    return line != nullptr && line->gameObject().activeInHierarchy();
}

}  // namespace

void RunGuides::Watch(battle::BattleSceneProxy& world, const Report& report) {
    const battle::ILocalPlayer* local = battle::AsLocalPlayer(world.mainPlayer());
    const auto* machine = local != nullptr
                              ? dynamic_cast<const battle::PlayerActionMachine*>(local->actionBehaviour())
                              : nullptr;
    // Also leaves when the local player's action behaviour is of another type, as the cast then
    // gives null.
    if (machine == nullptr || machine->actionState() != battle::EActionState::HoldSkill) {
        return;
    }
    const battle::AssistShadow* guide = machine->placement().guide();
    // With no guide every cast gives null and nothing is told.
    if (const auto* mine = dynamic_cast<const battle::MineTypeAssistShadow*>(guide)) {
        if (!m_arc && Drawn(mine->line())) {
            m_arc = true;
            const auto& path = mine->path();
            // Measured straight from first to last point, not along the arc: a throw rising 3 m
            // and landing 4 m away on level ground reads 4.0 m.
            report(fmt::format("battle: mine preview arc of {} points, {:.1f} m out of {:.0f}", path.size(),
                               engine::Vector3::Distance(path.front(), path.back()), mine->checkLength()));
        }
    } else if (const auto* seeker = dynamic_cast<const battle::PathFindingMineAssistShadow*>(guide)) {
        // Judged from the path result and its route, without asking whether a line is drawn.
        if (!m_route && seeker->pathResult().canReach && !seeker->route().empty()) {
            m_route = true;
            report(fmt::format("battle: seeker mine route of {} points over {} corners after {} path queries",
                               seeker->route().size(), seeker->pathResult().path.size(),
                               seeker->pathQueries()));
        }
    } else if (const auto* air = dynamic_cast<const battle::AssistShadowInTheAir*>(guide)) {
        const engine::GameObject* area = air->attackArea();
        // Both the line and the marker must show, since the report measures up to the marker's
        // position.
        if (!m_air && Drawn(air->line()) && area != nullptr && area->activeInHierarchy()) {
            m_air = true;
            report(
                fmt::format("battle: drone preview line of {:.1f} m to its area marker",
                            engine::Vector3::Distance(air->startPosition(), area->transform().position())));
        }
    }
}

}  // namespace kestrow::app
