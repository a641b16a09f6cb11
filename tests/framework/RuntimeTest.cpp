// Logger, singletons, count-down timer, local storage and the asset-loader records: the parts
// that stand on the engine.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "framework/log/LogComponent.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "framework/text/Format.h"
#include "framework/util/CountDownTimer.h"
#include "framework/util/DateTime.h"
#include "framework/util/ProfileUtil.h"
#include "framework/util/Singleton.h"
#include "framework/util/SingletonBehaviour.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::framework {
namespace {

using testing::EngineHarness;

// Collects what reaches the engine's log while it lives.
class LogCapture {
public:
    // The sink is one process-wide slot. The destructor clears it instead of bringing back an
    // earlier sink, so captures must not be nested: after the inner one ends, the outer one would
    // receive nothing.
    LogCapture() {
        engine::SetLogSink([this](engine::LogSeverity severity, std::string_view message) {
            // The lock covers messages logged from another thread while a test reads the lines.
            std::lock_guard lock(m_lock);
            // The view is copied into a string, as the text behind it need not outlive the call.
            m_lines.emplace_back(message);
        });
    }
    ~LogCapture() { engine::SetLogSink({}); }
    std::vector<std::string> lines() {
        // Returns a copy made under the lock, so the caller can walk it while further messages
        // arrive.
        std::lock_guard lock(m_lock);
        return m_lines;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_lines;
};

// A fixed wall clock and local offset on the harness's clock, for the logger's time part.
void FixWallClock(EngineHarness& harness, int hour, int minute, int second, int millisecond) {
    // The zone offset is set to zero below, so the local time in log lines equals the hour, minute
    // and second passed in here.
    const DateTime utc(2024, 5, 1, hour, minute, second, millisecond, DateTimeKind::Utc);
    harness.clock().SetWallTime(
        std::chrono::system_clock::time_point(std::chrono::milliseconds(utc.ToUnixMilliseconds())));
    harness.clock().SetZoneOffset(std::chrono::minutes(0));
}

TEST(Format, BadFormatIsLoggedOncePerTextAndRegistry) {
    LogCapture capture;
    {
        testing::RegistryScope registry;
        // Index 3 does not exist with a single argument. The result is an empty string and a log
        // line, not an exception.
        EXPECT_EQ(Format("{3} once-only", 1), "");
        EXPECT_EQ(Format("{3} once-only", 2), "");
        EXPECT_EQ(Format("{0:Q} other", 2), "");
    }
    // Three failing calls but two different texts, so two lines. The record of what was reported
    // is keyed by the format text, not by the arguments.
    ASSERT_EQ(capture.lines().size(), 2u);
    EXPECT_NE(capture.lines()[0].find("{3} once-only"), std::string::npos);
    EXPECT_NE(capture.lines()[1].find("{0:Q} other"), std::string::npos);

    testing::RegistryScope next;  // a new run of the client reports it again
    EXPECT_EQ(Format("{3} once-only", 1), "");
    EXPECT_EQ(Format("{3} once-only", 1), "");
    // The new registry starts with an empty record: its first failing call adds the third line and
    // the repeat adds none.
    ASSERT_EQ(capture.lines().size(), 3u);
    EXPECT_NE(capture.lines()[2].find("{3} once-only"), std::string::npos);
}

// ---- Logger

class RecordingLogger : public LogComponent {
public:
    struct Report {
        std::string line;
        bool refresh;
    };
    std::vector<Report> reports;

protected:
    // Stores the finished line instead of showing it, so the tests see exactly what a logger would
    // be asked to display.
    void OnLogException(std::string_view line, bool refreshUI) override {
        reports.push_back({std::string(line), refreshUI});
    }
};

TEST(LogComponent, ExceptionLinesHaveLevelObjectTimeAndContent) {
    EngineHarness harness;
    testing::RegistryScope registry;  // holds the logger
    FixWallClock(harness, 14, 5, 9, 37);
    auto& logger = engine::GameObject::Create("Logger").AddComponent<RecordingLogger>();
    ASSERT_EQ(LogComponent::instance(), &logger);

    // The source goes into its own bracket and the time is 14:05:09.37. Hours, minutes and seconds
    // are padded to two digits, while the milliseconds are printed as a plain number.
    LogComponent::LogException("ResourcesController", "TimeStamp Error: {0}", "abc");
    LogComponent::LogExceptionDontRefresh("x {0}", std::vector<FormatArg>{"y"});
    // A null source leaves its bracket out altogether. With no arguments the content skips
    // formatting, so text that happens to contain braces is safe from being read as a format.
    LogComponent::LogException(nullptr, "braces {0} stay");  // no arguments: content unformatted
    ASSERT_EQ(logger.reports.size(), 3u);
    EXPECT_EQ(logger.reports[0].line, "[Exception][ResourcesController][14:05:09.37]TimeStamp Error: abc");
    EXPECT_TRUE(logger.reports[0].refresh);
    EXPECT_EQ(logger.reports[1].line, "[Exception][14:05:09.37]x y");
    EXPECT_FALSE(logger.reports[1].refresh);
    EXPECT_EQ(logger.reports[2].line, "[Exception][14:05:09.37]braces {0} stay");

    // Lines built by GetLogString carry colour markup around source and time, unlike the exception
    // lines above.
    EXPECT_EQ(LogComponent::GetLogString(ELogLevel::Warning, "Net", "w", {}),
              "[Warning][<color=darkblue>Net</color>][<color=#990000>14:05:09.37</color>]w");
    // The value 3 has no level name of its own, so the first bracket stays empty and the rest of
    // the line is built as usual.
    EXPECT_EQ(LogComponent::GetLogString(static_cast<ELogLevel>(3), nullptr, "c", {}),
              "[][<color=#990000>14:05:09.37</color>]c");
}

TEST(LogComponent, ReportsAreDroppedWithoutALiveLogger) {
    EngineHarness harness;
    testing::RegistryScope registry;                       // holds the logger
    LogComponent::LogException(nullptr, "nobody {0}", 1);  // no instance yet: nothing happens
    auto& go = engine::GameObject::Create("Logger");
    auto& logger = go.AddComponent<RecordingLogger>();
    // Destroying the object ends its component too. The static accessor must then read null, so
    // that the report after it does not reach a dead logger.
    engine::Object::DestroyImmediate(&go);
    EXPECT_EQ(LogComponent::instance(), nullptr);
    LogComponent::LogException(nullptr, "after {0}", 1);
    (void)logger;
}

TEST(LogComponent, ALoggerMadeWithoutARegistryIsRefused) {
    EngineHarness harness;
    LogCapture capture;  // the engine logs what a creation hook throws
    engine::GameObject::Create("Logger").AddComponent<RecordingLogger>();
    EXPECT_EQ(LogComponent::instance(), nullptr);
    // The refusal does not reach the caller of AddComponent as an exception, so the test looks for
    // its text in the engine's log.
    const auto lines = capture.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("the logger needs a registry"), std::string::npos);
}

TEST(LogComponent, LevelMaskSetsTheEngineConsoleFilter) {
    EngineHarness harness;
    testing::RegistryScope registry;  // holds the logger
    engine::GameObject::Create("Logger").AddComponent<RecordingLogger>();
    struct Case {
        std::int32_t mask;
        EngineLogFilter filter;
    };
    // The highest level in the mask decides: 4 alone and 7 both give warnings and above, although
    // 4 lacks the two lower bits. Zero turns the console off, and masks that include 8, such as -1
    // and 0xFFFF, let everything through.
    for (const Case& c : std::vector<Case>{{0, EngineLogFilter::Off},
                                           {1, EngineLogFilter::ExceptionsOnly},
                                           {3, EngineLogFilter::ErrorsAndExceptions},
                                           {4, EngineLogFilter::WarningsAndAbove},
                                           {7, EngineLogFilter::WarningsAndAbove},
                                           {8, EngineLogFilter::Everything},
                                           {-1, EngineLogFilter::Everything},
                                           {0xFFFF, EngineLogFilter::Everything}}) {
        LogComponent::InitLogLevel(c.mask);
        EXPECT_EQ(LogComponent::engineLogFilter(), c.filter) << c.mask;
    }
    // The disabled operations accept anything and print nothing.
    LogComponent::Log(nullptr, "{0}", 1, 2, 3, 4);
    LogComponent::LogWarning("x", "w");
    LogComponent::LogError("x", "e {0}", 1);
}

// The mask is the logger's: it goes with it, the engine's console keeps working after it, and the
// next logger starts with the default.
TEST(LogComponent, TheMaskGoesWithItsLogger) {
    EngineHarness harness;
    testing::RegistryScope registry;  // holds the logger
    auto& go = engine::GameObject::Create("Logger");
    go.AddComponent<RecordingLogger>();
    // The overload taking a level acts like the mask 1 in the table above.
    LogComponent::InitLogLevel(ELogLevel::Exception);
    EXPECT_EQ(LogComponent::engineLogFilter(), EngineLogFilter::ExceptionsOnly);
    engine::Object::DestroyImmediate(&go);
    EXPECT_EQ(LogComponent::engineLogFilter(), EngineLogFilter::Everything);
    // Without a logger the call changes nothing, and it is not remembered either: the next logger
    // starts at 0xFFFF and not at 0.
    LogComponent::InitLogLevel(0);  // no logger: nothing to set
    engine::LogInfo("after the logger");

    auto& next = engine::GameObject::Create("Logger").AddComponent<RecordingLogger>();
    EXPECT_EQ(next.logLevel(), 0xFFFF);
    EXPECT_EQ(LogComponent::engineLogFilter(), EngineLogFilter::Everything);
}

class FileLogger : public LogComponent {
public:
    // Makes the level writer callable from a test, with a fixed source and no arguments, so the
    // content is taken as it stands.
    void Write(ELogLevel level, std::string_view content) { WriteLevel(level, "Src", content, {}); }
};

TEST(LogComponent, LevelWriterQueuesMatchingLinesForTheFileOnePerFrame) {
    EngineHarness harness;
    testing::RegistryScope registry;  // holds the logger
    FixWallClock(harness, 1, 2, 3, 4);
    auto& logger = engine::GameObject::Create("Logger").AddComponent<FileLogger>();
    // The file is given older content first. The later comparisons expect the new lines alone, so
    // the old content must be gone by the first write.
    logger.outpath = (harness.persistentDir() / "ClientLog.txt").string();
    { std::ofstream(logger.outpath) << "previous run\n"; }
    logger.outputToFile = true;
    logger.isPrinToScreen = false;
    // Levels are filtered when a line is written, before it is queued. The debug line therefore
    // takes up no frame in the steps below.
    LogComponent::InitLogLevel(ELogLevel::Warning);
    logger.Write(ELogLevel::Warning, "first");
    logger.Write(ELogLevel::Debug, "filtered out");
    logger.Write(ELogLevel::Warning, "second");
    // Opens the file afresh for each check, so it sees what has reached the file and not a
    // buffered state.
    auto read = [&] {
        std::ifstream in(logger.outpath);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Two lines are queued, but one step writes one line, so just "first" is in the file after it.
    harness.Step();
    EXPECT_EQ(read(), "[Warning][<color=darkblue>Src</color>][<color=#990000>01:02:03.4</color>]first\n");
    // The first of these steps writes "second". The other finds the queue empty and must add
    // nothing.
    harness.Step();
    harness.Step();
    EXPECT_EQ(read(),
              "[Warning][<color=darkblue>Src</color>][<color=#990000>01:02:03.4</color>]first\n"
              "[Warning][<color=darkblue>Src</color>][<color=#990000>01:02:03.4</color>]second\n");
}

TEST(LogComponent, LevelWriterPrintsThroughTheFilteredConsole) {
    EngineHarness harness;
    testing::RegistryScope registry;  // holds the logger
    FixWallClock(harness, 1, 2, 3, 4);
    auto& logger = engine::GameObject::Create("Logger").AddComponent<FileLogger>();
    // The mask is 5: it admits exceptions and warnings, and its highest level sets the console to
    // warnings and above.
    LogComponent::InitLogLevel(1 | 4);  // warnings and above reach the console
    ::testing::internal::CaptureStderr();
    // The mask admits the line, but it goes out with plain severity and the console filter drops
    // it. Both the mask and the console filter have to be passed.
    logger.Write(ELogLevel::Exception, "plain");  // printed as a plain log: filtered out
    logger.Write(ELogLevel::Warning, "warned");
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(printed.find("plain"), std::string::npos) << printed;
    // The first "[Warning]" is the console's own prefix, and the second belongs to the line built
    // by the logger.
    EXPECT_NE(printed.find("[Warning] [Warning][<color=darkblue>Src</color>]"), std::string::npos) << printed;
}

// ---- Singletons

struct Service : Singleton<Service> {
    // These are shared by all tests in the process, so the tests compare the counter with an
    // earlier reading and reset the flag before using it.
    static inline int disposed = 0;
    static inline bool disposedAsInstance = false;
    void Dispose() {
        ++disposed;
        // Notes whether the accessor still gives this object during its own disposal, which code
        // called from Dispose may depend on.
        disposedAsInstance = instance() == this;
    }
};

TEST(Singleton, CreateAgainDisposesAndReplaces) {
    testing::RegistryScope registry;
    Service& first = Service::CreateInstance();
    const int disposedBefore = Service::disposed;
    Service& second = Service::CreateInstance();
    EXPECT_EQ(Service::disposed, disposedBefore + 1);
    EXPECT_EQ(Service::instance(), &second);
    (void)first;
    // The replacement above also ran Dispose and may have set the flag, so it is cleared before
    // the explicit destruction is checked.
    Service::disposedAsInstance = false;
    Service::DestoryInstance();
    EXPECT_TRUE(Service::disposedAsInstance);  // disposed first, cleared after
    EXPECT_EQ(Service::instance(), nullptr);
    try {
        Service::DestoryInstance();
        // Reached if nothing was thrown. The try block is used in place of EXPECT_THROW because
        // the message is compared too.
        FAIL() << "no error";
    } catch (const InvalidOperationError& e) {
        EXPECT_STREQ(e.what(),
                     "kestrow::framework::(anonymous namespace)::Serviceis not Create before Destory");
    }
}

TEST(Singleton, IsTheRegistrysAndGoesWithIt) {
    {
        testing::RegistryScope registry;
        Service& made = Service::CreateInstance();
        EXPECT_EQ(Service::instance(), &made);
    }
    // The singleton lives in the registry, so the end of the scope removes it without a call to
    // destroy it.
    EXPECT_EQ(Service::instance(), nullptr);
    EXPECT_THROW(Service::CreateInstance(), InvalidOperationError);
    testing::RegistryScope next;
    EXPECT_EQ(Service::instance(), nullptr) << "a new registry starts without it";
}

class Showcase : public SingletonBehaviour<Showcase> {};

TEST(SingletonBehaviour, InstanceReadsEmptyOnceTheComponentIsDestroyed) {
    EngineHarness harness;
    testing::RegistryScope registry;
    auto& go = engine::GameObject::Create("Showcase");
    // Adds the component to the given object, and the component registers itself as the instance.
    Showcase& showcase = Showcase::CreateInstance(go);
    EXPECT_EQ(Showcase::instance(), &showcase);
    // Unlike the plain singleton, which disposes the old instance and replaces it, a second
    // creation here is an error.
    EXPECT_THROW(Showcase::CreateInstance(go), InvalidOperationError);

    // Destroys the component and leaves its object alive, so the same object can carry the next
    // instance.
    engine::Object::DestroyImmediate(&showcase);
    EXPECT_EQ(Showcase::instance(), nullptr);
    Showcase& next = Showcase::CreateInstance(go);  // registers normally after the first is gone
    EXPECT_EQ(Showcase::instance(), &next);

    Showcase::DestoryInstance();
    EXPECT_EQ(Showcase::instance(), nullptr);
    EXPECT_THROW(Showcase::DestoryInstance(), InvalidOperationError);
}

TEST(SingletonBehaviour, TheInstanceIsTheRegistrysAndGoesWithIt) {
    EngineHarness harness;
    LogCapture capture;  // the engine logs what a creation hook throws
    auto& go = engine::GameObject::Create("Showcase");
    // Called without a registry: the component cannot become the instance, and the exception from
    // its creation hook ends up in the log.
    go.AddComponent<Showcase>();  // no registry: refused
    EXPECT_EQ(Showcase::instance(), nullptr);
    {
        testing::RegistryScope registry;
        Showcase& showcase = Showcase::CreateInstance(go);
        EXPECT_EQ(Showcase::instance(), &showcase);
    }
    // The object outlives the registry, but the link to the instance was the registry's. The
    // accessor must read null even though the engine object was not destroyed.
    EXPECT_EQ(Showcase::instance(), nullptr);
}

TEST(SingletonBehaviour, SecondLiveComponentIsRefusedByItsCreationHook) {
    EngineHarness harness;
    testing::RegistryScope registry;
    LogCapture capture;  // the engine logs what a creation hook throws
    auto& go = engine::GameObject::Create("Showcase");
    Showcase& first = go.AddComponent<Showcase>();
    // AddComponent returns normally although the hook throws. The refusal shows in the log and in
    // the accessor still giving the first component.
    go.AddComponent<Showcase>();
    EXPECT_EQ(Showcase::instance(), &first);
    const auto lines = capture.lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("Already has a kestrow::framework::(anonymous namespace)::Showcase instance"),
              std::string::npos);
    Showcase::DestoryInstance();
}

// ---- CountDownTimer

TEST(CountDownTimer, StartedAtClockZeroIsRunning) {
    EngineHarness harness;
    CountDownTimer timer(2.0f);
    // A timer that has not been started counts as stopped, with its full ratio of 1 left.
    EXPECT_TRUE(timer.IsStoped());
    EXPECT_EQ(timer.ratio(), 1.0f);
    // The start time equals the clock's zero here, so zero cannot double as the mark for "not
    // started".
    timer.Start();  // the very first frame: the clock reads 0
    EXPECT_FALSE(timer.IsStoped());
    EXPECT_TRUE(timer.IsRuning());
    harness.StepSeconds(0.5, 0.25);
    // Half a second of two has passed, so 1 - 0.5 / 2 = 0.75 remains.
    EXPECT_FLOAT_EQ(timer.ratio(), 0.75f);
    EXPECT_FALSE(timer.CheckExpiredAndStop());
    harness.StepSeconds(2.5, 0.25);
    // After 3 seconds in total the plain formula would give -0.5, but the ratio stops at 0.
    EXPECT_EQ(timer.ratio(), 0.0f);
    EXPECT_TRUE(timer.IsExpired());
    EXPECT_TRUE(timer.IsStopOrExpired());
    // Reports the expiry once and stops the timer, so the second call gives false. A caller can
    // poll it every frame and act a single time.
    EXPECT_TRUE(timer.CheckExpiredAndStop());
    EXPECT_FALSE(timer.CheckExpiredAndStop());
    EXPECT_TRUE(timer.IsStoped());
    // A stopped timer no longer counts as expired. Code that wants either state asks
    // IsStopOrExpired.
    EXPECT_FALSE(timer.IsExpired());
}

TEST(CountDownTimer, ReadsTheEngineFrameClockByDefault) {
    EngineHarness harness;
    // Moves the clock off zero first, so the timer has to measure from its own start: 0.3 seconds
    // exceed its 0.25.
    harness.Step(0.1);
    CountDownTimer timer = CountDownTimer::StartNew(0.25f);
    EXPECT_TRUE(timer.IsRuning());
    harness.StepSeconds(0.3);
    EXPECT_TRUE(timer.IsExpired());
    ProfileUtil::EndNetworkProfile();
}

// ---- Local key-value store

struct Badges {
    std::vector<int> ids;
    std::string owner;
};
// Members missing from the text keep their defaults instead of making the document fail, which a
// later test relies on by reading a document without ids.
KESTROW_LOCAL_DOCUMENT_WITH_DEFAULT(Badges, ids, owner)

class LocalDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto backEnd = std::make_unique<IO::LocalDataSerializer>(m_harness.persistentDir() / "LocalData");
        // The raw pointer is taken before ownership moves to the utility. It is borrowed and valid
        // as long as that back end stays installed.
        m_backEnd = backEnd.get();
        IO::LocalDataUtil::SetHandler(std::move(backEnd));
    }

    // Declared before the registry scope and so destroyed after it: the back end ends while the
    // harness and its data folder still exist.
    EngineHarness m_harness;
    testing::RegistryScope m_registry;  // holds the back end
    IO::LocalDataSerializer* m_backEnd = nullptr;
};

