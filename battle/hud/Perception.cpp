/*
 * Tracks how strongly the local player perceives each of the others: High, Low or None. Update
 * matches the records to the scene's player list, recycling those of players who left, and then
 * refreshes each one from marks, aim, invisibility and distance. Between updates, bullet hits and
 * hurt events extend the cooldowns that keep a level active for a while. Init must run for those
 * events to arrive, and the aim target comes in through the facts object handed to the
 * constructor.
 */
#include "battle/hud/Perception.h"

#include <algorithm>
#include <cmath>

#include "battle/actions/Aim.h"
#include "battle/actions/Assist.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerInternal.h"
#include "battle/player/THitInfo.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/PlayerEntity.h"
#include "data/battle/BattleProfessionData.h"
#include "data/battle/GameDataManager.h"
#include "data/battle/PlayerData.h"
#include "data/battle/SummonedData.h"
#include "engine/Time.h"
#include "framework/events/EventManager.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::battle {

// --- levels ---

void PerceptionLevelInfo::Update(float deltaTime) {
    m_cooldown = std::max(0.0f, m_cooldown - deltaTime);
}

void PerceptionLevelInfo::AddCoolDown(float add, float max) {
    // A longer cooldown set by SetCoolDown must survive: with 5 left and a max of 2, the min below
    // would cut it to 2. With 1.5 left, adding 1 stops at 2.
    if (m_cooldown >= max) {
        return;
    }
    m_cooldown = std::min(m_cooldown + add, max);
}

void PerceptionLevelInfo::SetCoolDown(float cooldown) {
    // Only ever lengthens and never adds up: setting 1 while 3 remain leaves 3.
    m_cooldown = std::max(m_cooldown, cooldown);
}

// --- one other player ---

void PerceptionInfo::Bind(const Perception* owner, std::int32_t playerID) {
    m_owner = owner;
    m_playerID = playerID;
    // A pooled record starts afresh, so a player never inherits another's cooldowns.
    highInfo.Reset();
    lowInfo.Reset();
    isEdgeShow = false;
    isIgnoreBlock = false;
}

PlayerEntity* PerceptionInfo::player() const {
    // The player is looked up by id on every call instead of being cached, so one who has left
    // gives null and not a stale pointer.
    BattleSceneProxy* world = m_owner != nullptr ? m_owner->world() : nullptr;
    return world != nullptr ? world->GetPlayer(m_playerID) : nullptr;
}

data::PlayerData* PerceptionInfo::playerData() const {
    PlayerEntity* entity = player();
    return entity != nullptr ? dynamic_cast<data::PlayerData*>(entity->data.get()) : nullptr;
}

data::ECamp PerceptionInfo::camp() const {
    const data::PlayerData* data = playerData();
    return data != nullptr ? data->camp() : data::ECamp::NoTeam;
}

bool PerceptionInfo::isTeammate() const {
    const data::PlayerData* main = m_owner != nullptr ? m_owner->mainPlayerData() : nullptr;
    // The data check matters because camp() reports NoTeam for a missing player, which would match
    // a main player who has no team. Missing data therefore counts as not a teammate.
    return main != nullptr && playerData() != nullptr && camp() == main->camp();
}

bool PerceptionInfo::isAimed() const {
    const IPerceptionFacts* facts = m_owner != nullptr ? m_owner->facts() : nullptr;
    return facts != nullptr && facts->aimTargetID() == m_playerID;
}

bool PerceptionInfo::isMarked() const {
    const data::PlayerData* data = playerData();
    if (data == nullptr || isTeammate()) {
        return false;
    }
    return data->isMark || data->spyMarkMine || data->spyMarkAll;
}

bool PerceptionInfo::isInvisible() const {
    const data::PlayerData* data = playerData();
    return data != nullptr && !isTeammate() && data->isInvisible;
}

