#pragma once
// What the step-based tutorial asks the hall's screens, as the typed payloads of
// "Event.Tutorial.Get_GO_In_Module" and "Event.Tutorial.Jump_Step": each screen that hears one
// checks the module id and, when it is its own, fills the answer during the send.

#include <cstdint>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace kestrow::app::event {

// Which control a step points at (the tutorial's FindObjectType values).
struct TutorialObjectQuery {
    std::string targetModuleID;
    std::string param;
    std::int32_t findObjectType = 0;
    // Asked for a mask: the hero screen also fills the touch target.
    bool forMask = false;
    // The answer, filled by the screen during the send (the payload travels as const).
    mutable engine::Handle<engine::GameObject> TargetGameObj;
    mutable engine::Handle<engine::GameObject> TargetGameObjForTouch;
};

// Whether a step may be skipped (the tutorial's JumpToStepType values).
struct TutorialJumpQuery {
    std::string targetModuleID;
    std::int32_t stepType = 0;
    std::string param;
    // The answer, filled by the screen during the send.
    mutable bool CanJump = false;
};

}  // namespace kestrow::app::event
