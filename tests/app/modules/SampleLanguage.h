/*
 * Brings the localisation service up in a constructor and takes it down in the destructor, so a
 * fixture gets its texts by holding one member. The table rows are read first, straight from the
 * content folder; then the loader starts, the service is set up on it, and the loader is updated
 * until the service says it is ready. The outcome stays in a flag and is not asserted here.
 */
#pragma once
// The language service in English on the built sample content, through its own asset loader.

#include <memory>

#include "app/assets/ResourceManager.h"
#include "app/text/Localization.h"
#include "config/rows/SharedRows.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "framework/registry/GameFacade.h"
#include "tests/support/AssetServer.h"
#include "tests/support/RegistryScope.h"
#include "tests/support/TableScope.h"

namespace kestrow::app::testing {

class SampleLanguage {
public:
    SampleLanguage() : content(KESTROW_SAMPLE_CONTENT_DIR) {
        config::TableManager::LoadOneTableByContent<config::TableLanguage>(
            *content.ReadBytes("xml/TableLanguage"));
        config::TableManager::LoadOneTableByContent<config::TableTextColor>(
            *content.ReadBytes("xml/TableTextColor"));
        loader = std::make_shared<ResourceManager>(nullptr, content, clock);
        loader->Init();
        loader->Update();
        // Uses the context of a facade that already exists, else an empty one.
        Localization::CreateInstance().Setup(loader, clock,
                                             framework::GameFacade::instance() != nullptr
                                                 ? framework::GameFacade::instance()->context()
                                                 : framework::Context());
        Localization::instance()->SetLanguage("EN");
        // Loading moves on only while the loader is updated, so waiting means updating it here.
        ready = ::kestrow::testing::FrameUntil([this] { loader->Update(); },
                                               [] { return Localization::instance()->IsReady(); });
    }
    // The body runs before the members are destroyed, so the service goes while its loader, tables
    // and registry still exist.
    ~SampleLanguage() {
        if (Localization::instance() != nullptr) {  // else it went with the registry
            Localization::DestoryInstance();
        }
    }
    // A copy would take down the one shared service a second time.
    SampleLanguage(const SampleLanguage&) = delete;
    SampleLanguage& operator=(const SampleLanguage&) = delete;

    ::kestrow::testing::RegistryScope registry;  // the test's own, or made here; serves the service
    ::kestrow::testing::TableScope tables;       // its rows
    engine::ContentFolder content;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<ResourceManager> loader;
    bool ready = false;
};

}  // namespace kestrow::app::testing
