/*
 * Runs the loading screen: the module turns progress events, opening and closing into state on the
 * view, and the view moves its bar each frame and loads and unloads its pictures. Pictures arrive
 * asynchronously, so each callback first checks whether its picture is still wanted and unloads it
 * if not. The finished callback runs once: when the bar reaches its target, when the next progress
 * event takes over, or at once for an immediate event.
 */
#include "app/modules/LoadingModule.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "app/assets/ResourceManager.h"
#include "app/base/BattleEntryFaces.h"
#include "app/base/GameStates.h"
#include "app/events/EventNames.h"
#include "app/events/GameState.h"
#include "app/text/LT.h"
#include "app/ui/AtlasAsset.h"
#include "app/ui/Toast.h"
#include "app/ui/UIFaces.h"
#include "app/ui/UIWaitForResponse.h"
#include "config/rows/BattleRows.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace kestrow::app {
namespace {

void ShowLoadingPart(engine::GameObject* part, bool shown) {
    if (part != nullptr && part->activeSelf() != shown) {
        part->SetActive(shown);
    }
}

// The module pairs the calls: off when the screen opens, on again when a shown screen closes.
void SetSpinnerAllowed(const framework::Context& context, bool allowed) {
    if (UIWaitForResponse* indicator = context.get<UIWaitForResponse>()) {
        indicator->SetShowChrysanthemum(allowed);
    }
}

void UnloadLoadingPicture(const framework::Context& context, const std::string& path) {
    if (ResourceManager* loader = FindFace<ResourceManager>(context.registryOrNull())) {
        loader->UnloadResouce(path, true, true, true);
    }
}

// The texture the asset holds, or null with one log line.
engine::ui::TexturePtr LoadingTexture(const engine::AssetPtr& asset, const std::string& path) {
    std::string error;
    engine::ui::TexturePtr texture = DecodeTextureAsset(*asset, path, &error);
    if (!texture) {
        engine::LogWarning(fmt::format("loading screen: {} is no picture: {}", path, error));
    }
    return texture;
}

}  // namespace

// The bar is the only store of the progress; without a bar it reads 0.
float LoadingView::progress() const {
    KESTROW_PATCHABLE(LoadingView, progress);
    return processBar ? processBar->value() : 0.0f;
}

void LoadingView::SetProgress(float value) {
    KESTROW_PATCHABLE(LoadingView, SetProgress, value);
    if (processBar) {
        processBar->SetValue(value);
    }
}

void LoadingView::SetLabel(std::string_view text) {
    KESTROW_PATCHABLE(LoadingView, SetLabel, text);
    engine::ui::Text* shown = label.Get();
    // An unchanged text returns before the fade, so repeated events with the same description do
    // not restart it.
    if (shown == nullptr || shown->text() == text) {
        return;
    }
    shown->SetText(text);
    for (engine::Component* c : shown->GetComponents<engine::Component>()) {
        if (auto* fade = dynamic_cast<IAlphaFade*>(c)) {
            fade->BeginFade(labelFadeTime, 0.0f, 1.0f);
            break;
        }
    }
}

void LoadingView::OnFinished() {
    KESTROW_PATCHABLE(LoadingView, OnFinished);
    // The callback is taken out before it runs, so it can install a successor that is not wiped
    // afterwards, and a nested call does not run it twice.
    if (auto callback = std::exchange(onFinishedCallBack, nullptr)) {
        callback();
    }
}

std::optional<float> LoadingView::SecondsToTarget() const {
    KESTROW_PATCHABLE(LoadingView, SecondsToTarget);
    // Without a callback, a positive speed or an active view there is no finish to predict.
    // Otherwise a bar at 0.4 with target 1.0 and speed 0.3 gives 2 seconds, and a bar past its
    // target gives 0.
    if (!onFinishedCallBack || speed <= 0.0f || !isActiveAndEnabled()) {
        return std::nullopt;
    }
    return std::max(0.0f, (target - progress()) / speed);
}

bool LoadingView::isBattleLoading() const {
    KESTROW_PATCHABLE(LoadingView, isBattleLoading);
    // The current state itself: its in-battle flags read false while it enters, and the screen
    // opens from that Enter (its cancel would never show).
    const IGameStates* states = FindFace<IGameStates>(context().registryOrNull());
    return states != nullptr && states->currentStateId() == GameStateId::GameplayLoading;
}

