#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/util/Singleton.h"

namespace kestrow::config {

// Settings a build or a tester changes without touching the tables, read once at start
// from "ClientLocalConfig.txt" (key=value lines) in the packaged content folder, plus a
// few fixed constants. One per registry (the root makes it with the registry), so a new
// registry starts from the defaults. Main thread.
class GameConfig : public framework::Singleton<GameConfig> {
public:
    static constexpr std::string_view kFileName = "ClientLocalConfig.txt";

    bool showLog = false;
    std::int32_t maxLogCount = 20;
    std::int32_t userLogType = 0;
    bool enableWASD = false;
    bool enableShield = true;
    std::optional<std::string> serverIP;  // none until the file sets it
    std::uint16_t serverPort = 0;         // a setting accepts 1..65535
    bool showVersionInfo = false;
    std::uint32_t logLevel = 0xFFFF;
    bool enableProfile = false;
    // Adds a hidden mirror player to every battle; a developer switch, off unless set.
    bool enableServerPlayer = false;
    bool closeTutorial = false;
    std::string abServer = "none";
    std::string abVersion = "0";
    bool loadDirectlyFromStreamingAssets = true;
    // The server-supplied URLs the HTTP connections accept: the schemes of the order endpoint
    // and the hosts of both, comma-separated. No host is accepted until the file names one.
    std::string orderUrlSchemes = "https";
    std::string webUrlHosts;

    static constexpr float FUND_DIAMOND_EXCHANGE_RATIO = 0.05f;
    static constexpr std::int32_t maxUDPRetry = 2;
    static constexpr float battleReconnectDisplayTime = 0.0f;
    static constexpr float battleReconnectTimeout = 30.0f;
    static constexpr float hallReconnectTimeout = 10.0f;
    static constexpr float applicationResumeCheckTime = 2.0f;

    // Reads the file from the content folder and applies it; an absent file keeps the
    // current values and logs a warning. Calling it again applies the file again.
    void Create();
    // Applies the lines of a file's text.
    void Apply(std::string_view text);
    // Sets one setting by its exact name; unknown names and unparsable values change nothing.
    void SetValue(std::string_view key, std::string_view value);
    // Every setting back to its default.
    void ResetToDefaults();
};

}  // namespace kestrow::config
