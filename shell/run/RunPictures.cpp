#include "shell/run/RunPictures.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <system_error>

#include "app/modules/MessageBoxModule.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/RunPresses.h"
#include "app/modules/UnattendedBoxes.h"
#include "app/text/GameText.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/UiSnapshot.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/MediatorBase.h"
#include "framework/registry/UIMediator.h"
#include "framework/registry/ViewBase.h"
#include "framework/ui/StackProxy.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "ui/Fade.h"
#include "ui/widgets/JumpingNumber.h"

namespace kestrow::app {
namespace {

// The screens that load over the others: a picture of another screen waits until they are gone.
constexpr std::array<std::string_view, 2> kLoadingScreens = {"Loading", "LoadingMatch"};
// Hall modules that open without being a screen of their own: the top bar over every screen, the
// tutorial's overlay (the road asks for its pictures) and the message box's holder.
constexpr std::array<std::string_view, 3> kHallFrameParts = {"Navigation", "HallTutorial", "MessageBox"};

const framework::MediatorBase* PictureMediator(const framework::Context& context, std::string_view module) {
    auto* registry = context.registryOrNull();
    return registry != nullptr
               ? dynamic_cast<const framework::MediatorBase*>(registry->GetController(std::string(module)))
               : nullptr;
}

// Open with its view showing.
bool PictureModuleShows(const framework::Context& context, std::string_view module) {
    const framework::MediatorBase* mediator = PictureMediator(context, module);
    if (mediator == nullptr || !mediator->IsActive()) {
        return false;
    }
    const framework::ViewBase* view = mediator->viewComponent();
    return view == nullptr || view->gameObject().activeInHierarchy();
}

// Its keyed texts are filled: a screen redraws them in the frame after it opens.
bool PictureTextsFilled(const engine::GameObject& root) {
    for (const GameText* text : root.GetComponentsInChildren<GameText>()) {
        if (!text->textKey().empty() && text->text().empty()) {
            return false;
        }
    }
    return true;
}

// A shown part of the UI is fading in or out: its picture would catch it half drawn.
bool PictureFading() {
    for (const ui::Fade* fade : engine::Object::FindObjectsOfType<ui::Fade>()) {
        if (fade->gameObject().activeInHierarchy() && fade->isFading()) {
            return true;
        }
    }
    return false;
}

// A shown number is still counting to its value: its picture would catch a figure on the way.
bool PictureCounting() {
    for (const ui::JumpingNumber* number : engine::Object::FindObjectsOfType<ui::JumpingNumber>()) {
        if (number->gameObject().activeInHierarchy() && number->jumping) {
            return true;
        }
    }
    return false;
}

// A run nobody attends presses a box only after its picture could be taken.
static_assert(UnattendedBoxes::kSettleFrames > RunPictures::kDrawnFrames + 1);

}  // namespace

RunPictures::~RunPictures() {
    Unregister();
}

void RunPictures::SetContext(framework::Context context) {
    Unregister();
    m_context = std::move(context);
    if (framework::EventManager* bus = m_context.events()) {
        m_onModuleOpen = framework::Callback<const std::string&>::Bind<&RunPictures::OnModuleOpen>(this);
        bus->RegisterT<std::string>(framework::ModuleEvent::Open, m_onModuleOpen);
        m_registered = true;
    }
}

void RunPictures::Unregister() {
    if (!m_registered) {
        return;
    }
    m_registered = false;
    if (framework::EventManager* bus = m_context.events()) {
        bus->UnRegisterT<std::string>(framework::ModuleEvent::Open, m_onModuleOpen);
    }
}

void RunPictures::OnDestroy() {
    Unregister();
}

void RunPictures::Report(std::string_view line) const {
    if (m_report) {
        m_report(line);
    }
}

void RunPictures::Request(std::string_view what) {
    if (m_folder.empty() || what.empty()) {
        return;
    }
    const bool waiting = std::any_of(m_wanted.begin(), m_wanted.end(),
                                     [what](const Wanted& wanted) { return wanted.what == what; });
    if (!waiting && what != m_lastWritten) {
        m_wanted.push_back(Wanted{std::string(what)});
    }
}

bool RunPictures::IsModule(std::string_view what) const {
    return PictureMediator(m_context, what) != nullptr;
}

bool RunPictures::Shows(std::string_view what) const {
    return IsModule(what) ? PictureModuleShows(m_context, what) : FindPressTarget(what) != nullptr;
}

bool RunPictures::InFront(std::string_view what) const {
    const bool loading =
        std::find(kLoadingScreens.begin(), kLoadingScreens.end(), what) != kLoadingScreens.end();
    if (!loading &&
        std::any_of(kLoadingScreens.begin(), kLoadingScreens.end(),
                    [this](std::string_view screen) { return PictureModuleShows(m_context, screen); })) {
        return false;
    }
    if (!IsModule(what)) {
        // A screen of the road known by its object's name, or a picture of whatever shows.
        const engine::GameObject* screen = FindPressTarget(what);
        return screen == nullptr || PictureTextsFilled(*screen);
    }
    if (!PictureModuleShows(m_context, what)) {
        return false;
    }
    const framework::ViewBase* view = PictureMediator(m_context, what)->viewComponent();
    if (view != nullptr && !PictureTextsFilled(view->gameObject())) {
        return false;
    }
    const ModuleInfoProxy* catalogue = m_context.get<ModuleInfoProxy>();
    if (catalogue == nullptr || !catalogue->IsStackModule(what)) {
        return true;
    }
    auto* stack = m_context.proxy<framework::StackProxy>();
    return stack != nullptr && stack->GetTopModule() == what &&
           std::none_of(m_popUps.begin(), m_popUps.end(),
                        [this](const std::string& popUp) { return PictureModuleShows(m_context, popUp); });
}

bool RunPictures::InFront(const MessageBox& box) const {
    // A system box lies above the loading screens; any other lies beneath them.
    const bool loading = !box.isSystem() && std::any_of(kLoadingScreens.begin(), kLoadingScreens.end(),
                                                        [this](std::string_view screen) {
                                                            return PictureModuleShows(m_context, screen);
                                                        });
    return !loading && box.isShownWhole() && PictureTextsFilled(box.gameObject());
}

void RunPictures::WatchBoxes() {
    if (m_boxWatch.Look(*this)) {
        for (MessageBox* box : engine::Object::FindObjectsOfType<MessageBox>()) {
            const bool known = std::any_of(m_boxes.begin(), m_boxes.end(), [box](const BoxPicture& p) {
                return p.box.Get() == box && p.generation == box->generation;
            });
            if (box->isShowing() && !known) {
                m_boxes.push_back(BoxPicture{engine::Handle<MessageBox>(box), box->generation});
            }
        }
    }
    for (auto it = m_boxes.begin(); it != m_boxes.end();) {
        const MessageBox* box = it->box.Get();
        // A pooled box set up anew is another box.
        if (box == nullptr || box->generation != it->generation || !box->isShowing()) {
            if (!it->taken) {
                Report(fmt::format("picture {} not taken: closed before it was drawn", kBoxPicture));
            }
            it = m_boxes.erase(it);
            continue;
        }
        if (!it->taken) {
            it->drawnFrames = InFront(*box) ? it->drawnFrames + 1 : 0;
            if (it->drawnFrames > kDrawnFrames) {
                WriteFile(kBoxPicture);
                it->taken = true;
            }
        }
        ++it;
    }
}

void RunPictures::OnModuleOpen(const std::string& module) {
    // The hall's pop-ups; the full screens come in as tops of the stack.
    const GameManager* manager = m_context.get<GameManager>();
    const bool inHall = manager != nullptr && dynamic_cast<const MainUIState*>(manager->currentGameState());
    const ModuleInfoProxy* catalogue = m_context.get<ModuleInfoProxy>();
    if (!inHall || catalogue == nullptr || catalogue->IsStackModule(module) ||
        std::find(kHallFrameParts.begin(), kHallFrameParts.end(), module) != kHallFrameParts.end()) {
        return;
    }
    if (std::find(m_popUps.begin(), m_popUps.end(), module) == m_popUps.end()) {
        m_popUps.push_back(module);
    }
    Request(module);
}

void RunPictures::Update() {
    if (m_folder.empty()) {
        return;
    }
    WatchBoxes();
    auto* stack = m_context.proxy<framework::StackProxy>();
    const std::string top = stack != nullptr ? stack->GetTopModule() : std::string();
    // The screen last pictured may be pictured again once it has closed (or, for a picture that
    // names no screen, once the top has changed).
    if (!m_lastWritten.empty() &&
        (IsModule(m_lastWritten) ? !PictureMediator(m_context, m_lastWritten)->IsActive()
                                 : top != m_lastTop)) {
        m_lastWritten.clear();
    }
    if (top != m_lastTop) {
        m_lastTop = top;
        Request(top);
    }
    for (auto it = m_wanted.begin(); it != m_wanted.end();) {
        Wanted& wanted = *it;
        wanted.drawnFrames = InFront(wanted.what) ? wanted.drawnFrames + 1 : 0;
        if (wanted.drawnFrames > kDrawnFrames && (!PictureFading() || wanted.drawnFrames > kFadeFrames) &&
            (!PictureCounting() || wanted.drawnFrames > kCountFrames)) {
            Write(wanted.what);
            it = m_wanted.erase(it);
            continue;
        }
        // A pop-up or a screen that closed before it was drawn is not waited for.
        const bool shows = Shows(wanted.what);
        const bool gone = (wanted.seen && !shows) ||
                          (IsModule(wanted.what) && !PictureMediator(m_context, wanted.what)->IsActive());
        wanted.seen = wanted.seen || shows;
        if (gone || ++wanted.waitedFrames > kGiveUpFrames) {
            Report(fmt::format("picture {} not taken: {}", wanted.what,
                               gone ? "closed before it was drawn" : "never drawn"));
            it = m_wanted.erase(it);
            continue;
        }
        ++it;
    }
}

void RunPictures::Write(std::string_view what) {
    if (WriteFile(what)) {
        m_lastWritten = std::string(what);
    }
}

bool RunPictures::WriteFile(std::string_view what) {
    std::error_code ec;
    std::filesystem::create_directories(m_folder, ec);
    const auto file = m_folder / fmt::format("{:02}-{}.png", ++m_pictures, what);
    std::string error;
    if (!engine::ui::WriteUiSnapshot(file, &error)) {
        Report(fmt::format("picture {} not written: {}", file.string(), error));
        return false;
    }
    Report(fmt::format("picture {}", file.string()));
    return true;
}

}  // namespace kestrow::app
