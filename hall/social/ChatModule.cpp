/*
 * Drives the chat screen with its world and private channels. ChatModule turns bus events and
 * button clicks into calls on ChatView, which reads the messages from ChatProxy and the friends
 * from FriendProxy. The view's `channel` and `privateChatTargetUID` decide what is drawn: tabs,
 * friend clicks and opening change them, and a refresh rebuilds the lists from them. A new message
 * for the conversation on screen is appended to the panel without such a rebuild. Clicking another
 * player's line stores that message as the target of the popup menu's actions.
 */
#include "hall/social/ChatModule.h"

#include <algorithm>

#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "app/ui/UIScreenSpace.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/shell/Reddot.h"
#include "hall/social/PersonalInfoModule.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using message::Const;

// Without an account this gives 0, so a line from any real sender then counts as someone else's.
std::int64_t ChatOwnUID() {
    const data::IOwnAccount* account = data::OwnAccount();
    return account != nullptr ? account->data().id() : 0;
}

void ChatShow(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

void ChatIcon(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}

}  // namespace

// --- message row ---

void ChatMessageItem::SetData(const data::ChatMessageData& msg, ClickCallback onClickcallback) {
    KESTROW_PATCHABLE(ChatMessageItem, SetData, msg, onClickcallback);
    // A row carries both layouts, own and other. This one flag picks which is shown and which set
    // of name, text and head icon gets filled; the hidden half keeps its old content.
    const bool own = msg.senderUID == ChatOwnUID();
    ChatShow(selfObj, own);
    ChatShow(otherObj, !own);
    engine::ui::SetText(own ? selfPlayerName : otherPlayerName, app::EscapeRichText(msg.senderName));
    engine::ui::SetText(own ? selfContent : otherContent, app::EscapeRichText(msg.content));
    ChatIcon(own ? selfHeadIcon : otherHeadIcon, msg.avatarIcon().value_or(std::string()));
    if (onClickcallback) {
        // The message is captured by value, so a click still has its data when the list that
        // supplied it has changed. The row itself is captured as `this`, because the view needs
        // its head icon to place the menu.
        onClick = framework::Callback<>(
            [this, msg, callback = std::move(onClickcallback)] { callback(*this, msg); });
    } else {
        // Clears what an earlier SetData may have left, so a row bound without a callback does not
        // answer with an old message.
        onClick = nullptr;
    }
}

void ChatMessageItem::SetMsgTransSize(engine::Vector2 size) {
    KESTROW_PATCHABLE(ChatMessageItem, SetMsgTransSize, size);
    // Both bubbles are sized because BindMessage calls this before SetData has chosen a side.
    for (const auto* bubble : {&selfMsgBgTrans, &otherMsgBgTrans}) {
        if (engine::ui::RectTransform* rect = bubble->Get()) {
            rect->SetSizeDelta(size + kBubblePadding);
        }
    }
}

void ChatMessageItem::SetAlign(engine::ui::TextAnchor alignment) {
    KESTROW_PATCHABLE(ChatMessageItem, SetAlign, alignment);
    for (const auto* text : {&selfContent, &otherContent}) {
        if (engine::ui::Text* shown = text->Get()) {
            shown->SetAlignment(alignment);
        }
    }
}

// --- friend row ---

