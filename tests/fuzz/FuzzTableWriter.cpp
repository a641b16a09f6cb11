// The table writer's JSON input (tables and tagged objects): any text is written or refused
// with TableWriteError, never a crash or another exception.
#include <cstddef>
#include <cstdint>

#include "tests/fuzz/FuzzSupport.h"
#include "tools/tablewriter/TableWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::tools::TableWriteError;
    const auto text = kestrow::fuzz::AsText(data, size);
    try {
        (void)kestrow::tools::WriteTableText(text);
    } catch (const TableWriteError&) {
    }
    try {
        (void)kestrow::tools::WriteObjectText(text);
    } catch (const TableWriteError&) {
    }
    return 0;
}
