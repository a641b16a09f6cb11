#pragma once
// What the gun part screens are opened with; the gun screen, the storage and the part screens
// open one another with these.

#include <cstdint>

namespace kestrow::hall {

// The part screen's open data: the gun to fit.
struct GunPartOpenData {
    std::int64_t gunUID = 0;
};

// The part upgrade screen's open data: the gun and its installed part.
struct GunPartUpgradeOpenData {
    std::int64_t gunUID = 0;
    std::int64_t gunPartUID = 0;
};

// The part compose screen's open data: a fragment's item id, its part type and which face was
// chosen.
struct GunPartComposeOpenData {
    std::int32_t id = 0;
    std::int32_t typeID = 0;
    bool isFragment = false;
};

}  // namespace kestrow::hall
