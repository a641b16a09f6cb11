// The headless client: parses the command line, builds the client (app::Client, the composition
// root) and runs the frame loop until the application quits or the frame budget ends.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "BundleKey.h"
#include "app/assets/AssetLoaderSources.h"
#include "app/assets/ResourceManager.h"
#include "app/assets/ResourcesController.h"
#include "config/table/TableManager.h"
#include "diagnostics/ModuleTest.h"
#include "diagnostics/VersionInfo.h"
#include "engine/Application.h"
#include "engine/AsciiText.h"
#include "engine/Clock.h"
#include "engine/Component.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/FolderLock.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/UiSnapshot.h"
#include "framework/events/EventManager.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "presentation/audio/AudioManager.h"
#include "shell/Client.h"
#include "shell/run/PlayBattle.h"
#include "shell/run/PlayQuick.h"
#include "shell/run/PlayTeach.h"
#include "shell/run/RunLockstep.h"

namespace {

using namespace kestrow;

// Carries the command line's choices from the parser to main. Each row of kOptions has a function
// that checks one value and writes it into this struct, and ParseCommandLine walks the arguments
// through those rows. Main then copies the fields into the engine's configuration and the client's
// start-up settings, runs the frame loop and prints the tallies. An empty optional means the
// option was not given, so main leaves the device's or the engine's own value in place. The signal
// flag and the exit code are the state that outside events change while the run goes on.
struct Options {
    std::filesystem::path content;
    std::filesystem::path uiSnapshot;
    std::filesystem::path configFile;
    std::string assetServer;
    std::optional<std::pair<std::string, std::uint16_t>> accountServer;
    // An index into the account kinds the --login row lists, 0 to 2.
    std::optional<int> login;
    std::vector<app::TimedPress> presses;
    std::vector<app::TimedDrag> drags;
    // The three play fields hold a number of battle frames. Any one of them being set makes this a
    // driven run, which main gives a hand-moved clock.
    std::optional<int> playQuick;
    std::optional<int> playTeach;
    std::optional<int> playBattle;
    // Feeds both the play choices and, in a driven run, the engine's own draws.
    std::uint64_t seed = 1;
    std::filesystem::path snapshots;
    // This and playSkills only vary the quick battle: the --play row sets them together with
    // playQuick.
    bool playFight = false;
    bool playSkills = false;
    // Three states: on, off, or not given, which leaves the switch stored by an earlier run as it
    // is.
    std::optional<bool> versionOverlay;
    std::vector<app::TimedKey> keys;
    std::optional<int> screenWidth;
    std::optional<int> screenHeight;
    std::optional<float> dpi;
    std::optional<std::string> systemLanguage;
    std::optional<int> memoryMb;
    std::optional<engine::NetworkReachability> network;
    std::optional<float> battery;
    std::optional<engine::Rect> safeArea;
    std::optional<engine::ScreenOrientation> orientation;
    engine::RunLimits limits;
    int fps = 30;
    // A sum of the bits --log-level explains: 3 is exception (1) plus error (2), and 7 would add
    // warnings.
    unsigned logMask = 3;
};

// Reads a number only if the whole text is one: "30" gives 30, while "30fps", " 30", "+30" and ""
// give nothing. A value that does not fit T gives nothing too, and so does a minus sign for an
// unsigned T. The reading does not depend on the locale.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    int base = 10;
    if constexpr (std::is_integral_v<T>) {
        // The prefix is cut by hand because from_chars does not take one in base 16. "0x1F"
        // becomes "1F" and reads as 31. A bare "0x" is too short for this branch, so it reads as 0
        // with an "x" left over and is refused below.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            text.remove_prefix(2);
            base = 16;
        }
    }
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    // The floating-point overload has no base argument, so the choice has to be made at compile
    // time.
    if constexpr (std::is_integral_v<T>) {
        result = std::from_chars(text.data(), end, value, base);
    } else {
        result = std::from_chars(text.data(), end, value);
    }
    // Stopping before the end means there were characters left that do not belong to the number,
    // which is as bad as no number at all.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// What the run's bus did with each event of its table, for the run coverage: each name with a count