// For anyone but a teammate, the radius comes from the main player's profession, not the observed
// player's. Without a profession row it is 0, and since UpdateState tests with a strict less-than,
// no distance then passes.
float PerceptionInfo::perceptionRadius() const {
    if (isTeammate()) {
        return Perception::kEverywhere;
    }
    const data::PlayerData* main = m_owner != nullptr ? m_owner->mainPlayerData() : nullptr;
    const auto* profession = main != nullptr ? main->professionData() : nullptr;
    const auto row = profession != nullptr ? profession->tableProfession : nullptr;
    return row != nullptr ? row->perceptionRadius : 0.0f;
}

std::int32_t PerceptionInfo::curLevel() const {
    if (highInfo.isActive()) {
        return PerceptionLevel::High;
    }
    return lowInfo.isActive() ? PerceptionLevel::Low : PerceptionLevel::None;
}

void PerceptionInfo::UpdateState() {
    const data::PlayerData* data = playerData();
    const bool marked = isMarked();
    const bool invisible = isInvisible();
    // A mark holds the high level even for an invisible player, whereas aiming at one does
    // nothing. Invisibility also ends the hold by distance below, but leaves cooldowns already
    // running.
    highInfo.SetKeep(marked);
    if (isAimed() && !invisible) {
        highInfo.SetCoolDown(Perception::perceptionAimedKeepDuration);
    }
    lowInfo.SetKeep(!invisible && data != nullptr && data->distToMainPlayer < perceptionRadius());
    isEdgeShow = data != nullptr && data->spyMarkMine;
    isIgnoreBlock = marked;
}

void PerceptionInfo::Update(float deltaTime) {
    // State comes first, so a cooldown raised by aiming loses this frame's time at once. It is
    // raised again on every update while the aim stays, so it really runs down only after the aim
    // moves off.
    UpdateState();
    lowInfo.Update(deltaTime);
    highInfo.Update(deltaTime);
}

void PerceptionInfo::OnHitMainPlayer(float damage) {
    const data::PlayerData* main = m_owner != nullptr ? m_owner->mainPlayerData() : nullptr;
    const float maxHp = main != nullptr ? main->maxHP() : 0.0f;
    // Dividing before checking is deliberate in effect: a maximum of 0 gives infinity, or NaN for
    // zero damage, and the test below catches both.
    const float ratio = damage / maxHp;
    // Without a usable maximum (or a damage that is no number) the hit tells nothing.
    if (!std::isfinite(ratio)) {
        return;
    }
    // A hit for 25 of 100 health adds 0.25 * 0.2 = 0.05 seconds. Tiny hits count as 0.01 of the
    // maximum and add 0.002, and repeated hits add up to the cap.
    lowInfo.AddCoolDown(std::max(ratio, 0.01f) * 0.2f, Perception::perceptoonBeHitMaxKeepDuration);
}

// --- hurt records ---

bool HurtPerceptionInfo::Step(float deltaTime, float decreaseRatio) {
    coolDown = std::max(0.0f, coolDown - deltaTime);
    const float next = damagRatioeMax - decreaseRatio * deltaTime;
    // An infinite ratio would stay infinite however much is subtracted, so a value that is not
    // finite is dropped to 0. Normally 0.5 with a decrease of 0.2 per second becomes 0.48 after
    // 0.1 seconds.
    damagRatioeMax = std::isfinite(next) ? std::max(0.0f, next) : 0.0f;
    return isLive();
}

// --- the battle's perception ---

Perception* Perception::In(const framework::RegistryBase& registry) {
    // The cast is unchecked and relies on MakeIn storing a Perception under this same type key.
    return static_cast<Perception*>(registry.FindService(typeid(Perception)));
}

Perception& Perception::MakeIn(framework::GameFacade& registry,
                               std::shared_ptr<const IPerceptionFacts> facts) {
    // This only creates and stores the service; no event is subscribed until Init is called.
    return *static_cast<Perception*>(registry.SetService(
        typeid(Perception), std::make_shared<Perception>(registry.context(), std::move(facts))));
}

