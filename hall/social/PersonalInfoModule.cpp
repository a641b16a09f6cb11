/*
 * Shows a player's profile: an information tab for anyone and a battle record tab for the own
 * account. Opening the module sends a look-up through FriendProxy and puts the view into a waiting
 * state in which both panels are hidden. The reply, if it is for the requested player, is copied
 * into the view, which then redraws. Each redraw picks the panel from the current tab and fills it
 * again, reading friend and blacklist state afresh. The record rows and the selection point
 * straight into the account's battle list, so they depend on its elements staying in place.
 */
#include "hall/social/PersonalInfoModule.h"

#include <array>

#include "app/events/EventNames.h"
#include "app/text/EscapeRichText.h"
#include "app/text/LT.h"
#include "app/ui/UIColors.h"
#include "app/util/TimeTool.h"
#include "data/account/MainPlayerData.h"
#include "data/base/AccountFaces.h"
#include "framework/registry/GameFacade.h"
#include "framework/text/Format.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

namespace names = app::event::names;
using data::EWinState;

// These helpers skip a handle that resolves to nothing, so callers need not check each part of the
// layout.
void ProfileShow(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) {
        o->SetActive(shown);
    }
}
template <class T>
void ProfileShowPart(const engine::Handle<T>& part, bool shown) {
    if (T* component = part.Get()) {
        component->gameObject().SetActive(shown);
    }
}
void ProfileSprite(const engine::Handle<ui::Image>& image, const std::string& sprite) {
    if (ui::Image* shown = image.Get()) {
        shown->SetSprite(sprite, true);
    }
}
FriendProxy* ProfileFriends(const framework::Context& context) {
    return context.proxy<FriendProxy>();
}
// Without a FriendProxy nobody counts as blocked.
bool OnBlackList(const framework::Context& context, std::int64_t uid) {
    const FriendProxy* friends = ProfileFriends(context);
    return friends != nullptr && friends->blackList().count(uid) != 0;
}

struct StateLook {
    EWinState state;
    std::string_view key;
    std::string_view normalColor;
};
// Both StateKey and RefreshState read this table. A state without a row gets an empty key and no
// text, so a new state needs an entry here.
constexpr std::array<StateLook, 3> kStateLooks = {{
    {EWinState::Win, "GENRAL_WIN", "ffae14"},
    {EWinState::Lose, "GENRAL_LOSE", "b5b0aa"},
    {EWinState::Draw, "GENRAL_DRAW", "b5b0aa"},
}};

}  // namespace

// --- record row ---

void RecordItem::Awake() {
    // Both texts start hidden; RefreshState later shows the one that fits the selection.
    ProfileShowPart(normalState, false);
    ProfileShowPart(selectedState, false);
}

// The record's time is taken as UTC and shifted to local time before it is formatted.
std::string RecordItem::DateOf(const data::RecordBattleData& data) {
    KESTROW_PATCHABLE_STATIC(RecordItem, DateOf, data);
    return app::TimeTool::DateTimeString(app::TimeTool::UtcToLocal(data.GetDateTime()));
}

std::string_view RecordItem::StateKey(EWinState state) {
    KESTROW_PATCHABLE_STATIC(RecordItem, StateKey, state);
    for (const StateLook& look : kStateLooks) {
        if (look.state == state) {
            return look.key;
        }
    }
    return {};
}

const data::RecordBattleData* RecordItem::iData() const {
    KESTROW_PATCHABLE(RecordItem, iData);
    return m_data;
}