// not zero, quoted (a name may end in a blank), then its sends, the sends some handler heard, its
// registrations and the handler calls it made.
void PrintEventTally(const framework::EventManager& bus) {
    // The names live in the table, so without one there is nothing to label the counts with and no
    // line is printed.
    const framework::EventTable* table = bus.table();
    if (table == nullptr) {
        return;
    }
    std::string line = "kestrow: events";
    // Starts as a blank and turns into a comma once the first entry is written, so skipped rows
    // never leave a stray comma.
    const char* separator = " ";
    const auto tallies = bus.tallies();
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        // Tally i belongs to row i of the table; the name below relies on the two lists having the
        // same order.
        const framework::EventTally& t = tallies[i];
        // An event with a registration but no send still shows, for example as "Name" 0/0/1/0,
        // which tells a handler that waited in vain from an event nobody touched.
        if (t.sent == 0 && t.registered == 0) {
            continue;
        }
        line += fmt::format("{}\"{}\" {}/{}/{}/{}", separator, table->rows()[i].name, t.sent, t.heard,
                            t.registered, t.reached);
        separator = ", ";
    }
    // The line goes out as an argument, not as the format, so a percent sign in an event name
    // prints as it is.
    std::printf("%s\n", line.c_str());
}

// What the run's sound manager played, by sound id in id order, each with its count: the sounds a
// run reached show here and nowhere else.
std::string SoundTally(const presentation::AudioManager* audio) {
    // The line is returned, not printed, because main must collect it before the shutdown but
    // print it after the frame count. Sound 12 played twice and sound 40 once give "kestrow:
    // sounds played 12 x2, 40 x1".
    std::string line = "kestrow: sounds played";
    const char* separator = " ";
    // Without a sound manager the heading alone comes back, the same as for a run that played
    // nothing.
    if (audio != nullptr) {
        for (const auto& [id, count] : audio->playedById()) {
            line += fmt::format("{}{} x{}", separator, id, count);
            separator = ", ";
        }
    }
    return line;
}

// The exit code once everything was printed: a report that never reached stdout (a full disk, a
// closed pipe) is a failure, not a success.
int FinishStdout(int exitCode) {
    // The flush pushes out what is still buffered; ferror also catches a write that failed earlier
    // in the run, which a later flush that succeeds would hide.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("kestrow: cannot write to stdout\n", stderr);
        // A code that already tells of a failure is kept; only a success turns into 1.
        return exitCode == 0 ? 1 : exitCode;
    }
    return exitCode;
}

// One row per option: the usage text, the parser and the check of its value come from here.
struct Option {
    std::string_view name;
    std::string_view alias;  // a short spelling, or empty
    std::string_view value;  // what the value is, for the usage text; empty for a switch
    std::string_view help;
    bool (*apply)(Options& options, std::string_view value);  // false: a bad value; none for --help
};

