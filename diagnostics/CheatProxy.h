#pragma once
// Developer commands to the gateway. Compiled only into developer builds
// (KESTROW_DEVELOPER_TOOLS); a release client has no way to send one.

#if KESTROW_DEVELOPER_TOOLS

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/base/Proxy.h"

namespace kestrow::hall {
class MainPlayerProxy;
}

namespace kestrow::app {

// Checks a typed command and sends it through the own account, which applies the reply.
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
    // A typed command must begin with "/" or with a keyword.
    bool IsLegal(std::string_view code) const;
    // Sends a checked command; false (and the illegal-command toast) when the check refuses it or
    // no account is there to send it.
    bool SendCheatCode(std::string_view code);

private:
    std::weak_ptr<hall::MainPlayerProxy> m_account;
    std::vector<std::string> m_keywords;
};

}  // namespace kestrow::app

#endif
