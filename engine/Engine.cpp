/*
 * Owns the running client: builds its subsystems, drives each frame, shuts everything down, and
 * answers the static facades. The facades find their data through one current-engine pointer,
 * which the constructor sets, CurrentScope switches for a time and the destructor hands back.
 * Frame applies scene requests, then steps web requests, fixed updates, updates, tweens and late
 * updates in a fixed order. Shutdown runs once, either when called or from the destructor, and
 * Frame does nothing after it.
 */
#include "engine/Engine.h"

#include <fmt/format.h>

#include <atomic>
#include <cctype>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "engine/AtomicFile.h"
#include "engine/Camera.h"
#include "engine/FileBytes.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/ThreadSafety.h"
#include "engine/audio/AudioSource.h"
#include "engine/detail/ThreadLog.h"
#include "engine/detail/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/rendering/RenderState.h"
#include "engine/templates/TemplateTypes.h"
#include "engine/tween/TweenManager.h"

namespace kestrow::engine {

namespace {
// Not owned. Written only through MakeCurrent, so that the log listeners change together with the
// engine.
Engine* s_current = nullptr;
// The thread of the current engine, for OnMainThread on any thread; none while no engine runs.
std::atomic<std::thread::id> s_mainThread{};
constexpr const char* kDeviceIdFile = "device-id";

// The current engine, and with it where its thread's messages go.
void MakeCurrent(Engine* engine) {
    s_current = engine;
    detail::SetEngineLogListeners(engine != nullptr ? engine->logListeners().get() : nullptr);
}
}  // namespace

Engine::Engine(EngineConfig config) {
    Engine* const previous = s_current;
    m_clock = config.clock ? std::move(config.clock) : std::make_shared<SteadyClock>();
    // The first frame measures its step from here, so that step covers the time since
    // construction.
    m_startTime = m_clock->Now();
    m_lastFrameTime = m_startTime;
    m_content = ContentFolder(config.contentFolder);
    m_webRequests = std::make_unique<WebRequests>(m_clock);
    m_device = std::move(config.device);
    // A configured seed makes the seeds drawn from this generator repeatable from run to run;
    // otherwise each run starts from a random one.
    m_drawSeeds.seed(config.drawSeed ? *config.drawSeed : std::random_device{}());
    m_writeFile = config.writeFile
                      ? std::move(config.writeFile)
                      : FileWriter([](const std::filesystem::path& file, std::string_view data,
                                      std::string* error) { return WriteFileAtomically(file, data, error); });
    m_screen = config.screen;
    m_application = std::move(config.application);
    // These two replace whatever paths the configured application record held.
    m_application.streamingAssetsPath = config.contentFolder.string();
    m_application.persistentDataPath = config.persistentFolder.string();
    if (!config.persistentFolder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(config.persistentFolder, ec);
        // A folder that cannot be created is reported but does not stop the engine from starting.
        if (ec) {
            LogError(
                fmt::format("Engine: cannot create {}: {}", config.persistentFolder.string(), ec.message()));
        }
        m_preferences = Preferences(config.persistentFolder / config.preferencesFileName);
    }
    // Must come after m_writeFile is set, because a newly made identifier is stored through it. An
    // identifier given in the configuration is kept and never written.
    if (m_device.deviceUniqueIdentifier.empty()) {
        m_device.deviceUniqueIdentifier = MakeDeviceIdentifier(config.persistentFolder);
    }
    // Current from here on: building the world and the camera goes through the facades. A failure
    // must not leave a half-built engine current.
    MakeCurrent(this);
    s_mainThread.store(std::this_thread::get_id(), std::memory_order_release);
    try {
        m_tweens = std::make_unique<tween::TweenManager>();
        m_rendering = std::make_unique<rendering::RenderState>();
        m_audio = std::make_unique<audio::AudioState>();
        m_physics = std::make_unique<physics::PhysicsWorld>();
        m_templateTypes = std::make_unique<templates::TemplateTypes>();
        templates::RegisterEngineTypes(*m_templateTypes);
        // Comes after the other subsystems, so they exist before any object does. The camera below
        // needs the world, since creating an object goes through the current engine.
        m_world = std::make_unique<detail::World>(*this, config.firstSceneName);
        if (config.createMainCamera) {
            GameObject& camera = GameObject::Create("Main Camera");
            camera.SetTag("MainCamera");
            camera.AddComponent<Camera>();
            // The default camera belongs to the engine, not to a scene: it outlives scene loads.
            Object::DontDestroyOnLoad(&camera);
        }
    } catch (...) {
        // The world goes while this engine is still current, so objects destroyed here can still
        // reach it through the facades. Only then does the previous engine, if there was one, take
        // over again.
        m_world.reset();
        MakeCurrent(previous);
        if (previous == nullptr) {
            s_mainThread.store(std::thread::id(), std::memory_order_release);
        }
        throw;
    }
}

Engine::~Engine() {
    // Current while its objects go, so their callbacks reach this engine's facades.
    Engine* const previous = s_current == this ? nullptr : s_current;
    MakeCurrent(this);
    Shutdown();
    // Objects go before the extensions, so their destructors can still use an extension.
    m_world.reset();
    m_extensions.clear();
    MakeCurrent(previous);
    if (previous == nullptr) {
        s_mainThread.store(std::thread::id(), std::memory_order_release);
    }
}

// Scopes nest: each remembers the engine it displaced and puts it back at its end, even when an
// exception leaves the scope.
Engine::CurrentScope::CurrentScope(Engine& engine) noexcept : m_previous(s_current) {
    MakeCurrent(&engine);
}

Engine::CurrentScope::~CurrentScope() {
    MakeCurrent(m_previous);
}

Engine& Engine::Current() {
    if (s_current == nullptr) {
        throw std::logic_error("Engine: no engine is running");
    }
    return *s_current;
}

bool OnMainThread() {
    const std::thread::id main = s_mainThread.load(std::memory_order_acquire);
    // While no engine runs, the stored id is the default one, and every thread counts as the main
    // thread.
    return main == std::thread::id() || main == std::this_thread::get_id();
}

Engine* Engine::TryCurrent() {
    return s_current;
}

std::string Engine::MakeDeviceIdentifier(const std::filesystem::path& persistentFolder) {
    const auto file = persistentFolder.empty() ? std::filesystem::path() : persistentFolder / kDeviceIdFile;
    std::error_code ec;
    // symlink_status does not follow links, so a link to a missing file still counts as present
    // and goes through the checks below instead of being silently overwritten.
    if (!file.empty() && std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        std::string error;
        const auto text = ReadFileText(file, &error);
        std::istringstream in(text.value_or(std::string()));
        std::string id;
        // Reading with >> skips the newline written after the identifier. Exactly 32 lowercase hex
        // digits pass; 31 digits, or an uppercase A, lead to a new identifier.
        if (in >> id && id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos) {
            return id;
        }
        // Kept as a replacement, but never silently: the player's identity changes here.
        LogError(
            fmt::format("Engine: the device identifier in {} is unreadable or not an identifier; "
                        "a new identifier replaces it",
                        file.string()));
        // A folder or a FIFO in its place would refuse the new one: it goes aside first.
        if (!text) {
            if (const auto aside = KeepAside(file, &error)) {
                LogWarning(
                    fmt::format("Engine: {} ({}) is kept as {}", file.string(), error, aside->string()));
            }
        }
    }
    if (file.empty()) {
        LogWarning("Engine: no persistent data folder; the device identifier lasts for this run only");
    }
    std::random_device random;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Four 32-bit values at eight digits each make 32 characters. The zero padding matters:
        // 0x2a must become 0000002a, or the length check would reject the identifier at the next
        // start.
        id += fmt::format("{:08x}", static_cast<std::uint32_t>(random()));
    }
    // Through a temporary file: a crash mid-write must not leave a short id that the next run
    // would replace, changing the identity the client logs in with.
    m_deviceIdFile = file;
    // Set before storing, because StoreDeviceIdentifier writes this field and not a parameter.
    m_device.deviceUniqueIdentifier = id;
    // A failed write is logged and kept in m_deviceIdError; the new identifier still serves this
    // run.
    StoreDeviceIdentifier();
    return id;
}

