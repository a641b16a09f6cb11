// The pick-weapon mode of the loopback battle server: guns lie on the ground in front of where the
// own player first stood (21, TableBattleDrop's weapon drops; one within its reach, two a few steps
// further, on the yard's open ground toward the crates), and the own player's pick requests (126) are
// answered (127). A granted one puts the gun in hand (7: added and taken out, and after the first
// pick the gun picked before goes) and takes the drop away (22); a spot whose gun was taken gets
// the other gun a while later. A request for a drop that is gone, or from too far, is refused.

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "CSP_PickWeapon.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "SCP_ChangeWeapon.pb.h"
#include "SCP_ItemDropDelete.pb.h"
#include "SCP_ItemDropped.pb.h"
#include "SCP_PickWeapon.pb.h"
#include "tests/peers/SamplePlayers.h"
#include "tests/peers/battle/ModeScripts.h"

namespace kestrow::testing {

namespace {

namespace pick_ids = ::kestrow::protocol::ids;

// TableBattleDrop's weapon drops and the guns they hold (their item keys).
struct PickDropKind {
    std::int32_t row = 0;
    std::int32_t gun = 0;
};
constexpr PickDropKind kShotgunDrop{7, 401};
constexpr PickDropKind kSniperDrop{8, 301};

// From where the own player first stood, facing the other camp (+Z).
constexpr std::array<RoomPoint, 3> kPickSpots = {RoomPoint{0.0f, 0.0f, 1.5f}, RoomPoint{-3.0f, 0.0f, 4.5f},
                                                 RoomPoint{3.0f, 0.0f, 4.5f}};
constexpr int kFirstDropSecond = 2;
// How long a spot stays empty once its gun was taken.
constexpr int kRefillSeconds = 8;
// The heroes' pick reach (TableProfessionData) and what a frame's walk may add to it.
constexpr float kPickReach = 2.0f + 1.5f;
constexpr std::int32_t kOwnPlayer = kSampleOwnPlayerId;
constexpr std::int32_t kPistol = 201;
constexpr std::int32_t kFirstDropId = 9001;

class PickWeaponModeRun final : public ModeRun {
public:
    message::BattleModeInfo Snapshot(const ModeClock& /*clock*/) override { return {}; }

    void Second(const ModeClock& clock, message::BattleModeInfo& /*state*/, ModeAnswers& out) override {
        if (!m_origin) {
            m_origin = clock.own;
        }
        if (!m_origin) {
            return;
        }
        for (std::size_t i = 0; i < m_spots.size(); ++i) {
            Spot& spot = m_spots[i];
            if (spot.dropId == 0 && clock.second >= spot.dueSecond) {
                Drop(spot, i, clock, out);
            }
        }
    }

    bool Answer(const ModeClock& clock, const ModePacketIn& in, ModeAnswers& out) override {
        if (in.msgType != pick_ids::CSP_PickWeapon) {
            return false;
        }
        message::CSP_PickWeapon ask;
        Spot* spot = nullptr;
        if (ask.ParseFromArray(in.body.data(), static_cast<int>(in.body.size()))) {
            const auto it = std::find_if(m_spots.begin(), m_spots.end(), [&](const Spot& s) {
                return s.dropId != 0 && s.dropId == ask.dropid();
            });
            spot = it != m_spots.end() && InReach(clock, At(static_cast<std::size_t>(it - m_spots.begin())))
                       ? &*it
                       : nullptr;
        }
        message::SCP_PickWeapon answer;
        answer.set_servertime(clock.now);
        answer.set_result(spot != nullptr ? message::CustomEnum::sucess : message::CustomEnum::failed);
        out.push_back(LoopbackPeer::Answer::Of(pick_ids::SCP_PickWeapon, answer));
        if (spot != nullptr) {
            Hand(*spot, clock, out);
        }
        return true;
    }

    std::optional<std::int32_t> TakeHandedGun() override { return std::exchange(m_handed, std::nullopt); }
    // The gun picked before went with the hero: the next pick only adds.
    void OwnGunsReset() override { m_picked = 0; }

private:
    struct Spot {
        std::int32_t dropId = 0;  // 0 while empty
        PickDropKind kind;
        int dueSecond = kFirstDropSecond;
    };

    RoomPoint At(std::size_t index) const {
        const RoomPoint origin = m_origin.value_or(RoomPoint{});
        return {origin.x + kPickSpots[index].x, origin.y + kPickSpots[index].y,
                origin.z + kPickSpots[index].z};
    }

    static bool InReach(const ModeClock& clock, const RoomPoint& at) {
        if (!clock.own) {
            return false;
        }
        const float dx = clock.own->x - at.x;
        const float dz = clock.own->z - at.z;
        return dx * dx + dz * dz <= kPickReach * kPickReach;
    }

