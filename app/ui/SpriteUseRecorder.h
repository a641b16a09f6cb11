#pragma once
// Where the UI reports each sprite it shows, for the developer sprite-use audit (developer builds
// set an implementer in their client's registry; with none, nothing is recorded).

#include <memory>
#include <string_view>

#include "app/base/FaceSlot.h"

namespace kestrow::engine {
class Transform;
}

namespace kestrow::app {

// unpatchable: a face; the audit that implements it is the developer build's own.
class ISpriteUseRecorder {
public:
    virtual void StaticSpriteUse(std::string_view spriteName, const engine::Transform* trans) {}

protected:
    ~ISpriteUseRecorder() = default;
};

inline void RecordSpriteUse(std::string_view spriteName, const engine::Transform* trans) {
#if KESTROW_DEVELOPER_TOOLS
    if (ISpriteUseRecorder* recorder = FindFace<ISpriteUseRecorder>()) {
        recorder->StaticSpriteUse(spriteName, trans);
    }
#else
    (void)spriteName;
    (void)trans;
#endif
}

}  // namespace kestrow::app
