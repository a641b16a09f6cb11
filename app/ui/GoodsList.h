#pragma once
// The goods list a message box fills its gains through: a component on the box's gains group
// implements it (the hall's goods row), so app/ui needs no goods widget of its own.

#include <span>

#include "engine/GameObject.h"
#include "protocol/MessageNamespace.h"

namespace com::vantrell::kestrow::protocol::gameserver {
class GainModel;
}

namespace kestrow::app {

class IGoodsList {
public:
    virtual ~IGoodsList() = default;
    // One cell per gain, in order; an empty list hides every cell.
    virtual void SetGains(std::span<const message::GainModel> gains) = 0;
};

// The first component of `group` that is a goods list, or null. Within the call.
inline IGoodsList* FindGoodsList(engine::GameObject& group) {
    for (engine::Component* component : group.GetComponents<engine::Component>()) {
        if (auto* list = dynamic_cast<IGoodsList*>(component)) {
            return list;
        }
    }
    return nullptr;
}

}  // namespace kestrow::app
