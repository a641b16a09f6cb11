// The options file as stored on the device: any file reads as options inside their ranges or as
// the defaults (reported), and what a write then stores reads back equal.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "data/option/OptionData.h"
#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/Preferences.h"
#include "framework/registry/GameFacade.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

// Both ends are allowed, so 0 and 1 pass and 1.01 fails. NaN fails too, since each comparison with
// it is false.
bool InRange(float value) {
    return value >= 0.0f && value <= 1.0f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using kestrow::data::OptionData;
    using namespace kestrow::framework::IO;
    // The defaults read the device's language from the engine.
    static kestrow::engine::Engine s_engine;
    static kestrow::engine::Preferences s_preferences;
    // The static initialiser runs this set-up on the first input only. The serializer is given the
    // address of s_preferences, which is static so that it outlives the call.
    static const bool s_ready = [] {
        kestrow::fuzz::SilenceLogs();
        kestrow::framework::GameFacade::CreateInstance();
        LocalDataUtil::SetHandler(std::make_unique<LocalDataSerializer>(
            kestrow::fuzz::ScratchFolder() / "options", &s_preferences));
        return true;
    }();
    (void)s_ready;
    // The cast is unchecked and holds because the set-up above installed a LocalDataSerializer as
    // the handler.
    auto* serializer = static_cast<LocalDataSerializer*>(LocalDataUtil::handler());
    const auto path = serializer->DocumentPath(OptionData::recordFileName());
    std::filesystem::create_directories(path.parent_path());
    // The raw bytes must be on disk before ReadLocalData runs, or the options would come from what
    // an earlier input wrote.
    kestrow::fuzz::WriteFile(path, data, size);
    (void)OptionData::ParseFile(kestrow::fuzz::AsText(data, size));

    OptionData options;
    options.ReadLocalData();
    // The quality names match by exact case: an empty string or "Low" passes, while "low" aborts.
    const bool inRange = InRange(options.musicVolume) && InRange(options.sfxVolume) &&
                         InRange(options.moveSensitivity) && InRange(options.aimSensitivity) &&
                         InRange(options.sinperSensitivity) && InRange(options.assistSensitivity) &&
                         (options.quality.empty() || options.quality == "Low" ||
                          options.quality == "Middle" || options.quality == "High");
    if (!inRange) {
        std::abort();
    }
    options.WriteLocalData();
    const auto text = kestrow::engine::ReadFileText(path);
    const auto written = text ? OptionData::ParseFile(*text) : std::nullopt;
    // The comparison is with the options in memory, not with the input bytes, so defaults taken in
    // place of a bad file must also survive the round trip. A file that is missing or does not
    // parse leaves written empty and aborts here as well.
    if (!written || !(*written == options)) {
        std::abort();
    }
    return 0;
}
