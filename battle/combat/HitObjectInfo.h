#pragma once
// The key a shot's hits are grouped by: what was hit, of which kind. A player and a summoned
// object may share a number, so the kind is part of the key.

#include <cstddef>
#include <cstdint>

#include "CustomEnum.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::battle {

struct HitObjectInfo {
    using HitType = message::CustomEnum::HitTypeEnum;

    HitObjectInfo() = default;
    HitObjectInfo(HitType type, std::int32_t id) : hitType(type), hitId(id) {}

    HitType hitType = message::CustomEnum::environment;
    std::int32_t hitId = 0;
};

// Equality and hash of the grouping map: same kind and id; the hash is kind XOR id.
struct HitObjectInfoComparer {
    bool operator()(const HitObjectInfo& a, const HitObjectInfo& b) const {
        return a.hitType == b.hitType && a.hitId == b.hitId;
    }
    std::size_t operator()(const HitObjectInfo& key) const {
        return static_cast<std::size_t>(
            static_cast<std::uint32_t>(static_cast<std::int32_t>(key.hitType) ^ key.hitId));
    }
};

}  // namespace kestrow::battle
