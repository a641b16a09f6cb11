#pragma once
// The headless engine: owns the scenes and their objects, time, input, preferences, content and
// device facts, and runs frames. One engine is current at a time; the static facades (Time, Input,
// PlayerPrefs, Application, Device, Screen, ContentAssets, SceneManager) reach the current one.
// Only the main thread touches an engine.

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

namespace kestrow::engine {

namespace detail {
class World;
}

struct EngineConfig {
    std::shared_ptr<IClock> clock;           // null: a SteadyClock
    std::filesystem::path contentFolder;     // read-only assets (ContentAssets, streamingAssetsPath)
    std::filesystem::path persistentFolder;  // writable; empty keeps preferences in memory
    std::string preferencesFileName = "PlayerPrefs.json";
    ApplicationInfo application;  // folder fields are filled from the two folders above
    DeviceInfo device;            // empty identifier: a stable one is made (see below)
    ScreenInfo screen;
    std::string firstSceneName = "Main";
    bool createMainCamera = true;  // a "Main Camera" object tagged "MainCamera"
};

class Engine {
public:
    // Throws std::logic_error when another engine is current.
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame from the clock: time, scene loads, input, starts, physics steps, updates,
    // late updates, end-of-frame destruction (order documented in engine/detail/World.cpp).
    void Frame();
    // Sends OnApplicationQuit, destroys every object, saves the preferences. Runs once; the
    // destructor calls it.
    void Shutdown();
    bool isShutDown() const { return m_shutDown; }

    void RequestQuit() { m_quitRequested = true; }
    bool quitRequested() const { return m_quitRequested; }
    // Sends OnApplicationPause(paused) to every active component.
    void SetPaused(bool paused);
    int targetFrameRate() const { return m_targetFrameRate; }
    void SetTargetFrameRate(int fps) { m_targetFrameRate = fps; }

    TimeState& time() { return m_time; }
    InputState& input() { return m_input; }
    Preferences& preferences() { return m_preferences; }
    ContentFolder& content() { return m_content; }
    // Stepped at the start of every frame, before any component runs.
    WebRequests& webRequests() { return *m_webRequests; }
    DeviceInfo& device() { return m_device; }
    ScreenInfo& screen() { return m_screen; }
    ApplicationInfo& application() { return m_application; }
    // The engine's monotonic clock, for layers that time things themselves (heartbeats).
    const std::shared_ptr<IClock>& clock() const { return m_clock; }
    double realtimeSinceStartup() const { return m_clock->Now() - m_startTime; }
    detail::World& world() { return *m_world; }

private:
    static std::string MakeDeviceIdentifier(const std::filesystem::path& persistentFolder);

    std::shared_ptr<IClock> m_clock;
    double m_startTime;
    double m_lastFrameTime;
    TimeState m_time;
    InputState m_input;
    Preferences m_preferences;
    ContentFolder m_content;
    std::unique_ptr<WebRequests> m_webRequests;
    DeviceInfo m_device;
    ScreenInfo m_screen;
    ApplicationInfo m_application;
    std::unique_ptr<detail::World> m_world;
    int m_targetFrameRate = -1;
    bool m_quitRequested = false;
    bool m_shutDown = false;
};

}  // namespace kestrow::engine
