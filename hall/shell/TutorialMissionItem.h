#pragma once
// A row of home's beginner mission panel: one main-line mission with its icon, description and
// place in the chain, a tag for its state and, on the reward row, the chain's progress and the
// claim of the reward.

#include "app/modules/View.h"
#include "data/mission/TutorialMissionData.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/registry/Context.h"
#include "scripting/PatchSlot.h"
#include "ui/UIImage.h"

namespace kestrow::hall {

class TutorialMissionItem final : public engine::Cloneable<TutorialMissionItem, app::EventHandleItem> {
public:
    TutorialMissionItem();

    engine::Handle<ui::Image> icon;
    engine::Handle<ui::Image> bg;
    engine::Handle<ui::Image> progressBar;
    engine::Handle<engine::GameObject> doneTag;
    engine::Handle<engine::GameObject> doingTag;
    engine::Handle<engine::ui::Text> descripText;
    engine::Handle<engine::ui::Text> idText;

    // The mission shown; valid until the chain is rebuilt, when home fills the row again.
    const data::TutorialMissionData* data() const {
        KESTROW_PATCHABLE(TutorialMissionItem, data);
        return m_data;
    }
    // Where the claim goes: the registry whose mission proxy holds the chain.
    void SetData(const data::TutorialMissionData* mission, framework::Context context = {});
    void SetProgress(float progress);
    // Claims the reward of a finished mission; any other state sends nothing.
    void OnClickGetReward();

private:
    const data::TutorialMissionData* m_data{nullptr};
    framework::Context m_context;
};

}  // namespace kestrow::hall
