#pragma once
// The friends screen (module "Friends"): the friends, the requests received or the black list of
// the friends service, with search, answers one by one or all at once, and the confirmation for
// a requester on the own black list. The report pop-up (module "Report") blocks a player: the
// protocol carries no report reasons, so it only adds the player to the black list and toasts
// once the server answered.

#include <array>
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
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "framework/text/Format.h"
#include "framework/ui/StackMediator.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/PersonalInfoModule.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"

namespace kestrow::hall {

enum class PanelState { friendsList = 0, friendsApplication = 1, blackList = 2 };

// Shows a toast from a text key: the failure look, or the normal one.
using SocialToast =
    std::function<void(std::string_view key, std::span<const framework::FormatArg> args, bool normal)>;

class FriendInfoItem final : public engine::Cloneable<FriendInfoItem, app::EventHandleItem> {
public:
    using FriendPtr = FriendProxy::FriendPtr;
    using Callback = std::function<void(const FriendPtr&)>;

    FriendInfoItem();

    engine::Handle<ui::Image> playerIcon;
    engine::Handle<engine::ui::Text> playerName;
    engine::Handle<engine::ui::Text> playerNameFix;
    engine::Handle<engine::ui::Text> playerLevel;
    engine::Handle<engine::ui::Text> playerDan;
    engine::Handle<ui::Image> danIcon;
    engine::Handle<engine::ui::Text> playerState;
    engine::Handle<ui::Image> stateImage;
    engine::Handle<engine::GameObject> refuseBG;
    engine::Handle<engine::GameObject> agreeBG;
    engine::Handle<engine::GameObject> deleteBtn;
    engine::Handle<engine::GameObject> chatBtn;
    engine::Handle<engine::GameObject> refuseBtn;
    engine::Handle<engine::GameObject> agreeBtn;
    engine::Handle<engine::GameObject> writeBtn;
    engine::Handle<ui::Image> danLevelGroup;

    Callback m_OnClickDeleteCallBack;
    Callback m_OnClickChatCallBack;
    Callback m_OnClickRefuseCallBack;
    Callback m_OnClickAgreeCallBack;
    Callback m_OnClickWriteListCallBack;
    Callback m_OnClickPlayerIconCallBack;
    // The service's object for the row's uid (refilled in place by the service).
    FriendPtr m_itemData;

    void SetData(const FriendPtr& itemData, PanelState state);
    void ShowButtons(PanelState state);
    void RefreshUI(const data::FriendData& data, bool isShowState);

private:
    void Call(const Callback& callback) const;
    // A button's answer: its callback with the row's friend.
    template <auto kCallback>
    void Answer() {
        Call(this->*kCallback);
    }
};

class FriendsLeftPanel final : public engine::Cloneable<FriendsLeftPanel> {
public:
    FriendsLeftPanel() = default;

    engine::Handle<engine::GameObject> listSelectedBg;
    engine::Handle<engine::GameObject> addFriendSelectedBg;
    engine::Handle<engine::GameObject> blackListSelectedBg;
    engine::Handle<engine::GameObject> listSelectHighLight;
    engine::Handle<engine::GameObject> addFriSelectHighLight;
    engine::Handle<engine::GameObject> blackListSelectHighLight;
    engine::Handle<engine::GameObject> friendListCommon;
    engine::Handle<engine::GameObject> friendListSelected;
    engine::Handle<engine::GameObject> friendApplicationCommon;
    engine::Handle<engine::GameObject> friendApplicationSelected;
    engine::Handle<engine::GameObject> blackListCommon;
    engine::Handle<engine::GameObject> blackListSelected;

    void ShowUI(PanelState state);
};

class FriendsBottomPanel final : public engine::Cloneable<FriendsBottomPanel> {
public:
    FriendsBottomPanel() = default;

    engine::Handle<engine::ui::InputField> input;
    engine::Handle<engine::GameObject> signImage;
    engine::Handle<engine::GameObject> signBG;
    engine::Handle<engine::GameObject> searchBtn;
    engine::Handle<engine::GameObject> refuseBtn;
    engine::Handle<engine::GameObject> agreeBtn;

