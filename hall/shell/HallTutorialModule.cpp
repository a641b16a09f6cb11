/*
 * Connects tutorial events to the hall's overlay. HallTutorialModule subscribes in OnInit and
 * checks the type of the untyped bodies. An arrow goes on to HallTutorialView::SetMaskGesture,
 * while a top tip goes to the scene's toast and rewards go to the reward dialog, both without
 * touching the view. The view reads the mask's colour in Awake, and SetMaskGesture depends on that
 * value whenever an arrow brings no colour of its own.
 */
#include "hall/shell/HallTutorialModule.h"

#include <stdexcept>

#include <fmt/format.h>

#include "app/events/EventNames.h"
#include "app/text/LT.h"
#include "app/ui/Toast.h"
#include "app/ui/UIShowQueue.h"
#include "config/rows/SharedRows.h"
#include "data/base/TutorialFacts.h"
#include "data/goods/RewardPayloads.h"
#include "engine/Log.h"

namespace kestrow::hall {
namespace {

// The event is dropped after this warning; the handlers return without acting.
void ReportTutorialBody(std::string_view event) {
    engine::LogWarning(fmt::format("hall tutorial: {} came with a body of another kind", event));
}

}  // namespace

void HallTutorialView::Awake() {
    TutorialMask* shown = mask.Get();
    if (shown != nullptr) {
        // The camera is looked up by object name. If no object has that name, the mask keeps the
        // camera it already had.
        if (engine::GameObject* camera = engine::GameObject::Find(kOverlayCamera)) {
            shown->cam = engine::Handle<engine::Camera>(camera->GetComponent<engine::Camera>());
        }
        // Has to be read before the first SetMaskGesture recolours the graphic. Without a mask or
        // graphic the field stays black.
        if (const engine::ui::Graphic* graphic = shown->graphic()) {
            maskOriginColor = graphic->color();
        }
    }
    m_reuseObjHandler = std::make_unique<TutorialViewReuseObject>(reuseObjects);
}

void HallTutorialView::SetMaskGesture(const app::event::ArrowParameter& p) {
    KESTROW_PATCHABLE(HallTutorialView, SetMaskGesture, p);
    TutorialMask* shown = mask.Get();
    if (shown == nullptr) {
        return;
    }
    if (p.isUseArrowMask) {
        // An active object can still carry a disabled component, so both are tested and both are
        // switched on.
        if (!shown->gameObject().activeSelf() || !shown->enabled()) {
            shown->gameObject().SetActive(true);
            shown->SetEnabled(true);
        }
        app::UIShowQueue::ShowTransform(shown->transform());
    } else {
        app::UIShowQueue::HideTransform(shown->transform());
    }
    shown->enableClick = p.enableClick;
    shown->enableDrag = p.enableDrag;
    shown->followOnUpdate = p.followOnUpdate;
    if (engine::ui::Graphic* graphic = shown->graphic()) {
        // The colour is written on each arrow, so one arrow's changed colour does not carry over
        // to the next.
        graphic->SetColor(p.isChangeColor ? p.changedColor : maskOriginColor);
    }
    shown->SetTarget(p.rectTransform.Get(), nullptr, false);
}

void HallTutorialView::OnShowTopTip(const std::string& tip) {
    KESTROW_PATCHABLE(HallTutorialView, OnShowTopTip, tip);
    engine::ui::RectTransform* panel = fullScreenTip.Get();
    if (panel == nullptr) {
        return;
    }
    if (tip.empty()) {
        panel->gameObject().SetActive(false);
        return;
    }
    panel->gameObject().SetActive(true);
    engine::ui::SetText(fullScreenTipText, app::LT::GetText(tip));
}

void HallTutorialModule::OnInit() {
    KESTROW_PATCHABLE(HallTutorialModule, OnInit);
    UIMediator::OnInit();
    using Names = app::event::names::BattleTutorialEvent;
    // The two plain registrations take the raw body and cast it in the handler; SHOW_REWARD is
    // registered with its type and gets the string directly.
    eventObserver()->Register(
        Names::SET_ARROW,
        framework::Callback<const framework::Body&>::Bind<&HallTutorialModule::SetMaskGesture>(this));
    eventObserver()->Register(
        Names::SHOW_TOP_TIP,
        framework::Callback<const framework::Body&>::Bind<&HallTutorialModule::OnShowTopTip>(this));
    eventObserver()->RegisterT<std::string>(
        Names::SHOW_REWARD,
        framework::Callback<const std::string&>::Bind<&HallTutorialModule::OnShowReward>(this));
}

void HallTutorialModule::OnDestroy() {
    KESTROW_PATCHABLE(HallTutorialModule, OnDestroy);
    UIMediator::OnDestroy();
}

void HallTutorialModule::SetMaskGesture(const framework::Body& body) {
    KESTROW_PATCHABLE(HallTutorialModule, SetMaskGesture, body);
    const app::event::ArrowParameter* p = nullptr;
    // std::any_cast matches the exact type, so a body holding a pointer and one holding the value
    // need separate tries. A body that holds a null pointer ends in the warning below as well.
    if (auto* const* pointer = std::any_cast<app::event::ArrowParameter*>(&body)) {
        p = *pointer;
    } else {
        p = std::any_cast<app::event::ArrowParameter>(&body);
    }
    if (p == nullptr) {
        ReportTutorialBody(app::event::names::BattleTutorialEvent::SET_ARROW);
        return;
    }
    if (HallTutorialView* view = innerView()) {
        view->SetMaskGesture(*p);
    }
}

void HallTutorialModule::OnShowTopTip(const framework::Body& body) {
    KESTROW_PATCHABLE(HallTutorialModule, OnShowTopTip, body);
    const auto* key = std::any_cast<std::string>(&body);
    if (key == nullptr) {
        ReportTutorialBody(app::event::names::BattleTutorialEvent::SHOW_TOP_TIP);
        return;
    }
    engine::LogInfo(fmt::format("hall tutorial: top tip {}", *key));
    if (app::Toast* toast = context().get<app::Toast>()) {
        toast->ShowNormal(*key);
    }
}

void HallTutorialModule::OnShowReward(const std::string& title) {
    KESTROW_PATCHABLE(HallTutorialModule, OnShowReward, title);
    const data::ITutorialRunningSteps* running = data::TutorialRunningSteps();
    if (running == nullptr) {
        return;
    }
    // Each segment is searched on its own. With running steps {3, 4} and {7}, where step 3 has no
    // rewards and step 4 has some, step 3 is passed over, step 4 opens a dialog and ends its
    // segment, and step 7 is then looked at separately.
    for (const std::vector<std::int32_t>& segment : running->runningSegmentSteps()) {
        for (const std::int32_t stepID : segment) {
            const auto row = config::TableTeachStepData::Get(stepID);
            if (!row) {
                engine::LogWarning(fmt::format("hall tutorial: step {} has no row: no reward", stepID));
                continue;
            }
            if (row->gainsType.empty()) {
                continue;
            }
            data::GoodsDataCollection goods;
            try {
                goods.SetData(row->gainsType, row->gainsSubType, row->gainsAmount);
            } catch (const std::invalid_argument&) {
                // Type, subtype and amount are parallel lists. When SetData rejects them, the rest
                // of this segment is given up too, and the loop goes on with the next one.
                engine::LogWarning(
                    fmt::format("hall tutorial: step {} lists rewards of unequal length", stepID));
                break;
            }
            data::RewardDialog::Show(context(), std::move(goods), row->mainTitle, row->subTitle);
            break;
        }
    }
}

}  // namespace kestrow::hall