    void Drop(Spot& slot, std::size_t index, const ModeClock& clock, ModeAnswers& out) {
        slot.dropId = m_nextDrop++;
        message::SCP_ItemDropped dropped;
        dropped.set_servertime(clock.now);
        dropped.set_dropid(slot.dropId);
        dropped.set_dropitemid(slot.kind.row);
        dropped.set_dropway(message::CustomEnum::drop_normal);
        dropped.set_dropstate(message::CustomEnum::item_active);
        const RoomPoint spot = At(index);
        auto& at = *dropped.mutable_itempos();
        at.set_x(spot.x);
        at.set_y(spot.y);
        at.set_z(spot.z);
        dropped.set_createtime(clock.now);
        out.push_back(LoopbackPeer::Answer::Of(pick_ids::SCP_ItemDropped, dropped));
    }

    // The gun in hand, the gun picked before gone, the drop taken; the spot refills with the other gun.
    void Hand(Spot& spot, const ModeClock& clock, ModeAnswers& out) {
        const RoomGun* values = FindRoomGun(spot.kind.gun);
        message::SCP_ChangeWeapon change;
        change.set_playerid(kOwnPlayer);
        change.set_useweaponkey(spot.kind.gun);
        if (m_picked != 0 && m_picked != spot.kind.gun) {
            change.set_changetype(message::CustomEnum::weapon_delete_and_add_and_change);
            change.set_otherweaponkey(m_picked);
        } else {
            change.set_changetype(message::CustomEnum::weapon_add_and_change);
        }
        auto& info = *change.mutable_newweaponinfo();
        info.set_servertime(clock.now);
        info.set_weaponid(spot.kind.gun);
        info.set_weaponcreatetype(message::CustomEnum::drop);
        // A gun left on the ground is full: a magazine in it and four more.
        if (values != nullptr) {
            info.set_weaponbulletnum(values->magazine);
            info.set_weaponbulletbagnum(values->magazine * 4);
            info.set_magazinecapacity(values->magazine);
            info.set_oneshotbulletnumber(values->pellets);
            info.set_firerate(values->shotsPerMinute / 60.0f);
            info.set_attack(static_cast<float>(values->damage) * 0.001f);
            info.set_maxaimlength(values->range);
            info.set_rechargecd(values->reloadSeconds);
        }
        info.set_promote(1);
        info.set_level(1);
        out.push_back(LoopbackPeer::Answer::Of(pick_ids::SCP_ChangeWeapon, change));

        message::SCP_ItemDropDelete taken;
        taken.set_dropid(spot.dropId);
        taken.set_playerid(kOwnPlayer);
        taken.set_servertime(clock.now);
        out.push_back(LoopbackPeer::Answer::Of(pick_ids::SCP_ItemDropDelete, taken));

        m_picked = spot.kind.gun;
        m_handed = spot.kind.gun;
        spot.dropId = 0;
        spot.kind = spot.kind.gun == kShotgunDrop.gun ? kSniperDrop : kShotgunDrop;
        spot.dueSecond = clock.second + kRefillSeconds;
    }

    std::array<Spot, kPickSpots.size()> m_spots{Spot{0, kShotgunDrop}, Spot{0, kSniperDrop},
                                                Spot{0, kShotgunDrop}};
    std::optional<RoomPoint> m_origin;
    std::int32_t m_nextDrop = kFirstDropId;
    std::int32_t m_picked = 0;
    std::optional<std::int32_t> m_handed;
};

}  // namespace

std::unique_ptr<ModeRun> StartPickWeaponMode() {
    return std::make_unique<PickWeaponModeRun>();
}

void PickWeaponSeat(std::int32_t playerId, ModeGuns& guns) {
    if (playerId != kOwnPlayer || guns.empty()) {
        return;
    }
    const bool hasPistol =
        std::any_of(guns.begin(), guns.end(), [](const auto& gun) { return gun.weaponid() == kPistol; });
    if (!hasPistol) {
        // A room that arms it with the rifle alone: the pistol, as the rifle's record with the
        // pistol's values.
        auto& pistol = *guns.Add();
        pistol = guns.Get(0);
        pistol.set_weaponid(kPistol);
        if (const RoomGun* values = FindRoomGun(kPistol)) {
            pistol.set_weaponbulletnum(values->magazine);
            pistol.set_magazinecapacity(values->magazine);
            pistol.set_firerate(values->shotsPerMinute / 60.0f);
        }
    }
    for (auto& gun : guns) {
        gun.set_weaponcreatetype(gun.weaponid() == kPistol ? message::CustomEnum::seconed
                                                           : message::CustomEnum::priority);
    }
}

}  // namespace kestrow::testing
