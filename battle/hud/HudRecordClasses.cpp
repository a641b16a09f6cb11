// The classes of the scoreboard and of the HUD layout's editor elements and readers.
#include "app/modules/ModuleClasses.h"
#include "battle/hud/BattleRecordModule.h"
#include "battle/hud/CustomUIEdit.h"
#include "battle/hud/CustomUIReader.h"
#include "battle/hud/HudClasses.h"
#include "battle/hud/ShowBattleInfoModule.h"
#include "engine/templates/TemplateTypes.h"

namespace kestrow::battle {

// Covers the two views that have modules. The layout editor's elements and the readers have none,
// so they are found only in RegisterHudRecordTemplateTypes.
void AddHudRecordModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<ShowBattleInfoView>("ShowBattleInfoView");
    classes.AddMediator<ShowBattleInfoModule, ShowBattleInfoView>("ShowBattleInfoModule");
    classes.AddView<BattleRecordView>("BattleRecordView");
    classes.AddMediator<BattleRecordModule, BattleRecordView>("BattleRecordModule");
}

// Besides the two views this registers the layout types, which work as components with an id and
// are not paired with a module.
void RegisterHudRecordTemplateTypes(engine::templates::TemplateTypes& types) {
    types.Add<ShowBattleInfoView>("ShowBattleInfoView").Field("button", &ShowBattleInfoView::button);
    // The scores are keyed by number, team1 and team2, but the roots by letter, teamA and teamB.
    // Both styles are part of the registered names and cannot be unified in the strings alone.
    types.Add<BattleRecordView>("BattleRecordView")
        .Field("team1Score", &BattleRecordView::team1Score)
        .Field("team2Score", &BattleRecordView::team2Score)
        .Field("teamARoot", &BattleRecordView::teamARoot)
        .Field("teamBRoot", &BattleRecordView::teamBRoot);
    // The layout editor's elements sit on the hall's layout screen, the readers on the HUD's controls.
    types.Add<CustomUIEdit>("CustomUIEdit")
        .Field("id", &CustomUIEdit::id)
        .Field("targetRect", &CustomUIEdit::targetRect)
        .Field("targetGraphic", &CustomUIEdit::targetGraphic)
        .Field("targetGraphicExt", &CustomUIEdit::targetGraphicExt)
        .Field("canvasGroup", &CustomUIEdit::canvasGroup)
        .Field("selectedObj", &CustomUIEdit::selectedObj)
        .Field("findGroupInParent", &CustomUIEdit::findGroupInParent)
        .Field("group", &CustomUIEdit::group)
        .Field("listener", &CustomUIEdit::listener)
        .Field("scaleSlider", &CustomUIEdit::scaleSlider)
        .Field("scaleMin", &CustomUIEdit::scaleMin)
        .Field("scaleMax", &CustomUIEdit::scaleMax)
        .Field("alphaSlider", &CustomUIEdit::alphaSlider)
        .Field("alphaMin", &CustomUIEdit::alphaMin)
        .Field("alphaMax", &CustomUIEdit::alphaMax);
    // The group has no fields of its own here. The link is made from the other side, where
    // CustomUIEdit registers group and findGroupInParent.
    types.Add<CustomUIEditGroup>("CustomUIEditGroup");
    // A reader registers only id and targetRect, two keys that the editor element has as well. The
    // sliders and the scale and alpha limits belong to CustomUIEdit, so a template cannot set them
    // on a reader through this table.
    types.Add<CustomUIReader>("CustomUIReader")
        .Field("id", &CustomUIReader::id)
        .Field("targetRect", &CustomUIReader::targetRect);
}

}  // namespace kestrow::battle