TEST_F(LocalDataTest, ScalarsRoundTripWithTheirEncodings) {
    using IO::LocalDataUtil;
    EXPECT_EQ(LocalDataUtil::Get("never", 5), 5);
    EXPECT_EQ(LocalDataUtil::Get("never", "dflt"), "dflt");
    LocalDataUtil::Set("SOCIAL_TYPE", 3);
    LocalDataUtil::Set("SOCIAL_UUID", "u-1");
    LocalDataUtil::Set("ratio", 0.25f);
    LocalDataUtil::Set("NoticedSocialBinding", true);
    // The value is 2^53 + 1, which a double cannot hold: it would come back as 9007199254740992.
    // Text keeps every digit.
    LocalDataUtil::Set("big", std::int64_t{9007199254740993});  // above 2^53: kept as text
    EXPECT_EQ(LocalDataUtil::Get("SOCIAL_TYPE", 0), 3);
    EXPECT_EQ(LocalDataUtil::Get("SOCIAL_UUID", ""), "u-1");
    EXPECT_EQ(LocalDataUtil::Get("ratio", 0.0f), 0.25f);
    EXPECT_TRUE(LocalDataUtil::Get("NoticedSocialBinding", false));
    EXPECT_EQ(LocalDataUtil::Get("big", std::int64_t{0}), 9007199254740993);
    EXPECT_EQ(engine::PlayerPrefs::GetString("big"), "9007199254740993");

    // The stored value wins over the default: the key exists, so the result is false even though
    // the default is true.
    engine::PlayerPrefs::SetInt("flag", 2);  // only 1 reads as true
    EXPECT_FALSE(LocalDataUtil::Get("flag", true));
    // A number followed by other characters is refused as a whole, and the default comes back
    // instead of 12.
    engine::PlayerPrefs::SetString("notALong", "12x");
    EXPECT_EQ(LocalDataUtil::Get("notALong", std::int64_t{-7}), -7);

    EXPECT_EQ(LocalDataUtil::Get("pos", engine::Vector2{1, 2}), (engine::Vector2{1, 2}));
    // Vectors are stored as text with one decimal, so -1.25 is kept as -1.3 and reads back that
    // way. The rounding is part of the format, and finer values do not survive a round trip.
    m_backEnd->Set("pos", engine::Vector2{-1.25f, 3.0f});
    EXPECT_EQ(engine::PlayerPrefs::GetString("pos"), "(-1.3, 3.0)");
    EXPECT_EQ(LocalDataUtil::Get("pos", engine::Vector2{}), (engine::Vector2{-1.3f, 3.0f}));
    // A missing second component reads as 0, as long as at least one number is present.
    engine::PlayerPrefs::SetString("pos", "(7)");
    EXPECT_EQ(LocalDataUtil::Get("pos", engine::Vector2{}), (engine::Vector2{7.0f, 0.0f}));
    // Text without any number gives the default, in contrast to the partly filled vector above.
    for (const char* notAVector : {"", "hello", "(, )", "-"}) {
        engine::PlayerPrefs::SetString("pos", notAVector);
        EXPECT_EQ(LocalDataUtil::Get("pos", engine::Vector2{4, 5}), (engine::Vector2{4, 5})) << notAVector;
    }
}

