/*
 * Fills a loading tip from its table row; an unknown id is logged and the values of the previous
 * tip stay.
 */
#include "data/battle/GameplayTipsData.h"

#include "config/rows/SharedRows.h"
#include "framework/log/LogComponent.h"

namespace kestrow::data {

void GameplayTipsData::SetData(std::int32_t id) {
    const auto row = config::TableGameplayTips::Get(id);
    if (row == nullptr) {
        framework::LogComponent::LogException(nullptr, "TableGameplayTips is null id={0}", id);
        return;
    }
    m_nameID = row->nameID;
    m_gameplayModeID = row->gamemode;
}

}  // namespace kestrow::data
