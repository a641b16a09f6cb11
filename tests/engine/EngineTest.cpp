#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/FrameLoop.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/rendering/RenderTexture.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::Application;

TEST(EngineTest, OneEngineIsCurrentAtATimeAndFacadesNeedOne) {
    EXPECT_THROW(engine::Time::deltaTime(), std::logic_error);
    {
        EngineHarness harness;
        {
            // A second engine (a second client) is current from its construction on; each frame
            // runs with its own engine current, and the one before comes back after it.
            engine::Engine second;
            EXPECT_EQ(&engine::Engine::Current(), &second);
            {
                const engine::Engine::CurrentScope first(harness.engine());
                EXPECT_EQ(&engine::Engine::Current(), &harness.engine());
                second.Frame();
                EXPECT_EQ(&engine::Engine::Current(), &harness.engine());
            }
            EXPECT_EQ(&engine::Engine::Current(), &second);
            engine::GameObject& own = engine::GameObject::Create("second's");
            EXPECT_EQ(&own.engine(), &second);
        }
        // The one gone is current no more.
        EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
        const engine::Engine::CurrentScope first(harness.engine());
        EXPECT_EQ(&engine::GameObject::Create("first's").engine(), &harness.engine());
    }
    EXPECT_EQ(engine::Engine::TryCurrent(), nullptr);
    EngineHarness again;  // a new one may start after the first is gone
    EXPECT_TRUE(Application::isPlaying());
}

TEST(EngineTest, DeviceIdentifierIsStableAcrossRunsAndFoldersAreReported) {
    {
        EngineHarness harness;
        const std::string id = engine::Device::deviceUniqueIdentifier();
        EXPECT_EQ(id.size(), 32u);
        // A crash while the id was written leaves only a stray temporary, never a short id file.
        EXPECT_FALSE(std::filesystem::exists(harness.persistentDir() / "device-id.tmp"));
        std::ofstream(harness.persistentDir() / "device-id.tmp") << "0123";
        harness.Restart();
        EXPECT_EQ(engine::Device::deviceUniqueIdentifier(), id);
        EXPECT_EQ(Application::persistentDataPath(), harness.persistentDir().string());
        EXPECT_EQ(Application::streamingAssetsPath(), harness.contentDir().string());
    }

    {
        // A garbage id file is replaced, and the change of identity is logged, once.
        EngineHarness harness;
        const std::string first = engine::Device::deviceUniqueIdentifier();
        std::ofstream(harness.persistentDir() / "device-id", std::ios::trunc) << "not an id";
        std::vector<std::string> errors;
        engine::SetLogSink([&](engine::LogSeverity severity, std::string_view line) {
            if (severity == engine::LogSeverity::Error) {
                errors.emplace_back(line);
            }
        });
        harness.Restart();
        const std::string replaced = engine::Device::deviceUniqueIdentifier();
        harness.Restart();
        engine::SetLogSink({});
        EXPECT_EQ(replaced.size(), 32u);
        EXPECT_NE(replaced, first);
        EXPECT_EQ(engine::Device::deviceUniqueIdentifier(), replaced);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("device identifier"), std::string::npos) << errors[0];
    }

    engine::EngineConfig config;
    config.device.deviceUniqueIdentifier = "fixed";
    config.device.deviceModel = "Pixel";
    config.application.platform = engine::RuntimePlatform::Android;
    EngineHarness chosen(config);
    EXPECT_EQ(engine::Device::deviceUniqueIdentifier(), "fixed");
    EXPECT_EQ(engine::Device::deviceModel(), "Pixel");
    EXPECT_TRUE(Application::isMobilePlatform());
}

engine::RunLimits Frames(std::int64_t n) {
    engine::RunLimits limits;
    limits.frames = n;
    return limits;
}

engine::RunLimits Seconds(double s) {
    engine::RunLimits limits;
    limits.seconds = s;
    return limits;
}

// Quits the application at a given frame.
class QuitAt final : public engine::Component {
public:
    explicit QuitAt(std::int64_t frame) : m_frame(frame) {}

protected:
    void Update() override {
        if (engine::Time::frameCount() == m_frame) {
            Application::Quit();
        }
    }

private:
    std::int64_t m_frame;
};

