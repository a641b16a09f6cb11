// The module classes and template types of the loading-time and overlay screens: the gameplay
// tips, the hall tutorial overlay and the HUD layout screen.
#include "app/modules/ModuleClasses.h"
#include "engine/templates/TemplateTypes.h"
#include "hall/shell/ArrowHole.h"
#include "hall/shell/CustomUIModule.h"
#include "hall/shell/GameplayTipsModule.h"
#include "hall/shell/HallTutorialModule.h"
#include "hall/shell/ShellModuleClasses.h"
#include "hall/shell/TutorialMask.h"

namespace kestrow::hall {

// Pairs each screen's view with its mediator under text names. The mediator entry repeats the view
// type because the mediator works on that view, as CustomUIModule's constructor shows. The names
// are literals and do not follow a rename of the class.
void AddFrameModuleClasses(app::ModuleClassTable& classes) {
    classes.AddView<GameplayTipsView>("GameplayTipsView");
    classes.AddMediator<GameplayTipsModule, GameplayTipsView>("GameplayTipsModule");
    classes.AddView<HallTutorialView>("HallTutorialView");
    classes.AddMediator<HallTutorialModule, HallTutorialView>("HallTutorialModule");
    classes.AddView<CustomUIView>("CustomUIView");
    classes.AddMediator<CustomUIModule, CustomUIView>("CustomUIModule");
}

// Ties field names to members of each component through member pointers. The member's type comes
// with the pointer, so a renamed or removed member stops compiling here, while the text name
// beside it has to be kept in step by hand.
void RegisterFrameTemplateTypes(engine::templates::TemplateTypes& types) {
    // A grid row rather than a screen, so it has a template type here but no entry in
    // AddFrameModuleClasses.
    types.Add<GameplayTipsItem>("GameplayTipsItem").Field("content", &GameplayTipsItem::content);
    types.Add<GameplayTipsView>("GameplayTipsView").Field("tipsGroup", &GameplayTipsView::tipsGroup);
    types.Add<TutorialMask>("TutorialMask")
        .Field("enableClick", &TutorialMask::enableClick)
        .Field("enableDrag", &TutorialMask::enableDrag)
        .Field("followOnUpdate", &TutorialMask::followOnUpdate)
        .Field("changeMaterial", &TutorialMask::changeMaterial)
        .Field("enableSecondDrag", &TutorialMask::enableSecondDrag);
    types.Add<ArrowHole>("ArrowHole")
        .Field("rect0", &ArrowHole::rect0)
        .Field("rect1", &ArrowHole::rect1)
        .Field("rect2", &ArrowHole::rect2)
        .Field("rect3", &ArrowHole::rect3)
        .Field("rects", &ArrowHole::rects)
        .Field("arrowAnim", &ArrowHole::arrowAnim);
    types.Add<HallTutorialView>("HallTutorialView")
        .Field("mask", &HallTutorialView::mask)
        .Field("gesture", &HallTutorialView::gesture)
        .Field("description", &HallTutorialView::description)
        .Field("fullScreenTip", &HallTutorialView::fullScreenTip)
        .Field("gesturePar", &HallTutorialView::gesturePar)
        .Field("circle", &HallTutorialView::circle)
        .Field("touchContinue", &HallTutorialView::touchContinue)
        .Field("fullScreenTipText", &HallTutorialView::fullScreenTipText)
        .Field("descriptionText", &HallTutorialView::descriptionText)
        .Field("reuseObjects", &HallTutorialView::reuseObjects);
    // The group member is a handle to a plain component, so it can hold one that is no layout
    // editor; editGroup() then returns null. The order of the docks does not matter, as OnOpen
    // treats them alike.
    types.Add<CustomUIView>("CustomUIView")
        .Field("group", &CustomUIView::group)
        .Field("panel", &CustomUIView::panel)
        .Field("docks", &CustomUIView::docks);
}

}  // namespace kestrow::hall