TEST_F(LocalDataTest, ScalarAndDocumentUnderOneKeyAreSeparate) {
    using IO::LocalDataUtil;
    // A scalar goes to the engine's preferences and a document to a file, so both can exist under
    // one name. Each kind has its own exists and delete calls.
    LocalDataUtil::Set("Announce", 1);
    LocalDataUtil::Set("Announce", Badges{{4, 5}, "me"});
    EXPECT_TRUE(LocalDataUtil::Exists("Announce"));
    EXPECT_TRUE(LocalDataUtil::ExistsFile("Announce"));
    // Removes the scalar alone. The document is still there and readable in the next lines.
    LocalDataUtil::Delete("Announce");
    EXPECT_FALSE(LocalDataUtil::Exists("Announce"));
    // Asserted and not just expected, because the following line dereferences the optional.
    ASSERT_TRUE(LocalDataUtil::Get<Badges>("Announce").has_value());
    EXPECT_EQ(LocalDataUtil::Get<Badges>("Announce")->ids, (std::vector<int>{4, 5}));
    LocalDataUtil::Set("Announce", 2);
    LocalDataUtil::DeleteFile("Announce");
    EXPECT_FALSE(LocalDataUtil::ExistsFile("Announce"));
    EXPECT_EQ(LocalDataUtil::Get("Announce", 0), 2);
    EXPECT_FALSE(LocalDataUtil::Get<Badges>("Announce").has_value());
}

