#pragma once

// What opens the chip storage screen (module "ChipsStorage") for one chip slot of a profession:
// the squad screen gives it, the arsenal's chip storage reads it.

#include <cstdint>

namespace kestrow::data {

struct ChipsStorageOpenData {
    std::int32_t professionID = 0;
    std::int32_t slotID = 0;
    bool canInlay = false;
    // The chip the profession holds in that slot; 0 when it holds none.
    std::int64_t uid = 0;
};

}  // namespace kestrow::data
