#include "diagnostics/CheatProxy.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/Log.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::app {

CheatProxy::CheatProxy(std::weak_ptr<hall::MainPlayerProxy> account) : m_account(std::move(account)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(CheatProxy, m_account);
}
bool CheatProxy::IsLegal(std::string_view code) const {
    KESTROW_PATCHABLE(CheatProxy, IsLegal, code);
    if (!code.empty() && code.front() == '/') {
        return true;
    }
    std::string lower(code);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(m_keywords.begin(), m_keywords.end(), [&lower](const std::string& keyword) {
        return !keyword.empty() && lower.starts_with(keyword);
    });
}

bool CheatProxy::SendCheatCode(std::string_view code) {
    KESTROW_PATCHABLE(CheatProxy, SendCheatCode, code);
    if (!IsLegal(code)) {
        // The toast control does not exist yet: its text goes to the log.
        engine::LogInfo(fmt::format("Toast: {}", kIllegalToast));
        return false;
    }
    auto account = m_account.lock();
    if (!account) {
        engine::LogWarning("Cheat command: no own account to send it");
        return false;
    }
    account->SendCheatCode(code, true);
    return true;
}

}  // namespace kestrow::app

#endif
