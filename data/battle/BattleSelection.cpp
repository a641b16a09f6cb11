/*
 * Keeps the chosen competition, map and mode as plain ids and derives the room rule row from map
 * and mode. The enum overload of SetData casts and forwards to the integer one, which stores the
 * ids, looks up the row and then publishes the object as the battle choice. Clear leaves the row
 * in place, but a Refresh after it searches with mode 0.
 */
#include "data/battle/BattleSelection.h"

#include "app/text/LT.h"

namespace kestrow::data {

config::TableRoomRule::RowPtr FindRoomRule(std::int32_t mapID, std::int32_t modeID) {
    return config::TableRoomRule::Get(
        mapID, modeID, [](const config::TableRoomRule& row, std::int32_t map, std::int32_t mode) {
            return row.mapID == map && row.modeID == mode;
        });
}

void BattleSelection::SetData(std::int32_t competitionID, std::int32_t modeID, std::int32_t mapID) {
    m_competitionID = competitionID;
    m_modeID = modeID;
    m_mapID = mapID;
    // Reads the ids stored above, so it has to follow them; with no matching row roomRuleID()
    // gives 0.
    Refresh();
    // Empty for a selection the registry does not own, which then stays out of the face.
    app::SetBattleChoice(weak_from_this());
}

void BattleSelection::SetData(ECompetition competition, EGameMode mode, std::int32_t mapID) {
    SetData(static_cast<std::int32_t>(competition), static_cast<std::int32_t>(mode), mapID);
}

void BattleSelection::Refresh() {
    m_tableRoomRule = FindRoomRule(m_mapID, m_modeID);
}

std::string BattleSelection::competitionIcon() const {
    return competition() == ECompetition::Season ? "icon_competition_season" : "icon_competition_unknown";
}

std::string BattleSelection::competitionName() const {
    return app::LT::GetText(competition() == ECompetition::Season ? "COMPETITION_SEASON"
                                                                  : "COMPETION_NO_NAME");
}

}  // namespace kestrow::data