// Keeps the address of the record, not a copy, so the record must outlive the row's use of it.
// Calling it again rebinds the row to another record and replaces the click handler.
void RecordItem::SetData(const data::RecordBattleData& data, bool isSelected,
                         ClickCallback onClickItemCallBack) {
    KESTROW_PATCHABLE(RecordItem, SetData, data, isSelected, onClickItemCallBack);
    m_data = &data;
    ProfileShow(selected, isSelected);
    engine::ui::SetText(dateText, DateOf(data));
    const EWinState state = data.winState();
    ProfileShow(winObj, state == EWinState::Win);
    ProfileShow(loseObj, state == EWinState::Lose);
    ProfileShow(drawObj, state == EWinState::Draw);
    // The handler captures the record's own pointer, so a tap reports the record this handler was
    // made for, without reading the row's m_data. An empty callback makes the tap do nothing.
    const data::RecordBattleData* row = &data;
    onClick = framework::Callback<>([row, callback = std::move(onClickItemCallBack)] {
        if (callback) {
            callback(*row);
        }
    });
    RefreshState(isSelected, state);
}

// Shows one of the two texts and hides the other, so they never overlap.
void RecordItem::ShowText(bool isShow) {
    KESTROW_PATCHABLE(RecordItem, ShowText, isShow);
    ProfileShowPart(selectedState, isShow);
    ProfileShowPart(normalState, !isShow);
}

void RecordItem::RefreshState(bool isSelected, EWinState state) {
    KESTROW_PATCHABLE(RecordItem, RefreshState, isSelected, state);
    const engine::Color lineColor = app::UIColors::FormatColor(isSelected ? "14cefc" : "8c959d");
    // The dot and the line depend on the selection alone and are tinted before the state is looked
    // up.
    for (const auto* image : {&dot, &itemLine}) {
        if (ui::Image* shown = image->Get()) {
            shown->SetColor(lineColor);
        }
    }
    const StateLook* look = nullptr;
    for (const StateLook& candidate : kStateLooks) {
        if (candidate.state == state) {
            look = &candidate;
        }
    }
    if (look == nullptr) {
        return;
    }
    ShowText(isSelected);
    engine::ui::Text* text = (isSelected ? selectedState : normalState).Get();
    if (text == nullptr) {
        return;
    }
    text->SetText(app::LT::GetText(look->key));
    text->SetFontSize(isSelected ? kSelectedFontSize : kNormalFontSize);
    // The selected text takes its colours from its gradient; the plain one its own colour.
    text->SetColor(isSelected ? app::UIColors::FormatColor("ffffff")
                              : app::UIColors::FormatColor(look->normalColor));
}

// --- records panel ---

void RecordPanelView::SetAccount(std::weak_ptr<const MainPlayerProxy> account) {
    KESTROW_PATCHABLE(RecordPanelView, SetAccount, account);
    m_account = std::move(account);
}

// Null once the account is gone. The lock ends on return and does not keep the records alive, so
// callers here fetch the pointer anew each time and do not store it.
const data::RecordData* RecordPanelView::sData() const {
    KESTROW_PATCHABLE(RecordPanelView, sData);
    // The records are read within one refresh, while the account stands.
    const std::shared_ptr<const MainPlayerProxy> account = m_account.lock();
    return account != nullptr ? &account->battleStatisticsData() : nullptr;
}

// Gives 1 when there is no list or scroll rect. That is also where SetContent puts the list, so a
// context saved then restores the starting position.
float RecordPanelView::scrollPosition() const {
    KESTROW_PATCHABLE(RecordPanelView, scrollPosition);
    const ui::ListLayoutGroup* list = battles.Get();
    const engine::ui::ScrollRect* scroll = list != nullptr ? list->GetScrollRect() : nullptr;
    return scroll != nullptr ? scroll->verticalNormalizedPosition() : 1.0f;
}

void RecordPanelView::SetScrollPosition(float position) {
    KESTROW_PATCHABLE(RecordPanelView, SetScrollPosition, position);
    ui::ListLayoutGroup* list = battles.Get();
    if (engine::ui::ScrollRect* scroll = list != nullptr ? list->GetScrollRect() : nullptr) {
        scroll->SetVerticalNormalizedPosition(position);
    }
}

const data::RecordBattleData* RecordPanelView::selectedData() const {
    KESTROW_PATCHABLE(RecordPanelView, selectedData);
    return m_selectedData;
}

