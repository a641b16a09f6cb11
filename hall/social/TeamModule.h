#pragma once
// The party screens over the team proxy: the team screen (module "Team": up to four member slots
// with models and state badges, a foldable panel of friends to invite, start for the organiser and
// ready or cancel-ready for a member, leave, and a squad preview of the own slot only) and the
// invitation pop-up (module "TeamInvite": who invited the player and the time left to answer).
// Player names pass the rich-text escape before they are shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "data/social/SocialData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "framework/text/Format.h"
#include "framework/ui/StackMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"
#include "ui/UIModel.h"
#include "ui/UIText.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/SelectableBox.h"

namespace kestrow::hall {

class TeamProxy;
class FriendProxy;

// One member slot.
class TeamPlayerItem final : public engine::Cloneable<TeamPlayerItem> {
public:
    // The badges of stateRadio.
    enum Badge { Organiser = 0, WaitingToJoin = 1, NotReady = 2, Ready = 3, Offline = 4 };
    // The actions of the member menu.
    enum Action { Info = 1, AddFriend = 2, TransferLeader = 3, Remove = 4 };
    static constexpr std::string_view kFloorReady = "team_group_player_floor_circle_ready";
    static constexpr std::string_view kFloorNotReady = "team_group_player_floor_circle_not_ready";

    TeamPlayerItem() = default;

    engine::Handle<ui::SelectableBox> selectableBox;
    engine::Handle<ui::Image> floorCircle;
    engine::Handle<engine::GameObject> organiserTag;
    engine::Handle<ui::Image> danImage;
    engine::Handle<ui::UIModel> model;
    engine::Handle<engine::GameObject> wait4JoinInEffect;
    engine::Handle<ui::RadioObjects> stateRadio;

    // Draws the member after `delaySet` seconds (0: at the next tween update).
    void SetData(const data::TeamPlayerData& data, float delaySet);
    void RefreshUI();
    void Hide();
    void OnClickItem(int id);
    // The member drawn, or null.
    const data::TeamPlayerData* member() const { return m_data ? &*m_data : nullptr; }
    // The badge shown last.
    int badge() const { return m_badge; }
    // The menu entries offered last, in order (empty for the own slot or a member not joined).
    const std::vector<int>& actions() const { return m_actions; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void CancelTimer();

    std::optional<data::TeamPlayerData> m_data;
    int m_badge{-1};
    std::vector<int> m_actions;
    // Names the pending draw: a later SetData or Hide drops an earlier one.
    int m_timerGeneration{0};
};

// One friend row of the panel.
class TeamFriendListItem final : public engine::Cloneable<TeamFriendListItem, app::EventHandleItem> {
public:
    using Callback = std::function<void(const data::FriendData&)>;
    // What the row shows.
    enum class State { Offline, InTeam, Invited, Invitable };

    TeamFriendListItem();

    engine::Handle<ui::Text> playerName;
    engine::Handle<engine::GameObject> addBtn;
    engine::Handle<engine::ui::Text> alreadyInvited;
    engine::Handle<engine::GameObject> addIcon;
    engine::Handle<engine::GameObject> selectBorder;
    engine::Handle<ui::Image> seaonLevelIcon;
    engine::Handle<engine::GameObject> offlineTag;
    engine::Handle<engine::GameObject> inTeamTag;

    void SetData(const data::FriendData& data, bool isSelected, Callback onAddCallback,
                 Callback onSelectCallback);
    void UpdateState();
    State state() const {
        KESTROW_PATCHABLE(TeamFriendListItem, state);
        return m_state;
    }

protected:
    // Every tenth frame while it holds a friend.
    void Update() override;

private:
    void OnClickAdd();
    void OnClickSelect();

    std::optional<data::FriendData> m_data;
    Callback m_onAdd;
    Callback m_onSelect;
    State m_state{State::Invitable};
};

class TeamFriendPanel final : public engine::Cloneable<TeamFriendPanel, app::EventHandleItem> {
public:
    static constexpr std::string_view kIconFolded = "team_group_icon_friend_window";
    static constexpr std::string_view kIconOpen = "team_group_friend_panel_fold";

