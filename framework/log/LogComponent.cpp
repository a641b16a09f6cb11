/*
 * Formats the client's log lines and routes them to the console, a file or the exception hooks.
 * Awake enters the logger in the current registry and installs the engine's log sink; the static
 * entry points find the logger through that registry slot, and reports are dropped when there is
 * none. WriteLevel tests the mask, then sends the line through the engine's log, where the sink
 * filters it by the same mask, and queues it for Update to write. OnDestroy undoes what Awake set
 * up.
 */
#include "framework/log/LogComponent.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <typeindex>

#include "engine/EnumText.h"
#include "engine/Log.h"
#include "framework/base/Errors.h"
#include "framework/base/RegistryBase.h"
#include "framework/text/StringTools.h"
#include "framework/util/DateTime.h"

namespace kestrow::framework {

namespace {

// The registry keeps the live logger's handle under the handle's type.
std::type_index Slot() {
    // The cast in instance() relies on this slot holding exactly this handle type, so Awake must
    // store the same type that is named here.
    return typeid(engine::Handle<LogComponent>);
}

// The configuration's default mask (every flag and the bits above them up to 0xFFFF) until
// InitLogLevel sets one, so nothing is hidden before the configuration is read.
constexpr std::int32_t kDefaultMask = 0xFFFF;

// The highest set bit decides, not each flag by itself: mask 5 (Exception and Warning) falls in 4
// to 7 and gives WarningsAndAbove, which lets errors through as well.
EngineLogFilter FilterFor(std::int32_t mask) {
    if (mask == 0) {
        return EngineLogFilter::Off;
    }
    if (mask == 1) {
        return EngineLogFilter::ExceptionsOnly;
    }
    if (mask >= 2 && mask <= 3) {
        return EngineLogFilter::ErrorsAndExceptions;
    }
    if (mask >= 4 && mask <= 7) {
        return EngineLogFilter::WarningsAndAbove;
    }
    return EngineLogFilter::Everything;  // 8 or more, or negative
}

// The comparisons depend on the declared order of EngineLogFilter, from Off up to Everything;
// reordering its values would change what is printed.
bool Admits(EngineLogFilter filter, engine::LogSeverity severity) {
    switch (severity) {
        case engine::LogSeverity::Error:
            return filter >= EngineLogFilter::ErrorsAndExceptions;
        case engine::LogSeverity::Warning:
            return filter >= EngineLogFilter::WarningsAndAbove;
        case engine::LogSeverity::Info:
            return filter == EngineLogFilter::Everything;
        case engine::LogSeverity::Exception:
            return filter >= EngineLogFilter::ExceptionsOnly;
    }
    return false;
}

constexpr engine::EnumText<engine::LogSeverity> kConsoleLabels[] = {
    {engine::LogSeverity::Error, "Error"},
    {engine::LogSeverity::Warning, "Warning"},
    {engine::LogSeverity::Info, "Log"},
    {engine::LogSeverity::Exception, "Exception"},
};

void PrintToConsole(engine::LogSeverity severity, std::string_view line) {
    const char* label = engine::TextOf(kConsoleLabels, severity, "Log");
    std::fprintf(stderr, "[%s] %.*s\n", label, static_cast<int>(line.size()), line.data());
}

// The engine's console while a logger lives: its messages pass the filter of the logger's mask.
engine::LogSink EngineSink(std::shared_ptr<const std::atomic<std::int32_t>> mask) {
    // The mask is loaded for each message, so a later InitLogLevel takes effect without installing
    // a new sink.
    return [mask = std::move(mask)](engine::LogSeverity severity, std::string_view message) {
        if (Admits(FilterFor(mask->load()), severity)) {
            PrintToConsole(severity, message);
        }
    };
}

constexpr engine::EnumText<ELogLevel> kLevelNames[] = {
    {ELogLevel::Exception, "Exception"},
    {ELogLevel::Error, "Error"},
    {ELogLevel::Warning, "Warning"},
    {ELogLevel::Debug, "Debug"},
    {ELogLevel::Statistics, "Statistics"},
    {ELogLevel::Bytes, "Bytes"},
    {ELogLevel::AssetBundle, "AssetBundle"},
    {ELogLevel::Network, "Network"},
    {ELogLevel::Task, "Task"},
    {ELogLevel::Profiler, "Profiler"},
    {ELogLevel::Analysis, "Analysis"},
    {ELogLevel::TrackAssetBundle, "TrackAssetBundle"},
    {ELogLevel::Tutorial, "Tutorial"},
};

}  // namespace

std::string_view LogLevelName(ELogLevel level) {
    return engine::TextOf(kLevelNames, level, "");
}

LogComponent::LogComponent() : m_logLevel(std::make_shared<std::atomic<std::int32_t>>(kDefaultMask)) {}

LogComponent::~LogComponent() = default;

void LogComponent::InitLogLevel(std::int32_t level) {
    if (LogComponent* logger = instance()) {
        logger->m_logLevel->store(level);
    }
}

EngineLogFilter LogComponent::engineLogFilter() {
    const LogComponent* logger = instance();
    return FilterFor(logger != nullptr ? logger->logLevel() : kDefaultMask);
}

std::int32_t LogComponent::logLevel() const {
    return m_logLevel->load();
}

std::string LogComponent::GetLogString(ELogLevel logType, const LogSource& obj, std::string_view content,
                                       std::span<const FormatArg> param) {
    // The line is built in a pooled builder. For a source text of Shop, an exception line begins
    // [Exception][Shop], while other levels wrap the source and time parts in rich-text colour
    // tags.
    auto builder = StringTools::GetStringBuilderFromPool();
    std::string& line = *builder;
    const bool exception = logType == ELogLevel::Exception;
    line += '[';
    line += LogLevelName(logType);
    line += ']';
    if (obj.present()) {
        line += exception ? "[" : "[<color=darkblue>";
        line += obj.text();
        line += exception ? "]" : "</color>]";
    }
    const DateTime now = DateTime::Now();
    line += exception ? "[" : "[<color=#990000>";
    const FormatArg time[] = {now};
    TryFormatTo(line, "{0:HH:mm:ss}", time);
    line += '.';
    line += StringTools::IntToString(now.Millisecond());
    line += exception ? "]" : "</color>]";
    // Without arguments the content is appended untouched, so braces in it are not read as
    // placeholders.
    if (param.empty()) {
        line += content;
    } else {
        line += Format(content, param);
    }
    // Copied out before the release, because line refers to the builder's own string and the
    // builder goes back to the pool.
    std::string result = line;
    StringTools::ReleaseStringBuilder(std::move(builder));
    return result;
}

void LogComponent::LogException(const LogSource& obj, std::string_view content,
                                std::span<const FormatArg> param) {
    LogComponent* logger = instance();
    if (logger == nullptr) {
        return;
    }
    // The level mask is not consulted for exceptions. The hook receives a view of a temporary
    // string, valid only during the call, so an override that keeps the line must copy it.
    logger->OnLogException(GetLogString(ELogLevel::Exception, obj, content, param), true);
}

void LogComponent::LogExceptionDontRefresh(std::string_view content, std::span<const FormatArg> param) {
    LogComponent* logger = instance();
    if (logger == nullptr) {
        return;
    }
    logger->OnLogException(GetLogString(ELogLevel::Exception, LogSource(), content, param), false);
}

void LogComponent::RefreshException() {
    if (LogComponent* logger = instance()) {
        logger->OnRefreshException();
    }
}

// The log's static entry points serve the client whose frame runs (the current registry): a
// line is logged from anywhere, with nobody to hand the logger down. This is the one read of it.
RegistryBase* LogComponent::ServedRegistry() {
    return RegistryBase::Current();
}

LogComponent* LogComponent::instance() {
    const RegistryBase* registry = ServedRegistry();
    const auto* slot = registry != nullptr
                           ? static_cast<const engine::Handle<LogComponent>*>(registry->FindService(Slot()))
                           : nullptr;
    return slot != nullptr ? slot->Get() : nullptr;
}

void LogComponent::Awake() {
    RegistryBase* registry = ServedRegistry();
    // Checked before anything is changed, so a refused logger leaves the engine's current sink in
    // place.
    if (registry == nullptr) {
        throw InvalidOperationError("the logger needs a registry");
    }
    registry->SetService(Slot(), std::make_shared<engine::Handle<LogComponent>>(this));
    engine::SetLogSink(EngineSink(m_logLevel));
}

void LogComponent::WriteLevel(ELogLevel logType, const LogSource& obj, std::string_view content,
                              std::span<const FormatArg> param) {
    const auto type = static_cast<std::int32_t>(logType);
    // One shared bit is enough. With mask 6, Warning (4 & 6 = 4) is written and Debug (8 & 6 = 0)
    // returns before any formatting is done.
    if ((type & logLevel()) == 0) {
        return;
    }
    std::string line = GetLogString(logType, obj, content, param);
    if (isPrinToScreen) {
        // Error is tested first, so a combined value of 6 goes out as Error. A level such as
        // Network becomes Info, which the sink prints only when the mask is 8 or more, or
        // negative.
        const auto severity =
            (type & static_cast<std::int32_t>(ELogLevel::Error)) != 0     ? engine::LogSeverity::Error
            : (type & static_cast<std::int32_t>(ELogLevel::Warning)) != 0 ? engine::LogSeverity::Warning
                                                                          : engine::LogSeverity::Info;
        // Through the engine's log, so the console filter of the mask applies to these lines too.
        engine::LogMessage(severity, line);
    }
    // Must stay after the console output, because Enqueue is given the string by move and the
    // console step still reads it.
    if (outputToFile) {
        m_fileQueue.Enqueue(std::move(line));
    }
}

// Writes at most one queued line per call, so ten lines logged together need ten updates. Lines
// already queued when outputToFile is switched off wait until it is on again.
void LogComponent::Update() {
    if (!outputToFile) {
        return;
    }
    // The file is opened on the first update that needs it, replacing an earlier one; changing
    // outpath after that has no effect while the stream is open.
    if (!m_stream) {
        std::error_code ignored;
        std::filesystem::remove(outpath, ignored);
        m_stream = std::make_unique<std::ofstream>(outpath, std::ios::out | std::ios::trunc);
    }
    if (auto line = m_fileQueue.Dequeue()) {
        *m_stream << *line << '\n';
        m_stream->flush();
    }
}

void LogComponent::OnDestroy() {
    m_stream.reset();
    const LogComponent* current = instance();
    // If another logger has taken the slot, both steps below are skipped, and that logger keeps
    // its registration and its sink. A match also means instance() found a registry, so
    // ServedRegistry() can be dereferenced.
    if (current == this) {
        ServedRegistry()->TakeService(Slot());
    }
    // Also when the registry went first: the sink is this logger's.
    if (current == this || current == nullptr) {
        engine::SetLogSink({});
    }
}

}  // namespace kestrow::framework
