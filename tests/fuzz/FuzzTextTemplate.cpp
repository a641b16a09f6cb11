// The template language (LT::Parse) and the placeholder filler over arbitrary text, with a text
// table whose entries name themselves and each other and a data object whose strings hold markup.
// Invariants: no crash, bounded output, and a text without braces comes back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "app/text/LT.h"
#include "app/text/Localization.h"
#include "config/rows/SharedRows.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using kestrow::app::IFieldPathReader;
using kestrow::app::PathValue;

class Reader final : public IFieldPathReader {
public:
    std::optional<PathValue> TryGetFieldPathValue(std::string_view path) const override {
        if (path == "name") {
            return PathValue{PathValue::Kind::String, "{s:A}}{"};
        }
        return std::nullopt;
    }
};

void Setup() {
    // The stray-brace reports are expected here; printing them would only slow the search.
    kestrow::engine::SetLogSink([](kestrow::engine::LogSeverity, std::string_view) {});
    kestrow::framework::GameFacade::CreateInstance();  // the run's registry serves the language service
    kestrow::app::Localization::CreateInstance();
    kestrow::config::TableManager::CreateInstance();
    kestrow::config::TableManager::LoadOneTableByContent<kestrow::config::TextData>(
        kestrow::tools::WriteTableText(R"({"columns": ["id:string", "n:int", "text:string"], "rows": [
            ["A", 0, "a{s:A}"], ["B", 0, "b{0:x}{name}}{s:C}"], ["C", 0, "{{{{"]]})",
                                       "TextData"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Setup(), true);
    (void)ready;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Reader reader;
    const std::string expanded = kestrow::app::LT::Get(text, {reader});
    if (text.find_first_of("{}") == std::string_view::npos && expanded != text) {
        std::abort();
    }
    const kestrow::framework::FormatArg args[] = {text, 7};
    const std::string filled = kestrow::app::Localization::ReplaceTextHolder(text, args);
    if (filled.size() > text.size() * (text.size() + 2) + 16) {
        std::abort();
    }
    return 0;
}
