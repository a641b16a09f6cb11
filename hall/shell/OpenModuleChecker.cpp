/*
 * Collects what has to pop up on arrival at the home screen and opens it entry by entry. Check
 * shows the notices, fills the queue of NeedOpenModule entries and asks for the first attempt.
 * TryOpenCurrent starts a task that waits some frames, then OnTryOpen tests the conditions and
 * opens the entry at m_index. After that the close events drive the queue: OnModuleClose and
 * OnStackClose retry a failed attempt or step to the next entry. Init has to come first, because
 * registry, events and tasks are reached through the context it stores.
 */
#include "hall/shell/OpenModuleChecker.h"

#include <fmt/format.h>

#include "app/account/AccountProxy.h"
#include "app/base/FaceSlot.h"
#include "app/events/MessageBox.h"
#include "app/modules/ModuleInfoProxy.h"
#include "app/modules/Modules.h"
#include "config/rows/SharedRows.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/base/AccountFaces.h"
#include "data/base/TutorialFacts.h"
#include "data/season/SeasonServices.h"
#include "data/social/TeamServices.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "framework/base/RegistryBase.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/registry/UIMediator.h"
#include "framework/tasks/TaskManager.h"
#include "framework/tasks/Tasks.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/ShellFaces.h"
#include "presentation/quality/QualityManager.h"

