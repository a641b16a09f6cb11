// Arbitrary bytes as the hall snapshot and as each reply and push the own account, the gun and
// profession proxies, the items, the shops, the season, the daily missions, the bonuses, the
// metal quota and the mailbox read, through the snapshot hub and their proxies: nothing crashes,
// amounts, exp and item counts never go below 0, red-dot counts and mail counters never go
// negative, every held gun and chip is under its own uid, every table profession stays held, no
// goods counts a negative purchase and the star bar stays within its ends. The snapshot is then
// handed out again with parts left out (the input's first byte picks them): the owner of each part
// left out keeps what it held.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/logging.h>

#include "Avatar.pb.h"
#include "Battle.pb.h"
#include "Common.pb.h"
#include "DailyMission.pb.h"
#include "Gun.pb.h"
#include "Mail.pb.h"
#include "Player.pb.h"
#include "Profession.pb.h"
#include "Rank.pb.h"
#include "Reddot.pb.h"
#include "Season.pb.h"
#include "Shop.pb.h"
#include "Skill.pb.h"
#include "SyncInfo.pb.h"
#include "app/login/HallSync.h"
#include "config/rows/GoodsRows.h"
#include "config/table/TableManager.h"
#include "engine/Engine.h"
#include "framework/registry/GameFacade.h"
#include "hall/arsenal/GunProxy.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/DailyMissionProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/MissionsSetup.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ItemProxy.h"
#include "hall/shop/ShopProxy.h"
#include "hall/social/MailProxy.h"
#include "shell/HallSnapshotOwners.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tools/tablewriter/TableWriter.h"

namespace {

using namespace kestrow;

// Parses the same bytes as whatever message type the caller names, and returns false when they are
// not a valid encoding of it, so the caller skips that handler. Protobuf steps over unknown
// fields, so one input can pass as several types and reach several handlers.
template <class T>
bool Read(T& message, const std::uint8_t* data, std::size_t size) {
    // ParseFromArray takes an int length and clears the message before it reads. A failed parse
    // can leave the message partly filled, so only the returned flag says whether it may be used.
    return message.ParseFromArray(data, static_cast<int>(size));
}

// Walks the guns and professions held after a snapshot or after all the replies. Any broken rule
// ends in std::abort, which the fuzzer reports as a crash together with the input that caused it.
void CheckArsenal(const hall::GunProxy& guns, const hall::ProfessionProxy& professions) {
    // The map key and the uid inside the record must agree: a handler that replaces a record under
    // the wrong key, or leaves a null entry behind, is caught here.
    for (const auto& [uid, gun] : guns.guns()) {
        if (!gun || gun->uid() != uid) {
            std::abort();
        }
    }
    for (const auto& [uid, chip] : professions.accessories()) {
        if (!chip || chip->uid() != uid) {
            std::abort();
        }
        // The slot count is asked by the chip's uid and must be 1, 2 or 3 for every held chip,
        // whatever values the input put in it; 0 or 4 aborts.
        const std::int32_t slots = professions.GetAccessorySuitSlotCount(uid);
        if (slots < 1 || slots > 3) {
            std::abort();
        }
    }
    // The list holds pointers, and a null one means a table profession with no data behind it. Exp
    // is checked in the same pass, since level-up and exchange replies can both change it.
    for (const auto* profession : professions.GetAllData()) {
        if (profession == nullptr || profession->levelExp() < 0) {
            std::abort();
        }
    }
    // Sorting runs the gun ordering over whatever values the input produced. The sorted list must
    // still have one entry per held gun, so a gun missing from the list or lost in the sort shows
    // as a size difference.
    std::vector<const data::GunData*> sorted = guns.GetList();
    guns.SortGuns(sorted);
    if (sorted.size() != guns.guns().size()) {
        std::abort();
    }
}

// A few items, shops and goods, so that records and replies find rows.
struct Tables {
    // The three tables are written once as bytes and parsed again for each input. Their ids refer
    // to each other: goods 1 is in shop 1 and names id 1001 with number 5, goods 2 is in shop 14
    // and names id 2001. Change an id here and the rows that point at it must follow.
    std::vector<std::uint8_t> items = tools::WriteTableText(R"({"columns": ["id:int", "name:string",
        "nameID:string", "descriptionID:string", "icon:string", "image:string", "type:int", "quality:int",
        "stage:int", "value:float"], "rows": [[1001, "", "", "", "", "", 11, 1, 0, 100],
        [2001, "", "", "", "", "", 6, 1, 0, 0], [601, "", "", "", "", "", 12, 1, 0, 20]]})",
                                                            "TableItem");
    std::vector<std::uint8_t> shops = tools::WriteTableText(R"({"columns": ["id:int", "nameID:string",
        "descriptionID:string", "shopGroupType:int", "menuIcon:string", "refreshTimeInDay:int",
        "refreshPriceType:int", "refreshPrice:int", "refreshIncreaseRatio:float", "refreshTimeMax:int",
        "display:bool"], "rows": [[1, "", "", 1, "", 0, 2, 20, 0.5, 5, true],
        [14, "", "", 1, "", -1, 0, 0, 0, 0, true]]})",
                                                            "TableShop");
    // Goods 1 has a purchaseTimesMax of 3 and goods 2 has 0, so purchase replies meet both a
    // non-zero and a zero value in that column.
    std::vector<std::uint8_t> goods = tools::WriteTableText(R"({"columns": ["id:int", "shopID:int",
        "goodsType:int", "goodsID:int", "goodsNumber:int", "specialImage:string", "specialName:string",
        "specialName_GoodsNumber:string", "specialDescription:string", "randomWeight:float", "slotID:int",
        "priceType:int", "price:int", "purchaseTimesMax:int", "playerLevelMin:int", "playerLevelMax:int",
        "conditionType:int", "seasonDanMin:int", "seasonDanMax:int"],
        "rows": [[1, 1, 1, 1001, 5, "", "", "", "", 0, 1, 1, 500, 3, 0, 0, 0, 0, 0],
        [2, 14, 1, 2001, 1, "", "", "", "", 0, 1, 1, 200, 0, 0, 0, 0, 0, 0]]})",
                                                            "TableShopGoods");
};