// Without records the selection is dropped and the whole panel hidden. Otherwise the first record
// is selected, which also switches the panel back on in OnClickItem, and the list is scrolled to
// its start after the rows are filled.
void RecordPanelView::SetContent() {
    KESTROW_PATCHABLE(RecordPanelView, SetContent);
    const data::RecordData* history = sData();
    if (history == nullptr || history->battles().empty()) {
        m_selectedData = nullptr;
        gameObject().SetActive(false);
        return;
    }
    ResetContent();
    SetScrollPosition(1.0f);
}

// Selects the first record in stored order by the same path as a tap, so the detail panel and the
// highlighted row agree.
void RecordPanelView::ResetContent() {
    KESTROW_PATCHABLE(RecordPanelView, ResetContent);
    if (const data::RecordData* history = sData(); history != nullptr && !history->battles().empty()) {
        OnClickItem(history->battles().front());
    }
}

// The argument must be an element of the account's battle list: RefreshUI finds the selected row
// by address, and a copy with the same content would highlight nothing.
void RecordPanelView::OnClickItem(const data::RecordBattleData& data) {
    KESTROW_PATCHABLE(RecordPanelView, OnClickItem, data);
    m_selectedData = &data;
    gameObject().SetActive(true);
    if (ShowBattleInfoPanel* detail = battleInfoPanel.Get()) {
        detail->SetContent(data);
    }
    RefreshUI();
}

void RecordPanelView::RefreshUI() {
    KESTROW_PATCHABLE(RecordPanelView, RefreshUI);
    ui::ListLayoutGroup* list = battles.Get();
    const data::RecordData* history = sData();
    if (list == nullptr || history == nullptr) {
        return;
    }
    // The rows are pointers into the account's list, which avoids copying records and gives each
    // row an identity. Two battles with equal content still differ, so only the tapped one is
    // marked.
    std::vector<const data::RecordBattleData*> rows;
    rows.reserve(history->battles().size());
    for (const data::RecordBattleData& battle : history->battles()) {
        rows.push_back(&battle);
    }
    list->SetData<RecordItem>(
        rows, [this](int, RecordItem& item, const data::RecordBattleData* const& battle) {
            item.SetData(*battle, battle == m_selectedData,
                         [this](const data::RecordBattleData& tapped) { OnClickItem(tapped); });
        });
}

// --- confirmation panel ---

void PersonalinfoMessagePanel::Awake() {
    // The toggle takes its starting value without notifying, so setting it up does not look like a
    // tap by the player.
    if (engine::ui::Toggle* toggle = agreeToggle.Get()) {
        toggle->SetIsOnWithoutNotify(isAgree);
    }
}

// The live toggle decides; isAgree is the answer only when the toggle is absent.
bool PersonalinfoMessagePanel::agreeOn() const {
    const engine::ui::Toggle* toggle = agreeToggle.Get();
    return toggle != nullptr ? toggle->isOn() : isAgree;
}

void PersonalinfoMessagePanel::SetData(const data::LookUpPlayerData& data) {
    m_data = data;
}

// Sends the friend request to a blocked player and lifts the block only if the toggle is on; with
// it off, the request goes out and the player stays on the blacklist. Without data or a
// FriendProxy nothing is sent and the panel stays open.
void PersonalinfoMessagePanel::SendInvititionInBlacklist(const data::LookUpPlayerData* data) {
    FriendProxy* friends = ProfileFriends(framework::ContextOf(*this));
    if (data == nullptr || friends == nullptr) {
        return;
    }
    const std::int64_t uid = data->playerUID;
    friends->AddFriend(uid, data->gameServerAddress);
    if (agreeOn()) {
        friends->DeleteBlackListedPlayer(uid);
    }
    Hide();
}

void PersonalinfoMessagePanel::Hide() {
    gameObject().SetActive(false);
}

void PersonalinfoMessagePanel::Show() {
    gameObject().SetActive(true);
}

// --- information tab ---