void Perception::RemoveFrom(framework::RegistryBase& registry) {
    registry.TakeService(typeid(Perception)).reset();
}

// The observer reads m_client, not the moved-from parameter. Members are initialised in
// declaration order, so m_client must stay declared ahead of m_eventObserver.
Perception::Perception(framework::Context client, std::shared_ptr<const IPerceptionFacts> facts)
    : m_client(std::move(client)),
      m_facts(std::move(facts)),
      m_eventObserver(m_client.sharedManager<framework::EventManager>()) {}

Perception::~Perception() {
    // The callbacks are bound to this object, so they must be gone before it is.
    m_eventObserver.ClearAll();
}

void Perception::Init() {
    // Clearing first keeps a second Init from registering the handlers twice.
    m_eventObserver.ClearAll();
    m_eventObserver.RegisterT<THitInfo>(
        MessageDefine::mainPlayerFireOneBullet,
        framework::Callback<const THitInfo&>::Bind<&Perception::OnFireOneBullet>(this));
    m_eventObserver.Register(
        PlayerInternal::HURT,
        framework::Callback<const framework::Body&>::Bind<&Perception::OnHurtBody>(this));
}

void Perception::Update() {
    BattleSceneProxy* scene = world();
    // Without a scene the records are frozen: they neither age nor get removed.
    if (scene == nullptr) {
        return;
    }
    UpdateOtherPlayers(scene->GetOthers(), engine::Time::deltaTime());
}

void Perception::OnDestroy() {
    m_eventObserver.ClearAll();
}

void Perception::UpdateOtherPlayers(const std::vector<engine::Handle<PlayerEntity>>& players,
                                    float deltaTime) {
    // The keys are copied first so that records can be removed without disturbing a walk over the
    // map itself.
    m_keys.clear();
    for (const auto& entry : m_perceptions) {
        m_keys.push_back(entry.first);
    }
    const auto listed = [&players](std::int32_t id) {
        return std::any_of(players.begin(), players.end(), [id](const engine::Handle<PlayerEntity>& handle) {
            const PlayerEntity* player = handle.Get();
            // A player whose handle is empty or who has no data counts as absent, so that player's
            // record is removed.
            return player != nullptr && player->data && player->data->id == id;
        });
    };
    for (auto key = m_keys.rbegin(); key != m_keys.rend(); ++key) {
        if (listed(*key)) {
            continue;
        }
        std::unique_ptr<PerceptionInfo> removed;
        if (m_perceptions.Remove(*key, &removed) && removed) {
            m_pool.Release(std::move(removed));
        }
    }
    // Runs after the removals, so a record just released can serve a newcomer at once; Bind wipes
    // it first. A new player is also updated in this same pass.
    for (const auto& handle : players) {
        const PlayerEntity* player = handle.Get();
        if (player == nullptr || !player->data) {
            continue;
        }
        const std::int32_t id = player->data->id;
        std::unique_ptr<PerceptionInfo>* record = m_perceptions.Find(id);
        if (record == nullptr) {
            std::unique_ptr<PerceptionInfo> made = m_pool.Get();
            made->Bind(this, id);
            record = &m_perceptions.Set(id, std::move(made));
        }
        (*record)->Update(deltaTime);
    }
}

void Perception::OnFireOneBullet(const THitInfo& hit) {
    if (!hit.isHited() || hit.objectType != data::HitTypeEnum::player) {
        return;
    }
    if (PerceptionInfo* record = Find(hit.hitObjectId)) {
        record->highLevel().SetCoolDown(perceptionHitKeepDuration);
    }
}

void Perception::OnHurtBody(const framework::Body& body) {
    if (const PlayerInternal* event = PlayerInternal::From(body)) {
        OnPlayerHurt(event->hitInfo);
    }
}

