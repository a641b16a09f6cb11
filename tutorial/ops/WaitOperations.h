#pragma once
// A step's waits: each reports done once its condition holds. Handlers are registered on entry and
// removed on reset; between the two they only set flags and counters, and the next graph update
// turns them into done. Nothing is reported: a payload that fails its condition, a touch on
// another control or a missing battle or view leaves the wait not done.

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "app/util/CommonHelper.h"
#include "engine/Handle.h"
#include "framework/base/Body.h"
#include "framework/events/DispatchableKey.h"
#include "tutorial/TutorialHandler.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/graph/TutorialNode.h"
#include "tutorial/ops/OperationHost.h"
#include "ui/UIEventListener.h"

namespace kestrow::framework {
class EventManager;
}
namespace kestrow::ui {
class Button;
}

namespace kestrow::tutorial {

// Whether an event's payload meets a wait's condition; a filter that does not read as the value's
// type fails it, and no condition holds whatever the filter says.
template <class T>
bool WaitConditionHolds(const T& value, app::EParamType type, std::string_view filter,
                        app::ConditionType conditionType) {
    if (conditionType == app::ConditionType::None) {
        return true;
    }
    try {
        return app::CommonHelper::CheckCondition(value, type, filter, conditionType);
    } catch (const std::exception&) {
        return false;
    }
}

// The base of waits and requests that must decide again after a reconnect
// ("Event.Tutorial.Go_To_Step").
class OperationWithReconnect2 : public OperationNode {
public:
    std::vector<std::unique_ptr<ParamNameValuePair>> reconnectSucces;
    std::vector<std::unique_ptr<ParamNameValuePair>> reconnectFail;

    void OnEnter(Transition* t) override;
    bool OnProcess() override { return true; }
    void OnReset() override;
    // Whether the awaited requirement already holds after a reconnect.
    virtual bool CheckReconnectMoveDir() { return true; }
    virtual void ReceiveDone(bool /*success*/) {}

    void OnReceiveOverTime();

    bool ReadField(GraphField field, GraphFieldReader& in) override;

protected:
    framework::EventManager* bus() const;
};

// Waits for an event of the bus, with an optional condition on its payload and a count.
class WaitForEvent2Operation final : public OperationWithReconnect2 {
public:
    std::string eventName;
    // Counts every send of the event, whatever its payload.
    bool isDispatchableKey = false;
    // The remaining count; 0 and 1 both mean one.
    std::int32_t times = 0;
    app::EParamType paramType = app::EParamType::None;
    EWaitForEventType waitEventType = EWaitForEventType::None;
    app::ConditionType conditionType = app::ConditionType::None;
    std::string filter;
    bool boolFilter = false;

    bool registered = false;
    bool received = false;

    void OnInit() override;
    void OnEnter(Transition* t) override;
    bool OnProcess() override;
    void OnReset() override;
    bool CheckReconnectMoveDir() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    EventNameType PreCheck() const;
    void RegisterPayloadHandler(framework::EventManager& bus);
    void Count();
    void RemoveHandler();
    void OnEventSent(const framework::DispatchableKeyView& key);
    void OnNone();
    void OnObject(const framework::Body& body);
    void OnString(const std::string& payload);
    void OnInt(const std::int32_t& payload);
    void OnFloat(const float& payload);
    void OnLong(const std::int64_t& payload);
    void OnBoolean(const bool& payload);

    // The authored count: every run counts from it again.
    std::int32_t m_origTimes = 0;
    // What the entry registered, so the reset removes exactly that.
    enum class Registered { Nothing, Sent, Payload } m_registeredKind = Registered::Nothing;
    app::EParamType m_registeredType = app::EParamType::None;
};

// Polls a battle or hall value against a condition.
class WaitForStateOperation final : public OperationNode {
public:
    enum class EWaitForStateType : std::int32_t {
        TeammateScore = 0,
        EnemyScore = 1,
        BattleTimeStart = 2,
        BattleTimeRemain = 3,
        BulletRemain = 4,
        BulletRemainPercent = 5,
        OccupyOne = 6,
        OccupyAll = 7,
        OccupationUnlock = 8,
        PickDropSlot = 9,
        EnergySlotDone = 10,
        CDSlotDone = 11,
        GunPromote = 12,
        CanEnterTutorialTip = 13,
        CheckBattleMode = 14,
        CurGunHasAccess = 15,
        HasNameChanged = 16,
    };

