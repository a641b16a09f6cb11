#include "net/manager/NetworkWaitIndicator.h"

#include "net/manager/NetworkManager.h"

namespace kestrow::net {

std::shared_ptr<INetworkWaitIndicator> NetworkWaitIndicator::Get() {
    auto* network = NetworkManager::instance();
    return network != nullptr ? network->WaitIndicator() : nullptr;
}

void NetworkWaitIndicator::Set(std::shared_ptr<INetworkWaitIndicator> indicator) {
    if (auto* network = NetworkManager::instance()) {
        network->SetWaitIndicator(std::move(indicator));
    }
}

void NetworkWaitIndicator::SetTelemetrySink(std::function<void(const ResponseTelemetry&)> sink) {
    if (auto* network = NetworkManager::instance()) {
        network->SetTelemetrySink(std::move(sink));
    }
}

}  // namespace kestrow::net