namespace kestrow::hall {
namespace {

using app::Modules;

// The start-up flag lives with the registry: a later registry starts afresh.
struct StartUpCheckFlag {
    bool pending = true;
};

// Finds the flag or creates it on first use. The registry holds the shared pointer, so callers
// only borrow the result, which is null when the context has no registry.
StartUpCheckFlag* StartUpFlag(const framework::Context& context) {
    framework::RegistryBase* registry = context.registryOrNull();
    if (registry == nullptr) {
        return nullptr;
    }
    if (auto* flag = static_cast<StartUpCheckFlag*>(registry->FindService(typeid(StartUpCheckFlag)))) {
        return flag;
    }
    return static_cast<StartUpCheckFlag*>(
        registry->SetService(typeid(StartUpCheckFlag), std::make_shared<StartUpCheckFlag>()));
}

bool StoredFlag(std::string_view key) {
    return engine::PlayerPrefs::GetInt(key, 0) != 0;
}

void StoreFlag(std::string_view key) {
    engine::PlayerPrefs::SetInt(key, 1);
}

}  // namespace

NeedOpenModule::NeedOpenModule(std::string moduleName, framework::Body data)
    : moduleName(std::move(moduleName)), data(std::move(data)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(NeedOpenModule, this->moduleName, this->data);
}

void NeedOpenModule::Open(const framework::Context& context) const {
    KESTROW_PATCHABLE(NeedOpenModule, Open, context);
    if (auto* facade = context.registryOrNull()) {
        facade->ShowModule(moduleName, data);
    }
}

// The event bus holds callbacks bound to this object, so they have to go before it does. After an
// explicit Destroy this second call returns at once.
OpenModuleChecker::~OpenModuleChecker() {
    Destroy();
}

bool OpenModuleChecker::StartUpFirstCheck() const {
    const StartUpCheckFlag* flag = StartUpFlag(m_context);
    return flag == nullptr || flag->pending;
}

void OpenModuleChecker::ClearStartUpFlag() const {
    if (StartUpCheckFlag* flag = StartUpFlag(m_context)) {
        flag->pending = false;
    }
}

std::string OpenModuleChecker::TopModule() const {
    auto* stack = m_context.proxy<framework::StackProxy>();
    return stack != nullptr ? stack->GetTopModule() : std::string();
}

// Without a catalogue each module counts as a normal one, so OnModuleClose handles its closing.
bool OpenModuleChecker::IsStackModule(std::string_view module) const {
    const app::ModuleInfoProxy* catalogue = m_context.get<app::ModuleInfoProxy>();
    return catalogue != nullptr && catalogue->IsStackModule(module);
}

void OpenModuleChecker::Init(framework::Context context) {
    if (m_registered) {
        return;
    }
    // Stored even when there is no event bus; m_registered then stays false, so Init can be called
    // again.
    m_context = std::move(context);
    framework::EventManager* bus = m_context.events();
    if (bus == nullptr) {
        return;
    }
    m_onModuleOpen = framework::Callback<const std::string&>::Bind<&OpenModuleChecker::OnModuleOpen>(this);
    m_onModuleClose = framework::Callback<const std::string&>::Bind<&OpenModuleChecker::OnModuleClose>(this);
    m_onStackClose =
        framework::Callback<const framework::Body&>::Bind<&OpenModuleChecker::OnStackClose>(this);
    bus->RegisterT<std::string>(framework::ModuleEvent::Open, m_onModuleOpen);
    bus->RegisterT<std::string>(framework::ModuleEvent::Close, m_onModuleClose);
    bus->Register(framework::UIStackEvents::Close, m_onStackClose);
    m_registered = true;
}

void OpenModuleChecker::Destroy() {
    if (!m_registered) {
        return;
    }
    m_registered = false;
    if (framework::EventManager* bus = m_context.events()) {
        bus->UnRegisterT<std::string>(framework::ModuleEvent::Open, m_onModuleOpen);
        bus->UnRegisterT<std::string>(framework::ModuleEvent::Close, m_onModuleClose);
        bus->UnRegister(framework::UIStackEvents::Close, m_onStackClose);
    }
    if (auto* tasks = m_context.tasks()) {
        // TryOpenCurrent starts its task under this same owner pointer, so the abort reaches a
        // waiting OnTryOpen.
        tasks->AbortTaskByOwner(static_cast<const void*>(this));
    }
    // The aborted task no longer reaches OnTryOpen, which would clear this flag; left true, it
    // would block later attempts.
    m_isWaitForTryOpen = false;
}

// Index 1 of 3 entries refuses the reset. Index 3 of 3, or index 0 with an empty queue, clears the
// state for a new pass.
bool OpenModuleChecker::ResetCheck() {
    if (m_index < static_cast<int>(m_needOpenModules.size())) {
        return false;
    }
    m_needOpenModules.clear();
    m_index = 0;
    m_isOpenFailed = false;
    m_isWaitForTryOpen = false;
    m_closeNewOpenNormalModuleCount = 0;
    return true;
}

void OpenModuleChecker::Check() {
    if (!ResetCheck()) {
        return;
    }
    CheckLowQualityTip();
    CheckSocialBinding();
    CheckTeamInvite();
    // A locked tutorial lets the notices above through but queues nothing, and the pass still
    // counts as the start-up check.
    if (data::Tutorial().IsOperationLocked()) {
        ClearStartUpFlag();
        return;
    }
    // A built team takes the whole pass: season end, level-up and unlocks are not looked at, so
    // the season notice is not taken either.
    if (!CheckTeamBuilt()) {
        CheckSeasonEnd();
        CheckLevelUp();
        CheckFunctionUnlock();
    }
    ClearStartUpFlag();
    if (!m_needOpenModules.empty()) {
        TryOpenCurrent();
    }
}

void OpenModuleChecker::CheckLowQualityTip() {
    const presentation::QualityManager* quality = m_context.get<presentation::QualityManager>();
    if (quality == nullptr || !quality->isLowMemory() || StoredFlag(kLowQualityTipKey)) {
        return;
    }
    StoreFlag(kLowQualityTipKey);
    app::event::MessageBox::Show(m_context, "", "MSGBOX_BAD_EXPERIENCE", true);
}

void OpenModuleChecker::CheckSocialBinding() {
    const app::AccountProxy* accounts = m_context.proxy<app::AccountProxy>();
    if (accounts == nullptr || accounts->serverAccountType() != message::ANONYMOUS ||
        StoredFlag(kNoticedSocialBindingKey)) {
        return;
    }
    // Stored before the box appears, so the notice is not repeated whichever answer the player
    // gives.
    StoreFlag(kNoticedSocialBindingKey);
    using app::event::EMessageBoxResult;
    // The callback holds a copy of the context and not this checker, so it does not need the
    // checker to exist when the player answers.
    app::event::MessageBox::Show(
        m_context, "MSGBOX_TITLE_NOTICE_VISITOR_BIND", "MSGBOX_PROMPT_MESSAGE_VISITOR_BIND",
        app::event::EMessageBoxStyle::OKCancelClose,
        app::event::MessageBox::ResultCallback([context = m_context](app::event::MessageBoxResult result) {
            if (result.result == EMessageBoxResult::OK) {
                NeedOpenModule(std::string(Modules::Option), framework::Body()).Open(context);
            }
        }),
        false, std::nullopt, app::event::MessageBox::Anchor::MiddleCenter);
}

// Opens the invite directly instead of queueing it, so the home-screen test in OnTryOpen does not
// apply to it.
void OpenModuleChecker::CheckTeamInvite() {
    data::ITeamParty* party = app::FindFace<data::ITeamParty>();
    if (party != nullptr && party->inviter() != nullptr && party->beInvitedCd() > 0.0f) {
        NeedOpenModule(std::string(Modules::TeamInvite), framework::Body()).Open(m_context);
    }
}

bool OpenModuleChecker::CheckTeamBuilt() {
    data::ITeamParty* party = app::FindFace<data::ITeamParty>();
    if (party == nullptr || !party->isTeamBuilt()) {
        return false;
    }
    Queue(Modules::Team);
    return true;
}

void OpenModuleChecker::CheckSeasonEnd() {
    data::ISeasonEndNotice* season = data::SeasonEndNotice();
    if (season != nullptr && season->needShowSeasonEnd()) {
        Queue(Modules::SeasonRewards);
        season->TakeSeasonEnd();
    }
}

void OpenModuleChecker::CheckLevelUp() {
    const ILevelUpNotice* levelUp = LevelUpNotice();
    const IShellAccount* where = ShellAccount();
    if (levelUp != nullptr && where != nullptr && where->isInHall() && levelUp->isLevelUpPending() &&
        TopModule() != Modules::OpenChest) {
        Queue(Modules::MilitaryLevelup);
    }
}

// Each table row whose lock reports triggerUnlock is queued with its id as the open argument. Two
// such ids give two FunctionUnlock entries, shown in turn because a close moves m_index by one.
void OpenModuleChecker::CheckFunctionUnlock() {
    const data::IOwnAccount* account = data::OwnAccount();
    const auto* rows = config::TableFunctionUnlock::GetIntAll();
    if (account == nullptr || rows == nullptr) {
        return;
    }
    for (const auto& [id, row] : *rows) {
        const data::LockFunctionData* lock = account->GetLockFunction(id);
        if (lock != nullptr && lock->triggerUnlock()) {
            Queue(Modules::FunctionUnlock, framework::Body(static_cast<std::int32_t>(id)));
        }
    }
}

void OpenModuleChecker::CheckChangeName() {
    if (data::Tutorial().isInLoginStep()) {
        Queue(Modules::ChangeName);
    }
}

void OpenModuleChecker::Test() {
    if (!StartUpFirstCheck()) {
        return;
    }
    for (std::string_view module :
         {Modules::LoginBonus, Modules::SevenDaysBonus, Modules::Shop, Modules::ShopEntrance}) {
        Queue(module);
    }
}

// The queue moves on only through close events, and an absent module would never send one, so it
// must not get in.
void OpenModuleChecker::Queue(std::string_view module, framework::Body data) {
    auto* facade = m_context.registryOrNull();
    if (facade == nullptr || facade->GetController(std::string(module)) == nullptr) {
        engine::LogInfo(fmt::format("Home pop-ups: {} is not part of this build; skipped", module));
        return;
    }
    m_needOpenModules.emplace_back(std::string(module), std::move(data));
}

bool OpenModuleChecker::CurrentIsStackModule() const {
    return IndexValid() && IsStackModule(m_needOpenModules[static_cast<std::size_t>(m_index)].moduleName);
}

// Several closes during the wait lead to one attempt, because m_isWaitForTryOpen turns further
// calls away until OnTryOpen has run.
void OpenModuleChecker::TryOpenCurrent() {
    if (!IndexValid() || m_isWaitForTryOpen) {
        return;
    }
    auto* facade = m_context.registryOrNull();
    if (facade == nullptr) {
        return;
    }
    m_isWaitForTryOpen = true;
    auto task = framework::Task::Updates(kTryOpenFrames,
                                         framework::Callback<>::Bind<&OpenModuleChecker::OnTryOpen>(this));
    facade->StartTask(static_cast<const void*>(this), task);
}

// Tests the conditions when the wait ends, not when the attempt was asked for. With one normal
// module still open the count is 1, the attempt is marked failed and m_index stays, so a later
// close can try the same entry again.
void OpenModuleChecker::OnTryOpen() {
    const bool succeeded = !m_needOpenModules.empty() && m_closeNewOpenNormalModuleCount <= 0 &&
                           IndexValid() && TopModule() == Modules::Home;
    m_isOpenFailed = !succeeded;
    m_isWaitForTryOpen = false;
    if (succeeded) {
        m_needOpenModules[static_cast<std::size_t>(m_index)].Open(m_context);
    }
}

// With two entries, index 0 goes to 1 and the second is tried; then 1 goes to 2, past the end, and
// ResetCheck empties the queue.
void OpenModuleChecker::TryOpenNext() {
    ++m_index;
    if (IndexValid()) {
        TryOpenCurrent();
    } else {
        ResetCheck();
    }
}

// Counts normal modules opened while the queue has a current entry, the queue's own pop-ups
// included.
void OpenModuleChecker::OnModuleOpen(const std::string& name) {
    if (IndexValid() && !IsStackModule(name)) {
        ++m_closeNewOpenNormalModuleCount;
    }
}

void OpenModuleChecker::OnModuleClose(const std::string& name) {
    if (!IndexValid()) {
        return;
    }
    // The count can fall below 0 when the closing module was opened before the queue was filled,
    // which is why OnTryOpen accepts any count up to 0.
    if (!IsStackModule(name)) {
        --m_closeNewOpenNormalModuleCount;
    }
    // OnStackClose advances stack entries; going on here could step the queue twice for one close.
    if (CurrentIsStackModule()) {
        return;
    }
    if (m_isOpenFailed) {
        TryOpenCurrent();
    } else if (name == m_needOpenModules[static_cast<std::size_t>(m_index)].moduleName) {
        // Drops what is left so the next entry starts from 0. A count of 2 would be 1 after the
        // decrement above and make the next attempt fail.
        m_closeNewOpenNormalModuleCount = 0;
        TryOpenNext();
    }
}

void OpenModuleChecker::OnStackClose(const framework::Body& body) {
    const framework::StackEvent* e = framework::StackEvent::From(body);
    // Events with another kind of body are ignored, and so is a close whose module id is still the
    // top one.
    if (e == nullptr || !IndexValid() || TopModule() == e->moduleId) {
        return;
    }
    if (m_isOpenFailed) {
        TryOpenCurrent();
    } else if (e->moduleId == m_needOpenModules[static_cast<std::size_t>(m_index)].moduleName) {
        TryOpenNext();
    }
}

}  // namespace kestrow::hall