    void ShowButtons(bool answers);

protected:
    void Update() override;
};

// The confirmation for a request from a player on the own black list.
class FriendsMessagePanel final : public engine::Cloneable<FriendsMessagePanel, PersonalinfoMessagePanel> {
public:
    FriendsMessagePanel() = default;

    FriendProxy::FriendPtr FriendData;

    void OnAgree();
    void OnRefuse();
};

class FriendsView final : public engine::Cloneable<FriendsView, app::View> {
public:
    using FriendPtr = FriendProxy::FriendPtr;

    FriendsView() { KESTROW_PATCHABLE_CONSTRUCTOR(FriendsView); }

    PanelState state = PanelState::friendsList;
    engine::Handle<ui::ListLayoutGroup> playerListGroup;
    engine::Handle<FriendsBottomPanel> bottomPanel;
    engine::Handle<FriendsLeftPanel> leftPanel;
    engine::Handle<engine::ui::Text> friendsNumber;
    engine::Handle<engine::ui::Text> myID;
    engine::Handle<engine::GameObject> noFriendHint;
    engine::Handle<engine::ui::Text> noFriend;
    engine::Handle<engine::ui::Text> tipsText;
    engine::Handle<FriendsMessagePanel> messageBoxFriends;

    FriendProxy* friends() const;
    void SetContent(PanelState toShow);
    // The rows of the tab last drawn, in the service's order.
    const std::vector<FriendPtr>& shownRows() const;

    void OnClickDelete(const FriendPtr& row);
    void OnClickChat(const FriendPtr& row);
    void OnClickPlayerIcon(const FriendPtr& row);
    void OnClickAgreeFriend(const FriendPtr& row);
    void OnClickRefuseFriend(const FriendPtr& row);
    void OnClickDeleteBlackListedPlayer(const FriendPtr& row);

    SocialToast showToast;

protected:
    void OnRefresh() override;

private:
    void BindRow(FriendInfoItem& item, const FriendPtr& row);
    std::vector<FriendPtr> m_rows;
};

class FriendsModule final : public framework::StackMediator<FriendsView> {
public:
    static constexpr std::string_view kModuleId = "Friends";

    explicit FriendsModule(FriendsView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(FriendsModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<FriendsView>, OnInit)
    void OnClickList();
    void OnClickApplication();
    void OnClickBlackList();
    void OnClickSearch();
    void OnClickAgreeAll();
    void OnClickRefuseAll();
    void OnClickAgreeFriendInBlacklist();
    void OnClickRefuseFriendInBlacklist();
    void OnClickClose();
    void OnSearchFriend(const message::SearchFriendReply& reply);
    void OnAgreeAllFriendAdd(const message::AgreeAllFriendAddReply& reply);

    // By default the scene's toast; tests record.
    SocialToast showToast;

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void RefreshIfOpen();
    void ToastKey(std::string_view key, std::span<const framework::FormatArg> args = {},
                  bool normal = false) const;
};

class ReportView final : public engine::Cloneable<ReportView, app::View> {
public:
    ReportView() { KESTROW_PATCHABLE_CONSTRUCTOR(ReportView); }

    std::vector<engine::Handle<engine::ui::Toggle>> toggles;
};

class ReportModule final : public framework::UIMediator<ReportView> {
public:
    static constexpr std::string_view kModuleId = "Report";
    // The toast once the server blocked the player.
    static constexpr std::string_view kBlockedKey = "REPORT_PLAYER_BLOCKED";

    struct OpenData {
        std::int64_t playerUID = 0;
        std::string gameServerId;
    };

    explicit ReportModule(ReportView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(ReportModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<ReportView>, OnInit)
    void OnClickReport();
    void OnClickClose();
    // The player of the open pop-up, none without valid open data.
    const std::optional<OpenData>& player() const;

    SocialToast showToast;

protected:
    void OnOpen(const framework::Body& data) override;
    void OnClosed() override;

private:
    std::optional<OpenData> m_player;
    // The players blocked by a report and not yet answered: the toast waits for the reply.
    std::vector<std::int64_t> m_awaited;
};

}  // namespace kestrow::hall
