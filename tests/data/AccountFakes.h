/*
 * Answers the data model's account, item, mission, friend and season lookups from plain containers
 * that a test fills directly. AccountFakes creates one of each and registers it, keeping a shared
 * pointer so that the test can change the same object the model reads. Lookups by id give null
 * when the entry is absent. BuildLevels reads the level table, so the tables have to be loaded
 * before it is called.
 */
#pragma once

// Stand-ins for the hall proxies the data model reads of the own account, its items, friends,
// daily missions and current season, set in the live registry by the test.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameServerInfos.pb.h"
#include "config/rows/AccountRows.h"
#include "data/account/MainPlayerData.h"
#include "data/account/MainPlayerLevelData.h"
#include "data/base/AccountFaces.h"
#include "data/goods/ItemData.h"
#include "data/mission/DailyMissionData.h"
#include "data/mission/MissionServices.h"
#include "data/season/SeasonData.h"
#include "data/season/SeasonServices.h"

namespace kestrow::data::testing {

struct FakeOwnAccount : IOwnAccount {
    MainPlayerData account;
    MainPlayerBuildData buildData;
    std::vector<std::shared_ptr<MainPlayerLevelData>> levels;
    std::map<std::int32_t, LockFunctionData> locks;

    const MainPlayerData& data() const override { return account; }
    const MainPlayerBuildData& build() const override { return buildData; }
    // The span views the vector directly, so a span taken before BuildLevels must not be used
    // after it.
    std::span<const std::shared_ptr<MainPlayerLevelData>> levelList() const override { return levels; }
    // The pointer refers to the map's own entry. Adding other locks leaves it valid, but erasing
    // this one does not.
    const LockFunctionData* GetLockFunction(std::int32_t id) const override {
        const auto it = locks.find(id);
        return it != locks.end() ? &it->second : nullptr;
    }

    // The account's uid, level and exp through a player record.
    void Set(std::int64_t uid, std::int32_t level, std::int64_t exp, std::string name = "me") {
        // Going through a message runs the real SetData of the account instead of writing its
        // fields one by one.
        message::PlayerInfo info;
        info.set_playeruid(uid);
        info.set_playername(name);
        info.set_player_level(level);
        info.set_exp_value(exp);
        account.SetData(info);
    }
    // One entry per level row, highest level first, as the own-account proxy builds them.
    void BuildLevels() {
        // Clearing first lets a test build again without doubling the entries.
        levels.clear();
        for (const auto& [id, row] : *config::TablePlayerLevel::GetIntAll()) {
            levels.push_back(std::make_shared<MainPlayerLevelData>());
            levels.back()->SetData(id);
        }
        // The order is set here and does not depend on how the table iterates. With levels 1 to
        // 20, the front entry is level 20, and rows of equal level keep their table order.
        std::ranges::stable_sort(levels,
                                 [](const auto& a, const auto& b) { return a->level() > b->level(); });
    }
    // Matches on the level, not on the row id, and returns null if no row has that level. The
    // shared pointer keeps the entry alive through a later rebuild.
    std::shared_ptr<MainPlayerLevelData> Level(std::int32_t level) const {
        const auto it = std::ranges::find_if(levels, [level](const auto& l) { return l->level() == level; });
        return it != levels.end() ? *it : nullptr;
    }
};

struct FakeItemHolder : IItemHolder {
    std::map<std::int32_t, std::shared_ptr<ItemData>> items;
    // The map stays the owner, so the caller gets a borrowed pointer.
    ItemData* GetItemData(std::int32_t id) override {
        const auto it = items.find(id);
        return it != items.end() ? it->second.get() : nullptr;
    }
};

struct FakeDailyMissions : IDailyMissions {
    std::map<std::int32_t, DailyMissionData> missions;
    const DailyMissionData* GetMission(std::int32_t id) const override {
        const auto it = missions.find(id);
        return it != missions.end() ? &it->second : nullptr;
    }
    // The proxy's mission of that id, in `state`.
    void Set(std::int32_t id, MissionState state, std::int64_t count = 0) {
        // Indexing creates the mission on first use. A second call for the same id updates that
        // entry in place, so a pointer already handed out by GetMission sees the new state.
        missions[id].SetData(id, count, 0, state);
    }
};

struct FakeFriendList : IFriendList {
    std::vector<std::int64_t> friends;
    bool IsFriend(std::int64_t uid) const override {
        return std::ranges::find(friends, uid) != friends.end();
    }
};

struct FakeCurrentSeason : ICurrentSeason {
    SeasonData season;
    const SeasonData& currentSeason() const override { return season; }
};

// Every fake, set in the live registry for the fixture's life.
struct AccountFakes {
    std::shared_ptr<FakeOwnAccount> account = std::make_shared<FakeOwnAccount>();
    std::shared_ptr<FakeItemHolder> items = std::make_shared<FakeItemHolder>();
    std::shared_ptr<FakeDailyMissions> missions = std::make_shared<FakeDailyMissions>();
    std::shared_ptr<FakeFriendList> friends = std::make_shared<FakeFriendList>();
    std::shared_ptr<FakeCurrentSeason> season = std::make_shared<FakeCurrentSeason>();

    // The member initializers have run by now, so each setter receives a finished object. The
    // sample content test opens its RegistryScope before creating the fakes.
    AccountFakes() {
        SetOwnAccount(account);
        SetItemHolder(items);
        SetDailyMissions(missions);
        SetFriendList(friends);
        SetCurrentSeason(season);
    }
};

}  // namespace kestrow::data::testing
