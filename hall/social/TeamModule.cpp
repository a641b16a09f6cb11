/*
 * Runs the squad screen and the invitation pop-up, both fed by TeamProxy. Events about the team or
 * friends reach TeamModule, which only invalidates its view; TeamView::OnRefresh then reads the
 * proxy again and hands members to the slots, the button state to the radio and friends to the
 * side panel. Clicks travel the other way, from row to panel or module to proxy, and the screen
 * changes when the resulting event comes back. Slots draw later than they are given data, and a
 * generation counter drops draws that have been overtaken. The pop-up opens the squad screen once
 * an agreed invitation is reported.
 */
#include "hall/social/TeamModule.h"

#include <algorithm>
#include <utility>

#include "Friend.pb.h"
#include "app/events/EventNames.h"
#include "app/events/MessageBox.h"
#include "app/text/ColorConfig.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "data/battle/MatchServices.h"
#include "data/gun/GunData.h"
#include "data/profession/ProfessionData.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"
#include "data/social/SocialData.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/HallBackgroudManager.h"
#include "hall/shell/ShellFaces.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/PersonalInfoModule.h"
#include "hall/social/TeamProxy.h"

namespace kestrow::hall {

namespace {

namespace names = app::event::names;

// May be null, and callers here test it: they then do nothing or draw as if there were no team.
TeamProxy* TeamScreensParty(const framework::Context& context) {
    return context.proxy<TeamProxy>();
}

FriendProxy* TeamScreensFriends(const framework::Context& context) {
    return context.proxy<FriendProxy>();
}

void TeamScreensToast(const framework::Context& context, std::string_view key,
                      std::span<const framework::FormatArg> args = {}) {
    if (app::Toast* toast = context.get<app::Toast>()) {
        toast->ShowNormal(key, args);
    }
}

void TeamScreensShow(engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}

template <class T>
void TeamScreensShowComponent(engine::Handle<T>& component, bool shown) {
    if (T* c = component.Get()) {
        c->gameObject().SetActive(shown);
    }
}

// Animated moves serve the preview toggle; opening and closing the screen place the background at
// once.
void TeamScreensBackgroundAt(const framework::Context& context, float x, bool animated) {
    if (HallBackgroudManager* background = context.get<HallBackgroudManager>()) {
        if (animated) {
            background->MoveX(x);
        } else {
            background->ResetPosX(x);
        }
    }
}

// Without a stack the result is an empty string, which callers can compare with a module id
// without a null test.
std::string TeamScreensTopModule(const framework::Context& context) {
    auto* stack = context.proxy<framework::StackProxy>();
    return stack != nullptr ? stack->GetTopModule() : std::string();
}

}  // namespace

// --- member slot ---

void TeamPlayerItem::Awake() {
    if (ui::SelectableBox* box = selectableBox.Get()) {
        // The click callback holds a handle instead of this, so a click that arrives after the
        // slot is gone finds null and does nothing.
        engine::Handle<TeamPlayerItem> self(this);
        box->SetOnSelect([self](int id) {
            if (TeamPlayerItem* item = self.Get()) {
                item->OnClickItem(id);
            }
        });
    }
}

void TeamPlayerItem::OnDestroy() {
    // Raises the generation, so a draw still waiting for this slot will not run RefreshUI.
    CancelTimer();
}

// Does not stop a started task. It makes the number the task captured out of date, and the task
// compares the two when it fires.
void TeamPlayerItem::CancelTimer() {
    ++m_timerGeneration;
}

// Stores the member and draws later: after delaySet seconds, or on the next update when the delay
// is zero or less. Several calls before the draw lead to one draw, with the newest data.
void TeamPlayerItem::SetData(const data::TeamPlayerData& data, float delaySet) {
    m_data = data;
    CancelTimer();
    auto* facade = framework::ContextOf(*this).registryOrNull();
    // With no facade there is nothing to run a task on, so the slot draws at once and the delay is
    // ignored.
    if (facade == nullptr) {
        RefreshUI();
        return;
    }
    // Read after CancelTimer, so it is this call's own number. If the draw captures 3 and another
    // SetData raises the counter to 4, the first task finds 4 != 3 and leaves the drawing to the
    // second.
    const int generation = m_timerGeneration;
    engine::Handle<TeamPlayerItem> self(this);
    const auto draw = [self, generation] {
        if (TeamPlayerItem* item = self.Get(); item != nullptr && item->m_timerGeneration == generation) {
            item->RefreshUI();
        }
    };
    if (delaySet > 0.0f) {
        facade->StartTask(framework::Task::Seconds(delaySet, framework::Callback<>(draw)));
    } else {
        facade->StartTask(framework::Task::Updates(1, framework::Callback<>(draw)));
    }
}

void TeamPlayerItem::Hide() {
    // The cancel is essential: RefreshUI sets the object active, so a pending draw would bring a
    // hidden slot back.
    CancelTimer();
    gameObject().SetActive(false);
    // The floor circle is switched separately from the slot's own object, here and in RefreshUI,
    // so a change to one place has to be matched in the other.
    TeamScreensShowComponent(floorCircle, false);
}

// Draws the stored member. Objects shown in one state are hidden explicitly in the others, because
// the slot is reused as members join, leave or change role.
void TeamPlayerItem::RefreshUI() {
    if (!m_data) {
        return;
    }
    const data::TeamPlayerData& member = *m_data;
    gameObject().SetActive(true);
    TeamScreensShowComponent(floorCircle, true);
    // Cleared before the early return below, so a member who has not joined does not inherit the
    // actions of the slot's last occupant.
    m_actions.clear();
    const auto setBadge = [this](int badge) {
        m_badge = badge;
        if (ui::RadioObjects* radio = stateRadio.Get()) {
            radio->Radio(badge);
        }
    };
    // An invited member who has not joined yet gets only the waiting effect, the not-ready floor
    // and the waiting badge. The model, menu and organiser tag of an earlier occupant are hidden,
    // and nothing further is drawn.
    if (!member.isJoin()) {
        TeamScreensShow(wait4JoinInEffect, true);
        TeamScreensShowComponent(model, false);
        TeamScreensShowComponent(selectableBox, false);
        TeamScreensShow(organiserTag, false);
        if (ui::Image* floor = floorCircle.Get()) {
            floor->SetSprite(std::string(kFloorNotReady), false);
        }
        setBadge(WaitingToJoin);
        return;
    }
    TeamScreensShow(wait4JoinInEffect, false);
    TeamScreensShowComponent(model, true);
    if (ui::Image* dan = danImage.Get()) {
        dan->SetSprite(member.seasonLevel().icon(), false);
    }
    // The first match wins: an organiser who is offline gets the Offline badge, though the
    // organiser tag below still appears, since that depends on isOrganiser alone.
    setBadge(!member.isOnline()     ? Offline
             : member.isOrganiser() ? Organiser
             : member.isReady()     ? Ready
                                    : NotReady);
    if (member.isOrganiser()) {
        // The organiser has no ready state to show, so the tag takes the place of the floor circle
        // that was switched on above.
        TeamScreensShowComponent(floorCircle, false);
        TeamScreensShow(organiserTag, true);
    } else {
        TeamScreensShow(organiserTag, false);
        if (ui::Image* floor = floorCircle.Get()) {
            floor->SetSprite(std::string(member.isReady() ? kFloorReady : kFloorNotReady), false);
        }
    }
    // The own slot has no menu. For others, Info is always offered, AddFriend only to those who
    // are not friends yet, and TransferLeader and Remove only when the local player leads. A
    // leader looking at a stranger gets four entries; a plain member looking at a friend gets one.
    if (member.isSelf()) {
        TeamScreensShowComponent(selectableBox, false);
    } else {
        TeamProxy* party = TeamScreensParty(framework::ContextOf(*this));
        const bool leading = party != nullptr && party->isOrganiser();
        m_actions.push_back(Info);
        if (!member.isFriend()) {
            m_actions.push_back(AddFriend);
        }
        if (leading) {
            m_actions.push_back(TransferLeader);
            m_actions.push_back(Remove);
        }
        if (ui::SelectableBox* box = selectableBox.Get()) {
            box->gameObject().SetActive(true);
            // Indexed by the action's number, so the order of the keys has to follow the action
            // values. A new action needs a key at its own index, or the lookup below reads the
            // wrong text or runs past the end.
            static constexpr std::string_view kActionKeys[] = {
                "", "GENRAL_PLAYER_TEAM_INFO", "FRIENDS_ADD_FRIENDS", "TEAM_MEMBER_TRANSFER_LEADER",
                "GENRAL_PLAYER_TEAM_REMOVE"};
            ui::SelectableBox::Entries entries;
            for (const int action : m_actions) {
                entries.push_back({action, {app::LT::GetText(kActionKeys[action])}});
            }
            box->SetData(std::move(entries), -1, nullptr);
            // The caption is the member's name, escaped: it is rich text.
            if (ui::Text* caption = box->selectedText.Get()) {
                caption->SetText(app::EscapeRichText(member.name()));
            }
        }
    }
    if (ui::UIModel* shown = model.Get()) {
        // A member without a gun is still drawn, with 0 passed as the gun's id and quality.
        const data::GunData* gun = member.gun().get();
        shown->ShowAvatar(member.professionID(), gun != nullptr ? gun->id() : 0,
                          gun != nullptr ? gun->quality() : 0, nullptr);
    }
}

// Receives the action number that RefreshUI placed in the menu entry, not the position in the
// menu. The positions vary with the member, so a switch on them would run the wrong action. Other
// numbers are ignored.
void TeamPlayerItem::OnClickItem(int id) {
    if (!m_data) {
        return;
    }
    const std::int64_t uid = m_data->id();
    switch (id) {
        case Info:
            if (auto* facade = framework::ContextOf(*this).registryOrNull()) {
                // The game server address goes along with the uid, here and in AddFriend below;
                // the two team actions need the uid alone.
                facade->ShowModule(
                    std::string(PersonalInfoModule::kModuleId),
                    framework::Body(PersonalInfoModule::OpenData{uid, m_data->gameServerAddress()}));
            }
            break;
        case AddFriend:
            if (FriendProxy* friends = TeamScreensFriends(framework::ContextOf(*this))) {
                friends->AddFriend(uid, m_data->gameServerAddress());
            }
            break;
        case TransferLeader:
            if (TeamProxy* party = TeamScreensParty(framework::ContextOf(*this))) {
                party->TransferOrganizer(uid);
            }
            break;
        case Remove:
            if (TeamProxy* party = TeamScreensParty(framework::ContextOf(*this))) {
                party->KickOut(uid);
            }
            break;
        default:
            break;
    }
}

// --- friend row ---

TeamFriendListItem::TeamFriendListItem() {
    // The names are bound to methods as strings, so renaming a method leaves the string as it was,
    // and a button wired to the name keeps working.
    RegisterHandlers<TeamFriendListItem>({
        {"OnClickAdd", &TeamFriendListItem::OnClickAdd},
        {"OnClickSelect", &TeamFriendListItem::OnClickSelect},
    });
    KESTROW_PATCHABLE_CONSTRUCTOR(TeamFriendListItem);
}

void TeamFriendListItem::OnClickAdd() {
    // A click before SetData, or on a row given an empty callback, is dropped. Calling an empty
    // std::function would throw.
    if (m_data && m_onAdd) {
        m_onAdd(*m_data);
    }
}

void TeamFriendListItem::OnClickSelect() {
    if (m_data && m_onSelect) {
        m_onSelect(*m_data);
    }
}

void TeamFriendListItem::SetData(const data::FriendData& data, bool isSelected, Callback onAddCallback,
                                 Callback onSelectCallback) {
    // Has to come before the moves below: it is passed the callbacks too, and they no longer hold
    // their targets once moved.
    KESTROW_PATCHABLE(TeamFriendListItem, SetData, data, isSelected, onAddCallback, onSelectCallback);
    m_data = data;
    m_onAdd = std::move(onAddCallback);
    m_onSelect = std::move(onSelectCallback);
    if (ui::Text* name = playerName.Get()) {
        name->SetText(app::EscapeRichText(data.name()));
    }
    // The icon is read only when the friend has a season level row, since without one there is no
    // level to take a sprite from.
    if (ui::Image* icon = seaonLevelIcon.Get(); icon != nullptr && data.levelData().tableSeasonLevel()) {
        icon->SetSprite(data.levelData().icon(), false);
    }
    TeamScreensShow(selectBorder, isSelected);
    // Runs last because it reads m_data, which was set above.
    UpdateState();
}

// Works out the row's single state and shows the matching part. It runs from SetData and again
// from the polling in Update, so it reads the proxies afresh and keeps nothing but m_state.
void TeamFriendListItem::UpdateState() {
    KESTROW_PATCHABLE(TeamFriendListItem, UpdateState);
    if (!m_data) {
        return;
    }
    // The friend list's entry is fresher than the copy this row was given.
    const FriendProxy* friends = TeamScreensFriends(framework::ContextOf(*this));
    const auto listed = friends != nullptr ? friends->GetFriend(m_data->playerUID()) : nullptr;
    // A friend who is no longer in the proxy's list falls back to the online flag in the row's own
    // data.
    const bool online = listed ? listed->isOnline() : m_data->isOnline();
    TeamProxy* party = TeamScreensParty(framework::ContextOf(*this));
    const data::TeamPlayerData* member = party != nullptr ? party->GetPlayer(m_data->playerUID()) : nullptr;
    const float cooldown = party != nullptr ? party->GetInviteCD(m_data->playerUID()) : 0.0f;
    // The order decides overlaps. A friend who goes offline with 12 seconds of cooldown left shows
    // as offline, and one who accepts during the cooldown shows as in the team at once. A member
    // who is listed but has not joined goes on to the cooldown test. Without a TeamProxy the
    // cooldown is 0, so an online friend is Invitable.
    if (!online) {
        m_state = State::Offline;
    } else if (member != nullptr && member->isJoin()) {
        m_state = State::InTeam;
    } else if (cooldown > 0.0f) {
        m_state = State::Invited;
    } else {
        m_state = State::Invitable;
    }
    TeamScreensShow(addBtn, m_state == State::Invitable);
    TeamScreensShow(offlineTag, m_state == State::Offline);
    TeamScreensShow(inTeamTag, m_state == State::InTeam);
    if (engine::ui::Text* invited = alreadyInvited.Get()) {
        invited->gameObject().SetActive(m_state == State::Invited);
        // Colour and text are set only while the countdown is visible; in the other states the
        // object has just been hidden.
        if (m_state == State::Invited) {
            invited->SetColor(app::ColorConfig::blue6());
            invited->SetText(app::TimeRemain(cooldown).stdText());
        }
    }
}

void TeamFriendListItem::Update() {
    // Every tenth frame is enough for a countdown shown in seconds.
    if (m_data && engine::Time::frameCount() % 10 == 0) {
        // The poll also ends the countdown: once GetInviteCD is down to 0, the next pass turns
        // Invited into Invitable and the add button returns. At 60 frames a second that is six
        // passes a second.
        UpdateState();
    }
}

// --- friend panel ---

TeamFriendPanel::TeamFriendPanel() {
    RegisterHandlers<TeamFriendPanel>({{"OnClickFold", &TeamFriendPanel::OnClickFold}});
    KESTROW_PATCHABLE_CONSTRUCTOR(TeamFriendPanel);
}

// Rebuilds the friend rows from the proxy's sorted list. The hint and the list exclude each other,
// so an empty list, or no proxy at all, shows only the hint.
void TeamFriendPanel::SetPanelInfo() {
    KESTROW_PATCHABLE(TeamFriendPanel, SetPanelInfo);
    const FriendProxy* friends = TeamScreensFriends(framework::ContextOf(*this));
    const auto sorted = friends != nullptr ? friends->sortedFriends() : std::vector<FriendProxy::FriendPtr>{};
    const bool none = sorted.empty();
    TeamScreensShow(noFriendHintObj, none);
    TeamScreensShow(friendInviteTitleObj, !none);
    TeamScreensShow(friendListViewObj, !none);
    if (ui::ListLayoutGroup* list = friendList.Get()) {
        // The handle is captured by the row binder and by both click callbacks, since the list and
        // its rows keep them after this method returns. Each use looks the panel up again and
        // stops if it is gone.
        engine::Handle<TeamFriendPanel> self(this);
        list->SetData<TeamFriendListItem>(
            sorted, [self](int, TeamFriendListItem& row, const FriendProxy::FriendPtr& entry) {
                TeamFriendPanel* panel = self.Get();
                if (panel == nullptr || !entry) {
                    return;
                }
                row.SetData(
                    *entry, entry->playerUID() == panel->m_selectedFriendUID,
                    [self](const data::FriendData& f) {
                        if (TeamFriendPanel* p = self.Get()) {
                            p->OnClickFriendInvite(f);
                        }
                    },
                    [self](const data::FriendData& f) {
                        if (TeamFriendPanel* p = self.Get()) {
                            p->OnClickFriendSelect(f);
                        }
                    });
            });
    }
}

void TeamFriendPanel::SetFoldIcon() {
    KESTROW_PATCHABLE(TeamFriendPanel, SetFoldIcon);
    if (ui::Image* icon = friendFoldTagIcon.Get()) {
        icon->SetSprite(std::string(m_isFold ? kIconFolded : kIconOpen), false);
    }
}

void TeamFriendPanel::Refresh() {
    KESTROW_PATCHABLE(TeamFriendPanel, Refresh);
    SetPanelInfo();
    SetFoldIcon();
}

void TeamFriendPanel::Show() {
    KESTROW_PATCHABLE(TeamFriendPanel, Show);
    // Set before SetFoldIcon, which picks its sprite from this flag; the same holds in Hide. Only
    // fadeGroup is switched, while the panel's own object is switched by TeamView::SetPreview, so
    // a preview does not change the fold state.
    m_isFold = false;
    TeamScreensShow(fadeGroup, true);
    SetFoldIcon();
}

void TeamFriendPanel::Hide() {
    KESTROW_PATCHABLE(TeamFriendPanel, Hide);
    m_isFold = true;
    TeamScreensShow(fadeGroup, false);
    SetFoldIcon();
}

void TeamFriendPanel::OnClickFold() {
    KESTROW_PATCHABLE(TeamFriendPanel, OnClickFold);
    if (m_isFold) {
        Show();
    } else {
        Hide();
    }
}

void TeamFriendPanel::OnClickFriendInvite(const data::FriendData& friendData) {
    KESTROW_PATCHABLE(TeamFriendPanel, OnClickFriendInvite, friendData);
    TeamProxy* party = TeamScreensParty(framework::ContextOf(*this));
    if (party == nullptr) {
        return;
    }
    // Fullness is tested before the right to invite, so a plain member of a full team is told that
    // it is full. The friend's server address is sent with the uid.
    if (party->isFull()) {
        TeamScreensToast(framework::ContextOf(*this), "ERROR_MESSAGE_TEAM_FULL");
    } else if (party->isOrganiser()) {
        party->SendInvite(friendData.playerUID(), friendData.gameServerAddr());
    } else {
        TeamScreensToast(framework::ContextOf(*this), "TOAST_TEAM_NO_INVITE_RIGHT");
    }
}

void TeamFriendPanel::OnClickFriendSelect(const data::FriendData& friendData) {
    KESTROW_PATCHABLE(TeamFriendPanel, OnClickFriendSelect, friendData);
    // The uid is stored first because SetPanelInfo compares each row with it; the rebuild moves
    // the border from the old row to the new one.
    m_selectedFriendUID = friendData.playerUID();
    SetPanelInfo();
}

// --- team view ---

void TeamView::OnRefresh() {
    // Draws from the proxy's current state and takes no arguments, so it does not matter which
    // event caused the refresh or how many came before it.
    SetPlayers();
    SetButtons();
    if (TeamFriendPanel* panel = friendPanel.Get()) {
        panel->SetPanelInfo();
        panel->SetFoldIcon();
    }
}

void TeamView::ResetUI() {
    KESTROW_PATCHABLE(TeamView, ResetUI);
    // Both preview flags are cleared before Refresh, so the slots are filled at once and without
    // the delay that follows a preview.
    m_isShowPreview = false;
    m_needDelaySet = false;
    if (TeamFriendPanel* panel = friendPanel.Get()) {
        panel->Show();
    }
    Refresh();
}

// Switches the mode, the friend panel and the background, but does not redraw the slots; the
// caller has to invalidate the view afterwards, as both click handlers in TeamModule do.
void TeamView::SetPreview(bool isShow) {
    KESTROW_PATCHABLE(TeamView, SetPreview, isShow);
    // Has to be computed before m_isShowPreview is overwritten. Only leaving a preview sets it:
    // true to false gives true, while false to true and false to false give false. It then holds
    // until the next call here or ResetUI.
    m_needDelaySet = m_isShowPreview && !isShow;
    m_isShowPreview = isShow;
    if (TeamFriendPanel* panel = friendPanel.Get()) {
        panel->gameObject().SetActive(!isShow);
    }
    // The squad layout uses the negative distance, which OnOpen also sets, and the preview the
    // positive one. With a distance of 100 the calls pass 100 on entering and -100 on leaving.
    TeamScreensBackgroundAt(context(), static_cast<float>(isShow ? backgroundMoveDist : -backgroundMoveDist),
                            true);
}

void TeamView::SetPlayers() {
    KESTROW_PATCHABLE(TeamView, SetPlayers);
    TeamProxy* party = TeamScreensParty(context());
    std::vector<const data::TeamPlayerData*> members =
        party != nullptr ? party->GetPlayerAll() : std::vector<const data::TeamPlayerData*>{};
    // The own player comes first, then the others by join time. Joined at 10, 20 and 30 with the
    // own player last, the order is 30, 10, 20. Equal times keep the proxy's order, so members do
    // not swap slots between refreshes. Only this local vector of pointers is sorted.
    std::stable_sort(members.begin(), members.end(),
                     [](const data::TeamPlayerData* a, const data::TeamPlayerData* b) {
                         if (a->isSelf() != b->isSelf()) {
                             return a->isSelf();
                         }
                         return a->joinTime() < b->joinTime();
                     });
    for (std::size_t i = 0; i < teamPlayers.size(); ++i) {
        TeamPlayerItem* slot = teamPlayers[i].Get();
        if (slot == nullptr) {
            continue;
        }
        // Slots beyond the member count are hidden in both modes, which clears the slot of someone
        // who has left.
        if (i >= members.size()) {
            slot->Hide();
        } else if (!m_isShowPreview) {
            // After a preview the draw is put off by kDelayAfterPreview; otherwise 0 means the
            // next update.
            slot->SetData(*members[i], m_needDelaySet ? kDelayAfterPreview : 0.0f);
        } else if (!members[i]->isSelf()) {
            slot->Hide();
        }
    }
}

void TeamView::SetButtons() {
    KESTROW_PATCHABLE(TeamView, SetButtons);
    TeamProxy* party = TeamScreensParty(context());
    const data::TeamPlayerData* own = party != nullptr ? party->mainPlayer() : nullptr;
    // A player without a team counts as a leader and sees Start; CheckAndBeginMatch then answers
    // the click with a toast. Others see the button that reverses their present ready state. The
    // value is also the radio's index.
    m_buttons = own == nullptr || own->isOrganiser() ? Start : own->isReady() ? CancelReady : ReadyButton;
    if (ui::RadioObjects* radio = btnStartRaido.Get()) {
        radio->Radio(m_buttons);
    }
}

// --- team module ---

void TeamModule::OnInit() {
    KESTROW_PATCHABLE(TeamModule, OnInit);
    // The base runs first, before handlers are registered on this module's observer.
    StackMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    using Team = names::Team;
    using Friend = names::FriendEvent;
    // These events carry no payload, so one callback without arguments serves them all.
    const auto changed = framework::Callback<>::Bind<&TeamModule::OnDataChanged>(this);
    for (const auto& event :
         {Team::READY_REPLY, Team::DISMISS, Team::RESET, Team::AGREE_INVITE, Team::REFUSE_INVITE}) {
        observer->Register(event, changed);
    }
    // The member pushes carry their member; the squad view redraws from the proxy all the same.
    const auto memberChanged = framework::Callback<const data::TeamPlayerData&>(
        [this](const data::TeamPlayerData&) { OnDataChanged(); });
    for (const auto& event :
         {Team::OTHER_READY, Team::OTHER_JOIN_IN, Team::OTHER_LEAVE_TEAM, Team::PLAYER_INFO_UPDATE,
          Team::TRANSFER_ORGANIZER, Team::INVITE_BROADCAST, Team::REFUSE_INVITE_BROADCAST}) {
        // RegisterT names the payload type, which has to be the one the event is sent with. That
        // is why member, friend and delete events need callbacks of their own although all of them
        // end in OnDataChanged.
        observer->RegisterT<data::TeamPlayerData>(event, memberChanged);
    }
    const auto friendChanged = framework::Callback<const message::FriendInfo&>(
        [this](const message::FriendInfo&) { OnDataChanged(); });
    observer->RegisterT<message::FriendInfo>(Friend::FRIEND_STATE_UPDATE, friendChanged);
    observer->RegisterT<message::FriendInfo>(Friend::OTHER_AGREE_ADD_FRIEND, friendChanged);
    observer->RegisterT<message::DeleteFriendReply>(
        Friend::DELETE_FRIEND, framework::Callback<const message::DeleteFriendReply&>(
                                   [this](const message::DeleteFriendReply&) { OnDataChanged(); }));
    // Leaving and being kicked out are kept out of the groups above because they can close the
    // screen instead of redrawing it.
    observer->Register(Team::LEAVE_TEAM, framework::Callback<>::Bind<&TeamModule::OnLeaveTeam>(this));
    observer->RegisterT<data::TeamPlayerData>(
        Team::BE_KICK_OUT,
        framework::Callback<const data::TeamPlayerData&>::Bind<&TeamModule::OnBeKickOut>(this));
    // The strings are what the view's buttons call. The click arguments are dropped, since none of
    // the handlers need them.
    RegisterUIHandler("OnClickReady", [this](framework::UIArgs) { OnClickReady(); });
    RegisterUIHandler("OnClickCancelReady", [this](framework::UIArgs) { OnClickCancelReady(); });
    RegisterUIHandler("OnClickLeave", [this](framework::UIArgs) { OnClickLeave(); });
    RegisterUIHandler("OnClickStart", [this](framework::UIArgs) { OnClickStart(); });
    RegisterUIHandler("OnClickSquadPreviewOpen", [this](framework::UIArgs) { OnClickSquadPreviewOpen(); });
    RegisterUIHandler("OnClickSquadPreviewClose", [this](framework::UIArgs) { OnClickSquadPreviewClose(); });
}

void TeamModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    if (TeamView* view = innerView()) {
        // The view is reset first, then the background is placed without animation, so the screen
        // starts in the squad layout whatever mode it was closed in.
        view->ResetUI();
        TeamScreensBackgroundAt(context(), static_cast<float>(-view->backgroundMoveDist), false);
    }
}