void ChatFriendItem::SetData(const FriendProxy::FriendPtr& friendData, bool isSelected,
                             ClickCallback onClickCallback) {
    KESTROW_PATCHABLE(ChatFriendItem, SetData, friendData, isSelected, onClickCallback);
    if (!friendData) {
        return;
    }
    if (ui::Image* icon = headIcon.Get()) {
        // The red dot is tied to the head icon and keyed by the friend's UID, so each friend row
        // has its own.
        ReddotComponent::Add(
            gameObject(),
            engine::Handle<engine::ui::RectTransform>(icon->GetComponent<engine::ui::RectTransform>()), true,
            false, "Chat", "", friendData->playerUID());
    }
    if (ChatProxy* chat = framework::ContextOf(*this).proxy<ChatProxy>()) {
        chat->GetPrivateChat(friendData->playerUID());
    }
    ChatShow(selectedTag, isSelected);
    ChatShow(headBg, isSelected);
    ChatIcon(headIcon, friendData->avatarIcon());
    engine::ui::SetText(playerName, app::EscapeRichText(friendData->name()));
    if (engine::ui::Graphic* tint = changeColor.Get()) {
        tint->SetColor(friendData->isOnline() ? engine::Color{1.0f, 1.0f, 1.0f, 1.0f}
                                              : engine::Color{0.5f, 0.5f, 0.5f, 1.0f});
    }
    // The lambda owns the friend pointer and the callback, as both arguments may be gone by the
    // time of the click.
    onClick = framework::Callback<>([friendData, callback = std::move(onClickCallback)] {
        if (callback) {
            callback(friendData);
        }
    });
}

// --- popup ---

void ChatPopupMenu::Show(const engine::Transform& anchor) {
    gameObject().SetActive(true);
    const engine::Vector2 at = app::UIScreenSpace::GetUIPosition(anchor);
    // The anchor's place is first converted to UI coordinates, then moved right by kRightOfAnchor
    // so that the menu does not cover the icon it belongs to.
    gameObject().transform().SetLocalPosition({at.x + kRightOfAnchor, at.y, 0.0f});
}

void ChatPopupMenu::Hide() {
    gameObject().SetActive(false);
}

// --- view ---

ChatProxy* ChatView::chat() const {
    KESTROW_PATCHABLE(ChatView, chat);
    return context().proxy<ChatProxy>();
}

FriendProxy* ChatView::friends() const {
    KESTROW_PATCHABLE(ChatView, friends);
    return context().proxy<FriendProxy>();
}

void ChatView::Awake() {
    app::View::Awake();
    if (ui::SelectButtonGroup* tabs = channelGroup.Get()) {
        tabs->OnChanged = [this](int index) { OnChannelChanged(index); };
    }
}

// Tab 0 is the world channel and tab 1 the private one; RefreshMenu holds the reverse mapping and
// must change along with this. Another index keeps the channel but still asks for a redraw.
void ChatView::OnChannelChanged(int index) {
    KESTROW_PATCHABLE(ChatView, OnChannelChanged, index);
    if (index == 0) {
        channel = Const::WorldChat;
    } else if (index == 1) {
        channel = Const::P2PChat;
    }
    Invalidate();
}

// Only stores the choice. OnOpen calls it before the screen is drawn; a caller on a visible screen
// would have to invalidate the view as well.
void ChatView::SetContent(ChatChannel channelToShow, std::int64_t targetUID) {
    KESTROW_PATCHABLE(ChatView, SetContent, channelToShow, targetUID);
    channel = channelToShow;
    privateChatTargetUID = targetUID;
}

void ChatView::ResetUI() {
    KESTROW_PATCHABLE(ChatView, ResetUI);
    if (ChatPopupMenu* menu = popupMenu.Get()) {
        menu->Hide();
    }
}

// The order matters. Sorting comes first because the target may fall back to the head of the
// sorted list; the friend rows and the message panel then both read that target. Messages are
// marked read only after the sort, so the unread counts still shape the order.
void ChatView::OnRefresh() {
    SortP2pFriends();
    FixPrivateTargetUID();
    RefreshFriendSelection();
    RefreshMenu();
    RefreshMsgPanel();
}