// Runs only once per input, after the last reply, so it judges the sum of the snapshot, the gains
// and costs, the shop refresh and the purchase, not each step.
void CheckShops(const hall::ItemProxy& items, const hall::ShopProxy& shops) {
    for (const auto& [id, item] : items.GetAll()) {
        if (item->amount() < 0) {
            std::abort();
        }
    }
    for (const auto* shop : shops.GetShops()) {
        for (const auto* goods : shop->GetShopGoodsAll()) {
            if (goods->purchaseTimes() < 0) {
                std::abort();
            }
        }
    }
}

// Called after each of the two snapshots and again at the end, so a bad value can be narrowed to
// the snapshots or to the replies that follow them.
void Check(const hall::MainPlayerProxy& account, const app::HallInfoProxy& hub, const hall::MailProxy& mail) {
    // Mails with an unclaimed reward are a part of all mails, so their count may equal the total
    // but not pass it: 3 unclaimed of 2 mails aborts.
    if (mail.notReadMailCount() < 0 || mail.notReceiveRewardMailCount() < 0 ||
        mail.totalMailCount() < mail.notReceiveRewardMailCount()) {
        std::abort();
    }
    const auto& data = account.data();
    for (auto type : {app::CurrencyType::FUND, app::CurrencyType::DIAMOND, app::CurrencyType::METAL,
                      app::CurrencyType::EVENT_TICKET, app::CurrencyType::GUN_PART_EXP,
                      app::CurrencyType::MISSION_STAR}) {
        if (data.GetCurrencyAmount(type) < 0) {
            std::abort();
        }
    }
    if (data.exp() < 0) {
        std::abort();
    }
    for (auto type : {message::Const::REDDOT_TYPE_UNKNOWN, message::Const::REDDOT_TYPE_MAIL,
                      message::Const::REDDOT_TYPE_SEASON_END}) {
        if (hub.GetReddot(type) < 0) {
            std::abort();
        }
    }
}

