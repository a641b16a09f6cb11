/*
 * Handles the answer to a slot use along two paths. ProcessMsg gives the local player's answer
 * straight to ProcessOwn, which updates the slot's times and cast state. Another player's answer
 * is queued for DoExecute, which plays the cast and makes the object through CreateSummoned. When
 * the use failed, both paths remove the object named in the motion record, if the packet carries
 * one.
 */
#include "battle/combat/SC_UseSlot.h"

#include "app/util/Utility.h"
#include "battle/player/BattlePlayer.h"
#include "battle/player/IPlayerTables.h"
#include "battle/player/LocalPlayer.h"
#include "battle/player/LocalPlayerWeapons.h"
#include "battle/player/PlayerConfig.h"
#include "battle/player/PlayerFaces.h"
#include "battle/player/PlayerSummonedItems.h"
#include "battle/player/TThrowGrenadeReply.h"
#include "config/rows/ArsenalRows.h"
#include "data/battle/PlayerData.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "presentation/audio/AudioManager.h"

namespace kestrow::battle {

namespace {

using Log = framework::LogComponent;

bool IsSuccess(const message::SCP_UseSlot& msg) {
    return msg.result() == message::CustomEnum::sucess;
}

// Callers pass the field even when it is absent, as protobuf then returns a default message. The
// flag decides whether it counts, and identity replaces a missing rotation.
engine::Quaternion RotationOr(bool present, const message::QuaternionMsg& rotation) {
    return present ? app::Utility::ToRotation(rotation) : engine::Quaternion::identity();
}

}  // namespace

SC_UseSlot::SC_UseSlot(framework::Context client, std::weak_ptr<ReplayManager> replay)
    : m_world(std::move(client), std::move(replay)) {}

void SC_UseSlot::ProcessMsg() {
    if (!msg) {
        return;
    }
    if (!m_world.IsMainPlayer(msg->playeruid())) {
        AddPendingFrame(msg->servertime(), -1, false);
        return;
    }
    ProcessOwn(*msg);
}

void SC_UseSlot::ProcessOwn(const message::SCP_UseSlot& m) {
    data::PlayerData* own = m_world.mainPlayerData();
    // The slot is needed for every step below, so without one not even the reply event is sent.
    data::battle::SlotData* slot = own != nullptr ? own->GetSlotInfo(m.slotid()) : nullptr;
    if (slot == nullptr) {
        // Nothing of this client made the use: the reply is not for anything it has.
        Log::LogException(nullptr, "SCP_UseSlot: the local player has no slot {0}; ignored", m.slotid());
        return;
    }
    const bool success = IsSuccess(m);
    // Sent for success and failure alike; the flag tells listeners which it was.
    if (auto* registry = m_world.client().registryOrNull()) {
        registry->SendEvent(MessageDefine::consumableItemUsed, framework::Body(TThrowGrenadeReply{success}));
    }
    if (ILocalPlayer* main = m_world.mainPlayer()) {
        main->weapons().SetUpdateEnergyFlag(true);
    }
    // The server's times are taken on failure and during the replay too, unlike the cast state
    // below.
    slot->SetLastUsedTime(m.lastcasttime());
    slot->SetContinusLastUsedTime(m.continuouslastcasttime());
    slot->SetSkillEndTime(m.skillendtimestamp());
    if (success) {
        if (!m_world.ReplayPlaying()) {
            // The cast type comes off the wire and may be outside the known values, so it is
            // tested before the cast. An unknown one leaves here with the times already stored but
            // without SetSkillState being called.
            if (!message::CustomEnum::SkillCastType_IsValid(m.casttype())) {
                Log::LogException(nullptr, "SCP_UseSlot: slot {0}: cast type {1} is unknown; kept",
                                  m.slotid(), static_cast<int>(m.casttype()));
                return;
            }
            own->SetSkillState(m.slotid(), static_cast<data::battle::SkillCastType>(m.casttype()),
                               m.continuoustime(), m.itemnum());
        }
        // Success does not touch the motion record, so an object made ahead stays in the scene.
        return;
    }
    if (m.has_motioninfo()) {
        m_world.RemoveSummoned(m.motioninfo().uid());
    }
}

void SC_UseSlot::DoExecute(const std::shared_ptr<const message::SCP_UseSlot>& obj) {
    if (!obj) {
        return;
    }
    const message::SCP_UseSlot& m = *obj;
    // Looked up before the result is tested because both outcomes use it. A missing player does
    // not stop a failed use from removing its object.
    IBattlePlayer* player = m_world.Player(m.playeruid());
    if (!IsSuccess(m)) {
        // During the replay the count is left alone, while the object below is still removed.
        if (player != nullptr && !m_world.ReplayPlaying()) {
            data::PlayerData* data = player->playerData();
            if (data::battle::SlotData* slot = data != nullptr ? data->GetSlotInfo(m.slotid()) : nullptr) {
                slot->SetNum(m.itemnum());
            }
        }
        if (m.has_motioninfo()) {
            m_world.RemoveSummoned(m.motioninfo().uid());
        }
        // A failed use casts nothing, with or without a motion record.
        return;
    }
    // Comes before the player test, so a skill without a row is logged even when the player is not
    // here.
    const auto skill = config::TableSkill::Get(m.skillid());
    if (!skill) {
        Log::LogException(nullptr, "SCP_UseSlot: player {0} used skill {1}, which has no row; dropped",
                          m.playeruid(), m.skillid());
        return;
    }
    if (player == nullptr) {
        return;
    }
    // ProcessMsg does not queue the local player's answers. Should one get here, the effect, the
    // sound and the object are all skipped.
    const bool isMain = player->IsMainPlayer();
    if (!isMain) {
        // Effect and sound are independent: an id of 0 or less skips that one, and a missing
        // effects or audio service does not keep the object from being made.
        if (skill->castEffect > 0 && player->effects()) {
            PlayerEffectRequest effect;
            effect.id = skill->castEffect;
            effect.position = player->transform().position();
            effect.forward = engine::Vector3::forward();
            player->effects()->Play(effect);
        }
        if (skill->sound > 0) {
            if (auto* audio = m_world.client().get<presentation::AudioManager>()) {
                audio->PlayAudio(skill->sound, player->transform().position());
            }
        }
    }
    // The player's tables decide whether an object is due, not the packet. With no entry for the
    // skill's summonedId, a motion record that came along is ignored.
    const bool summons = player->tables() && player->tables()->Summoned(skill->summonedId);
    if (summons && !isMain) {
        if (!m.has_motioninfo()) {
            Log::LogException(nullptr,
                              "SCP_UseSlot: player {0}: skill {1} makes an object but came without one",
                              m.playeruid(), m.skillid());
            return;
        }
        CreateSummoned(m.motioninfo(), *player, m.skillid());
    }
}

void SC_UseSlot::CreateSummoned(const message::MotionInfo& motionInfo, IBattlePlayer& player,
                                std::int32_t skillId) {
    SummonedPlacement placement;
    placement.startRotation = RotationOr(motionInfo.has_startrotation(), motionInfo.startrotation());
    placement.startPosition = app::Utility::ToVec3(motionInfo.startposition());
    placement.velocity = app::Utility::ToVec3(motionInfo.startvelocity());
    // Without an install pose the placement gets the zero position here and the identity rotation
    // below.
    placement.installPosition = motionInfo.has_installposition()
                                    ? app::Utility::ToVec3(motionInfo.installposition())
                                    : engine::Vector3::zero();
    placement.installRotation = RotationOr(motionInfo.has_installrotation(), motionInfo.installrotation());
    placement.motionType = static_cast<data::battle::EMotionType>(motionInfo.type());
    // The record's hp is scaled by 0.001, so 1500 is passed as 1.5. The create time and lifetime
    // go through unchanged.
    player.summonedItems().InstantiateSummonedItem(
        motionInfo.createtime(), motionInfo.lifetime(), motionInfo.islifetimework(), motionInfo.id(),
        motionInfo.uid(), static_cast<float>(motionInfo.hp()) * 0.001f, placement, skillId, -1,
        static_cast<data::battle::ESummonedState>(motionInfo.state()), false);
}

}  // namespace kestrow::battle