void ChatView::SortP2pFriends() {
    KESTROW_PATCHABLE(ChatView, SortP2pFriends);
    const FriendProxy* service = friends();
    ChatProxy* records = chat();
    sortedFriends = service != nullptr ? service->sortedFriends() : std::vector<FriendProxy::FriendPtr>();
    if (records == nullptr) {
        return;
    }
    // Online friends come first, and within each group those with more unread messages. For an
    // online friend with 0 unread, an offline one with 5 and an online one with 2, the result is
    // online 2, online 0, offline 5. std::sort promises nothing about ties. Without the chat proxy
    // the order of FriendProxy stands.
    std::sort(sortedFriends.begin(), sortedFriends.end(),
              [records](const FriendProxy::FriendPtr& a, const FriendProxy::FriendPtr& b) {
                  if (a->isOnline() != b->isOnline()) {
                      return a->isOnline();
                  }
                  return records->GetPrivateChat(a->playerUID()).notReadMessageCount() >
                         records->GetPrivateChat(b->playerUID()).notReadMessageCount();
              });
}

void ChatView::FixPrivateTargetUID() {
    KESTROW_PATCHABLE(ChatView, FixPrivateTargetUID);
    const FriendProxy* service = friends();
    // A target who is still a friend is kept. Otherwise, for instance after a deletion, the
    // private channel moves to the first sorted friend; with no friends the target stays as it is.
    if (channel != Const::P2PChat || service == nullptr || sortedFriends.empty() ||
        service->GetFriend(privateChatTargetUID) != nullptr) {
        return;
    }
    privateChatTargetUID = sortedFriends.front()->playerUID();
    if (ChatProxy* records = chat()) {
        records->SetRead(privateChatTargetUID);
    }
}

void ChatView::RefreshFriendSelection() {
    KESTROW_PATCHABLE(ChatView, RefreshFriendSelection);
    if (channel != Const::P2PChat) {
        ChatShow(friendSelectionRoot, false);
        return;
    }
    if (const FriendProxy* service = friends()) {
        // Reads as online out of total, for example 3/12.
        engine::ui::SetText(onlineFriends, framework::Format("{0}/{1}", service->onlineFriendCount(),
                                                             service->totalFriendCount()));
    }
    ChatShow(friendSelectionRoot, true);
    if (ui::ListLayoutGroup* list = friendGroup.Get()) {
        // The highlight is worked out when a row is bound, so a change of privateChatTargetUID
        // shows only after this method has run again.
        list->SetData<ChatFriendItem>(
            sortedFriends, [this](int, ChatFriendItem& item, const FriendProxy::FriendPtr& friendData) {
                item.SetData(friendData, friendData->playerUID() == privateChatTargetUID,
                             [this](const FriendProxy::FriendPtr& clicked) { OnFriendClick(clicked); });
            });
    }
}

void ChatView::RefreshMenu() {
    KESTROW_PATCHABLE(ChatView, RefreshMenu);
    if (ui::SelectButtonGroup* tabs = channelGroup.Get()) {
        if (channel == Const::P2PChat) {
            tabs->Select(1, false);
        } else if (channel == Const::WorldChat) {
            tabs->Select(0, false);
        }
    }
}

void ChatView::RefreshNoMessageTag() {
    KESTROW_PATCHABLE(ChatView, RefreshNoMessageTag);
    ChatProxy* records = chat();
    if (records == nullptr) {
        return;
    }
    // Any channel other than the private one is judged by the world messages.
    const bool empty = channel == Const::P2PChat
                           ? records->GetPrivateChat(privateChatTargetUID).messages.empty()
                           : records->worldChatData().messages().empty();
    ChatShow(noMsgTag, empty);
}

float ChatView::GetChatAreaWidth() const {
    KESTROW_PATCHABLE(ChatView, GetChatAreaWidth);
    const ui::FlexibleListLayoutGroup* panel = msgPanel.Get();
    if (panel == nullptr) {
        return 0.0f;
    }
    const engine::ui::ScrollRect* scroll = panel->GetComponentInParent<engine::ui::ScrollRect>();
    const auto* rect = scroll != nullptr ? scroll->GetComponent<engine::ui::RectTransform>() : nullptr;
    const float width = rect != nullptr ? rect->rect().width : 0.0f;
    // The padding comes off the scroll area's width: 900 wide with 10 left and 20 right leaves
    // 870. If no rect is found the width counts as 0 and the result can be negative, which
    // GetTextSize copes with.
    return width - static_cast<float>(panel->padding().left + panel->padding().right);
}

