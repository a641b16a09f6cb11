// Feeds arbitrary bytes to the table reader (a row of every cell type), the tagged object
// reader, the constant text parsers and the fast UTF-8 check (against utfcpp). Any input must
// end in a value or a format error:
// no crash, no leak, no unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include <utf8.h>

#include "config/format/FormatHelper.h"
#include "config/table/TableManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Utf8.h"
#include "tests/config/SampleObjectFamily.h"

namespace {

using namespace kestrow::config;

struct FuzzRow : TableManager::Data<FuzzRow> {
    static constexpr std::string_view kName = "FuzzRow";
    std::int32_t id = 0;

    void Read(const BitArrayMask& mask, ByteReader& reader) {
        id = FormatHelper::Getint(mask, 0, reader);
        FormatHelper::Getfloat(mask, 1, reader);
        FormatHelper::Getbool(mask, 2, reader);
        FormatHelper::Getstring(mask, 3, reader);
        FormatHelper::Getvector2(mask, 4, reader);
        FormatHelper::Getvector3(mask, 5, reader);
        FormatHelper::Getcolor(mask, 6, reader);
        FormatHelper::GetArrayint(mask, 7, reader);
        FormatHelper::GetArrayfloat(mask, 8, reader);
        FormatHelper::GetArraystring(mask, 9, reader);
        FormatHelper::GetArrayVector2(mask, 10, reader);
        FormatHelper::GetArrayVector3(mask, 11, reader);
        FormatHelper::GetArrayColor(mask, 12, reader);
        FormatHelper::Getdatetime(mask, 13, reader);
    }
};

void ParseText(std::string_view text) {
    try {
        FormatHelper::Toint(text);
    } catch (const ParseError&) {
    }
    try {
        FormatHelper::Tofloat(text);
    } catch (const ParseError&) {
    }
    try {
        FormatHelper::Tobool(text);
    } catch (const ParseError&) {
    }
    FormatHelper::Tovector3(text);
    FormatHelper::Tocolor(text);
    FormatHelper::Todatetime(text);
    FormatHelper::ToArrayint(text);
    FormatHelper::ToArrayfloat(text);
    FormatHelper::ToArrayVector2(text);
    FormatHelper::ToArrayVector3(text);
    FormatHelper::ToArrayColor(text);
    FormatHelper::ToArraystring(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    // The table reader's fast UTF-8 check against utfcpp's on the same bytes.
    const char* text = reinterpret_cast<const char*>(data);
    if (kestrow::framework::IsValidUtf8(std::string_view(text, size)) != utf8::is_valid(text, text + size)) {
        std::abort();
    }
    // The run's registry serves the table manager the rows are read into.
    static const bool s_tables = [] {
        kestrow::framework::GameFacade::CreateInstance();
        TableManager::CreateInstance();
        return true;
    }();
    (void)s_tables;
    try {
        TableManager::LoadOneTableByContent<FuzzRow>(bytes);
    } catch (const TableLoadError&) {
    }
    FuzzRow::Clear();
    try {
        ByteReader reader(bytes);
        kestrow::config::testing::SampleGraphReader graph;
        graph.Deserialize(reader);
    } catch (const DataFormatError&) {
    }
    if (size <= 256) {
        ParseText(std::string_view(reinterpret_cast<const char*>(data), size));
    }
    return 0;
}
