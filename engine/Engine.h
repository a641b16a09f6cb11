#pragma once
// The headless engine: owns the scenes and their objects, time, input, preferences, content and
// device facts, and runs frames. One engine is current at a time; the static facades (Time, Input,
// PlayerPrefs, Application, Device, Screen, ContentAssets, SceneManager) reach the current one.
// Several engines may live in one process (one per client); each is current while it is built and
// while its owner steps it (`Engine::CurrentScope`). Only the main thread touches an engine.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/CallLog.h"
#include "engine/Clock.h"
#include "engine/Device.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"

namespace kestrow::engine {

namespace detail {
class World;
}
namespace tween {
class TweenManager;
}
namespace rendering {
class RenderState;
}
namespace audio {
struct AudioState;
}
namespace physics {
class PhysicsWorld;
}
namespace templates {
class TemplateTypes;
}

// A per-engine service of a layer above the engine (the UI's canvas update). Made on first use by
// Engine::Extension<T>() and freed after every scene object, so objects may still reach it while
// they are destroyed.
class EngineExtension {
public:
    virtual ~EngineExtension() = default;
    // Once per frame, right after LateUpdate, in the order the extensions were made.
    virtual void AfterLateUpdate() {}
};

// Replaces a whole file of the data folder; false with `error` (when given) saying why.
using FileWriter =
    std::function<bool(const std::filesystem::path& file, std::string_view data, std::string* error)>;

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
    FileWriter writeFile;          // null: the disk's, through WriteFileAtomically
    // The seed of the client's own draws (NewDrawSeed); none: the device's entropy.
    std::optional<std::uint64_t> drawSeed;
};

class Engine {
public:
    // Current from its construction on, until another engine is made current.
    explicit Engine(EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The current engine; throws std::logic_error when there is none.
    static Engine& Current();
    static Engine* TryCurrent();

    // Makes an engine current for the scope's lifetime and restores the one before.
    class CurrentScope {
    public:
        explicit CurrentScope(Engine& engine) noexcept;
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        Engine* m_previous;
    };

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
    // A frame with nothing on show until the next one (a headless client's loading screen) may
    // let the next one come before the frame period is over: at the clock time `at`, at once when
    // that has passed. Asked by each such frame; a frame that does not ask is paced.
    void WantNextFrameAt(double at) { m_nextFrameAt = at; }
    std::optional<double> nextFrameAt() const { return m_nextFrameAt; }

    TimeState& time() { return m_time; }
    InputState& input() { return m_input; }
    Preferences& preferences() { return m_preferences; }
    ContentFolder& content() { return m_content; }
    // Stepped at the start of every frame, before any component runs.
    WebRequests& webRequests() { return *m_webRequests; }
    DeviceInfo& device() { return m_device; }
    ScreenInfo& screen() { return m_screen; }
    ApplicationInfo& application() { return m_application; }
    // This client's log and exception listeners: what its thread logs while it is current, and
    // what the threads it starts log (engine/Log.h). Shared with those threads.
    const std::shared_ptr<LogListeners>& logListeners() const { return m_log; }
    // The engine's monotonic clock, for layers that time things themselves (heartbeats).
    const std::shared_ptr<IClock>& clock() const { return m_clock; }
    double realtimeSinceStartup() const { return m_clock->Now() - m_startTime; }
    // A seed for one of the client's own generators (a spread, an animation's speed), taken in
    // the order they ask: with the config's draw seed a driven run draws the same on every run.
    std::uint32_t NewDrawSeed() { return static_cast<std::uint32_t>(m_drawSeeds()); }
    detail::World& world() { return *m_world; }
    tween::TweenManager& tweens() { return *m_tweens; }
    // The stand-ins' journal of calls (off unless a test turns it on).
    CallLog& calls() { return m_calls; }
    // Shader globals, temporary render targets and listener settings of the headless renderer and
    // mixer; the collision world of the physics queries.
    rendering::RenderState& rendering() { return *m_rendering; }
    audio::AudioState& audio() { return *m_audio; }
    physics::PhysicsWorld& physics() { return *m_physics; }
    // The component types templates may hold: the engine's own, and those the layers above add.
    templates::TemplateTypes& templateTypes() { return *m_templateTypes; }

    // The extension of type T if it was made, else nullptr.
    template <class T>
    T* FindExtension() {
        const std::type_index key(typeid(T));
        for (auto& [type, extension] : m_extensions) {
            if (type == key) {
                return static_cast<T*>(extension.get());
            }
        }
        return nullptr;
    }
    template <class T>
    T& Extension() {
        if (T* found = FindExtension<T>()) {
            return *found;
        }
        const std::type_index key(typeid(T));
        auto made = std::make_unique<T>();
        T& result = *made;
        m_extensions.emplace_back(key, std::move(made));
        return result;
    }

    // Why the device identifier made for this data folder could not be stored; none once it is
    // (or when there is no data folder to keep it in).
    const std::optional<std::string>& deviceIdentifierError() const noexcept { return m_deviceIdError; }
    // Tries once more to store it; true once it is stored.
    bool StoreDeviceIdentifier();

private:
    std::string MakeDeviceIdentifier(const std::filesystem::path& persistentFolder);

    // First, so freed last: whatever is destroyed with the engine may still log.
    const std::shared_ptr<LogListeners> m_log = std::make_shared<LogListeners>();
    std::shared_ptr<IClock> m_clock;
    double m_startTime;
    double m_lastFrameTime;
    TimeState m_time;
    InputState m_input;
    Preferences m_preferences;
    ContentFolder m_content;
    std::unique_ptr<WebRequests> m_webRequests;
    DeviceInfo m_device;
    FileWriter m_writeFile;
    std::filesystem::path m_deviceIdFile;
    std::optional<std::string> m_deviceIdError;
    std::mt19937_64 m_drawSeeds;
    ScreenInfo m_screen;
    ApplicationInfo m_application;
    std::unique_ptr<detail::World> m_world;
    std::unique_ptr<tween::TweenManager> m_tweens;
    std::unique_ptr<rendering::RenderState> m_rendering;
    std::unique_ptr<audio::AudioState> m_audio;
    std::unique_ptr<physics::PhysicsWorld> m_physics;
    std::unique_ptr<templates::TemplateTypes> m_templateTypes;
    CallLog m_calls;
    std::vector<std::pair<std::type_index, std::unique_ptr<EngineExtension>>> m_extensions;
    int m_targetFrameRate = -1;
    std::optional<double> m_nextFrameAt;
    bool m_quitRequested = false;
    bool m_shutDown = false;
};

}  // namespace kestrow::engine