float ChatView::MaxTextWidth() const {
    return GetChatAreaWidth() - kTextMargin;
}

engine::Vector2 ChatView::GetTextSize(float maxWidth, std::string_view content) {
    KESTROW_PATCHABLE(ChatView, GetTextSize, maxWidth, content);
    engine::ui::Text* measure = forCalculateMsgSize.Get();
    if (measure == nullptr) {
        return kMinTextSize;
    }
    if (auto* rect = measure->GetComponent<engine::ui::RectTransform>()) {
        // The box gets its width before the text is measured, because the preferred height depends
        // on where lines wrap.
        rect->SetSizeDelta({maxWidth, kMaxTextHeight});
    }
    measure->SetText(content);
    // std::clamp needs an upper bound no lower than the lower one. The std::max ensures that when
    // maxWidth is smaller than the minimum, as it is before the area has a usable width.
    const float width =
        std::clamp(measure->preferredWidth(), kMinTextSize.x, std::max(kMinTextSize.x, maxWidth));
    const float height = std::clamp(measure->preferredHeight(), kMinTextSize.y, kMaxTextHeight);
    return {width, height};
}

// A text that fills the whole width is taken to wrap and starts at the top left; a shorter one is
// centred vertically. With maxWidth 600 and a smaller minimum, a text that wants 900 is clamped to
// 600 and gets UpperLeft, while one measured at 590 gets MiddleLeft.
engine::ui::TextAnchor ChatView::AlignFor(engine::Vector2 measured, float maxWidth) {
    KESTROW_PATCHABLE_STATIC(ChatView, AlignFor, measured, maxWidth);
    return measured.x >= maxWidth ? engine::ui::TextAnchor::UpperLeft : engine::ui::TextAnchor::MiddleLeft;
}

// Must measure the same escaped text at the same width as BindMessage does. If the two differed,
// the height reserved for the row would no longer match the bubble drawn in it.
engine::Vector2 ChatView::RowSize(const data::ChatMessageData& msg) {
    const float area = GetChatAreaWidth();
    const engine::Vector2 text = GetTextSize(area - kTextMargin, app::EscapeRichText(msg.content));
    return {area, text.y + kRowExtraHeight};
}

void ChatView::BindMessage(ChatMessageItem& item, const data::ChatMessageData& msg) {
    const float maxWidth = MaxTextWidth();
    const engine::Vector2 size = GetTextSize(maxWidth, app::EscapeRichText(msg.content));
    // Compares against the very maxWidth used for measuring, since AlignFor recognises a full line
    // by the clamped width reaching it.
    item.SetAlign(AlignFor(size, maxWidth));
    item.SetMsgTransSize(size);
    item.SetData(msg, [this](ChatMessageItem& clicked, const data::ChatMessageData& line) {
        OnChatMsgItemClick(clicked, line);
    });
}

