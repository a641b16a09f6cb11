/*
 * Shows the account's avatars as rows, marks the selected one and carries a click from the row
 * through the view to the module. The module asks the account for the change and closes when the
 * change event arrives, so the wait has to be in place before the request. The account holds the
 * avatar data; the view works on copies that it refills on each refresh.
 */
#include "hall/social/AvatarModule.h"

#include <memory>

#include "app/events/EventNames.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;

// May be null, and both callers test for it before use.
MainPlayerProxy* AvatarAccount(const framework::Context& context) {
    return context.proxy<MainPlayerProxy>();
}

}  // namespace

void AvatarItem::SetData(const data::AvatarItemData& item, bool isSelected, ClickCallback onClickCallback) {
    KESTROW_PATCHABLE(AvatarItem, SetData, item, isSelected, onClickCallback);
    if (ui::Image* image = icon.Get()) {
        image->SetSprite(item.icon(), true);
    }
    if (engine::GameObject* marker = selectedObj.Get()) {
        marker->SetActive(isSelected);
    }
    // The item is captured by value, so a click still delivers the right avatar after the list it
    // came from has been refilled.
    onClick = framework::Callback<>([item, callback = std::move(onClickCallback)] {
        if (callback) {
            callback(item);
        }
    });
}

// --- view ---

const std::vector<data::AvatarItemData>& AvatarView::shownItems() const {
    KESTROW_PATCHABLE(AvatarView, shownItems);
    return m_items;
}

void AvatarView::OnSelectItem(const data::AvatarItemData& item) {
    KESTROW_PATCHABLE(AvatarView, OnSelectItem, item);
    if (onSelectedCallback) {
        onSelectedCallback(item);
    }
}

void AvatarView::OnRefresh() {
    app::View::OnRefresh();
    const MainPlayerProxy* account = AvatarAccount(context());
    if (account == nullptr) {
        return;
    }
    const data::AvatarData& avatars = account->avatar();
    // sortedItems hands out pointers to items, so they are copied here in that order; the previous
    // refresh's copies go first, or rows would appear twice.
    m_items.clear();
    for (const data::AvatarItemData* item : avatars.sortedItems()) {
        m_items.push_back(*item);
    }
    ui::ListLayoutGroup* list = avatarGroup.Get();
    if (list == nullptr) {
        return;
    }
    // selectedID is used only when a selected avatar exists; otherwise -1 stands for no selection.
    const std::int32_t selected = avatars.selectedAvatar() != nullptr ? avatars.selectedID() : -1;
    list->SetData<AvatarItem>(
        m_items, [this, selected](int, AvatarItem& row, const data::AvatarItemData& item) {
            row.SetData(item, item.id() == selected,
                        [this](const data::AvatarItemData& clicked) { OnSelectItem(clicked); });
        });
}

// --- module ---

void AvatarModule::OnInit() {
    KESTROW_PATCHABLE(AvatarModule, OnInit);
    UIMediator::OnInit();
    if (AvatarView* view = innerView()) {
        view->onSelectedCallback = [this](const data::AvatarItemData& item) { OnSelected(item); };
    }
}

void AvatarModule::OnSelected(const data::AvatarItemData& item) {
    KESTROW_PATCHABLE(AvatarModule, OnSelected, item);
    MainPlayerProxy* account = AvatarAccount(context());
    // Choosing the avatar already in use sends no request. Waiting would be pointless there, so
    // the screen closes at once.
    if (account == nullptr || item.id() == account->avatar().selectedID()) {
        Close();
        return;
    }
    // Closes once the account took the choice; closing another way aborts the wait.
    if (framework::GameFacade* facade = context().registryOrNull()) {
        // A second choice made while the first is pending replaces its wait, so only one task is
        // left to close the screen.
        facade->RemoveAllTasks(this);
        facade->StartTask(this, framework::Task::Event(facade->GetManagerHandle<framework::EventManager>(),
                                                       names::HallPlayer::AVATAR_CHANGED,
                                                       framework::Callback<const framework::Body&>(
                                                           [this](const framework::Body&) { Close(); })));
    }
    // Comes after the wait has started, so a change event raised during this very call is not
    // missed.
    account->ChangeAvatar(item.id());
}

void AvatarModule::OnClosed() {
    UIMediator::OnClosed();
    if (framework::GameFacade* facade = context().registryOrNull()) {
        // The waiting task's callback holds this module's pointer, so it must not outlive the
        // closing: a late event would call Close again.
        facade->RemoveAllTasks(this);
    }
}

}  // namespace kestrow::hall
