/*
 * Shows a newly opened function and marks the functions still locked. The module takes the
 * function id from the opening body, passes it to the view with a way to close the pop-up, and on
 * closing resets the lock and sends the unlock event. View, module and hall entry keep just the id
 * and ask the account for the lock when they need it. A missing lock leaves the pop-up's content
 * as it was and counts as unlocked in a hall entry.
 */
#include "hall/shell/FunctionUnlockModule.h"

#include <array>

#include "app/events/EventNames.h"
#include "app/ui/Toast.h"
#include "config/rows/AccountRows.h"
#include "data/account/MainPlayerLevelData.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/StringTools.h"
#include "hall/shell/ShellFaces.h"

namespace kestrow::hall {
namespace {

// Gives null while there is no shell account, so callers test the result before using it.
data::LockFunctionData* AccountLock(std::int32_t functionID) {
    IShellAccount* account = ShellAccount();
    return account != nullptr ? account->GetLockFunction(functionID) : nullptr;
}

}  // namespace

void FunctionUnlockView::SetData(std::int32_t functionID, std::function<void()> closeAction) {
    KESTROW_PATCHABLE(FunctionUnlockView, SetData, functionID, closeAction);
    m_closeAction = std::move(closeAction);
    m_functionID = functionID;
    // The redraw asked for here reads the stored id in OnRefresh, hence the fields are set first.
    Invalidate();
}

const data::LockFunctionData* FunctionUnlockView::data() const {
    KESTROW_PATCHABLE(FunctionUnlockView, data);
    return AccountLock(m_functionID);
}

void FunctionUnlockView::closeAction() const {
    KESTROW_PATCHABLE(FunctionUnlockView, closeAction);
    if (m_closeAction) {
        m_closeAction();
    }
}

void FunctionUnlockView::OnRefresh() {
    const data::LockFunctionData* lock = AccountLock(m_functionID);
    if (lock == nullptr) {
        return;
    }
    engine::ui::SetText(title, lock->name());
    engine::ui::SetText(desc, lock->description());
    if (ui::Image* picture = image.Get()) {
        picture->SetSprite(lock->image(), true);
    }
    // The link needs the lock's table row for its approach id. Its callback goes through
    // closeAction() when it is followed, so it runs the action stored last.
    if (ResourceApproachItem* way = approach.Get(); way != nullptr && lock->table()) {
        way->SetData(
            lock->table()->approachID, [this] { closeAction(); }, nullptr);
    }
}

void FunctionUnlockModule::OnInit() {
    KESTROW_PATCHABLE(FunctionUnlockModule, OnInit);
    UIMediator::OnInit();
    RegisterUIHandler("OnClickClose", [this](framework::UIArgs) { OnClickClose(); });
}

void FunctionUnlockModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    // The pointer form of any_cast gives null instead of throwing when the body is empty or holds
    // another type, even a long; the id is then 0.
    const auto* id = std::any_cast<int>(&data);
    m_functionID = id != nullptr ? *id : 0;
    if (FunctionUnlockView* view = innerView()) {
        // The view stores this callback, and the weak pointer keeps it from holding the module
        // alive; once the module is gone the callback does nothing. shared_from_this() needs the
        // module to be owned by a shared_ptr already.
        std::weak_ptr<FunctionUnlockModule> self =
            std::static_pointer_cast<FunctionUnlockModule>(shared_from_this());
        view->SetData(m_functionID, [self] {
            if (auto live = self.lock()) {
                live->Close();
            }
        });
    }
}

void FunctionUnlockModule::OnClosed() {
    UIMediator::OnClosed();
    data::LockFunctionData* lock = AccountLock(m_functionID);
    if (lock == nullptr) {
        return;
    }
    // The reset comes before the event, so that whoever reacts to it finds the lock's new state.
    lock->ResetLockState();
    if (framework::EventManager* bus = context().events()) {
        bus->SendT<int>(app::event::names::HallPlayer::NEW_FUNCTION_UNLOCK, lock->id());
    }
}

void FunctionUnlockModule::OnClickApproach() {
    KESTROW_PATCHABLE(FunctionUnlockModule, OnClickApproach);
}

void FunctionUnlockModule::OnClickClose() {
    KESTROW_PATCHABLE(FunctionUnlockModule, OnClickClose);
    Close();
}

void FunctionUnlockItem::OnEnable() {
    EventHandleItem::OnEnable();
    Refresh();
}

void FunctionUnlockItem::Refresh() {
    KESTROW_PATCHABLE(FunctionUnlockItem, Refresh);
    const data::LockFunctionData* lock = AccountLock(functionID);
    ui::RadioBase* radio = lockRadio.Get();
    // An id without a lock reads as open.
    const bool locked = lock != nullptr && lock->isLocked();
    if (radio != nullptr) {
        radio->Radio(locked);
    }
    if (!locked) {
        return;
    }
    const std::int32_t level = lock->table()->conditionValue;
    const auto row = config::TablePlayerLevel::Get(
        [level](const config::TablePlayerLevel& r) { return r.level == level; });
    if (ui::Image* badge = icon.Get(); badge != nullptr && row) {
        badge->SetSprite(row->icon, true);
    }
    // The level is copied into the callback, while showToast is read at the click, so one assigned
    // after this refresh is still used.
    onClick = framework::Callback<>([this, level] {
        if (showToast) {
            showToast(kLockedTip, level);
            return;
        }
        // Made by whichever screen's template holds it: the toast of the client it is shown in.
        if (app::Toast* toast = framework::ContextOf(*this).get<app::Toast>()) {
            const std::array<framework::FormatArg, 1> args{framework::FormatArg(level)};
            toast->Show(kLockedTip, args);
        }
    });
}

// Both marks start hidden, whatever the template shows, until a setter turns one on.
void LockButtonView::Awake() {
    if (engine::GameObject* lockObject = lockImage.Get()) {
        lockObject->SetActive(false);
    }
    if (engine::GameObject* selectObject = selectImage.Get()) {
        selectObject->SetActive(false);
    }
}

void LockButtonView::SetLockButton(bool isLock) {
    KESTROW_PATCHABLE(LockButtonView, SetLockButton, isLock);
    if (engine::ui::Selectable* control = button.Get()) {
        control->SetInteractable(!isLock);
    }
    if (engine::GameObject* lockObject = lockImage.Get()) {
        lockObject->SetActive(isLock);
    }
}

void LockButtonView::SetSelected(bool isSelected) {
    KESTROW_PATCHABLE(LockButtonView, SetSelected, isSelected);
    if (engine::ui::Selectable* control = button.Get()) {
        control->SetInteractable(!isSelected);
    }
    if (engine::GameObject* selectObject = selectImage.Get()) {
        selectObject->SetActive(isSelected);
    }
}

}  // namespace kestrow::hall