// The lambdas capture nothing, so they convert to plain function pointers and the table can be
// constexpr. An apply function may leave a refused value in its field, because ParseCommandLine
// drops the whole Options once one returns false. A repeated option replaces its earlier value,
// except for the timed presses, typings, drags and keys, which add up, and --play, whose modes
// fill separate fields.
constexpr Option kOptions[] = {
    {"--help", "-h", "", "show this text and exit", nullptr},
    {"--content", "", "DIR", "content folder (read-only assets)",
     [](Options& o, std::string_view v) {
         // An empty value passes and counts as no content folder, whereas the file options refuse
         // one.
         o.content = std::string(v);
         return true;
     }},
    {"--config", "", "FILE", "local configuration file (default: the content folder's)",
     [](Options& o, std::string_view v) {
         o.configFile = std::string(v);
         return !v.empty();
     }},
    {"--asset-server", "", "URL", "remote asset server root (default: none)",
     [](Options& o, std::string_view v) {
         o.assetServer = std::string(v);
         return true;
     }},
    {"--account-server", "", "HOST:PORT", "account server to log in at (default: the local configuration's)",
     [](Options& o, std::string_view v) {
         // The last colon splits host from port, so a host may hold colons itself: "::1:8080"
         // gives host "::1" and port 8080. A colon in first place would mean an empty host.
         const auto colon = v.rfind(':');
         if (colon == std::string_view::npos || colon == 0) {
             return false;
         }
         const auto port = ParseNumber<int>(v.substr(colon + 1));
         // Checked while still an int, so the cast to 16 bits below cannot cut anything off.
         if (!port || *port < 1 || *port > 65535) {
             return false;
         }
         o.accountServer.emplace(std::string(v.substr(0, colon)), static_cast<std::uint16_t>(*port));
         return true;
     }},
    {"--login", "", "KIND",
     "press this account's button on the login screen: anonymous, games-service or social",
     [](Options& o, std::string_view v) {
         // The account kinds in their order on the screen.
         static constexpr std::string_view kKinds[] = {"anonymous", "games-service", "social"};
         for (int kind = 0; kind < 3; ++kind) {
             if (v == kKinds[kind]) {
                 // The position in the list is the value the client gets: "social" gives 2.
                 // Reordering the names would change which account a run logs in with.
                 o.login = kind;
                 return true;
             }
         }
         return false;
     }},
    {"--press", "", "PATH@SECONDS",
     "at that run time touch the centre of the first active UI object the path names (object names "
     "joined by /, the object's own last); SECONDS as battle+S counts from entering the battle, as "
     "home+S from home first showing alone; repeatable",
     [](Options& o, std::string_view v) {
         auto press = app::ParseTimedPress(v);
         if (press) {
             o.presses.push_back(std::move(*press));
         }
         return press.has_value();
     }},
    {"--type", "", "PATH@SECONDS=TEXT",
     "at that run time press the text field the path names as --press does and, once it has the "
     "keyboard, type TEXT into it; repeatable",
     [](Options& o, std::string_view v) {
         // Typings share the list with plain presses, so both keep their command line order in it.
         auto press = app::ParseTimedTyping(v);
         if (press) {
             o.presses.push_back(std::move(*press));
         }
         return press.has_value();
     }},
    {"--drag", "", "PATH@SECONDS:DX,DY[:HOLD]",
     "at that run time touch the object as --press does (at its centre, or where something covers that, "
     "at its free point nearest the centre), move the finger DX, DY pixels over 0.2 s, hold it until "
     "HOLD seconds after the touch (1) and lift it; repeatable",
     [](Options& o, std::string_view v) {
         auto drag = app::ParseTimedDrag(v);
         if (drag) {
             o.drags.push_back(std::move(*drag));
         }
         return drag.has_value();
     }},
    {"--play", "", "quick[:N]|summoned[:N]|fight|skills|teach[:N]|battle[:N]",
     "from home press the quick battle, stay N frames in the battle (300), leave it and end the run in "
     "the hall (summoned: the same, against the battle server's summoned objects); fight: hold the fire "
     "button in the battle until the server ends it, and end the run back in the hall; skills: raise the "
     "sight, press the skill buttons and hold and put down the riot shield until the server ends the "
     "battle; teach: from the novice choice press new soldier, play the teaching battle until it reports "
     "its end or N frames (3000), leave it and end the run in the hall; battle: from home play the quick "
     "battle as a player until the server ends it (N battle frames at most, 9000, then exit code 1), see "
     "the result screens through and end the run in the hall; a failure box on the way ends the run with "
     "exit code 1",
     [](Options& o, std::string_view v) {
         // The colon in the prefix test keeps a longer word such as "battles" from passing as this
         // mode.
         if (v == "battle" || v.starts_with("battle:")) {
             // The bare word takes the default; "battle:600" replaces it with 600 below, and
             // "battle:0" or "battle:" is refused.
             o.playBattle = app::PlayBattleSettings::kDefaultBattleFrames;
             if (v == "battle") {
                 return true;
             }
             const auto n = ParseNumber<int>(v.substr(std::string_view("battle:").size()));
             o.playBattle = n;
             return n && *n > 0;
         }
         if (v == "teach" || v.starts_with("teach:")) {
             o.playTeach = app::PlayTeach::kDefaultBattleFrames;
             if (v == "teach") {
                 return true;
             }
             const auto n = ParseNumber<int>(v.substr(std::string_view("teach:").size()));
             o.playTeach = n;
             return n && *n > 0;
         }
         // This mode and skills take no frame count: "fight:100" matches neither word and falls
         // through to the last prefix test, which refuses it.
         if (v == "fight") {
             o.playQuick = app::PlayQuick::kDefaultBattleFrames;
             o.playFight = true;
             return true;
         }
         if (v == "skills") {
             o.playQuick = app::PlayQuick::kDefaultBattleFrames;
             o.playSkills = true;
             return true;
         }
         // Both words leave the same options behind; nothing here records which of them was given.
         if (v == "quick" || v == "summoned") {
             o.playQuick = app::PlayQuick::kDefaultBattleFrames;
             return true;
         }
         // Anything that is not "quick:" is tried as "summoned:", so the one test below also turns
         // away every unknown mode. "quick:120" leaves "120" and gives 120 frames.
         const std::string_view prefix = v.starts_with("quick:") ? "quick:" : "summoned:";
         if (!v.starts_with(prefix)) {
             return false;
         }
         const auto n = ParseNumber<int>(v.substr(prefix.size()));
         o.playQuick = n;
         return n && *n > 0;
     }},
    {"--seed", "", "N", "the seed of every choice --play battle makes (default 1)",
     [](Options& o, std::string_view v) {
         const auto n = ParseNumber<std::uint64_t>(v);
         // The 0 is a mere filler for text that does not parse, which the return value refuses; a
         // seed of 0 that was typed is accepted.
         o.seed = n.value_or(0);
         return n.has_value();
     }},
    {"--snapshots", "", "DIR",
     "write a PNG of each screen into DIR once it is drawn (the full screens, the hall's pop-ups, the HUD "
     "mid-battle with --play battle)",
     [](Options& o, std::string_view v) {
         o.snapshots = std::string(v);
         return !v.empty();
     }},
#if KESTROW_DEVELOPER_TOOLS
    {"--key", "", "NAME@SECONDS",
     "at that run time press the key of that key code name (Alpha3, K...) for the keyboard test harness; "
     "SECONDS as --press counts them (battle+S, home+S); repeatable",
     [](Options& o, std::string_view v) {
         // This row exists only in builds with the developer tools. Elsewhere --key is an unknown
         // option and the list of keys stays empty.
         const auto key = app::ParseTimedKey(v);
         if (key) {
             o.keys.push_back(*key);
         }
         return key.has_value();
     }},
#endif
    {"--version-overlay", "", "on|off",
     "store the switch that shows the testers' version overlay (the local configuration must allow it)",
     [](Options& o, std::string_view v) {
         if (v == "on" || v == "off") {
             o.versionOverlay = v == "on";
             return true;
         }
         return false;
     }},
    {"--frames", "", "N", "stop after N frames",
     [](Options& o, std::string_view v) {
         const auto n = ParseNumber<std::int64_t>(v);
         o.limits.frames = n;
         // Zero frames is a valid limit, unlike a frame rate of zero.
         return n && *n >= 0;
     }},
    {"--seconds", "", "S", "stop after S seconds",
     [](Options& o, std::string_view v) {
         const auto s = ParseNumber<double>(v);
         o.limits.seconds = s;
         return s && *s >= 0.0;
     }},
    {"--fps", "", "N", "target frame rate (default 30)",
     [](Options& o, std::string_view v) {
         const auto n = ParseNumber<int>(v);
         o.fps = n.value_or(0);
         return n && *n > 0;
     }},
    {"--screen", "", "WxH", "screen size in pixels (default 1920x1080)",
     [](Options& o, std::string_view v) {
         // Splits at the first x: "1920x1080" gives 1920 and 1080. A width in hexadecimal
         // therefore cannot be given, as its own x would be taken for the separator.
         const auto x = v.find('x');
         if (x == std::string_view::npos) {
             return false;
         }
         o.screenWidth = ParseNumber<int>(v.substr(0, x));
         o.screenHeight = ParseNumber<int>(v.substr(x + 1));
         return o.screenWidth && o.screenHeight && *o.screenWidth > 0 && *o.screenHeight > 0;
     }},
    {"--dpi", "", "N", "screen density in dots per inch (default 320)",
     [](Options& o, std::string_view v) {
         o.dpi = ParseNumber<float>(v);
         return o.dpi && *o.dpi > 0.0f;
     }},
    {"--system-language", "", "NAME",
     "the device's system language (default English; picks the default language)",
     [](Options& o, std::string_view v) {
         o.systemLanguage = std::string(v);
         return !v.empty();
     }},
    {"--memory", "", "MB",
     "the device's memory in megabytes (default: this machine's); the quality level follows it",
     [](Options& o, std::string_view v) {
         o.memoryMb = ParseNumber<int>(v);
         return o.memoryMb && *o.memoryMb >= 0;
     }},
    {"--network", "", "KIND", "how the device reaches the internet: none, carrier or lan (default lan)",
     [](Options& o, std::string_view v) {
         static constexpr std::pair<std::string_view, engine::NetworkReachability> kKinds[] = {
             {"none", engine::NetworkReachability::NotReachable},
             {"carrier", engine::NetworkReachability::ReachableViaCarrierDataNetwork},
             {"lan", engine::NetworkReachability::ReachableViaLocalAreaNetwork},
         };
         for (const auto& [name, value] : kKinds) {
             if (v == name) {
                 o.network = value;
                 return true;
             }
         }
         return false;
     }},
    {"--battery", "", "L", "the device's battery level from 0 (empty) to 1 (full); -1 unknown (default)",
     [](Options& o, std::string_view v) {
         o.battery = ParseNumber<float>(v);
         // Exactly -1 is let through as the mark for an unknown level; other negative values such
         // as -0.5 are refused.
         return o.battery && (*o.battery == -1.0f || (*o.battery >= 0.0f && *o.battery <= 1.0f));
     }},
    {"--safe-area", "", "X,Y,W,H", "the screen's safe area in pixels from the lower left",
     [](Options& o, std::string_view v) {
         float parts[4] = {};
         for (int i = 0; i < 4; ++i) {
             // Each of the first three rounds reads up to the next comma and cuts that part off;
             // the fourth reads all that is left. "0,40,1920,1000" gives 0, 40, 1920 and 1000,
             // while a fifth number leaves a comma in the last part and fails.
             const auto comma = v.find(',');
             const auto n = ParseNumber<float>(i < 3 ? v.substr(0, comma) : v);
             // The missing comma must be refused before the cut below, since npos + 1 wraps round
             // to 0 and would remove nothing.
             if (!n || (i < 3 && comma == std::string_view::npos)) {
                 return false;
             }
             parts[i] = *n;
             v.remove_prefix(i < 3 ? comma + 1 : v.size());
         }
         o.safeArea = engine::Rect(parts[0], parts[1], parts[2], parts[3]);
         // The corner may lie anywhere, even at negative pixels, but the area must have a size.
         return parts[2] > 0.0f && parts[3] > 0.0f;
     }},
    {"--orientation", "", "NAME", "portrait, portrait-upside-down, landscape-left or landscape-right",
     [](Options& o, std::string_view v) {
         static constexpr std::pair<std::string_view, engine::ScreenOrientation> kNames[] = {
             {"portrait", engine::ScreenOrientation::Portrait},
             {"portrait-upside-down", engine::ScreenOrientation::PortraitUpsideDown},
             {"landscape-left", engine::ScreenOrientation::LandscapeLeft},
             {"landscape-right", engine::ScreenOrientation::LandscapeRight},
         };
         for (const auto& [name, value] : kNames) {
             if (v == name) {
                 o.orientation = value;
                 return true;
             }
         }
         return false;
     }},
    {"--ui-snapshot", "", "FILE", "write a PNG of the UI after the last frame",
     [](Options& o, std::string_view v) {
         o.uiSnapshot = std::string(v);
         return !v.empty();
     }},
    {"--log-level", "", "MASK",
     "log level bit mask until the local configuration sets its own: 1 exception, 2 error, 4 warning, "
     "8 debug (default 3)",
     [](Options& o, std::string_view v) {
         const auto mask = ParseNumber<unsigned>(v);
         o.logMask = mask.value_or(0);
         return mask.has_value();
     }},
};

