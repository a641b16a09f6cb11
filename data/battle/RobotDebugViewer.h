#pragma once
// Where the battle's robot-debug packets go: the developer viewer implements it and sets itself
// in its client's registry while it exists; with none there the packets are dropped.

#include <memory>

#include "SCP_SendRobotDebugInfo.pb.h"
#include "app/base/FaceSlot.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

class IRobotDebugViewer {
public:
    virtual void UpdateDebugInfo(const message::SCP_SendRobotDebugInfo& msg) = 0;

protected:
    ~IRobotDebugViewer() = default;
};

inline IRobotDebugViewer* FindRobotDebugViewer(const framework::RegistryBase* registry) {
    return app::FindFace<IRobotDebugViewer>(registry);
}
inline void SetRobotDebugViewer(framework::RegistryBase* registry, std::weak_ptr<IRobotDebugViewer> viewer) {
    app::SetFace<IRobotDebugViewer>(registry, std::move(viewer));
}

}  // namespace kestrow::data
