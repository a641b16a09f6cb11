/*
 * Turns "key=value" text into typed fields of the config object. The text is split into lines,
 * each key is looked up in a constant table of names and member pointers, and a visitor converts
 * the value according to the kind of field the entry points to. A conversion that fails leaves the
 * field as it was, so one bad line does not stop the lines after it. When a key is repeated, the
 * last acceptable value wins.
 */
#include "config/local/GameConfig.h"

#include <array>
#include <limits>
#include <variant>

#include "config/format/FormatHelper.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "framework/text/Trim.h"
#include "framework/text/Utf8.h"

namespace kestrow::config {
namespace {

// An integer field that accepts only [min, max].
template <class T>
struct Ranged {
    T GameConfig::*field;
    // Bounds are 64-bit for every T, so a parsed number is compared before it is narrowed.
    std::int64_t min;
    std::int64_t max;
};

using Target =
    std::variant<bool GameConfig::*, std::string GameConfig::*, std::optional<std::string> GameConfig::*,
                 Ranged<std::int32_t>, Ranged<std::uint32_t>, Ranged<std::uint16_t>>;

struct Setting {
    std::string_view name;
    Target target;
};

template <class T>
constexpr Ranged<T> Full(T GameConfig::*field) {
    return {field, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()};
}

// Names match exactly, including case. Keep the array size equal to the number of entries: a
// surplus slot would have an empty name and a null member pointer, and a line such as "=1" would
// match it.
constexpr std::array<Setting, 17> kSettings = {{
    {"showLog", &GameConfig::showLog},
    {"maxLogCount", Full(&GameConfig::maxLogCount)},
    {"userLogType", Full(&GameConfig::userLogType)},
    {"enableWASD", &GameConfig::enableWASD},
    {"enableShield", &GameConfig::enableShield},
    {"serverIP", &GameConfig::serverIP},
    {"serverPort", Ranged<std::uint16_t>{&GameConfig::serverPort, 1, 65535}},
    {"showVersionInfo", &GameConfig::showVersionInfo},
    {"logLevel", Full(&GameConfig::logLevel)},
    {"enableProfile", &GameConfig::enableProfile},
    {"enableServerPlayer", &GameConfig::enableServerPlayer},
    {"closeTutorial", &GameConfig::closeTutorial},
    {"abServer", &GameConfig::abServer},
    {"abVersion", &GameConfig::abVersion},
    {"loadDirectlyFromStreamingAssets", &GameConfig::loadDirectlyFromStreamingAssets},
    {"orderUrlSchemes", &GameConfig::orderUrlSchemes},
    {"webUrlHosts", &GameConfig::webUrlHosts},
}};

// Compile-time constants, listed only so that an attempt to set one logs a warning instead of
// passing silently like an unknown name.
constexpr std::array<std::string_view, 6> kFixedNames = {
    "FUND_DIAMOND_EXCHANGE_RATIO", "maxUDPRetry",          "battleReconnectDisplayTime",
    "battleReconnectTimeout",      "hallReconnectTimeout", "applicationResumeCheckTime"};

// Whole text as a decimal integer with optional sign and surrounding blanks.
std::optional<std::int64_t> ParseInteger(std::string_view text) {
    std::string_view s = framework::TrimWhiteSpace(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // The limit counts digits after the sign, leading zeros included. A lone sign is rejected here
    // too.
    if (s.empty() || s.size() > 19) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char ch : s) {
        if (ch < '0' || ch > '9') {
            return std::nullopt;
        }
        // Nineteen digits can exceed the 64-bit range; such a value is out of every range here.
        const int digit = ch - '0';
        // Tested before multiplying, because signed overflow is undefined. For 9223372036854775808
        // the last step has value 922337203685477580 and digit 8; the limit is 922337203685477579,
        // so it is refused, while a final 7 passes.
        if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// Sets the field from the text; false when the text is not a value of the field.
struct Assign {
    GameConfig& config;
    std::string_view value;

    bool operator()(bool GameConfig::*field) const {
        // Tobool throws before the assignment happens, so the field keeps its old value on bad
        // text.
        try {
            config.*field = FormatHelper::Tobool(value);
            return true;
        } catch (const ParseError&) {
            return false;
        }
    }
    bool operator()(std::string GameConfig::*field) const {
        config.*field = std::string(value);
        return true;
    }
    // An empty value still engages the optional: "serverIP=" stores an empty string, which differs
    // from never having been set.
    bool operator()(std::optional<std::string> GameConfig::*field) const {
        config.*field = std::string(value);
        return true;
    }
    template <class T>
    bool operator()(const Ranged<T>& ranged) const {
        const std::optional<std::int64_t> parsed = ParseInteger(value);
        // Without the range check the cast would wrap: 70000 would become 4464 in a 16-bit field.
        if (!parsed || *parsed < ranged.min || *parsed > ranged.max) {
            return false;
        }
        config.*ranged.field = static_cast<T>(*parsed);
        return true;
    }
};

}  // namespace

void GameConfig::Create() {
    const std::optional<std::string> text = engine::ContentAssets::ReadText(kFileName);
    if (!text) {
        engine::LogWarning(std::string(kFileName) + " is missing; the built-in settings apply");
        return;
    }
    Apply(*text);
}

void GameConfig::Apply(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    // Dropping every '\r' lets files with CRLF endings split on '\n' alone.
    for (const char ch : text) {
        if (ch != '\r') {
            clean += ch;
        }
    }
    // A view into `clean`, which must stay alive and unmodified while the loop runs.
    const std::string_view whole = framework::TrimWhiteSpace(clean);
    std::size_t start = 0;
    while (start < whole.size()) {
        std::size_t end = whole.find('\n', start);
        if (end == std::string_view::npos) {
            end = whole.size();
        }
        const std::string_view line = whole.substr(start, end - start);
        // On the last line this moves past the end of the text, which ends the loop.
        start = end + 1;
        if (line.empty()) {
            continue;
        }
        const std::size_t eq = line.find('=');
        // Exactly one '=' is required, so a value cannot contain one: "a=b=c" is logged and
        // skipped whole.
        if (eq == std::string_view::npos || line.find('=', eq + 1) != std::string_view::npos) {
            engine::LogWarning("config 格式错误，错误信息：" + framework::PrintableText(line));
            continue;
        }
        SetValue(framework::TrimWhiteSpace(line.substr(0, eq)),
                 framework::TrimWhiteSpace(line.substr(eq + 1)));
    }
}

void GameConfig::SetValue(std::string_view key, std::string_view value) {
    for (const Setting& setting : kSettings) {
        if (setting.name == key) {
            if (!std::visit(Assign{*this, value}, setting.target)) {
                engine::LogWarning("config: " + std::string(key) + " cannot be \"" +
                                   framework::PrintableText(value) + "\"; it keeps its value");
            }
            return;
        }
    }
    for (const std::string_view fixed : kFixedNames) {
        if (fixed == key) {
            engine::LogWarning("config: " + std::string(key) + " is fixed and cannot be set");
            return;
        }
    }
}

// Assigns a freshly built object, so a newly added field is reset through its own initializer.
void GameConfig::ResetToDefaults() {
    *this = GameConfig();
}

}  // namespace kestrow::config