// Lists the options in the order of the table; aliases are not shown.
std::string Usage() {
    std::string usage = "usage: kestrow [options]\n";
    for (const Option& option : kOptions) {
        std::string synopsis(option.name);
        if (!option.value.empty()) {
            synopsis.append(" ").append(option.value);
        }
        // Pads to a column of 18 but always leaves at least one blank: "--fps N" (7 characters)
        // grows to 18, and "--account-server HOST:PORT" (26) to 27, which pushes its help text to
        // the right.
        synopsis.resize(std::max<std::size_t>(synopsis.size() + 1, 18), ' ');
        usage.append("  ").append(synopsis).append(option.help).append("\n");
    }
    return usage;
}

// Matches the whole argument, so neither "--fps=30" nor a shortened name finds a row. Returns null
// for an unknown option.
const Option* FindOption(std::string_view arg) {
    for (const Option& option : kOptions) {
        // The test for an empty alias matters: without it an empty argument would match the first
        // row that has no alias.
        if (arg == option.name || (!option.alias.empty() && arg == option.alias)) {
            return &option;
        }
    }
    return nullptr;
}

// Empty result with an exit code: 0 after --help, 2 on a bad command line.
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options options;
    const std::string usage = Usage();
    for (int i = 1; i < argc; ++i) {
        const Option* option = FindOption(argv[i]);
        // Help is handled before the check for a value, so it works as the last argument.
        // Arguments are read from left to right, so a bad one before --help still ends with code
        // 2.
        if (option != nullptr && option->apply == nullptr) {
            std::fputs(usage.c_str(), stdout);
            exitCode = 0;
            return std::nullopt;
        }
        if (option == nullptr || i + 1 >= argc) {
            // Both texts take the same two arguments, the option and the usage, so one call serves
            // both cases.
            std::fprintf(
                stderr,
                option != nullptr ? "kestrow: %s needs a value\n%s" : "kestrow: unknown option %s\n%s",
                argv[i], usage.c_str());
            exitCode = 2;
            return std::nullopt;
        }
        // The next argument is taken as the value whatever it looks like, even if it starts with
        // dashes. From here argv[i - 1] is the option's name.
        ++i;
        if (!option->apply(options, argv[i])) {
            std::fprintf(stderr, "kestrow: bad value '%s' for %s\n%s", argv[i], argv[i - 1], usage.c_str());
            exitCode = 2;
            return std::nullopt;
        }
    }
    return options;
}

