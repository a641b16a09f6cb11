#pragma once
// The per-mode battle state: team kills and scores, the mode's zones and their in-world zone
// effects. The battle state proxy owns the one current object and drives it.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "BattleServerMessageInfos.pb.h"
#include "config/rows/BattleRows.h"
#include "data/battle/BattleModes.h"
#include "data/battle/BattleTimeData.h"
#include "data/battle/CustomBounds.h"
#include "data/battle/EntityData.h"
#include "data/battle/IBattleClock.h"
#include "data/battle/IZoneEffectPlayer.h"
#include "data/battle/PlayerDataFace.h"
#include "engine/Handle.h"
#include "engine/rendering/Material.h"
#include "engine/rendering/Renderer.h"
#include "framework/registry/Context.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::data {

// What a mode data object reads of the battle, handed when it is made. Every face may be absent.
struct ModeDataContext {
    EGameMode gameMode = EGameMode::None;
    // The room rule in force when the object is made.
    config::TableRoomRule::RowPtr roomRule;
    std::weak_ptr<const IPlayerDataRegistry> players;
    std::weak_ptr<const BattleTimeData> clock;
    std::weak_ptr<IZoneEffectPlayer> effects;
    // The battle's clock (none: the server's time reads 0); the frame's duration is the registry's
    // frame time.
    std::weak_ptr<const IBattleClock> battleClock;
    float playerRadius = 0;
    // The local player's position; none before it exists (the teaching battle's zone test).
    std::function<std::optional<engine::Vector3>()> mainPlayerPosition;
    // The registry the mode announces its changes to; nothing is announced without one.
    framework::Context registry;
};

using ZoneColors = std::array<engine::Color, 2>;

class ModeDataBase {
public:
    static constexpr int kZoneEffectId = 67;
    static const ZoneColors neturalStateColor;
    static const ZoneColors friendStateColor;
    static const ZoneColors enemyStateColor;

    explicit ModeDataBase(ModeDataContext context);
    virtual ~ModeDataBase();
    ModeDataBase(const ModeDataBase&) = delete;
    ModeDataBase& operator=(const ModeDataBase&) = delete;

    virtual void OnEnterBattle() {}
    virtual void SetData(float serverTime, const message::BattleModeInfo& data);
    virtual void Update() {}
    virtual int GetOccupationNumByTeam(bool /*isTeamMate*/) const { return 0; }
    virtual int OccupationNum() const { return 0; }
    virtual int OccupationUnlockNum() const { return 0; }

    int teamAKills() const { return m_teamAKills; }
    int teamBKills() const { return m_teamBKills; }
    int teamAScore() const { return m_teamAScore; }
    int teamBScore() const { return m_teamBScore; }

    ECamp mainCamp() const;
    ECamp enemyCamp() const { return EnemyCampOf(mainCamp()); }
    int GetTeamKills(ECamp camp) const;
    int GetTeamSocre(ECamp camp) const;
    int teammateKills() const { return GetTeamKills(mainCamp()); }
    int enemyKills() const { return GetTeamKills(enemyCamp()); }
    int teammateScore() const { return GetTeamSocre(mainCamp()); }
    int enemyScore() const { return GetTeamSocre(enemyCamp()); }
    bool hasOccupation() const;

    // Places a new zone effect on the zone's floor and hands it to `callBack`; nothing when the
    // effect is not loaded.
    void GetZoneEffect(const CustomBounds& zoneBounds,
                       const std::function<void(engine::GameObject&)>& callBack);
    // Tints mesh renderer i with colour i; renderers beyond the colours keep theirs.
    void SetZoneEffectColor(engine::GameObject& zoneEffect, const ZoneColors& colors);

    const std::vector<engine::Handle<engine::GameObject>>& modeZoneEffect() const { return m_modeZoneEffect; }
    const ModeDataContext& context() const { return m_context; }

protected:
    float ServerTime() const {
        const std::shared_ptr<const IBattleClock> clock = m_context.battleClock.lock();
        return clock != nullptr ? clock->ServerTime() : 0.0f;
    }
    // This frame's time: the context's own, else its client's engine's; 0 outside a client.
    float FrameDelta() const;
    // The zone effect of a zone index, or null.
    engine::GameObject* ZoneEffectAt(std::size_t index) const;
    void AddZoneEffect(engine::GameObject& effect) { m_modeZoneEffect.push_back(effect.GetHandle()); }
    // Owner changes of a zone: recolour and play the capture effect (105 enemy, 106 friend);
    // an unowned zone turns neutral only when `neutralRecolours`.
    void ShowOwnerChange(engine::GameObject& zoneEffect, ECamp owner, bool neutralRecolours);

    ModeDataContext m_context;

private:
    int m_teamAKills = 0;
    int m_teamBKills = 0;
    int m_teamAScore = 0;
    int m_teamBScore = 0;
    std::vector<engine::Handle<engine::GameObject>> m_modeZoneEffect;
    std::vector<engine::rendering::MeshRenderer*> m_cachedRenderers;
    engine::rendering::MaterialPropertyBlock m_cachedBlock;
};

}  // namespace kestrow::data
