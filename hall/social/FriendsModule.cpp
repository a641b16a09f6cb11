/*
 * Drives the friends screen with its three tabs and the small report dialog that puts a player on
 * the black list. Clicks travel from a row or button through FriendsView or FriendsModule to
 * FriendProxy, which talks to the server. The answer returns as an event, on which the module
 * toasts and calls SetContent, and OnRefresh rebuilds the rows from the proxy's lists. The screen
 * therefore never edits the lists itself. The open tab, held in the view's state, selects the
 * source list, the buttons and the callbacks, so these must stay in agreement.
 */
#include "hall/social/FriendsModule.h"

#include <algorithm>
#include <utility>

#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/social/ChatModule.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using FriendEvents = names::FriendEvent;

// Colour bytes scaled to the range 0 to 1: 0x50 is 80, and 80 / 255 gives about 0.31 for red. The
// float divisor matters, as an integer division would give 0.
constexpr engine::Color kFriendOnline{0x50 / 255.0f, 0xe4 / 255.0f, 0x6a / 255.0f, 1.0f};
constexpr engine::Color kFriendOffline{0x97 / 255.0f, 0xaf / 255.0f, 0xc2 / 255.0f, 1.0f};

// Per tab: the empty-list text, its tips text (none on the black list) and the row buttons.
struct FriendsTabRow {
    std::string_view emptyKey;
    std::string_view tipsKey;
    bool friendButtons;
    bool answerButtons;
    bool unblockButton;
};
// FriendsTab indexes this table with the numeric value of PanelState, so the rows must keep the
// order friends, requests, black list. A new tab needs a row here and a larger array size.
constexpr std::array<FriendsTabRow, 3> kFriendsTabs{{
    {"FRIENDS_FRIENDS_LIST_NONE", "FRIENDS_FRIENDS_LIST_NONE_INFO", true, false, false},
    {"FRIENDS_FRIENDS_APPLY_NONE", "FRIENDS_FRIENDS_APPLY_NONE_INFO", false, true, false},
    {"FRIENDS_BLACK_LIST_NONE", "", false, false, true},
}};

// The index is not checked; state must be one of the three tabs.
const FriendsTabRow& FriendsTab(PanelState state) {
    return kFriendsTabs[static_cast<std::size_t>(state)];
}

// An empty or expired handle is skipped, so a prefab without one of the objects still works.
void FriendsShow(const engine::Handle<engine::GameObject>& object, bool active) {
    if (engine::GameObject* shown = object.Get()) {
        shown->SetActive(active);
    }
}

FriendProxy* FriendsService(const framework::Context& context) {
    return context.proxy<FriendProxy>();
}

MainPlayerProxy* FriendsAccount(const framework::Context& context) {
    return context.proxy<MainPlayerProxy>();
}

// Does nothing when the context has no registry. The body is taken by value and moved on, so the
// caller can hand over a temporary.
void FriendsOpen(const framework::Context& context, std::string_view id, framework::Body body) {
    if (framework::GameFacade* facade = context.registryOrNull()) {
        facade->ShowModule(std::string(id), std::move(body));
    }
}

// A sink set by the owner takes the toast before the app's own does. With neither present the
// message is dropped. The normal flag picks ShowNormal over Show, or is passed on to the sink.
void FriendsToast(const framework::Context& context, const SocialToast& sink, std::string_view key,
                  std::span<const framework::FormatArg> args, bool normal) {
    if (sink) {
        sink(key, args, normal);
        return;
    }
    if (app::Toast* toast = context.get<app::Toast>()) {
        normal ? toast->ShowNormal(key, args) : toast->Show(key, args);
    }
}

// Tests the list as last received, so a block still waiting for its reply does not count yet.
bool OnBlackList(const FriendProxy& service, std::int64_t uid) {
    return service.blackList().count(uid) != 0;
}

}  // namespace

// --- row ---

