#pragma once
// The hall tutorial overlay (module "HallTutorial"): carries out what the tutorial asks by events
// in the hall: the darkening mask over one control, top tips, and the rewards of the running
// tutorial steps.

#include <memory>
#include <string>
#include <vector>

#include "app/events/Payloads.h"
#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "hall/shell/TutorialMask.h"
#include "scripting/PatchSlot.h"

namespace kestrow::hall {

class HallTutorialView final : public engine::Cloneable<HallTutorialView, app::View> {
public:
    static constexpr std::string_view kOverlayCamera = "Overlay UI Camera";

    HallTutorialView() { KESTROW_PATCHABLE_CONSTRUCTOR(HallTutorialView); }

    engine::Handle<TutorialMask> mask;
    // Not driven by the overlay itself: the tutorial's operations place them.
    engine::Handle<engine::ui::RectTransform> gesture;
    engine::Handle<engine::ui::RectTransform> description;
    engine::Handle<engine::ui::RectTransform> fullScreenTip;
    engine::Handle<engine::Transform> gesturePar;
    engine::Handle<engine::Transform> circle;
    engine::Handle<engine::Transform> touchContinue;
    engine::Handle<engine::ui::Text> fullScreenTipText;
    engine::Handle<engine::ui::Text> descriptionText;
    std::vector<engine::Handle<engine::GameObject>> reuseObjects;

    // The mask's colour as created, put back by an arrow that asks for no other colour.
    engine::Color maskOriginColor = engine::Color::black();
    // Made on creation over `reuseObjects`.
    TutorialViewReuseObject* reuseObjHandler() const {
        KESTROW_PATCHABLE(HallTutorialView, reuseObjHandler);
        return m_reuseObjHandler.get();
    }

    void SetMaskGesture(const app::event::ArrowParameter& p);
    // An empty tip hides the panel; otherwise it shows the tip's text.
    void OnShowTopTip(const std::string& tip);

protected:
    void Awake() override;

private:
    std::unique_ptr<TutorialViewReuseObject> m_reuseObjHandler;
};

class HallTutorialModule final : public framework::UIMediator<HallTutorialView> {
public:
    explicit HallTutorialModule(HallTutorialView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(HallTutorialModule, view);
    }

    void OnInit() override;
    void OnDestroy() override;
    KESTROW_BASE_CALL(framework::UIMediator<HallTutorialView>, OnInit)
    KESTROW_BASE_CALL(framework::UIMediator<HallTutorialView>, OnDestroy)

    void SetMaskGesture(const framework::Body& body);
    void OnShowTopTip(const framework::Body& body);
    // One reward dialog per running segment, for its first running step with rewards; the title
    // that comes with the event is not shown.
    void OnShowReward(const std::string& title);
};

}  // namespace kestrow::hall
