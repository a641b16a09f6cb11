// The quality rules asset: any text is either refused with a reason or read into a condition and
// at least one settings record, every level index then naming a record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "presentation/quality/QualityConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::presentation::QualityConfig;
    std::string error;
    const auto config = QualityConfig::Parse(kestrow::fuzz::AsText(data, size), &error);
    if (!config) {
        if (error.empty()) {
            std::abort();
        }
        return 0;
    }
    if (config->androidConfigs.empty()) {
        std::abort();
    }
    for (int level = -1; level <= 4; ++level) {
        const auto& record = config->GetPlatformQuality(level);
        if (record.pPoolSize < 1 || record.maxP < 0) {
            std::abort();
        }
    }
    return 0;
}