bool Engine::StoreDeviceIdentifier() {
    // No file means there is nothing to store, which counts as success and clears an earlier
    // error.
    if (m_deviceIdFile.empty()) {
        m_deviceIdError.reset();
        return true;
    }
    std::string error;
    if (!m_writeFile(m_deviceIdFile, m_device.deviceUniqueIdentifier + '\n', &error)) {
        LogError(fmt::format("Engine: cannot store the device identifier: {}", error));
        m_deviceIdError = error;
        return false;
    }
    m_deviceIdError.reset();
    return true;
}

void Engine::Frame() {
    // Everything called during the frame sees this engine through the facades, even if another one
    // was current before.
    const CurrentScope current(*this);
    if (m_shutDown) {
        return;
    }
    const double now = m_clock->Now();
    // Cleared before any callback runs, so a value set during this frame outlasts it.
    m_nextFrameAt.reset();
    // The step is the time between two frame starts: clock readings of 10.00 and 10.02 give 0.02
    // seconds.
    m_time.BeginFrame(now - m_lastFrameTime);
    m_lastFrameTime = now;
    detail::World& world = *m_world;
    // Scenes change here, at the start of a frame, before this frame's updates run.
    world.ApplySceneRequests();
    m_input.BeginFrame(m_time.deltaTime());
    m_webRequests->Step();
    world.FlushStarts();
    // Runs zero, one or several times a frame, as BeginFixedStep decides.
    while (m_time.BeginFixedStep()) {
        world.RunFixedUpdate();
        // Bodies move after FixedUpdate, so what a component sets there counts in the same step.
        // With autoSimulation off the bodies are not stepped here.
        if (m_physics->autoSimulation) {
            m_physics->StepBodies(m_time.fixedDeltaTime());
        }
        m_time.EndFixedStep();
    }
    // A second flush, so components added during the fixed steps get their Start before their
    // first Update.
    world.FlushStarts();
    world.RunUpdate();
    // Tweens run between the two passes, so LateUpdate sees the values they have just written.
    m_tweens->Update(m_time.deltaTime(), m_time.unscaledDeltaTime());
    world.RunLateUpdate();
    // Index loop: an extension's frame may make another one.
    for (std::size_t i = 0; i < m_extensions.size(); ++i) {
        // The size is read again on each pass, so an extension added here also runs this frame;
        // growth of the vector would invalidate the iterators of a range loop.
        m_extensions[i].second->AfterLateUpdate();
    }
    world.EndOfFrame(m_time.timeAsDouble());
}

