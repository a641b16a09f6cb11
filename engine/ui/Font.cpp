/*
 * Turns a JSON font record into a Font whose numbers lie in fixed ranges. Load reads the asset
 * text, hands it to Parse and logs the reason for a failure, so its caller gets either a complete
 * shared record or null. Parse starts from a default Font, overwrites the members it finds and
 * gives up at the first bad one.
 */
#include "engine/ui/Font.h"

#include <nlohmann/json.hpp>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace kestrow::engine::ui {

namespace {
bool Fail(std::string* error, std::string message) {
    if (error != nullptr) {
        *error = std::move(message);
    }
    return false;
}

// A number member within [lo, hi], or the default when absent.
template <class T>
bool ReadNumber(const nlohmann::json& j, const char* key, T lo, T hi, T& out, std::string* error) {
    const auto it = j.find(key);
    if (it == j.end()) {
        return true;
    }
    if (!it->is_number()) {
        return Fail(error, std::string("font: \"") + key + "\" is not a number");
    }
    const double v = it->get<double>();
    // Written as a negated range test so that a NaN, which fails both comparisons, is refused too.
    if (!(v >= static_cast<double>(lo) && v <= static_cast<double>(hi))) {
        return Fail(error, std::string("font: \"") + key + "\" is out of range");
    }
    // The range is checked before this cast, which drops the fraction for an int: a fontSize of
    // 12.7 becomes 12.
    out = static_cast<T>(v);
    return true;
}
}  // namespace

std::optional<Font> Font::Parse(std::string_view json, std::string* error) {
    // With exceptions off, broken JSON comes back as a discarded value, which the next test
    // catches.
    const nlohmann::json j = nlohmann::json::parse(json, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Fail(error, "font: not a JSON object");
        return std::nullopt;
    }
    Font font;
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || name->get_ref<const std::string&>().empty()) {
        Fail(error, "font: no name");
        return std::nullopt;
    }
    font.name = name->get<std::string>();
    if (!ReadNumber(j, "fontSize", 1, 1000, font.fontSize, error) ||
        !ReadNumber(j, "advance", 0.0f, 10.0f, font.advance, error) ||
        !ReadNumber(j, "lineHeight", 0.0f, 10.0f, font.lineHeight, error)) {
        return std::nullopt;
    }
    return font;
}

FontPtr Font::Load(std::string_view logicalPath) {
    const auto text = ContentAssets::ReadText(logicalPath);
    if (!text) {
        LogError("Font not found: " + std::string(logicalPath));
        return nullptr;
    }
    std::string error;
    auto font = Parse(*text, &error);
    if (!font) {
        LogError(std::string(logicalPath) + ": " + error);
        return nullptr;
    }
    return std::make_shared<const Font>(std::move(*font));
}

}  // namespace kestrow::engine::ui
