#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/base/BattleEntryFaces.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleModes.h"
#include "framework/util/Singleton.h"

namespace kestrow::data {

// The competition, game mode and map of the battle being entered or played, with the room rule
// that follows from them. One per registry; from its first choice on it is the registry's battle
// choice.
class BattleSelection final : public framework::Singleton<BattleSelection>,
                              public app::IBattleChoice,
                              public std::enable_shared_from_this<BattleSelection> {
public:
    void SetData(std::int32_t competitionID, std::int32_t modeID, std::int32_t mapID);
    void SetData(ECompetition competition, EGameMode mode, std::int32_t mapID);
    // The room rule becomes the first row, in table order, of the chosen map and mode.
    void Refresh();
    // Only the mode goes; map, competition and room rule stay.
    void Clear() { m_modeID = 0; }

    const config::TableRoomRule::RowPtr& tableRoomRule() const { return m_tableRoomRule; }
    // The room rule's id; 0 while there is none.
    std::int32_t roomRuleID() const override { return m_tableRoomRule ? m_tableRoomRule->id : 0; }
    std::int32_t mapID() const override { return m_mapID; }
    std::int32_t modeID() const override { return m_modeID; }
    EGameMode gameMode() const { return static_cast<EGameMode>(m_modeID); }
    ECompetition competition() const { return static_cast<ECompetition>(m_competitionID); }
    std::string competitionIcon() const;
    std::string competitionName() const;

private:
    std::int32_t m_competitionID = 0;
    std::int32_t m_mapID = 0;
    std::int32_t m_modeID = 0;
    config::TableRoomRule::RowPtr m_tableRoomRule;
};

// The first room rule row of a map and mode, in table order; none when no row matches.
config::TableRoomRule::RowPtr FindRoomRule(std::int32_t mapID, std::int32_t modeID);

}  // namespace kestrow::data
