#pragma once
// The panel of gameplay tips for the coming game mode that the battle loading places under the
// loading screen (module "GameplayTips"). It observes nothing: each opening draws afresh.

#include "app/modules/View.h"
#include "config/rows/SharedRows.h"
#include "engine/Handle.h"
#include "engine/ui/Text.h"
#include "framework/registry/UIMediator.h"
#include "scripting/PatchSlot.h"
#include "ui/layouts/GridLayoutGroup.h"

namespace kestrow::app {
class HallInfoProxy;
}

namespace kestrow::hall {

// One tip row.
class GameplayTipsItem final : public engine::Cloneable<GameplayTipsItem> {
public:
    GameplayTipsItem() = default;

    engine::Handle<engine::ui::Text> content;

    // The tip's localised text; an empty text without a tip.
    void SetData(const config::TableGameplayTips* tip);
};

class GameplayTipsView final : public engine::Cloneable<GameplayTipsView, app::View> {
public:
    GameplayTipsView() {
        invalidateOnOpenMode = framework::InvalidateOnOpenMode::OnOpen;
        KESTROW_PATCHABLE_CONSTRUCTOR(GameplayTipsView);
    }

    engine::Handle<ui::GridLayoutGroup> tipsGroup;

    // How many tips are shown (the constants table).
    int minRandom() const;
    // The game mode of the match being entered; 0 while none is made.
    int modeID() const;
    // A fresh draw bound to the grid; the grid keeps what it showed when none comes.
    void RefreshText();

protected:
    void OnRefresh() override;

private:
    app::HallInfoProxy* Hub() const;
};

class GameplayTipsModule final : public framework::UIMediator<GameplayTipsView> {
public:
    explicit GameplayTipsModule(GameplayTipsView* view) : UIMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(GameplayTipsModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(framework::UIMediator<GameplayTipsView>, OnInit)
};

}  // namespace kestrow::hall
