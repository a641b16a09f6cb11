// A HUD layout file as stored on the device: any file reads as a layout inside its ranges or as
// absent, and what a save then stores reads back equal.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "battle/hud/CustomUIData.h"
#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/Preferences.h"
#include "framework/registry/GameFacade.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Both bounds count as inside, and NaN fails either comparison, so a NaN field is refused without
// a separate check.
bool LayoutUnitRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}

// Scale needs both of its tests: infinity would pass the comparison with zero alone, and zero or a
// negative scale would pass the finite test alone. The anchor position may be any finite number,
// while alpha and the anchor corners must lie in 0 to 1.
bool LayoutSound(const kestrow::battle::CustomUIData& data) {
    return std::isfinite(data.anchorPos.x) && std::isfinite(data.anchorPos.y) && std::isfinite(data.scale) &&
           data.scale > 0.0f && LayoutUnitRange(data.alpha) && LayoutUnitRange(data.anchorMin.x) &&
           LayoutUnitRange(data.anchorMin.y) && LayoutUnitRange(data.anchorMax.x) &&
           LayoutUnitRange(data.anchorMax.y);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::battle::CustomUISettings;
    using namespace kestrow::framework::IO;
    static kestrow::engine::Engine s_engine;
    static kestrow::engine::Preferences s_preferences;
    // Runs once per process. The handler is given the address of s_preferences, so that object is
    // static too and stays valid for later inputs.
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        kestrow::framework::GameFacade::CreateInstance();
        LocalDataUtil::SetHandler(std::make_unique<LocalDataSerializer>(
            kestrow::fuzz::ScratchFolder() / "layouts", &s_preferences));
        return true;
    }();
    (void)s_ready;
    const std::string path = "CustomUI/v1/Fire.json";
    auto* serializer = static_cast<LocalDataSerializer*>(LocalDataUtil::handler());
    const auto file = serializer->DocumentPath(path);
    std::filesystem::create_directories(file.parent_path());
    // The bytes must be on disk before Load, and they take the place of whatever the Store for an
    // earlier input left at the same path.
    kestrow::fuzz::WriteFile(file, data, size);

    // The same bytes parsed directly, without the storage layer, give the answer that Load is held
    // to below.
    const auto parsed = kestrow::battle::ParseCustomUIData(kestrow::fuzz::AsText(data, size), nullptr);
    // A fresh map per input: each reads the file anew.
    CustomUISettings settings;
    const auto read = settings.Load(serializer, path);
    if (parsed.has_value() != read.has_value() || (read && !LayoutSound(*read))) {
        std::abort();
    }
    // An absent layout ends the check here, since there is nothing to store.
    if (read) {
        settings.Store(serializer, path, *read);
        const auto text = kestrow::engine::ReadFileText(file);
        // A file that cannot be read back after the Store counts as a failure, just like text that
        // does not parse.
        const auto written = text ? kestrow::battle::ParseCustomUIData(*text, nullptr) : std::nullopt;
        if (!written || !(*written == *read)) {
            std::abort();
        }
    }
    return 0;
}
