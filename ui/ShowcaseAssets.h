#pragma once
// The showcase's loads through the asset loader: models are templates instantiated under their
// parent; the hall animator controller and the clips are templates whose root holds an
// `Animation` component (the controller: one state per listed clip, its first the default, and the
// "upgrade" trigger; a clip: the component's default clip). Whatever is missing or unreadable
// answers null with one log line.

#include <memory>
#include <string>
#include <vector>

#include "scripting/PatchSlot.h"
#include "ui/Showcase.h"

namespace kestrow::app {
class ResourceManager;
}

namespace kestrow::ui {

class LoaderShowcaseAssets final : public IShowcaseAssets {
public:
    static constexpr std::string_view kUpgradeTrigger = "upgrade";

    explicit LoaderShowcaseAssets(std::weak_ptr<app::ResourceManager> loader);

    void LoadModel(const std::string& path, engine::Transform& parent, ModelDone done) override;
    void LoadController(const std::string& path, ControllerDone done) override;
    void LoadClips(const std::vector<std::string>& paths, ClipsDone done) override;

private:
    std::weak_ptr<app::ResourceManager> m_loader;
};

}  // namespace kestrow::ui