void ChatView::RefreshMsgPanel() {
    KESTROW_PATCHABLE(ChatView, RefreshMsgPanel);
    RefreshNoMessageTag();
    ChatProxy* records = chat();
    if (records == nullptr) {
        return;
    }
    const std::vector<data::ChatMessageData>* rows = nullptr;
    engine::ui::RectTransform* area = msgAreaRoot.Get();
    if (channel == Const::WorldChat) {
        rows = &records->worldChatData().messages();
        if (area != nullptr) {
            // Only the left edge moves: the private channel needs a different offset because the
            // friend list is shown beside the messages. The bottom offset is kept.
            area->SetOffsetMin({kWorldLeftOffset, area->offsetMin().y});
        }
    } else if (channel == Const::P2PChat) {
        data::PrivateChatData& record = records->GetPrivateChat(privateChatTargetUID);
        // Drawing a conversation counts as reading it.
        record.SetRead();
        rows = &record.messages;
        if (area != nullptr) {
            area->SetOffsetMin({kPrivateLeftOffset, area->offsetMin().y});
        }
    }
    ui::FlexibleListLayoutGroup* panel = msgPanel.Get();
    ChatMessageItem* templ = msgTemplate.Get();
    if (panel == nullptr || templ == nullptr) {
        return;
    }
    // Static, so that the pointer handed to the panel stays valid after this method returns. It is
    // used when the channel is neither world nor private.
    static const std::vector<data::ChatMessageData> kNoRows;
    panel->Init<ChatMessageItem>(
        *templ, rows != nullptr ? rows : &kNoRows,
        [this](int, ChatMessageItem& item, const data::ChatMessageData& msg) { BindMessage(item, msg); },
        [this](int, const data::ChatMessageData& msg) { return RowSize(msg); });
    ScrollToBottom();
}

void ChatView::NewWorldMessage(const data::ChatMessageData& msg) {
    KESTROW_PATCHABLE(ChatView, NewWorldMessage, msg);
    // A line for the other channel is not drawn now; switching the tab asks for a refresh, which
    // lists it from the records.
    if (channel != Const::WorldChat) {
        RefreshMenu();
        return;
    }
    RefreshNoMessageTag();
    PanelAddNewMsg(msg);
}

void ChatView::NewPrivateMessage(const data::ChatMessageData& msg) {
    KESTROW_PATCHABLE(ChatView, NewPrivateMessage, msg);
    if (channel != Const::P2PChat) {
        RefreshMenu();
        return;
    }
    // Runs for any private message, since one from a friend who is not selected still concerns the
    // friend list. The rows keep the order of the last sort.
    RefreshFriendSelection();
    // The sender is either the partner or the account itself, whose own lines belong in the open
    // conversation too. Lines from others stay out of the panel.
    if (msg.senderUID == privateChatTargetUID || msg.senderUID == ChatOwnUID()) {
        RefreshNoMessageTag();
        PanelAddNewMsg(msg);
        // The line is already on screen, so it must not remain counted as unread.
        if (ChatProxy* records = chat()) {
            records->SetRead(privateChatTargetUID);
        }
    }
}

void ChatView::PanelAddNewMsg(const data::ChatMessageData& msg) {
    KESTROW_PATCHABLE(ChatView, PanelAddNewMsg, msg);
    if (ui::FlexibleListLayoutGroup* panel = msgPanel.Get()) {
        panel->AddLast(msg);
    }
    ScrollToBottom();
}

void ChatView::ScrollToBottom() {
    KESTROW_PATCHABLE(ChatView, ScrollToBottom);
    const ui::FlexibleListLayoutGroup* panel = msgPanel.Get();
    if (engine::ui::ScrollRect* scroll =
            panel != nullptr ? panel->GetComponentInParent<engine::ui::ScrollRect>() : nullptr) {
        // In a scroll rect 0 is the bottom and 1 the top.
        scroll->SetVerticalNormalizedPosition(0.0f);
    }
}

void ChatView::OnFriendClick(const FriendProxy::FriendPtr& friendData) {
    KESTROW_PATCHABLE(ChatView, OnFriendClick, friendData);
    if (!friendData) {
        return;
    }
    // The target has to change first: the friend rows take their highlight from it and the panel
    // its messages. The list is not sorted again, so the rows stay where the player clicked them.
    privateChatTargetUID = friendData->playerUID();
    if (ChatProxy* records = chat()) {
        records->SetRead(privateChatTargetUID);
    }
    RefreshMenu();
    RefreshFriendSelection();
    RefreshMsgPanel();
}