// Follows the XDG convention: XDG_DATA_HOME first, then .local/share under HOME. A variable set to
// an empty text counts as unset. With neither, the path is empty and main takes no folder lock.
std::filesystem::path PersistentFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "kestrow";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "kestrow";
    }
    return {};
}

// Why a path option cannot be used, or nothing when it can (or is not given).
std::optional<std::string> BadPath(const std::filesystem::path& path, bool folder, std::string_view what) {
    std::error_code ec;
    if (path.empty()) {
        return std::nullopt;
    }
    // This overload reports an error through ec and does not throw; a status that cannot be read
    // ends in one of the messages below. It follows symbolic links, so a link to a folder counts
    // as a folder.
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        return fmt::format("{} {} does not exist", what, path.string());
    }
    if (folder && !std::filesystem::is_directory(status)) {
        return fmt::format("{} {} is not a folder", what, path.string());
    }
    if (!folder && !std::filesystem::is_regular_file(status)) {
        return fmt::format("{} {} is not a file", what, path.string());
    }
    return std::nullopt;
}

// Written by the signal handlers and read by QuitOnSignal on the frame loop. A handler may do very
// little, so it only sets this flag and leaves the quitting to the next Update. Nothing clears it
// again.
std::atomic<bool> s_stopSignal{false};

