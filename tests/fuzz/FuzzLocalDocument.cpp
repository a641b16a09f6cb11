// A local JSON document as stored on the device, read back through LocalDataUtil into a typed
// record: any file gives the record or nothing (logged), never a crash or an escaped exception.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Preferences.h"
#include "framework/registry/GameFacade.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "tests/fuzz/FuzzSupport.h"

// Not in an anonymous namespace: the target only reads records, and clang reports the unused
// to_json the macro writes for a type of internal linkage. A namespace of its own: the fuzz targets
// share one program, whose other targets' records are other types.
namespace kestrow::fuzz::local_document {

struct Record {
    int version = 0;
    std::string name;
    std::vector<float> values;
    std::map<std::string, std::int64_t> counters;
    KESTROW_LOCAL_DOCUMENT(Record, version, name, values, counters)
};

}  // namespace kestrow::fuzz::local_document

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrow::framework::IO;
    static kestrow::engine::Preferences s_preferences;
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        kestrow::framework::GameFacade::CreateInstance();  // the run's registry holds the back end
        LocalDataUtil::SetHandler(std::make_unique<LocalDataSerializer>(
            kestrow::fuzz::ScratchFolder() / "documents", &s_preferences));
        return true;
    }();
    (void)s_ready;
    auto* serializer = static_cast<LocalDataSerializer*>(LocalDataUtil::handler());
    const auto path = serializer->DocumentPath("record.json");
    std::filesystem::create_directories(path.parent_path());
    kestrow::fuzz::WriteFile(path, data, size);
    (void)LocalDataUtil::Get<kestrow::fuzz::local_document::Record>("record.json");
    (void)LocalDataUtil::FromJson<kestrow::fuzz::local_document::Record>(kestrow::fuzz::AsText(data, size));
    return 0;
}
