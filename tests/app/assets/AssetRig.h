#pragma once
// The asset loader on temporary folders: a content folder (built-in assets, with the read-only
// bundle folder inside it), a persistent bundle folder, web requests on a manual clock, and the
// storage and loader wired as the client wires them. Frame() is one frame of the three.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "app/assets/ResourceManager.h"
#include "app/assets/ResourcesController.h"
#include "engine/Assets.h"
#include "engine/Clock.h"
#include "engine/WebRequest.h"
#include "tests/app/assets/BundleFixture.h"
#include "tests/support/AssetServer.h"

namespace kestrow::testing {

class AssetRig {
public:
    AssetRig() {
        m_root =
            std::filesystem::temp_directory_path() /
            ("kestrow-assets-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(contentDir());
        std::filesystem::create_directories(persistentDir());
        m_content = engine::ContentFolder(contentDir());
    }
    ~AssetRig() {
        m_loader.reset();
        m_controller.reset();
        std::error_code ec;
        std::filesystem::remove_all(m_root, ec);
    }

    std::filesystem::path contentDir() const { return m_root / "content"; }
    std::filesystem::path readOnlyDir() const { return contentDir() / "AssetBundles" / "Linux"; }
    std::filesystem::path persistentDir() const { return m_root / "persistent" / "AssetBundles" / "Linux"; }

    // Builds the storage and the loader (after the test has laid out its files).
    void Start(std::string server = {}, bool withStorage = true) {
        app::AssetStorageConfig config;
        config.readOnlyFolder = readOnlyDir();
        config.persistentFolder = persistentDir();
        config.platformName = "Linux";
        config.abServer = std::move(server);
        config.abVersion = "1";
        config.trustedKey = keys.publicKey;
        if (withStorage) {
            m_controller = std::make_shared<app::ResourcesController>(config, web, m_content);
        }
        m_loader = std::make_shared<app::ResourceManager>(m_controller, m_content, clock);
    }

    void Frame() {
        web.Step();
        if (m_controller) {
            m_controller->UpdateLoader();
        }
        m_loader->Update();
    }
    // Frames until `done` holds (bounded; see FrameUntil).
    bool RunUntil(const std::function<bool()>& done) {
        return FrameUntil([this] { Frame(); }, done);
    }

    app::ResourcesController& controller() { return *m_controller; }
    app::ResourceManager& loader() { return *m_loader; }
    const std::shared_ptr<app::ResourceManager>& loaderPtr() const { return m_loader; }

    engine::SigningKeyPair keys = engine::SigningKeyPair::Generate();
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    engine::WebRequests web{clock};

private:
    std::filesystem::path m_root;
    engine::ContentFolder m_content;
    std::shared_ptr<app::ResourcesController> m_controller;
    std::shared_ptr<app::ResourceManager> m_loader;
};

}  // namespace kestrow::testing
