#pragma once
// A player's looks beyond its model: the outline a buff or the pick-weapon kill hint shows, the
// tactical visor's view of enemies, the illusion, the buff and grenade-caution effects on its
// display, and the precise-strike mark. A part of the player's entity, which owns it.

#include <memory>

#include "battle/player/BattlePlayerParts.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/rendering/OutlineHighlighter.h"

namespace kestrow::engine {
class GameObject;
}  // namespace kestrow::engine

namespace kestrow::battle {

class PlayerCtrlBase;

class PlayerLooks final : public IPlayerLooks {
public:
    static constexpr int kLocationLockEffectID = 99;

    explicit PlayerLooks(PlayerCtrlBase& owner);
    ~PlayerLooks() override;
    PlayerLooks(const PlayerLooks&) = delete;
    PlayerLooks& operator=(const PlayerLooks&) = delete;

    // The outline; the local player's renderer is on while any player shows one.
    void AddHighlight(bool yes_no) override;
    void HighlightReinitMaterials();
    engine::rendering::OutlineHighlighter* cacheHighLighter() const { return m_cacheHighLighter.Get(); }
    const engine::Color& highlightColor() const { return m_highlightColor; }
    // An enemy of a main player with the tactical visor on shows the visor's look.
    void CheckTurnOffTacticalVisor();
    void ShowTacticalVisorEffect();
    void ShowNormalEffect();
    void ShowIllusion(int id);
    void HideIllusion(int id);
    void PlayBuffEffect(int parID, float playTime) override;
    void StopBuffEffect(int partID) override;
    void ShowGrenadeCautionEffect(bool isShow) override;
    // The precise-strike mark on this player (effect 99), made on the first show that finds it
    // loaded and kept.
    void ShowLocationLockEffect(int playerID);
    void HideLocationLockEffect(int playerID);
    engine::GameObject* locationEffect() const { return m_locationEffect.Get(); }

private:
    PlayerCtrlBase& m_owner;
    engine::Handle<engine::rendering::OutlineHighlighter> m_cacheHighLighter;
    engine::Handle<engine::GameObject> m_locationEffect;
    engine::Color m_highlightColor{0, 0, 0, 0};
    // Ends with the part: an effect that arrives later does nothing.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace kestrow::battle
