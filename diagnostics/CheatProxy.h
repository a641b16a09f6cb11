#pragma once
// Developer commands to the gateway. Compiled only into developer builds
// (KESTROW_DEVELOPER_TOOLS); a release client has no way to send one.

#if KESTROW_DEVELOPER_TOOLS

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Proxy.h"

namespace kestrow::hall {
class MainPlayerProxy;
}

namespace kestrow::app {

// Checks a typed command against CheatConfig's words and sends it through the own account, which
// hands the reply to the lists' owners.
class CheatProxy : public Proxy {
public:
    static constexpr std::string_view kIllegalToast = "TOAST_ILLEGAL_CHEAT_CODE";

    explicit CheatProxy(std::weak_ptr<hall::MainPlayerProxy> account = {});

    // The longest command accepted; longer ones and ones with control bytes are refused.
    static constexpr std::size_t kMaxCommandBytes = 256;

    // The command keywords (matched at the start, both in lower case); the constants table's
    // command words until set.
    void SetKeywords(std::vector<std::string> keywords) {
        KESTROW_PATCHABLE(CheatProxy, SetKeywords, keywords);
        m_keywords = std::move(keywords);
    }

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    // A typed command must begin with "/" or with a keyword.
    bool IsLegal(std::string_view code) const;
    // Sends a checked command; false (and the illegal-command toast) when the check refuses it or
    // no account is there to send it.
    bool SendCheatCode(std::string_view code);

    // The grant-all commands, one batch per press: the press queues its own commands only.
    static constexpr float kSendInterval = 0.1f;
    static constexpr std::size_t kRandomRows = 50;
    static constexpr std::string_view kFinishedToast = "Cheating Codes Execute Finished";
    // "addfund <kind> <id> <amount>".
    static std::string AddRes(int bigType, int subType, std::int64_t count);
    // Every item, up to 50 guns and chips in a random order, the currencies and a skill-point
    // grant per profession, as commands in that order.
    std::vector<std::string> GrantAllCommands();
    void OnClickHappy();
    // Appends the commands to the send queue: the oldest leaves at once, the others one every
    // 0.1 s; an emptied queue ends with a toast and a full hall snapshot request.
    void SendAllCheatCode(const std::vector<std::string>& codes);
    std::size_t queuedCommands() const {
        KESTROW_PATCHABLE(CheatProxy, queuedCommands);
        return m_allCodes.size();
    }
    void SetRandomSeed(std::uint32_t seed) {
        KESTROW_PATCHABLE(CheatProxy, SetRandomSeed, seed);
        m_random.seed(seed);
    }
    void Update() override;
    KESTROW_BASE_CALL(Proxy, Update)

private:
    void Toast(std::string_view text) const;

    std::weak_ptr<hall::MainPlayerProxy> m_account;
    std::vector<std::string> m_keywords;
    std::deque<std::string> m_allCodes;
    float m_sendInterval = 0;
    std::mt19937 m_random{std::random_device{}()};
};

}  // namespace kestrow::app

#endif
