#pragma once
// The operations that act instead of waiting: send an event or a teaching-battle message, open or
// close a screen, decide a branch, restyle screen controls, block the battle controls or go back
// to the login. Most are done in the update in which they first run; what they did stays done
// after they end (their reset only forgets references).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/util/CommonHelper.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/ops/OperationHost.h"
#include "tutorial/ops/WaitOperations.h"

namespace kestrow::framework {
class GameFacade;
}

namespace kestrow::tutorial {

// Sends an event of the bus with an optional payload, or reports the teaching battle's end.
class SendEventOperation final : public OperationNode {
public:
    enum class TutorialSendEventType : std::int32_t { Normal = 1, TeachBattleEnd = 2 };
    // The teaching step that tells the battle server the teaching battle is over.
    static constexpr std::int32_t kTeachBattleEndStep = 999;

    TutorialSendEventType sendEventType = TutorialSendEventType::Normal;
    std::string eventName;
    app::EParamType paramType = app::EParamType::None;
    // The payload as text.
    std::string param;
    bool boolParam = false;
    // Typed: only handlers of exactly that type hear it; otherwise it travels as an object.
    bool useGeneric = false;

    bool OnProcess() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// Sends an authored event: no payload, the text parsed as a number (not sent when it is none), the
// flag, or the text; typed with useGeneric, else as an object.
void SendAuthoredEvent(framework::GameFacade& registry, std::string_view eventName, app::EParamType paramType,
                       std::string_view param, bool boolParam, bool useGeneric);

// Reports a teaching-battle record to the battle server, on entry.
class SendRecordOperation final : public OperationNode {
public:
    std::int32_t id = 0;

    void OnEnter(Transition* t) override;
    bool OnProcess() override { return true; }

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// Sends a teaching-battle command set and waits for its confirmation; after a reconnect it decides
// whether the set must be sent again.
class SendServerRequest2Operation final : public OperationWithReconnect2 {
public:
    std::int32_t requestID = 0;

    bool isInited = false;
    bool received = false;
    // The battle players the set names (sets 0 and 1).
    std::vector<std::int32_t> playerIDList;

    void OnInit() override;
    bool OnProcess() override;
    void OnReset() override;
    bool CheckReconnectMoveDir() override;
    void ReceiveDone(bool success) override;
    void OnReceive() { received = true; }

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    void Send();
};

// Asks the handler whether a step may be skipped and sets graph parameters accordingly.
class JumpToStep2Operation final : public OperationNode {
public:
    std::string targetModuleID;
    JumpToStepType jumpType = JumpToStepType::None;
    std::string param;
    std::vector<std::unique_ptr<ParamNameValuePair>> successList;
    std::vector<std::unique_ptr<ParamNameValuePair>> failList;
    bool canJump = false;

    bool OnProcess() override;
    void OnReset() override;
};

// Opens or closes a module.
class ShowModuleOperation final : public OperationNode {
public:
    std::string moduleName;
    bool show = true;
    std::string param;

    bool OnProcess() override;

    bool ReadField(GraphField field, GraphFieldReader& in) override;
};

// Shows, hides, makes touchable and raises controls of a screen above the tutorial's layer.
class ElementFacade2Operation final : public OperationNode {
public:
    class ElementState : public GraphObject {
    public:
        FindObjectType findObjectType = FindObjectType::None;
        FindTargetObjType findTargetObjType = FindTargetObjType::Name;
        std::string elementPrefabName;
        bool isHighLight = false;
        bool isTouchable = false;
        bool isActive = false;
        std::int32_t orderOffset = 0;
        std::string param;
        bool isSeted = false;
        engine::Handle<engine::GameObject> tObj;

        bool ReadField(GraphField field, GraphFieldReader& in) override;
    };

    std::string viewPrefabName;
    std::vector<std::unique_ptr<ElementState>> elementStates;
    engine::Handle<engine::GameObject> viewPrefab;

    bool OnProcess() override;
    void OnReset() override;
    ElementState* GetElementStateByPrefabName(std::string_view name) const;

    bool ReadField(GraphField field, GraphFieldReader& in) override;

private:
    void Apply(ElementState& state, engine::GameObject& element) const;
};

// Blocks or unblocks the battle controls.
class ForbidOperation final : public OperationNode {
public:
    bool forbid = false;

    bool OnProcess() override;
};

// Returns to the login after a delay.
class Login2Operation final : public OperationNode {
public:
    static constexpr float kDuration = 1.0f;

    float duration = kDuration;

    bool OnProcess() override;
    void OnReset() override;
};

class EmptyOperation final : public OperationNode {
public:
    bool OnProcess() override { return true; }
};

}  // namespace kestrow::tutorial