void PlayerInfoPanel::Awake() {
    // The buttons stay hidden until RefreshUI knows whose profile it is and how that player stands
    // to the own account.
    ProfileShow(addFriendButton, false);
    ProfileShow(addToBlackListButton, false);
    ProfileShow(addToWriteList, false);
    RegisterHandlers<PlayerInfoPanel>({
        {"OnClickAddFriend", &PlayerInfoPanel::OnClickAddFriend},
        {"OnClickAddToBlackList", &PlayerInfoPanel::OnClickAddToBlackList},
        {"OnClickAddToWriteList", &PlayerInfoPanel::OnClickAddToWriteList},
        {"OnClickSend", &PlayerInfoPanel::OnClickSend},
        {"OnClickCancel", &PlayerInfoPanel::OnClickCancel},
        {"OnClickAvatar", &PlayerInfoPanel::OnClickAvatar},
    });
}

FriendProxy* PlayerInfoPanel::friends() const {
    KESTROW_PATCHABLE(PlayerInfoPanel, friends);
    return ProfileFriends(framework::ContextOf(*this));
}

// Points into the panel's own copy: null before the first SetData, and showing the new player's
// data after the next.
const data::LookUpPlayerData* PlayerInfoPanel::shown() const {
    KESTROW_PATCHABLE(PlayerInfoPanel, shown);
    return m_data ? &*m_data : nullptr;
}

// The panel keeps a copy because the buttons act on it later, when the caller's data may have
// changed. The confirmation box is closed since it may concern the previous player. As each
// refresh of the information tab comes through here, an open box also closes on a plain redraw.
void PlayerInfoPanel::SetData(const data::LookUpPlayerData& data) {
    KESTROW_PATCHABLE(PlayerInfoPanel, SetData, data);
    m_data = data;
    RefreshUI(*m_data);
    if (PersonalinfoMessagePanel* panel = messageBoxPanel.Get()) {
        panel->Hide();
    }
}

void PlayerInfoPanel::RefreshUI(const data::LookUpPlayerData& data) {
    engine::ui::SetText(winProbabilityNumber, framework::Format("{0:P2}", data.winRate));
    // Pairs each text with its number so one loop fills them all; the handles are held by pointer
    // and not copied.
    const std::pair<const engine::Handle<engine::ui::Text>*, std::int32_t> counts[] = {
        {&victoryNumber, data.winNum},
        {&killNumber, data.killNum},
        {&getMVPNumber, data.mvpNum},
        {&tripleKillNumber, data.tripleKillNum},
        {&quadraKillNumber, data.quadraKillNum},
        {&PentaKillNumber, data.pentaKillNum},
        {&legendaryKillNumber, data.godLikeNum},
    };
    for (const auto& [text, value] : counts) {
        engine::ui::SetText(*text, std::to_string(value));
    }
    // Player names are free text, and without escaping, markup in a name would be rendered as
    // formatting.
    engine::ui::SetText(playerName, app::EscapeRichText(data.name));
    engine::ui::SetText(
        playerLevel, framework::Format("{0}{1}", app::LT::GetText("GENRAL_PLAYER_LEVEL_COLON"), data.level));
    ProfileSprite(playerIcon, data.avatarIcon());
    engine::ui::SetText(playerID, framework::Format("ID:{0}", data.playerUID));
    engine::ui::SetText(seasonLevelName, data.levelData.name());
    // Below the top level the cups are shown against the next threshold, such as 1200/1300. At the
    // top there is no next threshold, so the cups stand alone.
    engine::ui::SetText(seasonLevelScore, data.levelData.isLevelMax()
                                              ? std::to_string(data.playerCups)
                                              : framework::Format("{0}/{1}", data.playerCups,
                                                                  data.levelData.nextSeasonLevelCups()));
    ProfileSprite(seasonLevelIcon, data.levelData.image());
    ProfileSprite(danIcon, data.levelData.groupLevelIcon());

    // The buttons follow from three facts. A stranger can be added or blocked, a friend only
    // blocked, and a blocked player only unblocked, even if also a friend. The own profile offers
    // neither adding nor blocking but shows the reward object. Without a FriendProxy another
    // player looks like a stranger, and the taps are then ignored.
    const bool own = data.isMainPlayer();
    const FriendProxy* service = friends();
    const bool isFriend = service != nullptr && service->GetFriend(data.playerUID) != nullptr;
    const bool blocked = OnBlackList(framework::ContextOf(*this), data.playerUID);
    ProfileShow(addFriendButton, !own && !isFriend && !blocked);
    ProfileShow(addToBlackListButton, !own && !blocked);
    ProfileShow(addToWriteList, blocked);
    ProfileShow(lookupRewardObj, own);
}