void TeamModule::OnClosed() {
    // Returns the shared hall background to 0, so the screens beneath are not left with this one's
    // offset.
    TeamScreensBackgroundAt(context(), 0.0f, false);
    StackMediator::OnClosed();
}

void TeamModule::OnDataChanged() {
    KESTROW_PATCHABLE(TeamModule, OnDataChanged);
    if (TeamView* view = innerView()) {
        // Only marks the view as out of date. The event's payload is not used, since OnRefresh
        // reads the proxy, which holds the whole team.
        view->Invalidate();
    }
}

void TeamModule::OnLeaveTeam() {
    KESTROW_PATCHABLE(TeamModule, OnLeaveTeam);
    // OnClickLeave closes the module as soon as it has asked to leave, so this event can arrive
    // when the screen is already closed.
    if (IsActive()) {
        Close();
    }
}

void TeamModule::OnBeKickOut(const data::TeamPlayerData& data) {
    KESTROW_PATCHABLE(TeamModule, OnBeKickOut, data);
    // The event is also raised for other members. Only the own removal closes the screen; when
    // someone else is removed the slots are redrawn.
    if (IsActive() && data.isSelf()) {
        Close();
    } else {
        OnDataChanged();
    }
}

void TeamModule::OnClickReady() {
    KESTROW_PATCHABLE(TeamModule, OnClickReady);
    if (TeamProxy* party = TeamScreensParty(context())) {
        party->Ready(true);
    }
}

