/*
 * Ties the versus screen's classes and their fields to string names, one function serving the
 * module catalogue and the other the templates.
 */
#include "battle/session/MatchModuleClasses.h"

#include "app/modules/ModuleClasses.h"
#include "battle/session/LoadingMatchModule.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

void AddMatchModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<LoadingMatchView>("LoadingMatchView");
    classes.AddMediator<LoadingMatchModule, LoadingMatchView>("LoadingMatchModule");
}

void RegisterMatchTemplateTypes(engine::templates::TemplateTypes& types) {
    // Each string is the key for the member beside it, so renaming a member does not require a new
    // key, while changing a string breaks templates that use the old one. flipFriend is a plain
    // value among handles, and its default of true holds unless something sets it.
    types.Add<LoadingMatchView>("LoadingMatchView")
        .Field("modeIcon", &LoadingMatchView::modeIcon)
        .Field("modeName", &LoadingMatchView::modeName)
        .Field("mapName", &LoadingMatchView::mapName)
        .Field("mapImage", &LoadingMatchView::mapImage)
        .Field("mapPointTemplate", &LoadingMatchView::mapPointTemplate)
        .Field("vsInfo", &LoadingMatchView::vsInfo)
        .Field("modeTipsGroup", &LoadingMatchView::modeTipsGroup)
        .Field("teammateGroup", &LoadingMatchView::teammateGroup)
        .Field("enemyGroup", &LoadingMatchView::enemyGroup)
        .Field("flipFriend", &LoadingMatchView::flipFriend);
    types.Add<LoadingMatchPlayerItem>("LoadingMatchPlayerItem")
        .Field("icon", &LoadingMatchPlayerItem::icon)
        .Field("stateRadio", &LoadingMatchPlayerItem::stateRadio);
    types.Add<LoadingMatchTipItem>("LoadingMatchTipItem")
        .Field("icon", &LoadingMatchTipItem::icon)
        .Field("text", &LoadingMatchTipItem::text);
}

}  // namespace kestrow::battle