    TeamFriendPanel();

    engine::Handle<engine::GameObject> fadeGroup;
    engine::Handle<ui::Image> friendFoldTagIcon;
    engine::Handle<engine::GameObject> friendListViewObj;
    engine::Handle<engine::GameObject> friendInviteTitleObj;
    engine::Handle<engine::GameObject> noFriendHintObj;
    engine::Handle<ui::ListLayoutGroup> friendList;

    void SetPanelInfo();
    void SetFoldIcon();
    void Refresh();
    void Show();
    void Hide();
    void OnClickFold();
    void OnClickFriendInvite(const data::FriendData& friendData);
    void OnClickFriendSelect(const data::FriendData& friendData);
    bool isFold() const {
        KESTROW_PATCHABLE(TeamFriendPanel, isFold);
        return m_isFold;
    }
    std::int64_t selectedFriendUID() const {
        KESTROW_PATCHABLE(TeamFriendPanel, selectedFriendUID);
        return m_selectedFriendUID;
    }

private:
    bool m_isFold{false};
    std::int64_t m_selectedFriendUID{-1};
};

class TeamView final : public engine::Cloneable<TeamView, app::View> {
public:
    // The radio sets of the action button.
    enum Buttons { Start = 0, ReadyButton = 1, CancelReady = 2 };
    static constexpr float kDelayAfterPreview = 0.3f;

    TeamView() { KESTROW_PATCHABLE_CONSTRUCTOR(TeamView); }

    engine::Handle<ui::RadioObjects> btnStartRaido;
    engine::Handle<engine::GameObject> leaveBtn;
    std::vector<engine::Handle<TeamPlayerItem>> teamPlayers;
    engine::Handle<TeamFriendPanel> friendPanel;
    int backgroundMoveDist = 100;

    void ResetUI();
    void SetPreview(bool isShow);
    void SetPlayers();
    void SetButtons();
    bool isShowPreview() const {
        KESTROW_PATCHABLE(TeamView, isShowPreview);
        return m_isShowPreview;
    }
    bool needDelaySet() const {
        KESTROW_PATCHABLE(TeamView, needDelaySet);
        return m_needDelaySet;
    }
    // The action button's set shown last.
    int buttons() const {
        KESTROW_PATCHABLE(TeamView, buttons);
        return m_buttons;
    }

protected:
    void OnRefresh() override;

private:
    bool m_isShowPreview{false};
    bool m_needDelaySet{false};
    int m_buttons{Start};
};

class TeamModule final : public framework::StackMediator<TeamView> {
public:
    static constexpr std::string_view kModuleId = "Team";

    explicit TeamModule(TeamView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TeamModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<TeamView>, OnInit)
    void OnDataChanged();
    void OnLeaveTeam();
    void OnBeKickOut(const data::TeamPlayerData& data);
    void OnClickReady();
    void OnClickCancelReady();
    void OnClickLeave();
    void OnClickStart();
    void OnClickSquadPreviewOpen();
    void OnClickSquadPreviewClose();
    // The start checks in order, each failure a toast; then the match.
    void CheckAndBeginMatch();
    // Toasts (the text's key) through this instead of the toast popup (tests).
    void SetToast(std::function<void(std::string_view key)> toast);

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    void Toast(std::string_view key, std::span<const framework::FormatArg> args = {}) const;
    std::function<void(std::string_view)> m_toast;
};

class TeamInviteView final : public engine::Cloneable<TeamInviteView, app::View> {
public:
    TeamInviteView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(TeamInviteView);
    }

    engine::Handle<ui::Text> invitingName;
    engine::Handle<engine::ui::Text> timeRemain;

protected:
    void OnRefresh() override;
    void OnUpdate() override;
};

class TeamInviteModule final : public framework::UIMediator<TeamInviteView> {
public:
    static constexpr std::string_view kModuleId = "TeamInvite";

    explicit TeamInviteModule(TeamInviteView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(TeamInviteModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<TeamInviteView>, OnInit)
    void OnClickAgree();
    void OnClickRefuse();
    void OnRefuseInvite();
    void OnAgreeInvite();
};

}  // namespace kestrow::hall