void TeamModule::OnClickCancelReady() {
    KESTROW_PATCHABLE(TeamModule, OnClickCancelReady);
    if (TeamProxy* party = TeamScreensParty(context())) {
        party->Ready(false);
    }
}

void TeamModule::OnClickLeave() {
    KESTROW_PATCHABLE(TeamModule, OnClickLeave);
    TeamProxy* party = TeamScreensParty(context());
    // With no team built there is nothing to leave, so the screen closes without asking.
    if (party == nullptr || !party->isTeamBuilt()) {
        Close();
        return;
    }
    // The message box can outlast this module, so the callback holds it weakly. The context is
    // captured by value, which lets the leave request still go out when the module is gone and
    // only the Close is skipped.
    std::weak_ptr<framework::ControllerBase> self = weak_from_this();
    app::event::MessageBox::Show(context(), "MSGBOX_TITLE_LEAVE_TEAM", "MSGBOX_LEAVE_TEAM_DSC",
                                 app::event::EMessageBoxStyle::OKCancelClose,
                                 app::event::MessageBox::ResultCallback(
                                     [self, context = context()](app::event::MessageBoxResult result) {
                                         // Cancel and close both end here, leaving the team and
                                         // the screen as they were.
                                         if (result.result != app::event::EMessageBoxResult::OK) {
                                             return;
                                         }
                                         if (TeamProxy* leaving = TeamScreensParty(context)) {
                                             leaving->LeaveTeam();
                                         }
                                         if (auto module = self.lock()) {
                                             // The weak pointer has the base type, but it was made
                                             // from this very TeamModule, so the downcast holds.
                                             static_cast<TeamModule&>(*module).Close();
                                         }
                                     }));
}

