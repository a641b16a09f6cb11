// The module catalogue file and the script id list: any text gives a list of entries (possibly
// empty) and a report per entry left out, never a crash; every kept entry has a known layer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/modules/ModuleCatalogueFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = kestrow::fuzz::AsText(data, size);
    const auto ignore = [](const std::string&) {};
    for (const auto& item : kestrow::app::ReadModuleInfoList(text, ignore)) {
        if (item.layer < 0) {
            std::abort();
        }
    }
    kestrow::app::ReadModuleIdList(text, ignore);
    return 0;
}
