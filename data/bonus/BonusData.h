/*
 * Holds the two sign-in bonuses as lists of day items, each pairing a config row and its reward
 * with received and current-day marks. The owner of a list fills it with SetData, which replaces
 * the items, and readers then go through const accessors. Pointers and references to items point
 * into the vector, so they must not be kept across a refill. In the monthly list the current day
 * is stored per item as a flag, while a seven-day item compares its own day with a stored day
 * number.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/util/TimeTool.h"
#include "config/rows/AccountRows.h"
#include "data/goods/GoodsFactory.h"
#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
// Declared only, as the header takes the message by reference; the source file includes the
// generated definition.
class SevenDaysBonusListReply;
}

namespace kestrow::data {

// One day of the monthly sign-in bonus.
class LoginBonusItemData {
public:
    void SetData(std::int32_t tableID, bool received, bool isOnDay);

    bool isReceived() const { return m_isReceived; }
    bool isOnDay() const { return m_isOnDay; }
    const GoodsPtr& reward() const { return m_reward; }
    const config::TableLoginBonus::RowPtr& table() const { return m_table; }
    // Reads 0 when the table has no row for the item.
    std::int32_t id() const { return m_table ? m_table->id : 0; }
    std::string title() const { return std::to_string(m_table ? m_table->day : 0); }

private:
    bool m_isReceived = false;
    bool m_isOnDay = false;
    GoodsPtr m_reward;
    config::TableLoginBonus::RowPtr m_table;
};

// The monthly sign-in bonus: the days of the server's current month, numbered by the account's
// own sign-ins.
class LoginBonusData {
public:
    void SetData(std::int32_t receivedCount, bool isTodayReceived);

    const std::vector<LoginBonusItemData>& items() const { return m_items; }
    const app::TimeRemain& refreshRemain() const { return m_refreshRemain; }
    const app::TimeRemain& nextBonusRemain() const { return m_nextBonusRemain; }
    // A negative count from the server is stored as 0.
    std::int32_t signedDays() const { return m_signedDays; }
    // Counts the table rows of the month, not the calendar's days; 0 before the first SetData.
    std::int32_t totalDays() const { return static_cast<std::int32_t>(m_items.size()); }
    // Today's day, or null. Valid until the next SetData.
    const LoginBonusItemData* todayBonus() const;
    bool hasBonusToday() const;

private:
    std::vector<LoginBonusItemData> m_items;
    app::TimeRemain m_refreshRemain;
    app::TimeRemain m_nextBonusRemain;
    std::int32_t m_signedDays = 0;
};

// One day of the seven-day bonus.
class SevenDaysBonusItemData {
public:
    // Starts with the empty reward, so an item has one to show before SetData.
    SevenDaysBonusItemData() : m_reward(GoodsFactory::Empty()) {}

    void SetData(std::int32_t id, bool isReceived, std::int32_t currentDay);
    void SetReceived() { m_isReceived = true; }

    std::int32_t id() const { return m_id; }
    bool isReceived() const { return m_isReceived; }
    const GoodsPtr& reward() const { return m_reward; }
    const config::TableSevenDaysBonus::RowPtr& table() const { return m_table; }
    std::int32_t day() const { return m_table ? m_table->day : 0; }
    bool isOnDay() const { return day() == m_currentDay; }
    // Tells only that the day has passed; a received day is overdue too, so check isReceived as
    // well to find missed ones.
    bool isOverdue() const { return day() < m_currentDay; }
    std::string title() const;

private:
    // Kept apart from the table row, because SetReceived searches by it and the row may be null.
    std::int32_t m_id = 0;
    bool m_isReceived = false;
    GoodsPtr m_reward;
    config::TableSevenDaysBonus::RowPtr m_table;
    std::int32_t m_currentDay = -1;
};

// The seven-day bonus: every day of its table, with the current day the server names.
class SevenDaysBonusData {
public:
    void SetData(const message::SevenDaysBonusListReply& msg);
    // The id is the table id, not the day number; an unknown one is logged and changes nothing.
    void SetReceived(std::int32_t id);

    const std::vector<SevenDaysBonusItemData>& items() const { return m_items; }
    const app::TimeRemain& remain() const { return m_remain; }
    bool isOutOfDate() const { return m_isOutOfDate; }
    // Valid until the next SetData.
    const SevenDaysBonusItemData* todayBonus() const;
    bool hasBonusToday() const;
    // Null when no item has that day. Items without a table row count as day 0.
    const SevenDaysBonusItemData* GetItemByDay(std::int32_t day) const;

private:
    std::vector<SevenDaysBonusItemData> m_items;
    app::TimeRemain m_remain;
    bool m_isOutOfDate = false;
};

}  // namespace kestrow::data
