/*
 * Popups join the layer's list when enabled and leave it when disabled, and the list is kept
 * sorted with the winner last. Show and Hide change the list and raise m_isChanged but leave the
 * placing to Update, so several popups opening and closing in one frame move the image a single
 * time. Update then puts the image beneath the last entry, or takes it back to the layer and
 * switches it off. ClearAll hides the image at once.
 */
#include "ui/CommonBackground.h"

#include <algorithm>

#include "app/ui/GameSceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/GameFacade.h"
#include "ui/UIComponents.h"

namespace kestrow::ui {
namespace {

int ViewSiblingIndex(const engine::Handle<app::View>& view) {
    return view ? view->transform().GetSiblingIndex() : 0;
}

}  // namespace

void CommonBackgroundLayer::RemapReferences(const engine::InstantiateMap& map) {
    templateImage = map.Remap(templateImage);
}

void CommonBackgroundLayer::OnDestroy() {
    OnDestory();
}

void CommonBackgroundLayer::Init() {
    KESTROW_PATCHABLE(CommonBackgroundLayer, Init);
    m_cachedParent = engine::Handle<engine::Transform>(&transform());
    // The copy is made once and reused by later calls. Without a template m_item stays empty, and
    // Show and HideBackground try Init again the next time.
    if (!m_item) {
        engine::ui::Image* templ = templateImage.Get();
        if (templ == nullptr) {
            return;
        }
        auto& copy = engine::Object::Instantiate(*templ, &transform());
        copy.gameObject().SetName("Background");
        m_item = engine::Handle<engine::ui::Image>(&copy);
    }
    engine::ui::Image& image = *m_item;
    image.SetColor(backgroundColor);
    image.gameObject().SetActive(false);
    if (image.GetComponent<GlowPanel>() == nullptr) {
        image.gameObject().AddComponent<GlowPanel>();
    }
}

void CommonBackgroundLayer::Show(CommonBackgroundComponent& go, app::View* view, int priority,
                                 int layerPriority, float alpha) {
    KESTROW_PATCHABLE_STATIC(CommonBackgroundLayer, Show, go, view, priority, layerPriority, alpha);
    CommonBackgroundLayer* layer = instance();
    if (layer == nullptr) {
        return;
    }
    if (!layer->m_item) {
        layer->Init();
    }
    // Duplicates are not looked for: the component's enable and disable steps pair one Show with
    // one Hide, and Hide takes out one entry.
    layer->m_goList.push_back({engine::Handle<CommonBackgroundComponent>(&go),
                               engine::Handle<app::View>(view), priority, layerPriority});
    layer->Sort();
    if (engine::ui::Image* image = layer->m_item.Get()) {
        engine::Color color = layer->backgroundColor;
        color.a = alpha;
        image->SetColor(color);
    }
    layer->m_isChanged = true;
}

void CommonBackgroundLayer::Hide(CommonBackgroundComponent& go) {
    KESTROW_PATCHABLE_STATIC(CommonBackgroundLayer, Hide, go);
    CommonBackgroundLayer* layer = instance();
    if (layer == nullptr) {
        return;
    }
    auto& list = layer->m_goList;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [&](const GameObjectInfo& info) { return info.go.Get() == &go; });
    if (it != list.end()) {
        list.erase(it);
    }
    layer->m_isChanged = true;
}

void CommonBackgroundLayer::ClearAll() {
    KESTROW_PATCHABLE_STATIC(CommonBackgroundLayer, ClearAll);
    CommonBackgroundLayer* layer = instance();
    if (layer == nullptr) {
        return;
    }
    layer->m_goList.clear();
    layer->HideBackground();
}

// Layer priority first; popups of two different views by their views' order, others by
// sub-priority. The last is the top-most.
void CommonBackgroundLayer::Sort() {
    // The sort is stable, so of two entries that compare equal the one shown later stays on top.
    // Layer priority 1 with sub-priority 0 goes after layer priority 0 with sub-priority 9, as
    // sub-priority is not reached.
    std::stable_sort(m_goList.begin(), m_goList.end(), [](const GameObjectInfo& a, const GameObjectInfo& b) {
        if (a.layerPriority != b.layerPriority) {
            return a.layerPriority < b.layerPriority;
        }
        if (a.view && b.view && a.view.Get() != b.view.Get()) {
            return ViewSiblingIndex(a.view) < ViewSiblingIndex(b.view);
        }
        return a.subPriority < b.subPriority;
    });
}

void CommonBackgroundLayer::Update() {
    if (!m_isChanged) {
        return;
    }
    m_isChanged = false;
    // Popups destroyed without a disable drop out here.
    std::erase_if(m_goList, [](const GameObjectInfo& info) { return !info.go; });
    // The pruning must come first: ShowUnderTop reads the last entry and needs a list that is not
    // empty.
    if (m_goList.empty()) {
        HideBackground();
    } else {
        ShowUnderTop();
    }
}

