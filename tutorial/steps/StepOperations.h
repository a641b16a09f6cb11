#pragma once
// The step-based tutorial's concrete operations. Most have a twin among the graph's operations
// and behave alike; the step forms take their timing from Execute (a first execution after a
// reset stands for the graph's entry). Authored fields first, run-time state after.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "app/util/CommonHelper.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Body.h"
#include "framework/events/DispatchableKey.h"
#include "tutorial/ops/Guidance.h"
#include "tutorial/ops/WaitOperations.h"
#include "tutorial/steps/Operation.h"

namespace kestrow::ui {
class Button;
}
namespace kestrow::hall {
class TutorialMask;
}

namespace kestrow::tutorial::steps {

// Adds a one-shot click listener to a named button of a view that sends an event.
class AddBtnEventOperation final : public Operation {
public:
    std::string viewName;
    std::string btnName;
    std::string eventName;

    ~AddBtnEventOperation() override;
    bool Execute() override;
    void ResetOperation() override;

private:
    void OnClick();
    engine::Handle<ui::Button> m_button;
    bool m_listening = false;
};

// Shows, hides and places one of the tutorial screens' own objects.
class ChangeGameObjActiveOperation final : public ChangeObjectActiveOperation {
public:
    std::string selfModuleID;
    std::string selfName;
    bool isChangeSize = false;
    engine::Vector2 deltaSize;
    bool useOriginalRectSet = true;
    engine::Vector2 pos;
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 offset;
    bool isText = false;
    std::string description;

    bool Execute() override;
    void ResetOperation() override;

private:
    engine::Handle<engine::GameObject> m_self;
};

// Shows or hides the highlight mask over the target.
class ChangeMaskActiveOperation final : public ChangeObjectActiveOperation {
public:
    bool isInBattle = false;
    bool enableClick = false;
    bool enableDrag = false;
    bool isChangeColor = false;
    engine::Color color{0.0f, 0.0f, 0.0f, 0.0f};

    bool Execute() override;

private:
    hall::TutorialMask* FindMask() const;
};

// Holds its element states and never completes.
class ElementFacadeOperation final : public Operation {
public:
    struct ElementState {
        std::string elementPrefabName;
        bool isHighLight = false;
        bool isTouchable = false;
        bool isActive = false;
        std::int32_t orderOffset = 0;
        bool t = false;
    };
    std::string viewPrefabName;
    std::vector<ElementState> elementStates;
    engine::Handle<engine::GameObject> viewPrefab;

    bool Execute() override { return false; }
};

// Blocks or unblocks the battle controls.
class Forbid final : public Operation {
public:
    bool forbid = false;
    bool Execute() override;
};

// Hides the battle tutorial screen's arrow.
class HideMask final : public Operation {
public:
    bool Execute() override;
};

// Returns to the login after `duration` seconds.
class LoginOperation final : public Operation {
public:
    float duration = 1.0f;
    bool Execute() override;
    void ResetOperation() override { duration = 1.0f; }
};

// Sends an event with an optional payload, or reports the teaching battle's end.
class SendEvent final : public Operation {
public:
    enum class TutorialSendEventType : std::int32_t { Normal = 1, TeachBattleEnd = 2 };

    TutorialSendEventType sendEventType = TutorialSendEventType::Normal;
    std::string eventName;
    app::EParamType paramType = app::EParamType::None;
    std::string param;
    bool boolParam = false;
    bool useGeneric = false;

    bool Execute() override;
};

// Sends a teaching-battle command set and waits for its confirmation.
class SendServerRequest final : public OperationWithReconnect {
public:
    std::int32_t requestID = 0;
    std::string request;

    bool isSent = false;
    bool received = false;

    ~SendServerRequest() override;
    bool Execute() override;
    void ResetOperation() override;
    // After a reconnect the set is sent again from the pre target.
    bool CheckReconnectMoveDir() override { return false; }

private:
    // Replies that arrive after a reset are not this run's.
    std::shared_ptr<int> m_run = std::make_shared<int>(0);
};

// Opens or closes a module; with isCheckReady, waits until the module says it is ready.
class ShowModule final : public Operation {
public:
    std::string moduleName;
    bool show = true;
    bool isCheckReady = false;
    std::string param;

    // A module opened with this operation as its open data may install its readiness test.
    std::function<bool(std::string_view)> ModuleLoadReady_Tutorial;
    bool isOpened = false;

    bool Execute() override;
    void ResetOperation() override;
    KESTROW_BASE_CALL(Operation, ResetOperation)
};

// Shows a tip at the top of the battle tutorial screen (or the hall overlay).
class ShowTopTip final : public Operation {
public:
    std::string tipKey;
    bool Execute() override;
};

// Turns the local player's view to face targetPos, planned at the first execution.
class WaitAutoRotate final : public Operation {
public:
    static constexpr float ROTATE_SPEED_MIN = RotatePlan::ROTATE_SPEED_MIN;
    static constexpr float ROTATE_SPEED_MAX = RotatePlan::ROTATE_SPEED_MAX;
    static constexpr float ROTATE_MAX_SPEED_ANGEL = RotatePlan::ROTATE_MAX_SPEED_ANGEL;

