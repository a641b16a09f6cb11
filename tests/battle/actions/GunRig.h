#pragma once
// The local player's data holding one gun, in a registry with its tables on a manual-clock
// engine: what the local gun model and the aim read. The gun's numbers are set on its current
// attributes by each test.

#include <stdexcept>
#include <string>

#include "config/rows/ArsenalRows.h"
#include "data/battle/GameDataManager.h"
#include "framework/base/RegistryBase.h"
#include "tests/data/ArsenalColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::battle::testing {

struct GunRig {
    static constexpr int kGunID = 201;
    static constexpr int kMainID = 7;

    // `gunType`: the gun data row's weapon type (1 rifle, 4 shotgun, 5 sniper).
    explicit GunRig(int gunType = 1) {
        namespace cols = data::testing::columns;
        data::testing::DataFixture::Load<config::TableGun>(cols::kTableGun, R"({"id": 201})");
        data::testing::DataFixture::Load<config::TableGunData>(
            cols::kTableGunData, R"({"id": 201, "gunTypeID": )" + std::to_string(gunType) + "}");
        players = &data::GameDataManager::Start(*framework::RegistryBase::Current());
        players->SetMainPlayerFromHall(1, "me");
        players->MoveMainPlayerTo(kMainID);
        own().SetIsAlive(true);
        own().SetCamp(data::ECamp::TeamA);
        data::TGunInfo info;
        info.gunID = kGunID;
        info.fireRate = 10;
        own().SetCarriedWeaponsInfo({info}, kGunID);
        if (own().GetWeaponData(kGunID) == nullptr) {
            throw std::logic_error("GunRig: the gun was not made");
        }
    }

    data::PlayerData& own() { return *players->mainPlayerData(); }
    data::battle::GunData& gun() { return *own().GetWeaponData(kGunID); }
    data::battle::GunAttribute& attributes() { return gun().mutableCurrentGunAttribute(); }
    kestrow::testing::EngineHarness& engine() { return fixture.engine(); }

    data::testing::DataFixture fixture;
    data::GameDataManager* players = nullptr;
};

}  // namespace kestrow::battle::testing