TEST_F(LocalDataTest, DocumentsInSubFoldersAndJsonText) {
    using IO::LocalDataUtil;
    // The name may contain a folder, which is created on the way if it is missing.
    LocalDataUtil::Set("Chat/player_42.json", Badges{{1}, "x"});
    EXPECT_TRUE(std::filesystem::exists(m_harness.persistentDir() / "LocalData" / "Chat" / "player_42.json"));
    EXPECT_EQ(LocalDataUtil::ToJson(Badges{{1, 2}, "o"}, false), R"({"ids":[1,2],"owner":"o"})");
    EXPECT_EQ(LocalDataUtil::FromJson<Badges>(R"({"owner":"p"})")->owner, "p");
}

// A document saved again unchanged keeps its file; a change of the same length still lands.
TEST_F(LocalDataTest, OnlyAChangedDocumentIsWrittenAgain) {
    using IO::LocalDataUtil;
    const auto file = m_harness.persistentDir() / "LocalData" / "Chat" / "player_7.json";
    LocalDataUtil::Set("Chat/player_7.json", Badges{{1}, "x"});
    // Sets the file's time an hour back, so a rewrite would show as a newer time whatever the
    // resolution of the file system's clock.
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
    std::filesystem::last_write_time(file, old);
    LocalDataUtil::Set("Chat/player_7.json", Badges{{1}, "x"});
    EXPECT_EQ(std::filesystem::last_write_time(file), old);
    // The new text has the same length as the old one, so comparing sizes would miss the change
    // and the content itself must be compared.
    LocalDataUtil::Set("Chat/player_7.json", Badges{{2}, "y"});
    EXPECT_EQ(LocalDataUtil::Get<Badges>("Chat/player_7.json")->ids, (std::vector<int>{2}));
    EXPECT_EQ(LocalDataUtil::Get<Badges>("Chat/player_7.json")->owner, "y");
}

