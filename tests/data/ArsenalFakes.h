/*
 * Lets a test stand in for the gun, profession, item and account stores by filling public
 * containers. The fakes return exactly what was put in, without the sorting or filtering a caller
 * might expect. Lists hand out borrowed pointers, so entries must stay in their container while a
 * result is in use. ArsenalFakes builds the four stores and registers them when constructed.
 */
#pragma once

// Stand-ins for the hall proxies the arsenal data reads, set in the live registry by the test.

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "data/arsenal/ArsenalServices.h"
#include "data/gun/GunData.h"
#include "data/gun/GunPartData.h"
#include "data/profession/ProfessionData.h"

namespace kestrow::data::testing {

struct FakeChip : IProfessionChip {
    // A chip starts with no suit, no suit skill, no level requirement and no carrier; a test sets
    // only what its case needs.
    PropertyCollectionData props;
    std::int32_t suit = 0;
    std::shared_ptr<const SkillData> suitSkill;
    std::int32_t requiredLevel = 0;
    std::int32_t carrier = 0;

    const PropertyCollectionData& properties() const override { return props; }
    std::int32_t suitID() const override { return suit; }
    std::shared_ptr<const SkillData> suitSkillData() const override { return suitSkill; }
    std::int32_t professionLevel() const override { return requiredLevel; }
    std::int32_t equipedProfessionID() const override { return carrier; }
};

struct FakeGunStore : IGunStore {
    std::vector<std::shared_ptr<GunData>> guns;
    std::vector<std::shared_ptr<GunPartData>> parts;

    // The order is that of insertion. The pointers reach the guns themselves and not the vector's
    // slots, so adding another gun does not invalidate them.
    std::vector<const GunData*> GetList() const override {
        std::vector<const GunData*> out;
        for (const auto& gun : guns) {
            out.push_back(gun.get());
        }
        return out;
    }
    // Every stored pointer is dereferenced until a match is found, so the vector must not hold
    // null entries.
    const GunData* GetData(std::int64_t uid) const override {
        const auto it =
            std::find_if(guns.begin(), guns.end(), [uid](const auto& g) { return g->uid() == uid; });
        return it != guns.end() ? it->get() : nullptr;
    }
    // Returns shared ownership, unlike the gun lookup above, so a part found here outlives its
    // removal from the store.
    std::shared_ptr<GunPartData> GetGunPartData(std::int64_t uid) const override {
        const auto it =
            std::find_if(parts.begin(), parts.end(), [uid](const auto& p) { return p->uid() == uid; });
        return it != parts.end() ? *it : nullptr;
    }
    std::vector<const GunPartData*> GetAllParts() const override {
        std::vector<const GunPartData*> out;
        for (const auto& part : parts) {
            out.push_back(part.get());
        }
        return out;
    }
    // The gun comes from the factory and is not added to guns, so GetList and GetData do not
    // report it.
    std::shared_ptr<GunData> GetDefaultData(std::int32_t outputID) const override {
        return GoodsFactory::Create<GunData>(outputID, 1);
    }
    // Leaves the order alone, which lets a test predict a list from the order in which it added
    // the guns.
    void SortGuns(std::vector<const GunData*>&) const override {}
};

struct FakeProfessionStore : IProfessionStore {
    std::vector<std::unique_ptr<ProfessionData>> professions;
    std::map<std::int64_t, std::shared_ptr<FakeChip>> chips;

    std::vector<const ProfessionData*> GetAllData() const override {
        std::vector<const ProfessionData*> out;
        for (const auto& p : professions) {
            out.push_back(p.get());
        }
        return out;
    }
    // A linear search by profession id; the first match wins and null means there is none.
    const ProfessionData* GetData(std::int32_t id) const override {
        for (const auto& p : professions) {
            if (p->id() == id) {
                return p.get();
            }
        }
        return nullptr;
    }
    std::shared_ptr<const IProfessionChip> GetAccessoryData(std::int64_t uid) const override {
        const auto it = chips.find(uid);
        return it != chips.end() ? it->second : nullptr;
    }
    std::vector<std::shared_ptr<const IProfessionChip>> GetSortedAccessories() const override {
        std::vector<std::shared_ptr<const IProfessionChip>> out;
        // The map iterates by ascending uid, so that is the order returned, whatever order the
        // chips were added in.
        for (const auto& [uid, chip] : chips) {
            out.push_back(chip);
        }
        return out;
    }
};

struct FakeItems : IArsenalItems {
    std::vector<GunExpCard> cards;
    std::map<std::int32_t, std::int64_t> amounts;

    std::vector<GunExpCard> GetGunExpCards() const override { return cards; }
    std::int64_t GetItemAmount(std::int32_t id) const override {
        const auto it = amounts.find(id);
        // An item that was never entered counts as an amount of 0, the same as one entered with 0.
        return it != amounts.end() ? it->second : 0;
    }
};

struct FakeAccount : IAccountProgress {
    // A fresh account is at level 1 with dan 0, so a case that needs a higher unlock level has to
    // raise these first.
    std::int32_t level = 1;
    std::int32_t dan = 0;

    std::int32_t playerLevel() const override { return level; }
    std::int32_t seasonDanId() const override { return dan; }
};

// Every fake, set in the live registry for the fixture's life.
struct ArsenalFakes {
    std::shared_ptr<FakeGunStore> guns = std::make_shared<FakeGunStore>();
    std::shared_ptr<FakeProfessionStore> professions = std::make_shared<FakeProfessionStore>();
    std::shared_ptr<FakeItems> items = std::make_shared<FakeItems>();
    std::shared_ptr<FakeAccount> account = std::make_shared<FakeAccount>();

    // The registry must be in place before a fixture is constructed, because the setters run here.
    ArsenalFakes() {
        SetGunStore(guns);
        SetProfessionStore(professions);
        SetArsenalItems(items);
        SetAccountProgress(account);
    }
};

}  // namespace kestrow::data::testing