std::string LoadingView::GetBgPath() const {
    KESTROW_PATCHABLE(LoadingView, GetBgPath);
    const IBattleChoice* choice = BattleChoice(context().registryOrNull());
    if (!isBattleLoading() || choice == nullptr || choice->modeID() == 0) {
        return std::string(kDefaultBgPath);
    }
    const auto map = config::TableMap::Get(choice->mapID());
    if (!map || map->imagePath.empty()) {
        // Asked again on every background check: said once per map.
        if (m_reportedMapID != choice->mapID()) {
            m_reportedMapID = choice->mapID();
            engine::LogWarning(fmt::format("loading screen: map {} has no picture", choice->mapID()));
        }
        return std::string(kDefaultBgPath);
    }
    return map->imagePath;
}

void LoadingView::AutoSetBG() {
    KESTROW_PATCHABLE(LoadingView, AutoSetBG);
    if (engine::ui::RawImage* mask = bgMaskImage.Get()) {
        ShowLoadingPart(&mask->gameObject(),
                        isBattleLoading() && IsOverTeachBattle(context().registryOrNull()));
    }
    const std::string path = GetBgPath();
    // Compared with both the picture shown and the one on its way, so repeated checks start no
    // second load. A load that brought no asset leaves both paths empty, and the next check asks
    // again.
    if (path == m_bgPath || path == m_pendingBgPath) {
        return;
    }
    ReleaseBG();
    ChangeImage(path);
}

void LoadingView::ChangeImage(const std::string& path) {
    ResourceManager* loader = FindFace<ResourceManager>(context().registryOrNull());
    // The screen comes up before the asset loader: the picture is asked for once it is there.
    m_waitingForLoader = !path.empty() && loader == nullptr;
    if (path.empty() || loader == nullptr) {
        return;
    }
    // Path and request number are set before the loader is called, so the callback finds them even
    // if it runs inside that call.
    m_pendingBgPath = path;
    const std::uint32_t request = ++m_bgRequest;
    // The handle reads null once the view is gone. The context is captured on its own because the
    // late picture must still be unloaded then.
    const engine::Handle<LoadingView> self(this);
    loader->GetResourceByPathAsync(
        path, ResourceCallback([self, request, path, context = context()](const AsyncResourcePtr& res) {
            LoadingView* view = self.Get();
            // A picture asked for before the latest one is not shown.
            if (view == nullptr || request != view->m_bgRequest) {
                UnloadLoadingPicture(context, path);
                return;
            }
            // Cleared before the result is looked at, so a failed load does not keep IsReady
            // false.
            view->m_pendingBgPath.clear();
            if (!res || !res->loadedAsset) {
                engine::LogWarning(fmt::format("loading screen: no picture {}", path));
                return;
            }
            if (engine::ui::RawImage* image = view->bgImage.Get()) {
                // ReleaseBG left the image black, so a tint has to be set again; it follows the
                // state at arrival, not the one at the request.
                image->SetColor(view->isBattleLoading() ? view->battleLoadingColor : view->hallLoadingColor);
                image->SetTexture(LoadingTexture(res->loadedAsset, path));
            }
            // Recorded even when the asset did not decode: it is loaded all the same, and
            // ReleaseBG unloads only what this path names.
            view->m_bgPath = path;
        }));
}

void LoadingView::ReleaseBG() {
    KESTROW_PATCHABLE(LoadingView, ReleaseBG);
    if (engine::ui::RawImage* image = bgImage.Get()) {
        image->SetColor(engine::Color::black());
        image->SetTexture(nullptr);
    }
    // A picture still on its way is no longer wanted.
    ++m_bgRequest;
    m_pendingBgPath.clear();
    m_waitingForLoader = false;
    if (!m_bgPath.empty()) {
        UnloadLoadingPicture(context(), m_bgPath);
        m_bgPath.clear();
    }
}