void ChatView::OnChatMsgItemClick(ChatMessageItem& item, const data::ChatMessageData& msg) {
    KESTROW_PATCHABLE(ChatView, OnChatMsgItemClick, item, msg);
    if (msg.senderUID == ChatOwnUID()) {
        return;
    }
    // A copy of the message, so that the menu's actions still know their sender after the list has
    // moved on. It is set before the menu opens because those actions do nothing without it.
    popupMenuSelectTarget = msg;
    ChatPopupMenu* menu = popupMenu.Get();
    ui::Image* anchor = item.otherHeadIcon.Get();
    if (menu != nullptr && anchor != nullptr) {
        menu->Show(anchor->transform());
    }
}

// --- module ---

void ChatModule::OnInit() {
    KESTROW_PATCHABLE(ChatModule, OnInit);
    UIMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    // These subscriptions are made once at init rather than on each open, so events also arrive
    // while the screen is closed.
    observer->RegisterT<data::ChatMessageData>(
        names::Chat::NEW_WORLD_MESSAGE,
        framework::Callback<const data::ChatMessageData&>::Bind<&ChatModule::OnNewWorldMessage>(this));
    observer->RegisterT<data::ChatMessageData>(
        names::Chat::NEW_PRIVATE_MESSAGE,
        framework::Callback<const data::ChatMessageData&>::Bind<&ChatModule::OnNewPrivateMessage>(this));
    // Friend changes can affect the order, the online count and the chosen partner, so they all
    // lead to a full redraw and the payload is ignored.
    for (std::string_view name :
         {names::FriendEvent::OTHER_AGREE_ADD_FRIEND, names::FriendEvent::FRIEND_STATE_UPDATE}) {
        observer->RegisterT<message::FriendInfo>(
            name, framework::Callback<const message::FriendInfo&>(
                      [this](const message::FriendInfo&) { OnFriendChange(); }));
    }
    observer->RegisterT<message::DeleteFriendReply>(
        names::FriendEvent::DELETE_FRIEND,
        framework::Callback<const message::DeleteFriendReply&>(
            [this](const message::DeleteFriendReply&) { OnFriendChange(); }));
    RegisterUIHandler("OnClickSend", [this](framework::UIArgs) { OnClickSend(); });
    RegisterUIHandler("OnClickAddFriend", [this](framework::UIArgs) { OnClickAddFriend(); });
    RegisterUIHandler("OnClickLookUpInfo", [this](framework::UIArgs) { OnClickLookUpInfo(); });
    RegisterUIHandler("OnClickAddToBlackList", [this](framework::UIArgs) { OnClickAddToBlackList(); });
    RegisterUIHandler("OnClickPopupMenuClose", [this](framework::UIArgs) { OnClickPopupMenuClose(); });
}

void ChatModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    ChatView* view = innerView();
    if (view == nullptr) {
        return;
    }
    // The popup may still be open from the last visit, so it is hidden before the new content is
    // set.
    view->ResetUI();
    // The cast through a pointer gives null instead of throwing when the body is empty or holds
    // another type; chat then opens on the world channel.
    if (const auto* open = std::any_cast<OpenData>(&data)) {
        view->SetContent(open->channel, open->targetUID);
    } else {
        view->SetContent(Const::WorldChat, 0);
    }
}

void ChatModule::OnClosed() {
    UIMediator::OnClosed();
    if (framework::IEventSender* sender = eventSender()) {
        sender->Send(names::HallPlayer::OPEN_SEASON_RANK_BONUS_EFFECT);
    }
}

void ChatModule::OnNewWorldMessage(const data::ChatMessageData& msg) {
    KESTROW_PATCHABLE(ChatModule, OnNewWorldMessage, msg);
    // A closed screen skips the message; it draws from the stored records when it next opens.
    if (ChatView* view = innerView(); view != nullptr && IsActive()) {
        view->NewWorldMessage(msg);
    }
}

void ChatModule::OnNewPrivateMessage(const data::ChatMessageData& msg) {
    KESTROW_PATCHABLE(ChatModule, OnNewPrivateMessage, msg);
    if (ChatView* view = innerView(); view != nullptr && IsActive()) {
        view->NewPrivateMessage(msg);
    }
}

