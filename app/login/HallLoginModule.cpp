/*
 * Routes login, network and application events to the login and hall proxies. OnInit binds the
 * handlers; those that take a body unpack it first and do nothing when it holds another type or
 * the login proxy is absent. A gateway connection leads to the player login, its loss to the next
 * gateway, a reconnect or a final failure.
 */
#include "app/login/HallLoginModule.h"

#include "AccountLoginReply.pb.h"
#include "app/events/EventNames.h"
#include "app/login/HallSync.h"
#include "app/login/LoginProxy.h"
#include "net/health/NetworkStatus.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace names = event::names;
using framework::Body;
using framework::Callback;

namespace {

// The account proxy sends its reply by value or by pointer; anything else is no reply.
const message::AccountLoginReply* AccountReply(const Body& body) {
    // any_cast matches the exact type, so a const and a non-const pointer each need their own
    // test. A reply held by value is returned as a pointer into the body and lasts only as long as
    // the body does.
    if (const auto* reply = std::any_cast<message::AccountLoginReply>(&body)) {
        return reply;
    }
    if (const auto* pointer = std::any_cast<const message::AccountLoginReply*>(&body)) {
        return *pointer;
    }
    if (const auto* pointer = std::any_cast<message::AccountLoginReply*>(&body)) {
        return *pointer;
    }
    return nullptr;
}

const net::Network* NetworkStatus(const Body& body) {
    return std::any_cast<net::Network>(&body);
}

}  // namespace

void HallLoginModule::OnInit() {
    KESTROW_PATCHABLE(HallLoginModule, OnInit);
    auto* observer = eventObserver();
    observer->Register(names::Login::CONNECT, Callback<>::Bind<&HallLoginModule::OnConnect>(this));
    observer->Register(names::Account::LOGIN_SUCCEEDED,
                       Callback<const Body&>::Bind<&HallLoginModule::OnAccountLoginSucceeded>(this));
    observer->Register(
        names::Account::LOGIN_SUCCEEDED_SAME_IP,
        Callback<const Body&>::Bind<&HallLoginModule::OnAccountLoginSucceededWithSameIP>(this));
    observer->Register(net::NetworkEvents::CONNECTION_CONNECTED,
                       Callback<const Body&>::Bind<&HallLoginModule::OnConnected>(this));
    // A lost connection and a heartbeat time-out share one handler, so both must send a
    // net::Network by value to have an effect.
    observer->Register(net::NetworkEvents::CONNECTION_LOST,
                       Callback<const Body&>::Bind<&HallLoginModule::OnConnectionLost>(this));
    observer->Register(net::NetworkEvents::HEARTBEAT_TIMEOUT,
                       Callback<const Body&>::Bind<&HallLoginModule::OnConnectionLost>(this));
    observer->Register(names::Application::RESUME,
                       Callback<>::Bind<&HallLoginModule::OnApplicationResumed>(this));
    observer->Register(names::Login::SYNC_INFO, Callback<>::Bind<&HallLoginModule::OnSyncInfo>(this));
}

// Looked up anew on each call and possibly null, so each handler tests the result before use.
LoginProxy* HallLoginModule::Login() const {
    return GetProxy<LoginProxy>();
}

void HallLoginModule::OnConnect() {
    if (auto* login = Login()) {
        login->Connect(false);
    }
}

void HallLoginModule::OnAccountLoginSucceeded(const Body& body) {
    auto* login = Login();
    if (const auto* reply = AccountReply(body); login != nullptr && reply != nullptr) {
        login->OnAccountLoginSucceeded(*reply, false);
    }
}

void HallLoginModule::OnAccountLoginSucceededWithSameIP(const Body& body) {
    auto* login = Login();
    if (const auto* reply = AccountReply(body); login != nullptr && reply != nullptr) {
        login->OnAccountLoginSucceeded(*reply, true);
    }
}

void HallLoginModule::OnConnected(const Body& body) {
    const auto* status = NetworkStatus(body);
    // The status may name another connection kind; without this test its connecting would start
    // the player login too.
    if (status != nullptr && status->connectionType == net::EConnection::Gateway) {
        if (auto* login = Login()) {
            login->Login();
        }
    }
}

void HallLoginModule::OnConnectionLost(const Body& body) {
    const auto* status = NetworkStatus(body);
    auto* login = Login();
    if (status == nullptr || login == nullptr || status->connectionType != net::EConnection::Gateway) {
        return;
    }
    // The order matters: a forced failure ends the attempts whatever the error. ConnectNext runs
    // only on a time-out, and true means the next gateway is already being tried; a time-out where
    // it returns false goes to ReConnect, as other errors do.
    if (status->forceFail) {
        login->OnReConnectFail();
    } else if (status->error == net::EConnectionError::ConnectionTimeout && login->ConnectNext()) {
        // the next gateway of the list is being connected
    } else {
        login->ReConnect();
    }
}

void HallLoginModule::OnApplicationResumed() {
    if (auto* login = Login()) {
        login->OnApplicationResumed();
    }
}

void HallLoginModule::OnSyncInfo() {
    // Without the hall proxy the request is dropped, not kept for later.
    if (auto* hall = GetProxy<HallInfoProxy>()) {
        hall->SyncInfoAll();
    }
}

}  // namespace kestrow::app