void LoadingView::LoadSplashText() {
    ResourceManager* loader = FindFace<ResourceManager>(context().registryOrNull());
    // OnUpdate watches this flag and calls again once the loader is there.
    m_splashTextWaitingForLoader = loader == nullptr;
    if (loader == nullptr) {
        return;
    }
    m_splashTextPending = true;
    const engine::Handle<LoadingView> self(this);
    loader->GetResourceByPathAsync(
        kSplashTextPath, ResourceCallback([self, context = context()](const AsyncResourcePtr& res) {
            LoadingView* view = self.Get();
            const std::string path(kSplashTextPath);
            if (view != nullptr) {
                // Cleared for a failed or unwanted title too, since IsReady waits on it during the
                // first loading.
                view->m_splashTextPending = false;
            }
            // A title arriving after the first loading ended is not shown.
            if (view == nullptr || !view->m_isFirstLoading) {
                // Unloaded right here, because the path was never recorded and ReleaseSplashText
                // would not find it.
                UnloadLoadingPicture(context, path);
                return;
            }
            if (!res || !res->loadedAsset) {
                engine::LogWarning(fmt::format("loading screen: no picture {}", path));
                return;
            }
            if (engine::ui::RawImage* title = view->splashTextImage.Get()) {
                ShowLoadingPart(&title->gameObject(), true);
                title->SetTexture(LoadingTexture(res->loadedAsset, path));
                title->SetColor(engine::Color::white());
            }
            view->m_splashTextPath = path;
        }));
}

void LoadingView::ReleaseSplashText() {
    KESTROW_PATCHABLE(LoadingView, ReleaseSplashText);
    // The title is given up once per Awake. Clearing the flag also makes a title still on its way
    // unload itself on arrival.
    if (!m_isFirstLoading) {
        return;
    }
    m_isFirstLoading = false;
    if (engine::ui::RawImage* title = splashTextImage.Get()) {
        title->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        title->SetTexture(nullptr);
        ShowLoadingPart(&title->gameObject(), false);
    }
    if (!m_splashTextPath.empty()) {
        UnloadLoadingPicture(context(), m_splashTextPath);
        m_splashTextPath.clear();
    }
}

void LoadingView::SetCancelShown(bool shown) {
    KESTROW_PATCHABLE(LoadingView, SetCancelShown, shown);
    ShowLoadingPart(cancelButton.Get(), shown);
}

bool LoadingView::IsReady() const {
    // Only requests already made count as pending; a picture that still waits for the loader
    // itself does not hold this back.
    KESTROW_PATCHABLE(LoadingView, IsReady);
    // A picture that failed counts as arrived: the start-up waits for this view.
    return m_pendingBgPath.empty() && !(m_isFirstLoading && m_splashTextPending);
}

void LoadingView::Awake() {
    SetProgress(0.0f);
    if (engine::ui::Text* shown = label.Get()) {
        shown->SetText("");
    }
    // Must be set before LoadSplashText, whose callback throws the title away while the flag is
    // false.
    m_isFirstLoading = true;
    AutoSetBG();
    LoadSplashText();
}

void LoadingView::OnUpdate() {
    float value = progress() + speed * engine::Time::deltaTime();
    // A bar at 0.50 with speed 0.5 and a frame of 0.1 s reaches 0.55, so a target of 0.52 ends the
    // loading and the bar stops at 0.52. The test stays true while the bar rests there, but
    // OnFinished then has no callback left to run.
    if (target <= value) {
        // A target below the bar makes it jump back to the target.
        OnFinished();
        value = target;
    }
    SetProgress(value);
    // The battle loading puts the versus view under this screen after the cancel: the cancel stays
    // in front of it while it shows, so that the search can still be called off.
    if (engine::GameObject* cancel = cancelButton.Get(); cancel != nullptr && cancel->activeSelf()) {
        engine::Transform& button = cancel->transform();
        // The last of five siblings has index 4, which equals childCount - 1; the order is touched
        // only when another sibling has moved behind the button.
        if (button.parent() != nullptr && button.GetSiblingIndex() != button.parent()->childCount() - 1) {
            button.SetAsLastSibling();
        }
    }
    // The screen may already be up when the battle loading begins, so the switch of pictures is
    // made here, and the flag keeps it from running each frame.
    if (!m_lastIsBattle && isBattleLoading()) {
        ReleaseSplashText();
        AutoSetBG();
        m_lastIsBattle = true;
    }
    if ((m_waitingForLoader || m_splashTextWaitingForLoader) &&
        FindFace<ResourceManager>(context().registryOrNull()) != nullptr) {
        // The flags are cleared before the calls because ChangeImage and LoadSplashText set them
        // anew. The path is worked out again, since the state may have changed during the wait.
        if (std::exchange(m_waitingForLoader, false)) {
            ChangeImage(GetBgPath());
        }
        if (std::exchange(m_splashTextWaitingForLoader, false) && m_isFirstLoading) {
            LoadSplashText();
        }
    }
}

