#pragma once
// The quality rules asset ("Preload/QualityConfig"): the device-test thresholds and one settings
// record per engine quality level, as JSON text.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "presentation/quality/Quality.h"

namespace kestrow::presentation {

struct PlatformCondition {
    int lowM = 0;
    int middleM = 0;
    int highM = 0;
    int lowSL = 0;
    int HighSL = 0;
    bool SL = false;
    bool PB = false;
    bool ETC2 = false;
    bool GL20 = false;
};

struct PlatformQualityConfig {
    bool resolution = false;
    bool UISibling = false;
    float resolutionRatio = 0.0f;
    float weaponDistance = 0.0f;
    int pPoolSize = 5;
    int maxP = 30;
    int UIM = 0;
    bool UIH = false;
    bool UIE = false;
    float UIA = 0.0f;
    float audioDistFactor = 1.0f;
    PlayerType footStep = PlayerType::All;
    PlayerType weaponAnim = PlayerType::All;
    PlayerType reload = PlayerType::All;
    int shaderH = 0;
    int shaderB = 0;
};

struct QualityConfig {
    static constexpr std::string_view kPath = "Preload/QualityConfig";

    PlatformCondition Android;
    std::vector<PlatformQualityConfig> androidConfigs;  // never empty once read
    PlatformCondition IOS;
    std::vector<PlatformQualityConfig> IOSConfigs;

    const PlatformCondition& GetCondition() const { return Android; }
    const std::vector<PlatformQualityConfig>& GetPlatformQualities() const { return androidConfigs; }
    // The record of engine level i, or the last record when i is beyond them.
    const PlatformQualityConfig& GetPlatformQuality(int i) const;

    // Nothing for text that is not a rules asset (`error` says why): not JSON, no `Android`
    // condition, no settings record, or a field of the wrong kind or out of range.
    static std::optional<QualityConfig> Parse(std::string_view text, std::string* error = nullptr);
};

}  // namespace kestrow::presentation
