#pragma once
// The pick-weapon mode's buff indicator of the top panel: rank icons and a star for the main
// player's buff level.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"

namespace kestrow::battle {

class BattleSceneProxy;

class TopPanelPickWeaponBuff final : public engine::Cloneable<TopPanelPickWeaponBuff> {
public:
    TopPanelPickWeaponBuff() = default;

    std::vector<engine::Handle<engine::GameObject>> ranks;
    engine::Handle<engine::GameObject> star;
    engine::Handle<engine::GameObject> buffBack;

    // Levels below 2 hide it; above the table's maximum count as the maximum. A level whose star
    // place lies past the end of the table's list keeps the star where it is.
    void SetUIState(std::int32_t level);
    std::int32_t lastLevel() const { return m_lastLevel; }

protected:
    void Awake() override;
    void Update() override;

private:
    std::weak_ptr<BattleSceneProxy> m_world;
    std::int32_t m_lastLevel{-1};
};

}  // namespace kestrow::battle
