/*
 * Drives a text overlay from three sides: setters called from outside, two events, and a per-frame
 * poll of the supplied functions. SetServices has to come before Start, which reads the
 * configuration and registers the event handlers through the context given there. Update then
 * refreshes the position, the time and one line shared by the reconnect count and the network
 * kind. OnDestroy undoes both the event and the address registration, using the context held at
 * that moment, so the context must not be swapped in between.
 */
#include "diagnostics/VersionInfo.h"

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/text/EscapeRichText.h"
#include "config/local/GameConfig.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/ui/Text.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "framework/ui/StackEvent.h"

namespace kestrow::diagnostics {

namespace {

// One decimal per axis: 12.34, 0, -5.67 gives "(12.3, 0.0, -5.7)".
std::string VersionInfoVectorText(const engine::Vector3& v) {
    return framework::Format("({0:F1}, {1:F1}, {2:F1})", v.x, v.y, v.z);
}

}  // namespace

void VersionInfo::SetServices(Services services) {
    m_services = std::move(services);
    m_alive = std::make_shared<int>(0);
    // The pointer handed over aliases: it points at this overlay but shares ownership of the int
    // in m_alive only. Releasing it therefore never deletes the component, whose lifetime is
    // managed elsewhere.
    app::SetServerAddresses(
        m_services.context.registryOrNull(),
        std::shared_ptr<app::IServerAddresses>(m_alive, static_cast<app::IServerAddresses*>(this)));
}

// May run before Start; the flag set here stops Start from blanking the two lines written below.
// Without a configuration or a configured server the address stays empty.
void VersionInfo::Init() {
    m_isInited = true;
    engine::ui::SetText(vesion, "Version  " + engine::Application::version());
    const auto* settings = m_services.context.get<config::GameConfig>();
    SetIp(settings != nullptr ? settings->serverIP.value_or(std::string()) : std::string());
}

void VersionInfo::SetIp(std::string_view address) {
    engine::ui::SetText(ip, "IP: " + app::EscapeRichText(address));
}

void VersionInfo::SetIp(std::string_view address, bool isUDP) {
    engine::ui::SetText(ip, "IP: " + app::EscapeRichText(address) + (isUDP ? "UDP" : "TCP"));
}

void VersionInfo::SetPlayerID(std::string_view id) {
    engine::ui::SetText(playerID, "ID: " + app::EscapeRichText(id));
}

void VersionInfo::ResetShow(bool isShow) {
    gameObject().SetActive(isShow);
}

void VersionInfo::ShowInternetStatus() {
    // Without a supplier the network counts as LocalArea. The result goes into the same text as
    // the reconnect count, so whichever is written last in a frame is what shows.
    const NetworkReach reach = m_services.network ? m_services.network() : NetworkReach::LocalArea;
    switch (reach) {
        case NetworkReach::Carrier:
            engine::ui::SetText(reconnectCount, "<color=white>DATA</color>");
            break;
        case NetworkReach::LocalArea:
            engine::ui::SetText(reconnectCount, "<color=white>WIFI</color>");
            break;
        case NetworkReach::NotReachable:
            engine::ui::SetText(reconnectCount, "No Internet");
            break;
    }
}

void VersionInfo::Start() {
    const auto* settings = m_services.context.get<config::GameConfig>();
    const bool configured = settings != nullptr && settings->showVersionInfo;
    // A switch that was never stored reads as 0, which leaves the overlay hidden.
    const bool stored = engine::PlayerPrefs::GetInt(kStoredSwitch, 0) != 0;
    if (!m_isInited) {
        engine::ui::SetText(vesion, "Version  ");
        engine::ui::SetText(ip, "IP: ");
    }
    // Blank whatever was set earlier; the next INFO_SYNC fills it.
    engine::ui::SetText(playerID, "");
    // Registered before the visibility check, so a hidden overlay has its handlers in place if
    // ResetShow(true) brings it up later.
    if (auto* events = m_services.context.events()) {
        events->Register(framework::UIStackEvents::Open, m_onOpen);
        events->Register(app::event::names::HallInfo::INFO_SYNC, m_onInfoSync);
        m_registered = true;
    }
    if (!(configured && stored)) {
        gameObject().SetActive(false);
        return;
    }
    engine::LogInfo("Version overlay: shown");
}

void VersionInfo::Update() {
    // Until the game is ready, the position and time texts keep what they last held, and the
    // network kind shows even if reconnects were counted.
    if (m_services.gameReady && m_services.gameReady()) {
        const std::optional<engine::Vector3> position =
            m_services.mainPlayerPosition ? m_services.mainPlayerPosition() : std::nullopt;
        // With no position the zero vector is shown, as "(0.0, 0.0, 0.0)".
        engine::ui::SetText(mainPlayerPos, VersionInfoVectorText(position.value_or(engine::Vector3{})));
        const framework::DateTime now = m_services.now ? m_services.now() : framework::DateTime::Now();
        engine::ui::SetText(serverTime, framework::Format("{0:yyyy-MM-dd hh:mm:ss}", now));
        if (m_reconnectCount > 0) {
            engine::ui::SetText(reconnectCount, "Reconnect(" + std::to_string(m_reconnectCount) + ")");
            // Leaves early because ShowInternetStatus would overwrite the count in the same text.
            return;
        }
    }
    ShowInternetStatus();
}

void VersionInfo::OnDestroy() {
    // Both handlers go with the overlay: a snapshot arriving later must not reach it.
    if (auto* events = m_services.context.events(); events != nullptr && m_registered) {
        events->UnRegister(framework::UIStackEvents::Open, m_onOpen);
        events->UnRegister(app::event::names::HallInfo::INFO_SYNC, m_onInfoSync);
    }
    m_registered = false;
    // Clears the face only while it is still this overlay; if another one has registered since,
    // its registration must stay.
    if (app::FindFace<app::IServerAddresses>(m_services.context.registryOrNull()) == this) {
        app::SetServerAddresses(m_services.context.registryOrNull(), {});
    }
    m_alive.reset();
}

// Opening the Home module starts the reconnect count afresh; bodies that are not stack events and
// other modules leave it alone.
void VersionInfo::OnStackOpen(const framework::Body& body) {
    if (const framework::StackEvent* opened = framework::StackEvent::From(body);
        opened != nullptr && opened->moduleId == app::Modules::Home) {
        m_reconnectCount = 0;
    }
}

// The event serves only as a signal: the id is fetched from the supplier, and without one the text
// stays as it is.
void VersionInfo::OnInfoSync() {
    if (m_services.ownPlayerId) {
        SetPlayerID(m_services.ownPlayerId());
    }
}

}  // namespace kestrow::diagnostics