void PlayerInfoPanel::OnClickAddFriend() {
    KESTROW_PATCHABLE(PlayerInfoPanel, OnClickAddFriend);
    FriendProxy* service = friends();
    if (!m_data || service == nullptr) {
        return;
    }
    // The blacklist is read again here, as it may have changed since the buttons were drawn. For a
    // blocked player no request goes out yet: the confirmation panel opens, and its send button
    // does the rest.
    if (OnBlackList(framework::ContextOf(*this), m_data->playerUID)) {
        if (PersonalinfoMessagePanel* panel = messageBoxPanel.Get()) {
            panel->Show();
            panel->SetData(*m_data);
        }
        return;
    }
    service->AddFriend(m_data->playerUID, m_data->gameServerAddress);
}

// Only sends the request. The buttons change at the next RefreshUI, which reads the blacklist
// again.
void PlayerInfoPanel::OnClickAddToBlackList() {
    KESTROW_PATCHABLE(PlayerInfoPanel, OnClickAddToBlackList);
    if (FriendProxy* service = friends(); service != nullptr && m_data) {
        service->AddToBlackList(m_data->playerUID, m_data->gameServerAddress);
    }
}

void PlayerInfoPanel::OnClickAddToWriteList() {
    KESTROW_PATCHABLE(PlayerInfoPanel, OnClickAddToWriteList);
    if (FriendProxy* service = friends(); service != nullptr && m_data) {
        service->DeleteBlackListedPlayer(m_data->playerUID);
    }
}

// Passes on the panel's own copy, or null before any profile is shown, in which case nothing is
// sent.
void PlayerInfoPanel::OnClickSend() {
    KESTROW_PATCHABLE(PlayerInfoPanel, OnClickSend);
    if (PersonalinfoMessagePanel* panel = messageBoxPanel.Get()) {
        panel->SendInvititionInBlacklist(shown());
    }
}

void PlayerInfoPanel::OnClickCancel() {
    KESTROW_PATCHABLE(PlayerInfoPanel, OnClickCancel);
    if (PersonalinfoMessagePanel* panel = messageBoxPanel.Get()) {
        panel->Hide();
    }
}

// Only the own avatar leads on to the Avatar module; a tap on another player's does nothing.
void PlayerInfoPanel::OnClickAvatar() {
    KESTROW_PATCHABLE(PlayerInfoPanel, OnClickAvatar);
    if (m_data && m_data->isMainPlayer()) {
        if (auto* facade = framework::ContextOf(*this).registryOrNull()) {
            facade->ShowModule("Avatar");
        }
    }
}

// --- view ---

void PersonalInfoView::Awake() {
    app::View::Awake();
    if (ui::MenuPanel* tabs = menu.Get()) {
        // The index is stored before the refresh because RefreshUI chooses the panel from m_tab.
        tabs->SetOnSelect([this](int index) {
            m_tab = index;
            RefreshUI();
        });
    }
}

int PersonalInfoView::selectedTab() const {
    KESTROW_PATCHABLE(PersonalInfoView, selectedTab);
    return m_tab;
}

