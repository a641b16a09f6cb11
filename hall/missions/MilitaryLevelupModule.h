#pragma once
// The level-up pop-up: the level reached since the last one acknowledged, with what it brings.
// Closing it acknowledges the level. It opens after a reward dialog or a chest screen closes
// (when due), and from the home pop-up queue through CheckNeedOpen.

#include <string>

#include "app/modules/View.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/base/Body.h"
#include "framework/registry/UIMediator.h"
#include "hall/missions/MilitaryLevelPanel.h"
#include "scripting/PatchSlot.h"
#include "ui/UIComponents.h"
#include "ui/UIImage.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::hall {

class MilitaryDesItem final : public engine::Cloneable<MilitaryDesItem> {
public:
    MilitaryDesItem() = default;

    engine::Handle<engine::ui::Text> des;

    void SetData(const std::string& key);
};

class MilitaryLevelupView final : public engine::Cloneable<MilitaryLevelupView, app::View> {
public:
    // Its keyed captions are filled by the redraw that opening asks for.
    MilitaryLevelupView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(MilitaryLevelupView);
    }

    engine::Handle<engine::ui::Text> levelName;
    engine::Handle<ui::UIRepeat> stars;
    engine::Handle<ui::Image> levelImage;
    engine::Handle<engine::ui::Text> curLevelName;
    engine::Handle<ui::GridLayoutGroup> unlockDes;
    engine::Handle<engine::ui::Text> lastLevelName;

    void RefreshUI();
    // The player's current level entry, or null (a level without its row).
    LevelPtr levelData() const;

protected:
    void OnRefresh() override;
};

class MilitaryLevelupModule final : public framework::UIMediator<MilitaryLevelupView> {
public:
    static constexpr std::string_view kModuleID = "MilitaryLevelup";

    explicit MilitaryLevelupModule(MilitaryLevelupView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(MilitaryLevelupModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<MilitaryLevelupView>, OnInit)
    // In the hall, a level above the acknowledged one, and no chest screen on top.
    bool CheckNeedOpen() const;
    void CheckAndAutoOpen();

protected:
    void OnClosed() override;
};

}  // namespace kestrow::hall
