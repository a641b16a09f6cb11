// The headless client: parses the command line, builds the engine and runs the frame loop until the
// application quits or the frame budget ends.

#include <atomic>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace {

using namespace kestrow;

constexpr const char* kUsage =
    "usage: kestrow [options]\n"
    "  --help            show this text and exit\n"
    "  --content DIR     content folder (read-only assets)\n"
    "  --frames N        stop after N frames\n"
    "  --seconds S       stop after S seconds\n"
    "  --fps N           target frame rate (default 30)\n"
    "  --log-level MASK  log level bit mask: 1 exception, 2 error, 4 warning, 8 debug (default 3)\n";

// The defaults are repeated in the text of kUsage (30 frames per second, mask 3); change both
// together.
struct Options {
    std::filesystem::path content;
    engine::RunLimits limits;
    int fps = 30;
    unsigned logMask = 3;
};

// Accepts the text only when all of it is one number that fits T; empty, trailing or out-of-range
// input gives nullopt. Integers may also be hexadecimal: "0xF" gives 15.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    int base = 10;
    if constexpr (std::is_integral_v<T>) {
        // A bare "0x" is too short for this branch: it stays decimal, parsing stops at the x and
        // the text is rejected.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
            text.remove_prefix(2);
            base = 16;
        }
    }
    const char* end = text.data() + text.size();
    std::from_chars_result result;
    if constexpr (std::is_integral_v<T>) {
        result = std::from_chars(text.data(), end, value, base);
    } else {
        result = std::from_chars(text.data(), end, value);
    }
    // from_chars succeeds on a numeric prefix, so "30x" is caught only by the end pointer, which
    // stops at the x.
    if (text.empty() || result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    return value;
}

// The exit code once everything was printed: a report that never reached stdout (a full disk, a
// closed pipe) is a failure, not a success.
int FinishStdout(int exitCode) {
    // stdout is buffered, so a failed write may show only at the flush, while ferror remembers an
    // earlier one. An exit code that already tells of a failure is kept.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("kestrow: cannot write to stdout\n", stderr);
        return exitCode == 0 ? 1 : exitCode;
    }
    return exitCode;
}

// Empty result with an exit code: 0 after --help, 2 on a bad command line.
std::optional<Options> ParseCommandLine(int argc, char** argv, int& exitCode) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            exitCode = 0;
            return std::nullopt;
        }
        const bool takesValue = arg == "--content" || arg == "--frames" || arg == "--seconds" ||
                                arg == "--fps" || arg == "--log-level";
        // Catches an unknown option and a known one in last place. For the latter argv[i + 1] is
        // the terminating null pointer, from which no string_view may be built.
        if (!takesValue || i + 1 >= argc) {
            std::fprintf(stderr,
                         takesValue ? "kestrow: %s needs a value\n%s" : "kestrow: unknown option %s\n%s",
                         argv[i], kUsage);
            exitCode = 2;
            return std::nullopt;
        }
        // Moves i onto the value, which is why the message below finds the value at argv[i] and
        // its option at argv[i - 1].
        const std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--content") {
            options.content = std::string(value);
        } else if (arg == "--frames") {
            auto n = ParseNumber<std::int64_t>(value);
            ok = n && *n >= 0;
            options.limits.frames = n;
        } else if (arg == "--seconds") {
            auto s = ParseNumber<double>(value);
            // A NaN fails this comparison and is refused with the negative values.
            ok = s && *s >= 0.0;
            options.limits.seconds = s;
        } else if (arg == "--fps") {
            auto n = ParseNumber<int>(value);
            ok = n && *n > 0;
            // A refused value still lands here, as 0 or negative, but the check below returns
            // before the options are used.
            options.fps = n.value_or(0);
        } else {
            auto mask = ParseNumber<unsigned>(value);
            ok = mask.has_value();
            options.logMask = mask.value_or(0);
        }
        if (!ok) {
            std::fprintf(stderr, "kestrow: bad value '%s' for %s\n%s", argv[i], argv[i - 1], kUsage);
            exitCode = 2;
            return std::nullopt;
        }
    }
    return options;
}

// Takes XDG_DATA_HOME, then the data folder under HOME; a variable that is set but empty counts as
// unset. With neither, the path is empty.
std::filesystem::path PersistentFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
        return std::filesystem::path(xdg) / "kestrow";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "kestrow";
    }
    return {};
}

// A signal can interrupt the program at any point, so the handler only stores this flag and the
// quit itself waits for the next Update.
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

}  // namespace

int main(int argc, char** argv) {
    int exitCode = 0;
    const auto options = ParseCommandLine(argc, argv, exitCode);
    if (!options) {
        return FinishStdout(exitCode);
    }
    const unsigned mask = options->logMask;
    // An error carries both low bits, so mask 1 or mask 2 alone shows it. The default 3 drops
    // warnings (3 & 4 is 0) and the remaining messages (3 & 8 is 0).
    engine::SetLogSink([mask](engine::LogSeverity severity, std::string_view message) {
        const unsigned bits = severity == engine::LogSeverity::Error     ? 0x3u
                              : severity == engine::LogSeverity::Warning ? 0x4u
                                                                         : 0x8u;
        if ((mask & bits) != 0) {
            // A string_view need not end in a null character, so its length is passed along.
            std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
        }
    });
    if (!options->content.empty() && !std::filesystem::is_directory(options->content)) {
        std::fprintf(stderr, "kestrow: content folder %s does not exist\n", options->content.c_str());
        return 2;
    }
    // Installed before the engine is built: a signal during start-up stays in the flag and ends
    // the run at the first Update.
    std::signal(SIGINT, [](int) { s_stopSignal.store(true); });
    std::signal(SIGTERM, [](int) { s_stopSignal.store(true); });

    engine::EngineConfig config;
    config.contentFolder = options->content;
    config.persistentFolder = PersistentFolder();
    engine::Engine engine(std::move(config));
    engine.SetTargetFrameRate(options->fps);
    // Until the application shell exists the scene holds only the camera and this quit hook.
    engine::GameObject::Create("Kestrow").AddComponent<QuitOnSignal>();

    const std::int64_t frames = engine::RunFrameLoop(engine, options->limits, engine::RealSleeper());
    // Read before Shutdown, so the reported time leaves out the tear-down.
    const double seconds = engine.realtimeSinceStartup();
    engine.Shutdown();
    std::printf("kestrow: %lld frames in %.2f s\n", static_cast<long long>(frames), seconds);
    return FinishStdout(0);
}
