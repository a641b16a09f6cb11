/*
 * Runs developer tests from the keyboard. RunKeys plays a schedule of timed key presses into the
 * engine's input, and CheckKey looks for pressed keys and runs the test bound to each. Many tests
 * build a server reply from sample values and pass it to the proxy that handles such replies, then
 * some open the screen that shows the outcome. The tests reach proxies and screens through
 * m_context and mostly do nothing when one they need is absent.
 */
#include "diagnostics/ModuleTest.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "Battle.pb.h"
#include "Season.pb.h"
#include "Shop.pb.h"
#include "app/modules/Modules.h"
#include "app/modules/RunPresses.h"
#include "app/modules/TaskExtends.h"
#include "app/ui/DebugUI.h"
#include "battle/hud/BattleResultProxy.h"
#include "battle/player/PlayerConfig.h"
#include "data/account/MainPlayerData.h"
#include "data/battle/BattleSelection.h"
#include "data/mission/ActivityData.h"
#include "data/shop/ShopData.h"
#include "diagnostics/SpriteUseAudit.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/KeyNames.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Routine.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/LoginBonusProxy.h"
#include "hall/missions/SeasonProxy.h"
#include "hall/shell/MainPlayerProxy.h"
#include "hall/shop/ShopProxy.h"
#include "presentation/effects/EffectTrigger.h"

