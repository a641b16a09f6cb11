/*
 * Keeps the device id, which starts as the engine's identifier and is replaced when the platform
 * answers Init through ReciveUUID, and pairs server hosts with an address family.
 */
#include "app/account/DeviceID.h"

#include "app/util/PlatformManager.h"
#include "engine/Device.h"

namespace kestrow::app {

// The engine's id is fetched on first use and cached. The reference is to the member, so a later
// ReciveUUID changes what it reads.
const std::string& DeviceID::UUID() {
    if (m_uuid.empty()) {
        m_uuid = engine::Device::deviceUniqueIdentifier();
    }
    return m_uuid;
}

void DeviceID::Init(PlatformManager& platform) {
    // Unanswered (the desktop), the engine's device identifier stays the id.
    platform.SendMessage("getUUID");
}

void DeviceID::ReciveUUID(std::string_view uuid) {
    if (!uuid.empty()) {
        m_uuid = uuid;
    }
}

std::string DeviceID::GetIPv6(std::string_view host, std::string_view /*port*/) {
    return std::string(host) + "&&ipv4";
}

// GetIPv6 tags each host "ipv4", so the host comes back unchanged with InterNetwork.
DeviceID::ServerAddress DeviceID::getIPType(std::string_view serverIp, std::string_view serverPorts) {
    ServerAddress address{std::string(serverIp), AddressFamily::InterNetwork};
    const std::string tagged = GetIPv6(serverIp, serverPorts);
    const auto split = tagged.find("&&");
    if (split != std::string::npos && tagged.compare(split + 2, std::string::npos, "ipv6") == 0) {
        address = {tagged.substr(0, split), AddressFamily::InterNetworkV6};
    }
    return address;
}

}  // namespace kestrow::app
