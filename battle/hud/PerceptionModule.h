#pragma once
// The perception module (module "Perception"): owns every marker drawn over the battle world.
// Its sub-modules bind their markers round-robin, one kind per frame (players first in each
// cycle, the overlap pass on the cycle's last frame), and every shown marker follows its target
// each frame. The player events reach the view's hurt records.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/hud/HUDMediator.h"
#include "battle/hud/PerceptionSubModuleBase.h"
#include "battle/hud/PerceptionView.h"
#include "framework/base/Body.h"
#include "scripting/PatchSlot.h"

namespace kestrow::battle {

class PerceptionModule final : public HUDMediator<PerceptionView> {
public:
    static constexpr const char* UI_PLAYER_PERCEPRION_ITEM_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIPlayerPerceptionItem";
    static constexpr const char* UI_INSTRUCTMENT_PERCEPRION_ITEM_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIBatteryRobotPerceptionItem";
    static constexpr const char* UI_LANDMINE_PERCEPTION_ITEM_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UILandminePerceptionItem";
    static constexpr const char* UI_GRENADE_PERCEPTION_ITEM_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIGrenadePerceptionItem";
    // No sub-module of the module's own loads it: drop markers show only where one is added.
    static constexpr const char* UI_DROP_PERCEPRION_ITEM_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UIDropPerceptionItem";
    static constexpr const char* UI_SEEK_BOMB_PERCEPTION_ITEM_PREFAB_PATH =
        "UI/Prefabs/HUD/Items/Perceptions/UISeekBombPerceptionItem";

    explicit PerceptionModule(PerceptionView* view) : HUDMediator(view) {
        KESTROW_PATCHABLE_CONSTRUCTOR(PerceptionModule, view);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(HUDMediator<PerceptionView>, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(HUDMediator<PerceptionView>, OnDestroy)
    bool IsReady() const override;
    KESTROW_BASE_CALL(HUDMediator<PerceptionView>, IsReady)

    void AddSubModule(std::unique_ptr<IPerceptionSubModule> subModule, std::string_view itemPath);
    // One sub-module's data step, chosen by the frame counter; nothing without sub-modules.
    void UpdateData();
    void UpdateDataAt(std::int64_t frameCount);
    void LateUpdate();

    void OnPlayerRevive(const framework::Body& payload);
    void OnPlayerDead(const framework::Body& payload);
    void OnPlayerHurt(const framework::Body& payload);

    std::int32_t subModuleCount() const {
        KESTROW_PATCHABLE(PerceptionModule, subModuleCount);
        return m_subModuleCount;
    }
    const std::vector<std::unique_ptr<IPerceptionSubModule>>& subModules() const {
        KESTROW_PATCHABLE(PerceptionModule, subModules);
        return m_subModules;
    }
    // The template path of each sub-module, in their order.
    const std::vector<std::string>& subModulePaths() const {
        KESTROW_PATCHABLE(PerceptionModule, subModulePaths);
        return m_subModulePaths;
    }

private:
    std::vector<std::unique_ptr<IPerceptionSubModule>> m_subModules;
    std::vector<std::string> m_subModulePaths;
    std::int32_t m_subModuleCount = 0;
};

// The five default sub-modules (players, landmines, grenades, seeking mines, battery robots),
// made by the module's OnInit; the tests make them too.
std::unique_ptr<IPerceptionSubModule> MakePlayerPerceptionSubModule();
std::unique_ptr<IPerceptionSubModule> MakeLandminePerceptionSubModule();
std::unique_ptr<IPerceptionSubModule> MakeGrenadePerceptionSubModule();
std::unique_ptr<IPerceptionSubModule> MakeSeekBombPerceptionSubModule();
std::unique_ptr<IPerceptionSubModule> MakeBatteryRobotPerceptionSubModule();

}  // namespace kestrow::battle
