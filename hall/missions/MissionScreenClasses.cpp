// The screens of this area as the module catalogue names them, and the fields their templates set.
#include "app/modules/ModuleClasses.h"
#include "engine/templates/TemplateTypes.h"
#include "hall/missions/BonusModules.h"
#include "hall/missions/DailyMissionModule.h"
#include "hall/missions/LookupRewardModule.h"
#include "hall/missions/MilitaryLevelPanel.h"
#include "hall/missions/MilitaryLevelupModule.h"
#include "hall/missions/MissionsSetup.h"
#include "hall/missions/PlayerMilitaryRankModule.h"
#include "hall/missions/SeasonScreens.h"

namespace kestrow::hall {

void AddMissionScreenClasses(app::ModuleClassTable& classes) {
    classes.AddView<DailyMissionView>("DailyMissionView");
    classes.AddMediator<DailyMissionModule, DailyMissionView>("DailyMissionModule");
    classes.AddView<LoginBonusView>("LoginBonusView");
    classes.AddMediator<LoginBonusModule, LoginBonusView>("LoginBonusModule");
    classes.AddView<SevenDaysBonusView>("SevenDaysBonusView");
    classes.AddMediator<SevenDaysBonusModule, SevenDaysBonusView>("SevenDaysBonusModule");
    classes.AddView<SeasonRankBonusView>("SeasonRankBonusView");
    classes.AddMediator<SeasonRankBonusModule, SeasonRankBonusView>("SeasonRankBonusModule");
    classes.AddView<SeasonRewardsView>("SeasonRewardsView");
    classes.AddMediator<SeasonRewardsModule, SeasonRewardsView>("SeasonRewardsModule");
    classes.AddView<MilitaryLevelupView>("MilitaryLevelupView");
    classes.AddMediator<MilitaryLevelupModule, MilitaryLevelupView>("MilitaryLevelupModule");
    classes.AddView<PlayerMilitaryRankView>("PlayerMilitaryRankView");
    classes.AddMediator<PlayerMilitaryRankModule, PlayerMilitaryRankView>("PlayerMilitaryRankModule");
    classes.AddView<LookupRewardView>("LookupRewardView");
    classes.AddMediator<LookupRewardModule, LookupRewardView>("LookupRewardModule");
}

void RegisterMissionTemplateTypes(engine::templates::TemplateTypes& types) {
    // Cells copied by their lists: a copy's references must name its own parts.
    types.Add<MilitaryChestItem>("MilitaryChestItem")
        .Field("chestImage", &MilitaryChestItem::chestImage)
        .Field("openedImage", &MilitaryChestItem::openedImage)
        .Field("needExp", &MilitaryChestItem::needExp)
        .Field("canReceiveEffectObj", &MilitaryChestItem::canReceiveEffectObj);
    types.Add<ResourceApproachItem>("ResourceApproachItem")
        .Field("text", &ResourceApproachItem::text)
        .Field("icon", &ResourceApproachItem::icon);
    types.Add<DailyMissionView>("DailyMissionView")
        .Field("missionLayoutGroup", &DailyMissionView::missionLayoutGroup)
        .Field("remainingRefreshTimesText", &DailyMissionView::remainingRefreshTimesText)
        .Field("collectedStarCountText", &DailyMissionView::collectedStarCountText)
        .Field("cumulativeStarAwardText", &DailyMissionView::cumulativeStarAwardText)
        .Field("weeklyRefreshStar", &DailyMissionView::weeklyRefreshStar)
        .Field("progress", &DailyMissionView::progress);
    types.Add<LoginBonusView>("LoginBonusView")
        .Field("listGroup", &LoginBonusView::listGroup)
        .Field("nextDayLeft", &LoginBonusView::nextDayLeft);
    types.Add<SevenDaysBonusView>("SevenDaysBonusView");
    types.Add<SeasonRankBonusView>("SeasonRankBonusView")
        .Field("seasonRankGroup", &SeasonRankBonusView::seasonRankGroup)
        .Field("seasonTime", &SeasonRankBonusView::seasonTime);
    types.Add<SeasonRewardsView>("SeasonRewardsView")
        .Field("rewardsGroup", &SeasonRewardsView::rewardsGroup)
        .Field("resetNum", &SeasonRewardsView::resetNum)
        .Field("danName", &SeasonRewardsView::danName);
    types.Add<MilitaryLevelupView>("MilitaryLevelupView")
        .Field("levelName", &MilitaryLevelupView::levelName)
        .Field("lastLevelName", &MilitaryLevelupView::lastLevelName);
    types.Add<PlayerMilitaryRankView>("PlayerMilitaryRankView")
        .Field("militaryLevels", &PlayerMilitaryRankView::militaryLevels);
    types.Add<LookupRewardView>("LookupRewardView")
        .Field("danGroup", &LookupRewardView::danGroup);
}

}  // namespace kestrow::hall