// What the owners of the snapshot's record parts hold, one line per part they own.
std::map<std::string, std::string> HeldByPart(const hall::DailyMissionProxy& missions,
                                              const hall::LoginBonusProxy& bonus,
                                              const hall::ChallengeProxy& quota,
                                              const hall::SeasonProxy& season) {
    // The values are flattened to text so that two moments can be compared with one string
    // comparison per part. Only the sizes and numbers written here are compared, so a change
    // inside a mission that keeps the list's length goes unseen.
    const auto& month = bonus.loginBonus();
    const auto& week = bonus.sevenDaysBonus();
    // The keys have to be spelled as the snapshot's field names, because the caller looks them up
    // by the names LeaveOutParts returns. A key that matches no field is never looked up, and its
    // part then goes unchecked without any error.
    return {
        {"dailyMissions", std::to_string(missions.missions().size()) + " " +
                              std::to_string(missions.starCollections().size()) + " " +
                              std::to_string(missions.refreshPoint())},
        {"loginBonusInfo", std::to_string(month.signedDays()) + " " + std::to_string(month.totalDays()) +
                               " " + std::to_string(month.hasBonusToday())},
        {"sevenDaysBonusInfo", std::to_string(week.items().size()) + " " +
                                   std::to_string(week.isOutOfDate()) + " " +
                                   std::to_string(week.hasBonusToday())},
        {"metalLimit", std::to_string(quota.curMetalQuota())},
        {"seasonInfo", std::to_string(season.season().seasonID()) + " " +
                           std::to_string(static_cast<int>(season.season().state()))},
    };
}

// Clears the record parts (message fields) whose bit of `mask` is set; returns their names.
std::vector<std::string> LeaveOutParts(message::SyncInfoReply& snapshot, std::uint8_t mask) {
    std::vector<std::string> left;
    // Fields are found through the descriptor, so a record part added to the message takes part
    // without a change here. It also shifts the bit of every part declared after it.
    const auto* descriptor = snapshot.GetDescriptor();
    int record = 0;
    for (int i = 0; i < descriptor->field_count(); ++i) {
        const auto* field = descriptor->field(i);
        // Only single message fields count as record parts. Lists and plain values are skipped
        // before the counter moves, so they use up no bit of the mask.
        if (field->is_repeated() || field->cpp_type() != google::protobuf::FieldDescriptor::CPPTYPE_MESSAGE) {
            continue;
        }
        // The counter moves for every record part, cleared or not, and the mask repeats after 8
        // parts. With mask 0x0A, bits 1 and 3 are set, so parts 1, 3, 9 and 11 are cleared,
        // counting from 0.
        if ((mask >> (record++ % 8)) & 1) {
            snapshot.GetReflection()->ClearField(&snapshot, field);
            // The name is kept even when the input had not set the field: absent in both
            // snapshots, the part must still be held unchanged.
            left.push_back(field->name());
        }
    }
    return left;
}

}  // namespace