TEST_F(LocalDataTest, CorruptOrMistypedDocumentGivesNothingAndAnError) {
    using IO::LocalDataUtil;
    LocalDataUtil::Set("Goods/StateTag.json", Badges{{1}, "x"});
    {
        // Cuts the text off in the middle of an array. The surrounding block closes the stream,
        // which flushes the file before it is read.
        std::ofstream(m_harness.persistentDir() / "LocalData" / "Goods" / "StateTag.json")
            << "{\"ids\": [1, ";
    }
    LogCapture capture;
    EXPECT_FALSE(LocalDataUtil::Get<Badges>("Goods/StateTag.json").has_value());
    EXPECT_FALSE(LocalDataUtil::FromJson<Badges>("not json").has_value());
    EXPECT_FALSE(LocalDataUtil::FromJson<Badges>(R"({"ids": "text"})").has_value());
    // One line for each of the three failures: a truncated file, text that is not JSON, and a
    // member of the wrong type.
    EXPECT_EQ(capture.lines().size(), 3u);
}

// A number is checked for its kind and its member's range before it is converted: a cast of one
// out of range is undefined.
TEST_F(LocalDataTest, NumbersThatDoNotFitTheirMembersAreRefused) {
    using IO::LocalDataUtil;
    // In order: far out of range, one above the largest 32-bit int, one below the smallest, a
    // fraction for an integer, and a number where text is needed.
    const char* refused[] = {R"({"ids": [1.67e114]})", R"({"ids": [2147483648]})",
                             R"({"ids": [-2147483649]})", R"({"ids": [1.5]})", R"({"ids": [1], "owner": 3})"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // A new capture per text, so the count of one applies to this text alone.
        LogCapture capture;
        EXPECT_FALSE(LocalDataUtil::FromJson<Badges>(text).has_value());
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_NE(capture.lines()[0].find("does not fit its type"), std::string::npos) << capture.lines()[0];
    }
    // Both ends of the int range are still accepted, so the check refuses nothing that fits.
    EXPECT_EQ(LocalDataUtil::FromJson<Badges>(R"({"ids": [2147483647, -2147483648]})")->ids,
              (std::vector<int>{2147483647, -2147483648}));
}

