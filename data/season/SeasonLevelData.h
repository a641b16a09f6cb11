#pragma once

#include <cstdint>
#include <string>

#include "config/rows/SeasonRows.h"
#include "data/goods/ResourceData.h"

namespace kestrow::data {

// The dan a cup count reaches, with the next dan. Reused by its owners: every SetData
// recomputes both rows from nothing. Row values read empty or 0 without a row.
class SeasonLevelData : public ResourceData {
public:
    void SetData(std::int32_t cups);

    std::int32_t cups() const { return m_cups; }
    const config::TableSeasonLevel::RowPtr& tableSeasonLevel() const { return m_tableSeasonLevel; }
    const config::TableSeasonLevel::RowPtr& tableNextSeasonLevel() const { return m_tableNextSeasonLevel; }

    std::int32_t id() const { return m_tableSeasonLevel ? m_tableSeasonLevel->id : 0; }
    std::string name() const override;
    std::string image() const override {
        return m_tableSeasonLevel ? m_tableSeasonLevel->image : std::string();
    }
    std::string icon() const override {
        return m_tableSeasonLevel ? m_tableSeasonLevel->icon : std::string();
    }
    std::int32_t group() const { return m_tableSeasonLevel ? m_tableSeasonLevel->group : 0; }
    std::int32_t groupLevel() const { return m_tableSeasonLevel ? m_tableSeasonLevel->groupLevel : 0; }
    std::string groupLevelIcon() const;
    std::int32_t nextSeasonLevelCups() const {
        return m_tableNextSeasonLevel ? m_tableNextSeasonLevel->cups : 0;
    }
    bool isLevelMax() const { return m_tableNextSeasonLevel == nullptr; }

private:
    std::int32_t m_cups = 0;
    config::TableSeasonLevel::RowPtr m_tableSeasonLevel;
    config::TableSeasonLevel::RowPtr m_tableNextSeasonLevel;
};

}  // namespace kestrow::data
