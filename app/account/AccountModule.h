#pragma once
// The account module ("Account"): turns the login screen's and the options screen's clicks and
// the Account connection's status into calls on the account proxy.

#include "framework/base/Body.h"
#include "framework/registry/LogicController.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

class AccountProxy;

class AccountModule final : public framework::LogicController {
public:
    static constexpr const char* kModuleId = "Account";

    void OnInit() override;
    KESTROW_BASE_CALL(framework::LogicController, OnInit)

private:
    AccountProxy* Accounts() const;
    void OnConnectionLost(const framework::Body& body);
    void OnConnected(const framework::Body& body);
    void OnBindAccount(const int& type);
    void OnLogin(const int& type);
    void OnLogout();
};

}  // namespace kestrow::app
