/*
 * Plays an explosion and hands out its damage, either for a summoned object or for a buff with no
 * object behind it. ProcessMsg decides between running at once and queueing, and both ways end in
 * DoExecute, which splits the two kinds by motion id. Each kind shows its particles and goes
 * through DoExplodeDemage, which tells the objects and players hit. An object's explosion also
 * sends an event, may shake the camera and, unless the packet says otherwise, removes the object
 * last.
 */
#include "battle/combat/SC_MotionExplode.h"

#include <cmath>

#include "app/util/Utility.h"
#include "battle/combat/SummonedBehaviourBase.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerDisplayObject.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerInternal.h"
#include "battle/session/BattleSceneProxy.h"
#include "battle/session/ReplayManager.h"
#include "engine/Camera.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "presentation/camera/CameraConfig.h"

namespace kestrow::battle {

namespace {

using data::battle::ESummoned;

// The camera shake clip of explosions.
constexpr int kExplodeShake = 4;
// Where a player's explosion hurt is recorded, above its feet.
constexpr float kHurtPointHeight = 10.8f;

// The player hurt record's kind of an item type; the wire's item types are no hurt kinds (a
// rocket, 4, is none).
struct HurtKindRow {
    ESummoned itemType;
    data::EHitType hitType;
};
constexpr HurtKindRow kHurtKinds[] = {
    {ESummoned::Grenade, data::EHitType::Grenade},    {ESummoned::Mine, data::EHitType::C4},
    {ESummoned::PathfindingMine, data::EHitType::C4}, {ESummoned::RPG, data::EHitType::Rpg},
    {ESummoned::FlyKnife, data::EHitType::Rpg},
};

// Not the same set as the hurt table: Oil shakes the camera but has no row there, while FlyKnife
// has a row and causes no shake.
bool ShakesCamera(ESummoned itemType) {
    return itemType == ESummoned::Grenade || itemType == ESummoned::Mine || itemType == ESummoned::Oil ||
           itemType == ESummoned::RPG || itemType == ESummoned::PathfindingMine;
}

}  // namespace

SC_MotionExplode::SC_MotionExplode(framework::Context client, std::weak_ptr<ReplayManager> replay,
                                   SummonedPacketServices services)
    : m_world(std::move(client), std::move(replay), std::move(services)) {}

void SC_MotionExplode::ProcessMsg() {
    if (!msg) {
        return;
    }
    const SummonedBehaviourBase* behaviour = m_world.Behaviour(msg->motionuid());
    // An object on show that is not a mine explodes on arrival, without waiting for the packet's
    // server time.
    if (behaviour != nullptr && behaviour->ItemType() != ESummoned::Mine) {
        DoExecute(msg);
        return;
    }
    // Mines, objects not (yet, or no longer) shown, and explosions of no object wait for their time.
    AddPendingFrame(msg->servertime(), -1, false);
}

void SC_MotionExplode::DoExecute(const std::shared_ptr<const message::SCP_SummonedExplode>& obj) {
    if (!obj) {
        return;
    }
    // Tested here rather than in ProcessMsg, so it covers the immediate and the queued path alike.
    if (!SummonedPacketWorld::Finite(obj->position())) {
        framework::LogComponent::LogException(
            nullptr, "SCP_SummonedExplode: the explosion of object {0} is at no finite position; ignored",
            obj->motionuid());
        return;
    }
    // An id of -1 means there is no object; the kind is then read from the packet's motiontableid.
    if (obj->motionuid() == -1) {
        DoBuffExplode(*obj);
    } else {
        DoSummonedExplode(*obj);
    }
}

// Item types without a row count as Fire: Mine gives C4, but Oil, which the table lacks, falls
// through the loop to Fire.
int SC_MotionExplode::GetHitType(ESummoned itemType) {
    for (const HurtKindRow& row : kHurtKinds) {
        if (row.itemType == itemType) {
            return static_cast<int>(row.hitType);
        }
    }
    return static_cast<int>(data::EHitType::Fire);
}

void SC_MotionExplode::DoSummonedExplode(const message::SCP_SummonedExplode& msg) {
    SummonedBehaviourBase* behaviour = m_world.Behaviour(msg.motionuid());
    const engine::Vector3 position = app::Utility::ToVec3(msg.position());
    ReplayManager* replay = m_world.replay();
    const SummonedServices* services = m_world.summoned();
    // The table id comes from the replay manager, not from the behaviour, so the particles can
    // show even when the object has none. Without a manager the id is 0 and nothing is played.
    if (const int summonedID =
            replay != nullptr ? replay->GetMotionExplodeSummonedTableID(msg.motionuid()) : 0;
        summonedID > 0 && services != nullptr) {
        MotionItemBehaviour::PlayExplisionParticles(*services, position, summonedID);
    }
    if (behaviour != nullptr) {
        const auto* record = behaviour->itemData();
        // Taken out of the record now, with -1 for no known owner, and later passed on as the one
        // who caused the damage.
        const std::int32_t owner = record != nullptr ? record->ownerPlayerID : -1;
        const ESummoned itemType = behaviour->ItemType();
        if (auto* registry = m_world.client().registryOrNull()) {
            registry->SendEvent(
                MessageDefine::summonedExplode,
                framework::Body(SummonedExplodeInfo(msg.motionuid(), msg.type(), msg.damageplayeruid())));
        }
        ILocalPlayer* local = m_world.mainPlayer();
        IBattlePlayer* main = local != nullptr ? &local->battlePlayer() : nullptr;
        if (ShakesCamera(itemType) && main != nullptr) {
            const engine::Vector3 v = position - main->GetPosition();
            const float distance = v.magnitude();
            const engine::Camera* camera = engine::Camera::main();
            const engine::Vector3 forward =
                camera != nullptr ? camera->transform().forward() : main->transform().forward();
            // Shakes only for a blast within the far distance and less than 60 degrees off the
            // view direction. With the player at (0, 0, 0) and the blast at (3, 0, 4), distance is
            // 5 and the direction (0.6, 0, 0.8); looking along (0, 0, 1) gives 0.8, above 0.5. The
            // test for distance above 0 must stand before the division.
            if (distance < presentation::CameraConfigExt::explodeShakeDistanceFar() && distance > 0.0f &&
                engine::Vector3::Dot(forward, v / distance) > 0.5f) {
                if (IPlayerDisplayObject* display = main->playerDisplayObject()) {
                    // The ratio keeps a far distance equal to the near one from dividing by 0.
                    display->rig().PlayCameraShake(
                        kExplodeShake, presentation::CameraConfigExt::ExplodeShakeRatio(distance));
                }
            }
        }
        // Damage of an object's explosion is handed out only while a replay manager exists and is
        // neither playing, handling all messages nor stopped recording. DoBuffExplode has no such
        // condition.
        if (replay != nullptr && !replay->IsPlay() && !replay->needHandleAllMsg() &&
            !replay->IsStopRecord()) {
            DoExplodeDemage(msg.damageinfolist(), position, owner, itemType);
        }
    }
    if (msg.type() == message::CustomEnum::only_explode) {
        return;
    }
    // Deletion has to stay last, since the steps above still read the behaviour. An object without
    // one is removed from the world's data instead.
    if (behaviour != nullptr) {
        behaviour->HandleDelete();
    } else if (BattleSceneProxy* world = m_world.world()) {
        world->RemoveSummoned(msg.motionuid());
    }
}

// The table row supplies the item type that a behaviour would otherwise give, so an unknown table
// id ends the explosion with neither damage nor particles. The triggering player stands in for the
// owner.
void SC_MotionExplode::DoBuffExplode(const message::SCP_SummonedExplode& msg) {
    const auto row = m_world.Row(msg.motiontableid());
    if (!row) {
        return;
    }
    const engine::Vector3 position = app::Utility::ToVec3(msg.position());
    DoExplodeDemage(msg.damageinfolist(), position, msg.triggerplayeruid(), row->itemType);
    if (const SummonedServices* services = m_world.summoned()) {
        MotionItemBehaviour::PlayExplisionParticles(*services, position, msg.motiontableid());
    }
}

void SC_MotionExplode::DoExplodeDemage(
    const google::protobuf::RepeatedPtrField<message::ExplodeDamageInfo>& list,
    const engine::Vector3& /*happenedPosition*/, std::int32_t triggerPlayerID, ESummoned itemType) {
    auto* events = m_world.client().events();
    auto* registry = m_world.client().registryOrNull();
    for (const message::ExplodeDamageInfo& entry : list) {
        // Damage arrives in thousandths: 25500 becomes 25.5. Shield and armor damage below are
        // scaled the same way.
        const float hp = static_cast<float>(entry.damageinfo().damagehp()) * 0.001f;
        // Anything but a player hears its damage as an event keyed by type and id, carrying the
        // hit points alone; shield and armor damage are not passed on.
        if (entry.type() != message::CustomEnum::player) {
            if (events != nullptr) {
                events->Send(SummonedBehaviourBase::kHurtEvent.At(static_cast<std::int32_t>(entry.type()),
                                                                  entry.objectuid()),
                             framework::Body(hp));
            }
            continue;
        }
        IBattlePlayer* player = m_world.Player(entry.objectuid());
        if (player == nullptr) {
            continue;
        }
        // A hit on the local player shakes at full strength whatever the distance or view
        // direction, independent of the scaled shake in DoSummonedExplode.
        if (m_world.IsMainPlayer(entry.objectuid())) {
            if (IPlayerDisplayObject* display = player->playerDisplayObject()) {
                display->rig().PlayCameraShake(kExplodeShake, 1.0f);
            }
        }
        // Above the player's head: nothing draws at this point; the hurt markers aim at the source.
        const data::PlayerHurtInfo hurt(
            triggerPlayerID, entry.objectuid(), static_cast<data::EHitType>(GetHitType(itemType)),
            data::EHitPart::Body, player->GetPosition() + engine::Vector3(0.0f, kHurtPointHeight, 0.0f), hp,
            static_cast<float>(entry.damageinfo().damageshield()) * 0.001f,
            static_cast<float>(entry.damageinfo().damagearmor()) * 0.001f, data::HitTypeEnum::player, false);
        PlayerInternal::Hurt(entry.objectuid(), hurt).Send(registry);
    }
}

}  // namespace kestrow::battle