namespace kestrow::app {

// The time and anchor come from ParseTimedPress, and its path is read as a key name. Text that
// doesn't parse, an unknown key name and the key None all give nullopt. A key can only be found
// when timed is set, so timed is valid at the return.
std::optional<TimedKey> ParseTimedKey(std::string_view text) {
    const auto timed = ParseTimedPress(text);
    const auto key = timed ? engine::KeyCodeByName(timed->path) : std::nullopt;
    if (!key || *key == engine::KeyCode::None) {
        return std::nullopt;
    }
    return TimedKey{*key, timed->seconds, timed->from};
}

// m_pressed runs parallel to m_keys, one flag per entry, and must be resized with it. A new
// schedule starts with every entry unpressed, while keys still in m_down are released by the next
// Update.
void RunKeys::SetKeys(std::vector<TimedKey> keys) {
    m_keys = std::move(keys);
    m_pressed.assign(m_keys.size(), false);
}

// Presses each scheduled key once and holds it until the next Update. The releases come first:
// done after the presses, they would lift the new keys in the same call. An entry due at 5.0 s
// with updates at 4.98 and 5.02 is pressed at 5.02 and released by the update after that.
void RunKeys::Update() {
    auto& input = gameObject().engine().input();
    for (const engine::KeyCode key : m_down) {
        input.ReleaseKey(key);
    }
    m_down.clear();
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // The anchors are brought up to the current time before any due time is read from them in the
    // loop.
    m_anchors.Step(now);
    for (std::size_t i = 0; i < m_keys.size(); ++i) {
        // An entry without a due time yet is passed over and looked at again next time. Since the
        // test is now at or past due, a long frame delays a press but doesn't lose it, and several
        // overdue keys go down together.
        const auto due = m_anchors.DueAt(m_keys[i].from, m_keys[i].seconds);
        if (m_pressed[i] || !due || now < *due) {
            continue;
        }
        m_pressed[i] = true;
        input.PressKey(m_keys[i].key);
        m_down.push_back(m_keys[i].key);
        engine::LogInfo(fmt::format("run: key {} at {:.1f} s", engine::KeyCodeName(m_keys[i].key), now));
    }
}

namespace {

// The harness's keys in the order it tests them, each with its test.
struct HarnessKey {
    // A pointer to the field, not a key value, so CheckKey reads the binding afresh each time and
    // a key changed on the component takes effect at once.
    engine::KeyCode ModuleTest::*key;
    void (ModuleTest::*test)();
};
// A new test needs its key field and method added here to be reachable by key. Two fields holding
// the same key run both tests, in row order.
constexpr HarnessKey kHarnessKeys[] = {
    {&ModuleTest::OpenView, &ModuleTest::TestOpenView},
    {&ModuleTest::SCbattleResult, &ModuleTest::TestBattleResult},
    {&ModuleTest::battleResultAll, &ModuleTest::TestBattleResultReply},
    {&ModuleTest::battleResultOneDrop, &ModuleTest::TestOneDropGain},
    {&ModuleTest::battleResultNoneDrop, &ModuleTest::TestNoneDropGain},
    {&ModuleTest::sideHint, &ModuleTest::TestSideHint},
    {&ModuleTest::exceptionBug, &ModuleTest::TestExceptionBug},
    {&ModuleTest::sendEvent, &ModuleTest::TestSendEvent},
    {&ModuleTest::unusedSprites, &ModuleTest::PrintUnusedSprites},
    {&ModuleTest::sevenDaysBonus, &ModuleTest::TestSevenDaysBonus},
    {&ModuleTest::seasonRankBonus, &ModuleTest::TestSeasonRankBonus},
    {&ModuleTest::seasonEnd_NoDan, &ModuleTest::TestSeasonEnd_NoDan},
    {&ModuleTest::seasonendRewards, &ModuleTest::SeasonEndRewards},
    {&ModuleTest::chests, &ModuleTest::OpenChallengeChest},
    {&ModuleTest::openOneChest, &ModuleTest::OpenOneChest},
    {&ModuleTest::debugOverlay, &ModuleTest::ToggleDebugOverlay},
};

using HarnessConst = message::Const;

// The hall's screens, dropped when the hall is left.
constexpr int kHarnessScreenGroup = 0;

// What smallType holds depends on the type: a CurrencyType value for CURRENCY, a profession id or
// 0 for CUPS, a row id for guns, chips and items. Only the sample gun and chip pass a uniqueId;
// the other gains leave it 0.
message::GainModel HarnessGain(HarnessConst::GainsType type, std::int32_t smallType, std::int64_t amount,
                               std::int64_t uniqueId = 0) {
    message::GainModel gain;
    gain.set_gainstype(type);
    gain.set_smalltype(smallType);
    gain.set_amount(amount);
    gain.set_uniqueid(uniqueId);
    return gain;
}

// The enum values are converted once here because the message's small type is a plain 32-bit
// integer.
constexpr auto kHarnessFund = static_cast<std::int32_t>(data::CurrencyType::FUND);
constexpr auto kHarnessDiamond = static_cast<std::int32_t>(data::CurrencyType::DIAMOND);
constexpr auto kHarnessMetal = static_cast<std::int32_t>(data::CurrencyType::METAL);

// The season of the rank-bonus test.
constexpr std::int32_t kHarnessSeason = 201802;
// Seven days in milliseconds, 604,800,000.
constexpr std::int64_t kHarnessSeasonRemainMs = 7LL * 24 * 3600 * 1000;
// What the faked chests give, rows of the sample content: a rifle, a chip, diamonds and gun exp
// cards; the single chest gives funds.
constexpr std::int32_t kChestGun = 1001;
constexpr std::int32_t kChestChip = 900;
// The same number as kChestGun; the gain's type tells the two apart.
constexpr std::int32_t kChestItem = 1001;

// The own account's record as a result's player record.
message::PlayerInfo HarnessPlayerInfo(const data::MainPlayerData& own) {
    // Carries the account's current figures into the faked result. A field left unset reads as its
    // protobuf default, zero or empty, so whatever the result's handler uses has to be copied
    // here. The account's metal goes into the message field called medal.
    message::PlayerInfo info;
    info.set_playeruid(own.id());
    info.set_playername(own.name());
    info.set_fund(own.fund());
    info.set_diamond(own.diamond());
    info.set_medal(own.metal());
    info.set_exp_value(own.exp());
    info.set_player_level(own.level());
    info.set_gameserveraddress(own.gameServerAddress());
    info.set_eventticket(own.eventTicket());
    info.set_state(static_cast<HarnessConst::PlayerStateEnum>(own.state()));
    info.set_novicestate(static_cast<std::int32_t>(own.noviceState));
    info.set_partexp(own.gunPartExp());
    info.set_mission_star(own.missionStar());
    info.set_changenametimes(own.changeNameTimes);
    // The skill points are fixed samples, not the account's: profession 2 with 20 points and 3
    // spent.
    message::ProfessionSkillPointInfo& points = *info.add_skillpoints();
    points.set_professionid(2);
    points.set_skillpoints(20);
    points.set_costpoints(3);
    return info;
}

// The coroutine takes context and module by value because its frame outlives the caller's
// statement; a reference or view could dangle once it suspends.
framework::Routine RegisterHarnessScreenAndShow(framework::Context context, std::string module) {
    co_yield TaskExtends::RegisterModule(context, kHarnessScreenGroup, module);
    // Asked again after the wait, since the registry may be gone by then and the registration may
    // not have produced a controller. In either case nothing is shown.
    if (auto* registry = context.registryOrNull();
        registry != nullptr && registry->GetController(module) != nullptr) {
        registry->ShowModule(module);
    }
}

}  // namespace

void ModuleTest::CheckKey() {
    // The exception test does not return, so the tests after it wait.
    for (const HarnessKey& row : kHarnessKeys) {
        if (engine::Input::GetKeyDown(this->*row.key)) {
            (this->*row.test)();
        }
    }
}

void ModuleTest::TestOpenView() {
    if (auto* registry = m_context.registryOrNull()) {
        registry->ShowModule(moduleName);
    }
}

// True means the caller must stop, and the refusal has been logged. When the states object has
// expired the test is allowed. The result tests ask this first, before they touch the selection or
// the held result.
bool ModuleTest::RefusedInBattle(std::string_view test) const {
    const auto states = m_states.lock();
    if (states == nullptr || !states->isInBattleOrLoadingBattle()) {
        return false;
    }
    engine::LogWarning(
        fmt::format("Keyboard test: the {} test is refused while a battle loads or runs", test));
    return true;
}

// A screen that already has a controller is shown at once. Otherwise a task registers it and then
// shows it, so the screen may appear only after this call has returned.
void ModuleTest::ShowScreen(std::string_view module) {
    auto* registry = m_context.registryOrNull();
    if (registry == nullptr) {
        return;
    }
    if (registry->GetController(std::string(module)) != nullptr) {
        registry->ShowModule(std::string(module));
        return;
    }
    // The view is copied into a string here because the task may still run after the caller's text
    // is gone.
    registry->StartTask(framework::MakeRoutine(RegisterHarnessScreenAndShow(m_context, std::string(module))));
}

void ModuleTest::TestBattleResult() {
    if (RefusedInBattle("result ranking")) {
        return;
    }
    // The battle world needs no replacement here: the rank screen reads the held result alone.
    if (auto* selection = m_context.get<data::BattleSelection>()) {
        selection->SetData(data::ECompetition::Season, data::EGameMode::QuickPlay, -1);
    }
    ShowScreen(Modules::BattleResultRank);
}

void ModuleTest::TestBattleResultReply() {
    if (!RefusedInBattle("battle result with two drops")) {
        FakeBattleResult(Drops::Two);
    }
}

void ModuleTest::TestOneDropGain() {
    if (!RefusedInBattle("battle result with one drop")) {
        FakeBattleResult(Drops::One);
    }
}

void ModuleTest::TestNoneDropGain() {
    if (!RefusedInBattle("battle result without drops")) {
        FakeBattleResult(Drops::None);
    }
}

// Builds a result reply for one of three cases. Two has five gains (cups 1000, exp, metal, funds,
// diamonds) and two drops, diamonds and funds. One has four gains, without the funds and with cups
// 100, and a single diamond drop. None has the same four gains and no drop.
void ModuleTest::FakeBattleResult(Drops drops) {
    auto* result = m_context.get<battle::BattleResultProxy>();
    const auto* account = m_context.get<hall::MainPlayerProxy>();
    // Both proxies are needed, one to take the reply and one to fill it from the account. Without
    // either, no screen opens.
    if (result == nullptr || account == nullptr) {
        return;
    }
    const std::int32_t profession = account->build().professionID();
    message::BattleResultReply reply;
    if (drops == Drops::Two) {
        *reply.add_gains() = HarnessGain(HarnessConst::CUPS, profession, 1000);
    } else {
        *reply.add_gains() = HarnessGain(HarnessConst::CUPS, 0, 100);
    }
    *reply.add_gains() = HarnessGain(HarnessConst::Exp, profession, 500);
    *reply.add_gains() = HarnessGain(HarnessConst::CURRENCY, kHarnessMetal, 50);
    if (drops == Drops::Two) {
        *reply.add_gains() = HarnessGain(HarnessConst::CURRENCY, kHarnessFund, 100);
    }
    *reply.add_gains() = HarnessGain(HarnessConst::CURRENCY, kHarnessDiamond, 100);
    if (drops != Drops::None) {
        *reply.add_dropgains() = HarnessGain(HarnessConst::CURRENCY, kHarnessDiamond, 100);
    }
    if (drops == Drops::Two) {
        *reply.add_dropgains() = HarnessGain(HarnessConst::CURRENCY, kHarnessFund, 100);
    }
    reply.set_playeraddexp(100);
    reply.set_battlemode(message::GlobalConst::SEASON_MODE);
    reply.set_originaddmetal(100);
    reply.mutable_metallimit()->set_curmetalquota(100);
    reply.mutable_metallimit()->set_nextrefreshremaintime(10000);
    *reply.mutable_playerinfo() = HarnessPlayerInfo(account->data());
    // The reply is handled before the reward screen opens, so the screen finds the faked result
    // already in place.
    result->HandleBattleResultReply(reply);
    ShowScreen(Modules::BattleResultReward);
}

void ModuleTest::TestSideHint() {
    if (auto* registry = m_context.registryOrNull()) {
        registry->SendEvent(battle::MessageDefine::useActiveSkillFailed);
    }
}

void ModuleTest::TestExceptionBug() {
    throw std::runtime_error(std::string(kTestException));
}

// Sends an event with the name, entity and numbers set on the component. An empty name sends
// nothing, and an empty float list leaves the argument's content at its default.
void ModuleTest::TestSendEvent() {
    auto* registry = m_context.registryOrNull();
    if (eventName.empty() || registry == nullptr) {
        return;
    }
    presentation::EffectTriggerArgument argument;
    argument.entityID = entityID;
    if (!eventArgsFloats.empty()) {
        argument.content = eventArgsFloats;
    }
    // The body holds an EffectTriggerArgument by value, so a listener must ask for exactly that
    // type to read it.
    registry->SendEvent(eventName, framework::Body(std::move(argument)));
}

void ModuleTest::PrintUnusedSprites() {
    if (diagnostics::SpriteUseAudit* audit = diagnostics::SpriteUseAudit::In(m_context.registryOrNull())) {
        // The hint is printed only when the report came back empty and the overlay is hidden. An
        // empty report with the overlay showing adds no line here.
        if (audit->PrintUnusedSprites().empty() && !DebugUI::IsShow()) {
            engine::LogInfo("Keyboard test: the sprite-use report prints while the debug overlay shows");
        }
    }
}

void ModuleTest::TestSevenDaysBonus() {
    if (auto* bonus = m_context.get<hall::LoginBonusProxy>()) {
        bonus->RefreshSevenDaysBonus();
    }
}

// Passes a made-up running season to the season proxy. It opens no screen, so the effect shows
// only where the season data is displayed.
void ModuleTest::TestSeasonRankBonus() {
    auto* season = m_context.get<hall::SeasonProxy>();
    if (season == nullptr) {
        return;
    }
    message::SeasonInfoReply reply;
    message::SeasonInfo& info = *reply.mutable_seasoninfo();
    info.set_seasonid(kHarnessSeason);
    info.set_seasonstatus(HarnessConst::OnSeason);
    // A season on with time left: one with none would send the season proxy straight back to the
    // server, whose answer replaces the faked season.
    info.set_seasonremaintime(kHarnessSeasonRemainMs);
    info.add_rankbonus(1);
    info.add_rankbonus(2);
    season->UpdateData(reply);
}

// Zero cups both after the reset and for the last season. The 500 funds that FakeSeasonEnd adds
// are still given.
void ModuleTest::TestSeasonEnd_NoDan() {
    FakeSeasonEnd(0, 0);
}

// The player ended the last season with 700 cups and is reset to 500.
void ModuleTest::SeasonEndRewards() {
    FakeSeasonEnd(500, 700);
}

void ModuleTest::FakeSeasonEnd(std::int32_t resetCups, std::int32_t lastSeasonCups) {
    auto* season = m_context.get<hall::SeasonProxy>();
    if (season == nullptr) {
        return;
    }
    message::SeasonEndRewardReply reply;
    message::SeasonEndReward& reward = *reply.mutable_reward();
    *reward.add_gains() = HarnessGain(HarnessConst::CURRENCY, kHarnessFund, 500);
    reward.set_resetcups(resetCups);
    reward.set_lastseasoncups(lastSeasonCups);
    // The proxy takes the reward first and the screen opens after it, the same order as in
    // FakeBattleResult.
    season->OnSeasonEndRewardReply(reply);
    ShowScreen(Modules::SeasonRewards);
}

void ModuleTest::OpenChallengeChest() {
    FakeChestOpening(true);
}

void ModuleTest::OpenOneChest() {
    FakeChestOpening(false);
}

// Fakes the purchase of the chest that the challenge table names for the player, opened as four
// rewards or as one. The chest must really be in the challenge shop; only what it contains is made
// up.
void ModuleTest::FakeChestOpening(bool four) {
    auto* shops = m_context.get<hall::ShopProxy>();
    const auto* challenge = m_context.get<hall::ChallengeProxy>();
    const data::ShopData* shop = shops != nullptr ? shops->GetShop(data::ShopType::ChallengeChest) : nullptr;
    // The conditional yields a temporary, which the const reference keeps alive to the end of the
    // function. Without a challenge proxy the row is null, and the goods lookup below is skipped.
    const auto& row = challenge != nullptr ? challenge->data().challengeTable().shopGoods : nullptr;
    const data::ShopGoodsData* goods = shop != nullptr && row ? shop->GetShopGoods(row->id) : nullptr;
    // One test covers the whole chain: a missing proxy, shop, row or goods entry each leaves goods
    // null. Past this point shops and shop are known to be set.
    if (goods == nullptr) {
        engine::LogWarning("Keyboard test: the challenge shop holds no chest for the current dan");
        return;
    }
    // The server's answer to a purchase of the challenge chest, handed to the shops as if it came.
    message::ShopPurchaseReply reply;
    // The ids are those of the goods found above, so the reply matches a real entry of the shop.
    reply.set_goodsid(goods->id());
    reply.set_shopid(static_cast<std::int32_t>(data::ShopType::ChallengeChest));
    reply.set_purchasetimes(0);
    // Four rewards cover different gain types: a gun and a chip with unique ids, 500 diamonds and
    // 10 items. The single chest gives 500 funds.
    if (four) {
        *reply.add_obtainedgoods() = HarnessGain(HarnessConst::Gun, kChestGun, 1, 11549);
        *reply.add_obtainedgoods() = HarnessGain(HarnessConst::PROFESSION_ACCESSORY, kChestChip, 1, 6918);
        *reply.add_obtainedgoods() = HarnessGain(HarnessConst::CURRENCY, kHarnessDiamond, 500);
        *reply.add_obtainedgoods() = HarnessGain(HarnessConst::ITEM, kChestItem, 10);
    } else {
        *reply.add_obtainedgoods() = HarnessGain(HarnessConst::CURRENCY, kHarnessFund, 500);
    }
    // The goods are copied, so the shared pointer owns its own record and doesn't point into the
    // shop's data.
    shops->OnPurchaseReply(reply, std::make_shared<const data::ShopGoodsData>(*goods));
}

// The state is read again for the log line, so the line reports what DebugUI holds after the call
// and not what was asked for.
void ModuleTest::ToggleDebugOverlay() {
    DebugUI::Show(!DebugUI::IsShow());
    engine::LogInfo(
        fmt::format("Keyboard test: the debug overlay is {}", DebugUI::IsShow() ? "shown" : "hidden"));
}

}  // namespace kestrow::app

#endif
