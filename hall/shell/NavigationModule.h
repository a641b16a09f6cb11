#pragma once
// The top bar over every hall screen (module "Navigation", not a stack screen): the player's
// avatar, name and military level, the metal quota with its refill countdown, the back, battle,
// currency and menu buttons. It follows the navigation stack: the back button takes the home
// look on home, and the whole bar hides on the full-screen result, reward and editor screens.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/modules/View.h"
#include "data/season/SeasonServices.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/Fade.h"
#include "ui/Radio.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class NavigationView final : public engine::Cloneable<NavigationView, app::View> {
public:
    NavigationView() { KESTROW_PATCHABLE_CONSTRUCTOR(NavigationView); }

    engine::Handle<ui::FadeGroup> fadeGroup;
    engine::Handle<ui::RadioBase> backRadio;  // 0 on home, 1 elsewhere
    engine::Handle<ui::FadeGroup> menuFadeGroup;
    engine::Handle<ui::Image> playerIcon;
    engine::Handle<engine::ui::Text> playerName;
    engine::Handle<engine::ui::Text> playerLevel;
    engine::Handle<ui::Image> playerLevelIcon;
    engine::Handle<engine::GameObject> metalGo;
    engine::Handle<engine::ui::Text> metalQuota;
    engine::Handle<engine::GameObject> metalTipsObj;
    engine::Handle<engine::ui::Text> metalTips;
    engine::Handle<engine::GameObject> militaryEffextObj;
    // The season rank bonus entry: its object carries the component of data/'s entry face.
    engine::Handle<engine::GameObject> seasonRankBonus;
    bool isShowMenuCotent{false};

    // The screen on top of the navigation stack; empty when none.
    std::string topModule() const;
    void HideMenu();
    void HideMenuNow();
    void SwitchMenuContent();

    // The season rank bonus entry's face on its object; null without one. Within the call.
    data::ISeasonRankBonusEntry* seasonRankBonusEntry() const;

    // The screens the bar hides behind.
    static bool HidesBar(std::string_view module);

protected:
    void OnRefresh() override;
    void OnUpdate() override;

private:
    void SetPlayerInfo();
    void SetBackButton(const std::string& top);
    void SetShowHide(const std::string& top);

    // The countdown text is rebuilt only when its whole seconds change.
    std::int64_t m_shownRefillSeconds{-1};
    std::int32_t m_shownRecovery{-1};
    std::string m_refillText;  // its room is kept from one second to the next
};

class NavigationModule final : public framework::UIMediator<NavigationView> {
public:
    explicit NavigationModule(NavigationView* view);

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<NavigationView>, OnInit)

    void OnModulePushed(const framework::Body& body);
    void OnDataChanged();
    void OnOpenSetEffect();
    void OnCloseSetEffect();

    void OnClickBack();
    void OnClickBattle();
    void OnClickFund();
    void OnClickDiamond();
    void OnClickMenu();
    void OnClickSetting();
    void OnClickMail();
    void OnClickAnnounce();
    void OnClickPersonalInfo();

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void HideMenuAndShow(std::string_view module);
};

}  // namespace kestrow::hall
