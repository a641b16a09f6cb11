/*
 * Registers the battle row types and parses the comma-separated numbers of a tutorial command. The
 * parser is all or nothing: it fills the output list, or logs the row, empties the list and
 * returns false.
 */
#include "config/rows/BattleRows.h"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"

namespace kestrow::config {

void RegisterBattleRows(TableRowRegistry& registry) {
    registry.Register<TableRoomRule>();
    registry.Register<TableBattleModeTips>();
    registry.Register<TableMap>();
    registry.Register<TableRespawnInfo>();
    registry.Register<TableDestructibleItem>();
    registry.Register<TableBattleDrop>();
    registry.Register<TableAnimationCfg>();
    registry.Register<TablePlayerAnimation>();
    registry.Register<TableFemaleAnimationCfg>();
    registry.Register<TableAnimationEvents>();
    registry.Register<TableSkillBuff>();
    registry.Register<TableSkillEffect>();
    registry.Register<TableSkillEffectClampValue>();
    registry.Register<TableBattleTutorialRequestCommand>();
    registry.Register<TableSummoned>();
    registry.Register<TableMotion>();
    registry.Register<TableBattleScore>();
    registry.Register<TableBattleResult>();
}

// "1, 2.5" gives {1, 2.5}. Blank text is valid and gives an empty list, so callers must test the
// result, not the size.
bool TableBattleTutorialRequestCommand::ReadCommandNumbers(std::int32_t rowId, std::string_view text,
                                                           std::vector<float>& out) {
    out.clear();
    if (text.find_first_not_of(' ') == std::string_view::npos) {
        return true;
    }
    std::size_t start = 0;
    // With <= a trailing comma still yields a last, empty part: "1," is refused, as is "1,,2".
    while (start <= text.size()) {
        std::size_t end = text.find(',', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view part = text.substr(start, end - start);
        while (!part.empty() && part.front() == ' ') {
            part.remove_prefix(1);
        }
        while (!part.empty() && part.back() == ' ') {
            part.remove_suffix(1);
        }
        float value = 0.0f;
        const auto [ptr, error] =
            std::from_chars(part.data(), part.data() + part.size(), value, std::chars_format::fixed);
        // The pointer test refuses leftovers: fixed format stops "1e3" at the e. isfinite refuses
        // "inf" and "nan", which from_chars accepts.
        if (part.empty() || error != std::errc{} || ptr != part.data() + part.size() ||
            !std::isfinite(value)) {
            engine::LogWarning(
                fmt::format("{} row {}: commandData \"{}\" holds \"{}\", which is no decimal "
                            "number: the row is refused",
                            kName, rowId, text, part));
            // Drops numbers already parsed, so no partial list escapes.
            out.clear();
            return false;
        }
        out.push_back(value);
        start = end + 1;
    }
    return true;
}

}  // namespace kestrow::config
