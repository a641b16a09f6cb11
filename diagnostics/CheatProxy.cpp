/*
 * Sends developer commands in two ways. A typed command must pass IsLegal and then goes to the
 * account at once. A grant-all press builds a batch that waits in m_allCodes, and Update hands it
 * to the account one command per interval, without the IsLegal check. Both ways hold the account
 * weakly and lock it for each send. OnInit fills the keywords, so until it or SetKeywords has run
 * only commands with a leading "/" pass.
 */
#include "diagnostics/CheatProxy.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <cctype>
#include <random>

#include <fmt/format.h>

#include "Common.pb.h"
#include "app/login/HallSync.h"
#include "app/ui/Purse.h"
#include "app/ui/Toast.h"
#include "config/rows/AccessoryRows.h"
#include "config/rows/ArsenalRows.h"
#include "config/rows/GoodsRows.h"
#include "diagnostics/CheatConfig.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "hall/arsenal/ProfessionProxy.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::app {

CheatProxy::CheatProxy(std::weak_ptr<hall::MainPlayerProxy> account) : m_account(std::move(account)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(CheatProxy, m_account);
}
namespace {

std::string Lowered(std::string_view text) {
    std::string lower(text);
    // std::tolower takes an int that must fit an unsigned char or be EOF, so each byte is passed
    // as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool HasControlBytes(std::string_view text) {
    // The cast keeps UTF-8 text legal: where char is signed, a byte such as 0xE4 is negative and
    // would count as below 0x20.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

void CheatProxy::OnInit() {
    KESTROW_PATCHABLE(CheatProxy, OnInit);
    Proxy::OnInit();
    // Keywords set before initialisation are kept; only an empty list is filled from the table.
    if (m_keywords.empty()) {
        m_keywords = CheatConfig::Words();
    }
}

bool CheatProxy::IsLegal(std::string_view code) const {
    KESTROW_PATCHABLE(CheatProxy, IsLegal, code);
    // The length counts bytes: 256 pass, 257 do not. The empty test also protects front() below,
    // which needs at least one character.
    if (code.empty() || code.size() > kMaxCommandBytes || HasControlBytes(code)) {
        return false;
    }
    if (code.front() == '/') {
        return true;
    }
    // Both sides lowered: the table's words are written in mixed case ("heroLvTo").
    const std::string lower = Lowered(code);
    return std::any_of(m_keywords.begin(), m_keywords.end(), [&lower](const std::string& keyword) {
        // Only the start is compared, so with the keyword "addItem" both "ADDITEM 5" and
        // "additems" pass. An empty keyword is skipped because every text starts with it.
        return !keyword.empty() && lower.starts_with(Lowered(keyword));
    });
}

bool CheatProxy::SendCheatCode(std::string_view code) {
    KESTROW_PATCHABLE(CheatProxy, SendCheatCode, code);
    if (!IsLegal(code)) {
        Toast(kIllegalToast);
        return false;
    }
    auto account = m_account.lock();
    if (!account) {
        engine::LogWarning("Cheat command: no own account to send it");
        return false;
    }
    // True from here means the command was handed to the account, not that the server accepted it.
    account->SendCheatCode(code, true);
    return true;
}

void CheatProxy::Toast(std::string_view text) const {
    if (auto* toast = context().get<app::Toast>()) {
        toast->Show(text);
    } else {
        engine::LogInfo(fmt::format("Toast: {}", text));
    }
}

std::string CheatProxy::AddRes(int bigType, int subType, std::int64_t count) {
    KESTROW_PATCHABLE_STATIC(CheatProxy, AddRes, bigType, subType, count);
    return fmt::format("addfund {} {} {}", bigType, subType, count);
}

namespace {

// Up to `limit` row ids of a table, in a random order.
template <class Row>
std::vector<std::int32_t> ShuffledIds(std::mt19937& random, std::size_t limit) {
    std::vector<std::int32_t> ids;
    if (const auto* rows = Row::GetIntAll()) {
        for (const auto& [id, row] : *rows) {
            ids.push_back(id);
        }
    }
    // Shuffling before the cut makes the kept ids a random pick from the whole table. The min
    // stops resize from padding a short table: 30 rows with a limit of 50 stay 30 ids instead of
    // gaining twenty zeros.
    std::shuffle(ids.begin(), ids.end(), random);
    ids.resize(std::min(ids.size(), limit));
    return ids;
}

constexpr CurrencyType kGrantedCurrencies[] = {CurrencyType::FUND,         CurrencyType::DIAMOND,
                                               CurrencyType::METAL,        CurrencyType::EVENT_TICKET,
                                               CurrencyType::GUN_PART_EXP, CurrencyType::MISSION_STAR};

}  // namespace

std::vector<std::string> CheatProxy::GrantAllCommands() {
    KESTROW_PATCHABLE(CheatProxy, GrantAllCommands);
    std::vector<std::string> codes;
    if (const auto* items = config::TableItem::GetIntAll()) {
        for (const auto& [id, row] : *items) {
            codes.push_back(AddRes(message::Const::ITEM, id, 10000));
        }
    }
    // This draw and the accessory draw below use the same generator, so after SetRandomSeed the
    // second result also depends on this one having run first.
    for (const std::int32_t id : ShuffledIds<config::TableGunOutput>(m_random, kRandomRows)) {
        codes.push_back(AddRes(message::Const::Gun, id, 1));
    }
    for (const CurrencyType currency : kGrantedCurrencies) {
        codes.push_back(AddRes(message::Const::CURRENCY, static_cast<int>(currency), 10000));
    }
    if (const auto* professions = GetProxy<hall::ProfessionProxy>()) {
        for (const data::ProfessionData* profession : professions->GetAllData()) {
            codes.push_back(AddRes(message::Const::SKILL_POINT, profession->id(), 10000));
        }
    }
    for (const std::int32_t id : ShuffledIds<config::TableProfessionAccessory>(m_random, kRandomRows)) {
        codes.push_back(AddRes(message::Const::PROFESSION_ACCESSORY, id, 1));
    }
    return codes;
}

void CheatProxy::OnClickHappy() {
    KESTROW_PATCHABLE(CheatProxy, OnClickHappy);
    SendAllCheatCode(GrantAllCommands());
}

void CheatProxy::SendAllCheatCode(const std::vector<std::string>& codes) {
    KESTROW_PATCHABLE(CheatProxy, SendAllCheatCode, codes);
    m_allCodes.insert(m_allCodes.end(), codes.begin(), codes.end());
}

void CheatProxy::Update() {
    KESTROW_PATCHABLE(CheatProxy, Update);
    Proxy::Update();
    // The countdown goes on while the queue is empty, so after a pause the first command of a new
    // batch goes out on the next step.
    m_sendInterval -= engine::Time::deltaTime();
    if (m_allCodes.empty() || m_sendInterval > 0) {
        return;
    }
    if (auto account = m_account.lock()) {
        account->SendCheatCode(m_allCodes.front(), false);
    }
    // Taken off whether or not the account was there, so the queue drains in either case.
    m_allCodes.pop_front();
    // Set anew instead of added to: a frame of 0.5 s still sends one command, with no burst to
    // catch up.
    m_sendInterval = kSendInterval;
    // Reached only by the step that took a command, as an empty queue returned above, so the toast
    // and the sync come once per drained queue.
    if (m_allCodes.empty()) {
        Toast(kFinishedToast);
        if (auto* hub = GetProxy<HallInfoProxy>()) {
            hub->SyncInfoAll();
        }
    }
}

}  // namespace kestrow::app

#endif
