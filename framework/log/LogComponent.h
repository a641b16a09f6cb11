#pragma once

#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "framework/collections/MpscLinkedQueue.h"
#include "framework/text/Format.h"

namespace kestrow::framework {

class RegistryBase;

enum class ELogLevel : std::int32_t {
    Exception = 1,
    Error = 2,
    Warning = 4,
    Debug = 8,
    Statistics = 16,
    Bytes = 32,
    AssetBundle = 64,
    Network = 128,
    Task = 256,
    Profiler = 512,
    Analysis = 1024,
    TrackAssetBundle = 2048,
    Tutorial = 4096,
};

// The name of a single flag; "" for a combination or an unknown value.
std::string_view LogLevelName(ELogLevel level);

// What the engine's console lets through, set from the level mask by InitLogLevel.
enum class EngineLogFilter { Off, ExceptionsOnly, ErrorsAndExceptions, WarningsAndAbove, Everything };

// The object a line is logged for: nothing, or its text (shown in the line's object part).
class LogSource {
public:
    LogSource() = default;
    LogSource(std::nullptr_t) {}
    LogSource(const char* text) : m_present(text != nullptr), m_text(text ? text : "") {}
    LogSource(std::string_view text) : m_present(true), m_text(text) {}
    LogSource(const std::string& text) : m_present(true), m_text(text) {}
    bool present() const { return m_present; }
    std::string_view text() const { return m_text; }

private:
    bool m_present = false;
    std::string_view m_text;
};

// The client's logger, a component the content places in a scene (the game's Logger derives from
// it). Only exception reports produce output: one line each, handed to OnLogException. The other
// log operations accept their arguments and do nothing. While it lives it is the engine's log
// sink, filtering the engine's console by the mask given to InitLogLevel.
class LogComponent : public engine::Component {
public:
    ~LogComponent() override;

    // The live logger, or nullptr (also once it has been destroyed). The registry holds it by
    // handle, as a service: a logger made while no registry lives is refused by its Awake.
    static LogComponent* instance();

    // Sets the live logger's level mask (nothing while none lives); a new logger starts with the
    // default mask.
    static void InitLogLevel(std::int32_t level);
    static void InitLogLevel(ELogLevel level) { InitLogLevel(static_cast<std::int32_t>(level)); }
    // The console filter of the live logger's mask (of the default mask while none lives).
    static EngineLogFilter engineLogFilter();

    static void LogException(const LogSource& obj, std::string_view content,
                             std::span<const FormatArg> param = {});
    template <class... A>
    requires(sizeof...(A) > 0) static void LogException(const LogSource& obj, std::string_view content,
                                                        const A&... param) {
        const FormatArg args[] = {FormatArg(param)...};
        LogException(obj, content, std::span<const FormatArg>(args));
    }
    static void LogExceptionDontRefresh(std::string_view content, std::span<const FormatArg> param = {});
    // Asks the live logger's exception viewer to show the lines logged so far.
    static void RefreshException();

    // Accepted and dropped: no output and no allocation.
    template <class... A>
    static void Log(const LogSource&, std::string_view, const A&...) {}
    static void LogWarning(const LogSource&, std::string_view) {}
    template <class... A>
    static void LogError(const LogSource&, std::string_view, const A&...) {}
    template <class... A>
    static void LogLevel(ELogLevel, const LogSource&, std::string_view, const A&...) {}
    template <class... A>
    static void LogNetwork(const LogSource&, std::string_view, std::string_view, const A&...) {}
    static void LogBytes(const LogSource&, std::string_view, const std::uint8_t*, int) {}

    // One line: "[level]", the object part, the local time part, then the content (formatted
    // when there are arguments, else as it is).
    static std::string GetLogString(ELogLevel logType, const LogSource& obj, std::string_view content,
                                    std::span<const FormatArg> param);

    // The connection name that network log lines are meant for.
    std::string logConnection;

    // Settings a scene may store on the component.
    std::string outpath = "../../ClientLog.txt";
    bool isPrinToScreen = true;
    bool outputToFile = false;
    std::int32_t logLevel() const;

protected:
    LogComponent();

    // The creation hook: becomes the instance and the engine's log sink.
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The exception hook; `refreshUI` asks a viewer to refresh at once.
    virtual void OnLogException(std::string_view line, bool refreshUI) {}
    virtual void OnRefreshException() {}

    // The level writer: when the level shares a bit with the mask, formats the line, queues it
    // for the log file (when outputToFile) and prints it to the console (when isPrinToScreen).
    void WriteLevel(ELogLevel logType, const LogSource& obj, std::string_view content,
                    std::span<const FormatArg> param);

private:
    static RegistryBase* ServedRegistry();
    // Shared with the engine's log sink, which other threads may still be running after the
    // logger is gone.
    std::shared_ptr<std::atomic<std::int32_t>> m_logLevel;
    MpscLinkedQueue<std::string> m_fileQueue;
    std::unique_ptr<std::ofstream> m_stream;
};

}  // namespace kestrow::framework
