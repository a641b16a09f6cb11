#include "net/manager/NetworkWaitIndicator.h"

namespace kestrow::net {

namespace {
std::shared_ptr<INetworkWaitIndicator>& Indicator() {
    static std::shared_ptr<INetworkWaitIndicator> s_indicator;
    return s_indicator;
}
std::function<void(const ResponseTelemetry&)>& Sink() {
    static std::function<void(const ResponseTelemetry&)> s_sink;
    return s_sink;
}
}  // namespace

std::shared_ptr<INetworkWaitIndicator> NetworkWaitIndicator::Get() {
    return Indicator();
}

void NetworkWaitIndicator::Set(std::shared_ptr<INetworkWaitIndicator> indicator) {
    Indicator() = std::move(indicator);
}

void NetworkWaitIndicator::SetTelemetrySink(std::function<void(const ResponseTelemetry&)> sink) {
    Sink() = std::move(sink);
}

void NetworkWaitIndicator::Report(const ResponseTelemetry& entry) {
    if (const auto& sink = Sink()) {
        sink(entry);
    }
}

}  // namespace kestrow::net
