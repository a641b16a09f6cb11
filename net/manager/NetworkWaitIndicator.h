#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace kestrow::net {

// The network wait indicator as reply waits see it: one shared indicator that stays up until
// the latest deadline of every wait that showed it. Installed by the UI; none by default.
// Each show hands back its own token, and a hide releases only the show it names.
class INetworkWaitIndicator {
public:
    using Token = std::uint32_t;  // 0 names no show
    virtual ~INetworkWaitIndicator() = default;
    virtual Token Show(float timeout) = 0;
    // The show of `token` ends; `isTimeout` when that wait ended by time-out. A token already
    // released, or ended by the indicator's deadline, does nothing.
    virtual void Hide(Token token, bool isTimeout) = 0;
    virtual bool IsShowing() const = 0;
};

// What every end of a reply wait reports to the client's telemetry.
struct ResponseTelemetry {
    std::string remoteIp;
    int requestId = 0;
    std::string requestName;
    std::string responseText;  // reply name, "TIMEOUT ERROR" or "ERROR: <code>"
    double requestTime = 0;
    double endTime = 0;  // for a time-out, when the wait gave up
};

class NetworkManager;

// The indicator and the sink of a network manager: none, and nothing kept, without one. Main
// thread.
class NetworkWaitIndicator {
public:
    static std::shared_ptr<INetworkWaitIndicator> Get(const NetworkManager* network);
    static void Set(NetworkManager* network, std::shared_ptr<INetworkWaitIndicator> indicator);
    static void SetTelemetrySink(NetworkManager* network, std::function<void(const ResponseTelemetry&)> sink);
};

}  // namespace kestrow::net