TEST_F(LocalDataTest, DocumentNamesCannotLeaveTheDataFolder) {
    using IO::LocalDataUtil;
    LogCapture capture;
    // One name climbs out with "..", the other is an absolute path. Each is refused with a log
    // line and no exception.
    LocalDataUtil::Set("../escape.json", Badges{});
    LocalDataUtil::Set("/tmp/abs.json", Badges{});
    EXPECT_FALSE(std::filesystem::exists(m_harness.persistentDir() / "escape.json"));
    EXPECT_FALSE(LocalDataUtil::ExistsFile("../escape.json"));
    // Two lines for the two refused writes: the existence query above answers false without
    // logging.
    EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(LocalDataUtil, WithoutABackEndGetsGiveDefaults) {
    IO::LocalDataUtil::SetHandler(nullptr);  // nothing to remove without a registry
    EXPECT_THROW(
        IO::LocalDataUtil::SetHandler(std::make_unique<IO::LocalDataSerializer>(std::filesystem::path("x"))),
        InvalidOperationError)
        << "a back end belongs to a registry";
    testing::RegistryScope registry;
    // Now there is a registry but no back end. Reads fall back to the default or an empty
    // optional, and writes are dropped without an exception.
    IO::LocalDataUtil::SetHandler(nullptr);
    LogCapture capture;
    EXPECT_EQ(IO::LocalDataUtil::Get("k", 4), 4);
    IO::LocalDataUtil::Set("k", 1);
    EXPECT_FALSE(IO::LocalDataUtil::Get<Badges>("doc").has_value());
    // The absence of a back end is reported in the log, so lost writes do not go unnoticed.
    EXPECT_FALSE(capture.lines().empty());
}

}  // namespace
}  // namespace kestrow::framework