void LoadingModule::OnInit() {
    KESTROW_PATCHABLE(LoadingModule, OnInit);
    StackMediator::OnInit();
    eventObserver()->Register(
        event::GameState::LOADING_PROGRESS,
        framework::Callback<const framework::Body&>::Bind<&LoadingModule::OnSetProgress>(this));
    eventObserver()->Register(event::names::HallPlayer::MATCH_SUCCESS,
                              framework::Callback<>::Bind<&LoadingModule::OnSetBG>(this));
    RegisterUIHandler("OnClickCancel", [this](framework::UIArgs) { OnClickCancel(); });
    Close();
}

void LoadingModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    LoadingView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // Set only once a view is there; OnClosed relies on it to release the pictures and allow the
    // spinner again.
    m_shown = true;
    view->AutoSetBG();
    SetSpinnerAllowed(context(), false);
    // Matchmaking still runs while the selection lacks a room rule or a mode.
    const IBattleChoice* choice = BattleChoice(context().registryOrNull());
    const bool matching = choice == nullptr || choice->roomRuleID() == 0 || choice->modeID() == 0;
    // The cancel needs the battle loading, a match service and a running search. With a room rule
    // and a mode both chosen, `matching` is false and it stays hidden.
    view->SetCancelShown(view->isBattleLoading() && MatchService(context().registryOrNull()) != nullptr &&
                         matching);
}

// Runs on a successful match: the search can no longer be called off, and the selection may now
// name another map picture.
void LoadingModule::OnSetBG() {
    KESTROW_PATCHABLE(LoadingModule, OnSetBG);
    if (LoadingView* view = innerView()) {
        view->SetCancelShown(false);
        view->AutoSetBG();
    }
}

void LoadingModule::OnClosed() {
    StackMediator::OnClosed();
    // The close that hides the screen at registration ends no loading.
    if (!std::exchange(m_shown, false)) {
        return;
    }
    if (LoadingView* view = innerView()) {
        // Besides unloading what is shown, both calls turn requests still running into unwanted
        // ones, so a picture arriving after the close is unloaded.
        view->ReleaseBG();
        view->ReleaseSplashText();
    }
    SetSpinnerAllowed(context(), true);
}

void LoadingModule::OnClickCancel() {
    KESTROW_PATCHABLE(LoadingModule, OnClickCancel);
    IPartyStanding* party = PartyStanding(context().registryOrNull());
    // A member of a built team who is not its organiser only gets the toast; the organiser and a
    // player without a team go on to the cancel.
    if (party != nullptr && party->isTeamBuilt() && !party->isOrganiser()) {
        if (Toast* toast = context().get<Toast>()) {
            toast->ShowNormal(kNoCancelRight);
        }
        return;
    }
    if (IMatchService* match = MatchService(context().registryOrNull())) {
        match->CancelMatch();
    }
}

void LoadingModule::OnSetProgress(const framework::Body& body) {
    // The body carries a pointer to the event, so the cast asks for the pointer type. It gives
    // null for a body of another type, and the pointer inside may be null as well.
    auto* const* request = std::any_cast<event::GameState*>(&body);
    LoadingView* view = innerView();
    if (request == nullptr || *request == nullptr || view == nullptr) {
        return;
    }
    const event::GameState& e = **request;
    if (!e.descKey.empty()) {
        view->SetLabel(LT::GetText(e.descKey));
    }
    // Ends the previous step before its fields are overwritten; without this, a step whose bar had
    // not arrived yet would lose its callback and whatever waits on it would never continue.
    view->OnFinished();
    // A negative begin or target means "leave as it is": begin -1 with target 0.8 moves the bar
    // from where it stands to 0.8.
    if (e.begin >= 0) {
        view->SetProgress(e.begin);
    }
    if (e.target >= 0) {
        view->target = e.target;
    }
    view->speed = e.speed;
    view->onFinishedCallBack = e.onFinishedCallBack;
    // Runs the callback stored just above without waiting for a frame. With a negative target the
    // bar stays put, but the callback still runs.
    if (e.immediately) {
        if (e.target >= 0) {
            view->SetProgress(e.target);
        }
        view->OnFinished();
    }
}

}  // namespace kestrow::app
