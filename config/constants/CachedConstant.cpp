/*
 * Finds a constant's text in the table and logs failed reads, out of line so that the constant
 * templates need neither the row types nor the log.
 */
#include "config/constants/CachedConstant.h"

#include "config/rows/SharedRows.h"
#include "engine/Log.h"

namespace kestrow::config::detail {

const std::string* FindConstantText(std::int32_t id) {
    const auto* rows = TableConst::GetIntAll();
    if (rows == nullptr) {
        return nullptr;
    }
    // Find gives a pointer to the row's handle, hence the double dereference; the returned text
    // still belongs to the row.
    const auto* row = rows->Find(id);
    return row != nullptr ? &(*row)->value : nullptr;
}

void ReportConstantFailure(std::string_view facade, std::string_view name, std::int32_t id,
                           std::string_view reason) {
    engine::LogError("constant " + std::string(facade) + "." + std::string(name) + " (id " +
                     std::to_string(id) + "): " + std::string(reason));
}

}  // namespace kestrow::config::detail
