/*
 * Runs the name screen: a confirmed name goes to the account, and the screen closes when the
 * account calls back. The view loads its background asynchronously on open and gives it up on
 * close; a generation number shared by both steps tells a current answer from a stale one. While
 * the screen is up, each update matches the confirm button to whether anything is typed.
 */
#include "hall/social/ChangeNameModule.h"

#include <memory>

#include "app/assets/ResourceManager.h"
#include "app/events/EventNames.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/text/ColorConfig.h"
#include "app/ui/AtlasAsset.h"
#include "app/ui/UIScreenSpace.h"
#include "engine/Log.h"
#include "engine/ui/GraphicAssets.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

constexpr engine::Color kNameButtonGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Gives null when the module catalogue is not registered; both callers then skip the loader.
app::ResourceManager* NameScreenLoader(const framework::Context& context) {
    auto* catalogue = context.proxy<app::ModuleInfoProxy>();
    return catalogue != nullptr ? catalogue->services().loader : nullptr;
}

}  // namespace

// --- view ---

std::string ChangeNameView::inputText() const {
    KESTROW_PATCHABLE(ChangeNameView, inputText);
    const engine::ui::InputField* field = nameInputField.Get();
    return field != nullptr ? field->text() : std::string();
}

const std::string& ChangeNameView::bgPath() const {
    KESTROW_PATCHABLE(ChangeNameView, bgPath);
    return m_bgPath;
}

void ChangeNameView::LoadBg() {
    KESTROW_PATCHABLE(ChangeNameView, LoadBg);
    app::ResourceManager* loader = NameScreenLoader(context());
    if (loader == nullptr) {
        return;
    }
    // The number is captured when the request starts. If it was 0 and the screen closes before the
    // answer, ReleaseBg makes it 1, and the callback sees 0 against 1 and drops the picture. The
    // handle covers the other case, a view destroyed meanwhile.
    const int generation = m_loadGeneration;
    engine::Handle<ChangeNameView> self(this);
    loader->GetResourceByPathAsync(
        defaultBgPath, app::ResourceCallback([self, generation](const app::AsyncResourcePtr& res) {
            ChangeNameView* view = self.Get();
            if (view == nullptr || generation != view->m_loadGeneration || !res || !res->loadedAsset) {
                return;
            }
            // A loose picture arrives as bytes, a bundled one as a sprite: either is a texture when
            // its bytes decode as one.
            engine::ui::TexturePtr texture =
                app::DecodeTextureAsset(*res->loadedAsset, std::string(defaultBgPath), nullptr);
            engine::ui::RawImage* image = view->bgImage.Get();
            if (!texture || image == nullptr) {
                return;
            }
            image->SetTexture(std::move(texture));
            // ReleaseBg leaves the image tinted black, which would hide the texture, so the tint
            // goes back to white here.
            image->SetColor({1, 1, 1, 1});
            app::UIScreenSpace::AdapteBackground(*image);
            // Set last, once the picture is really on screen: ReleaseBg takes an empty path to
            // mean there is nothing to unload.
            view->m_bgPath = std::string(defaultBgPath);
        }));
}

void ChangeNameView::ReleaseBg() {
    KESTROW_PATCHABLE(ChangeNameView, ReleaseBg);
    // Raised before the early return below, so a load still under way is cancelled even though no
    // path is recorded yet.
    ++m_loadGeneration;
    if (engine::ui::RawImage* image = bgImage.Get()) {
        image->SetColor({0, 0, 0, 1});
        // The image lets go of the texture before the loader unloads the asset behind it.
        image->SetTexture(nullptr);
    }
    if (m_bgPath.empty()) {
        return;
    }
    if (app::ResourceManager* loader = NameScreenLoader(context())) {
        loader->UnloadResouce(m_bgPath, true, true, true);
    }
    m_bgPath.clear();
}

// Polls the field on each update instead of listening for edits, so the button and its caption
// cannot drift from the text. OnClickConfirm still checks for an empty name itself.
void ChangeNameView::OnUpdate() {
    app::View::OnUpdate();
    const bool typed = !inputText().empty();
    if (engine::ui::Selectable* button = btnOK.Get()) {
        button->SetInteractable(typed);
    }
    if (engine::ui::Text* label = btnText.Get()) {
        label->SetColor(typed ? app::ColorConfig::white2() : kNameButtonGrey);
    }
}

// --- module ---

void ChangeNameModule::OnInit() {
    KESTROW_PATCHABLE(ChangeNameModule, OnInit);
    StackMediator::OnInit();
    RegisterUIHandler("OnClickConfirm", [this](framework::UIArgs) { OnClickConfirm(); });
}

void ChangeNameModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (ChangeNameView* view = innerView()) {
        view->LoadBg();
    }
}

void ChangeNameModule::OnClosed() {
    // The background is released before the base class finishes closing.
    if (ChangeNameView* view = innerView()) {
        view->ReleaseBg();
    }
    StackMediator::OnClosed();
}

void ChangeNameModule::OnClickConfirm() {
    KESTROW_PATCHABLE(ChangeNameModule, OnClickConfirm);
    ChangeNameView* view = innerView();
    MainPlayerProxy* account = context().proxy<MainPlayerProxy>();
    if (view == nullptr || account == nullptr) {
        return;
    }
    const std::string name = view->inputText();
    if (name.empty()) {
        return;
    }
    // The account calls back only when the server took the name (result 0): a refusal leaves the
    // screen open with the old name.
    std::weak_ptr<framework::ControllerBase> self = weak_from_this();
    // The reply may come after the screen is gone, so the callback holds only weak references. The
    // two are checked apart: the event still goes out when the module no longer exists, and the
    // module still closes when the bus does not.
    account->ChangeName(name, [self, bus = context().managerHandle<framework::EventManager>()] {
        if (const auto events = bus.lock()) {
            events->Send(names::BattleTutorialEvent::FINISH_LOGIN);
        }
        if (const auto module = self.lock()) {
            static_cast<ChangeNameModule&>(*module).Close();
        }
    });
}

}  // namespace kestrow::hall
