/*
 * Keeps the game on the first-character and novice-choice screens until the account has a
 * profession and an answer about the tutorial, then moves on to the main UI or begins a tutorial
 * match. Enter starts the screen loading and listens for the profession unlock, the account sync
 * and the novice answer. Sync and answer both end in NoviceChoice, which acts only once
 * m_professionUnlock is set. The counter m_entry ties asynchronous loading to one stay in the
 * state: Enter and Leave both raise it, so a late registration can tell that its stay has ended.
 */
#include "shell/ChooseProfessionState.h"

#include <memory>
#include <string>

#include "app/events/EventNames.h"
#include "app/modules/Modules.h"
#include "app/modules/TaskExtends.h"
#include "app/ui/GameSceneManager.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/base/TutorialFacts.h"
#include "data/battle/MatchServices.h"
#include "engine/Log.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/TaskManager.h"
#include "framework/tasks/Tasks.h"
#include "net/manager/NetworkManager.h"
#include "shell/GameManager.h"
#include "shell/HallStates.h"
#include "tutorial/BattleTutorialProxy.h"

namespace kestrow::app {
namespace {

namespace names = event::names;

template <class T>
void ChoiceChangeTo(GameManager* manager, bool force = false) {
    if (manager != nullptr) {
        manager->ChangeGameState<T>(force, true);
    }
}

// A missing account reads as None, the same as an account that has not answered yet.
data::NoviceState AccountNoviceState() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr ? account->data().noviceState : data::NoviceState::None;
}

// RegisterScreen calls this after the module has registered, so a profession gained while it
// loaded still opens the screen.
bool OpenNoviceChoiceAtOnce() {
    return ChooseProfessionState::BuildNamesProfession();
}

bool OpenCharacterChoiceAtOnce() {
    return true;
}

}  // namespace

bool ChooseProfessionState::BuildNamesProfession() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr && account->build().profession() != nullptr;
}

// A profession alone is not enough: with the tutorial unfinished and the novice state None this is
// false, and either a finished tutorial or a stored answer makes it true.
bool ChooseProfessionState::ChoiceMade() {
    return BuildNamesProfession() &&
           (data::Tutorial().isOver() || AccountNoviceState() != data::NoviceState::None);
}

void ChooseProfessionState::Enter(std::span<const std::any> /*param*/) {
    auto* facade = context().registryOrNull();
    if (facade == nullptr) {
        return;
    }
    ++m_entry;
    // The hero's model renders through the 3D UI camera, as in the hall.
    if (auto* scenes = context().get<GameSceneManager>()) {
        if (engine::Camera* camera = scenes->UICamera3D.Get()) {
            scenes->SetUICamera(camera, nullptr, 100.0f);
            camera->SetEnabled(true);
        }
    }
    if (BuildNamesProfession()) {
        m_professionUnlock = true;
    } else {
        // The task is owned by this state, the key by which Leave aborts it, because its callback
        // captures `this`.
        facade->StartTask(
            this, framework::Task::Event(facade->GetManagerHandle<framework::EventManager>(),
                                         names::Profession::UNLOCKED,
                                         framework::Callback<const framework::Body&>(
                                             [this](const framework::Body&) { OnProfessionUnlocked(); })));
    }
    facade->StartTask(this, framework::Task::Abortable(framework::MakeRoutine(LoadTask(m_entry))));
    ObserveEvents(true);
}

// With the tutorial unfinished only the flag changes here, and the move onward waits for
// NoviceChoice.
void ChooseProfessionState::OnProfessionUnlocked() {
    m_professionUnlock = true;
    if (data::Tutorial().isOver()) {
        ChoiceChangeTo<MainUILoadingState>(entry());
    }
}

framework::Routine ChooseProfessionState::LoadTask(std::uint64_t entry) {
    if (auto* facade = context().registryOrNull()) {
        facade->HideModule(std::string(Modules::Loading));
    }
    if (!BuildNamesProfession()) {
        // Shared because the registration routine may still be running after this one has moved on
        // or ended; both hold the flag.
        auto done = std::make_shared<bool>(false);
        if (auto* facade = context().registryOrNull()) {
            facade->StartTask(this, framework::Task::Abortable(framework::MakeRoutine(RegisterScreen(
                                        entry, Modules::ChooseCharacter, &OpenCharacterChoiceAtOnce, done))));
        }
        if (!*done) {
            co_yield nullptr;  // once; a later registration still opens the screen
        }
    }
    auto done = std::make_shared<bool>(false);
    if (auto* facade = context().registryOrNull()) {
        facade->StartTask(this, framework::Task::Abortable(framework::MakeRoutine(RegisterScreen(
                                    entry, Modules::NoviceChoice, &OpenNoviceChoiceAtOnce, done))));
    }
    // No wait is needed when the registration had already finished by the time StartTask returned.
    if (!*done) {
        co_yield nullptr;
    }
}