void TeamModule::OnClickStart() {
    KESTROW_PATCHABLE(TeamModule, OnClickStart);
    CheckAndBeginMatch();
}

void TeamModule::OnClickSquadPreviewOpen() {
    KESTROW_PATCHABLE(TeamModule, OnClickSquadPreviewOpen);
    if (TeamView* view = innerView()) {
        // SetPreview changes the flags that SetPlayers reads, so it has to come before the
        // Invalidate that leads to the redraw.
        view->SetPreview(true);
        view->Invalidate();
    }
}

void TeamModule::OnClickSquadPreviewClose() {
    KESTROW_PATCHABLE(TeamModule, OnClickSquadPreviewClose);
    if (TeamView* view = innerView()) {
        view->SetPreview(false);
        view->Invalidate();
    }
}

void TeamModule::SetToast(std::function<void(std::string_view key)> toast) {
    KESTROW_PATCHABLE(TeamModule, SetToast, toast);
    m_toast = std::move(toast);
}

void TeamModule::Toast(std::string_view key, std::span<const framework::FormatArg> args) const {
    if (m_toast) {
        // A function set through SetToast replaces the normal toast completely. It receives the
        // key alone, so the arguments, such as the remaining penalty time, do not reach it.
        m_toast(key);
    } else {
        TeamScreensToast(context(), key, args);
    }
}

