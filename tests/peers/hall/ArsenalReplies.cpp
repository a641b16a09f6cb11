// The loopback gateway's arsenal: the fixture's guns, parts, fragments, professions and chips, and
// the answers to the gun, part, profession, skill and chip requests, computed from a state that
// starts as the fixture and follows every answer.
#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "Gun.pb.h"
#include "MsgTypeEnumProto.pb.h"
#include "Profession.pb.h"
#include "Skill.pb.h"
#include "tests/peers/hall/HallTestServer.h"
#include "tests/peers/hall/PlayerStates.h"

namespace kestrow::testing {
namespace {

namespace ids = protocol::ids;
using Answer = LoopbackPeer::Answer;
using Received = LoopbackPeer::Received;
using Fixture = HallTestServer::ArsenalFixture;

constexpr int kMaxGunLevel = 6;  // the sample level curve's last level
constexpr int kGunPartExp = 8;   // the currency decomposed fragments give
constexpr int kFund = 1;
constexpr int kRefused = 1;  // a request naming what the account does not hold

// One entry of a reply's costs or gains. The amount is positive in both, as the list it is put in
// tells the direction. A uid of 0 stands for goods that are counted, such as currency and items; a
// single gun or part carries its own uid.
message::GainModel Goods(message::Const::GainsType kind, std::int32_t sub, std::int64_t amount,
                         std::int64_t uid = 0) {
    message::GainModel gain;
    gain.set_gainstype(kind);
    gain.set_smalltype(sub);
    gain.set_amount(amount);
    gain.set_uniqueid(uid);
    return gain;
}

// The parts are uids of owned parts, not part ids. Promote level 1 and three part slots are the
// same for fixture guns and granted ones.
message::GunInfo Gun(std::int64_t uid, std::int32_t gunId, std::int32_t level,
                     std::vector<std::int64_t> parts = {}) {
    message::GunInfo gun;
    gun.set_uniqueid(uid);
    gun.set_gunid(gunId);
    gun.set_gunlevel(level);
    gun.set_gunpromotelevel(1);
    gun.set_gunpartslotnum(3);
    for (const std::int64_t part : parts) {
        gun.add_parts(part);
    }
    return gun;
}

message::GunPartInfo Part(std::int64_t uid, std::int32_t partID) {
    message::GunPartInfo part;
    part.set_uid(uid);
    part.set_partid(partID);
    part.set_level(1);
    return part;
}

// A gun uid of 0 leaves that weapon place empty, as both fixture professions do with one of
// theirs. The cups follow from the id, so profession 2 has 20.
message::ProfessionInfo Profession(std::int32_t id, std::int32_t level, std::int64_t primary,
                                   std::int64_t secondary, std::int64_t chip, std::int32_t chipSlot) {
    message::ProfessionInfo info;
    info.set_professionid(id);
    info.set_professionlevel(level);
    info.set_promote(1);
    info.set_cups(10 * id);
    auto* build = info.mutable_professionbuildinfo();
    build->set_primarygununiqueid(primary);
    build->set_secondgununiqueid(secondary);
    auto* slot = build->add_accessories();
    slot->set_uniqueid(chip);
    slot->set_indexofprofessionslots(chipSlot);
    return info;
}

message::ProfessionAccessory Chip(std::int64_t uid, std::int32_t metaId) {
    message::ProfessionAccessory chip;
    chip.set_uniqueid(uid);
    chip.set_metaid(metaId);
    chip.set_level(1);
    chip.set_upgradesuccessprob(0.5f);
    return chip;
}

// What the server holds of the account's arsenal; the handlers run on the server's thread, the
// test's thread only starts them.
struct ArsenalState {
    // Held by a handler from its first lookup until its reply is built, because the iterators and
    // references it uses point into the maps below. GrantGun takes it too.
    std::mutex lock;
    std::map<std::int64_t, message::GunInfo> guns;
    std::map<std::int64_t, message::GunPartInfo> parts;
    std::map<std::int32_t, message::ProfessionInfo> professions;
    std::map<std::int64_t, message::ProfessionAccessory> chips;
    // One counter serves both new guns and composed parts: the first new object gets 19001, the
    // next 19002, whichever kind it is. A uid already in a map would overwrite that entry.
    std::int64_t nextUid = 19001;

