#pragma once
// The device's id that every login sends: the engine's stable identifier until the platform's
// activity answers with its own.

#include <string>
#include <string_view>

namespace kestrow::app {

class PlatformManager;

class DeviceID {
public:
    // Never empty while an engine runs: the activity's id once it answered, else the engine's.
    const std::string& UUID();
    // Asks the activity for its id ("getUUID"); it answers through ReciveUUID. The hardware
    // address is not asked for: nothing reads it.
    void Init(PlatformManager& platform);
    void LoadUUID(PlatformManager& platform) { Init(platform); }
    // An empty answer keeps the id in use.
    void ReciveUUID(std::string_view uuid);

    enum class AddressFamily { InterNetwork = 2, InterNetworkV6 = 23 };
    struct ServerAddress {
        std::string ip;
        AddressFamily family = AddressFamily::InterNetwork;
    };
    // The host tagged with its address family ("host&&ipv4"); this platform resolves IPv4 only.
    static std::string GetIPv6(std::string_view host, std::string_view port);
    // The address to connect to and its family, from the tag GetIPv6 gives.
    static ServerAddress getIPType(std::string_view serverIp, std::string_view serverPorts);

private:
    std::string m_uuid;
};

}  // namespace kestrow::app
