#pragma once
// The developer switch that lifts the device's graphics quality limit on the options screen. The
// diagnostics set their implementer in the live registry; with none registered it is off.

#include <memory>

#include "app/base/FaceSlot.h"

namespace kestrow::app {

// Off unless the implementer turns it on.
class IQualityLimitSwitch {
public:
    virtual bool isFullQualityEnabled() const;

protected:
    ~IQualityLimitSwitch() = default;
};

inline bool IsFullQualityEnabled() {
    const IQualityLimitSwitch* limit = FindFace<const IQualityLimitSwitch>();
    return limit != nullptr && limit->isFullQualityEnabled();
}
inline bool IsFullQualityEnabled(const framework::RegistryBase* registry) {
    const IQualityLimitSwitch* limit = FindFace<const IQualityLimitSwitch>(registry);
    return limit != nullptr && limit->isFullQualityEnabled();
}
inline void SetQualityLimitSwitch(std::weak_ptr<const IQualityLimitSwitch> limit) {
    SetFace<const IQualityLimitSwitch>(std::move(limit));
}
inline void SetQualityLimitSwitch(framework::RegistryBase* registry,
                                  std::weak_ptr<const IQualityLimitSwitch> limit) {
    SetFace<const IQualityLimitSwitch>(registry, std::move(limit));
}

}  // namespace kestrow::app
