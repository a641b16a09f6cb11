#pragma once
// Where the connections tell the server addresses they connect to (the testers' version
// overlay implements it and sets itself in its client's registry); with none set nobody listens.

#include <memory>
#include <string_view>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

// Each address is ignored unless the implementer listens for it.
class IServerAddresses {
public:
    // The account server's address, each time the account connection connects.
    virtual void SetIp(std::string_view ip);
    // A battle connection's address: over KCP or reliable UDP `isUDP` is true.
    virtual void SetIp(std::string_view ip, bool isUDP);

protected:
    ~IServerAddresses() = default;
};

inline void TellServerAddress(const framework::RegistryBase* registry, std::string_view ip) {
    if (IServerAddresses* addresses = FindFace<IServerAddresses>(registry)) {
        addresses->SetIp(ip);
    }
}
inline void TellServerAddress(const framework::RegistryBase* registry, std::string_view ip, bool isUDP) {
    if (IServerAddresses* addresses = FindFace<IServerAddresses>(registry)) {
        addresses->SetIp(ip, isUDP);
    }
}
inline void SetServerAddresses(framework::RegistryBase* registry, std::weak_ptr<IServerAddresses> addresses) {
    SetFace<IServerAddresses>(registry, std::move(addresses));
}

}  // namespace kestrow::app