// On another player's profile RefreshUI turns the tab back to 0, so SelectTab(1) still ends on the
// information tab there. While data is awaited, the index is stored and nothing is drawn.
void PersonalInfoView::SelectTab(int index) {
    KESTROW_PATCHABLE(PersonalInfoView, SelectTab, index);
    m_tab = index;
    if (ui::MenuPanel* tabs = menu.Get()) {
        tabs->Select(index);
    }
    RefreshUI();
}

// Starts the waiting state and draws nothing. RefreshUI returns early until OnLookUpInfoReply
// clears the flag.
void PersonalInfoView::SetContent(bool mainPlayer) {
    KESTROW_PATCHABLE(PersonalInfoView, SetContent, mainPlayer);
    isMainPlayer = mainPlayer;
    isWaitData = true;
}

// Returns to the first tab without asking for a redraw; the look-up reply brings that.
void PersonalInfoView::ResetUI() {
    KESTROW_PATCHABLE(PersonalInfoView, ResetUI);
    m_tab = 0;
    if (ui::MenuPanel* tabs = menu.Get()) {
        tabs->Select(0);
    }
}

// While a reply is awaited both panels are hidden, so the last player's profile does not show
// under the new request.
void PersonalInfoView::OnRefresh() {
    if (isWaitData || !shownData) {
        ProfileShowPart(playerInfoPanel, false);
        ProfileShowPart(view, false);
        return;
    }
    RefreshUI();
}

void PersonalInfoView::RefreshUI() {
    KESTROW_PATCHABLE(PersonalInfoView, RefreshUI);
    if (isWaitData || !shownData) {
        return;
    }
    // Records are read from the own account, so another player's profile has one tab, and an index
    // left from an earlier view is reset.
    if (!isMainPlayer) {
        m_tab = 0;
    }
    if (ui::MenuPanel* tabs = menu.Get()) {
        std::vector<std::string> titles{app::LT::GetText("GENRAL_INFORMATION")};
        if (isMainPlayer) {
            titles.push_back(app::LT::GetText("GENRAL_RECORD"));
        }
        // The titles go in before the selection, since tab 1 exists only once the second title is
        // set.
        tabs->SetData(titles);
        tabs->Select(m_tab);
    }
    if (m_tab == 0) {
        ProfileShowPart(view, false);
        ProfileShowPart(playerInfoPanel, true);
        if (PlayerInfoPanel* panel = playerInfoPanel.Get()) {
            panel->SetData(*shownData);
        }
    } else {
        ProfileShowPart(playerInfoPanel, false);
        ProfileShowPart(view, true);
        if (RecordPanelView* records = view.Get()) {
            // The account must be handed over first, as SetContent reads the records through it.
            // SetContent also selects the first record and scrolls back, so each refresh of this
            // tab drops the player's choice of record.
            records->SetAccount(context().proxyHandle<MainPlayerProxy>());
            records->SetContent();
        }
    }
}

// --- module ---

void PersonalInfoModule::OnInit() {
    KESTROW_PATCHABLE(PersonalInfoModule, OnInit);
    StackMediator::OnInit();
    framework::IEventObserver* observer = eventObserver();
    observer->Register(names::FriendEvent::LOOK_UP_INFO_REPLY,
                       framework::Callback<>::Bind<&PersonalInfoModule::OnLookUpInfoReply>(this));
    observer->Register(names::Season::BATTLE_RECORD_REPLY,
                       framework::Callback<>::Bind<&PersonalInfoModule::OnBattleRecordReply>(this));
    observer->Register(names::HallPlayer::AVATAR_CHANGED,
                       framework::Callback<>::Bind<&PersonalInfoModule::OnAvatarChanged>(this));
    observer->Register(names::PersonalinfoEvent::REFRESH_UI,
                       framework::Callback<>::Bind<&PersonalInfoModule::OnDataChanged>(this));
}

std::int64_t PersonalInfoModule::requestedUID() const {
    KESTROW_PATCHABLE(PersonalInfoModule, requestedUID);
    return m_requestedUID;
}

