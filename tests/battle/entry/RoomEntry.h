#pragma once
// How the whole-client battle tests go from the hall into a loopback room: the match the hall
// server would hand out is stood in for by the room's own address, the selection names the mode
// and the map, and the battle loading starts as a found match starts it.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "GameServerInfos.pb.h"
#include "app/events/EventNames.h"
#include "battle/session/BattleEntryMatch.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleSelection.h"
#include "framework/registry/GameFacade.h"
#include "shell/BattleStates.h"
#include "shell/Client.h"
#include "shell/GameManager.h"

namespace kestrow::testing {

// What matchmaking would hand the session on a battle start: the room, given directly.
class StandInMatch final : public battle::IBattleEntryMatch {
public:
    const std::optional<message::BattleServerInfo>& battleServerInfo() const override { return info; }
    bool isReconnect() const override { return reconnect; }
    void CancelReconnectBattle() override {
        ++cancels;
        info.reset();
    }

    std::optional<message::BattleServerInfo> info;
    bool reconnect = false;
    // How often the session told the hall the battle is left.
    int cancels = 0;
};

// Starts loading the room `room` names, a battle of `mode` on `map`; the client connects from there.
inline void EnterRoom(app::Client& client, const std::shared_ptr<StandInMatch>& match,
                      message::BattleServerInfo room, std::int32_t map,
                      data::EGameMode mode = data::EGameMode::QuickPlay) {
    battle::SetBattleEntryMatch(match);
    match->info = std::move(room);
    auto* selection = data::BattleSelection::instance();
    (selection != nullptr ? *selection : data::BattleSelection::CreateInstance())
        .SetData(data::ECompetition::Season, mode, map);
    client.entry().ChangeGameState<app::GameplayLoadingState>();
    client.registry().SendEvent(app::event::names::Battle::Login::CONNECT);
}

}  // namespace kestrow::testing
