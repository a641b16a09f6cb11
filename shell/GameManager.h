#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "app/base/GameStates.h"
#include "app/events/MessageBox.h"
#include "engine/Camera.h"
#include "engine/Handle.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "framework/util/SingletonBehaviour.h"
#include "shell/AbstractState.h"
#include "shell/Startup.h"

namespace kestrow::app {

// The entry component: the one place where the engine's frame, physics and late callbacks enter
// the client. It takes the registry its root made (making one only when none was), runs the
// frame's steps as one table, drives the state machine, turns the back key into an exit question
// and keeps the frame-rate statistics.
class GameManager : public framework::SingletonBehaviour<GameManager>, public IGameStates {
public:
    float dt = 0;  // this frame's duration, read by cooldowns (GameManager::instance()->dt)

    template <class T>
    void ChangeGameState(bool force = false, bool immediately = true, std::vector<std::any> param = {}) {
        if (!immediately) {
            // Runs at the task manager's next step: later this frame when asked before the
            // registry's update, else in the next frame.
            if (auto* facade = m_context.registryOrNull()) {
                // By handle: a change still queued when the component is gone does nothing.
                engine::Handle<GameManager> self(this);
                facade->StartTask(
                    framework::Task::Updates(2, [self, force, param = std::move(param)]() mutable {
                        if (GameManager* manager = self.Get()) {
                            manager->ChangeGameState<T>(force, true, std::move(param));
                        }
                    }));
            }
            return;
        }
        auto& slot = m_statesMap[std::type_index(typeid(T))];
        if (!slot) {
            slot = std::make_unique<T>();
            slot->SetOwner(*this, m_context);
        }
        ChangeTo(*slot, force, param);
    }

    // Developer switches read by the tutorial.
    bool closeTutorial = false;
    bool closeTutorialTip = false;

    // The services the start-up builds, given by the composition root before the first frame.
    void SetStartup(std::weak_ptr<StartupServices> startup) { m_startup = std::move(startup); }
    const std::weak_ptr<StartupServices>& startup() const noexcept { return m_startup; }
    // The registry it steps: the one current when it was made (the root's, or its own).
    const framework::Context& context() const noexcept { return m_context; }
    // The start-up chain; the prepare state runs it as one of its steps.
    framework::TaskPtr ReadyForGame();
    // For scripts: on to the hall's loading state.
    void LoadHall();
    // The entry component's object, set once the start-up chain kept it across scene loads.
    engine::GameObject* globalObject() const { return m_globalObject.Get(); }
    void SetGlobalObject(engine::GameObject* object) {
        m_globalObject = engine::Handle<engine::GameObject>(object);
    }

    AbstractState* currentGameState() const noexcept { return m_gameState; }
    // The engine's main camera as found at the last state change.
    engine::Camera* MainCamera() const { return m_mainCamera.Get(); }
    bool IsReady() const noexcept { return m_isReady; }
    void SetReady() noexcept { m_isReady = true; }
    std::int64_t FrameCount() const noexcept { return m_frameCount; }
    bool isInBattle() const noexcept override { return m_isInBattle; }
    bool isInBattleOrLoadingBattle() const noexcept override { return m_isInBattleOrLoadingBattle; }
    bool isInHall() const override;
    void ReturnToLogin() override;
    void ChangeGameState(GameStateId id, bool force = false, bool immediately = true) override;
    std::optional<GameStateId> currentStateId() const override;
    void ReturnToHallFromBattle(bool returnToLogin) override;
    // The face the services below the shell hold; empty once this component is gone.
    GameStatesHandle states() const { return m_self; }
    bool exitQuestionShown() const noexcept { return m_popUpExitWindow; }

    bool enableFPSStatistics() const noexcept { return m_enableFPSStatistics; }
    void SetEnableFPSStatistics(bool on) noexcept;
    int fps() const noexcept { return m_fps; }
    int maxFPS() const noexcept { return m_maxFPS; }
    int averageFPS() const noexcept { return m_fpsCount == 0 ? 0 : m_totalFPS / m_fpsCount; }

    void OnPauseExitGame(const event::MessageBoxResult& result);
    // The platform activity's answer to "getUUID": the device id for the account login.
    void ReciveUUID(std::string_view uuid);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

private:
    struct FrameStep {
        std::string_view name;
        void (GameManager::*run)();
    };

    void ChangeTo(AbstractState& next, bool force, std::span<const std::any> param);
    void RunStep(const FrameStep& step);
    void StepDeltaTime();
    void StepFrameArenas();
    void StepFrameCount();
    void StepAssetCompletions();
    void StepRegistry();
    void StepState();
    void CheckBackKey();
    void CheckEventRefusals();
    void CountFrameRate();

    // The frame in order; closing steps run even after an earlier step threw.
    static const FrameStep kFrameSteps[];
    static const FrameStep kClosingSteps[];

    // Owns nothing: it only lets the services' handles read empty with this component.
    std::shared_ptr<IGameStates> m_self{static_cast<IGameStates*>(this), [](IGameStates*) {}};
    std::unordered_map<std::type_index, std::unique_ptr<AbstractState>> m_statesMap;
    AbstractState* m_gameState = nullptr;
    std::weak_ptr<StartupServices> m_startup;
    framework::Context m_context;
    engine::Handle<engine::GameObject> m_globalObject;
    engine::Handle<engine::Camera> m_mainCamera;
    bool m_popUpExitWindow = false;
    bool m_isInBattle = false;
    bool m_isInBattleOrLoadingBattle = false;
    bool m_isReady = false;
    std::int64_t m_frameCount = 0;

    float m_cumulateFpsTime = 0;
    float m_refleshTime = 0.5f;
    std::int32_t m_countFrame = 0;
    bool m_enableFPSStatistics = false;
    std::int32_t m_fps = 0;
    std::int32_t m_totalFPS = 0;
    std::int32_t m_fpsCount = 0;
    std::int32_t m_maxFPS = 0;
};

}  // namespace kestrow::app
