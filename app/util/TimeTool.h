#pragma once
// Conversions between the Unix epoch, milliseconds, seconds and dates; the date texts; the
// countdowns to the next daily and monthly reset on the hall server's clock; and the
// countdown and count-up objects that hall data models hold.

#include <chrono>
#include <cstdint>
#include <string>

#include "framework/util/DateTime.h"

namespace kestrow::app {

class TimeRemain;

class TimeTool {
public:
    static constexpr std::int64_t millisecondToTicksRatio = 10'000;
    static constexpr std::int64_t secondToTicksRatio = 10'000'000;
    static constexpr framework::DateTime timeStampZero{framework::DateTime::kUnixEpochTicks,
                                                       framework::DateTimeKind::Utc};

    // Local time minus UTC, now, in the zone of the engine's clock.
    static std::chrono::seconds timeZoneOffset();
    // The Unix epoch plus `timeStamp` milliseconds (UTC).
    static framework::DateTime ToDateTime(std::int64_t timeStamp);
    // "y/M/d" without leading zeros.
    static std::string DateString(const framework::DateTime& date);
    // "yyyy/MM/dd HH:mm:ss".
    static std::string DateTimeString(const framework::DateTime& date);
    // Whole seconds from the epoch to the wall clock's UTC now. 64-bit: a 32-bit message field
    // narrows it where it is filled.
    static std::int64_t UnixUtcNow();
    // The hours component of the zone's offset from UTC now (sign kept, minutes dropped).
    static int TimeZoneOffset();
    static framework::DateTime UtcToLocal(const framework::DateTime& utc);
    // A countdown of `seconds` starting now (a double is narrowed to float).
    static TimeRemain GetRemain(float seconds);
    static TimeRemain GetRemain(double seconds);
    // At least two digits.
    static std::string GetSecondsString(int seconds);
    static std::string GetMinutesString(int minutes);
    // seconds x 1000 in float, rounded to the nearest integer, halves to even.
    static int ToMillSeconds(float seconds);
    static float ToSeconds(std::int64_t millSeconds);
    static float ToSeconds(int millSeconds) { return ToSeconds(static_cast<std::int64_t>(millSeconds)); }
    // seconds x 10,000,000 in float, truncated.
    static std::int64_t ToTicks(float seconds);

    // Reset times on the hall server's clock, from `now`: the server's UTC now as the client's
    // own server clock has it (net::GameTimer::ServerTimeUTC). `staticDay` is 1 to 28 (a day of
    // every month), `staticHour` 0 to 23; others throw std::out_of_range.
    // 00:00 UTC of day `staticDay` of this month, or of the next month once that day has come.
    static framework::DateTime GetNearestFutureDayTime(int staticDay, const framework::DateTime& now);
    static float GetNearestFutureDayRemain(int staticDay, const framework::DateTime& now);
    // `staticHour`:00 UTC today, or tomorrow once that hour has come.
    static framework::DateTime GetNearestFutureHourTime(int staticHour, const framework::DateTime& now);
    static float GetNearestFutureHourRemain(int staticHour, const framework::DateTime& now);
    // Seconds to the server's next UTC midnight.
    static float GetNextDayRemain(const framework::DateTime& now) {
        return GetNearestFutureHourRemain(0, now);
    }
    // Seconds to 00:00 UTC of the first day of the server's next month.
    static float GetNextMonthRemain(const framework::DateTime& now) {
        return GetNearestFutureDayRemain(1, now);
    }
    // Days of the server's current UTC month.
    static int GetMonthDays(const framework::DateTime& now);
};

// A countdown on the engine's game time (scaled, read at the start of the frame).
class TimeRemain {
public:
    TimeRemain() = default;
    explicit TimeRemain(float remain) { SetRemain(remain); }

    void SetRemain(float remain);
    void SetRemainMills(std::int64_t remainMills) { SetRemain(static_cast<float>(remainMills) * 0.001f); }

    // Seconds left, never below 0.
    float remain() const;
    // "HH:mm:ss" with hours not limited to 24.
    std::string timeText() const;
    // Days left, rounded up.
    int days() const;
    // The span of `remain` in one, two or three units, largest first.
    std::string stdText() const;
    std::string duoText() const;
    std::string triText() const;
    // The localised "N days" text of `days`.
    std::string daysText() const;

private:
    float m_start = 0.0f;
    float m_remain = 0.0f;
};

// Counts up from a value on the engine's game time.
class TimeElapse {
public:
    TimeElapse() = default;
    explicit TimeElapse(float elapse) { SetElapse(elapse); }
    explicit TimeElapse(std::int64_t elapseMillis) { SetElapse(elapseMillis); }

    void SetElapse(float elapse);
    void SetElapse(std::int64_t elapseMills) { SetElapse(static_cast<float>(elapseMills) * 0.001f); }

    // Seconds elapsed, never below 0.
    float elapse() const;
    // The span of `elapse` in one, two or three units, largest first.
    std::string stdText() const;
    std::string duoText() const;
    std::string triText() const;

private:
    float m_start = 0.0f;
    float m_elaspe = 0.0f;
};

}  // namespace kestrow::app
