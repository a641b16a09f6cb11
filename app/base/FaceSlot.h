#pragma once
// A face a higher layer implements and sets in the live registry, found by the layers below it:
// the registry holds a handle, so an implementer gone without clearing it reads empty.

#include <memory>
#include <typeindex>

#include "framework/base/RegistryBase.h"

namespace kestrow::app {

template <class Face>
struct FaceSlot {
    std::weak_ptr<Face> face;
};

// The live registry's implementer of `Face`, or null. For use within the call: the registry owns
// the implementer, so one found alive outlives the call.
template <class Face>
Face* FindFace() {
    auto* registry = framework::RegistryBase::Current();
    const auto* slot = registry != nullptr
                           ? static_cast<const FaceSlot<Face>*>(registry->FindService(typeid(FaceSlot<Face>)))
                           : nullptr;
    return slot != nullptr ? slot->face.lock().get() : nullptr;
}

// Sets (or, with an empty handle, clears) the live registry's implementer of `Face`.
template <class Face>
void SetFace(std::weak_ptr<Face> face) {
    auto* registry = framework::RegistryBase::Current();
    if (registry == nullptr) {
        return;
    }
    if (face.expired()) {
        registry->TakeService(typeid(FaceSlot<Face>));
        return;
    }
    registry->SetService(typeid(FaceSlot<Face>),
                         std::make_shared<FaceSlot<Face>>(FaceSlot<Face>{std::move(face)}));
}

}  // namespace kestrow::app
