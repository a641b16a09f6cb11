/*
 * Runs a single popup that shows details beside the finger for as long as it is held down. The
 * Show overloads choose a panel, let Open switch to it, place it and start the fade in, then fill
 * it through ITipsPanel. Close fades out and deactivates the object at the end; it is called when
 * the press ends or a module opens. The m_isShow flag ties these together: it tells a fade-out
 * whether the popup has been shown again meanwhile.
 */
#include "ui/Tips.h"

#include "framework/registry/GameFacade.h"

#include "app/ui/UIConfig.h"
#include "app/ui/UIScreenSpace.h"
#include "data/goods/GoodsData.h"
#include "engine/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTweens.h"
#include "framework/events/EventManager.h"
#include "framework/registry/UIMediator.h"

namespace kestrow::ui {
namespace {

engine::ui::CanvasGroup& Group(engine::GameObject& go) {
    if (auto* group = go.GetComponent<engine::ui::CanvasGroup>()) {
        return *group;
    }
    return go.AddComponent<engine::ui::CanvasGroup>();
}

// The finger's place in virtual units: the last touch, else the mouse.
engine::Vector2 TouchPosition() {
    const int touches = engine::Input::touchCount();
    const engine::Vector2 pixels =
        touches > 0 ? engine::Input::GetTouch(touches - 1).position : engine::Input::mousePosition();
    // Placement compares the result with the base width, so it has to be in virtual units, not
    // pixels.
    return app::UIScreenSpace::FormatToVirtual(pixels);
}

}  // namespace

void Tips::Awake() {
    SingletonBehaviour::Awake();
    if (framework::EventManager* bus = framework::ContextOf(*this).events()) {
        m_onModuleOpen = framework::Callback<const std::string&>::Bind<&Tips::OnModuleOpen>(this);
        bus->RegisterT<std::string>(framework::ModuleEvent::Open, m_onModuleOpen);
        // Records that the registration took place, so OnDestroy undoes it only then. The
        // subscription stays while the popup is inactive.
        m_subscribed = true;
    }
    gameObject().SetActive(false);
}

void Tips::OnDestroy() {
    m_fade.Kill();
    if (m_subscribed) {
        if (framework::EventManager* bus = framework::ContextOf(*this).events()) {
            bus->UnRegisterT<std::string>(framework::ModuleEvent::Open, m_onModuleOpen);
        }
        m_subscribed = false;
    }
    OnDestory();
}

void Tips::RemapReferences(const engine::InstantiateMap& map) {
    radioTypes = map.Remap(radioTypes);
    // These are the same six handles that PanelFace looks up; a panel added there needs its place
    // here too.
    for (auto* panel :
         {&normalPanel, &goodsPanel, &chestPanel, &gunPanel, &gunPartFragmentPanel, &accessoryPanel}) {
        *panel = map.Remap(*panel);
    }
}

void Tips::Init() {
    KESTROW_PATCHABLE(Tips, Init);
    m_isShow = false;
    gameObject().SetActive(false);
}

Tips::Panel Tips::PanelFor(const data::GoodsData& goods) {
    KESTROW_PATCHABLE_STATIC(Tips, PanelFor, goods);
    // The first match wins, so the order decides for goods that answer yes to several questions. A
    // fragment counts only if it is also an item; whatever matches nothing gets the goods panel.
    if (goods.isChest()) {
        return Panel::Chest;
    }
    if (goods.isGun()) {
        return Panel::Gun;
    }
    if (goods.isItem() && goods.isFragment()) {
        return Panel::GunPartFragment;
    }
    if (goods.isAccessory()) {
        return Panel::Accessory;
    }
    return Panel::Goods;
}

engine::Vector2 Tips::Placement(engine::Vector2 touch, Panel panel) {
    KESTROW_PATCHABLE_STATIC(Tips, Placement, touch, panel);
    if (panel == Panel::Normal) {
        return touch + engine::Vector2(0, kOffsetY);
    }
    // Opens towards the wider side: with a base width of 1000, a touch at 700 shifts left and one
    // at 300 shifts right. The exact middle shifts right.
    const float x = touch.x > app::UIConfig::baseWidth() * 0.5f ? -kOffsetX : kOffsetX;
    return touch + engine::Vector2(x, kOffsetY);
}

data::ITipsPanel* Tips::PanelFace(Panel panel) const {
    // Indexed by the number of the Panel, so the order must follow that enum. An empty handle or a
    // component without the interface gives null, which the callers check.
    const engine::Handle<engine::Component>* panels[] = {&normalPanel,          &chestPanel,     &gunPanel,
                                                         &gunPartFragmentPanel, &accessoryPanel, &goodsPanel};
    return dynamic_cast<data::ITipsPanel*>(panels[static_cast<std::size_t>(panel)]->Get());
}

void Tips::Open(Panel panel) {
    if (RadioObjects* radio = radioTypes.Get()) {
        radio->Radio(static_cast<int>(panel));
    }
    m_isShow = true;
    gameObject().SetActive(true);
    if (auto* rect = GetComponent<engine::ui::RectTransform>()) {
        rect->SetAnchoredPosition(Placement(TouchPosition(), panel));
    }
    engine::ui::CanvasGroup& group = Group(gameObject());
    // Ends a fade-out still running, which would otherwise pull against the new fade. The alpha of
    // 0 then hides the popup during the delay.
    m_fade.Kill();
    group.SetAlpha(0.0f);
    m_fade = engine::tween::Fade(group, 1.0f, kFadeDuration)
                 .SetDelay(kFadeDelay)
                 .SetEase(engine::tween::Ease::InCubic)
                 .SetTarget(engine::Handle<engine::Object>(this));
}

void Tips::Show(const std::shared_ptr<data::GoodsData>& data) {
    KESTROW_PATCHABLE_OVERLOAD(
        Tips, static_cast<void (Tips::*)(const std::shared_ptr<data::GoodsData>&)>(&Tips::Show), "ShowGoods",
        data);
    // Without data the popup keeps its present state, open or closed.
    if (!data) {
        return;
    }
    const Panel panel = PanelFor(*data);
    Open(panel);
    if (data::ITipsPanel* face = PanelFace(panel)) {
        face->ShowGoods(data);
    }
}

void Tips::Show(std::string_view title, std::string_view content) {
    KESTROW_PATCHABLE_OVERLOAD(Tips,
                               static_cast<void (Tips::*)(std::string_view, std::string_view)>(&Tips::Show),
                               "ShowTitled", title, content);
    Open(Panel::Normal);
    if (data::ITipsPanel* face = PanelFace(Panel::Normal)) {
        face->ShowText(title, content, true);
    }
}

void Tips::Show(std::string_view content) {
    KESTROW_PATCHABLE_OVERLOAD(Tips, static_cast<void (Tips::*)(std::string_view)>(&Tips::Show), "ShowText",
                               content);
    Open(Panel::Normal);
    if (data::ITipsPanel* face = PanelFace(Panel::Normal)) {
        face->ShowText({}, content, false);
    }
}

void Tips::Close() {
    KESTROW_PATCHABLE(Tips, Close);
    // Cleared first, so Update does not call Close again on the next frame and the completion
    // below finds the popup closed.
    m_isShow = false;
    if (!gameObject().activeSelf()) {
        return;
    }
    m_fade.Kill();
    m_fade = engine::tween::Fade(Group(gameObject()), 0.0f, kFadeDuration)
                 .SetEase(engine::tween::Ease::OutCubic)
                 .SetTarget(engine::Handle<engine::Object>(this))
                 .OnComplete([handle = engine::Handle<Tips>(this)] {
                     Tips* tips = handle.Get();
                     // A Show during the fade sets the flag again, and the object must then stay
                     // active.
                     if (tips != nullptr && !tips->m_isShow) {
                         tips->gameObject().SetActive(false);
                     }
                 });
}

void Tips::OnModuleOpen(const std::string&) {
    if (m_isShow) {
        Close();
    }
}

void Tips::Update() {
    // Needs both no touch and a released left button, so either kind of press keeps the popup
    // open.
    if (m_isShow && engine::Input::touchCount() == 0 && !engine::Input::GetMouseButton(0)) {
        Close();
    }
}

}  // namespace kestrow::ui
