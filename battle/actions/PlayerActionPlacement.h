#pragma once
// Where a held skill's item would go: its ghost, loaded through the player's summoned world, and
// the guide that moves the ghost with the aim and colours it by whether the spot takes the item.
// The spot and facing it last found are what the cast sends.

#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

namespace kestrow::battle {

class AssistShadow;
class IActionPlayer;
class IActionSkills;
class IAssistShadowMaker;
struct SummonedRow;

class PlayerActionPlacement {
public:
    // `guides` makes the guide for a loaded ghost; without one an item that needs a preview
    // fails (and the hold ends as a failed use).
    PlayerActionPlacement(const IActionPlayer& player, const IActionSkills& skills,
                          std::shared_ptr<IAssistShadowMaker> guides);
    ~PlayerActionPlacement();
    PlayerActionPlacement(const PlayerActionPlacement&) = delete;
    PlayerActionPlacement& operator=(const PlayerActionPlacement&) = delete;

    // Whether the item needs a preview; when it does its ghost starts loading.
    void Begin(const SummonedRow& item);
    // With `placing` (the hold or its cast under way) the guide follows the aim; without, the
    // guide is dropped.
    void Update(bool placing);
    // The guide reset and the ghost destroyed; a load still under way is dropped when it lands.
    void Hide();
    // The ghost destroyed at once, the guide kept; a load under way is dropped too.
    void Clear();
    // A new hold starts without a preview until its item asks for one.
    void ClearNeed() {
        m_needed = false;
        m_failed = false;
    }

    bool needed() const { return m_needed; }
    // The ghost never arrived or no guide could be made for it: the item cannot be placed.
    bool failed() const { return m_failed; }
    // Needed, not failed, and the ghost or its guide still on the way.
    bool pending() const;
    // The guide has found a spot that takes the item.
    bool canPlace() const;
    AssistShadow* guide() const { return m_guide.get(); }
    engine::GameObject* ghost() const { return m_ghost.Get(); }
    engine::Vector3 position() const { return m_position; }
    engine::Quaternion rotation() const { return m_rotation; }

private:
    void LoadGhost(const SummonedRow& item, std::function<void(engine::GameObject&)> loaded);
    void MakeGuide(const SummonedRow& item, engine::GameObject& ghost);

    const IActionPlayer& m_player;
    const IActionSkills& m_skills;
    std::shared_ptr<IAssistShadowMaker> m_guides;
    bool m_needed = false;
    bool m_failed = false;
    std::unique_ptr<AssistShadow> m_guide;
    engine::Handle<engine::GameObject> m_ghost;
    // Each load carries the count it was asked under; a later ask or a hide makes it stale.
    int m_load = 0;
    engine::Vector3 m_position;
    engine::Quaternion m_rotation = engine::Quaternion::identity();
};

}  // namespace kestrow::battle