// The fuzzer calls this many times in one process, so each call builds the facade and its proxies,
// feeds them the input and destroys the facade. Only the function's statics live on between
// inputs.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Declared before the other statics, so it is constructed first and destroyed last, and no
    // input pays for starting it again.
    static engine::Engine s_engine;
    static const bool s_ready = [] {
        fuzz::SilenceLogs();
        // A null handler turns protobuf's own logging off; otherwise malformed inputs could fill
        // the output with parse messages.
        google::protobuf::SetLogHandler(nullptr);
        return true;
    }();
    (void)s_ready;
    static const Tables s_tables;
    framework::GameFacade::CreateInstance();
    auto* facade = framework::GameFacade::instance();
    config::TableManager::CreateInstance();
    // The tables are loaded before any proxy is registered or any message handled, so lookups by
    // id already have rows to find.
    config::TableManager::LoadOneTableByContent<config::TableItem>(s_tables.items);
    config::TableManager::LoadOneTableByContent<config::TableShop>(s_tables.shops);
    config::TableManager::LoadOneTableByContent<config::TableShopGoods>(s_tables.goods);
    facade->RegisterProxy<hall::MainPlayerProxy>(std::make_shared<hall::MainPlayerProxy>());
    facade->RegisterProxy<app::HallInfoProxy>(std::make_shared<app::HallInfoProxy>());
    facade->RegisterProxy<hall::MailProxy>(std::make_shared<hall::MailProxy>());
    facade->RegisterProxy<hall::ItemProxy>(std::make_shared<hall::ItemProxy>());
    // The shop proxy takes a handle to the account's proxy when it is built, so the account has to
    // be registered above it.
    facade->RegisterProxy<hall::ShopProxy>(
        std::make_shared<hall::ShopProxy>(facade->GetProxyHandle<hall::MainPlayerProxy>()));
    auto& account = *facade->GetProxy<hall::MainPlayerProxy>();
    facade->RegisterProxy<hall::GunProxy>(std::make_shared<hall::GunProxy>());
    facade->RegisterProxy<hall::ProfessionProxy>(std::make_shared<hall::ProfessionProxy>());
    auto& hub = *facade->GetProxy<app::HallInfoProxy>();
    auto& guns = *facade->GetProxy<hall::GunProxy>();
    auto& professions = *facade->GetProxy<hall::ProfessionProxy>();
    // Every owner is connected before the first OnSyncInfo. An owner connected later would miss
    // the snapshot, and the checks after it would look at empty state.
    account.ConnectHub(hub);
    guns.ConnectHub(hub);
    professions.ConnectHub(hub);
    facade->RegisterProxy(std::make_shared<hall::SeasonProxy>());
    facade->RegisterProxy(std::make_shared<hall::ChallengeProxy>());
    facade->RegisterProxy(std::make_shared<hall::LoginBonusProxy>());
    facade->RegisterProxy(std::make_shared<hall::DailyMissionProxy>());
    // Takes the whole facade instead of single proxies, so the season, challenge, login bonus and
    // daily mission proxies are registered first.
    hall::ConnectMissionsHub(*facade, hub);
    auto& season = *facade->GetProxy<hall::SeasonProxy>();
    auto& missions = *facade->GetProxy<hall::DailyMissionProxy>();
    auto& mail = *facade->GetProxy<hall::MailProxy>();
    mail.ConnectHub(hub);
    auto& items = *facade->GetProxy<hall::ItemProxy>();
    auto& shops = *facade->GetProxy<hall::ShopProxy>();
    items.ConnectCheat(account);
    app::ConnectSnapshotOwners(*facade, hub);

    message::SyncInfoReply snapshot;
    if (Read(snapshot, data, size)) {
        // The record is the logged-in player's, as the gateway sends it.
        message::PlayerLoginReply login;
        // The uid is copied from the snapshot itself, so login and snapshot agree for any input.
        // If playerinfo is unset, the getter reads a default record and both sides see the default
        // uid.
        login.set_playeruid(snapshot.playerinfo().playeruid());
        account.OnPlayerLoginReply(login);
        // The snapshot goes in by two ways: dispatched to the account as a gateway message, then
        // through the hub to the connected owners. The second snapshot below repeats both in the
        // same order.
        account.OnMessageDispatched(net::EConnection::Gateway, snapshot);
        hub.OnSyncInfo(snapshot);
        Check(account, hub, mail);
        CheckArsenal(guns, professions);

        const auto& quota = *facade->GetProxy<hall::ChallengeProxy>();
        const auto& bonus = *facade->GetProxy<hall::LoginBonusProxy>();
        // Taken after the full snapshot was applied, so it records what the owners hold at the
        // moment the reduced one arrives.
        const auto before = HeldByPart(missions, bonus, quota, season);
        message::SyncInfoReply later = snapshot;
        // The mask is also the first byte of the encoded snapshot. An empty input has no byte to
        // read, so the mask is 0 and the same snapshot is applied twice.
        const std::vector<std::string> left = LeaveOutParts(later, size > 0 ? data[0] : 0);
        account.OnMessageDispatched(net::EConnection::Gateway, later);
        hub.OnSyncInfo(later);
        const auto after = HeldByPart(missions, bonus, quota, season);
        // Only parts that were left out are compared; the others may change when applied again.
        // Parts without an entry in HeldByPart are passed over, and at() finds its key because
        // both maps are built with the same ones.
        for (const std::string& part : left) {
            const auto it = before.find(part);
            if (it != before.end() && after.at(part) != it->second) {
                std::abort();
            }
        }
        Check(account, hub, mail);
    }
    // From here each block tries the same bytes as another message and calls its handler directly,
    // with no request sent before it. The handlers work on the state the earlier ones left, so
    // their order is part of what an input reproduces.
    if (message::ChangeNameReply reply; Read(reply, data, size)) {
        account.OnChangeNameReply(reply, nullptr);
    }
    if (message::BattleRecordReply reply; Read(reply, data, size)) {
        account.OnBattleRecordReply(reply);
    }
    if (message::ChangeBattleBuildReply reply; Read(reply, data, size)) {
        account.OnChangeBattleBuildReply(reply);
    }
    if (message::AvatarSelectReply reply; Read(reply, data, size)) {
        account.OnAvatarSelectReply(reply);
    }
    if (message::PlayerLevelChestReceiveRep reply; Read(reply, data, size)) {
        account.OnLevelChestReply(reply);
    }
    if (message::PlayerTutorialStepUpdateReply reply; Read(reply, data, size)) {
        account.OnTutorialStepReply(reply);
    }
    if (message::GainModelPush push; Read(push, data, size)) {
        account.OnGainModelPush(push);
        // The gains just added are spent again, so one push drives both adding and taking away,
        // and the final check sees the amounts after both.
        account.Cost(push.gains());
    }
    if (message::CheatReply reply; Read(reply, data, size)) {
        account.OnMessageDispatched(net::EConnection::Gateway, reply);
    }
    if (message::ReddotReply push; Read(push, data, size)) {
        hub.OnReddotReply(push);
    }
    // The arsenal's replies, each as the proxy receives it.
    if (message::CheatReply reply; Read(reply, data, size)) {
        guns.OnCheatReply(reply);
        professions.OnCheatReply(reply);
    }
    if (message::GunUpgradeReply reply; Read(reply, data, size)) {
        guns.OnLevelUpReply(reply);
    }
    if (message::GunStageUpgradeReply reply; Read(reply, data, size)) {
        guns.OnStageUpReply(reply);
    }
    if (message::GunDecomposeReply reply; Read(reply, data, size)) {
        guns.OnDecomposeReply(reply);
    }
    if (message::GunPartComposeReply reply; Read(reply, data, size)) {
        guns.OnPartComposeReply(reply);
    }
    if (message::GunPartInstallReply reply; Read(reply, data, size)) {
        guns.OnPartInstallReply(reply);
    }
    if (message::GunPartUninstallReply reply; Read(reply, data, size)) {
        guns.OnPartUninstallReply(reply);
    }
    if (message::GunPartFragmentDecomposeReply reply; Read(reply, data, size)) {
        guns.OnPartFragmentDecomposeReply(reply);
    }
    if (message::GunPartUpgradeReply reply; Read(reply, data, size)) {
        guns.OnPartUpgradeReply(reply);
    }
    if (message::ProfessionUnlockReply reply; Read(reply, data, size)) {
        professions.OnUnlockReply(reply);
    }
    if (message::ProfessionBuildReply reply; Read(reply, data, size)) {
        professions.OnBuildChanged(reply);
    }
    if (message::ProfessionLevelUpReply reply; Read(reply, data, size)) {
        professions.OnLevelUpReply(reply);
    }
    if (message::ProfessionExpExchangeReply reply; Read(reply, data, size)) {
        professions.OnExpExchangeReply(reply);
    }
    if (message::ProfessionSkillUnlockReply reply; Read(reply, data, size)) {
        professions.OnSkillUnlockReply(reply);
    }
    if (message::ProfessionAccessoriesInfoReply reply; Read(reply, data, size)) {
        professions.OnAccessoriesInfoReply(reply);
    }
    if (message::UpgradeProfessionAccessoryReply reply; Read(reply, data, size)) {
        professions.OnUpgradeAccessoryReply(reply);
    }
    if (message::AccessoryDecomposeReply reply; Read(reply, data, size)) {
        professions.OnDecomposeAccessoryReply(reply);
    }
    // The season, mission and bonus replies and pushes.
    if (message::SeasonCalculateReply push; Read(push, data, size)) {
        season.OnSeasonCalculateReply(push);
    }
    if (message::RankReply reply; Read(reply, data, size)) {
        season.OnRankReply(reply);
    }
    if (message::SeasonRankBonusReply reply; Read(reply, data, size)) {
        season.OnSeasonRankBonusReply(reply);
    }
    if (message::SeasonEndRewardReply reply; Read(reply, data, size)) {
        season.OnSeasonEndRewardReply(reply);
    }
    if (message::PushDailyMissionStarRewardRefresh push; Read(push, data, size)) {
        missions.OnPlayerLevelUp(push);
    }
    if (message::PlayerLevelMissionPush push; Read(push, data, size)) {
        missions.OnPlayerLevelMissionPush(push);
    }
    if (message::DailyMissionAddCountReply push; Read(push, data, size)) {
        missions.OnMissionAddCountReply(push);
    }
    if (message::DailyMissionReceiveRewardRep reply; Read(reply, data, size)) {
        missions.OnDeliverReply(reply);
    }
    if (message::DailyMissionRefreshReply reply; Read(reply, data, size)) {
        // The handler takes the mission's id beside the reply. No request was made here that could
        // supply it, so the reply's own id is used.
        missions.OnRefreshReply(reply.missions().missionid(), reply);
    }
    if (message::DailyMissionStarRewardRep reply; Read(reply, data, size)) {
        missions.OnStarRewardReply(reply);
    }
    const hall::StarProgress bar = missions.starProgress();
    // Written as a negated range so that NaN aborts too: NaN >= 0 is false and the negation makes
    // it true, while a test for fill < 0 or fill > 1 would let NaN through.
    if (!(bar.fill >= 0.0f && bar.fill <= 1.0f)) {
        std::abort();
    }
    for (float marker : bar.markers) {
        if (!(marker >= 0.0f && marker <= 1.0f)) {
            std::abort();
        }
    }
    if (message::MailReadReply reply; Read(reply, data, size)) {
        mail.OnMailReadReply(reply);
    }
    if (message::MailRewardReceiveReply reply; Read(reply, data, size)) {
        mail.OnMailRewardReceiveReply(reply);
    }
    if (message::MailDeleteReply reply; Read(reply, data, size)) {
        mail.OnMailDelete(reply);
    }