// The machine's record reports this machine: its memory as the kernel counts it, and at least
// one processor, so the quality rules see a real device in a run.
TEST(EngineTest, TheMachineRecordReportsThisMachinesMemoryAndProcessors) {
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    long long kb = 0;
    while (meminfo >> key && key != "MemTotal:") {
        meminfo.ignore(1 << 10, '\n');
    }
    ASSERT_TRUE(meminfo >> kb) << "no MemTotal in /proc/meminfo";
    const engine::DeviceInfo machine = engine::DeviceInfo::OfThisMachine();
    EXPECT_NEAR(machine.systemMemorySize, kb / 1024.0, kb / 1024.0 * 0.05);
    EXPECT_GE(machine.processorCount, 1);
    EXPECT_EQ(engine::DeviceInfo().systemMemorySize, 0) << "a test's record stays its own";
}

TEST(ScreenTest, SafeAreaIsTheWholeScreenUntilOneIsSet) {
    engine::EngineConfig config;
    config.screen.width = 2340;
    config.screen.height = 1080;
    EngineHarness harness(config);
    using engine::Screen;
    const engine::Rect whole = Screen::safeArea();
    EXPECT_EQ(whole.width, 2340.0f);
    EXPECT_EQ(whole.height, 1080.0f);
    Screen::SetSafeArea({88, 0, 2164, 1080});
    EXPECT_EQ(Screen::safeArea().x, 88.0f);
    Screen::SetSafeArea({});  // an empty area means none
    EXPECT_EQ(Screen::safeArea().width, 2340.0f);
    Screen::SetOrientation(engine::ScreenOrientation::Portrait);
    Screen::SetDpi(480);
    EXPECT_EQ(Screen::orientation(), engine::ScreenOrientation::Portrait);
    EXPECT_EQ(Screen::dpi(), 480.0f);
}

TEST(FrameLoopTest, RunsToTheFrameBudgetPacedByTheTargetRate) {
    EngineHarness harness;
    Application::SetTargetFrameRate(20);
    double slept = 0.0;
    auto sleep = [&](double s) {
        slept += s;
        harness.clock().Advance(s);
    };
    EXPECT_EQ(engine::RunFrameLoop(harness.engine(), Frames(10), sleep), 10);
    // Nine pauses between ten frames: the loop ends with its last frame, not a period later.
    EXPECT_NEAR(slept, 0.45, 1e-9);
    EXPECT_NEAR(engine::Time::time(), 0.45, 1e-6);  // the first frame starts at time 0

    slept = 0.0;
    EXPECT_EQ(engine::RunFrameLoop(harness.engine(), Frames(1), sleep), 1);
    EXPECT_EQ(slept, 0.0);
}

// A frame that takes long in real time (a slow machine) still moves the run's time by one period:
// the time each frame sees is the same, only later.
TEST(FrameLoopTest, TheFrameSleeperMovesTimeByWholeFramesHoweverLongAFrameTakes) {
    class SlowFrame final : public engine::Component {
    public:
        std::vector<float> steps;

    protected:
        void Update() override {
            steps.push_back(engine::Time::deltaTime());
            if (engine::Time::frameCount() == 3) {
                std::this_thread::sleep_for(std::chrono::milliseconds(60));
            }
        }
    };
    EngineHarness harness;
    Application::SetTargetFrameRate(50);
    auto& frames = engine::GameObject::Create("slow").AddComponent<SlowFrame>();
    const double before = harness.clock().Now();
    EXPECT_EQ(engine::RunFrameLoop(harness.engine(), Frames(6), engine::FrameSleeper(harness.clock())), 6);
    EXPECT_NEAR(harness.clock().Now() - before, 5 * 0.02, 1e-9);
    ASSERT_EQ(frames.steps.size(), 6u);
    for (std::size_t i = 1; i < frames.steps.size(); ++i) {
        EXPECT_NEAR(frames.steps[i], 0.02f, 1e-6f) << "frame " << i;
    }
}

