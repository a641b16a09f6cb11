/*
 * Turns the rules text into a QualityConfig or a short reason for refusing it. Parse checks the
 * top-level shape and hands the parts to ReadCondition and ReadRecords, which fill fresh structs
 * field by field through the Read overloads. A bad value throws BadField, which Parse turns into
 * the error text and an empty result, so a caller never gets a half-read config. Keys the code
 * does not ask for are ignored.
 */
#include "presentation/quality/QualityConfig.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace kestrow::presentation {
namespace {

using Json = nlohmann::json;

// Carries a refusal from any depth of the readers up to the catch in Parse.
struct BadField : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// An absent field keeps its default; a present one must be of the field's kind.
void Read(const Json& object, const char* name, int& out) {
    const auto it = object.find(name);
    if (it == object.end()) {
        return;
    }
    // The kind is tested first, so 5.0 is refused as a float. The range test runs on the JSON
    // value, before get<int>() could narrow it, so 3000000000 is refused instead of wrapping.
    if (!it->is_number_integer() || *it < std::numeric_limits<int>::min() ||
        *it > std::numeric_limits<int>::max()) {
        throw BadField(std::string(name) + " is not an integer");
    }
    out = it->get<int>();
}

void Read(const Json& object, const char* name, float& out) {
    const auto it = object.find(name);
    if (it == object.end()) {
        return;
    }
    // Whole numbers pass too: 1 reads as 1.0. A present null is refused, not treated as absent.
    if (!it->is_number()) {
        throw BadField(std::string(name) + " is not a number");
    }
    out = it->get<float>();
}

void Read(const Json& object, const char* name, bool& out) {
    const auto it = object.find(name);
    if (it == object.end()) {
        return;
    }
    if (!it->is_boolean()) {
        throw BadField(std::string(name) + " is not true or false");
    }
    out = it->get<bool>();
}

void Read(const Json& object, const char* name, PlayerType& out) {
    // Starting from the current value lets an absent field pass the range test and keep its
    // default.
    int value = static_cast<int>(out);
    Read(object, name, value);
    if (value < 0 || value > 3) {
        throw BadField(std::string(name) + " is not a player type (0 to 3)");
    }
    out = static_cast<PlayerType>(value);
}

PlatformCondition ReadCondition(const Json& object) {
    if (!object.is_object()) {
        throw BadField("a condition is not an object");
    }
    PlatformCondition c;
    Read(object, "lowM", c.lowM);
    Read(object, "middleM", c.middleM);
    Read(object, "highM", c.highM);
    Read(object, "lowSL", c.lowSL);
    Read(object, "HighSL", c.HighSL);
    Read(object, "SL", c.SL);
    Read(object, "PB", c.PB);
    Read(object, "ETC2", c.ETC2);
    Read(object, "GL20", c.GL20);
    return c;
}

std::vector<PlatformQualityConfig> ReadRecords(const Json& array) {
    if (!array.is_array()) {
        throw BadField("the settings records are not an array");
    }
    std::vector<PlatformQualityConfig> records;
    for (const Json& object : array) {
        if (!object.is_object()) {
            throw BadField("a settings record is not an object");
        }
        PlatformQualityConfig r;
        Read(object, "resolution", r.resolution);
        Read(object, "UISibling", r.UISibling);
        Read(object, "resolutionRatio", r.resolutionRatio);
        Read(object, "weaponDistance", r.weaponDistance);
        Read(object, "pPoolSize", r.pPoolSize);
        Read(object, "maxP", r.maxP);
        Read(object, "UIM", r.UIM);
        Read(object, "UIH", r.UIH);
        Read(object, "UIE", r.UIE);
        Read(object, "UIA", r.UIA);
        Read(object, "audioDistFactor", r.audioDistFactor);
        Read(object, "footStep", r.footStep);
        Read(object, "weaponAnim", r.weaponAnim);
        Read(object, "reload", r.reload);
        Read(object, "shaderH", r.shaderH);
        Read(object, "shaderB", r.shaderB);
        // One bad record refuses the whole list; skipping it would shift the records after it to
        // other levels.
        if (r.pPoolSize < 1 || r.maxP < 0) {
            throw BadField("pPoolSize must be at least 1 and maxP not negative");
        }
        records.push_back(r);
    }
    return records;
}

}  // namespace

const PlatformQualityConfig& QualityConfig::GetPlatformQuality(int i) const {
    // Needs at least one record: with none, last is -1 and the bounds of clamp would cross. With
    // four records, -1 gives record 0 and 7 gives record 3.
    const auto last = static_cast<int>(androidConfigs.size()) - 1;
    return androidConfigs.at(static_cast<std::size_t>(std::clamp(i, 0, last)));
}

std::optional<QualityConfig> QualityConfig::Parse(std::string_view text, std::string* error) {
    const auto fail = [&](std::string why) -> std::optional<QualityConfig> {
        if (error != nullptr) {
            *error = std::string(kPath) + ": " + std::move(why);
        }
        return std::nullopt;
    };
    // The false argument turns off parse exceptions: broken text comes back as a discarded value,
    // tested next.
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        return fail("not a JSON object");
    }
    try {
        QualityConfig config;
        const auto android = root.find("Android");
        if (android == root.end()) {
            return fail("no Android condition");
        }
        config.Android = ReadCondition(*android);
        const auto records = root.find("androidConfigs");
        if (records == root.end()) {
            return fail("no androidConfigs");
        }
        config.androidConfigs = ReadRecords(*records);
        if (config.androidConfigs.empty()) {
            return fail("androidConfigs holds no record");
        }
        // The IOS parts may be missing, but when present their fields are checked as strictly as
        // the Android ones; an empty IOSConfigs list is accepted.
        if (const auto ios = root.find("IOS"); ios != root.end()) {
            config.IOS = ReadCondition(*ios);
        }
        if (const auto ios = root.find("IOSConfigs"); ios != root.end()) {
            config.IOSConfigs = ReadRecords(*ios);
        }
        return config;
    } catch (const BadField& bad) {
        return fail(bad.what());
    }
}

}  // namespace kestrow::presentation
