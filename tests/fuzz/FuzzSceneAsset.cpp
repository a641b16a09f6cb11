// The scene asset reader: any text gives a scene of at most the root cap, each root a non-empty
// path, or one report and nothing; never a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/assets/SceneAsset.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto text = kestrow::fuzz::AsText(data, size);
    int reports = 0;
    const auto scene = kestrow::app::ReadSceneAsset(text, [&reports](const std::string&) { ++reports; });
    if (scene.has_value() == (reports != 0) ||
        (scene && scene->roots.size() > kestrow::app::kMaxSceneRoots)) {
        std::abort();
    }
    if (scene) {
        for (const std::string& root : scene->roots) {
            if (root.empty()) {
                std::abort();
            }
        }
    }
    return 0;
}
