#pragma once

// The battle HUD as battle loading builds it, for the fuzz target and the benchmark: every HUD
// entry of the module catalogue gets a copy of its sample template under the canvas and its
// mediator from the client's class table, registered in module group 1; then the deferred
// initialisation and the battle state's opening order. Checks that every graphic on the canvas
// holds finite fills, sizes and positions.

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "app/modules/ModuleCatalogueFile.h"
#include "app/modules/ModuleClasses.h"
#include "battle/hud/HudClasses.h"
#include "battle/player/PlayerHudClasses.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/templates/TemplateAsset.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "shell/BattleStates.h"

namespace kestrow::battle::testing {

class HudRig {
public:
    // `catalogue` is the module catalogue's text; `content` holds the built templates.
    HudRig(framework::GameFacade& registry, engine::Transform& canvas, std::string_view catalogue,
           const engine::ContentFolder& content)
        : m_registry(registry), m_canvas(canvas) {
        AddPlayerHudModuleClasses(m_classes);
        AddBattleHudModuleClasses(m_classes);
        for (const app::ModuleInfoFileItem& entry :
             app::ReadModuleInfoList(catalogue, [](const std::string&) {})) {
            if (!entry.isHUD() || entry.isLUA) {
                continue;
            }
            const app::ViewClass* viewClass = m_classes.FindView(entry.viewType);
            const app::ControllerClass* mediatorClass = m_classes.FindController(entry.moduleType);
            const std::string path = "UI/Prefabs/" + entry.path;
            const auto bytes = content.ReadBytes(path);
            if (viewClass == nullptr || mediatorClass == nullptr || !bytes) {
                continue;
            }
            const engine::Asset asset(path, engine::AssetKind::Template, *bytes);
            const engine::GameObject& templ =
                engine::templates::ReadTemplateAsset(asset, path, engine::Engine::Current().templateTypes());
            engine::GameObject& copy = engine::Object::Instantiate(templ, &canvas);
            framework::ViewBase* view = viewClass->find(copy);
            auto mediator = view != nullptr ? mediatorClass->make(view) : nullptr;
            if (mediator == nullptr) {
                engine::Object::Destroy(&copy);
                continue;
            }
            view->Close();
            registry.RegisterLogicController(entry.eModule, mediator, 1);
            modules.push_back(entry.eModule);
        }
    }
    ~HudRig() { m_registry.UnRegisterLogicControllerByGroup(1); }
    HudRig(const HudRig&) = delete;
    HudRig& operator=(const HudRig&) = delete;

    // The deferred initialisation, then the modules the battle state opens.
    void InitAndOpen() {
        m_registry.InitAll();
        Open();
    }
    // The modules the battle state opens, in its order.
    void Open() {
        for (const std::string& id : app::GameplayState::HudModules()) {
            if (m_registry.GetController(id) != nullptr) {
                m_registry.ShowModule(id);
            }
        }
    }

    // False at the first graphic or rect whose fill, size, position or scale is not finite, or
    // whose fill leaves 0..1. The canvas's nodes are listed again only when the world's objects
    // or components changed: the fuzz targets check after every step.
    bool AllFinite() const {
        const std::uint64_t version = m_canvas.gameObject().hierarchyVersion();
        if (version != m_listedVersion) {
            m_nodes.clear();
            ListBelow(m_canvas, -1);
            m_listedVersion = version;
        }
        m_rects.resize(m_nodes.size());
        const engine::Rect canvasParent = ParentRectOf(m_canvas);
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            const Node& node = m_nodes[i];
            const engine::Rect& parentRect = node.parent < 0 ? canvasParent : m_rects[node.parent];
            m_rects[i] = engine::Rect();
            if (node.rect != nullptr) {
                if (!Finite(node.rect->sizeDelta()) ||
                    !Finite(node.rect->AnchoredPositionWithin(parentRect)) ||
                    !Finite(node.transform->localScale()) || !Finite(node.transform->localPosition())) {
                    return false;
                }
                m_rects[i] = node.rect->RectWithin(parentRect);
            }
            if (node.image != nullptr) {
                const float fill = node.image->fillAmount();
                if (!std::isfinite(fill) || fill < 0 || fill > 1) {
                    return false;
                }
            }
        }
        return true;
    }

    // Every active graphic's path, fill, size and position, one a line.
    std::string Digest() const {
        std::string text;
        DigestBelow(m_canvas, ParentRectOf(m_canvas), "", text);
        return text;
    }

    std::vector<std::string> modules;

private:
    static bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
    static bool Finite(engine::Vector3 v) {
        return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
    }
    // What a node's rect transform measures against: its direct parent's rect, or none.
    static engine::Rect ParentRectOf(const engine::Transform& node) {
        const auto* rect = engine::ui::RectTransformOf(node.gameObject());
        const engine::ui::RectTransform* parent = rect != nullptr ? rect->parentRect() : nullptr;
        return parent != nullptr ? parent->rect() : engine::Rect();
    }
    // A node of the check's list: its parent comes before it, so each measures against a rect
    // already worked out (asking every node for its own climbs to the root).
    struct Node {
        const engine::Transform* transform;
        const engine::ui::RectTransform* rect;
        const engine::ui::Image* image;
        int parent;
    };
    void ListBelow(const engine::Transform& node, int parent) const {
        const engine::GameObject& object = node.gameObject();
        const int here = static_cast<int>(m_nodes.size());
        m_nodes.push_back(
            {&node, engine::ui::RectTransformOf(object), object.GetComponent<engine::ui::Image>(), parent});
        for (int i = 0; i < node.childCount(); ++i) {
            ListBelow(node.GetChild(i), here);
        }
    }

    static void DigestBelow(const engine::Transform& node, const engine::Rect& parentRect,
                            const std::string& path, std::string& text) {
        const engine::GameObject& object = node.gameObject();
        if (!object.activeSelf()) {
            return;
        }
        const std::string here = path + "/" + object.name();
        text += here;
        engine::Rect own;
        if (const auto* rect = engine::ui::RectTransformOf(object)) {
            const engine::Vector2 size = rect->sizeDelta();
            const engine::Vector2 at = rect->AnchoredPositionWithin(parentRect);
            text += fmt::format(" size {} {} at {} {}", size.x, size.y, at.x, at.y);
            own = rect->RectWithin(parentRect);
        }
        if (const auto* image = object.GetComponent<engine::ui::Image>()) {
            text += fmt::format(" fill {}", image->fillAmount());
        }
        text += '\n';
        for (int i = 0; i < node.childCount(); ++i) {
            DigestBelow(node.GetChild(i), own, here, text);
        }
    }

    framework::GameFacade& m_registry;
    engine::Transform& m_canvas;
    app::ModuleClassTable m_classes;
    mutable std::vector<Node> m_nodes;
    mutable std::vector<engine::Rect> m_rects;
    mutable std::uint64_t m_listedVersion = ~std::uint64_t{0};
};

}  // namespace kestrow::battle::testing