    EWaitForStateType stateType = EWaitForStateType::TeammateScore;
    app::ConditionType conditionType = app::ConditionType::None;
    std::string filter;

    bool OnProcess() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// Waits a number of seconds or graph updates.
class WaitForTimeOperation final : public OperationNode {
public:
    enum class WaitType : std::int32_t { Time = 0, Frame = 1 };

    WaitType waitType = WaitType::Time;
    // Seconds for Time, updates for Frame; counts down.
    float waitValue = 0.0f;

    void OnInit() override;
    bool OnProcess() override;
    void OnReset() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    float m_origWaitValue = 0.0f;
};

// Waits for a touch (click, drag or press) on a given control or module.
class WaitForUIEventSystemOperation final : public OperationNode {
public:
    enum class ECheckType : std::int32_t { CheckNone = 0, CheckObj = 1, CheckModule = 2, CheckAll = 3 };

    ui::UIEventType eUIEventType = ui::UIEventType::None;
    std::string moduleID;
    std::string objName;

    ECheckType curCheckType = ECheckType::CheckNone;
    engine::Handle<engine::GameObject> selfObj;
    bool received = false;

    void OnInit() override;
    void OnEnter(Transition* t) override;
    bool OnProcess() override;
    void OnReset() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    ui::UIUtils* channels() const;
    void FindSelf();
    void OnTouch(engine::Component& sender, ui::UIEventType type);
};

// Waits until given modules are shown or hidden (and, with isOnly, nothing else is open).
class WaitForViewShow2Operation final : public OperationNode {
public:
    static constexpr float WAIT_FRAME = 2.0f;

    class ModuleState : public GraphObject {
    public:
        std::string moduleID;
        bool isShow = false;
        engine::Handle<app::View> view;

        bool ReadField(GraphField field, GraphFieldReader& in) override;
    };
    enum class ModuleType : std::int32_t { Hall = 0, Battle = 1 };

    std::vector<std::unique_ptr<ModuleState>> moduleStates;
    ModuleType moduleType = ModuleType::Hall;
    bool isOnly = false;
    // Ends the wait when the player leaves the hall or the battle.
    bool forceLeave = false;
    // Module ids separated by commas that may stay open with isOnly.
    std::string ignoreModules;

    bool isDone = false;
    bool isDirty = false;
    float waitFrame = WAIT_FRAME;
    bool moduleStateMatch = false;

    void OnEnter(Transition* t) override;
    bool OnProcess() override;
    void OnReset() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    bool StateMatches() const;
    void InitModules();
    bool Check() const;
    bool Ignored(std::string_view moduleId) const;
    void OnModuleOpen(const std::string& moduleId);
    void OnModuleClose(const std::string& moduleId);
    void OnStateChanged(const framework::Body& previous);
};

// Whether a handled UI event is a click on a named button of a module's view (both tutorials'
// button waits). Without isCheck, a module or a button name, any handled event counts. The view
// and its buttons and listeners are found once and kept until Clear.
struct ButtonClickTest {
    engine::Handle<app::View> viewGO;
    std::vector<engine::Handle<ui::Button>> btns;
    std::vector<engine::Handle<ui::UUIEventListener>> eventListeners;

    bool Matches(const framework::Context& client, const ITutorialOperationHost* host, bool isCheck,
                 std::string_view moduleID, std::string_view btnName, std::string_view handlerName,
                 std::string_view eventName);
    void Clear();
};

// Waits for a click on a named button of a module.
class WaitForButtonClick2Operation final : public OperationNode {
public:
    bool isCheck = false;
    std::string moduleID;
    std::string btnName;

    bool register_ = false;
    bool received = false;
    bool isDelayed = false;
    ButtonClickTest test;

    void OnEnter(Transition* t) override;
    bool OnProcess() override;
    void OnReset() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    ui::UIUtils* channels() const;
    void OnEventHandled(const std::string& handlerName, const std::string& eventName, std::int32_t x,
                        std::int32_t y);
};

}  // namespace kestrow::tutorial
