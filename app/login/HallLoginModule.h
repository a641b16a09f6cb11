#pragma once

#include "framework/base/Body.h"
#include "framework/registry/LogicController.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

class LoginProxy;

// Turns account, network and application events into calls on the login proxy, and asks for
// the hall snapshot once the player login has succeeded. Lives for the whole process.
class HallLoginModule : public framework::LogicController {
public:
    void OnInit() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)

private:
    LoginProxy* Login() const;
    void OnConnect();
    void OnAccountLoginSucceeded(const framework::Body& body);
    void OnAccountLoginSucceededWithSameIP(const framework::Body& body);
    void OnConnected(const framework::Body& body);
    void OnConnectionLost(const framework::Body& body);
    void OnApplicationResumed();
    void OnSyncInfo();
};

}  // namespace kestrow::app