    // Copies the snapshot's lists into maps keyed by id, so a repeated id leaves the last entry.
    // The fragments among the items are not taken over, which is why the fragment handlers check
    // no stock.
    explicit ArsenalState(const message::SyncInfoReply& fixture) {
        for (const auto& gun : fixture.guninfo()) {
            guns[gun.uniqueid()] = gun;
        }
        for (const auto& part : fixture.gunpartinfo()) {
            parts[part.uid()] = part;
        }
        for (const auto& profession : fixture.professioninfo()) {
            professions[profession.professionid()] = profession;
        }
        for (const auto& chip : fixture.accessories().allaccessories()) {
            chips[chip.uniqueid()] = chip;
        }
    }
};

// Wraps one message as the whole answer. It returns the same type as Refused, which lets a handler
// return either without naming its return type.
template <class T>
std::vector<Answer> Reply(int id, const T& reply) {
    return std::vector{Answer::Of(id, reply)};
}
std::vector<Answer> Refused() {
    return std::vector{Answer::Refusal(kRefused)};
}

}  // namespace

// The uids tie the lists together: the first profession holds the primary gun, the second holds
// the fitted gun, and that gun lists the fitted part. The spare gun, the loose part and the loose
// chip are referred to by nothing here. Fill the snapshot before ServeArsenalRequests copies it,
// or the handlers will not know these objects.
void HallTestServer::AddArsenalFixture(message::SyncInfoReply& snapshot) {
    *snapshot.add_guninfo() = Gun(Fixture::kPrimaryGun, 101, 2);
    *snapshot.add_guninfo() = Gun(Fixture::kFittedGun, 201, 3, {Fixture::kFittedPart});
    *snapshot.add_guninfo() = Gun(Fixture::kSpareGun, 301, 1);
    *snapshot.add_gunpartinfo() = Part(Fixture::kFittedPart, 501);
    *snapshot.add_gunpartinfo() = Part(Fixture::kLoosePart, 502);
    for (const auto& [id, count] : {std::pair{Fixture::kScopeFragment, 25}, std::pair{kStockFragment, 8}}) {
        auto* fragment = snapshot.add_iteminfos();
        fragment->set_itemid(id);
        fragment->set_itemtype(12);
        fragment->set_itemnum(count);
    }
    auto* chips = snapshot.mutable_accessories();
    *chips->add_allaccessories() = Chip(Fixture::kChipOfFirst, 900);
    *chips->add_allaccessories() = Chip(Fixture::kChipOfSecond, 901);
    *chips->add_allaccessories() = Chip(Fixture::kLooseChip, 902);
    // Built as a local value because the skill entries are still to be added; the snapshot
    // receives a copy once it is complete.
    auto first = Profession(1, 2, Fixture::kPrimaryGun, 0, Fixture::kChipOfFirst, 0);
    auto* skill = first.add_professionskillinfo();
    skill->set_professionskillid(11);
    skill->add_unlockskillidlist(7101);
    // The chosen skill repeats an id from the unlocked list above, so the two entries have to
    // change together.
    auto* chosen = first.mutable_professionbuildinfo()->add_professionchooseskillinfo();
    chosen->set_professionskillid(11);
    chosen->set_chooseskillid(7101);
    *snapshot.add_professioninfo() = first;
    *snapshot.add_professioninfo() = Profession(2, 1, 0, Fixture::kFittedGun, Fixture::kChipOfSecond, 1);
}

// Gives 0, and grants nothing, until ServeArsenalRequests has installed the grant function.
std::int64_t HallTestServer::GrantGun(std::int64_t player, std::int32_t gunId) {
    return m_grantGun ? m_grantGun(player, gunId) : 0;
}

// Registers the handlers over one set of per-player states, each made from a copy of the snapshot.
// The handlers and the grant function share ownership of that set, so it outlives this call. The
// usual path is to find the player's state, parse the request, lock, look up the objects named,
// change them and answer with the changed copy. A refusal comes before any change to the state.
void HallTestServer::ServeArsenalRequests(const message::SyncInfoReply& snapshot) {
    auto states = std::make_shared<PlayerStates<ArsenalState>>(
        [snapshot] { return std::make_shared<ArsenalState>(snapshot); });
    // Adds a level 1 gun without parts straight to the player's state and returns its uid. It
    // sends no message, so telling the client is up to the caller.
    m_grantGun = [states](std::int64_t player, std::int32_t gunId) {
        const auto state = states->Of(player);
        std::lock_guard guard(state->lock);
        const std::int64_t uid = state->nextUid++;
        state->guns[uid] = Gun(uid, gunId, 1);
        return uid;
    };

    // --- guns ---
    Handle(ids::GunUpgradeRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::GunUpgradeRequest>(received);
        std::lock_guard guard(state->lock);
        const auto gun = state->guns.find(request.uniqueid());
        // A count of zero or less is refused as well, so an upgrade can never lower the level.
        if (gun == state->guns.end() || request.costexpcount() <= 0) {
            return Refused();
        }
        // Each experience item is worth one level up to the cap: level 2 with 3 items becomes 5,
        // level 3 with 10 items becomes 6.
        gun->second.set_gunlevel(std::min(kMaxGunLevel, gun->second.gunlevel() + request.costexpcount()));
        message::GunUpgradeReply reply;
        *reply.mutable_curguninfo() = gun->second;
        *reply.add_costs() = Goods(message::Const::ITEM, request.costexpid(), request.costexpcount());
        return Reply(ids::GunUpgradeReply, reply);
    });
    Handle(ids::GunStageUpgradeRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::GunStageUpgradeRequest>(received);
        std::lock_guard guard(state->lock);
        const auto gun = state->guns.find(request.uniqueid());
        if (gun == state->guns.end()) {
            return Refused();
        }
        message::GunStageUpgradeReply reply;
        // Uids not held are passed over, and so is the gun being upgraded, since erasing it would
        // leave its iterator dangling. Erasing other map entries keeps that iterator valid. A uid
        // listed twice is charged once, because the second lookup finds nothing.
        for (const std::int64_t cost : request.costgunuid()) {
            if (const auto spent = state->guns.find(cost);
                spent != state->guns.end() && cost != request.uniqueid()) {
                *reply.add_costs() = Goods(message::Const::Gun, spent->second.gunid(), 1, cost);
                // Erased only after the cost entry has read the gun id from it.
                state->guns.erase(spent);
            }
        }
        // One level per request, however many guns were spent.
        gun->second.set_gunlevel(std::min(kMaxGunLevel, gun->second.gunlevel() + 1));
        *reply.mutable_curguninfo() = gun->second;
        return Reply(ids::GunStageUpgradeReply, reply);
    });
    Handle(ids::GunDecomposeRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::GunDecomposeRequest>(received);
        std::lock_guard guard(state->lock);
        message::GunDecomposeReply reply;
        for (const std::int64_t uid : request.uniqueids()) {
            // The erase count shows whether the gun was held, so unknown and repeated uids earn
            // nothing. Three uids with one unknown give two entries of 100 each.
            if (state->guns.erase(uid) != 0) {
                reply.add_gununiqueid(uid);
                *reply.add_gains() = Goods(message::Const::CURRENCY, kFund, 100);
            }
        }
        // The request is refused only when none of its guns was held; a partial match is answered
        // with the guns that went.
        return reply.gununiqueid_size() > 0 ? Reply(ids::GunDecomposeReply, reply) : Refused();
    });

    // --- parts ---
    Handle(ids::GunPartComposeRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::GunPartComposeRequest>(received);
        std::lock_guard guard(state->lock);
        message::GunPartComposeReply reply;
        const std::int64_t uid = state->nextUid++;
        // The target part id is taken as sent. The new part enters the state under the same uid
        // that the gain entry names, so a later install can find it.
        state->parts[uid] = Part(uid, request.composetargetpartid());
        // The sample parts' fragments are numbered a hundred above them (scope 501, 601).
        *reply.add_costs() = Goods(message::Const::ITEM, request.composetargetpartid() + 100, 20);
        *reply.add_gains() = Goods(message::Const::GUN_PART, request.composetargetpartid(), 1, uid);
        return Reply(ids::GunPartComposeReply, reply);
    });
    Handle(ids::GunPartInstallRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::GunPartInstallRequest>(received);
        std::lock_guard guard(state->lock);
        const auto gun = state->guns.find(request.gunuid());
        // Both uids have to be held. The part stays in the parts map while it is fitted, which is
        // how uninstalling and upgrading still find it.
        if (gun == state->guns.end() || !state->parts.contains(request.gunpartuid())) {
            return Refused();
        }
        gun->second.add_parts(request.gunpartuid());
        message::GunPartInstallReply reply;
        *reply.mutable_guninfo() = gun->second;
        return Reply(ids::GunPartInstallReply, reply);
    });
    Handle(ids::GunPartUninstallRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::GunPartUninstallRequest>(received);
        std::lock_guard guard(state->lock);
        const auto gun = state->guns.find(request.gunuid());
        const auto part = state->parts.find(request.gunpartuid());
        if (gun == state->guns.end() || part == state->parts.end()) {
            return Refused();
        }
        auto* parts = gun->second.mutable_parts();
        // Removing shifts the kept uids forward and the erase cuts off the tail; the remove alone
        // would leave the list at its old length. A part that is not on this gun leaves the list
        // unchanged, and the reply is sent all the same.
        parts->erase(std::remove(parts->begin(), parts->end(), request.gunpartuid()), parts->end());
        message::GunPartUninstallReply reply;
        *reply.mutable_guninfo() = gun->second;
        *reply.mutable_uninstallgunpartinfo() = part->second;
        return Reply(ids::GunPartUninstallReply, reply);
    });
    Handle(ids::GunPartFragmentDecomposeRequest, [](const Received& received) {
        const auto request = Parse<message::GunPartFragmentDecomposeRequest>(received);
        message::GunPartFragmentDecomposeReply reply;
        // An automatic request ignores the sent id and count and takes 5 scope fragments. Each
        // fragment gives 5 of the currency, so automatic gives 25 and a count of 12 gives 60. The
        // gain is multiplied in 64 bits, so a large count does not overflow.
        const std::int32_t count = request.autodecompose() ? 5 : request.count();
        if (count <= 0) {
            return Refused();
        }
        *reply.add_costs() =
            Goods(message::Const::ITEM,
                  request.autodecompose() ? Fixture::kScopeFragment : request.gunpartfragmentid(), count);
        *reply.add_gains() = Goods(message::Const::CURRENCY, kGunPartExp, 5LL * count);
        return Reply(ids::GunPartFragmentDecomposeReply, reply);
    });
    Handle(ids::GunPartUpgradeRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::GunPartUpgradeRequest>(received);
        std::lock_guard guard(state->lock);
        const auto part = state->parts.find(request.gunpartuid());
        if (part == state->parts.end()) {
            return Refused();
        }
        // Part levels have no cap here, unlike gun levels.
        part->second.set_level(part->second.level() + 1);
        message::GunPartUpgradeReply reply;
        *reply.mutable_gunpartinfo() = part->second;
        *reply.add_costs() = Goods(message::Const::CURRENCY, kGunPartExp, 50);
        return Reply(ids::GunPartUpgradeReply, reply);
    });

    // --- professions ---
    Handle(ids::ProfessionUnlockRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::ProfessionUnlockRequest>(received);
        std::lock_guard guard(state->lock);
        // The lookup creates an empty entry for a profession not yet held, so this request is not
        // refused for an unknown id. The id must then be written into the new entry.
        auto& profession = state->professions[request.professionid()];
        profession.set_professionid(request.professionid());
        // A new entry starts at 0 and is lifted to 1; unlocking a profession already at level 4
        // leaves it at 4.
        profession.set_professionlevel(std::max(1, profession.professionlevel()));
        profession.set_promote(1);
        message::ProfessionUnlockReply reply;
        *reply.mutable_professioninfo() = profession;
        *reply.add_cost() = Goods(message::Const::CURRENCY, kFund, 100);
        // Enters the cost as a negative grant, so the account's later snapshots show 100 less. The
        // account record's lock is taken while the arsenal lock is held; code that needs both
        // should keep that order.
        KeepFunds(PlayerOf(received), -reply.cost(0).amount());
        return Reply(ids::ProfessionUnlockReply, reply);
    });
    Handle(ids::ProfessionBuildRequest, [](const Received& received) {
        const auto request = Parse<message::ProfessionBuildRequest>(received);
        message::ProfessionBuildReply reply;
        // Protobuf matches fields by number when parsing, so the echo holds only while the reply
        // numbers and types its fields as the request does.
        reply.ParseFromString(request.SerializeAsString());  // the same fields, echoed
        return Reply(ids::ProfessionBuildReply, reply);
    });
    Handle(ids::ProfessionLevelUpRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::ProfessionLevelUpRequest>(received);
        std::lock_guard guard(state->lock);
        const auto profession = state->professions.find(request.professionid());
        if (profession == state->professions.end()) {
            return Refused();
        }
        // Raises by one level per request with no upper limit; an id that is not in the state was
        // refused above.
        profession->second.set_professionlevel(profession->second.professionlevel() + 1);
        message::ProfessionLevelUpReply reply;
        *reply.mutable_professioninfo() = profession->second;
        *reply.add_cost() = Goods(message::Const::CURRENCY, kFund, 100);
        return Reply(ids::ProfessionLevelUpReply, reply);
    });
    Handle(ids::ProfessionExpExchangeRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::ProfessionExpExchangeRequest>(received);
        std::lock_guard guard(state->lock);
        const auto profession = state->professions.find(request.professionid());
        if (profession == state->professions.end()) {
            return Refused();
        }
        // The gain has to be read before the experience is cleared. With 40 stored the reply gains
        // 40 and shows 0 left; a second exchange is still answered, with a gain of 0.
        message::ProfessionExpExchangeReply reply;
        *reply.add_gains() = Goods(message::Const::CURRENCY, kFund, profession->second.exp_value());
        profession->second.set_exp_value(0);
        *reply.mutable_professioninfo() = profession->second;
        return Reply(ids::ProfessionExpExchangeReply, reply);
    });
    // Answered from the request alone: the ids are returned as sent and the price is a fixed 200.
    Handle(ids::ProfessionSkillUnlockRequest, [](const Received& received) {
        const auto request = Parse<message::ProfessionSkillUnlockRequest>(received);
        message::ProfessionSkillUnlockReply reply;
        reply.set_professionskillid(request.professionskillid());
        reply.set_skillid(request.skillid());
        *reply.add_costs() = Goods(message::Const::CURRENCY, kFund, 200);
        return Reply(ids::ProfessionSkillUnlockReply, reply);
    });

    // --- chips ---
    Handle(ids::ProfessionAccessoriesInfoRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        std::lock_guard guard(state->lock);
        message::ProfessionAccessoriesInfoReply reply;
        // The map lists the chips in rising uid order, so the reply's order is stable. An account
        // without chips gets an empty list, not a refusal.
        for (const auto& [uid, chip] : state->chips) {
            *reply.add_allaccessories() = chip;
        }
        return Reply(ids::ProfessionAccessoriesInfoReply, reply);
    });
    Handle(ids::UpgradeProfessionAccessoryRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::UpgradeProfessionAccessoryRequest>(received);
        std::lock_guard guard(state->lock);
        const auto chip = state->chips.find(request.uniqueid());
        if (chip == state->chips.end()) {
            return Refused();
        }
        chip->second.set_level(chip->second.level() + 1);
        message::UpgradeProfessionAccessoryReply reply;
        // The upgrade succeeds for any chip held, whatever success probability the chip shows, so
        // a test gets the same outcome on each run.
        reply.set_upgraderesult(true);
        *reply.mutable_accessory() = chip->second;
        *reply.add_costs() = Goods(message::Const::CURRENCY, kFund, 50);
        return Reply(ids::UpgradeProfessionAccessoryReply, reply);
    });
    Handle(ids::AccessoryDecomposeRequest, [this, states](const Received& received) {
        const auto state = states->Of(PlayerOf(received));
        const auto request = Parse<message::AccessoryDecomposeRequest>(received);
        std::lock_guard guard(state->lock);
        message::AccessoryDecomposeReply reply;
        for (const std::int64_t uid : request.uniqueids()) {
            // Works as for guns: only a chip really removed is listed and earns its 10, so a
            // repeated uid counts once.
            if (state->chips.erase(uid) != 0) {
                reply.add_uniqueid(uid);
                *reply.add_gains() = Goods(message::Const::CURRENCY, kFund, 10);
            }
        }
        // A request that removed no chip is refused, which includes one with an empty list.
        return reply.uniqueid_size() > 0 ? Reply(ids::AccessoryDecomposeReply, reply) : Refused();
    });
}

}  // namespace kestrow::testing
