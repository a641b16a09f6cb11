#pragma once
// The profile screen (module "PersonalInfo"): one player's name, id, level, avatar, dan and
// battle statistics, the friend and black-list buttons, and for the own account the battle
// records tab. Each screen keeps its own copy of the profile it asked for: a look-up answered for
// another uid (another screen's) leaves it alone.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "data/account/AvatarData.h"
#include "data/battle/RecordData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackEvent.h"
#include "framework/ui/StackMediator.h"
#include "hall/social/FriendProxy.h"
#include "hall/social/ShowBattleInfoPanel.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"
#include "ui/layouts/ListLayoutGroup.h"
#include "ui/widgets/MenuPanel.h"

namespace kestrow::hall {

class MainPlayerProxy;

// One past battle of the records tab.
class RecordItem final : public engine::Cloneable<RecordItem, app::EventHandleItem> {
public:
    using ClickCallback = std::function<void(const data::RecordBattleData&)>;
    static constexpr int kSelectedFontSize = 60;
    static constexpr int kNormalFontSize = 48;

    RecordItem() { KESTROW_PATCHABLE_CONSTRUCTOR(RecordItem); }

    engine::Handle<engine::GameObject> selected;
    engine::Handle<engine::GameObject> winObj;
    engine::Handle<engine::GameObject> loseObj;
    engine::Handle<engine::GameObject> drawObj;
    engine::Handle<engine::ui::Text> normalState;
    engine::Handle<engine::ui::Text> selectedState;
    engine::Handle<engine::ui::Text> dateText;
    engine::Handle<ui::Image> dot;
    engine::Handle<ui::Image> itemLine;

    // The battle time in local time, "yyyy/MM/dd HH:mm:ss".
    static std::string DateOf(const data::RecordBattleData& data);
    // The result key of a state; empty for a value that is no state.
    static std::string_view StateKey(data::EWinState state);
    void SetData(const data::RecordBattleData& data, bool isSelected, ClickCallback onClickItemCallBack);
    void RefreshState(bool isSelected, data::EWinState state);
    void ShowText(bool isShow);
    const data::RecordBattleData* iData() const;

protected:
    void Awake() override;

private:
    const data::RecordBattleData* m_data{nullptr};
};

// The records tab: the own battles newest first, the selected one marked.
class RecordPanelView final : public engine::Cloneable<RecordPanelView> {
public:
    RecordPanelView() { KESTROW_PATCHABLE_CONSTRUCTOR(RecordPanelView); }

    // The selected battle's detail.
    engine::Handle<ShowBattleInfoPanel> battleInfoPanel;
    engine::Handle<ui::ListLayoutGroup> battles;

    // Whose battles the tab lists; the profile screen hands its client's account in.
    void SetAccount(std::weak_ptr<const MainPlayerProxy> account);
    const data::RecordData* sData() const;
    float scrollPosition() const;
    void SetScrollPosition(float position);
    const data::RecordBattleData* selectedData() const;
    void SetContent();
    void ResetContent();
    void OnClickItem(const data::RecordBattleData& data);
    void RefreshUI();

private:
    const data::RecordBattleData* m_selectedData{nullptr};
    std::weak_ptr<const MainPlayerProxy> m_account;
};

// The confirmation of a friend request to a player on the own black list.
class PersonalinfoMessagePanel : public engine::Cloneable<PersonalinfoMessagePanel> {
public:
    PersonalinfoMessagePanel() {}

    bool isAgree = true;
    engine::Handle<engine::ui::Toggle> agreeToggle;

    virtual void SetData(const data::LookUpPlayerData& data);
    void SendInvititionInBlacklist(const data::LookUpPlayerData* data);
    virtual void Hide();
    virtual void Show();
    bool agreeOn() const;

protected:
    void Awake() override;

    std::optional<data::LookUpPlayerData> m_data;
};

class PlayerInfoPanel final : public engine::Cloneable<PlayerInfoPanel, app::EventHandleItem> {
public:
    PlayerInfoPanel() { KESTROW_PATCHABLE_CONSTRUCTOR(PlayerInfoPanel); }

    engine::Handle<engine::ui::Text> winProbabilityNumber, victoryNumber, killNumber, getMVPNumber,
        tripleKillNumber, quadraKillNumber, PentaKillNumber, legendaryKillNumber, playerName, playerLevel,
        playerID, seasonLevelName, seasonLevelScore;
    engine::Handle<ui::Image> playerIcon, danIcon, seasonLevelIcon;
    engine::Handle<engine::GameObject> lookupRewardObj;
    engine::Handle<engine::GameObject> addFriendButton, addToBlackListButton, addToWriteList;
    engine::Handle<PersonalinfoMessagePanel> messageBoxPanel;

    FriendProxy* friends() const;
    void SetData(const data::LookUpPlayerData& data);
    void OnClickAddFriend();
    void OnClickAddToBlackList();
    void OnClickAddToWriteList();
    void OnClickSend();
    void OnClickCancel();
    void OnClickAvatar();
    const data::LookUpPlayerData* shown() const;

protected:
    void Awake() override;

private:
    void RefreshUI(const data::LookUpPlayerData& data);

    std::optional<data::LookUpPlayerData> m_data;
};

class PersonalInfoView final : public engine::Cloneable<PersonalInfoView, app::View> {
public:
    PersonalInfoView() { KESTROW_PATCHABLE_CONSTRUCTOR(PersonalInfoView); }

    engine::Handle<PlayerInfoPanel> playerInfoPanel;
    engine::Handle<ui::MenuPanel> menu;
    engine::Handle<RecordPanelView> view;
    bool isMainPlayer{false};
    bool isWaitData{false};
    // The profile this screen shows: its own copy.
    std::optional<data::LookUpPlayerData> shownData;

    void SetContent(bool mainPlayer);
    void ResetUI();
    void RefreshUI();
    int selectedTab() const;
    void SelectTab(int index);

protected:
    void Awake() override;
    void OnRefresh() override;

private:
    int m_tab{0};
};

class PersonalInfoModule final : public framework::StackMediator<PersonalInfoView> {
public:
    static constexpr std::string_view kModuleId = "PersonalInfo";

    struct OpenData {
        std::int64_t playerUID = 0;
        std::string gsAddress;
    };
    struct PersonalInfoContext final : framework::StackContext {
        float scrollPosition = 1.0f;
    };

    explicit PersonalInfoModule(PersonalInfoView* view) : StackMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(PersonalInfoModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<PersonalInfoView>, OnInit)
    void OnLookUpInfoReply();
    void OnBattleRecordReply();
    void OnAvatarChanged();
    void OnDataChanged();
    // The uid this screen waits for, 0 when it waits for none.
    std::int64_t requestedUID() const;
    framework::StackContextPtr GetContext() override;
    KESTROW_BASE_CALL(framework::StackMediator<PersonalInfoView>, GetContext)
    void SetContext(const framework::StackContextPtr& context) override;
    KESTROW_BASE_CALL(framework::StackMediator<PersonalInfoView>, SetContext)

protected:
    void OnOpen(const framework::Body& data) override;

private:
    std::int64_t m_requestedUID = 0;
};

}  // namespace kestrow::hall