void Engine::Shutdown() {
    if (m_shutDown) {
        return;
    }
    // Set before the callbacks, so a Shutdown called from one of them returns at once, and
    // Application::isPlaying is already false while they run.
    m_shutDown = true;
    // The quit callbacks come first, while all objects still exist. Preferences are saved last, so
    // changes made while quitting or being destroyed are kept.
    m_world->BroadcastQuit();
    m_world->DestroyAll();
    m_preferences.Save();
}

void Engine::SetPaused(bool paused) {
    m_world->BroadcastPause(paused);
}

// ---------------------------------------------------------------- facades

void Application::Quit() {
    Engine::Current().RequestQuit();
}
bool Application::isQuitRequested() {
    return Engine::Current().quitRequested();
}
int Application::targetFrameRate() {
    return Engine::Current().targetFrameRate();
}
void Application::SetTargetFrameRate(int fps) {
    Engine::Current().SetTargetFrameRate(fps);
}
RuntimePlatform Application::platform() {
    return Engine::Current().application().platform;
}
bool Application::isMobilePlatform() {
    const auto p = platform();
    return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
bool Application::isEditor() {
    return platform() == RuntimePlatform::LinuxEditor;
}
const std::string& Application::persistentDataPath() {
    return Engine::Current().application().persistentDataPath;
}
const std::string& Application::streamingAssetsPath() {
    return Engine::Current().application().streamingAssetsPath;
}
const std::string& Application::version() {
    return Engine::Current().application().version;
}
const std::string& Application::identifier() {
    return Engine::Current().application().identifier;
}
void Application::OpenURL(std::string_view url) {
    // Only web pages: a file, script or app scheme from content never reaches the platform.
    const auto hasScheme = [url](std::string_view scheme) {
        // The colon must directly follow the scheme: for an https address, the http test finds an
        // s at index 4 and fails, then the https test passes. The size check keeps that index in
        // range.
        if (url.size() <= scheme.size() || url[scheme.size()] != ':') {
            return false;
        }
        for (std::size_t i = 0; i < scheme.size(); ++i) {
            // Only the address is lowered, so the schemes passed in must be lowercase. The cast is
            // needed because tolower is undefined for negative char values.
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) {
                return false;
            }
        }
        return true;
    };
    if (!hasScheme("http") && !hasScheme("https")) {
        // Cut to 200 characters, so a huge address cannot flood the log.
        LogWarning(std::string("Application: not opened, not a web address: ").append(url.substr(0, 200)));
        return;
    }
    LogInfo(std::string("Application: open ").append(url));
    // The address is logged and recorded in the application record; no browser is started here.
    Engine::Current().application().openedURLs.emplace_back(url);
}
bool Application::isPlaying() {
    // TryCurrent rather than Current, so the answer without an engine is false and not an
    // exception.
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr && !engine->isShutDown();
}

