/*
 * Builds the day lists of the monthly and seven-day sign-in bonuses by joining server progress
 * with the config tables. Each SetData restarts its countdowns from the server's time, clears the
 * old days and adds one item per matching table row. The questions about today are then answered
 * by searching those items, so they give null or false until a list has been filled.
 */
#include "data/bonus/BonusData.h"

#include <algorithm>

#include "LoginBonus.pb.h"
#include "app/text/LT.h"
#include "app/util/TimeTool.h"
#include "data/base/ServerClock.h"
#include "framework/log/LogComponent.h"
#include "framework/util/DateTime.h"

namespace kestrow::data {

using framework::LogComponent;

// An id without a table row leaves a null table and the empty reward, and the id and title then
// fall back to 0.
void LoginBonusItemData::SetData(std::int32_t tableID, bool received, bool isOnDay) {
    m_table = config::TableLoginBonus::Get(tableID);
    m_isReceived = received;
    m_isOnDay = isOnDay;
    m_reward = m_table
                   ? GoodsFactory::Create(m_table->rewardType, m_table->rewardSubType, m_table->rewardAmount)
                   : GoodsFactory::Empty();
}

// Days are numbered by the account's sign-ins, not by the calendar.
void LoginBonusData::SetData(std::int32_t receivedCount, bool isTodayReceived) {
    m_items.clear();
    // One reading serves both countdowns and the month filter, so they cannot fall on different
    // sides of midnight.
    const framework::DateTime now = ServerNowUtc();
    m_refreshRemain.SetRemain(app::TimeTool::GetNextMonthRemain(now));
    m_nextBonusRemain.SetRemain(app::TimeTool::GetNextDayRemain(now));
    if (receivedCount < 0) {
        // Read as "none signed", so today's bonus stays claimable.
        LogComponent::LogException(nullptr, "LoginBonus received count {0} is negative: read as 0",
                                   receivedCount);
        receivedCount = 0;
    }
    m_signedDays = receivedCount;
    const int month = now.Month();
    // With 4 days received and today's still open, days 1 to 4 are marked received and day 5 is
    // today; once today's is taken, 5 are received and day 5 stays today. The sum is made in 64
    // bits so that the largest count cannot overflow.
    const std::int64_t today = isTodayReceived ? receivedCount : static_cast<std::int64_t>(receivedCount) + 1;
    const auto* rows = config::TableLoginBonus::GetIntAll();
    if (rows == nullptr) {
        return;
    }
    for (const auto& [id, row] : *rows) {
        if (row->month == month) {
            m_items.emplace_back().SetData(id, row->day <= receivedCount, row->day == today);
        }
    }
}

const LoginBonusItemData* LoginBonusData::todayBonus() const {
    const auto it = std::ranges::find_if(m_items, &LoginBonusItemData::isOnDay);
    return it != m_items.end() ? &*it : nullptr;
}

// False as well when no row matches today, for example when the sign-ins have passed the month's
// last row.
bool LoginBonusData::hasBonusToday() const {
    const LoginBonusItemData* today = todayBonus();
    return today != nullptr && !today->isReceived();
}

void SevenDaysBonusItemData::SetData(std::int32_t id, bool isReceived, std::int32_t currentDay) {
    m_id = id;
    m_isReceived = isReceived;
    m_currentDay = currentDay;
    m_table = config::TableSevenDaysBonus::Get(id);
    // The id and flags are already stored, so the item can still be found by id; its day reads as
    // 0.
    if (!m_table) {
        LogComponent::LogException(nullptr, "TableSevenDaysBonus is null id : {0}", id);
        m_reward = GoodsFactory::Empty();
        return;
    }
    m_reward = GoodsFactory::Create(m_table->rewardType, m_table->rewardSubType, m_table->rewardAmount);
}

std::string SevenDaysBonusItemData::title() const {
    return app::LT::GetText("DAILY_MONTHLY_BONUS_DAYN", {day()});
}

void SevenDaysBonusData::SetData(const message::SevenDaysBonusListReply& msg) {
    m_remain.SetRemain(app::TimeTool::GetNextDayRemain(ServerNowUtc()));
    m_isOutOfDate = msg.currentid() < 1;
    m_items.clear();
    // Stays -1 when the bonus is out of date, so the days are still listed but a day of 0 or more
    // is neither current nor overdue.
    std::int32_t currentDay = -1;
    if (!m_isOutOfDate) {
        const auto current = config::TableSevenDaysBonus::Get(msg.currentid());
        if (!current) {
            LogComponent::LogException(nullptr, "TableSevenDaysBonus Current Day id {0} is null",
                                       msg.currentid());
            // The list is already cleared, so an unknown current id leaves no days and no bonus
            // today.
            return;
        }
        currentDay = current->day;
    }
    const auto* rows = config::TableSevenDaysBonus::GetIntAll();
    if (rows == nullptr) {
        return;
    }
    for (const auto& [id, row] : *rows) {
        const bool received = std::ranges::find(msg.receivedlist(), id) != msg.receivedlist().end();
        m_items.emplace_back().SetData(id, received, currentDay);
    }
}

// Marks the day in the present list only; the next SetData rebuilds the marks from the server's
// received list.
void SevenDaysBonusData::SetReceived(std::int32_t id) {
    const auto it = std::ranges::find(m_items, id, &SevenDaysBonusItemData::id);
    if (it == m_items.end()) {
        LogComponent::LogException(nullptr, "SevenDaysBonus Receive item id {0} is null", id);
        return;
    }
    it->SetReceived();
}

const SevenDaysBonusItemData* SevenDaysBonusData::todayBonus() const {
    const auto it = std::ranges::find_if(m_items, &SevenDaysBonusItemData::isOnDay);
    return it != m_items.end() ? &*it : nullptr;
}

bool SevenDaysBonusData::hasBonusToday() const {
    const SevenDaysBonusItemData* today = todayBonus();
    // An out-of-date bonus never counts as claimable, whatever its items say.
    return !m_isOutOfDate && today != nullptr && !today->isReceived();
}

const SevenDaysBonusItemData* SevenDaysBonusData::GetItemByDay(std::int32_t day) const {
    const auto it = std::ranges::find(m_items, day, &SevenDaysBonusItemData::day);
    return it != m_items.end() ? &*it : nullptr;
}

}  // namespace kestrow::data
