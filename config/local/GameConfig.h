#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrow::config {

// Settings a build or a tester changes without touching the tables, read once at start
// from "ClientLocalConfig.txt" (key=value lines) in the packaged content folder, plus a
// few fixed constants. Main thread; all members static.
class GameConfig {
public:
    static constexpr std::string_view kFileName = "ClientLocalConfig.txt";

    static inline bool showLog = false;
    static inline std::int32_t maxLogCount = 20;
    static inline std::int32_t userLogType = 0;
    static inline bool enableWASD = false;
    static inline bool enableShield = true;
    static inline std::optional<std::string> serverIP;  // none until the file sets it
    static inline std::uint16_t serverPort = 0;         // a setting accepts 1..65535
    static inline bool showVersionInfo = false;
    static inline std::uint32_t logLevel = 0xFFFF;
    static inline bool enableProfile = false;
    // Adds a hidden mirror player to every battle; a developer switch, off unless set.
    static inline bool enableServerPlayer = false;
    static inline bool closeTutorial = false;
    static inline std::string abServer = "none";
    static inline std::string abVersion = "0";
    static inline bool loadDirectlyFromStreamingAssets = true;
    // The server-supplied URLs the HTTP connections accept: the schemes of the order endpoint
    // and the hosts of both, comma-separated. No host is accepted until the file names one.
    static inline std::string orderUrlSchemes = "https";
    static inline std::string webUrlHosts;

    static constexpr float FUND_DIAMOND_EXCHANGE_RATIO = 0.05f;
    static constexpr std::int32_t maxUDPRetry = 2;
    static constexpr float battleReconnectDisplayTime = 0.0f;
    static constexpr float battleReconnectTimeout = 30.0f;
    static constexpr float hallReconnectTimeout = 10.0f;
    static constexpr float applicationResumeCheckTime = 2.0f;

    // Reads the file from the content folder and applies it; an absent file keeps the
    // current values and logs a warning. Calling it again applies the file again.
    static void Create();
    // Applies the lines of a file's text.
    static void Apply(std::string_view text);
    // Sets one setting by its exact name; unknown names and unparsable values change nothing.
    static void SetValue(std::string_view key, std::string_view value);
    // Every setting back to its default (tests and a fresh start).
    static void ResetToDefaults();

private:
    GameConfig() = delete;
};

}  // namespace kestrow::config