FriendInfoItem::FriendInfoItem() {
    // The handlers are bound to the callback members, not to their present values, because BindRow
    // sets and clears those members long after construction.
    RegisterHandlers<FriendInfoItem>({
        {"OnClickDelete", &FriendInfoItem::Answer<&FriendInfoItem::m_OnClickDeleteCallBack>},
        {"OnClickChat", &FriendInfoItem::Answer<&FriendInfoItem::m_OnClickChatCallBack>},
        {"OnClickRefuse", &FriendInfoItem::Answer<&FriendInfoItem::m_OnClickRefuseCallBack>},
        {"OnClickAgree", &FriendInfoItem::Answer<&FriendInfoItem::m_OnClickAgreeCallBack>},
        {"OnClickWriteList", &FriendInfoItem::Answer<&FriendInfoItem::m_OnClickWriteListCallBack>},
        {"OnClickPlayerIcon", &FriendInfoItem::Answer<&FriendInfoItem::m_OnClickPlayerIconCallBack>},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(FriendInfoItem);
}

// Needs both a callback and data: a button whose callback BindRow cleared for this tab, or a row
// without data, ignores the click.
void FriendInfoItem::Call(const Callback& callback) const {
    if (callback && m_itemData) {
        callback(m_itemData);
    }
}

void FriendInfoItem::SetData(const FriendPtr& itemData, PanelState state) {
    KESTROW_PATCHABLE(FriendInfoItem, SetData, itemData, state);
    m_itemData = itemData;
    // Runs even without data, so the buttons fit the tab in any case; the texts and images are
    // left as they were when the row is null.
    ShowButtons(state);
    if (m_itemData) {
        // Black-list rows hide the online state, so the flag is false there and true on the other
        // two tabs.
        RefreshUI(*m_itemData, state != PanelState::blackList);
    }
}

void FriendInfoItem::ShowButtons(PanelState state) {
    KESTROW_PATCHABLE(FriendInfoItem, ShowButtons, state);
    const FriendsTabRow& tab = FriendsTab(state);
    FriendsShow(deleteBtn, tab.friendButtons);
    FriendsShow(chatBtn, tab.friendButtons);
    FriendsShow(agreeBtn, tab.answerButtons);
    FriendsShow(refuseBtn, tab.answerButtons);
    FriendsShow(writeBtn, tab.unblockButton);
    // Both backgrounds belong to the two-button layouts, delete and chat or agree and refuse. The
    // black list has a single button and hides them.
    FriendsShow(refuseBG, !tab.unblockButton);
    FriendsShow(agreeBG, !tab.unblockButton);
}

// Fills in the row from one entry. Handles are resolved one by one, so a missing image or text
// leaves out just that part.
void FriendInfoItem::RefreshUI(const data::FriendData& data, bool isShowState) {
    KESTROW_PATCHABLE(FriendInfoItem, RefreshUI, data, isShowState);
    if (ui::Image* image = playerIcon.Get()) {
        image->SetSprite(data.avatarIcon(), true);
    }
    // Player names are free text, so markup in them is escaped before they reach a rich-text
    // label. One escaped copy serves both labels.
    const std::string name = app::EscapeRichText(data.name());
    engine::ui::SetText(playerName, name);
    engine::ui::SetText(playerNameFix, name);
    // Two labels hold the same name and exactly one is visible: playerName beside the online
    // state, playerNameFix where no state is shown.
    if (engine::ui::Text* shown = playerName.Get()) {
        shown->gameObject().SetActive(isShowState);
    }
    if (engine::ui::Text* fixed = playerNameFix.Get()) {
        fixed->gameObject().SetActive(!isShowState);
    }
    engine::ui::SetText(playerLevel, framework::Format("LV{0}", data.level()));
    const data::SeasonLevelData& dan = data.levelData();
    if (ui::Image* image = danIcon.Get()) {
        image->SetSprite(dan.image(), false);
    }
    engine::ui::SetText(playerDan, dan.name());
    if (ui::Image* image = danLevelGroup.Get()) {
        image->SetSprite(dan.groupLevelIcon(), false);
    }
    engine::ui::SetText(playerState, app::LT::GetText(data.isOnline() ? "BATTLE_RESULT_STATE_ONLINE"
                                                                      : "BATTLE_RESULT_STATE_OFFLINE"));
    if (engine::ui::Text* stateText = playerState.Get()) {
        stateText->SetColor(data.isOnline() ? kFriendOnline : kFriendOffline);
        stateText->gameObject().SetActive(isShowState);
    }
    if (ui::Image* image = stateImage.Get()) {
        image->SetSprite(data.isOnline() ? "icon_tag_online" : "icon_tag_offline", false);
        image->gameObject().SetActive(isShowState);
    }
}

// --- panels ---

void FriendsLeftPanel::ShowUI(PanelState state) {
    const auto is = [state](PanelState tab) { return state == tab; };
    FriendsShow(listSelectedBg, is(PanelState::friendsList));
    FriendsShow(listSelectHighLight, is(PanelState::friendsList));
    FriendsShow(addFriendSelectedBg, is(PanelState::friendsApplication));
    FriendsShow(addFriSelectHighLight, is(PanelState::friendsApplication));
    FriendsShow(blackListSelectedBg, is(PanelState::blackList));
    FriendsShow(blackListSelectHighLight, is(PanelState::blackList));
    FriendsShow(friendListSelected, is(PanelState::friendsList));
    FriendsShow(friendListCommon, !is(PanelState::friendsList));
    FriendsShow(friendApplicationSelected, is(PanelState::friendsApplication));
    FriendsShow(friendApplicationCommon, !is(PanelState::friendsApplication));
    FriendsShow(blackListSelected, is(PanelState::blackList));
    FriendsShow(blackListCommon, !is(PanelState::blackList));
}

// Search stays available on every tab; the answer-all buttons depend on the caller, which passes
// true only for a requests tab with rows.
void FriendsBottomPanel::ShowButtons(bool answers) {
    FriendsShow(searchBtn, true);
    FriendsShow(refuseBtn, answers);
    FriendsShow(agreeBtn, answers);
}

// Hides the placeholder sign while the input field has focus. A missing field counts as unfocused,
// so the sign stays visible.
void FriendsBottomPanel::Update() {
    const engine::ui::InputField* field = input.Get();
    const bool placeholder = field == nullptr || !field->isFocused();
    FriendsShow(signImage, placeholder);
    FriendsShow(signBG, placeholder);
}

// Answers the prompt shown for a request from a blocked player. With the option ticked, the player
// is also taken off the black list; otherwise the block stays and only the agree is sent. The
// prompt closes either way.
void FriendsMessagePanel::OnAgree() {
    if (FriendData) {
        if (FriendProxy* service = FriendsService(framework::ContextOf(*this))) {
            // The agree goes first: the server checks the black list when it adds the friend.
            service->AgreeFriendAdd(FriendData->playerUID());
            if (agreeOn()) {
                // Still finds the player, since AgreeFriendAdd does not touch the black list.
                service->DeleteBlackListedPlayer(FriendData->playerUID());
            }
        }
    }
    Hide();
}

void FriendsMessagePanel::OnRefuse() {
    if (!FriendData) {
        return;
    }
    // Refusing leaves the black list alone; only the pending request is answered.
    if (FriendProxy* service = FriendsService(framework::ContextOf(*this))) {
        service->RefuseFriendAdd(FriendData->playerUID());
    }
    Hide();
}

// --- view ---

FriendProxy* FriendsView::friends() const {
    KESTROW_PATCHABLE(FriendsView, friends);
    return FriendsService(context());
}

// The rows of the last refresh, in uid order as the source map gives them.
const std::vector<FriendsView::FriendPtr>& FriendsView::shownRows() const {
    KESTROW_PATCHABLE(FriendsView, shownRows);
    return m_rows;
}

// Also the way to redraw the current tab: RefreshIfOpen passes the present state back in. The
// state is stored first because OnRefresh reads it to choose the list.
void FriendsView::SetContent(PanelState toShow) {
    KESTROW_PATCHABLE(FriendsView, SetContent, toShow);
    state = toShow;
    InvalidateNow();
}

// Rebuilds the whole screen from the proxy, so no event needs its own partial update. Without the
// proxy or the account the screen keeps what it showed before.
void FriendsView::OnRefresh() {
    FriendProxy* service = friends();
    const MainPlayerProxy* account = FriendsAccount(context());
    if (service == nullptr || account == nullptr) {
        return;
    }
    FriendsShow(noFriendHint, false);
    // The prompt refers to one request that may be gone by now, so a refresh closes it.
    if (FriendsMessagePanel* panel = messageBoxFriends.Get()) {
        panel->Hide();
    }
    engine::ui::SetText(friendsNumber,
                        framework::Format("{0}/{1}", service->totalFriendCount(), service->maxFriendCount()));
    if (FriendsBottomPanel* bottom = bottomPanel.Get()) {
        if (engine::ui::InputField* field = bottom->input.Get()) {
            // Clears the search text without raising the field's change event.
            field->SetTextWithoutNotify("");
        }
    }
    engine::ui::SetText(myID,
                        framework::Format("{0}:{1}", app::LT::GetText("FRIENDS_MYID"), account->data().id()));

    // Binds to the proxy's live map, without copying. Any state other than the first two falls
    // through to the black list.
    const FriendProxy::FriendMap& source = state == PanelState::friendsList ? service->friends()
                                           : state == PanelState::friendsApplication
                                               ? service->addRequestList()
                                               : service->blackList();
    // The rows are copied as shared pointers, so they stay valid when a later reply clears or
    // changes the map before the next refresh.
    m_rows.clear();
    for (const auto& [uid, row] : source) {
        m_rows.push_back(row);
    }
    if (ui::ListLayoutGroup* list = playerListGroup.Get()) {
        list->SetData<FriendInfoItem>(
            m_rows, [this](int, FriendInfoItem& item, const FriendPtr& row) { BindRow(item, row); });
    }
    if (FriendsBottomPanel* bottom = bottomPanel.Get()) {
        // Agree-all and refuse-all make sense only with something to answer: 3 requests show them,
        // 0 requests or another tab hide them.
        bottom->ShowButtons(state == PanelState::friendsApplication && !m_rows.empty());
    }
    if (FriendsLeftPanel* left = leftPanel.Get()) {
        left->ShowUI(state);
    }
    const FriendsTabRow& tab = FriendsTab(state);
    FriendsShow(noFriendHint, m_rows.empty());
    if (m_rows.empty()) {
        engine::ui::SetText(noFriend, app::LT::GetText(tab.emptyKey));
        // The black list has no tips key, so the text is left untouched there.
        if (!tab.tipsKey.empty()) {
            engine::ui::SetText(tipsText, app::LT::GetText(tab.tipsKey));
        }
    }
    if (engine::ui::Text* tips = tipsText.Get()) {
        // The tips line is always visible on the requests tab, on the black list only when it has
        // rows, and never on the friends tab.
        tips->gameObject().SetActive(state == PanelState::friendsApplication ||
                                     (state == PanelState::blackList && !m_rows.empty()));
    }
}

// Prepares one list item for the current tab. The icon click works on all tabs; the other
// callbacks are cleared first, so an item bound earlier under a different tab cannot keep an
// action that does not belong here.
void FriendsView::BindRow(FriendInfoItem& item, const FriendPtr& row) {
    item.m_OnClickPlayerIconCallBack = [this](const FriendPtr& data) { OnClickPlayerIcon(data); };
    item.m_OnClickDeleteCallBack = nullptr;
    item.m_OnClickChatCallBack = nullptr;
    item.m_OnClickAgreeCallBack = nullptr;
    item.m_OnClickRefuseCallBack = nullptr;
    item.m_OnClickWriteListCallBack = nullptr;
    switch (state) {
        case PanelState::friendsList:
            item.m_OnClickDeleteCallBack = [this](const FriendPtr& data) { OnClickDelete(data); };
            item.m_OnClickChatCallBack = [this](const FriendPtr& data) { OnClickChat(data); };
            break;
        case PanelState::friendsApplication:
            item.m_OnClickAgreeCallBack = [this](const FriendPtr& data) { OnClickAgreeFriend(data); };
            item.m_OnClickRefuseCallBack = [this](const FriendPtr& data) { OnClickRefuseFriend(data); };
            break;
        case PanelState::blackList:
            item.m_OnClickWriteListCallBack = [this](const FriendPtr& data) {
                OnClickDeleteBlackListedPlayer(data);
            };
            break;
    }
    // Comes last and uses the same state as the switch, so the visible buttons match the callbacks
    // just set.
    item.SetData(row, state);
}

// Asks before deleting; nothing is sent unless the player chooses OK.
void FriendsView::OnClickDelete(const FriendPtr& row) {
    KESTROW_PATCHABLE(FriendsView, OnClickDelete, row);
    if (!row) {
        return;
    }
    // The box answers later, when the view may already show something else. The callback therefore
    // keeps the uid and the context, not the row or the view, and looks the proxy up again. Should
    // the friend be gone by then, DeleteFriend logs it and sends nothing.
    const std::int64_t uid = row->playerUID();
    app::event::MessageBox::Show(context(), app::LT::GetText("GENRAL_DELATE_ATTATION"),
                                 app::LT::GetText("GENRAL_DELATE_THIS_FRIEND"),
                                 app::event::EMessageBoxStyle::OKCancelClose,
                                 app::event::MessageBox::ResultCallback(
                                     [uid, context = context()](app::event::MessageBoxResult result) {
                                         if (result.result != app::event::EMessageBoxResult::OK) {
                                             return;
                                         }
                                         if (FriendProxy* service = FriendsService(context)) {
                                             service->DeleteFriend(uid);
                                         }
                                     }));
}

// Opens the chat module directly on the private conversation with this player.
void FriendsView::OnClickChat(const FriendPtr& row) {
    KESTROW_PATCHABLE(FriendsView, OnClickChat, row);
    if (row) {
        FriendsOpen(context(), ChatModule::kModuleId,
                    framework::Body(ChatModule::OpenData{message::Const::P2PChat, row->playerUID()}));
    }
}

// The profile lookup needs the player's game server as well as the uid, so both go into the open
// data.
void FriendsView::OnClickPlayerIcon(const FriendPtr& row) {
    KESTROW_PATCHABLE(FriendsView, OnClickPlayerIcon, row);
    if (row) {
        FriendsOpen(context(), PersonalInfoModule::kModuleId,
                    framework::Body(PersonalInfoModule::OpenData{row->playerUID(), row->gameServerAddr()}));
    }
}

// Three outcomes, tested in this order: a full friend list gives a toast, a blocked player opens
// the prompt, anyone else is accepted at once. With 50 of 50 friends a blocked player gets the
// toast, not the prompt.
void FriendsView::OnClickAgreeFriend(const FriendPtr& row) {
    KESTROW_PATCHABLE(FriendsView, OnClickAgreeFriend, row);
    FriendProxy* service = friends();
    if (!row || service == nullptr) {
        return;
    }
    if (service->totalFriendCount() >= service->maxFriendCount()) {
        FriendsToast(context(), showToast, "FRIEND_ENOUGH", {}, false);
        return;
    }
    if (OnBlackList(*service, row->playerUID())) {
        if (FriendsMessagePanel* panel = messageBoxFriends.Get()) {
            // The prompt answers for whatever FriendData holds, so it is set before the panel
            // appears. The agree is sent from OnAgree, not from here.
            panel->FriendData = row;
            panel->Show();
        }
        return;
    }
    service->AgreeFriendAdd(row->playerUID());
}

void FriendsView::OnClickRefuseFriend(const FriendPtr& row) {
    KESTROW_PATCHABLE(FriendsView, OnClickRefuseFriend, row);
    if (FriendProxy* service = friends(); service != nullptr && row) {
        service->RefuseFriendAdd(row->playerUID());
    }
}

// The row disappears with the refresh that follows DELETE_BLACK_LISTED_PLAYER, not on the click.
void FriendsView::OnClickDeleteBlackListedPlayer(const FriendPtr& row) {
    KESTROW_PATCHABLE(FriendsView, OnClickDeleteBlackListedPlayer, row);
    if (FriendProxy* service = friends(); service != nullptr && row) {
        service->DeleteBlackListedPlayer(row->playerUID());
    }
}

// --- module ---

void FriendsModule::ToastKey(std::string_view key, std::span<const framework::FormatArg> args,
                             bool normal) const {
    FriendsToast(context(), showToast, key, args, normal);
}

// Redraws the current tab. A closed screen is skipped without loss, because OnOpen refreshes it
// anyway.
void FriendsModule::RefreshIfOpen() {
    if (FriendsView* view = innerView(); view != nullptr && IsActive()) {
        view->SetContent(view->state);
    }
}

// Connects the proxy's events to toasts and redraws, then the named UI events to the click
// methods. The proxy has already updated its lists when an event arrives, so a redraw is enough
// here.
void FriendsModule::OnInit() {
    KESTROW_PATCHABLE(FriendsModule, OnInit);
    StackMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    observer->RegisterT<message::AddFriendReply>(
        FriendEvents::ADD_FRIEND_REQUEST,
        framework::Callback<const message::AddFriendReply&>([this](const message::AddFriendReply&) {
            // Not tied to the screen being open: a friend request can also be sent from elsewhere,
            // and its success is still reported.
            ToastKey("FRIEND_APPLICATION_SEND_SUCCESS");
            RefreshIfOpen();
        }));
    observer->RegisterT<message::AgreeFriendAddReply>(
        FriendEvents::AGREE_FRIEND_ADD,
        framework::Callback<const message::AgreeFriendAddReply&>([this](const message::AgreeFriendAddReply&) {
            // Here toast and redraw both need the open screen. The requests tab is set explicitly,
            // so it is shown even if the player changed tabs while waiting for the reply.
            if (FriendsView* view = innerView(); view != nullptr && IsActive()) {
                ToastKey("FRIEND_ADD_SUCCESS");
                view->SetContent(PanelState::friendsApplication);
            }
        }));
    observer->RegisterT<message::AgreeAllFriendAddReply>(
        FriendEvents::AGREE_ALL_FRIEND_ADD, framework::Callback<const message::AgreeAllFriendAddReply&>::Bind<
                                                &FriendsModule::OnAgreeAllFriendAdd>(this));
    // These three events carry no payload, so they use the plain Register; the typed events around
    // them need RegisterT with the matching message type.
    for (std::string_view name : {FriendEvents::REFUSE_FRIEND_ADD, FriendEvents::REFUSE_ALL_FRIEND_ADD,
                                  FriendEvents::FRIEND_SYSTEM_REQUEST}) {
        observer->Register(name, framework::Callback<>([this] { RefreshIfOpen(); }));
    }
    observer->RegisterT<message::DeleteFriendReply>(
        FriendEvents::DELETE_FRIEND, framework::Callback<const message::DeleteFriendReply&>(
                                         [this](const message::DeleteFriendReply&) { RefreshIfOpen(); }));
    // Online changes redraw the whole screen, which also refreshes the row colours and state
    // icons.
    observer->RegisterT<message::FriendInfo>(FriendEvents::FRIEND_STATE_UPDATE,
                                             framework::Callback<const message::FriendInfo&>(
                                                 [this](const message::FriendInfo&) { RefreshIfOpen(); }));
    observer->RegisterT<message::DeleteBlackListedPlayerReply>(
        FriendEvents::DELETE_BLACK_LISTED_PLAYER,
        framework::Callback<const message::DeleteBlackListedPlayerReply&>(
            [this](const message::DeleteBlackListedPlayerReply&) {
                ToastKey("TOAST_FRIEND_UNBAN_BLACKLIST");
                RefreshIfOpen();
            }));
    observer->RegisterT<message::AddToBlackListReply>(
        FriendEvents::ADD_TO_BLACK_LIST,
        framework::Callback<const message::AddToBlackListReply&>([this](const message::AddToBlackListReply&) {
            ToastKey("TOAST_THROW_IN_BLACKLIST");
            RefreshIfOpen();
        }));
    observer->RegisterT<message::SearchFriendReply>(
        FriendEvents::SEARCH_FRIEND,
        framework::Callback<const message::SearchFriendReply&>::Bind<&FriendsModule::OnSearchFriend>(this));
    // Builds the handler for two pushes that differ only in their text. The key is captured as a
    // view, so pass string literals, as both calls do. The toast appears only while the player is
    // in the hall, but the redraw is tried regardless.
    const auto inHallToast = [this](std::string_view key) {
        return framework::Callback<const message::FriendInfo&>([this, key](const message::FriendInfo& info) {
            const MainPlayerProxy* account = FriendsAccount(context());
            if (account != nullptr && account->isInHall()) {
                const std::string escaped = app::EscapeRichText(info.name());  // the argument views it
                const framework::FormatArg name[] = {framework::FormatArg(escaped)};
                ToastKey(key, name, true);
            }
            RefreshIfOpen();
        });
    };
    observer->RegisterT<message::FriendInfo>(FriendEvents::OTHER_AGREE_ADD_FRIEND,
                                             inHallToast("FRIEND_AGREE_YOU"));
    observer->RegisterT<message::FriendInfo>(FriendEvents::OTHER_REQUEST_ADD_FRIEND,
                                             inHallToast("FRIEND_APPLY_TO_YOUR_FRIEND"));

    RegisterUIHandler("OnClickList", [this](framework::UIArgs) { OnClickList(); });
    RegisterUIHandler("OnClickApplication", [this](framework::UIArgs) { OnClickApplication(); });
    RegisterUIHandler("OnClickBlackList", [this](framework::UIArgs) { OnClickBlackList(); });
    RegisterUIHandler("OnClickSearch", [this](framework::UIArgs) { OnClickSearch(); });
    RegisterUIHandler("OnClickAgreeAll", [this](framework::UIArgs) { OnClickAgreeAll(); });
    RegisterUIHandler("OnClickRefuseAll", [this](framework::UIArgs) { OnClickRefuseAll(); });
    RegisterUIHandler("OnClickAgreeFriendInBlacklist",
                      [this](framework::UIArgs) { OnClickAgreeFriendInBlacklist(); });
    RegisterUIHandler("OnClickRefuseFriendInBlacklist",
                      [this](framework::UIArgs) { OnClickRefuseFriendInBlacklist(); });
    RegisterUIHandler("OnClickClose", [this](framework::UIArgs) { OnClickClose(); });
}

// The view raises toasts of its own, so it gets the module's sink before the first redraw. The tab
// is the one last shown, as the state lives in the view.
void FriendsModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (FriendsView* view = innerView()) {
        view->showToast = showToast;
        view->SetContent(view->state);
    }
}

void FriendsModule::OnSearchFriend(const message::SearchFriendReply& reply) {
    KESTROW_PATCHABLE(FriendsModule, OnSearchFriend, reply);
    // A search answered after the screen was closed must not open a profile over something else.
    if (!IsActive()) {
        return;
    }
    if (reply.playerlist().empty()) {
        ToastKey("FRIEND_NO_THIS_USER");
        return;
    }
    // Only the first hit is opened, even if the server sends several. Reading index 0 is valid
    // because the empty list was handled above.
    const message::FriendInfo& first = reply.playerlist(0);
    FriendsOpen(context(), PersonalInfoModule::kModuleId,
                framework::Body(PersonalInfoModule::OpenData{first.playeruid(), first.gameserveraddr()}));
}

// Reports the players whose own friend list was full. The proxy has already cut its requests down
// to those still open, so a uid gets a toast only if its request remains. With 5 and 8 reported
// full and only 5 still pending, one toast appears.
void FriendsModule::OnAgreeAllFriendAdd(const message::AgreeAllFriendAddReply& reply) {
    KESTROW_PATCHABLE(FriendsModule, OnAgreeAllFriendAdd, reply);
    if (!IsActive()) {
        return;
    }
    if (const FriendProxy* service = FriendsService(context())) {
        for (const std::int64_t uid : reply.targetfriendlistfull()) {
            if (service->addRequestList().count(uid) != 0) {
                const framework::FormatArg who[] = {framework::FormatArg(uid)};
                ToastKey("FRIEND_ID_FRIENDS_ENOUGH", who);
            }
        }
    }
    RefreshIfOpen();
}

void FriendsModule::OnClickList() {
    KESTROW_PATCHABLE(FriendsModule, OnClickList);
    if (FriendsView* view = innerView()) {
        view->SetContent(PanelState::friendsList);
    }
}

void FriendsModule::OnClickApplication() {
    KESTROW_PATCHABLE(FriendsModule, OnClickApplication);
    if (FriendsView* view = innerView()) {
        view->SetContent(PanelState::friendsApplication);
    }
}

void FriendsModule::OnClickBlackList() {
    KESTROW_PATCHABLE(FriendsModule, OnClickBlackList);
    if (FriendsView* view = innerView()) {
        view->SetContent(PanelState::blackList);
    }
}

void FriendsModule::OnClickSearch() {
    KESTROW_PATCHABLE(FriendsModule, OnClickSearch);
    FriendsView* view = innerView();
    FriendsBottomPanel* bottom = view != nullptr ? view->bottomPanel.Get() : nullptr;
    engine::ui::InputField* field = bottom != nullptr ? bottom->input.Get() : nullptr;
    // A missing view, panel or field is treated like empty input: a toast, and no request.
    if (field == nullptr || field->text().empty()) {
        ToastKey("FRIEND_INPUT_USER_ID");
        return;
    }
    if (FriendProxy* service = FriendsService(context())) {
        // SearchFriend copies the text into its request, so clearing the field afterwards is
        // harmless. The result comes back through OnSearchFriend.
        service->SearchFriend(field->text());
    }
    field->SetText("");
}

// Checks the friend limit once, for the list as it stands now. How many of the requests still fit
// is up to the server, whose reply names those it did not add.
void FriendsModule::OnClickAgreeAll() {
    KESTROW_PATCHABLE(FriendsModule, OnClickAgreeAll);
    FriendProxy* service = FriendsService(context());
    if (service == nullptr) {
        return;
    }
    if (service->totalFriendCount() >= service->maxFriendCount()) {
        ToastKey("FRIEND_ENOUGH");
        return;
    }
    service->AgreeAllFriendAdd();
    // One toast for each pending player who is also blocked: with 4 and 7 pending and 7 on the
    // black list, it appears once.
    for (const auto& [uid, request] : service->addRequestList()) {
        if (OnBlackList(*service, uid)) {
            ToastKey("TOAST_AGREE_ALL_PLAYER_IN_BLACKLIST");
        }
    }
}

void FriendsModule::OnClickRefuseAll() {
    KESTROW_PATCHABLE(FriendsModule, OnClickRefuseAll);
    if (FriendProxy* service = FriendsService(context())) {
        service->RefuseAllFriendAdd();
    }
}

// The prompt's buttons arrive as UI events of the module, which passes them on to the panel that
// holds the request.
void FriendsModule::OnClickAgreeFriendInBlacklist() {
    KESTROW_PATCHABLE(FriendsModule, OnClickAgreeFriendInBlacklist);
    if (FriendsView* view = innerView()) {
        if (FriendsMessagePanel* panel = view->messageBoxFriends.Get()) {
            panel->OnAgree();
        }
    }
}

void FriendsModule::OnClickRefuseFriendInBlacklist() {
    KESTROW_PATCHABLE(FriendsModule, OnClickRefuseFriendInBlacklist);
    if (FriendsView* view = innerView()) {
        if (FriendsMessagePanel* panel = view->messageBoxFriends.Get()) {
            panel->OnRefuse();
        }
    }
}

// Closes just the prompt, not the friends screen; the request stays pending and can be answered
// later.
void FriendsModule::OnClickClose() {
    KESTROW_PATCHABLE(FriendsModule, OnClickClose);
    if (FriendsView* view = innerView()) {
        if (FriendsMessagePanel* panel = view->messageBoxFriends.Get()) {
            panel->Hide();
        }
    }
}

// --- report ---

const std::optional<ReportModule::OpenData>& ReportModule::player() const {
    KESTROW_PATCHABLE(ReportModule, player);
    return m_player;
}

void ReportModule::OnInit() {
    KESTROW_PATCHABLE(ReportModule, OnInit);
    UIMediator::OnInit();
    // The toast names the outcome: only once the server put the player on the black list.
    eventObserver()->RegisterT<message::AddToBlackListReply>(
        FriendEvents::ADD_TO_BLACK_LIST,
        framework::Callback<const message::AddToBlackListReply&>(
            [this](const message::AddToBlackListReply& reply) {
                const std::int64_t uid = reply.blacklistedplayerinfo().playeruid();
                // Other screens can block players too, so only uids entered by OnClickReport lead
                // to a toast here; the rest are ignored.
                const auto it = std::find(m_awaited.begin(), m_awaited.end(), uid);
                if (it == m_awaited.end()) {
                    return;
                }
                // Removed before the toast, so one report gives one toast and a later block of the
                // same player starts afresh.
                m_awaited.erase(it);
                FriendsToast(context(), showToast, kBlockedKey, {}, true);
            }));
    RegisterUIHandler("OnClickReport", [this](framework::UIArgs) { OnClickReport(); });
    RegisterUIHandler("OnClickClose", [this](framework::UIArgs) { OnClickClose(); });
}

void ReportModule::OnOpen(const framework::Body& data) {
    UIMediator::OnOpen(data);
    // The pointer form of any_cast gives null for a body of another type instead of throwing. The
    // player is then reset, so the one from an earlier opening cannot be reported by mistake.
    const auto* open = std::any_cast<OpenData>(&data);
    m_player = open != nullptr ? std::optional<OpenData>(*open) : std::nullopt;
}

void ReportModule::OnClickReport() {
    KESTROW_PATCHABLE(ReportModule, OnClickReport);
    FriendProxy* service = FriendsService(context());
    if (!m_player) {
        engine::LogError("Server callBack player{0} is null ");
    } else if (service != nullptr) {
        const std::int64_t uid = m_player->playerUID;
        // Already blocked: the service toasts that and sends nothing, so nothing is awaited.
        if (!OnBlackList(*service, uid) &&
            std::find(m_awaited.begin(), m_awaited.end(), uid) == m_awaited.end()) {
            m_awaited.push_back(uid);
        }
        // Called after the uid is entered, so the reply finds it waiting however soon it comes.
        service->AddToBlackList(uid, m_player->gameServerId);
    }
    // The dialog closes without waiting for the server. m_awaited outlives the closing, so the
    // toast can still appear afterwards.
    Close();
}

void ReportModule::OnClickClose() {
    KESTROW_PATCHABLE(ReportModule, OnClickClose);
    Close();
}

// Unticks the report reasons, so the next opening does not start with the choices made for another
// player. Missing toggles are skipped.
void ReportModule::OnClosed() {
    if (ReportView* view = innerView()) {
        for (const auto& handle : view->toggles) {
            if (engine::ui::Toggle* toggle = handle.Get()) {
                toggle->SetIsOn(false);
            }
        }
    }
    UIMediator::OnClosed();
}

}  // namespace kestrow::hall
