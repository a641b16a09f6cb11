#pragma once
// The base of the game's module views and of its list items. A view may have a camera-space
// twin: a second root under the UI's 3D camera holding the parts of the screen that camera
// draws (models, effects); the twin opens, closes and goes with the view.

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "app/base/UISound.h"
#include "app/text/LT.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "framework/base/Callback.h"
#include "framework/registry/ViewBase.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

// Each redraw fills the view's keyed texts (and its twin's): a key's text is a template whose
// variables the view answers, by its own lookup (GetVariable) or by field path.
class View : public framework::ViewBase, public LT::IVariableGetter, public IFieldPathReader {
public:
    // The camera-space twin, or null before the first AddToCameraSpace.
    engine::GameObject* CameraSpaceRoot() const {
        KESTROW_PATCHABLE(View, CameraSpaceRoot);
        return m_cameraSpaceRoot.Get();
    }

    // Moves `obj` into the twin (made first when missing, under the scene's camera-UI root):
    // a direct child keeps its local layout, a deeper one its place in the view. The object
    // and its descendants move to the 3D UI camera's layer.
    void AddToCameraSpace(engine::GameObject& obj);

    void Open() override;
    KESTROW_BASE_CALL(framework::ViewBase, Open)
    void Close() override;
    KESTROW_BASE_CALL(framework::ViewBase, Close)
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::ViewBase, OnDestroy)

    static constexpr int kCameraSpaceLayer = 17;

    // The values of the keyed texts' variables; none in the base.
    bool GetVariable(std::string_view key, std::string& variable) const override {
        KESTROW_PATCHABLE(View, GetVariable, key, variable);
        return false;
    }
    std::optional<PathValue> TryGetFieldPathValue(std::string_view path) const override {
        KESTROW_PATCHABLE(View, TryGetFieldPathValue, path);
        return std::nullopt;
    }

protected:
    View() = default;

    // OnRefresh, then the keyed texts.
    void Refresh() override;
    virtual void OnRefresh() {}

private:
    // Before it shows, a hall view comes in front of what is open in its layer.
    void ComeForward();

    engine::Handle<engine::GameObject> m_cameraSpaceRoot;
};

// On a view's twin: passes the UI events of controls inside the twin to the owning view.
class View3DComponent final : public engine::Cloneable<View3DComponent>, public framework::IEventHandler {
public:
    bool OnEvent(std::string_view sender, framework::UIArgs args) override;
    bool HandlesEvent(std::string_view sender) override;

    engine::Handle<View> view;
};

// The base of clickable list rows and cells: routes the UI events of the controls inside it to
// the callbacks the owning list sets, or to a handler the item registered under that name. Its
// click sound is the sound component on its object, else the first below it (inactive ones too),
// found each time it is enabled; the item plays it when its handlers ask.
class EventHandleItem : public engine::Cloneable<EventHandleItem>, public framework::IEventHandler {
public:
    // "OnClick…": onClick, else onClickEvent(sender), reporting false; "OnToggle…" with
    // onToggleEvent: onToggleEvent(sender), false. Otherwise the item's handler of that name
    // runs and reports true; an unknown name reports false.
    bool OnEvent(std::string_view sender, framework::UIArgs args) override;
    // An action set for the name's kind, or a handler of that name.
    bool HandlesEvent(std::string_view sender) override;

    framework::Callback<> onClick;
    framework::Callback<const std::string&> onClickEvent;
    framework::Callback<const std::string&> onToggleEvent;

    // The sound component's kind; None without one, and setting it then does nothing.
    virtual UISoundType soundType() const;
    virtual void SetSoundType(UISoundType type);
    // Plays the sound component, when there is one.
    virtual void PlaySound();

protected:
    // Subclasses that override it call it first.
    void OnEnable() override;

    // A name the item's controls may call on the item itself, and the member that answers it.
    template <class Self>
    struct HandlerRow {
        std::string_view name;
        void (Self::*member)();
    };
    // Adds the rows; a name given again takes its latest member. A row holds no item: it runs on
    // the item the event reaches, so the copy Instantiate makes of a cell answers its own controls
    // with the rows it copied, and nothing is bound again on a copy.
    template <class Self>
    void RegisterHandlers(std::initializer_list<HandlerRow<Self>> rows) {
        static_assert(std::is_base_of_v<EventHandleItem, Self>, "rows name members of the item");
        for (const HandlerRow<Self>& row : rows) {
            m_handlers.insert_or_assign(std::string(row.name), [member = row.member](EventHandleItem& item) {
                (static_cast<Self&>(item).*member)();
            });
        }
    }

private:
    IUISound* sound() const;

    std::unordered_map<std::string, std::function<void(EventHandleItem&)>> m_handlers;
    engine::Handle<engine::Component> m_sound;
};

}  // namespace kestrow::app
