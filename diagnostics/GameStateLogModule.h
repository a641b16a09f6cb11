#pragma once

#include <optional>
#include <string_view>

#include "app/base/GameStates.h"
#include "framework/base/Body.h"
#include "framework/registry/LogicController.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

class UserLogProxy;

// Turns the framework's events into client action tags: game-state changes, screen opens,
// loading steps and the application's start, pause, resume and quit. Payloads of another type
// are ignored.
class GameStateLogModule : public framework::LogicController {
public:
    void OnInit() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)

    // The class name of a game state as the tags name it ("GameplayState").
    static std::string_view StateName(std::optional<GameStateId> id);

private:
    UserLogProxy* Log() const;
    void OnStateChanged(const framework::Body& previous);
    void OnPageOpen(const framework::Body& body);
    void OnLoadingDesc(const framework::Body& body);
    void OnStart();
    void OnPause();
    void OnResume();
    void OnQuit();
};

}  // namespace kestrow::app
