/*
 * Turns a cup count into the current and the next dan with one pass over the season level table,
 * and gives the dan's display name and group icon name.
 */
#include "data/season/SeasonLevelData.h"

#include "app/text/LT.h"
#include "framework/log/LogComponent.h"
#include "framework/text/Format.h"

namespace kestrow::data {

void SeasonLevelData::SetData(std::int32_t cups) {
    m_cups = cups;
    m_tableSeasonLevel = nullptr;
    m_tableNextSeasonLevel = nullptr;
    if (const auto* rows = config::TableSeasonLevel::GetIntAll()) {
        for (const auto& [key, row] : *rows) {
            // Equal thresholds: the later row is the current dan, the earlier one the next.
            if (row->cups <= cups) {
                // The pass needs no sorted rows: with thresholds 0, 100 and 200 and 150 cups, the
                // highest reached is 100 and the lowest unreached is 200 in whatever order they
                // come.
                if (m_tableSeasonLevel == nullptr || row->cups >= m_tableSeasonLevel->cups) {
                    m_tableSeasonLevel = row;
                }
            } else if (m_tableNextSeasonLevel == nullptr || row->cups < m_tableNextSeasonLevel->cups) {
                m_tableNextSeasonLevel = row;
            }
        }
    }
    // Also reached when the table is absent; with cups below the lowest threshold the next dan is
    // still set.
    if (m_tableSeasonLevel == nullptr) {
        framework::LogComponent::LogException(nullptr, "Can't find season level with cups {0}", cups);
    }
}

std::string SeasonLevelData::name() const {
    return m_tableSeasonLevel ? app::LT::GetText(m_tableSeasonLevel->nameID) : std::string();
}

std::string SeasonLevelData::groupLevelIcon() const {
    return framework::Format("season_group_level_{0}", groupLevel());
}

}  // namespace kestrow::data