framework::Routine ChooseProfessionState::RegisterScreen(std::uint64_t entry, std::string_view module,
                                                         bool (*open)(), std::shared_ptr<bool> done) {
    co_yield TaskExtends::RegisterModule(context(), UI_GROUP, std::string(module));
    *done = true;
    // The flag is set before these checks so that the loader sees the registration as finished
    // even when the screen is not shown. If Enter made m_entry 1 and Leave made it 2, a routine
    // carrying 1 stops here and shows nothing over the next state.
    auto* facade = context().registryOrNull();
    if (facade == nullptr || entry != m_entry || facade->GetController(std::string(module)) == nullptr) {
        co_return;
    }
    if (open()) {
        facade->ShowModule(std::string(module));
    }
}

void ChooseProfessionState::ObserveEvents(bool on) {
    auto* bus = context().events();
    if (bus == nullptr) {
        return;
    }
    // Bound once and kept, so that the callback given for removal is the one that was registered.
    if (!m_onNoviceChoice) {
        m_onNoviceChoice =
            framework::Callback<const std::int32_t&>::Bind<&ChooseProfessionState::NoviceChoice>(this);
    }
    // Removed first, so that entering again never adds a second registration.
    bus->UnRegister(names::HallInfo::INFO_SYNC, m_onSyncInfo);
    bus->UnRegisterT<std::int32_t>(names::BattleTutorialEvent::NOVICE_CHOICE, m_onNoviceChoice);
    if (on) {
        bus->Register(names::HallInfo::INFO_SYNC, m_onSyncInfo);
        bus->RegisterT<std::int32_t>(names::BattleTutorialEvent::NOVICE_CHOICE, m_onNoviceChoice);
    }
}

// The tutorial's key step is refreshed even when the build has no profession yet; only the novice
// answer depends on it.
void ChooseProfessionState::SyncInfo() {
    if (auto* facade = context().registryOrNull()) {
        if (auto* driver = facade->GetProxy<tutorial::BattleTutorialProxy>()) {
            driver->UpdateKeyStepFrom_Server();
        }
    }
    if (!BuildNamesProfession()) {
        return;
    }
    const data::NoviceState novice = AccountNoviceState();
    if (novice == data::NoviceState::None) {
        m_professionUnlock = true;  // the first-character screen reopens the novice choice itself
        return;
    }
    NoviceChoice(static_cast<std::int32_t>(novice));
}

// Takes the answer as a number from either the event or SyncInfo. A finished tutorial wins over
// the answer, so New then still leads to the main UI. With it unfinished, Old goes to the main UI,
// New begins the tutorial match, and None does nothing.
void ChooseProfessionState::NoviceChoice(std::int32_t s) {
    if (!m_professionUnlock) {
        return;
    }
    if (data::Tutorial().isOver() || s == static_cast<std::int32_t>(data::NoviceState::Old)) {
        ChoiceChangeTo<MainUILoadingState>(entry());
        return;
    }
    if (s == static_cast<std::int32_t>(data::NoviceState::New)) {
        if (data::IMatchService* match = data::MatchService()) {
            match->BeginMatch(data::ECompetition::Tutorial, data::EGameMode::Time);
        }
    }
}

void ChooseProfessionState::Leave() {
    // Raised before the screens are removed, so a registration that completes from here on no
    // longer matches its entry.
    ++m_entry;  // what this entry still has under way finds it over
    if (auto* facade = context().registryOrNull()) {
        for (std::string_view module : {Modules::ChooseCharacter, Modules::NoviceChoice}) {
            facade->HideModule(std::string(module));
            facade->UnRegisterLogicController(std::string(module));
        }
        if (auto* tasks = facade->GetManager<framework::TaskManager>()) {
            tasks->AbortTaskByOwner(static_cast<const void*>(this));
        }
    }
    // Both handlers go: a novice answer arriving in the hall must not reload it.
    ObserveEvents(false);
    if (auto* facade = context().registryOrNull()) {
        if (auto* driver = facade->GetProxy<tutorial::BattleTutorialProxy>()) {
            driver->Start();
        }
    }
}

// Connections are dropped before the change, and this is the one change of state here that is
// forced.
void ChooseProfessionState::ReturnToLogin() {
    if (auto* network = context().get<net::NetworkManager>()) {
        network->DisconnectAll();
    }
    ChoiceChangeTo<LoginState>(entry(), true);
}

}  // namespace kestrow::app
