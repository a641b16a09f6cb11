/*
 * Reads the main player's pick-weapon buff level on each Update and turns it into rank icons, a
 * star and the star's height. SetUIState brings the backdrop up to date on each call, but touches
 * the icons and the star only when half the level changes. With no player data the level passed is
 * 0, which hides the backdrop.
 */
#include "battle/hud/TopPanelPickWeaponBuff.h"

#include <algorithm>

#include "battle/player/HudButtons.h"
#include "battle/player/MainPlayerState.h"
#include "battle/session/BattleSceneProxy.h"
#include "config/constants/CommonConfig.h"
#include "data/battle/PlayerData.h"
#include "engine/ui/RectTransform.h"
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

void BuffShowObject(const engine::Handle<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* target = object.Get(); target != nullptr && target->activeSelf() != shown) {
        target->SetActive(shown);
    }
}

}  // namespace

void TopPanelPickWeaponBuff::Awake() {
    m_world = framework::ContextOf(*this).proxyHandle<BattleSceneProxy>();
}

void TopPanelPickWeaponBuff::Update() {
    const MainPlayerState* state = FindMainPlayerState(m_world);
    const data::PlayerData* own = state != nullptr ? state->m_mainPlayerData() : nullptr;
    SetUIState(own != nullptr ? own->pickWeaponBuffLevel : 0);
}

void TopPanelPickWeaponBuff::SetUIState(std::int32_t level) {
    // A maximum below 1 in the table leaves the level at 1: hidden.
    level = std::clamp(level, 1, std::max(1, config::CommonConfig::pickWeaponMaxBuffLevel()));
    if (level < 2) {
        BuffShowObject(buffBack, false);
        return;
    }
    BuffShowObject(buffBack, true);
    // Levels go in pairs, so 2 and 3 look the same. Level 2 gives half 1: one icon, no star. Level
    // 4 gives half 2: one icon with the star. Level 6 gives half 3: two icons, no star. Level 8
    // gives half 4: two icons with the star.
    const std::int32_t half = level / 2;
    if (half == m_lastLevel) {
        return;
    }
    m_lastLevel = half;
    const bool starShown = half % 2 == 0;
    BuffShowObject(star, starShown);
    const std::int32_t icons = starShown ? level / 4 : (half + 1) / 2;
    for (std::size_t i = 0; i < ranks.size(); ++i) {
        BuffShowObject(ranks[i], static_cast<std::int32_t>(i) < icons);
    }
    if (!starShown) {
        return;
    }
    const auto& places = config::CommonConfig::pickWeaponStarPos();
    const std::int32_t index = level / 4 - 1;
    engine::GameObject* starObject = star.Get();
    auto* starRect = starObject != nullptr ? engine::ui::RectTransformOf(*starObject) : nullptr;
    // A level past the list's end keeps the star where it is.
    if (starRect == nullptr || index < 0 || static_cast<std::size_t>(index) >= places.size()) {
        return;
    }
    // The table supplies only the height, so x is carried over; level 8 reads index 1, the second
    // entry.
    const engine::Vector2 at = starRect->anchoredPosition();
    starRect->SetAnchoredPosition({at.x, places[static_cast<std::size_t>(index)]});
}

}  // namespace kestrow::battle
