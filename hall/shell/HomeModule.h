#pragma once
// The home screen (module "Home"): the bottom screen of the hall's navigation stack with the
// entries to quick battle, missions, rankings, options, the shop, chat and the challenge chest,
// the can-upgrade tags, the locked functions' entries and the seven-day bonus. Every opening runs
// the home pop-up queue and plays the last battle's currency fly-in once.

#include <functional>
#include <string_view>
#include <vector>

#include "app/modules/View.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/ui/StackMediator.h"
#include "hall/shell/FunctionUnlockModule.h"
#include "hall/shell/OpenModuleChecker.h"
#include "hall/shell/TutorialMissionItem.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/GridLayoutGroupNew.h"

namespace kestrow::data {
class ShopGoodsData;
}

namespace kestrow::hall {

class HomeView final : public engine::Cloneable<HomeView, app::View> {
public:
    HomeView() { KESTROW_PATCHABLE_CONSTRUCTOR(HomeView); }

    engine::Handle<engine::GameObject> missionObj;
    engine::Handle<engine::GameObject> rankObj;
    engine::Handle<engine::GameObject> loginBonusObj;
    engine::Handle<engine::GameObject> sevenDaysBonusObj;
    engine::Handle<engine::GameObject> sevenDaysBonusEffectObj;
    // The event entry shows as locked until its function opens.
    engine::Handle<LockButtonView> activityLock;
    engine::Handle<engine::GameObject> professionTagUp;
    engine::Handle<engine::GameObject> storageTagUp;
    engine::Handle<engine::ui::Text> chatTips;
    engine::Handle<engine::GameObject> chatObj;
    engine::Handle<engine::GameObject> taskMenu;
    engine::Handle<engine::ui::RectTransform> scrollRectTransform;
    engine::Handle<engine::ui::RectTransform> titleParent;
    std::vector<engine::Handle<engine::GameObject>> tutorialMissionUnlockObjs;
    engine::Handle<ui::GridLayoutGroupNew> tutorialMissionGroup;
    // The final mission's row, with the chain's progress.
    engine::Handle<TutorialMissionItem> rewardItem;

    // Rebuilds the tutorial mission panel alone.
    void OnRefreshTutorialMission();
    // The panel shows while tutorial missions are left and nothing closes the tutorial.
    bool ShowsTutorialMissions() const;

protected:
    void OnRefresh() override;

private:
    void SetTutorialMissionGroup();
    void RefreshTutorialTitlePos();
};

class HomeModule final : public framework::StackMediator<HomeView> {
public:
    explicit HomeModule(HomeView* view);

    // Toasts go here; by default to the scene's toast.
    void SetToast(std::function<void(std::string_view text)> toast);

    void OnInit() override;
    KESTROW_BASE_CALL(framework::StackMediator<HomeView>, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::StackMediator<HomeView>, OnDestroy)

    void RefreshAll();
    void OnRefreshTutorialMission();

    void OnClickBattle();
    void OnClickMission();
    void OnClickRank();
    void OnClickActivity();
    void OnClickSetUp();
    void OnClickShop();
    void OnClickChat();
    void OnClickChallengeChest();

    // The pop-up queue run on every opening.
    OpenModuleChecker& openModuleChecker() {
        KESTROW_PATCHABLE(HomeModule, openModuleChecker);
        return m_openModuleChecker;
    }
    // The challenge chest's offer whose price the chest shows: the metal goods of the challenge
    // shop that the metal quota names; null when the shop holds no such goods.
    const data::ShopGoodsData* ChallengeChestGoods() const;

    static constexpr std::string_view kBattleInPartyKey = "MESSAGE_GROUP_BATTLE_DES";
    static constexpr std::string_view kComingSoonKey = "GENRAL_COMEING_SOON";

protected:
    void OnOpen(const framework::Body& data) override;

private:
    void Toast(std::string_view text) const;

    OpenModuleChecker m_openModuleChecker;
    std::function<void(std::string_view)> m_toast;
};

}  // namespace kestrow::hall