#if KESTROW_DEVELOPER_TOOLS
    // Compiled only when the developer tools are switched on; the same bytes were already tried as
    // a CheatReply above, through the account's dispatcher and the arsenal's proxies.
    if (message::CheatReply reply; Read(reply, data, size)) {
        account.OnCheatReply(reply);
    }
#endif
    if (message::ShopRefreshReply reply; Read(reply, data, size)) {
        shops.UpdateData(reply);
    }
    if (message::ShopPurchaseReply reply; Read(reply, data, size)) {
        // The goods the purchase asked for, when the shops hold it; else a blank one.
        const data::ShopData* shop = shops.GetShop(reply.shopid());
        const data::ShopGoodsData* goods = shop != nullptr ? shop->GetShopGoods(reply.goodsid()) : nullptr;
        // The handler gets its own copy of the goods, so what it reads does not depend on the shop
        // keeping that entry while the purchase is applied. The pointer is never null, even for an
        // unknown shop or goods id.
        shops.OnPurchaseReply(reply, goods != nullptr ? std::make_shared<const data::ShopGoodsData>(*goods)
                                                      : std::make_shared<const data::ShopGoodsData>());
    }
    // Runs for every input, after the refresh and purchase replies, so the automatic refresh meets
    // whatever shop state they left and the checks below cover its result.
    shops.CheckAutoRefresh();
    // These checks run even when the bytes parsed as no message at all. Nothing between the
    // snapshots and this point calls them, so an abort here can come from any of the replies
    // above.
    Check(account, hub, mail);
    CheckArsenal(guns, professions);
    CheckShops(items, shops);
    // Comes after the last check, because the references taken above belong to proxies of this
    // facade and must not be used once it is gone. The next input then starts with new proxies.
    framework::GameFacade::DestroyInstance();
    return 0;
}
