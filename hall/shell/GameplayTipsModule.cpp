/*
 * Fills a grid with random tips for the mode being entered. A refresh first asks the hub for a
 * list as a test; null ends it with a warning, otherwise RefreshText asks again and binds that
 * list to the grid. Without a hub or an own account nothing is drawn.
 */
#include "hall/shell/GameplayTipsModule.h"

#include <fmt/format.h>

#include "app/base/BattleEntryFaces.h"
#include "app/login/HallSync.h"
#include "app/text/LT.h"
#include "config/constants/CommonConfig.h"
#include "data/base/AccountFaces.h"
#include "engine/Log.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::hall {

void GameplayTipsItem::SetData(const config::TableGameplayTips* tip) {
    // A null tip clears the text, so a row that is filled again does not keep its old one.
    engine::ui::SetText(content, tip != nullptr ? app::LT::GetText(tip->nameID) : std::string());
}

int GameplayTipsView::minRandom() const {
    KESTROW_PATCHABLE(GameplayTipsView, minRandom);
    return config::CommonConfig::GameplayTipsMinRandom();
}

int GameplayTipsView::modeID() const {
    KESTROW_PATCHABLE(GameplayTipsView, modeID);
    const app::IMatchService* match = app::MatchService();
    // Without a match service the tips are asked for mode 0.
    return match != nullptr ? match->matchModeID() : 0;
}

app::HallInfoProxy* GameplayTipsView::Hub() const {
    return context().proxy<app::HallInfoProxy>();
}

void GameplayTipsView::OnRefresh() {
    app::HallInfoProxy* hub = Hub();
    if (hub == nullptr || data::OwnAccount() == nullptr) {
        return;
    }
    // The first draw only tells whether the mode has enough tips; the grid shows a fresh one.
    if (hub->GetRandomList(modeID(), minRandom()) == nullptr) {
        engine::LogWarning(
            fmt::format("gameplay tips: mode {} has fewer than {} tips: the panel keeps its rows", modeID(),
                        minRandom()));
        return;
    }
    RefreshText();
}

void GameplayTipsView::RefreshText() {
    // Can be called without OnRefresh, so it tests the hub itself and checks its own draw for null
    // as well.
    KESTROW_PATCHABLE(GameplayTipsView, RefreshText);
    app::HallInfoProxy* hub = Hub();
    ui::GridLayoutGroup* grid = tipsGroup.Get();
    if (hub == nullptr || grid == nullptr) {
        return;
    }
    const auto* tips = hub->GetRandomList(modeID(), minRandom());
    if (tips == nullptr) {
        return;
    }
    grid->SetData<GameplayTipsItem>(
        tips, [](int, GameplayTipsItem& item, const config::TableGameplayTips::RowPtr& tip) {
            item.SetData(tip.get());
        });
}

void GameplayTipsModule::OnInit() {
    KESTROW_PATCHABLE(GameplayTipsModule, OnInit);
    UIMediator::OnInit();
}

}  // namespace kestrow::hall
