#pragma once
// The perception module's view: the container of every marker, the hurt records with their
// markers, the game mode's objective markers, and the overlap pass that flags player markers
// hidden behind nearer ones or over the local player's own body.

#include <cstdint>
#include <vector>

#include "battle/hud/GameplayView.h"
#include "battle/hud/Perception.h"
#include "battle/hud/PerceptionItems.h"
#include "battle/hud/UIPerceptionItemBase.h"
#include "data/battle/BattleModes.h"
#include "data/battle/PlayerRecords.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/base/Callback.h"
#include "framework/collections/OrderedSlotMap.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class PerceptionView final : public engine::Cloneable<PerceptionView, GameplayView> {
public:
    static constexpr const char* UI_HURT_PERCEPRION_ITEM_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIHurtPerceptionItem";
    static constexpr const char* UI_OCCUPATION_POINT_PERCEPTION_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIOccupationPointPerceptionItem";
    static constexpr const char* UI_CONQUER_POINT_PERCEPTION_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIConquerPointPerceptionItem";
    static constexpr const char* UI_RESOURCE_RECYCLE_POINT_PERCEPTION_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIResourceRecyclePointPerceptionItem";
    static constexpr const char* UI_ATTACK_AND_DEFENCE_PERCEPTION_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIAttackDefencePerceptionItem";
    // The local player's body on screen, for the overlap pass.
    static constexpr float kBodyWidth = 0.425f;
    static constexpr float kBodyHeight = 1.656f;

    using HurtRecords = framework::OrderedSlotMap<std::int64_t, HurtPerceptionInfo>;

    PerceptionView() { KESTROW_PATCHABLE_CONSTRUCTOR(PerceptionView); }

    engine::Handle<engine::Transform> allTrans;
    bool updateSibling = true;
    // The player markers of this cycle, for the overlap pass.
    std::vector<engine::Handle<UIPerceptionItemBase>> itemList;
    framework::Callback<> onLateUpdate;

    // The overlap pass over `itemList`.
    void UpdatePerceptionBlocks();
    void OnMainPlayerBeHit(const data::PlayerHurtInfo& hit);
    void OnPlayerDead(std::int64_t guid);
    void OnPlayerReborn(std::int64_t guid);
    void ResetHurtInfo();
    // One frame of the hurt records and their markers.
    void UpdateHurtPerception();
    // Loads the objective markers of `mode` (and the hurt template) once; the first run does it.
    void LoadPerceptionItems(data::EGameMode mode);
    // A marker template the tests and the gallery hand in instead of the loader's.
    void SetHurtTemplate(UIHurtPerceptionItem* templ);

    const HurtRecords& hurtPerceptionInfo() const {
        KESTROW_PATCHABLE(PerceptionView, hurtPerceptionInfo);
        return m_hurtPerceptionInfo;
    }
    const std::vector<engine::Handle<UIHurtPerceptionItem>>& hurtPerceptions() const {
        KESTROW_PATCHABLE(PerceptionView, hurtPerceptions);
        return m_hurtPerceptions;
    }
    const std::vector<engine::Handle<UIPerceptionItemBase>>& modePerceptionItems() const {
        KESTROW_PATCHABLE(PerceptionView, modePerceptionItems);
        return m_modePerceptionItems;
    }
    // The objective markers that a point-index marker of a conquer battle stands for.
    void AddModePerceptionItem(UIPerceptionItemBase* item);

protected:
    void Start() override;
    void OnUpdate() override;
    void LateUpdate() override;

private:
    void LoadModeItem(const char* path, std::int32_t pointIndex);
    engine::Transform* container();

    HurtRecords m_hurtPerceptionInfo;
    std::vector<engine::Handle<UIHurtPerceptionItem>> m_hurtPerceptions;
    engine::Handle<UIHurtPerceptionItem> m_hurtTemplate;
    std::vector<engine::Handle<UIPerceptionItemBase>> m_modePerceptionItems;
    std::vector<HurtPerceptionInfo*> m_hurtWalk;  // the frame's records, capacity kept
    bool m_loadStarted{false};
    bool m_hurtLoadStarted{false};
};

}  // namespace kestrow::battle