void ChatModule::OnFriendChange() {
    KESTROW_PATCHABLE(ChatModule, OnFriendChange);
    Invalidate();
}

bool ChatModule::CheckValidate(std::string_view text) {
    KESTROW_PATCHABLE_STATIC(ChatModule, CheckValidate, text);
    // Only emptiness is checked, so a text of spaces passes.
    return !text.empty();
}

void ChatModule::OnClickSend() {
    KESTROW_PATCHABLE(ChatModule, OnClickSend);
    ChatView* view = innerView();
    engine::ui::InputField* field = view != nullptr ? view->input.Get() : nullptr;
    if (field == nullptr || !CheckValidate(field->text())) {
        return;
    }
    // Copied before the field is cleared, because the text is still needed for sending below.
    const std::string text = field->text();
    field->SetText("");
    ChatProxy* records = view->chat();
    if (records == nullptr) {
        return;
    }
    if (view->channel == Const::WorldChat) {
        records->SendWorldMessage(text);
    } else if (view->channel == Const::P2PChat) {
        const FriendProxy* service = view->friends();
        // The target can have stopped being a friend since it was chosen, so this is checked at
        // the moment of sending. A failed check shows a toast and sends nothing.
        if (service != nullptr && service->GetFriend(view->privateChatTargetUID) != nullptr) {
            records->SendPrivateMessage(view->privateChatTargetUID, text);
        } else if (app::Toast* toast = context().get<app::Toast>()) {
            toast->Show(app::LT::GetText(kNeedAFriend));
        }
    }
}

// Only hides the menu; popupMenuSelectTarget keeps its message until another line is clicked.
void ChatModule::HidePopup() {
    if (ChatView* view = innerView()) {
        if (ChatPopupMenu* menu = view->popupMenu.Get()) {
            menu->Hide();
        }
    }
}

void ChatModule::OnClickAddFriend() {
    KESTROW_PATCHABLE(ChatModule, OnClickAddFriend);
    ChatView* view = innerView();
    if (view != nullptr && view->popupMenuSelectTarget) {
        if (FriendProxy* service = view->friends()) {
            // The sender's game server address goes along with the UID, as in the other two menu
            // actions on this player.
            service->AddFriend(view->popupMenuSelectTarget->senderUID,
                               view->popupMenuSelectTarget->senderGameServerAddress);
        }
        HidePopup();
    }
}

void ChatModule::OnClickLookUpInfo() {
    KESTROW_PATCHABLE(ChatModule, OnClickLookUpInfo);
    ChatView* view = innerView();
    if (view == nullptr || !view->popupMenuSelectTarget) {
        return;
    }
    // The body carries its own copy of UID and address, so the info screen does not depend on this
    // view, which closes right after.
    const PersonalInfoModule::OpenData open{view->popupMenuSelectTarget->senderUID,
                                            view->popupMenuSelectTarget->senderGameServerAddress};
    if (auto* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(PersonalInfoModule::kModuleId), framework::Body(open));
    }
    HidePopup();
    Close();
}

void ChatModule::OnClickAddToBlackList() {
    KESTROW_PATCHABLE(ChatModule, OnClickAddToBlackList);
    ChatView* view = innerView();
    if (view != nullptr && view->popupMenuSelectTarget) {
        if (FriendProxy* service = view->friends()) {
            service->AddToBlackList(view->popupMenuSelectTarget->senderUID,
                                    view->popupMenuSelectTarget->senderGameServerAddress);
        }
        // The menu closes once a target was set, even if there was no friend service to take the
        // request.
        HidePopup();
    }
}

void ChatModule::OnClickPopupMenuClose() {
    KESTROW_PATCHABLE(ChatModule, OnClickPopupMenuClose);
    HidePopup();
}

}  // namespace kestrow::hall
