#pragma once

#include "framework/base/Body.h"
#include "framework/registry/LogicController.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class GamePlayLoginProxy;

// Turns matchmaking's connect signal and the battle connection's status events into calls on the
// battle-server session. Lives for the whole run of the client.
class GamePlayLoginModule : public framework::LogicController {
public:
    void OnInit() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)

    // The battle loading state or the battle state is current.
    bool IsInBattle() const;

private:
    GamePlayLoginProxy* Session() const;
    void OnConnect();
    void OnReConnect();
    void OnConnected(const framework::Body& body);
    void OnConnectionLost(const framework::Body& body);
    void OnConnectionTimeout(const framework::Body& body);
};

}  // namespace kestrow::battle
