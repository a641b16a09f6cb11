#pragma once
// The battle room's weapons beyond the rifle and the pistol: the room hands the own player a
// shotgun, a launcher and a sniper (half loaded, as a dropped gun is) as the fight goes on (7, weapon_add),
// counts its reloads (70) and its sniper's lock reports (101, 102), flies its rockets (72 answered with 73)
// and blows them up on the first wall, body or the end of their flight (74), hurting the enemies around;
// every other death leaves an ammunition box whose taking tops up the own player's magazine (706); and one of
// the others carries a sniper, whose shots the client draws with their warning line.
//
// No clock of its own: the owner hands in the battle clock's seconds and takes the packets through
// its sink, as the battle script does.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "SCP_RpgFire.pb.h"
#include "SCP_SkillSynchronization.pb.h"
#include "SCP_SummonedExplode.pb.h"
#include "protocol/MessageNamespace.h"
#include "tests/peers/battle/RoomChecks.h"

namespace kestrow::testing {

class RoomPacketSink;

class RoomArms {
public:
    static constexpr std::int32_t kSniper = 301;
    static constexpr std::int32_t kShotgun = 401;
    static constexpr std::int32_t kLauncher = 501;
    // TableSummoned's rocket, TableBattleDrop's ammunition box.
    static constexpr std::int32_t kRocketKind = 401;
    static constexpr std::int32_t kAmmoDrop = 4;
    // The rocket's blast: reach (TableSummoned's workRadius), damage, longest flight (stayTime).
    static constexpr float kBlastMetres = 3.0f;
    static constexpr std::int32_t kBlastDamage = 60000;
    static constexpr float kRocketSeconds = 3.0f;
    // TableSkillBuff's concussion, which staggers: a blast puts it on every player it hurts.
    static constexpr std::int32_t kStaggerBuff = 50101;
    static constexpr std::int32_t kStaggerMillis = 800;
    // When the guns are handed over, seconds after the fight's start, in this order.
    static constexpr float kGrantSeconds[] = {5.0f, 11.0f, 17.0f};
    static constexpr std::int32_t kGrants[] = {kShotgun, kLauncher, kSniper};

    // A player as the room has it now.
    struct Body {
        std::int32_t playerId = 0;
        std::int32_t team = 0;
        RoomPoint at;
        bool alive = false;
    };
    struct Hooks {
        // Everybody in the room, the own player included, written over `into`.
        std::function<void(std::vector<Body>& into)> bodies;
        // `owner`'s blast hurts `victim`.
        std::function<void(std::int32_t owner, std::int32_t victim, std::int32_t damage, float now,
                           RoomPacketSink& out)>
            hurt;
        // `victim` is staggered until `until`: its client's frames say so meanwhile.
        std::function<void(std::int32_t victim, float until)> staggered;
        std::function<void(const std::string&)> notice;
    };

    RoomArms(std::int32_t ownId, std::vector<RoomBox> cover, Hooks hooks);

    // The gun of the others' seat `index` (the own player is 0): the first enemy behind the own
    // player carries the sniper.
    static std::int32_t OthersGun(int index, std::int32_t usual);
    // The drop a death leaves, the `count`th of the room: every other one is ammunition.
    static std::int32_t DropOf(int count, std::int32_t supply);

    void Start(float now);
    // The guns due, the rockets' flight.
    void Step(float now, RoomPacketSink& out);
    // Reloads, rockets and lock reports of the own player; false for a packet it takes no part in.
    bool OnClient(int msgType, std::span<const std::uint8_t> body, float now, RoomPacketSink& out);
    // The own player came back as another hero, whose kit has none of the handed guns: they are
    // handed again with the room's next step, while the client still loads the new hero.
    void Rearm(float now);
    // One of the others fires its launcher from `muzzle` at `target`: the launch as every client
    // hears it (73), and the rocket's flight and blast as the own player's.
    void LaunchFor(std::int32_t owner, const RoomPoint& muzzle, const RoomPoint& target, float now,
                   RoomPacketSink& out);
    // A gun the room handed the own player, which it may switch to.
    bool Granted(std::int32_t gun) const;
    // `owner`'s blast staggers `victim` (the concussion's buff); the room's other blasts stagger
    // through it too.
    void Stagger(std::int32_t victim, std::int32_t owner, float now, RoomPacketSink& out);
    // The own player took an ammunition box holding `gun`: a magazine's worth for it.
    void AmmoTaken(std::int32_t gun, float now, RoomPacketSink& out);

    int reloads() const { return m_reloads; }
    int rockets() const { return m_rockets; }
    int othersRockets() const { return m_othersRockets; }
    int blasts() const { return m_blasts; }
    int lockCrits() const { return m_lockCrits; }
    int ammoGiven() const { return m_ammoGiven; }
    std::span<const std::int32_t> granted() const { return m_granted; }

private:
    struct Rocket {
        std::int32_t owner = 0;
        std::int32_t uid = 0;
        RoomPoint at;
        RoomPoint velocity;
        float born = 0;
        float last = 0;
    };
    void Grant(std::int32_t gun, float now, RoomPacketSink& out);
    void Hand(std::int32_t gun, float now, RoomPacketSink& out);
    void Launch(std::span<const std::uint8_t> body, float now, RoomPacketSink& out);
    void Blow(const Rocket& rocket, float now, RoomPacketSink& out);

    std::int32_t m_own;
    std::vector<RoomBox> m_cover;
    Hooks m_hooks;
    bool m_started = false;
    float m_start = 0;
    std::vector<std::int32_t> m_granted;
    std::optional<float> m_rearmAt;
    std::vector<Rocket> m_flying;
    // Reused while rockets fly, so a steady room allocates nothing.
    std::vector<Body> m_bodies;
    std::vector<std::int32_t> m_hurt;
    message::SCP_RpgFire m_played;
    message::SCP_SummonedExplode m_blast;
    // The blast's damage entries not in its list now, kept whole for the next blast.
    std::vector<std::unique_ptr<message::ExplodeDamageInfo>> m_spareDamages;
    void SizeDamages(int count);
    message::SCP_SkillSynchronization m_stagger;
    int m_reloads = 0;
    int m_rockets = 0;
    int m_othersRockets = 0;
    // The others' rockets' uids, apart from the own player's and the summoned objects'.
    std::int32_t m_nextUid = 40001;
    int m_blasts = 0;
    int m_lockCrits = 0;
    int m_ammoGiven = 0;
};

}  // namespace kestrow::testing
