#pragma once

#include <string_view>

#include "app/base/FaceSlot.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::data {

// The registry of the client that steps its frame, or null: the data model's plain records are
// made everywhere and hold no context, so they find their registry's services here, and only here.
framework::RegistryBase* SteppingRegistry();

// Reports, once per live registry, that a service the data model reads is not there; the caller
// then answers its neutral value.
void NoteMissingService(std::string_view service);

// The live registry's implementer of `Face`, or null after reporting `service` missing once.
template <class Face>
Face* FoundFace(std::string_view service) {
    Face* face = app::FindFace<Face>();
    if (face == nullptr) {
        NoteMissingService(service);
    }
    return face;
}

// Reports `line` once per live registry under `key` (a fault that would repeat on every read).
void ReportOnce(std::string_view key, std::string_view line);

}  // namespace kestrow::data
