#pragma once
// The testers' overlay: the client version, the server address and transport in use, the player
// id, the local player's position, the device clock, and a reconnect count or the kind of network.
// In every build; shown only when the local configuration's `showVersionInfo` and the stored
// switch "ShowVersionInfo" both ask for it. The connections tell it their addresses through the
// app's server-address face; server addresses are shown escaped, never as rich text.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/base/ServerAddresses.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/base/Body.h"
#include "framework/base/Callback.h"
#include "framework/registry/Context.h"
#include "framework/util/DateTime.h"

namespace kestrow::engine::ui {
class Text;
}

namespace kestrow::diagnostics {

enum class NetworkReach { NotReachable, Carrier, LocalArea };

class VersionInfo final : public engine::Cloneable<VersionInfo>, public app::IServerAddresses {
public:
    static constexpr std::string_view kStoredSwitch = "ShowVersionInfo";

    // What the overlay reads each frame, handed in by the client that places it.
    struct Services {
        framework::Context context;  // its events and the configuration
        std::function<bool()> gameReady;
        // The local player's world position while a battle has one.
        std::function<std::optional<engine::Vector3>()> mainPlayerPosition;
        std::function<std::string()> ownPlayerId;
        std::function<NetworkReach()> network;
        std::function<framework::DateTime()> now;  // the device's local time
    };

    VersionInfo() = default;

    engine::Handle<engine::ui::Text> vesion;
    engine::Handle<engine::ui::Text> ip;
    engine::Handle<engine::ui::Text> playerID;
    engine::Handle<engine::ui::Text> mainPlayerPos;
    engine::Handle<engine::ui::Text> serverTime;
    engine::Handle<engine::ui::Text> reconnectCount;

    // Sets what it reads and registers it as the client's address listener.
    void SetServices(Services services);

    void Init();
    void SetIp(std::string_view address) override;
    void SetIp(std::string_view address, bool isUDP) override;
    void SetPlayerID(std::string_view id);
    void AddReconnect() { ++m_reconnectCount; }
    void ResetReconnect() { m_reconnectCount = 0; }
    void ResetShow(bool isShow);
    void ShowInternetStatus();

    bool isInited() const { return m_isInited; }
    int reconnects() const { return m_reconnectCount; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnStackOpen(const framework::Body& body);
    void OnInfoSync();

    Services m_services;
    bool m_isInited = false;
    int m_reconnectCount = 0;
    bool m_registered = false;
    std::shared_ptr<int> m_alive;
    framework::Callback<const framework::Body&> m_onOpen{
        [this](const framework::Body& b) { OnStackOpen(b); }};
    framework::Callback<> m_onInfoSync{[this] { OnInfoSync(); }};
};

}  // namespace kestrow::diagnostics