const DeviceInfo& Device::info() {
    // The reference points into the engine's own record, so it must not outlive that engine.
    return Engine::Current().device();
}
const std::string& Device::deviceUniqueIdentifier() {
    return info().deviceUniqueIdentifier;
}
const std::string& Device::deviceModel() {
    return info().deviceModel;
}
const std::string& Device::deviceName() {
    return info().deviceName;
}
const std::string& Device::operatingSystem() {
    return info().operatingSystem;
}
int Device::systemMemorySize() {
    return info().systemMemorySize;
}
int Device::processorCount() {
    return info().processorCount;
}
NetworkReachability Device::internetReachability() {
    return info().internetReachability;
}
float Device::batteryLevel() {
    return info().batteryLevel;
}
void Device::SetInternetReachability(NetworkReachability reachability) {
    Engine::Current().device().internetReachability = reachability;
}
void Device::SetBatteryLevel(float level) {
    Engine::Current().device().batteryLevel = level;
}

int Screen::width() {
    return Engine::Current().screen().width;
}
int Screen::height() {
    return Engine::Current().screen().height;
}
float Screen::dpi() {
    return Engine::Current().screen().dpi;
}
int Screen::refreshRate() {
    return Engine::Current().screen().refreshRate;
}
Rect Screen::safeArea() {
    const auto& screen = Engine::Current().screen();
    // Either side at zero or below counts as unset. The fallback is built on each call, so after
    // SetResolution(1280, 720) it is 1280 by 720.
    if (screen.safeArea.width <= 0.0f || screen.safeArea.height <= 0.0f) {
        return {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }
    return screen.safeArea;
}
ScreenOrientation Screen::orientation() {
    return Engine::Current().screen().orientation;
}
void Screen::SetResolution(int width, int height) {
    auto& screen = Engine::Current().screen();
    screen.width = width;
    screen.height = height;
}
void Screen::SetDpi(float dpi) {
    Engine::Current().screen().dpi = dpi;
}
void Screen::SetSafeArea(const Rect& area) {
    Engine::Current().screen().safeArea = area;
}
void Screen::SetOrientation(ScreenOrientation orientation) {
    Engine::Current().screen().orientation = orientation;
}

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    Engine::Current().world().RegisterScene(std::move(name), std::move(builder));
}
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    // Only files a request with the world; Frame carries out scene requests when it next starts.
    return Engine::Current().world().RequestLoad(name, mode);
}
bool SceneManager::UnloadScene(std::string_view name) {
    return Engine::Current().world().RequestUnload(name);
}
Scene& SceneManager::GetActiveScene() {
    return Engine::Current().world().ActiveScene();
}
void SceneManager::SetActiveScene(Scene& scene) {
    Engine::Current().world().SetActiveScene(scene);
}
Scene* SceneManager::GetSceneByName(std::string_view name) {
    return Engine::Current().world().FindScene(name);
}
int SceneManager::sceneCount() {
    return Engine::Current().world().sceneCount();
}
Scene& SceneManager::GetSceneAt(int index) {
    return Engine::Current().world().SceneAt(index);
}
int SceneManager::AddSceneLoadedListener(SceneLoadedListener listener) {
    // The returned token is what RemoveSceneLoadedListener takes, so a caller that wants to stop
    // listening must keep it.
    return Engine::Current().world().AddSceneLoadedListener(std::move(listener));
}
void SceneManager::RemoveSceneLoadedListener(int token) {
    Engine::Current().world().RemoveSceneLoadedListener(token);
}

}  // namespace kestrow::engine