// A frame may ask for its successor before the period is over (a loading screen with nothing on
// show); the wait never passes the period, and a run of whole periods ignores the ask.
TEST(FrameLoopTest, AFrameThatAsksForItsSuccessorEarlyGetsItAtTheTimeAskedWithinThePeriod) {
    class AsksEarly final : public engine::Component {
    public:
        std::optional<double> ahead;  // seconds past the frame's time; none: no ask

    protected:
        void Update() override {
            if (ahead) {
                auto& owner = gameObject().engine();
                owner.WantNextFrameAt(owner.clock()->Now() + *ahead);
            }
        }
    };
    const struct {
        std::optional<double> ahead;
        engine::FramePacing pacing;
        double wait;  // the pause between the two frames
    } cases[] = {
        {std::nullopt, engine::FramePacing::AsAsked, 0.05},
        {0.01, engine::FramePacing::AsAsked, 0.01},
        {0.0, engine::FramePacing::AsAsked, 0.0},
        {-1.0, engine::FramePacing::AsAsked, 0.0},  // a time past: at once
        {0.2, engine::FramePacing::AsAsked, 0.05},  // never later than the period
        {0.01, engine::FramePacing::WholePeriods, 0.05},
    };
    for (const auto& c : cases) {
        EngineHarness harness;
        Application::SetTargetFrameRate(20);
        engine::GameObject::Create("asker").AddComponent<AsksEarly>().ahead = c.ahead;
        std::vector<double> waits;
        auto sleep = [&](double s) {
            waits.push_back(s);
            harness.clock().Advance(s);
        };
        EXPECT_EQ(engine::RunFrameLoop(harness.engine(), Frames(2), sleep, c.pacing), 2);
        const double waited = waits.empty() ? 0.0 : waits.front();
        EXPECT_LE(waits.size(), 1u);
        EXPECT_NEAR(waited, c.wait, 1e-9)
            << "ahead " << c.ahead.value_or(-99) << ", pacing " << static_cast<int>(c.pacing);
    }
    // The ask lasts one frame: the next frame that does not ask is paced again.
    EngineHarness harness;
    Application::SetTargetFrameRate(20);
    harness.engine().WantNextFrameAt(0.0);
    harness.Step();
    EXPECT_FALSE(harness.engine().nextFrameAt().has_value());
}

TEST(FrameLoopTest, StopsAfterTheSecondsBudgetOrAQuitRequest) {
    EngineHarness harness;
    Application::SetTargetFrameRate(10);
    auto sleep = [&](double s) { harness.clock().Advance(s); };
    EXPECT_EQ(engine::RunFrameLoop(harness.engine(), Seconds(1.0), sleep), 10);

    engine::GameObject::Create("quitter").AddComponent<QuitAt>(14);
    EXPECT_EQ(engine::RunFrameLoop(harness.engine(), Frames(100), sleep), 4);
    EXPECT_TRUE(Application::isQuitRequested());
}

TEST(CameraTest, MainCameraProjectsWorldPointsToTheScreen) {
    EngineHarness harness;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->transform().SetPosition({0, 0, -10});
    const engine::Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 960.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 540.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
    // At the top edge of the 60 degree vertical field of view.
    const float top = 10.0f * std::tan(30.0f * engine::Mathf::Deg2Rad);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, top, 0}).y, 1080.0f, 1e-2f);
    const engine::Vector3 back = camera->ScreenToWorldPoint({100, 200, 10});
    EXPECT_NEAR(camera->WorldToScreenPoint(back).x, 100.0f, 1e-2f);
    const engine::Ray ray = camera->ScreenPointToRay({960, 540, 0});
    EXPECT_NEAR(ray.direction.z, 1.0f, 1e-5f);
    camera->SetEnabled(false);
    EXPECT_EQ(engine::Camera::main(), nullptr);
}

// The ray through a screen point starts on the near plane and passes through every world point
// that projects there, also for a turned camera.
TEST(CameraTest, AScreenPointsRayPassesThroughWhatProjectsThere) {
    EngineHarness harness;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->transform().SetPositionAndRotation({1, 2, -10}, engine::Quaternion::Euler(10, 30, 0));
    const engine::Vector3 target{4, 3, 6};
    const engine::Vector3 screen = camera->WorldToScreenPoint(target);
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y, 0});
    const engine::Vector3 along = target - ray.origin;
    EXPECT_NEAR(engine::Vector3::Cross(along.normalized(), ray.direction).magnitude(), 0.0f, 1e-4f);
    EXPECT_GT(engine::Vector3::Dot(along, ray.direction), 0.0f);
    EXPECT_NEAR(
        engine::Vector3::Dot(ray.origin - camera->transform().position(), camera->transform().forward()),
        camera->nearClipPlane, 1e-4f);
}

TEST(CameraTest, ATargetTextureStandsForTheScreen) {
    EngineHarness harness;
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    camera->transform().SetPosition({0, 0, -10});
    camera->targetTexture = std::make_shared<engine::rendering::RenderTexture>(480, 270, 0);
    EXPECT_EQ(camera->pixelWidth(), 480);
    EXPECT_EQ(camera->pixelHeight(), 270);
    const engine::Vector3 centre = camera->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 240.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 135.0f, 1e-3f);
    camera->targetTexture.reset();
    EXPECT_EQ(camera->pixelWidth(), 1920) << "the screen again";
}

}  // namespace
}  // namespace kestrow::testing