void CommonBackgroundLayer::SetClickHandler(CommonBackgroundComponent* top) {
    engine::ui::Image* image = m_item.Get();
    if (image == nullptr) {
        return;
    }
    UUIEventListener& listener = UUIEventListener::Get(image->gameObject());
    // The old handler goes first, so a click reaches only the current top popup. The new one holds
    // a handle and checks it at click time, because the popup may be gone by then.
    listener.onClick.Clear();
    if (top != nullptr && top->clickClose) {
        listener.onClick.Add(UUIEventListener::VoidDelegate::Handler(
            [handle = engine::Handle<CommonBackgroundComponent>(top)](UUIEventListener&) {
                if (CommonBackgroundComponent* popup = handle.Get()) {
                    popup->OnClose();
                }
            }));
    }
}

void CommonBackgroundLayer::ShowUnderTop() {
    engine::ui::Image* image = m_item.Get();
    CommonBackgroundComponent* top = m_goList.back().go.Get();
    if (image == nullptr || top == nullptr) {
        return;
    }
    if (!image->gameObject().activeSelf()) {
        image->gameObject().SetActive(true);
    }
    SetClickHandler(top);
    engine::Transform* parent = top->transform().parent();
    // Sibling indices compare only under one parent, so the image joins the popup's parent before
    // it is ordered.
    if (image->transform().parent() != parent) {
        image->transform().SetParent(parent, true);
    }
    // Taking the popup's index can shift the popup itself. With the image at 1 and the popup at 4,
    // the first move puts the image at 4 and the popup slips to 3; the check then moves the image
    // to 3 and the popup is back at 4, directly above it.
    image->transform().SetSiblingIndex(top->transform().GetSiblingIndex());
    if (image->transform().GetSiblingIndex() > top->transform().GetSiblingIndex()) {
        image->transform().SetSiblingIndex(top->transform().GetSiblingIndex());
    }
}

void CommonBackgroundLayer::HideBackground() {
    if (!m_item) {
        Init();
    }
    engine::ui::Image* image = m_item.Get();
    if (image == nullptr) {
        return;
    }
    SetClickHandler(nullptr);
    // The image goes back under the layer so that it does not remain in the hierarchy of a popup
    // that closed.
    image->transform().SetParent(m_cachedParent.Get(), true);
    if (image->gameObject().activeSelf()) {
        image->gameObject().SetActive(false);
    }
}

void CommonBackgroundComponent::RemapReferences(const engine::InstantiateMap& map) {
    view = map.Remap(view);
}

void CommonBackgroundComponent::OnEnable() {
    // The engine's enable before the first frame is skipped; Start runs the step itself.
    if (m_firstOnEnable) {
        return;
    }
    EnableStep();
}

void CommonBackgroundComponent::Start() {
    m_firstOnEnable = false;
    EnableStep();
}

void CommonBackgroundComponent::EnableStep() {
    // The view and layer priority are worked out on the first run and kept for later enables.
    if (!m_inited) {
        if (!view) {
            app::View* own = GetComponent<app::View>();
            view = engine::Handle<app::View>(own != nullptr ? own : GetComponentInParent<app::View>(true));
        }
        // A forced priority wins, an authored one of 0 or more stays, and a negative one, the
        // default, is derived: 0 when the canvas found is that of UI layer 0, otherwise 1, also
        // when the canvas or the scene manager is missing.
        if (useForceLayerPriority) {
            layerPriority = forceLayerPriority;
        } else if (layerPriority < 0) {
            const auto* canvas = GetComponentInParent<engine::ui::Canvas>(true);
            const app::GameSceneManager* scene = framework::ContextOf(*this).get<app::GameSceneManager>();
            const engine::ui::RectTransform* layer0 = scene != nullptr ? scene->GetUILayer(0) : nullptr;
            layerPriority =
                canvas != nullptr && layer0 != nullptr && &canvas->transform() == &layer0->transform() ? 0
                                                                                                       : 1;
        }
        m_inited = true;
    }
    CommonBackgroundLayer::Show(*this, view.Get(), subPriority, layerPriority, alpha);
}

void CommonBackgroundComponent::OnDisable() {
    // Before Start nothing was listed, so there is nothing to take out.
    if (m_firstOnEnable) {
        return;
    }
    CommonBackgroundLayer::Hide(*this);
}

void CommonBackgroundComponent::OnClose() {
    KESTROW_PATCHABLE(CommonBackgroundComponent, OnClose);
    app::View* owner = view.Get();
    // A popup that sits on the view's own object closes by hiding its module, and onCloseHandler
    // is not called. Any other popup runs its handler first and is then deactivated, which leads
    // to OnDisable and Hide.
    if (owner != nullptr && &owner->gameObject() == &gameObject()) {
        if (framework::GameFacade* facade = framework::ContextOf(*this).registryOrNull()) {
            facade->HideModule(facade->GetModuleFromView(*owner));
        }
        return;
    }
    if (onCloseHandler) {
        onCloseHandler();
    }
    gameObject().SetActive(false);
}

}  // namespace kestrow::ui
