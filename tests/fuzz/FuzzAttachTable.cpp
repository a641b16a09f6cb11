// The weapon attach table: any text is refused or read into placements whose numbers are all
// finite, and a name the table lacks takes the full-size default.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/session/AttachInfo.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool Finite(const kestrow::engine::Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::battle::AttachInfo;
    std::string error;
    const auto info = AttachInfo::Read(kestrow::fuzz::AsText(data, size), &error);
    if (!info) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    for (const auto& [name, item] : info->d) {
        const auto& r = item.R;
        if (!Finite(item.P) || !Finite(item.S) || !std::isfinite(r.x) || !std::isfinite(r.y) ||
            !std::isfinite(r.z) || !std::isfinite(r.w) || &info->Get(name) != &item) {
            std::abort();
        }
    }
    const auto& missing = info->Get(std::string("\x01no such attach point"));
    if (!(missing.S == kestrow::engine::Vector3::one()) || !missing.T.empty()) {
        std::abort();
    }
    return 0;
}