void PersonalInfoModule::OnOpen(const framework::Body& data) {
    StackMediator::OnOpen(data);
    PersonalInfoView* view = innerView();
    FriendProxy* service = ProfileFriends(context());
    if (view == nullptr || service == nullptr) {
        return;
    }
    const data::IOwnAccount* account = data::OwnAccount();
    const std::int64_t ownUID = account != nullptr ? account->data().id() : 0;
    // The old profile is dropped before the new request, so OnRefresh has nothing stale to show.
    view->shownData.reset();
    // The pointer form of any_cast gives null instead of throwing when the body holds something
    // else, and the own profile is opened then. A body naming the own id also counts as the own
    // profile and gets the record tab.
    if (const auto* open = std::any_cast<OpenData>(&data)) {
        // The id is stored before the request goes out, because the reply handler compares against
        // it.
        m_requestedUID = open->playerUID;
        service->SendLookUpPlayerInfo(open->playerUID, open->gsAddress);
        view->SetContent(open->playerUID == ownUID);
    } else {
        m_requestedUID = ownUID;
        service->SendLookUpMainPlayerInfo();
        view->SetContent(true);
    }
    view->ResetUI();
}

void PersonalInfoModule::OnLookUpInfoReply() {
    KESTROW_PATCHABLE(PersonalInfoModule, OnLookUpInfoReply);
    PersonalInfoView* view = innerView();
    const FriendProxy* service = ProfileFriends(context());
    if (!IsActive() || view == nullptr || service == nullptr) {
        return;
    }
    // Another screen's look-up: not the profile this one asked for.
    if (service->lookupData().playerUID != m_requestedUID) {
        return;
    }
    // Copied, because FriendProxy holds one look-up result that another screen's request can
    // replace. The flag has to be cleared before the redraw, or OnRefresh would hide the panels
    // again.
    view->shownData = service->lookupData();
    view->isWaitData = false;
    view->Invalidate();
}

void PersonalInfoModule::OnBattleRecordReply() {
    KESTROW_PATCHABLE(PersonalInfoModule, OnBattleRecordReply);
    if (IsActive()) {
        Invalidate();
    }
}

// The profile copy stays the same, but the redraw reads friends and blacklist again, which brings
// the buttons up to date.
void PersonalInfoModule::OnDataChanged() {
    KESTROW_PATCHABLE(PersonalInfoModule, OnDataChanged);
    if (IsActive()) {
        Invalidate();
    }
}

// The avatar comes with the profile data, so the own profile is looked up again. The waiting flag
// is not set: the old profile stays visible until the reply replaces it.
void PersonalInfoModule::OnAvatarChanged() {
    KESTROW_PATCHABLE(PersonalInfoModule, OnAvatarChanged);
    PersonalInfoView* view = innerView();
    FriendProxy* service = ProfileFriends(context());
    if (view != nullptr && view->isMainPlayer && service != nullptr) {
        service->SendLookUpMainPlayerInfo();
    }
}

// Saves the record list's scroll position; the tab and the player are not part of the context.
framework::StackContextPtr PersonalInfoModule::GetContext() {
    KESTROW_PATCHABLE(PersonalInfoModule, GetContext);
    auto context = std::make_shared<PersonalInfoContext>();
    if (PersonalInfoView* view = innerView()) {
        if (RecordPanelView* records = view->view.Get()) {
            context->scrollPosition = records->scrollPosition();
        }
    }
    return context;
}

void PersonalInfoModule::SetContext(const framework::StackContextPtr& context) {
    KESTROW_PATCHABLE(PersonalInfoModule, SetContext, context);
    StackMediator::SetContext(context);
    PersonalInfoView* view = innerView();
    // The cast gives null both for an empty context and for one of another type; nothing is
    // restored then.
    const auto* saved = dynamic_cast<const PersonalInfoContext*>(context.get());
    if (view == nullptr || saved == nullptr) {
        return;
    }
    if (RecordPanelView* records = view->view.Get()) {
        records->SetScrollPosition(saved->scrollPosition);
    }
    view->InvalidateNow();
}

}  // namespace kestrow::hall
