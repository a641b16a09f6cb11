/*
 * Tells the player about a newly reached level and records that it was seen. A closing reward
 * dialog or chest screen leads to CheckAndAutoOpen, which shows the module when CheckNeedOpen
 * finds the current level above the last acknowledged one. The view redraws from the account data
 * held by MainPlayerProxy, and closing writes the current level back, which ends the cycle.
 */
#include "hall/missions/MilitaryLevelupModule.h"

#include "app/text/LT.h"
#include "framework/registry/GameFacade.h"
#include "framework/ui/StackProxy.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::hall {
namespace {

constexpr std::string_view kRewardDialogID = "RewardDialog";
constexpr std::string_view kOpenChestID = "OpenChest";

MainPlayerProxy* LevelupPlayer(const framework::Context& context) {
    return context.proxy<MainPlayerProxy>();
}

}  // namespace

void MilitaryDesItem::SetData(const std::string& key) {
    screen::Text(des, app::LT::GetText(key));
}

LevelPtr MilitaryLevelupView::levelData() const {
    KESTROW_PATCHABLE(MilitaryLevelupView, levelData);
    MainPlayerProxy* player = LevelupPlayer(context());
    return player != nullptr ? player->GetLevelData(player->data().level()) : nullptr;
}

void MilitaryLevelupView::OnRefresh() {
    RefreshUI();
}

void MilitaryLevelupView::RefreshUI() {
    KESTROW_PATCHABLE(MilitaryLevelupView, RefreshUI);
    const LevelPtr current = levelData();
    MainPlayerProxy* player = LevelupPlayer(context());
    // A missing level row or a missing player proxy leaves the captions as they were.
    if (!current || player == nullptr) {
        return;
    }
    const std::string name = current->name();
    screen::Text(curLevelName, name);
    screen::Text(levelName, name);
    if (ui::UIRepeat* repeat = stars.Get()) {
        repeat->SetRepeatCount(current->stars());
    }
    // Still the older level at this point, because OnClosed moves it once the pop-up goes away.
    screen::Text(lastLevelName, player->lastLevelData().name());
    if (ui::GridLayoutGroup* grid = unlockDes.Get()) {
        grid->SetData<MilitaryDesItem>(
            &current->levelUpDesList(),
            [](int, MilitaryDesItem& item, const std::string& key) { item.SetData(key); });
    }
}

void MilitaryLevelupModule::OnInit() {
    KESTROW_PATCHABLE(MilitaryLevelupModule, OnInit);
    UIMediator::OnInit();
    // A reward display closing in the hall may have lifted the level.
    eventObserver()->RegisterT<std::string>(
        framework::ModuleEvent::Close, framework::Callback<const std::string&>([this](const std::string& id) {
            if (id == kRewardDialogID || id == kOpenChestID) {
                CheckAndAutoOpen();
            }
        }));
}

void MilitaryLevelupModule::OnClosed() {
    if (MainPlayerProxy* player = LevelupPlayer(context())) {
        // Without this the next closing dialog would open the pop-up again for the same level.
        player->SetLastLevel(player->data().level());
    }
    UIMediator::OnClosed();
}

bool MilitaryLevelupModule::CheckNeedOpen() const {
    KESTROW_PATCHABLE(MilitaryLevelupModule, CheckNeedOpen);
    MainPlayerProxy* player = LevelupPlayer(context());
    // Acknowledged 4 with current 5 goes on, 5 with 5 stops. A jump from 4 to 7 gives one pop-up,
    // since closing records 7.
    if (player == nullptr || !player->isInHall() ||
        player->lastLevelData().level() >= player->data().level()) {
        return false;
    }
    const auto* stack = context().proxy<framework::StackProxy>();
    // With no stack proxy there is no chest screen to wait for, so the pop-up counts as due.
    return stack == nullptr || stack->GetTopModule() != kOpenChestID;
}

void MilitaryLevelupModule::CheckAndAutoOpen() {
    KESTROW_PATCHABLE(MilitaryLevelupModule, CheckAndAutoOpen);
    if (!CheckNeedOpen()) {
        return;
    }
    if (framework::GameFacade* facade = context().registryOrNull()) {
        facade->ShowModule(std::string(kModuleID));
    }
}

}  // namespace kestrow::hall
