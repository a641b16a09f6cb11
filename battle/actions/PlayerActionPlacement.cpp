/*
 * Finds where a held item would be placed, in steps spread over several calls. Begin looks the
 * item type up in a fixed table and asks for the ghost model; when that lands, a callback builds
 * the guide around it, and Update then copies the guide's spot into the stored position and
 * rotation. A load counter ties the steps together: whatever arrives under an old count is thrown
 * away. Failures along the way raise a flag, which ends the waiting that pending reports.
 */
#include "battle/actions/PlayerActionPlacement.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "battle/actions/AssistShadow.h"
#include "battle/actions/PlayerActionFaces.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerSummoned.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/log/LogComponent.h"

namespace kestrow::battle {

namespace {

using SummonedKind = data::battle::ESummoned;
using PlacementLog = framework::LogComponent;

constexpr const char* kPathfindingAssistPath = "Prefabs/SkillEquipment/PathfindingAssist";
constexpr int kSummonedLayer = 11;

// How each item type with a preview sets its guide up; the other types need none.
struct GuideRow {
    SummonedKind itemType;
    AssistShadowKind kind;
    bool usesCheckLength;
    float maxPlaceHeight;
    float maxPlaceAngle;
    float maxPlaceHeightDifferent;
};
// A type missing from this table gets no preview at all. Mine and Instrument share guide kind and
// limits and differ only in the item type, which MakeGuide hands on in the settings.
constexpr GuideRow kGuideRows[] = {
    {SummonedKind::BatteryRobot, AssistShadowKind::FixedPosition, false, 2, 45, 0.15f},
    {SummonedKind::PathfindingMine, AssistShadowKind::PathFindingMine, true, 100, 60, 0.1f},
    {SummonedKind::Mine, AssistShadowKind::Mine, true, 100, 45, 0.5f},
    {SummonedKind::Instrument, AssistShadowKind::Mine, true, 100, 45, 0.5f},
    {SummonedKind::UAV, AssistShadowKind::InTheAir, false, 0, 0, 0},
};

// The pointer leads into the constant table, so it stays valid for good; null means the type has
// no preview.
const GuideRow* FindGuideRow(SummonedKind itemType) {
    const auto* row = std::find_if(std::begin(kGuideRows), std::end(kGuideRows),
                                   [itemType](const GuideRow& r) { return r.itemType == itemType; });
    return row != std::end(kGuideRows) ? row : nullptr;
}

// Goes down the whole tree, children of children included, so that no part of the model keeps its
// old layer.
void SetLayerDeep(engine::Transform& root, int layer) {
    root.gameObject().SetLayer(layer);
    for (engine::Transform* child : root.children()) {
        if (child != nullptr) {
            SetLayerDeep(*child, layer);
        }
    }
}

}  // namespace

// Player and skills are kept as references, so both must outlive this object.
PlayerActionPlacement::PlayerActionPlacement(const IActionPlayer& player, const IActionSkills& skills,
                                             std::shared_ptr<IAssistShadowMaker> guides)
    : m_player(player), m_skills(skills), m_guides(std::move(guides)) {}

// Defined here because the header only declares AssistShadow, and destroying the unique_ptr to it
// needs the full type.
PlayerActionPlacement::~PlayerActionPlacement() = default;

void PlayerActionPlacement::Begin(const SummonedRow& item) {
    m_needed = FindGuideRow(item.itemType) != nullptr;
    m_failed = false;
    if (!m_needed) {
        return;
    }
    // The callback may run after this call has returned, when the caller's row may be gone, so it
    // carries its own copy.
    const SummonedRow row = item;
    // Raising the count makes earlier loads stale: if load 4 is still under way, this one becomes
    // 5 and the result of 4 is discarded on arrival.
    const int load = ++m_load;
    LoadGhost(row, [this, row, load](engine::GameObject& ghost) {
        if (load == m_load) {
            MakeGuide(row, ghost);
        }
    });
}

void PlayerActionPlacement::MakeGuide(const SummonedRow& item, engine::GameObject& ghost) {
    // The ghost is only a picture of the item, so its collider is switched off to keep it from
    // acting as a solid object.
    if (auto* collider = ghost.GetComponent<engine::physics::Collider>()) {
        collider->SetEnabled(false);
    }
    SetLayerDeep(ghost.transform(), kSummonedLayer);
    const GuideRow* kind = FindGuideRow(item.itemType);
    // Begin has already found a row for this type, so in practice this catches the missing guide
    // maker.
    if (kind == nullptr || m_guides == nullptr) {
        PlacementLog::LogException(nullptr, "Battle: no placement guide for summoned {0}", item.id);
        m_failed = true;
        return;
    }
    const ILocalPlayer* player = m_player.mainPlayer();
    // The stance is read once, as the ghost lands, and picks the offset that goes into the
    // settings.
    const bool squat = player != nullptr && player->isSquat();
    AssistShadowSettings settings;
    settings.kind = kind->kind;
    settings.itemType = item.itemType;
    // A Mine whose row says 6 passes 6; a BatteryRobot passes 0 whatever its row says.
    settings.checkLength = kind->usesCheckLength ? item.targetAreaCenterLength : 0.0f;
    settings.offset = squat ? item.createPosOffsetForSquat : item.createPosOffset;
    settings.maxPlaceHeight = kind->maxPlaceHeight;
    settings.maxPlaceAngle = kind->maxPlaceAngle;
    settings.maxPlaceHeightDifferent = kind->maxPlaceHeightDifferent;
    m_guide = m_guides->Make(settings, ghost, item);
    if (m_guide == nullptr) {
        m_failed = true;
    }
}

void PlayerActionPlacement::LoadGhost(const SummonedRow& item,
                                      std::function<void(engine::GameObject&)> loaded) {
    ISummonedWorld* world = m_skills.summonedWorld();
    if (world == nullptr) {
        PlacementLog::LogException(nullptr, "Battle: no ghost for summoned {0}: no summoned world", item.id);
        // Marks the failure so that pending turns false; otherwise the hold would wait for a ghost
        // that nobody is loading.
        m_failed = true;
        return;
    }
    const bool pathFinding = item.itemType == SummonedKind::PathfindingMine;
    const IPlayerTables* rows = m_skills.tables();
    // A pathfinding mine shows a fixed helper prefab instead of its own model.
    const std::string path = pathFinding       ? std::string(kPathfindingAssistPath)
                             : rows != nullptr ? rows->NonWeaponPath(item.motionPrefabPath)
                                               : item.motionPrefabPath;
    const int load = m_load;
    const float scale = item.triggerRadius;
    world->LoadModel(
        path, [this, load, pathFinding, scale, path, loaded = std::move(loaded)](engine::GameObject* ghost) {
            // This ghost was never stored in m_ghost, so Hide and Clear cannot reach it; it has to
            // be destroyed here or it would stay in the scene.
            if (load != m_load) {
                if (ghost != nullptr) {
                    engine::Object::Destroy(ghost);
                }
                return;
            }
            if (ghost == nullptr) {
                PlacementLog::LogException(nullptr, "Battle: the ghost {0} did not load", path);
                m_failed = true;
                return;
            }
            m_ghost = engine::Handle<engine::GameObject>(ghost);
            if (pathFinding) {
                // Multiplies the prefab's own scale: a local scale of 1 with a trigger radius of 3
                // gives 3 on each axis.
                ghost->transform().SetLocalScale(ghost->transform().localScale() * scale);
            }
            if (loaded) {
                loaded(*ghost);
            }
        });
}

void PlayerActionPlacement::Update(bool placing) {
    // The guide is also dropped while placing if the ghost has gone. Position and rotation keep
    // their last values then, so the cast can still read them.
    if (placing && m_needed && m_guide != nullptr && m_ghost.Get() != nullptr) {
        m_guide->UpdateAssistShadow();
        m_position = m_guide->placePositionInfo.position;
        m_rotation = m_guide->placePositionInfo.rotateion;
    } else if (m_guide != nullptr) {
        m_guide->Reset();
        m_guide.reset();
    }
}

void PlayerActionPlacement::Hide() {
    ++m_load;
    // The guide is reset while its ghost still exists, and the ghost destroyed after. The guide
    // object itself stays until an Update drops it or a new one replaces it.
    if (m_guide != nullptr) {
        m_guide->Reset();
    }
    if (engine::GameObject* ghost = m_ghost.Get()) {
        engine::Object::Destroy(ghost);
        m_ghost = {};
        m_position = engine::Vector3::zero();
        m_rotation = engine::Quaternion::identity();
    }
}

// Unlike Hide, this leaves the last position and rotation readable and does not reset the guide.
void PlayerActionPlacement::Clear() {
    ++m_load;
    if (engine::GameObject* ghost = m_ghost.Get()) {
        engine::Object::Destroy(ghost);
        m_ghost = {};
    }
}

bool PlayerActionPlacement::pending() const {
    // True from Begin until MakeGuide succeeds; a failure at any step makes it false as well, so
    // check failed before taking false as ready.
    return m_needed && !m_failed && (m_ghost.Get() == nullptr || m_guide == nullptr);
}

bool PlayerActionPlacement::canPlace() const {
    return m_guide != nullptr && m_guide->placePositionInfo.canPlace;
}

}  // namespace kestrow::battle
