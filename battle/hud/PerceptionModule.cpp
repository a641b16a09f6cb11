/*
 * Feeds the battle HUD's perception markers from live battle state, one sub-module per kind of
 * marker. Each sub-module gathers its source objects into a list and hands them one by one to
 * marker items; the summoned kinds share a template, and the battery robot adds a memory of recent
 * hits. The module creates the five sub-modules, refreshes them in turn, one per update, and runs
 * the late step of them all on each late update. Revive, death and hurt events bypass that
 * rotation and go straight to the view or to the marker concerned.
 */
#include "battle/hud/PerceptionModule.h"

#include <unordered_map>

#include "app/events/Payloads.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SummonedData.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

namespace {

// The player markers, fed from the battle's perception records.
class PlayerPerceptionSubModule final
    : public PerceptionSubModuleBase<const PerceptionInfo*, UIPlayerPerceptionItem> {
protected:
    void OnInit() override {
        if (eventObserver != nullptr) {
            eventObserver->Register(
                PlayerInternal::HURT,
                framework::Callback<const framework::Body&>::Bind<&PlayerPerceptionSubModule::OnPlayerBeHit>(
                    this));
        }
    }

    // Rebuilds the list on each call, so players who have left the perception records drop out by
    // themselves. The pointers are borrowed: the records stay owned by the entries in Perception.
    // A null return means there is no Perception at all, which differs from an empty list.
    const Data* GetData() override {
        m_data.clear();
        const auto* perception = client().get<Perception>();
        if (perception == nullptr) {
            return nullptr;
        }
        for (const auto& entry : perception->perceptions()) {
            m_data.push_back(entry.second.get());
        }
        return &m_data;
    }

    // Pairs a marker with its record by player id rather than by position, since the list is
    // rebuilt and a player's place in it can shift. A marker for player 7 against records for
    // players 3 and 7 gives 1; with no record for that player the result is -1.
    int GetExistDataIndex(UIPlayerPerceptionItem& item, const Data& data) override {
        const std::int32_t id = item.belongPlayerID();
        for (std::size_t i = 0; i < data.size(); ++i) {
            if (data[i] != nullptr && data[i]->playerID() == id) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void SetData(int /*index*/, UIPlayerPerceptionItem& item, const PerceptionInfo* const& record) override {
        item.UpdateActive(record);
    }

private:
    void OnPlayerBeHit(const framework::Body& body) {
        const PlayerInternal* event = PlayerInternal::From(body);
        const auto* world = client().proxy<BattleSceneProxy>();
        // Here the local player is the one who dealt the damage. PerceptionModule::OnPlayerHurt
        // listens to the same event for the opposite case, where he is the victim.
        if (event == nullptr || world == nullptr || event->hitInfo.hurtFromId != world->MainPlayerID()) {
            return;
        }
        for (const auto& handle : itemList) {
            UIPlayerPerceptionItem* item = handle.Get();
            // An item that currently has no player entity behind it is passed over, so a hit on
            // that player shows nothing. The search ends at the first match, which gets the health
            // and shield damage separately.
            if (item != nullptr && item->player() != nullptr &&
                item->belongPlayerID() == event->hitInfo.hurtId) {
                item->OnHit(event->hitInfo.hpDamage, event->hitInfo.shieldDamage);
                return;
            }
        }
    }

    Data m_data;
};

// The markers of one kind of summoned object, fed from the world's objects of that kind.
template <class TItem>
class SummonPerceptionSubModule : public PerceptionSubModuleBase<SummonedBehaviourBase*, TItem> {
public:
    using Base = PerceptionSubModuleBase<SummonedBehaviourBase*, TItem>;
    using typename Base::Data;

    explicit SummonPerceptionSubModule(data::battle::ESummoned type) : m_type(type) {}

protected:
    // Turns off the base's ordering by distance for summoned objects, so the list keeps the order
    // in which the world returned them.
    bool IsSortByDistance() const override { return false; }

    const Data* GetData() override {
        m_dataList.clear();
        // The base class depends on TItem, so client() has to be reached through this, and the
        // template keyword is needed for proxy<...> to parse as a template call.
        auto* world = this->client().template proxy<BattleSceneProxy>();
        if (world == nullptr) {
            return nullptr;
        }
        for (const auto& handle : world->GetAllSummonedController(m_type)) {
            // The cast also filters: an empty handle or an object of another type gives null and
            // is left out, so the list holds no null entries.
            if (auto* object = dynamic_cast<SummonedBehaviourBase*>(handle.Get())) {
                m_dataList.push_back(object);
            }
        }
        return &m_dataList;
    }

    // Drops the borrowed object pointers; the objects themselves are not touched.
    void ClearData() override { m_dataList.clear(); }

    // A marker is shown only while the object has its data record, its owner still has player
    // data, and the object itself is flagged as shown. A null object falls out through the null
    // record.
    bool IsItemEnabled(int /*index*/, SummonedBehaviourBase* const& object) override {
        const auto* players = this->client().template get<data::GameDataManager>();
        const data::battle::SummonedDataBase* record = object != nullptr ? object->itemData() : nullptr;
        return record != nullptr && players != nullptr &&
               players->GetPlayerData(record->ownerPlayerID) != nullptr && object->isShow;
    }

    void SetData(int /*index*/, TItem& item, SummonedBehaviourBase* const& object) override {
        item.UpdateActive(object);
    }

    data::battle::ESummoned m_type;
    Data m_dataList;
};

class BatteryRobotPerceptionSubModule final : public SummonPerceptionSubModule<UIBatteryRobotPerceptionItem> {
public:
    static constexpr float BatteryHitMainPlayerPerceptionKeepTime = 2.0f;

    BatteryRobotPerceptionSubModule() : SummonPerceptionSubModule(data::battle::ESummoned::BatteryRobot) {}

    // True for less than two seconds after the robot's last recorded hit on the local player. With
    // a hit stamped at 10.0, a call at 11.5 gives 10.0 - 11.5 + 2.0 = 0.5 and is true; at 12.0 the
    // sum is 0 and it is false. A robot with no recorded hit is false too.
    bool IsBatteryHitMainPlayer(std::int64_t uid) const {
        const auto stamp = m_batteryHitMainPlayerTimeDict.find(uid);
        return stamp != m_batteryHitMainPlayerTimeDict.end() &&
               stamp->second - engine::Time::realtimeSinceStartup() + BatteryHitMainPlayerPerceptionKeepTime >
                   0;
    }

protected:
    void OnInit() override {
        if (eventObserver != nullptr) {
            eventObserver->Register(
                SummonedBehaviourBase::kHitInfoEvent,
                framework::Callback<const framework::Body&>([this](const framework::Body& body) {
                    if (const auto* hit = framework::BodyOf<app::event::Battle::HitInfo>(body)) {
                        OnBattleHit(*hit);
                    }
                }));
        }
    }

    void SetData(int /*index*/, UIBatteryRobotPerceptionItem& item,
                 SummonedBehaviourBase* const& object) override {
        const data::battle::SummonedDataBase* record = object != nullptr ? object->itemData() : nullptr;
        // The record's id must be the same id that hits carry as hurtFromId, because the stamps
        // are stored under the latter. The flag is worked out anew at each refresh, so it goes out
        // at the first refresh after the time has run out.
        item.UpdateActive(object, record != nullptr && IsBatteryHitMainPlayer(record->id));
    }

private:
    void OnBattleHit(const app::event::Battle::HitInfo& hit) {
        const auto* world = client().proxy<BattleSceneProxy>();
        // Only a hit by a summoned object on a player counts, and that player must be the local
        // one. Both object types are checked as well as the id, since an id alone does not say
        // what kind of object it belongs to.
        if (world == nullptr || hit.hurtFromObjType != message::CustomEnum::summoned ||
            hit.hurtObjType != message::CustomEnum::player || hit.hurtId != world->MainPlayerID()) {
            return;
        }
        // A further hit overwrites the stamp, so the time starts again from the latest hit instead
        // of adding up.
        m_batteryHitMainPlayerTimeDict[hit.hurtFromId] = engine::Time::realtimeSinceStartup();
    }

    // Time of the latest hit on the local player, by the id of the summoned object that dealt it.
    std::unordered_map<std::int64_t, float> m_batteryHitMainPlayerTimeDict;
};

}  // namespace

// The sub-module classes live in the unnamed namespace, so other source files can create them only
// through these factories and see just the interface.
std::unique_ptr<IPerceptionSubModule> MakePlayerPerceptionSubModule() {
    return std::make_unique<PlayerPerceptionSubModule>();
}

std::unique_ptr<IPerceptionSubModule> MakeLandminePerceptionSubModule() {
    return std::make_unique<SummonPerceptionSubModule<UILandminePerceptionItem>>(
        data::battle::ESummoned::Mine);
}

std::unique_ptr<IPerceptionSubModule> MakeGrenadePerceptionSubModule() {
    return std::make_unique<SummonPerceptionSubModule<UIGrenadePerceptionItem>>(
        data::battle::ESummoned::Grenade);
}

std::unique_ptr<IPerceptionSubModule> MakeSeekBombPerceptionSubModule() {
    return std::make_unique<SummonPerceptionSubModule<UISeekBombPerceptionItem>>(
        data::battle::ESummoned::PathfindingMine);
}

std::unique_ptr<IPerceptionSubModule> MakeBatteryRobotPerceptionSubModule() {
    return std::make_unique<BatteryRobotPerceptionSubModule>();
}

// --- the module ---

void PerceptionModule::OnInit() {
    KESTROW_PATCHABLE(PerceptionModule, OnInit);
    HUDMediator::OnInit();
    using Handler = framework::Callback<const framework::Body&>;
    if (framework::IEventObserver* observer = eventObserver()) {
        observer->Register(PlayerInternal::REVIVE, Handler::Bind<&PerceptionModule::OnPlayerRevive>(this));
        observer->Register(PlayerInternal::DEAD, Handler::Bind<&PerceptionModule::OnPlayerDead>(this));
        observer->Register(PlayerInternal::HURT, Handler::Bind<&PerceptionModule::OnPlayerHurt>(this));
    }
    // The view drives the module through these two callbacks. Both hold a bare pointer to this
    // module, which is why OnDestroy has to empty them.
    if (PerceptionView* view = innerView()) {
        view->onUpdate = framework::Callback<>::Bind<static_cast<void (PerceptionModule::*)()>(
            &PerceptionModule::UpdateData)>(this);
        view->onLateUpdate = framework::Callback<>::Bind<&PerceptionModule::LateUpdate>(this);
    }
    // The order of these calls sets each sub-module's turn in UpdateDataAt: players take index 0,
    // battery robots index 4.
    AddSubModule(MakePlayerPerceptionSubModule(), UI_PLAYER_PERCEPRION_ITEM_PREFAB_PATH);
    AddSubModule(MakeLandminePerceptionSubModule(), UI_LANDMINE_PERCEPTION_ITEM_PREFAB_PATH);
    AddSubModule(MakeGrenadePerceptionSubModule(), UI_GRENADE_PERCEPTION_ITEM_PREFAB_PATH);
    AddSubModule(MakeSeekBombPerceptionSubModule(), UI_SEEK_BOMB_PERCEPTION_ITEM_PREFAB_PATH);
    AddSubModule(MakeBatteryRobotPerceptionSubModule(), UI_INSTRUCTMENT_PERCEPRION_ITEM_PREFAB_PATH);
}

void PerceptionModule::AddSubModule(std::unique_ptr<IPerceptionSubModule> subModule,
                                    std::string_view itemPath) {
    KESTROW_PATCHABLE(PerceptionModule, AddSubModule, subModule, itemPath);
    if (!subModule) {
        return;
    }
    m_subModules.push_back(std::move(subModule));
    m_subModulePaths.emplace_back(itemPath);
    // The argument was moved from above and is now null, so the new sub-module is reached through
    // the vector. The count is raised only after Init returns, which keeps a sub-module out of the
    // rotation until it has been initialised.
    m_subModules.back()->Init(eventObserver(), innerView(), itemPath);
    m_subModuleCount = static_cast<std::int32_t>(m_subModules.size());
}

// Ready only when every sub-module and the base mediator are; with no sub-modules the base alone
// decides.
bool PerceptionModule::IsReady() const {
    KESTROW_PATCHABLE(PerceptionModule, IsReady);
    for (const auto& subModule : m_subModules) {
        if (!subModule->IsReady()) {
            return false;
        }
    }
    return HUDMediator::IsReady();
}

void PerceptionModule::OnDestroy() {
    KESTROW_PATCHABLE(PerceptionModule, OnDestroy);
    for (const auto& subModule : m_subModules) {
        subModule->Destroy();
    }
    if (PerceptionView* view = innerView()) {
        view->onUpdate = {};
        view->onLateUpdate = {};
    }
    // With the count at zero, UpdateDataAt returns before it can take a remainder by it or index
    // the emptied vector.
    m_subModuleCount = 0;
    m_subModules.clear();
    m_subModulePaths.clear();
    HUDMediator::OnDestroy();
}

void PerceptionModule::UpdateData() {
    KESTROW_PATCHABLE(PerceptionModule, UpdateData);
    UpdateDataAt(engine::Time::frameCount());
}

void PerceptionModule::UpdateDataAt(std::int64_t frameCount) {
    KESTROW_PATCHABLE(PerceptionModule, UpdateDataAt, frameCount);
    // After destruction (or before any registration) there is nothing to pace.
    if (m_subModuleCount <= 0 || frameCount < 0) {
        return;
    }
    // Spreads the work over frames: with five sub-modules, frame 12 refreshes index 2, the
    // grenades, and each kind gets its turn once in five consecutive frames.
    const auto index = static_cast<std::size_t>(frameCount % m_subModuleCount);
    PerceptionView* view = innerView();
    // Index 0 opens a round, so the view's shared item list is emptied just before the first
    // sub-module refreshes.
    if (index == 0 && view != nullptr) {
        view->itemList.clear();
    }
    m_subModules[index]->UpdateData();
    // The blocked checks run once per round, after the last sub-module has refreshed. With a
    // single sub-module, the clearing, the refresh and this step all fall in the same frame.
    if (index + 1 == static_cast<std::size_t>(m_subModuleCount) && view != nullptr) {
        view->UpdatePerceptionBlocks();
    }
}

// Unlike the data refresh, this is not shared out over frames: every sub-module runs each time, so
// markers can keep following their targets between refreshes.
void PerceptionModule::LateUpdate() {
    KESTROW_PATCHABLE(PerceptionModule, LateUpdate);
    for (const auto& subModule : m_subModules) {
        subModule->OnLateUpdate();
    }
}

void PerceptionModule::OnPlayerRevive(const framework::Body& payload) {
    KESTROW_PATCHABLE(PerceptionModule, OnPlayerRevive, payload);
    const PlayerInternal* event = PlayerInternal::From(payload);
    if (PerceptionView* view = innerView(); view != nullptr && event != nullptr) {
        view->OnPlayerReborn(event->SubKey());
    }
}

void PerceptionModule::OnPlayerDead(const framework::Body& payload) {
    KESTROW_PATCHABLE(PerceptionModule, OnPlayerDead, payload);
    const PlayerInternal* event = PlayerInternal::From(payload);
    if (PerceptionView* view = innerView(); view != nullptr && event != nullptr) {
        view->OnPlayerDead(event->SubKey());
    }
}

void PerceptionModule::OnPlayerHurt(const framework::Body& payload) {
    KESTROW_PATCHABLE(PerceptionModule, OnPlayerHurt, payload);
    const PlayerInternal* event = PlayerInternal::From(payload);
    const auto* world = context().proxy<BattleSceneProxy>();
    PerceptionView* view = innerView();
    // Only hits on the local player reach the view here, whoever dealt them.
    if (event != nullptr && view != nullptr && world != nullptr &&
        world->IsMainPlayer(event->hitInfo.hurtId)) {
        view->OnMainPlayerBeHit(event->hitInfo);
    }
}

}  // namespace kestrow::battle
