/*
 * Passes each packet to the player, desk or clock it concerns, looked up through the registering
 * proxy's context when the packet is processed. A missing packet, player or target ends the
 * operator without effect.
 */
#include "battle/session/BattleOperators.h"

#include "battle/session/BattleSceneProxy.h"
#include "battle/session/GamePlayProxy.h"
#include "framework/registry/GameFacade.h"
#include "net/clock/GameTimer.h"

namespace kestrow::battle {

void SC_ChangeState::ProcessMsg() {
    if (!msg) {
        return;
    }
    auto* world = m_context.proxy<BattleSceneProxy>();
    PlayerEntity* player = world != nullptr ? world->GetPlayer(msg->playeruid()) : nullptr;
    data::PlayerDataFace* data = player != nullptr ? player->playerData() : nullptr;
    if (data == nullptr) {
        return;
    }
    // Each branch also tests the current flag, so a repeated state changes nothing and the suffix
    // is not added twice.
    if (msg->playerstate() == 0 && data->isRobot()) {
        std::string name = data->name();
        // The last suffix is the one added here: "A(robot)B(robot)" becomes "A(robot)B". A name
        // without it is kept, but the flag is still cleared.
        if (const auto at = name.rfind(kRobotSuffix); at != std::string::npos) {
            name.erase(at);
        }
        data->SetName(std::move(name));
        data->SetIsRobot(false);
    } else if (msg->playerstate() == 1 && !data->isRobot()) {
        data->SetName(data->name() + kRobotSuffix);
        data->SetIsRobot(true);
    }
}

void SC_RoomOver::ProcessMsg() {
    if (auto* desk = m_context.proxy<GamePlayProxy>(); desk != nullptr && msg) {
        desk->OnRoomOver(*msg);
    }
}

void SC_BattleResult::ProcessMsg() {
    if (auto* desk = m_context.proxy<GamePlayProxy>(); desk != nullptr && msg) {
        desk->OnBattleResult(*msg);
    }
}

void SC_SyncTime::ProcessMsg() {
    if (auto* registry = m_context.registryOrNull(); registry != nullptr && msg) {
        net::GameTimer::Of(*registry).OnSyncTime(*msg);
    }
}

}  // namespace kestrow::battle
