// Every sample template laid out on the client's UI roots at the screen sizes and safe areas the
// client takes (a 16:9 screen, a wide one with a notch, a small 16:9 one and a 4:3 tablet): no
// active control may lie outside the canvas or the safe area. A control clipped by a mask (a list
// cell scrolled out of its view) counts by the part its masks show; the cells of a recycling list
// are placed from its data, which a template laid out alone does not have, so they are not judged.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/ui/LayerComponent.h"
#include "engine/Assets.h"
#include "engine/GameObject.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Selectable.h"
#include "shell/Client.h"
#include "tests/support/TempFolder.h"
#include "ui/ScreenAdapters.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::app {
namespace {

namespace fs = std::filesystem;

struct LayoutScreen {
    int width;
    int height;
    engine::Rect safeArea;  // empty: the whole screen
};

constexpr LayoutScreen kLayoutScreens[] = {
    {1920, 1080, {}},
    {2340, 1080, {60.0f, 0.0f, 2220.0f, 1080.0f}},  // a notch on either long side
    {1334, 750, {}},
    {2048, 1536, {}},
};

// Each sample template by its logical path, with the overlay layer its screen goes to (the
// catalogue's, the main layer for everything else).
std::map<std::string, int> LayoutTemplates() {
    std::map<std::string, int> layers;
    const fs::path content = KESTROW_CONTENT_SOURCE_DIR;
    std::ifstream catalogue(content / "lua" / "Preload" / "ModuleInfo.json");
    const auto modules = nlohmann::json::parse(catalogue)["moduleInfoList"];
    std::map<std::string, int> byPath;
    for (const auto& entry : modules) {
        byPath["UI/Prefabs/" + entry.value("path", std::string())] = entry.value("layer", 0);
    }
    for (const char* folder : {"UI/Prefabs", "ui"}) {
        for (const auto& file : fs::recursive_directory_iterator(content / folder)) {
            if (file.path().extension() != ".json") {
                continue;
            }
            std::string path = fs::relative(file.path(), content).replace_extension().generic_string();
            const auto layer = byPath.find(path);
            layers[path] = layer != byPath.end() ? layer->second : path.ends_with("UIRootLoading") ? 2 : 0;
        }
    }
    return layers;
}

engine::GameObject& ReadLayoutTemplate(const std::string& path) {
    const fs::path file = fs::path(KESTROW_CONTENT_SOURCE_DIR) / (path + ".json");
    std::ifstream in(file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const engine::Asset asset(path, engine::AssetKind::Template,
                              std::vector<std::uint8_t>(text.begin(), text.end()));
    return engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
}

struct LayoutBox {
    float x0, y0, x1, y1;
    bool Inside(const LayoutBox& o) const {
        constexpr float slack = 0.5f;  // rounding of the scaled units
        return x0 >= o.x0 - slack && y0 >= o.y0 - slack && x1 <= o.x1 + slack && y1 <= o.y1 + slack;
    }
    LayoutBox Cut(const LayoutBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

LayoutBox LayoutBoxOf(const engine::ui::RectTransform& rect) {
    const auto corners = rect.GetWorldCorners();
    LayoutBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const auto& corner : corners) {
        const engine::Vector2 p = engine::ui::RectTransformUtility::WorldToScreenPoint(nullptr, corner);
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    }
    return box;
}

// The part of the control its masks show.
LayoutBox LayoutShown(const engine::ui::RectTransform& rect) {
    LayoutBox box = LayoutBoxOf(rect);
    for (const engine::Transform* t = rect.transform().parent(); t != nullptr; t = t->parent()) {
        const engine::GameObject& go = t->gameObject();
        const auto* mask = go.GetComponent<engine::ui::Mask>();
        const auto* rectMask = go.GetComponent<engine::ui::RectMask2D>();
        if ((mask != nullptr && mask->isActiveAndEnabled()) ||
            (rectMask != nullptr && rectMask->isActiveAndEnabled())) {
            if (const auto* clip = go.GetComponent<engine::ui::RectTransform>()) {
                box = box.Cut(LayoutBoxOf(*clip));
            }
        }
    }
    return box;
}

std::string LayoutPathBelow(const engine::GameObject& object, const engine::GameObject& root) {
    std::string path = object.name();
    for (const engine::Transform* t = object.transform().parent(); t != nullptr && &t->gameObject() != &root;
         t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

TEST(TemplateLayoutTest, EveryActiveControlOfEverySampleTemplateFitsTheCanvasAndTheSafeArea) {
    const std::map<std::string, int> templates = LayoutTemplates();
    ASSERT_GT(templates.size(), 40u);
    kestrow::testing::TempFolder folder;
    for (const LayoutScreen& screen : kLayoutScreens) {
        engine::EngineConfig config;
        config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
        config.persistentFolder = folder.path();
        config.screen.width = screen.width;
        config.screen.height = screen.height;
        config.screen.safeArea = screen.safeArea;
        Client client(std::move(config));
        const Client::CurrentScope current(client);
        engine::GameObject& scaffold =
            engine::Object::Instantiate(ReadLayoutTemplate("ui/Loading/Prefab/UIScaffold"));
        engine::GameObject* root = engine::GameObject::Find("UI Root");
        ASSERT_NE(root, nullptr);
        auto* layers = root->GetComponent<LayerComponent>();
        ASSERT_NE(layers, nullptr);
        // The hall fits its layers to the notch when it is entered.
        for (int i = 0; i < 3; ++i) {
            if (auto* layer = layers->GetLayer(i); layer != nullptr) {
                if (auto* notch = layer->gameObject().GetComponent<ui::LiuhaiAdapter>()) {
                    notch->Adapt();
                }
            }
        }
        const LayoutBox canvas{0.0f, 0.0f, static_cast<float>(screen.width),
                               static_cast<float>(screen.height)};
        const engine::Rect safe =
            screen.safeArea.width > 0.0f ? screen.safeArea : engine::Rect(0, 0, canvas.x1, canvas.y1);
        const LayoutBox safeBox{safe.x, safe.y, safe.x + safe.width, safe.y + safe.height};
        const std::string size = fmt::format("{}x{}", screen.width, screen.height);
        for (const auto& [path, layerIndex] : templates) {
            engine::GameObject& templ = ReadLayoutTemplate(path);
            if (templ.GetComponent<engine::ui::RectTransform>() == nullptr) {
                continue;  // a scene of 3D objects, not a UI
            }
            engine::ui::RectTransform* layer = layers->GetLayer(layerIndex);
            ASSERT_NE(layer, nullptr) << path;
            engine::GameObject& copy = engine::Object::Instantiate(templ, &layer->transform());
            copy.SetActive(true);
            engine::ui::Canvas::ForceUpdateCanvases();
            for (engine::ui::Selectable* control : copy.GetComponentsInChildren<engine::ui::Selectable>()) {
                if (!control->isActiveAndEnabled()) {
                    continue;
                }
                if (control->gameObject().GetComponentInParent<ui::ListLayoutGroup>() != nullptr) {
                    continue;
                }
                const auto* rect = control->gameObject().GetComponent<engine::ui::RectTransform>();
                const LayoutBox shown = LayoutShown(*rect);
                if (shown.empty()) {
                    continue;
                }
                const char* where = !shown.Inside(canvas)    ? "the canvas"
                                    : !shown.Inside(safeBox) ? "the safe area"
                                                             : nullptr;
                if (where != nullptr) {
                    ADD_FAILURE() << fmt::format(
                        "{} at {}: {} lies outside {}: ({:.0f}, {:.0f})-({:.0f}, {:.0f})", path, size,
                        LayoutPathBelow(control->gameObject(), copy), where, shown.x0, shown.y0, shown.x1,
                        shown.y1);
                }
            }
            engine::Object::DestroyImmediate(&copy);
        }
        engine::Object::DestroyImmediate(&scaffold);
    }
}

}  // namespace
}  // namespace kestrow::app
