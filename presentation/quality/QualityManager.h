#pragma once
// How good this device's graphics may be, and the level in force: the device test against the
// rules asset and the device table, then applying a level to the engine (quality index, render
// resolution, shader detail) and announcing it. One per registry. Main thread only.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "config/table/TableManager.h"
#include "engine/Component.h"
#include "framework/base/Callback.h"
#include "framework/events/HandlerList.h"
#include "framework/registry/Context.h"
#include "framework/util/Singleton.h"
#include "presentation/PresentationTables.h"
#include "presentation/quality/Quality.h"
#include "presentation/quality/QualityConfig.h"

namespace kestrow::presentation {

struct QualityKey {
    std::string model;
    std::string graphic;

    QualityKey() = default;
    QualityKey(std::string m, std::string g = {}) : model(std::move(m)), graphic(std::move(g)) {}
    bool operator==(const QualityKey&) const = default;
};

struct QualityKeyHash {
    std::size_t operator()(const QualityKey& key) const {
        return std::hash<std::string>{}(key.model) ^ std::hash<std::string>{}(key.graphic);
    }
};

class QualityManager : public framework::Singleton<QualityManager> {
public:
    static constexpr float kBlendWeightNearSqrDistance = 64.0f;  // within 8 m: two bones per vertex

    // Reads the screen size and every TableDeviceQuality row.
    QualityManager();

    // The device test; called once at start-up.
    void CheckQuality(QualityConfig config);
    // The thresholds' rating of a device: 0 (too weak) to 3.
    static int GetQuality(const PlatformCondition& c, int memoryMb, int shaderLevel, bool poorBatch,
                          bool supportsEtc2);

    void SetQuality(Quality setting, bool applyExpensiveChanges, bool ignoreMaxSettings);
    void AdjustScreenResolution();
    // The shader detail limit of the current record: battle's while in or loading a battle.
    void UpdateLODLevel();
    // Told by the shell whether the game is in or loading a battle (UpdateLODLevel reads it).
    void SetInBattleQuery(std::function<bool()> inBattle) { m_inBattle = std::move(inBattle); }
    // Whether the game is in the hall state (anti-aliasing follows it); false without a query.
    void SetInHallQuery(std::function<bool()> inHall) { m_inHall = std::move(inHall); }
    bool isInHall() const { return m_inHall && m_inHall(); }
    void ApplyCameraQuality();

    std::string GetPath(std::string_view path, bool isMainPlayer, bool isLoadWeapon, bool isFemale) const;
    bool PlayFootStep(bool isMain) const { return Allows(platformConfig().footStep, isMain); }
    bool PlayWeaponAnimation(bool isMain) const { return Allows(platformConfig().weaponAnim, isMain); }
    bool PlayReload(bool isMain) const { return Allows(platformConfig().reload, isMain); }
    // The blend-weights quality (bones per vertex) of a player at that squared camera distance.
    int ApplyBlendWeightQuality(float sqrDistToCamera) const;
    // Whether a player's second weapon shows at that camera distance.
    bool ApplySecondWeaponDisplay(float sqrtDistToCamera) const {
        return sqrtDistToCamera < platformConfig().weaponDistance;
    }

    bool ShowHitNumber() const { return platformConfig().UIH; }
    int UIBudget() const { return platformConfig().UIM; }
    bool UpdateUISiblings() const { return platformConfig().UISibling; }
    float secondWeaponDisplayDistance() const { return platformConfig().weaponDistance; }
    int ParticlePoolSize() const { return platformConfig().pPoolSize; }
    int MaxPlayingParticles() const { return platformConfig().maxP; }
    float RenderTextureRoughness() const { return platformConfig().UIA; }
    bool SkillSlotEffects() const { return platformConfig().UIE; }
    float GetAudioDistanceFactor() const { return platformConfig().audioDistFactor; }
    static constexpr bool KeepParticleInPool = true;

    Quality CurrentSetting() const { return m_current; }
    Quality MaxSettings() const { return m_max; }
    bool isLowMemory() const { return m_isLowMemory; }
    bool poorBatch() const { return m_poorBatch; }
    bool isSupportETC2();
    int maxResolution() const { return m_maxResolution; }
    bool ShowFakeShadow = false;

    // The record in force (a default record before the first SetQuality).
    const PlatformQualityConfig& platformConfig() const { return m_platformConfig; }
    const QualityConfig& config() const { return m_config; }

    framework::HandlerList<Quality> onQualityChanged;

    // Keeps the context of the registry that holds it: a quality change reaches that registry's
    // sprite service.
    void OnAdded(framework::RegistryBase& registry);

private:
    static bool Allows(PlayerType type, bool isMain);
    const TableDeviceQuality* FindDeviceRow() const;

    std::unordered_map<QualityKey, config::TableManager::Data<TableDeviceQuality>::RowPtr, QualityKeyHash>
        m_qualityDict;
    int m_isSupportETC2 = -1;
    int m_originWidth = 0;
    int m_originHeight = 0;
    int m_maxResolution = -1;
    bool m_isLowMemory = false;
    bool m_poorBatch = false;
    QualityConfig m_config;
    PlatformQualityConfig m_platformConfig;
    Quality m_current = Quality::Low;
    Quality m_max = Quality::High;
    std::function<bool()> m_inBattle;
    std::function<bool()> m_inHall;
    framework::Context m_context;
};

// Makes players show a fake shadow while it is active (when `showFakeShadow` is set).
class TempSetQuality final : public engine::Cloneable<TempSetQuality> {
public:
    bool showFakeShadow = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace kestrow::presentation
