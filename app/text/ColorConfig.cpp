/*
 * Finds text colours by row id in the colour table or by name in a constant list of hex codes.
 * Both lookups fall back to white, so callers need no error path.
 */
#include "app/text/ColorConfig.h"

#include <string>

#include "config/rows/SharedRows.h"
#include "engine/Log.h"

namespace kestrow::app {

namespace {

struct NamedCode {
    std::string_view name;
    std::string_view code;
};

constexpr NamedCode kCodes[] = {
    {"None", "#FFFFFF"},    {"white1", "#e4f9fe"},  {"white2", "#e4f9fe"},  {"white3", "#9ea5ab"},
    {"white4", "#929b9d"},  {"white5", "#6f7274"},  {"yellow1", "#fffadb"}, {"yellow2", "#ffde00"},
    {"yellow3", "#db9c21"}, {"yellow4", "#ff9001"}, {"yellow5", "#ffa21d"}, {"yellow6", "#90611d"},
    {"blue1", "#97afc2"},   {"blue2", "#677a8c"},   {"blue3", "#96d7f3"},   {"blue4", "#3e5464"},
    {"blue5", "#47fcfe"},   {"blue6", "#d5ebf8"},   {"red1", "#f2aa9f"},    {"red2", "#cf2c29"},
    {"red3", "#f37474"},    {"red4", "#fb4925"},    {"red5", "#c63647"},    {"red6", "#8f473e"},
    {"red7", "#9f7676"},    {"green1", "#50e46a"},  {"green2", "#50e46a"},  {"green3", "#327974"},
};

}  // namespace

engine::Color ColorConfig::Row(int id) {
    if (const auto row = config::TableTextColor::Get(id)) {
        return row->value;
    }
    // Missing ids are not remembered here, so every further lookup of the same id reaches this
    // warning again.
    engine::LogWarning("ColorConfig: no TableTextColor row " + std::to_string(id) + "; white is used");
    return engine::Color{1.0f, 1.0f, 1.0f, 1.0f};
}

// Scans the list from the top. The view returned points at a string literal, so it stays valid
// after the call: "red2" gives "#cf2c29", while "Red2" matches nothing and gives the fallback.
std::string_view ColorConfig::GetColorCode(std::string_view name) {
    for (const NamedCode& entry : kCodes) {
        if (entry.name == name) {
            return entry.code;
        }
    }
    return "#ffffff";
}

}  // namespace kestrow::app
