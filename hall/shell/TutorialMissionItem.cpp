/*
 * Fills one mission row and claims its reward. SetData keeps the mission pointer and the context,
 * then draws the texts, the sprites and the two state tags. The claim click later reads that same
 * pointer and context back, so it acts on the mission last given. The row does not own the
 * mission. SetProgress stands apart and touches only the bar image.
 */
#include "hall/shell/TutorialMissionItem.h"

#include <string>

#include "app/text/LT.h"
#include "config/rows/SeasonRows.h"
#include "data/mission/DailyMissionData.h"
#include "data/mission/MissionServices.h"
#include "data/mission/TutorialMissionData.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::hall {
namespace {

// A tag whose handle gives no object is skipped, so a row may come without one.
void ShowTag(const engine::Handle<engine::GameObject>& tag, bool shown) {
    if (engine::GameObject* object = tag.Get()) {
        object->SetActive(shown);
    }
}

}  // namespace

// The click is bound by the string "OnClickGetReward", which the compiler does not check against
// the method's name.
TutorialMissionItem::TutorialMissionItem() {
    RegisterHandlers<TutorialMissionItem>({{"OnClickGetReward", &TutorialMissionItem::OnClickGetReward}});
    KESTROW_PATCHABLE_CONSTRUCTOR(TutorialMissionItem);
}

// A null mission stops before anything is drawn: the texts, sprites and tags stay as they were,
// but the stored pointer is now null, so the claim click does nothing. The context is replaced in
// either case, and by an empty default when the caller passes none.
void TutorialMissionItem::SetData(const data::TutorialMissionData* mission, framework::Context context) {
    KESTROW_PATCHABLE(TutorialMissionItem, SetData, mission, context);
    m_data = mission;
    m_context = std::move(context);
    if (mission == nullptr) {
        return;
    }
    // The row's count fills the description, as every mission title of the table is filled.
    const auto row = config::TableDailyMission::Get(mission->ID);
    // Without a table row for the ID, the text falls back to the mission's own nameID.
    engine::ui::SetText(descripText, row ? data::MissionTitle(*row) : app::LT::GetText(mission->nameID));
    if (ui::Image* picture = icon.Get()) {
        picture->SetSprite(mission->iconName, true);
    }
    if (ui::Image* picture = bg.Get()) {
        picture->SetSprite(mission->bgName, true);
    }
    engine::ui::SetText(idText, std::to_string(mission->order));
    // Finish shares the doing tag with InProgress because its reward is still unclaimed; only Done
    // shows the done tag. There is no default branch, so a new state would keep the tags of the
    // row's previous mission until it is given a case here.
    switch (mission->missionState) {
        case data::MissionState::None:
            ShowTag(doneTag, false);
            ShowTag(doingTag, false);
            break;
        case data::MissionState::InProgress:
        case data::MissionState::Finish:
            ShowTag(doneTag, false);
            ShowTag(doingTag, true);
            break;
        case data::MissionState::Done:
            ShowTag(doneTag, true);
            ShowTag(doingTag, false);
            break;
    }
}

void TutorialMissionItem::SetProgress(float progress) {
    KESTROW_PATCHABLE(TutorialMissionItem, SetProgress, progress);
    ui::Image* bar = progressBar.Get();
    if (bar == nullptr) {
        return;
    }
    // An image that is not yet a vertical fill is turned into one that grows from the bottom.
    // Later calls find it set up and change only the amount. An image already filled vertically
    // keeps its own origin.
    if (bar->type() != engine::ui::Image::Type::Filled ||
        bar->fillMethod() != engine::ui::Image::FillMethod::Vertical) {
        bar->SetType(engine::ui::Image::Type::Filled);
        bar->SetFillMethod(engine::ui::Image::FillMethod::Vertical);
        bar->SetFillOrigin(static_cast<int>(engine::ui::Image::OriginVertical::Bottom));
        bar->SetFillAmount(0.0f);
    }
    bar->SetFillAmount(progress);
}

void TutorialMissionItem::OnClickGetReward() {
    KESTROW_PATCHABLE(TutorialMissionItem, OnClickGetReward);
    // The state is read at the click and not remembered from SetData, so a mission that reached
    // Finish after the row was drawn can be claimed without filling the row again.
    if (m_data == nullptr || m_data->missionState != data::MissionState::Finish) {
        return;
    }
    if (data::ITutorialMissions* missions = data::TutorialMissions(m_context.registryOrNull())) {
        missions->GetMissionReward(m_data->ID);
    }
}

}  // namespace kestrow::hall
