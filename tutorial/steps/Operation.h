#pragma once
// The step-based tutorial's operations: the base every operation derives from, the base of the
// reconnect-aware ones, the object base that asks the hall's screens for its target, the jump
// that asks them whether a step may be skipped, and the script-backed descriptions (data only).
// An operation runs while it is its step's current one: Execute() each update until it answers
// done; ResetOperation() when it finished, when a jump passes over its step and when its step is
// entered again. Operations report no errors: what they cannot find leaves them not done.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "app/events/TutorialQueryPayloads.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/registry/Context.h"
#include "scripting/PatchSlot.h"
#include "tutorial/ops/OperationHost.h"

namespace kestrow::tutorial::steps {

class TutorialObject;

class Operation {
public:
    virtual ~Operation() = default;

    // True when done.
    virtual bool Execute() = 0;
    virtual void ResetOperation() {}
    virtual void Pause_Resume(bool /*yes_no*/) {}

    // Set by the tutorial that holds it, before its first execution.
    void Attach(TutorialObject& owner) { m_owner = &owner; }
    TutorialObject* owner() const { return m_owner; }

protected:
    // The client the tutorial runs in; empty without an owner.
    framework::Context context() const;
    // The driver's operation services, or null.
    ITutorialOperationHost* host() const;

private:
    TutorialObject* m_owner = nullptr;  // owns this operation's step
};

// Decides again after a reconnect ("Event.Tutorial.Go_To_Step") whether to go on or go back.
class OperationWithReconnect : public Operation {
public:
    bool checkOverTime = false;
    std::int32_t preTargetStep = -1;
    std::int32_t preTargetOperation = -1;
    std::int32_t postTargetStep = -1;
    std::int32_t postTargetOperation = -1;
    bool isRegistered = false;
    bool isReceiveCheckOverTime = false;

    ~OperationWithReconnect() override;
    // Subscribes once after a reset; always true (subclasses decide after it).
    bool Execute() override;
    void ResetOperation() override;
    // True jumps to the post target after a reconnect, false to the pre target.
    virtual bool CheckReconnectMoveDir() { return true; }

    void OnGoToStep();

private:
    void Unsubscribe();
    bool m_subscribed = false;
};

// A script-backed operation: it never completes by itself.
class LuaOperation final : public Operation {
public:
    bool Execute() override { return false; }
};

struct LuaOperationParamWrapper {
    std::string name;
    std::string type;
};

struct LuaOperationWrapper {
    std::string name;
    std::map<std::string, LuaOperationParamWrapper> paramWrappers;
    std::string ExecuteScript;
    std::string ResetScript;
};

// The base of the object and mask operations: how its target is found.
class ChangeObjectActiveOperation : public Operation {
public:
    FindObjectType findObjectType = FindObjectType::None;
    bool isActive = false;
    FindTargetObjType findTargetObjType = FindTargetObjType::None;
    std::string targetModuleID;
    std::string targetObjectName;
    std::string param;
    bool followOnUpdate = false;

    engine::GameObject* TargetGameObj() const { return m_query.TargetGameObj.Get(); }
    void SetTargetGameObj(engine::GameObject* target) { m_query.TargetGameObj = engine::Handle(target); }
    engine::GameObject* TargetGameObjForTouch() const { return m_query.TargetGameObjForTouch.Get(); }

    // None: no target; Name: the named object of the module's view; Function: the screens'
    // answer to "Event.Tutorial.Get_GO_In_Module". Whether a target was found.
    bool SetTargetGameObj();
    void ResetOperation() override;

protected:
    // The object named `objName` in the view of `moduleID`, or null.
    engine::GameObject* GetGameObjectByName(std::string_view moduleID, std::string_view objName) const;
    bool m_askForMask = false;

private:
    app::event::TutorialObjectQuery m_query;
};

// Asks the screens whether a step may be skipped; jumps when it may.
class JumpToStepOperation final : public Operation {
public:
    JumpToStepType stepType = JumpToStepType::None;
    std::int32_t step = 0;
    std::int32_t operation = 0;
    bool jumpDirectly = false;
    std::string targetModuleID;
    std::string param;

    bool CanJump() const { return m_query.CanJump; }
    bool Execute() override;
    void ResetOperation() override;

private:
    app::event::TutorialJumpQuery m_query;
};

}  // namespace kestrow::tutorial::steps