// Runs the conditions in a fixed order and reports the first that fails, so a player sees one
// message per click. Nothing is sent until all have passed.
void TeamModule::CheckAndBeginMatch() {
    KESTROW_PATCHABLE(TeamModule, CheckAndBeginMatch);
    TeamProxy* party = TeamScreensParty(context());
    if (party == nullptr) {
        return;
    }
    const auto members = party->GetPlayerAll();
    // The count covers everyone the proxy lists, the own player included, so a lone player stops
    // here.
    if (members.size() < 2) {
        Toast("TOAST_TEAM_NO_TEAM");
        return;
    }
    const data::ICurrentSeason* seasons = app::FindFace<const data::ICurrentSeason>();
    // A missing season service and a season in state Unknown or None are treated alike: the season
    // is not open.
    const data::SeasonData* season = seasons != nullptr ? &seasons->currentSeason() : nullptr;
    if (season == nullptr || season->state() == data::ESeasonState::Unknown ||
        season->state() == data::ESeasonState::None) {
        Toast("TOAST_SEASON_NOT_OPEN");
        return;
    }
    if (season->isInPenalty()) {
        const std::string remain = season->penaltyRemain().stdText();  // the argument views it
        const framework::FormatArg args[] = {framework::FormatArg(remain)};
        Toast("TOAST_SEASON_ESCAPE_PUNISH_TIME", args);
        return;
    }
    const data::IOwnAccount* account = data::OwnAccount();
    const data::ProfessionData* profession = account != nullptr ? account->build().profession() : nullptr;
    // Without an account or a chosen profession this test is passed over; it stops the match only
    // when a profession is known and lacks its primary or secondary gun.
    if (profession != nullptr &&
        (profession->primaryGunData() == nullptr || profession->secondaryGunData() == nullptr)) {
        const std::string name = profession->name();  // the argument views it
        const framework::FormatArg args[] = {framework::FormatArg(name)};
        Toast("TOAST_PROFESSION_MUST_TAKE_WEAPON", args);
        return;
    }
    for (const data::TeamPlayerData* member : members) {
        // The organiser is exempt because SetButtons gives that player Start in place of the ready
        // button. A member who has not joined and is not ready also holds the match back.
        if (!member->isOrganiser() && !member->isReady()) {
            Toast("TOAST_WAIT_FOR_ALL_PLAYER_READY");
            return;
        }
    }
    if (data::IMatchService* match = data::MatchService()) {
        match->BeginMatch(data::ECompetition::Season, data::EGameMode::QuickPlay);
    }
}

