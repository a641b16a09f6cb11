#pragma once
// The sprite atlas service over the content folder of an engine harness: the test writes the
// sprite index and atlas records, starts the service, and steps loader and service frame by frame.

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "app/assets/ResourceManager.h"
#include "app/ui/SpriteProxy.h"
#include "app/ui/UITemplateTypes.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::testing {

class SpriteRig {
public:
    SpriteRig() : m_folder(harness.contentDir()) {
        auto& types = harness.engine().templateTypes();
        if (types.Find("TexturePathsHolder") == nullptr) {
            app::RegisterUiRootTemplateTypes(types);
        }
    }
    ~SpriteRig() { scope.registry().UnRegisterProxy<app::SpriteProxy>(); }

    // Index records "guid.sprite.atlas.width.height".
    void WriteIndex(const std::vector<std::string>& files) const {
        std::string list;
        for (const std::string& f : files) {
            list += (list.empty() ? "\"" : ", \"") + f + "\"";
        }
        harness.WriteContent("Atlas/SpritePath.json",
                             fmt::format(R"({{"template": 1, "root": {{"name": "SpritePath", "components": [
                                 {{"type": "TexturePathsHolder", "fields": {{"files": [{}]}}}}]}}}})",
                                         list));
    }
    // One RGBA32 texture of width × height texels with 8 × 8 sprites.
    void WriteAtlas(const std::string& atlas, int width, int height, const std::vector<std::string>& sprites,
                    const std::string& format = "RGBA32") const {
        std::string list;
        for (const std::string& s : sprites) {
            list += fmt::format(R"({}{{"name": "{}", "rect": [0, 0, 8, 8]}})", list.empty() ? "" : ", ", s);
        }
        harness.WriteContent("Atlas/" + atlas + ".json",
                             fmt::format(R"({{"texture": "{}", "width": {}, "height": {}, "format": "{}",
                                             "sprites": [{}]}})",
                                         atlas, width, height, format, list));
    }

    // A second start replaces the service and its loader, the service going first.
    app::SpriteProxy& Start() {
        scope.registry().UnRegisterProxy<app::SpriteProxy>();
        loader = std::make_shared<app::ResourceManager>(nullptr, m_folder, clock);
        scope.registry().RegisterProxy<app::SpriteProxy>(std::make_shared<app::SpriteProxy>(*loader));
        Frame();
        return proxy();
    }
    app::SpriteProxy& proxy() { return *scope.registry().GetProxy<app::SpriteProxy>(); }
    // The loader answers, then the service steps (pending loads, budget).
    void Frame() {
        loader->Update();
        proxy().Update();
    }

    EngineHarness harness;
    RegistryScope scope;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<app::ResourceManager> loader;

private:
    engine::ContentFolder m_folder;
};

}  // namespace kestrow::testing
