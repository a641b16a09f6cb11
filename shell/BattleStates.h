#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/tasks/Routine.h"
#include "presentation/audio/AudioManager.h"
#include "shell/AbstractState.h"

namespace kestrow::framework {
class GameFacade;
}  // namespace kestrow::framework

namespace kestrow::battle {
class BattleSceneProxy;
}  // namespace kestrow::battle

namespace kestrow::app {

// Takes the client into a battle behind the loading screen: the battle proxies and the battle's
// session, the battle modules, the map scene, the players and the battle music; then it reports
// the end of loading to the battle server and waits for the word to enter. The battle login may
// ask it to load the players again (after a reconnect) or to give up and return to the hall.
class GameplayLoadingState : public AbstractState {
public:
    void Enter(std::span<const std::any> param) override;
    void Leave() override;
    bool IsBattleOrLoadingBattle() const override { return true; }
    std::string_view Name() const override { return "GameplayLoadingState"; }
    std::optional<GameStateId> Id() const override { return GameStateId::GameplayLoading; }
    void ReturnToLogin() override { ReturnToHall(); }

    // A return to the hall (or the login while the teaching battle is not over) at the next check
    // of the running loading task; at once while the state waits to enter.
    void ReturnToHall();
    bool IsReturnToHall() const { return m_bReturnToHall; }
    // Performs an asked return and says so.
    bool UpdateReturnToHall();

    bool sceneLoaded() const { return m_bSceneLoaded; }
    bool reloadPlayer() const { return m_bReloadPlayer; }
    bool waitingForEnterGameplay() const { return m_bIsWaitingForEnterGameplay; }
    // The waits for the word to enter that are running (one once loading is done).
    int enterWaits() const;

private:
    framework::Routine LoadGamePlay(std::uint64_t entry);
    framework::Routine LoadOther(bool reloadPlayer, std::uint64_t entry);
    framework::Routine LoadScene();
    framework::Routine LoadBattleCamera();
    framework::Routine LoadPlayerAndUI();
    framework::Routine ReloadPlayer(bool reloadPlayer);
    framework::Routine LoadBattleOther();
    // The developer switch's second view of the local player, as the server has it.
    framework::Routine LoadServerPlayer();
    framework::Routine WaitForOtherPlayer();
    void EnterGamePlay();
    void ShowOccupyLine();
    // A check point of a loading task: true when the task is to end here.
    bool Check(std::uint64_t entry);
    bool Current(std::uint64_t entry) const;

    bool m_bReloadPlayer = false;
    bool m_bSceneLoaded = false;
    bool m_bReturnToHall = false;
    bool m_bIsWaitingForEnterGameplay = false;
    bool m_returned = false;
    presentation::AudioClipPtr m_nextSceneAudio;
    std::uint64_t m_entry = 0;
    std::vector<std::weak_ptr<void>> m_enterWaits;
};

// The battle itself: opens the HUD, drives the battle world's per-frame, per-physics-step and
// late updates, and takes the battle down when left.
class GameplayState : public AbstractState {
public:
    // The HUD modules opened on entry, in order; those the build lacks are named once.
    static const std::vector<std::string>& HudModules();

    void Enter(std::span<const std::any> param) override;
    void Update() override;
    void PhysicsUpdate() override;
    void LateFrameUpdate() override;
    void Leave() override;
    bool IsBattle() const override { return true; }
    std::string_view Name() const override { return "GameplayState"; }
    std::optional<GameStateId> Id() const override { return GameStateId::Gameplay; }

    // Handler of the players' physics-moved event: the transforms are synced once at the end of
    // this frame's battle update.
    void OnUpdatePhysics();
    bool updatePhysics() const { return m_updatePhysics; }

private:
    // The HUD modules and the mode's module, opened on entry except in a beginner's teaching battle.
    void OpenHud(framework::GameFacade& facade);

    // The battle world the updates drive, taken on entry; empty once it is gone.
    std::weak_ptr<battle::BattleSceneProxy> m_world;
    bool m_updatePhysics = false;
    bool m_missingReported = false;
};

// The battle's run-wide parts (its session with the packet pools), made by battle loading and
// taken down by the battle clean-up.
void ReleaseBattleRun();

}  // namespace kestrow::app
