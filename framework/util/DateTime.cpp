#include "framework/util/DateTime.h"

#include <date/date.h>

#include <ctime>
#include <mutex>

namespace kestrow::framework {

namespace {

constexpr date::sys_days kTickZero = date::sys_days{date::year{1} / 1 / 1};

struct ClockSettings {
    std::mutex lock;
    DateTime::WallClock clock;
    std::optional<std::chrono::minutes> localOffset;
};

ClockSettings& Settings() {
    static auto* s_settings = new ClockSettings();
    return *s_settings;
}

date::year_month_day CivilDate(std::int64_t ticks) {
    return date::year_month_day{kTickZero + date::days{ticks / DateTime::kTicksPerDay}};
}

std::chrono::system_clock::time_point ReadWallClock() {
    ClockSettings& settings = Settings();
    std::lock_guard lock(settings.lock);
    return settings.clock ? settings.clock() : std::chrono::system_clock::now();
}

}  // namespace

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : m_kind(kind) {
    const date::sys_days days{date::year{year} / month / day};
    m_ticks = (days - kTickZero).count() * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
              second * kTicksPerSecond + millisecond * kTicksPerMillisecond;
}

DateTime DateTime::FromUnixMilliseconds(std::int64_t milliseconds, DateTimeKind kind) {
    return DateTime(kUnixEpochTicks + milliseconds * kTicksPerMillisecond, kind);
}

int DateTime::Year() const {
    return static_cast<int>(CivilDate(m_ticks).year());
}
int DateTime::Month() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(m_ticks).month()));
}
int DateTime::Day() const {
    return static_cast<int>(static_cast<unsigned>(CivilDate(m_ticks).day()));
}

DateTime DateTime::ToLocalTime() const {
    if (m_kind == DateTimeKind::Local) {
        return *this;
    }
    std::optional<std::chrono::minutes> fixed;
    {
        ClockSettings& settings = Settings();
        std::lock_guard lock(settings.lock);
        fixed = settings.localOffset;
    }
    std::int64_t offsetTicks;
    if (fixed) {
        offsetTicks = fixed->count() * kTicksPerMinute;
    } else {
        const std::time_t seconds = static_cast<std::time_t>((m_ticks - kUnixEpochTicks) / kTicksPerSecond);
        std::tm local{};
        localtime_r(&seconds, &local);
        offsetTicks = static_cast<std::int64_t>(local.tm_gmtoff) * kTicksPerSecond;
    }
    return DateTime(m_ticks + offsetTicks, DateTimeKind::Local);
}

DateTime DateTime::UtcNow() {
    const auto since = ReadWallClock().time_since_epoch();
    const auto ticks =
        std::chrono::duration_cast<std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>>(since);
    return DateTime(kUnixEpochTicks + ticks.count(), DateTimeKind::Utc);
}

DateTime DateTime::Now() {
    return UtcNow().ToLocalTime();
}

void DateTime::SetWallClock(WallClock clock) {
    ClockSettings& settings = Settings();
    std::lock_guard lock(settings.lock);
    settings.clock = std::move(clock);
}

void DateTime::SetLocalOffset(std::optional<std::chrono::minutes> offset) {
    ClockSettings& settings = Settings();
    std::lock_guard lock(settings.lock);
    settings.localOffset = offset;
}

}  // namespace kestrow::framework
