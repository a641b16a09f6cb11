/*
 * Subscribes to network and account events and hands each one to the AccountProxy, keeping no
 * state of its own. The proxy is looked up when an event arrives, so an event that comes while
 * there is none is dropped. The two connection events carry a type-erased body and pass a filter
 * first, because other connections report through the same events.
 */
#include "app/account/AccountModule.h"

#include "app/account/AccountProxy.h"
#include "app/events/EventNames.h"
#include "net/health/NetworkStatus.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {
using framework::Body;
using framework::Callback;

// Only the Account connection's status concerns the login.
bool IsAccountConnection(const Body& body) {
    // The pointer form of any_cast gives null for a body of another type instead of throwing, so
    // such an event is simply ignored.
    const auto* status = std::any_cast<net::Network>(&body);
    return status != nullptr && status->connectionType == net::EConnection::Account;
}
}  // namespace

void AccountModule::OnInit() {
    KESTROW_PATCHABLE(AccountModule, OnInit);
    auto* observer = eventObserver();
    observer->Register(event::names::Network::CONNECTION_LOST,
                       Callback<const Body&>::Bind<&AccountModule::OnConnectionLost>(this));
    observer->RegisterT<int>(event::names::Account::BIND,
                             Callback<const int&>::Bind<&AccountModule::OnBindAccount>(this));
    observer->RegisterT<int>(event::names::Account::LOGIN,
                             Callback<const int&>::Bind<&AccountModule::OnLogin>(this));
    observer->Register(event::names::Account::LOGOUT, Callback<>::Bind<&AccountModule::OnLogout>(this));
    observer->Register(event::names::Network::CONNECTION_CONNECTED,
                       Callback<const Body&>::Bind<&AccountModule::OnConnected>(this));
}

AccountProxy* AccountModule::Accounts() const {
    return GetProxy<AccountProxy>();
}

void AccountModule::OnConnectionLost(const Body& body) {
    if (auto* accounts = Accounts(); accounts != nullptr && IsAccountConnection(body)) {
        // The condition has already shown that the body holds a net::Network, so this second cast
        // cannot give null.
        accounts->OnConnectionLost(std::any_cast<net::Network>(&body)->error);
    }
}

void AccountModule::OnConnected(const Body& body) {
    if (auto* accounts = Accounts(); accounts != nullptr && IsAccountConnection(body)) {
        accounts->OnConnected();
    }
}

void AccountModule::OnBindAccount(const int& type) {
    if (auto* accounts = Accounts()) {
        accounts->BindAccount(type);
    }
}

void AccountModule::OnLogin(const int& type) {
    if (auto* accounts = Accounts()) {
        // A negative number repeats the login with the stored choice.
        accounts->Login(type);
    }
}

void AccountModule::OnLogout() {
    if (auto* accounts = Accounts()) {
        accounts->Logout();
    }
}

}  // namespace kestrow::app
