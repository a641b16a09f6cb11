// The classes of the battle's end screen and the two result screens.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/BattleEndModule.h"
#include "battle/hud/BattleResultRankModule.h"
#include "battle/hud/BattleResultRewardModule.h"
#include "battle/hud/HudClasses.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

// Lists the three screens, each with a module of its own. The panels, rows and items shown on them
// are not views here and are registered only as template types.
void AddHudResultModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<BattleEndView>("BattleEndView");
    classes.AddMediator<BattleEndModule, BattleEndView>("BattleEndModule");
    classes.AddView<BattleResultRankView>("BattleResultRankView");
    classes.AddMediator<BattleResultRankModule, BattleResultRankView>("BattleResultRankModule");
    classes.AddView<BattleResultRewardView>("BattleResultRewardView");
    classes.AddMediator<BattleResultRewardModule, BattleResultRewardView>("BattleResultRewardModule");
}

// Registers the screens together with the smaller types they are made of. Each part has its own
// entry, so a nested value is set on the part's type and the screen holds only a field for the
// part.
void RegisterHudResultTemplateTypes(engine::templates::TemplateTypes& types) {
    // The name, score and MVP tag belong to this panel type; BattleEndView has none of them among
    // its own keys.
    types.Add<BattleEndScorePanel>("BattleEndScorePanel")
        .Field("nameText", &BattleEndScorePanel::nameText)
        .Field("scoreText", &BattleEndScorePanel::scoreText)
        .Field("mvpTag", &BattleEndScorePanel::mvpTag);
    types.Add<BattleEndView>("BattleEndView")
        .Field("textContinue", &BattleEndView::textContinue)
        .Field("uiAni", &BattleEndView::uiAni)
        .Field("continueButton", &BattleEndView::continueButton)
        .Field("closeButton", &BattleEndView::closeButton)
        .Field("winTeamText", &BattleEndView::winTeamText)
        .Field("playersRoot", &BattleEndView::playersRoot)
        .Field("scoreRoot", &BattleEndView::scoreRoot)
        .Field("scoreTemplate", &BattleEndView::scoreTemplate);
    types.Add<BattleResultRankPlayerInfo>("BattleResultRankPlayerInfo")
        .Field("bg", &BattleResultRankPlayerInfo::bg)
        .Field("headIcon", &BattleResultRankPlayerInfo::headIcon)
        .Field("report", &BattleResultRankPlayerInfo::report)
        .Field("killsInfo", &BattleResultRankPlayerInfo::killsInfo)
        .Field("playerName", &BattleResultRankPlayerInfo::playerName)
        .Field("mvpImage", &BattleResultRankPlayerInfo::mvpImage);
    // A row registers one player info field for each team, side by side, so a row covers two
    // players, and the details of each are the fields of BattleResultRankPlayerInfo.
    types.Add<BattleResultRankItem>("BattleResultRankItem")
        .Field("teamAPlayerInfo", &BattleResultRankItem::teamAPlayerInfo)
        .Field("teamBPlayerInfo", &BattleResultRankItem::teamBPlayerInfo);
    // Winning, losing and drawing each have their own title and object. The winning title is keyed
    // plain resultTitle, without a suffix, while the other two end in Lose and Draw, so it is easy
    // to mistake it for a title common to all three.
    types.Add<BattleResultPrefabView>("BattleResultPrefabView")
        .Field("resultTitle", &BattleResultPrefabView::resultTitle)
        .Field("resultTitleLose", &BattleResultPrefabView::resultTitleLose)
        .Field("resultTitleDraw", &BattleResultPrefabView::resultTitleDraw)
        .Field("winObj", &BattleResultPrefabView::winObj)
        .Field("loseObj", &BattleResultPrefabView::loseObj)
        .Field("drawObj", &BattleResultPrefabView::drawObj)
        .Field("team1Score", &BattleResultPrefabView::team1Score)
        .Field("team2Score", &BattleResultPrefabView::team2Score)
        .Field("teamARoot", &BattleResultPrefabView::teamARoot)
        .Field("teamBRoot", &BattleResultPrefabView::teamBRoot)
        .Field("continueButton", &BattleResultPrefabView::continueButton);
    // The rank view has the single field view; the titles, scores and team roots are registered on
    // BattleResultPrefabView and not here. A new element of the rank screen that sits with those
    // belongs in that type's list.
    types.Add<BattleResultRankView>("BattleResultRankView").Field("view", &BattleResultRankView::view);
    // A drop's icon, name and amount form a type of their own, separate from the dropDiamond and
    // dropFund fields of NormalPanel.
    types.Add<DropItem>("DropItem")
        .Field("icon", &DropItem::icon)
        .Field("nameText", &DropItem::nameText)
        .Field("amountText", &DropItem::amountText);
    // With eighteen fields this is the longest list of the result screens. The keys curMetal and
    // curMetal_Zero are two distinct fields despite the shared stem, so neither can stand in for
    // the other.
    types.Add<NormalPanel>("NormalPanel")
        .Field("playerIcon", &NormalPanel::playerIcon)
        .Field("militaryLevelName", &NormalPanel::militaryLevelName)
        .Field("addExpText", &NormalPanel::addExpText)
        .Field("maxLevelTips", &NormalPanel::maxLevelTips)
        .Field("expProgress", &NormalPanel::expProgress)
        .Field("exp", &NormalPanel::exp)
        .Field("commonLevelObj", &NormalPanel::commonLevelObj)
        .Field("originAddMetalText", &NormalPanel::originAddMetalText)
        .Field("addFund", &NormalPanel::addFund)
        .Field("refreshTip", &NormalPanel::refreshTip)
        .Field("alreadyMaxObj", &NormalPanel::alreadyMaxObj)
        .Field("totalAddMetal", &NormalPanel::totalAddMetal)
        .Field("dropsObj", &NormalPanel::dropsObj)
        .Field("dropDiamond", &NormalPanel::dropDiamond)
        .Field("dropFund", &NormalPanel::dropFund)
        .Field("metalLimit", &NormalPanel::metalLimit)
        .Field("curMetal", &NormalPanel::curMetal)
        .Field("curMetal_Zero", &NormalPanel::curMetal_Zero);
    // The panel has separate fields for noneGains, oneGain and normalGains, and the eighteen
    // detailed fields of NormalPanel are not repeated here.
    types.Add<BattleResultProfessionPanel>("BattleResultProfessionPanel")
        .Field("increaseCups", &BattleResultProfessionPanel::increaseCups)
        .Field("removeCups", &BattleResultProfessionPanel::removeCups)
        .Field("professionIcon", &BattleResultProfessionPanel::professionIcon)
        .Field("offSeasonMetalLock", &BattleResultProfessionPanel::offSeasonMetalLock)
        .Field("offSeasonTips", &BattleResultProfessionPanel::offSeasonTips)
        .Field("noneGains", &BattleResultProfessionPanel::noneGains)
        .Field("oneGain", &BattleResultProfessionPanel::oneGain)
        .Field("normalGains", &BattleResultProfessionPanel::normalGains);
    // The reward view registers only the profession panel and the win, lose and draw radio. What
    // the panel shows is set through BattleResultProfessionPanel, so new reward elements normally
    // go into the panel types and leave this list alone.
    types.Add<BattleResultRewardView>("BattleResultRewardView")
        .Field("professionPanel", &BattleResultRewardView::professionPanel)
        .Field("winLoseDrawRadio", &BattleResultRewardView::winLoseDrawRadio);
}

}  // namespace kestrow::battle
