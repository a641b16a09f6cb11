#pragma once
// A face a higher layer implements and sets in its client's registry, found by the layers below
// it: the registry holds a handle, so an implementer gone without clearing it reads empty.

#include <memory>
#include <typeindex>

#include "framework/base/RegistryBase.h"

namespace kestrow::app {

template <class Face>
struct FaceSlot {
    std::weak_ptr<Face> face;
};

// `registry`'s implementer of `Face`, or null (also for no registry). For use within the call:
// the registry owns the implementer, so one found alive outlives the call.
template <class Face>
Face* FindFace(const framework::RegistryBase* registry) {
    const auto* slot = registry != nullptr
                           ? static_cast<const FaceSlot<Face>*>(registry->FindService(typeid(FaceSlot<Face>)))
                           : nullptr;
    return slot != nullptr ? slot->face.lock().get() : nullptr;
}

// Sets (or, with an empty handle, clears) `registry`'s implementer of `Face`; nothing for no
// registry.
template <class Face>
void SetFace(framework::RegistryBase* registry, std::weak_ptr<Face> face) {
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

// The forms over the registry stepping its frame, for callers that are not handed one yet.
template <class Face>
Face* FindFace() {
    return FindFace<Face>(framework::RegistryBase::Current());
}
template <class Face>
void SetFace(std::weak_ptr<Face> face) {
    SetFace<Face>(framework::RegistryBase::Current(), std::move(face));
}

}  // namespace kestrow::app
