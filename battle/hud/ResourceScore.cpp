/*
 * Redraws the main player's resource count only when it differs from the one last drawn, and picks
 * a drop's colour from its config row.
 */
#include "battle/hud/ResourceScore.h"

#include <string>

#include "app/ui/UIColors.h"
#include "config/rows/BattleRows.h"
#include "data/battle/PlayerData.h"

namespace kestrow::battle {

namespace {
constexpr int kLargeResourceSubType = 2;
}  // namespace

engine::Color ResourceScore::GetResourceColor(int id) {
    const auto row = config::TableBattleDrop::Get(id);
    return app::UIColors::FormatColor(row && row->subType == kLargeResourceSubType ? largeColor
                                                                                   : normalColor);
}

void ResourceScore::Update() {
    const data::PlayerData* own = MainPlayerData();
    const int carried = own != nullptr ? own->ownResourcesScore() : 0;
    // m_shown starts at -1, so the first frame gets past this test even with 0 carried and hides
    // the node.
    if (carried == m_shown) {
        return;
    }
    m_shown = carried;
    if (carried < 1) {
        if (engine::GameObject* node = root.Get()) {
            node->SetActive(false);
        }
        return;
    }
    if (engine::GameObject* node = root.Get()) {
        node->SetActive(true);
    }
    if (engine::ui::Text* text = score.Get()) {
        text->SetText(std::to_string(carried));
    }
    if (ui::Image* bar = progress.Get()) {
        // The casts keep the division from truncating: 25 carried of 100 fills 0.25, where
        // integers would give 0.
        bar->SetFillAmount(static_cast<float>(carried) / static_cast<float>(maxScore));
    }
}

}  // namespace kestrow::battle
