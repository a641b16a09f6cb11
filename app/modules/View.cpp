/*
 * Keeps a view and its camera-space twin in step, orders hall views within their layer, and routes
 * UI events to views and list items. The twin is made by the first AddToCameraSpace and lives
 * under another root, so opening, closing, filling texts and destroying each have to be passed on
 * to it by hand. Events go the other way: View3DComponent on the twin hands them back to the view
 * through a handle. List items stand apart from this and choose between the owner's callbacks and
 * their own named handlers.
 */
#include "app/modules/View.h"

#include "app/modules/ModuleInfoProxy.h"
#include "app/ui/UIScreenSpace.h"
#include "app/util/SceneObjectHelper.h"
#include "engine/Object.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/MediatorBase.h"

namespace kestrow::app {
namespace {

using engine::ui::RectTransform;

// A string shorter than the prefix gives a shorter substr and so compares unequal; no length check
// is needed.
bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

void CopyLayout(const RectTransform& from, RectTransform& to) {
    // Pivot and anchors go first, since the offsets, size and position after them are measured
    // against these.
    to.SetPivot(from.pivot());
    to.SetAnchorMin(from.anchorMin());
    to.SetAnchorMax(from.anchorMax());
    to.SetOffsetMin(from.offsetMin());
    to.SetOffsetMax(from.offsetMax());
    to.SetSizeDelta(from.sizeDelta());
    to.SetAnchoredPosition3D(from.anchoredPosition3D());
}

// The object is the view of a screen of the navigation stack.
bool IsStackScreen(const engine::GameObject& object, const ModuleInfoProxy& catalogue) {
    // An object without a view, or whose view has no owner, does not count as a screen, so
    // ComeForward leaves it in front of one.
    const auto* view = object.GetComponent<framework::ViewBase>();
    const framework::MediatorBase* owner = view != nullptr ? view->owner() : nullptr;
    return owner != nullptr && catalogue.IsStackModule(owner->ID());
}

}  // namespace

void View::AddToCameraSpace(engine::GameObject& obj) {
    KESTROW_PATCHABLE(View, AddToCameraSpace, obj);
    engine::GameObject* twin = m_cameraSpaceRoot.Get();
    auto* viewRect = gameObject().GetComponent<RectTransform>();
    if (twin == nullptr) {
        RectTransform& rect = RectTransform::Create(gameObject().name());
        twin = &rect.gameObject();
        // The handle lets controls moved into the twin still reach this view, which is no longer
        // among their parents.
        twin->AddComponent<View3DComponent>().view = engine::Handle<View>(this);
        if (viewRect != nullptr) {
            CopyLayout(*viewRect, rect);
        }
        ModuleInfoProxy* catalogue = context().get<ModuleInfoProxy>();
        engine::Transform* cameraRoot = catalogue != nullptr && catalogue->services().cameraUiRoot
                                            ? catalogue->services().cameraUiRoot()
                                            : nullptr;
        // Passing false keeps the local layout copied above instead of recomputing it to hold the
        // world position.
        twin->transform().SetParent(cameraRoot, false);
        // Open and Close switch the twin only from now on, so one made while the view is closed
        // must start inactive.
        twin->SetActive(gameObject().activeSelf());
        m_cameraSpaceRoot = twin;
    }
    if (obj.transform().parent() != &transform()) {
        // A deeper object keeps its place on the screen: its UI-space position, measured from
        // the lower-left corner of the screen, which the full-screen twin's corner is.
        const engine::Vector2 onScreen = UIScreenSpace::GetUIPosition(obj.transform());
        // The screen position has to be read before this move, as the new parent changes it. With
        // both anchors at (0, 0) the anchored position then counts from the twin's lower-left
        // corner.
        obj.transform().SetParent(&twin->transform(), false);
        if (auto* rect = obj.GetComponent<RectTransform>()) {
            rect->SetAnchorMin(engine::Vector2(0.0f, 0.0f));
            rect->SetAnchorMax(engine::Vector2(0.0f, 0.0f));
            rect->SetAnchoredPosition(onScreen);
        }
    } else {
        obj.transform().SetParent(&twin->transform(), false);
    }
    SceneObjectHelper::ChangeLayer(&obj, kCameraSpaceLayer, "", true, -1);
}

// A pop-up (the top bar too) comes in front of everything open in its layer; a screen of the
// navigation stack in front of the other screens but behind the pop-ups and the bar open over
// them. The battle HUD keeps the places it was made in: its parts open together, in an order
// of their own.
void View::ComeForward() {
    const framework::MediatorBase* mediator = owner();
    const ModuleInfoProxy* catalogue = context().get<ModuleInfoProxy>();
    engine::Transform* layer = transform().parent();
    if (mediator == nullptr || catalogue == nullptr || layer == nullptr ||
        !catalogue->IsHallModule(mediator->ID())) {
        return;
    }
    // Going last first also matters for a stack screen: from there, moving it to a sibling's index
    // below shifts only that sibling and those after it.
    transform().SetAsLastSibling();
    if (!catalogue->IsStackModule(mediator->ID())) {
        return;
    }
    // Finds the first active sibling that is not a stack screen and takes its index. With screens
    // at 0 and 1, a pop-up at 2, the bar at 3 and this view at 4, the view moves to 2, the pop-up
    // to 3 and the bar to 4. Inactive siblings are passed over, or a closed pop-up lying low in
    // the layer would hold the screen behind other screens.
    int inFront = -1;
    for (const engine::Transform* sibling : layer->children()) {
        if (sibling != &transform() && sibling->gameObject().activeSelf() &&
            !IsStackScreen(sibling->gameObject(), *catalogue)) {
            inFront = sibling->GetSiblingIndex();
            break;
        }
    }
    if (inFront >= 0) {
        transform().SetSiblingIndex(inFront);
    }
}

void View::Open() {
    KESTROW_PATCHABLE(View, Open);
    ComeForward();
    ViewBase::Open();
    if (engine::GameObject* twin = m_cameraSpaceRoot.Get()) {
        twin->SetActive(true);
    }
}

void View::Close() {
    KESTROW_PATCHABLE(View, Close);
    ViewBase::Close();
    if (engine::GameObject* twin = m_cameraSpaceRoot.Get()) {
        twin->SetActive(false);
    }
}

void View::Refresh() {
    // Runs before the texts are filled, so they show the values the subclass has just updated.
    OnRefresh();
    // The view is offered twice, once per interface, so that a template variable can be answered
    // by name or by field path.
    const LT::DataObject self[] = {LT::DataObject(static_cast<const LT::IVariableGetter&>(*this)),
                                   LT::DataObject(static_cast<const IFieldPathReader&>(*this))};
    LT::SetTextAuto(gameObject(), self);
    if (engine::GameObject* twin = m_cameraSpaceRoot.Get()) {
        LT::SetTextAuto(*twin, self);
    }
}

void View::OnDestroy() {
    KESTROW_PATCHABLE(View, OnDestroy);
    ViewBase::OnDestroy();
    // The twin is not a child of the view's object and would otherwise outlive it.
    if (engine::GameObject* twin = m_cameraSpaceRoot.Get()) {
        engine::Object::Destroy(twin);
    }
    m_cameraSpaceRoot = nullptr;
}

bool View3DComponent::OnEvent(std::string_view sender, framework::UIArgs args) {
    View* owner = view.Get();
    return owner != nullptr && owner->OnEvent(sender, args);
}

bool View3DComponent::HandlesEvent(std::string_view sender) {
    View* owner = view.Get();
    return owner != nullptr && owner->HandlesEvent(sender);
}

bool EventHandleItem::OnEvent(std::string_view sender, framework::UIArgs args) {
    // The owner's callbacks win over the item's own handlers: with onClick set, a handler
    // registered as "OnClickBuy" does not run. With neither click callback set, the event falls
    // through to the handler lookup below.
    if (StartsWith(sender, "OnClick")) {
        if (onClick) {
            onClick();
            return false;
        }
        if (onClickEvent) {
            onClickEvent(std::string(sender));
            return false;
        }
    }
    if (StartsWith(sender, "OnToggle") && onToggleEvent) {
        onToggleEvent(std::string(sender));
        return false;
    }
    auto it = m_handlers.find(std::string(sender));
    if (it == m_handlers.end()) {
        return false;
    }
    it->second(*this);
    return true;
}

// Follows the same choices as OnEvent. It is needed as a separate question because OnEvent returns
// false after running a callback, just as it does for an unknown name.
bool EventHandleItem::HandlesEvent(std::string_view sender) {
    if (StartsWith(sender, "OnClick") && (onClick || onClickEvent)) {
        return true;
    }
    if (StartsWith(sender, "OnToggle") && onToggleEvent) {
        return true;
    }
    return m_handlers.contains(std::string(sender));
}

void EventHandleItem::OnEnable() {
    IUISound* found = gameObject().GetComponent<IUISound>();
    if (found == nullptr) {
        found = gameObject().GetComponentInChildren<IUISound>(true);
    }
    // IUISound is an interface, so the handle holds it as a Component and sound() casts it back.
    // When nothing was found the cast yields null, which also clears a sound kept from an earlier
    // enable.
    m_sound = engine::Handle<engine::Component>(dynamic_cast<engine::Component*>(found));
}

IUISound* EventHandleItem::sound() const {
    // Gives null both without a sound and once the component is destroyed, so the callers below
    // check each time.
    return dynamic_cast<IUISound*>(m_sound.Get());
}

UISoundType EventHandleItem::soundType() const {
    const IUISound* found = sound();
    return found != nullptr ? found->soundType() : UISoundType::None;
}

void EventHandleItem::SetSoundType(UISoundType type) {
    if (IUISound* found = sound()) {
        found->SetSoundType(type);
    }
}

void EventHandleItem::PlaySound() {
    if (IUISound* found = sound()) {
        found->Play();
    }
}

}  // namespace kestrow::app
