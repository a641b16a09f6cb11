#pragma once
// The aim's world with what the assist and the skill locks act on: a touch pad and options set by
// hand, the battle's input queue, the skill locks, and a battle connection without a socket whose
// sent packets the test reads back.

#include <memory>
#include <string>
#include <vector>

#include "CSP_SkillLock.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "battle/actions/Assist.h"
#include "battle/actions/SkillLockAssist.h"
#include "battle/player/InputManager.h"
#include "battle/session/GamePlayProxy.h"
#include "net/codec/ProtobufMsgSerializer.h"
#include "net/manager/NetworkManager.h"
#include "shell/BattleWorld.h"
#include "tests/battle/BattleClock.h"
#include "tests/battle/actions/AimWorld.h"
#include "tests/battle/player/FakeTouchPad.h"
#include "tests/net/support/FakeConnection.h"

namespace kestrow::battle::testing {

class FakeAssistOptions final : public IAssistOptions {
public:
    bool assist() const override { return assistOn; }
    bool autoFire() const override { return autoFireOn; }
    float assistSensitivityValue() const override { return sensitivity; }

    bool assistOn = true;
    bool autoFireOn = false;
    float sensitivity = 1;
};

struct AssistWorld : AimWorld {
    static constexpr float kStep = 1.0f / 30.0f;

    explicit AssistWorld(int gunType = 1) : AimWorld(gunType) {
        framework::GameFacade& registry = *framework::GameFacade::instance();
        network = net::NetworkManager::CreateInstance();
        auto& connections = network->Connections();
        connections
            .RegisterCommonConnection<kestrow::testing::FakeConnection>(net::Config::HAS_HEAD |
                                                                        net::Config::MULTIPLE_SENDS)
            .RegisterCommonMsgSerializer<net::ProtobufMsgSerializer>();
        connections.RegisterConnection<kestrow::testing::FakeConnection>(
            net::Kind(net::EConnection::Gameplay), net::Config::HAS_HEAD | net::Config::MULTIPLE_SENDS);
        network->Connect(net::EConnection::Gameplay, "127.0.0.1", 9001);
        registry.RegisterProxy(std::make_shared<GamePlayProxy>(battle->Handle()));
        InputManager::CreateInstance();
        gunRig.attributes().accuracyMinNormal = 2;
        gunRig.attributes().accuracyMaxNormal = 2;
        gunRig.attributes().lockDisablePlayerBoxScale = 1;
        // A spread of 2°: the aim circle has a size.
        main->weapon->curAccuracy = 2;
        MakeAssist();
        locks = &SkillLockAssist::MakeIn(registry);
    }
    ~AssistWorld() {
        framework::GameFacade& registry = *framework::GameFacade::instance();
        SkillLockAssist::RemoveFrom(registry);
        registry.UnRegisterProxy<GamePlayProxy>();
        InputManager::DestoryInstance();
        net::NetworkManager::DestroyInstance();
    }

    // A new assist for the battle (the battle world makes one per battle), initialised.
    void MakeAssist() {
        AssistServices services;
        services.options = options;
        assist = &Assist::MakeIn(*framework::GameFacade::instance(), std::move(services));
        assist->SetTouchPad(pad);
        assist->Init();
        aim->Init();
    }
    // One battle frame in the battle state's order.
    void Frame() {
        gunRig.engine().Step(kStep);
        pad->Update();
        assist->Update();
        locks->Update();
        aim->Update();
    }
    void Frames(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kStep) {
            Frame();
        }
    }
    // A drag of one frame arms the lock window.
    void Drag() {
        pad->dragging = true;
        Frame();
        pad->dragging = false;
    }
    std::vector<kestrow::testing::FakeConnection::Sent> Sent() const {
        auto connection = network->Connections().FindConnection(net::Kind(net::EConnection::Gameplay));
        return std::static_pointer_cast<kestrow::testing::FakeConnection>(connection)->SentMessages();
    }
    int Count(int id) const {
        int n = 0;
        for (const auto& s : Sent()) {
            n += s.msgType == id ? 1 : 0;
        }
        return n;
    }
    std::vector<message::CSP_SkillLock> SkillLocks() const {
        std::vector<message::CSP_SkillLock> found;
        for (const auto& s : Sent()) {
            if (s.msgType == static_cast<int>(protocol::ids::CSP_SkillLock)) {
                found.emplace_back().ParseFromString(s.body);
            }
        }
        return found;
    }
    // The auto-fire records queued so far, taken out of the queue.
    std::vector<bool> TakeAimEnemy() {
        InputManager::InputList list;
        InputManager::instance()->Pop(EInputType::AimEnemy, &list);
        std::vector<bool> values;
        for (const InputState& input : list) {
            values.push_back(*input.Value<bool>());
        }
        return values;
    }

    std::shared_ptr<net::NetworkManager> network;
    // The desk's battle clock stands at 1 s.
    float serverTime = 1;
    std::shared_ptr<TestBattleClock> clockEdge = std::make_shared<TestBattleClock>(serverTime);
    std::unique_ptr<BattleContext> battle =
        app::MakeBattleContext(framework::GameFacade::instance()->context(), clockEdge);
    std::shared_ptr<FakeAssistOptions> options = std::make_shared<FakeAssistOptions>();
    std::shared_ptr<FakeTouchPad> pad = std::make_shared<FakeTouchPad>();
    Assist* assist = nullptr;
    SkillLockAssist* locks = nullptr;
};

}  // namespace kestrow::battle::testing