// --- invitation pop-up ---

void TeamInviteView::OnRefresh() {
    TeamProxy* party = TeamScreensParty(context());
    // With no inviter known the name already on the pop-up stays.
    if (const data::TeamPlayerData* from = party != nullptr ? party->inviter() : nullptr) {
        if (ui::Text* name = invitingName.Get()) {
            name->SetText(app::EscapeRichText(from->name()));
        }
    }
}

void TeamInviteView::OnUpdate() {
    app::View::OnUpdate();
    TeamProxy* party = TeamScreensParty(context());
    // Written on every update because the cooldown runs down without an event. Reaching zero
    // closes nothing here; the pop-up closes through TeamInviteModule. Without a proxy the text is
    // that of 0.
    engine::ui::SetText(timeRemain,
                        app::TimeRemain(party != nullptr ? party->beInvitedCd() : 0.0f).stdText());
}

void TeamInviteModule::OnInit() {
    KESTROW_PATCHABLE(TeamInviteModule, OnInit);
    UIMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    // The same two events are registered by TeamModule, which only redraws on them. Here the
    // agreement leads to the squad screen and the refusal closes the pop-up.
    observer->Register(names::Team::AGREE_INVITE,
                       framework::Callback<>::Bind<&TeamInviteModule::OnAgreeInvite>(this));
    observer->Register(names::Team::REFUSE_INVITE,
                       framework::Callback<>::Bind<&TeamInviteModule::OnRefuseInvite>(this));
    RegisterUIHandler("OnClickAgree", [this](framework::UIArgs) { OnClickAgree(); });
    RegisterUIHandler("OnClickRefuse", [this](framework::UIArgs) { OnClickRefuse(); });
}

