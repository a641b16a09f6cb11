// A badge file as stored on the device, read back by the new-goods badge: any file reads as its
// map or as empty (reported), and a change afterwards writes a file that reads back whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <typeinfo>

#include "data/goods/GoodsBadges.h"
#include "engine/FileBytes.h"
#include "engine/Preferences.h"
#include "framework/registry/GameFacade.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::data::GoodsBadges;
    using namespace kestrow::framework::IO;
    static kestrow::engine::Preferences s_preferences;
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        kestrow::framework::GameFacade::CreateInstance();
        LocalDataUtil::SetHandler(std::make_unique<LocalDataSerializer>(
            kestrow::fuzz::ScratchFolder() / "documents", &s_preferences));
        return true;
    }();
    (void)s_ready;
    auto* serializer = static_cast<LocalDataSerializer*>(LocalDataUtil::handler());
    for (std::string_view file : {GoodsBadges::GOODS_CREATE_TIME_FILE, GoodsBadges::GOODS_TAG_STATE_FILE}) {
        const auto path = serializer->DocumentPath(file);
        std::filesystem::create_directories(path.parent_path());
        kestrow::fuzz::WriteFile(path, data, size);
    }
    (void)GoodsBadges::ParseFile(kestrow::fuzz::AsText(data, size), std::numeric_limits<std::int64_t>::min(),
                                 std::numeric_limits<std::int64_t>::max());

    // A new record each input, as a new run would load it.
    auto* registry = kestrow::framework::RegistryBase::Current();
    registry->TakeService(typeid(GoodsBadges));
    GoodsBadges& badges = *GoodsBadges::Of(registry);
    (void)badges.CreateTime(1);
    (void)badges.State(1);
    badges.TagCreateTime(987654321, kestrow::framework::DateTime(1));
    badges.TagState(987654321, 1);
    const auto text =
        kestrow::engine::ReadFileText(serializer->DocumentPath(GoodsBadges::GOODS_TAG_STATE_FILE));
    // What was written must read back, the states read from the input beside the new one.
    const auto written = text ? GoodsBadges::ParseFile(*text, std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max())
                              : std::nullopt;
    if (!written || written->count(987654321) != 1 || written->at(987654321) != 1) {
        std::abort();
    }
    return 0;
}