void Perception::OnPlayerHurt(const data::PlayerHurtInfo& hit) {
    BattleSceneProxy* scene = world();
    if (scene == nullptr) {
        return;
    }
    const std::int32_t mainId = mainPlayerID();
    // Without a main player the id is -1, and the first test keeps a hurtId of -1 from matching
    // it.
    if (mainId >= 0 && hit.hurtId == mainId) {
        const BattleEntity* attacker = scene->GetEntity(hit.hurtFromId);
        // The attacker may be something a player owns, so the hit is credited to the owner's id.
        // If no player has that id, the hit is ignored.
        const std::int32_t key = attacker != nullptr && attacker->data ? attacker->data->ownerID() : -1;
        PerceptionInfo* record = scene->GetPlayer(key) != nullptr ? Find(key) : nullptr;
        if (record != nullptr) {
            record->OnHitMainPlayer(hit.damage());
        }
        return;
    }
    if (hit.hitSourceType != data::HitTypeEnum::summoned) {
        return;
    }
    const data::battle::SummonedDataBase* summoned = scene->GetSummonedData(hit.hurtFromId);
    PerceptionInfo* record = Find(hit.hurtId);
    // Only the main player's own summoned objects count, and only against a tracked player who is
    // not a teammate.
    if (summoned == nullptr || summoned->ownerPlayerID != mainId || record == nullptr ||
        record->isTeammate()) {
        return;
    }
    record->highLevel().SetCoolDown(perceptoonSummonedHitKeepDuration);
}

const PerceptionInfo* Perception::Find(std::int32_t playerID) const {
    const auto* record = m_perceptions.Find(playerID);
    return record != nullptr ? record->get() : nullptr;
}

// The pointer stays owned by the map. Do not keep it across updates: once its player leaves, the
// record goes to the pool and may be bound to someone else.
PerceptionInfo* Perception::Find(std::int32_t playerID) {
    auto* record = m_perceptions.Find(playerID);
    return record != nullptr ? record->get() : nullptr;
}

BattleSceneProxy* Perception::world() const {
    return m_client.proxy<BattleSceneProxy>();
}

data::PlayerData* Perception::mainPlayerData() const {
    const auto* players = m_client.get<data::GameDataManager>();
    return players != nullptr ? players->mainPlayerData() : nullptr;
}

std::int32_t Perception::mainPlayerID() const {
    const data::PlayerData* main = mainPlayerData();
    return main != nullptr ? main->id : -1;
}

// --- the facts over the aim layer ---

namespace {

// Looks Aim and Assist up on every call, so it may be made before they exist. While they are
// absent it answers with neutral values: target 0, a default vector, EActionState::None and false.
class BattlePerceptionFacts final : public IPerceptionFacts {
public:
    explicit BattlePerceptionFacts(framework::Context client) : m_client(std::move(client)) {}

    std::int32_t aimTargetID() const override {
        const Aim* aim = m_client.get<Aim>();
        return aim != nullptr ? aim->aimTargetID() : 0;
    }
    engine::Vector2 hangLerp() const override {
        const Assist* assist = m_client.get<Assist>();
        return assist != nullptr ? assist->hangLerp() : engine::Vector2{};
    }
    EActionState actionState() const override {
        const Assist* assist = m_client.get<Assist>();
        return assist != nullptr ? assist->actionState() : EActionState::None;
    }
    bool isSniperAiming() const override {
        const Assist* assist = m_client.get<Assist>();
        const Aim* aim = m_client.get<Aim>();
        return assist != nullptr && aim != nullptr && assist->isAimingMode() && aim->isUseSniper();
    }

private:
    framework::Context m_client;
};

}  // namespace

std::shared_ptr<const IPerceptionFacts> MakeBattlePerceptionFacts(framework::Context client) {
    return std::make_shared<BattlePerceptionFacts>(std::move(client));
}

}  // namespace kestrow::battle