// Turns SIGINT/SIGTERM into an orderly quit at the next frame.
class QuitOnSignal final : public engine::Component {
protected:
    void Update() override {
        if (s_stopSignal.load()) {
            engine::Application::Quit();
        }
    }
};

// Turns the key's hexadecimal text, set at build time, into bytes, two digits to a byte with the
// high one first: "a3" becomes 10 * 16 + 3 = 163.
engine::SigningPublicKey TrustedBundleKey() {
    constexpr std::string_view hex = KESTROW_BUNDLE_PUBLIC_KEY;
    engine::SigningPublicKey key{};
    // Stops at the end of the key or of the text, whichever comes first, and the second condition
    // makes sure that both digits of a pair are there.
    for (std::size_t i = 0; i < key.size() && 2 * i + 1 < hex.size(); ++i) {
        key[i] =
            static_cast<std::uint8_t>(engine::HexDigit(hex[2 * i]) * 16 + engine::HexDigit(hex[2 * i + 1]));
    }
    return key;
}

}  // namespace

// Exit codes: 2 for a bad command line or path, 1 for a run that could not start or failed, 0
// otherwise. A failure during the run sets exitCode and goes on, so the tallies are still printed.
int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = ParseCommandLine(argc, argv, exitCode);
    if (!options) {
        return FinishStdout(exitCode);
    }
    // Both paths are checked before the folder lock is taken and the client built, so a mistyped
    // one leaves nothing behind. A path that was not given passes.
    if (const auto bad = BadPath(options->content, true, "content folder")) {
        std::fprintf(stderr, "kestrow: %s\n", bad->c_str());
        return 2;
    }
    if (const auto bad = BadPath(options->configFile, false, "configuration file")) {
        std::fprintf(stderr, "kestrow: %s\n", bad->c_str());
        return 2;
    }
    // Set before the client is built: a signal that comes during the start-up stays in the flag
    // until the first frame's Update sees it.
    std::signal(SIGINT, [](int) { s_stopSignal.store(true); });
    std::signal(SIGTERM, [](int) { s_stopSignal.store(true); });

    engine::EngineConfig config;
    // Fills the whole device record, so it must come before the options that change single fields
    // of it; after them it would wipe them out.
    config.device = engine::DeviceInfo::OfThisMachine();
    if (options->memoryMb) {
        config.device.systemMemorySize = *options->memoryMb;
    }
    config.contentFolder = options->content;
    const auto persistentFolder = PersistentFolder();
    // One client per data folder: a second would write the same device id, preferences and
    // documents. The lock goes with this process, however it ends.
    engine::FolderLock dataFolderLock;
    // The lock object is declared outside this block and before the client, so it also outlives
    // the client, which is destroyed first when main returns.
    if (!persistentFolder.empty()) {
        std::string error;
        switch (dataFolderLock.Hold(persistentFolder, &error)) {
            case engine::FolderLock::Outcome::Held:
                break;
            case engine::FolderLock::Outcome::HeldByOther:
                std::fprintf(stderr, "kestrow: data folder %s is held by another client\n",
                             persistentFolder.c_str());
                return 1;
            case engine::FolderLock::Outcome::Failed:
                // Unguarded, a second client could run on the folder beside this one.
                std::fprintf(stderr, "kestrow: data folder %s cannot be locked: %s\n",
                             persistentFolder.c_str(), error.c_str());
                return 1;
        }
    }
    config.persistentFolder = persistentFolder;
    // The --screen row sets width and height together or refuses the value, so testing the width
    // is enough to read both.
    if (options->screenWidth) {
        config.screen.width = *options->screenWidth;
        config.screen.height = *options->screenHeight;
    }
    if (options->dpi) {
        config.screen.dpi = *options->dpi;
    }
    if (options->systemLanguage) {
        config.device.systemLanguage = *options->systemLanguage;
    }
    if (options->safeArea) {
        config.screen.safeArea = *options->safeArea;
    }
    if (options->network) {
        config.device.internetReachability = *options->network;
    }
    if (options->battery) {
        config.device.batteryLevel = *options->battery;
    }
    if (options->orientation) {
        config.screen.orientation = *options->orientation;
    }
    app::StartupSettings settings;
    settings.configFile = options->configFile;
    settings.accountServer = options->accountServer;
    settings.autoLogin = options->login;
    settings.presses = options->presses;
    settings.drags = options->drags;
    settings.playQuick = options->playQuick;
    settings.playTeach = options->playTeach;
    settings.playBattle = options->playBattle;
    settings.playSeed = options->seed;
    settings.snapshots = options->snapshots;
    settings.playFight = options->playFight;
    settings.playSkills = options->playSkills;
    settings.keys = options->keys;
    // The headless client has nobody to answer a box: a failed start-up step ends the run, other
    // boxes are logged and closed or end the run.
    settings.interactive = false;
    settings.unattended = true;
    settings.report = [](std::string_view line) {
        // A string_view need not end in a zero, so its length is passed along as the precision.
        // The flush after each line lets a reader on a pipe follow the run as it happens.
        std::printf("kestrow: %.*s\n", static_cast<int>(line.size()), line.data());
        std::fflush(stdout);
    };
    const auto bundleFolder = app::PersistentBundleFolder(persistentFolder);
    // Without a content folder the storage settings are left unset.
    if (!options->content.empty()) {
        app::AssetStorageConfig storage;
        storage.readOnlyFolder = options->content / "AssetBundles" / app::kPlatformFolder;
        storage.persistentFolder = bundleFolder;
        storage.platformName = std::string(app::kPlatformFolder);
        storage.abServer = options->assetServer;
        // g++ 12 at -O3 reports -Wrestrict on a one-character literal assigned to a std::string
        // (a known false positive in its inlined replace).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
        storage.abVersion = "1";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        storage.trustedKey = TrustedBundleKey();
        settings.storage = std::move(storage);
    }
    // Stays null unless the run is a driven one; the lockstep, the sleeper and the pacing below
    // all choose by it.
    std::shared_ptr<engine::ManualClock> frameClock;
    if (options->playQuick || options->playTeach || options->playBattle) {
        frameClock = std::make_shared<engine::ManualClock>();
        // The engine and main share this clock: the engine reads its time from it, and the sleeper
        // passed to the frame loop still needs it after config has been moved away.
        config.clock = frameClock;
        // Its own draws come from its seed, as its choices do.
        config.drawSeed = options->seed;
    }
    // Both arguments are moved from, so from here on main reads its choices from options only.
    app::Client client(std::move(config), std::move(settings));
    framework::LogComponent::InitLogLevel(static_cast<std::int32_t>(options->logMask));
    engine::Engine& engine = client.engine();
    engine.SetTargetFrameRate(options->fps);
    if (options->versionOverlay) {
        engine.preferences().SetInt(diagnostics::VersionInfo::kStoredSwitch,
                                    *options->versionOverlay ? 1 : 0);
        // Saved at once, so the switch also holds for later runs that do not give the option.
        engine.preferences().Save();
    }
    auto& root = engine::GameObject::Create("Kestrow");
    root.AddComponent<QuitOnSignal>();

    // A driven run's time moves by whole frames, so its fight and its choices are the same on a
    // busy machine as on a quiet one; beside the loopback servers (KESTROW_LOCKSTEP, which
    // tools/loopback-run.sh sets) its frames go in lockstep with theirs and wait for nothing else.
    // Other runs let a loading screen's frames come early.
    std::unique_ptr<app::RunLockstep> lockstep;
    // The variable counts only in a driven run, since lockstep needs the hand-moved clock; an
    // empty value counts as unset.
    if (const char* peers = std::getenv("KESTROW_LOCKSTEP"); frameClock && peers != nullptr && *peers != 0) {
        const auto parsed = app::RunLockstep::ParsePeers(peers);
        lockstep = std::make_unique<app::RunLockstep>(client.network(), engine.webRequests());
        lockstep->WatchEchoes(app::PingEchoesAwaited(client.registry()));
        // A list of peers that cannot be read takes the same way out as a failed connection. An
        // empty result means that the peers are connected.
        const auto failure =
            parsed
                ? lockstep->Connect(*parsed)
                : std::optional<std::string>(app::lockstep::Text("KESTROW_LOCKSTEP does not read: ", peers));
        if (failure) {
            std::fprintf(stderr, "kestrow: lockstep: %s\n", failure->c_str());
            // The client exists by now and may have reported lines, so this early return also goes
            // through the check of stdout.
            return FinishStdout(1);
        }
    }
    // Runs inside the frame loop when the lockstep breaks. It only asks for a quit, so the loop
    // ends in its own way and the rest of main still prints its lines. It refers to main's locals
    // and must not be kept beyond the loop.
    const auto lockstepFailed = [&](const std::string& failure) {
        std::fflush(stdout);
        std::fprintf(stderr, "kestrow: lockstep: %s\n", failure.c_str());
        exitCode = 1;
        engine.RequestQuit();
    };
    // The lockstep is tested first because it exists only together with the frame clock; the other
    // way round it would never be chosen. A run without the clock sleeps in real time.
    const std::int64_t frames =
        engine::RunFrameLoop(engine, options->limits,
                             lockstep     ? app::LockstepSleeper(*frameClock, *lockstep, lockstepFailed)
                             : frameClock ? engine::FrameSleeper(*frameClock)
                                          : engine::RealSleeper(),
                             frameClock ? engine::FramePacing::WholePeriods : engine::FramePacing::AsAsked);
    // Read before the snapshot and the shutdown, so that their time does not count as the run's.
    const double seconds = engine.realtimeSinceStartup();
    // Taken before the shutdown, which lets the sound manager go.
    const std::string sounds = SoundTally(client.registry().context().get<presentation::AudioManager>());
    // The picture needs the UI of the last frame, so it is written before the shutdown. If that
    // fails, the run still closes down and prints its tallies, with exit code 1.
    if (!options->uiSnapshot.empty()) {
        std::string error;
        if (!engine::ui::WriteUiSnapshot(options->uiSnapshot, &error)) {
            std::fprintf(stderr, "kestrow: %s\n", error.c_str());
            exitCode = 1;
        }
    }
    engine.Shutdown();
    std::printf("kestrow: %lld frames in %.2f s\n", static_cast<long long>(frames), seconds);
    // Asked for after the shutdown, so whatever the bus counted during it is part of the tally.
    if (const auto* bus = client.registry().GetManager<framework::EventManager>()) {
        PrintEventTally(*bus);
    }
    std::printf("%s\n", sounds.c_str());
    if (const auto& failure = client.startup().failure) {
        // The tally lines first and whole: a log holding both streams reads them unbroken.
        std::fflush(stdout);
        std::fprintf(stderr, "kestrow: %s\n", failure->c_str());
        exitCode = 1;
    }
    // Comes last because the output lines above may still sit in the buffer, and only the flush
    // shows whether they got out.
    return FinishStdout(exitCode);
}
