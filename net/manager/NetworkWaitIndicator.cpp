#include "net/manager/NetworkWaitIndicator.h"

#include "net/manager/NetworkManager.h"

namespace kestrow::net {

std::shared_ptr<INetworkWaitIndicator> NetworkWaitIndicator::Get(const NetworkManager* network) {
    return network != nullptr ? network->WaitIndicator() : nullptr;
}

void NetworkWaitIndicator::Set(NetworkManager* network, std::shared_ptr<INetworkWaitIndicator> indicator) {
    if (network != nullptr) {
        network->SetWaitIndicator(std::move(indicator));
    }
}

void NetworkWaitIndicator::SetTelemetrySink(NetworkManager* network,
                                            std::function<void(const ResponseTelemetry&)> sink) {
    if (network != nullptr) {
        network->SetTelemetrySink(std::move(sink));
    }
}

}  // namespace kestrow::net
