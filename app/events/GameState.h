#pragma once

#include <string>
#include <string_view>

#include "app/events/EventNames.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app::event {

// The loading bar request, the body of the loading-progress event. One shared instance is
// refilled by each send; the loading screen reads it in its handler.
class GameState : public names::GameState {
public:
    GameState() = default;
    explicit GameState(std::string_view desc) : descKey(desc) {}

    std::string descKey;  // empty keeps the current text
    std::string otherMessage;
    float begin = -1.0f;   // negative keeps the bar where it is
    float target = -1.0f;  // negative keeps the current target
    bool immediately = false;
    float speed = 0.5f;  // bar units per second
    framework::Callback<> onFinishedCallBack;

    static GameState& loadingEvent();

    // Jumps the bar at once; speed and the pending callback keep their values. The request goes
    // to the bus of `context`'s registry (nowhere without one).
    static void SetLoadProgressImmediately(const framework::Context& context, std::string_view desc,
                                           std::string_view otherMessage, float target = -1.0f);
    // Moves the bar and ends once the loading screen reports it arrived (a callback during the
    // send ends it in its first step). It waits for as long as no screen answers.
    static framework::TaskPtr SetLoadProgress(framework::Context context, std::string_view desc,
                                              std::string_view otherMessage, float target = -1.0f,
                                              float start = -1.0f, float progressSpeed = 0.5f);
};

// Progress values of the loading bar (a fraction of it; CURRENT keeps the position) and the
// text keys of the loading screen.
struct LoadingProgress {
    static constexpr float CURRENT = -1.0f;
    static constexpr float START = 0.0f;
    static constexpr float PREPARE = 0.1f;
    static constexpr float WAIT_FOR_LOGIN = 0.3f;
    static constexpr float PRELOAD_RESOURCES = 0.5f;
    static constexpr float LOAD_UI = 0.9f;
    static constexpr float GAMEPLAY_PREPARE = 0.2f;
    static constexpr float GAMEPLAY_LOAD_UI = 0.5f;
    static constexpr float GAMEPLAY_SCENE = 0.7f;
    static constexpr float COMPLETED = 1.0f;

    static constexpr std::string_view KEY_PRELOAD_RESOURCES = "LOADING_PRELOAD_RESOURCES";
    static constexpr std::string_view KEY_PREPARE = "LOADING_PREPARE";
    static constexpr std::string_view KEY_UI = "LOADING_UI";
    static constexpr std::string_view KEY_WAIT_LOGIN = "LOADING_WAIT_LOGIN";
    static constexpr std::string_view KEY_COMPLETE = "LOADING_COMPLETING";
    static constexpr std::string_view KEY_WAIT_RESPONSE = "LOADING_WAIT_RESPONSE";
    static constexpr std::string_view KEY_SCENE = "LOADING_SCENE";
    static constexpr std::string_view KEY_CAMERA = "LOADING_CAMERA";
    static constexpr std::string_view KEY_PLAYER = "LOADING_PLAYER";
    static constexpr std::string_view KEY_WAIT_OTHER_PLAYER = "LOADING_WAIT_FOR_OTHERS";
    static constexpr std::string_view KEY_UPDATE_RESOURCES = "LOADING_UPDATE_RESOURCES";
    static constexpr std::string_view KEY_ENTER_TUTORIAL = "LOADING_ENTER_TUTORIAL";
};

}  // namespace kestrow::app::event
