/*
 * Listens for the login signals and the connection events and passes them to the
 * GamePlayLoginProxy, which holds the session state. OnInit binds the handlers. Each of them looks
 * the proxy up anew and does nothing when there is none, and the connection handlers also drop
 * events of connections other than Gameplay.
 */
#include "battle/session/GamePlayLoginModule.h"

#include "app/events/EventNames.h"
#include "battle/session/BattleEntryMatch.h"
#include "battle/session/GamePlayLoginProxy.h"
#include "engine/Log.h"
#include "net/health/NetworkStatus.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

namespace names = app::event::names;
using framework::Body;
using framework::Callback;

namespace {

// Gives null for a body that holds another type, since the pointer form of any_cast does not
// throw, and for a status of another connection. The result points into the body, so it is valid
// only as long as the body is.
const net::Network* BattleLinkStatus(const Body& body) {
    const auto* status = std::any_cast<net::Network>(&body);
    return status != nullptr && status->connectionType == net::EConnection::Gameplay ? status : nullptr;
}

}  // namespace

void GamePlayLoginModule::OnInit() {
    KESTROW_PATCHABLE(GamePlayLoginModule, OnInit);
    auto* observer = eventObserver();
    observer->Register(names::Battle::Login::CONNECT,
                       Callback<>::Bind<&GamePlayLoginModule::OnConnect>(this));
    observer->Register(names::Battle::Login::RECONNECT,
                       Callback<>::Bind<&GamePlayLoginModule::OnReConnect>(this));
    observer->Register(net::NetworkEvents::CONNECTION_CONNECTED,
                       Callback<const Body&>::Bind<&GamePlayLoginModule::OnConnected>(this));
    observer->Register(net::NetworkEvents::CONNECTION_LOST,
                       Callback<const Body&>::Bind<&GamePlayLoginModule::OnConnectionLost>(this));
    observer->Register(net::NetworkEvents::HEARTBEAT_TIMEOUT,
                       Callback<const Body&>::Bind<&GamePlayLoginModule::OnConnectionTimeout>(this));
}

// Without a session proxy the answer is false.
bool GamePlayLoginModule::IsInBattle() const {
    KESTROW_PATCHABLE(GamePlayLoginModule, IsInBattle);
    const auto* session = Session();
    return session != nullptr && session->IsInBattle();
}

GamePlayLoginProxy* GamePlayLoginModule::Session() const {
    return GetProxy<GamePlayLoginProxy>();
}

void GamePlayLoginModule::OnConnect() {
    auto* session = Session();
    const IBattleEntryMatch* match = BattleEntryMatch();
    if (session == nullptr) {
        return;
    }
    // An ignored request leaves the session as it was: ConnectGamePlay, which resets it, is not
    // reached.
    if (match == nullptr || !match->battleServerInfo()) {
        engine::LogWarning("Battle session: asked to connect without a match endpoint; ignored");
        return;
    }
    session->ConnectGamePlay(*match->battleServerInfo(), match->isReconnect());
}

void GamePlayLoginModule::OnReConnect() {
    if (auto* session = Session()) {
        // With neither flag set this counts as an ordinary link failure: it can open a reconnect
        // window or wait for the pause between attempts, and out of battle it only closes the
        // window.
        session->ReConnectGamePlay(false, false);
    }
}

void GamePlayLoginModule::OnConnected(const Body& body) {
    auto* session = Session();
    if (BattleLinkStatus(body) != nullptr && session != nullptr) {
        session->OnConnected();
    }
}

void GamePlayLoginModule::OnConnectionLost(const Body& body) {
    auto* session = Session();
    if (const auto* status = BattleLinkStatus(body); status != nullptr && session != nullptr) {
        session->OnConnectionLost(*status);
    }
}

void GamePlayLoginModule::OnConnectionTimeout(const Body& body) {
    auto* session = Session();
    if (const auto* status = BattleLinkStatus(body); status != nullptr && session != nullptr) {
        session->OnConnectionTimeOut(*status);
    }
}

}  // namespace kestrow::battle