void TeamInviteModule::OnClickAgree() {
    KESTROW_PATCHABLE(TeamInviteModule, OnClickAgree);
    if (TeamProxy* party = TeamScreensParty(context())) {
        party->AgreeInvite(true);
    }
    // Closes without waiting for the answer. The squad screen is opened later by OnAgreeInvite,
    // when the agreement is reported.
    Close();
}

void TeamInviteModule::OnClickRefuse() {
    KESTROW_PATCHABLE(TeamInviteModule, OnClickRefuse);
    if (TeamProxy* party = TeamScreensParty(context())) {
        party->RefuseInvite();
    }
    Close();
}

void TeamInviteModule::OnRefuseInvite() {
    KESTROW_PATCHABLE(TeamInviteModule, OnRefuseInvite);
    // After a click on refuse the pop-up is already closed when the event comes, so the test
    // prevents a second Close. It still closes if the refusal did not come from the button.
    if (IsActive()) {
        Close();
    }
}

void TeamInviteModule::OnAgreeInvite() {
    KESTROW_PATCHABLE(TeamInviteModule, OnAgreeInvite);
    const IShellAccount* shell = ShellAccount();
    // IsActive is not tested here, since OnClickAgree has normally closed the pop-up by now. What
    // counts is being in the hall; elsewhere, or with no shell account, the squad screen is not
    // opened.
    if (shell == nullptr || !shell->isInHall()) {
        return;
    }
    // Keeps a squad screen that is already on top from being opened again. Without a stack the
    // name is empty, so the module is shown.
    if (TeamScreensTopModule(context()) != TeamModule::kModuleId) {
        if (auto* facade = context().registryOrNull()) {
            facade->ShowModule(std::string(TeamModule::kModuleId));
        }
    }
}

}  // namespace kestrow::hall
