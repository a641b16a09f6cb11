// The table list file ("xmlList") as the table manager reads it: any text gives a list of
// names, each non-empty, on one line, without surrounding white space.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "config/table/TableManager.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || (ch >= '\t' && ch <= '\r');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::config::TableManager;
    const auto names =
        TableManager::GetTableNameList(kestrow::fuzz::AsText(data, size), TableManager::TABLE_FILETER_TYPE);
    for (const std::string& name : names) {
        if (name.empty() || IsBlank(name.front()) || IsBlank(name.back()) ||
            name.find_first_of("\r\n") != std::string::npos) {
            std::abort();
        }
    }
    return 0;
}