    engine::Vector3 targetPos;
    RotatePlan plan;
    bool isPlanned = false;

    bool Execute() override;
    void ResetOperation() override { isPlanned = false; }
};

// Shows the drag guide and waits until targetPos is near the screen centre.
class WaitDragTo final : public Operation {
public:
    engine::Vector3 targetPos;
    float screenRadius = 100.0f;
    bool isSent = false;

    bool Execute() override;
    void ResetOperation() override { isSent = false; }
};

// Waits while the aim is not on an enemy.
class WaitForAimTarget final : public Operation {
public:
    bool Execute() override;
};

// Waits for a click on a named button of a module.
class WaitForButtonClickOperation final : public Operation {
public:
    bool isCheck = false;
    std::string moduleID;
    std::string btnName;

    bool isDelayed = false;
    bool isSubscribed = false;
    bool received = false;

    ~WaitForButtonClickOperation() override;
    bool Execute() override;
    void ResetOperation() override;

private:
    void OnEventHandled(const std::string& handlerName, const std::string& eventName, std::int32_t x,
                        std::int32_t y);
    void Unsubscribe();
    ButtonClickTest m_test;
};

// Waits for an event of the bus, with an optional condition on its payload and a count.
class WaitForEventNewOperation final : public OperationWithReconnect {
public:
    std::string eventName;
    bool isDispatchableKey = false;
    std::int32_t times = 0;
    app::EParamType paramType = app::EParamType::None;
    app::ConditionType conditionType = app::ConditionType::None;
    std::string filter;
    bool boolFilter = false;

    bool isInited = false;
    bool registered = false;
    bool received = false;
    // The working count, copied from `times` at the first execution after a reset.
    std::int32_t count = 0;

    ~WaitForEventNewOperation() override;
    bool Execute() override;
    void ResetOperation() override;
    bool CheckReconnectMoveDir() override;

private:
    EventNameType Check() const;
    void Register();
    void RemoveHandler();
    void CountDown();
    template <class T>
    void ValueTest(const T& value);
    void OnEventSent(const framework::DispatchableKeyView& key);
    void OnNone();
    void OnObject(const framework::Body& body);
    void OnString(const std::string& payload);
    void OnInt(const std::int32_t& payload);
    void OnFloat(const float& payload);
    void OnLong(const std::int64_t& payload);
    void OnBoolean(const bool& payload);

    enum class Registered { Nothing, Sent, Payload } m_registeredKind = Registered::Nothing;
    app::EParamType m_registeredType = app::EParamType::None;
};

// Waits a number of seconds or executions.
class WaitForSeconds final : public Operation {
public:
    enum class WaitType : std::int32_t { Time = 0, Frame = 1 };

    WaitType waitType = WaitType::Time;
    std::int32_t frameNum = 1;
    float seconds = 0.0f;

    std::int32_t frames = 0;
    float elapsed = 0.0f;

    bool Execute() override;
    void ResetOperation() override;
};

// Waits until the listed modules' views are shown (and, with isOnly, nothing else is).
class WaitForViewShowOperation final : public Operation {
public:
    static constexpr float WAIT_FRAME = 2.0f;

    std::string moduleID;
    bool isOnly = false;

    bool isFound = false;
    bool isDirty = false;
    float waitFrame = WAIT_FRAME;
    bool result = false;

    ~WaitForViewShowOperation() override;
    bool Execute() override;
    void ResetOperation() override;
    void Pause_Resume(bool yes_no) override;

private:
    void Lookup();
    bool Test() const;
    void Unsubscribe();
    void OnModuleOpen(const std::string& module);
    void OnModuleClose(const std::string& module);

    std::vector<std::string> m_ids;
    std::vector<engine::Handle<app::View>> m_views;
    bool m_subscribed = false;
};

// Leads the local player to targetPosition along the arrow line.
class WaitMoveTo final : public Operation {
public:
    static constexpr int MOVE_ARROW_EFFECT = MoveGuide::MOVE_ARROW_EFFECT;
    static constexpr int MOVE_CIRCLE_EFFECT = MoveGuide::MOVE_CIRCLE_EFFECT;
    static constexpr float NAVMESHPATH_UPDATE_TIME = MoveGuide::NAVMESHPATH_UPDATE_TIME;

    engine::Vector3 targetPosition;
    float thresholdRadius = 0.8f;
    bool isShown = false;

    bool Execute() override;
    // Shown objects stay until arrival.
    void ResetOperation() override { isShown = false; }

    const MoveGuide& guide() const { return m_guide; }

private:
    MoveGuide m_guide;
};

}  // namespace kestrow::tutorial::steps
