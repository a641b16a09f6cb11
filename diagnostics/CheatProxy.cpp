#include "diagnostics/CheatProxy.h"

#if KESTROW_DEVELOPER_TOOLS

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "app/ui/Toast.h"
#include "diagnostics/CheatConfig.h"
#include "engine/Log.h"
#include "hall/shell/MainPlayerProxy.h"

namespace kestrow::app {

CheatProxy::CheatProxy(std::weak_ptr<hall::MainPlayerProxy> account) : m_account(std::move(account)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(CheatProxy, m_account);
}
namespace {

std::string Lowered(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

bool HasControlBytes(std::string_view text) {
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

void CheatProxy::OnInit() {
    KESTROW_PATCHABLE(CheatProxy, OnInit);
    Proxy::OnInit();
    if (m_keywords.empty()) {
        m_keywords = CheatConfig::Words();
    }
}

bool CheatProxy::IsLegal(std::string_view code) const {
    KESTROW_PATCHABLE(CheatProxy, IsLegal, code);
    if (code.empty() || code.size() > kMaxCommandBytes || HasControlBytes(code)) {
        return false;
    }
    if (code.front() == '/') {
        return true;
    }
    // Both sides lowered: the table's words are written in mixed case ("heroLvTo").
    const std::string lower = Lowered(code);
    return std::any_of(m_keywords.begin(), m_keywords.end(), [&lower](const std::string& keyword) {
        return !keyword.empty() && lower.starts_with(Lowered(keyword));
    });
}

bool CheatProxy::SendCheatCode(std::string_view code) {
    KESTROW_PATCHABLE(CheatProxy, SendCheatCode, code);
    if (!IsLegal(code)) {
        if (auto* toast = context().get<Toast>()) {
            toast->Show(kIllegalToast);
        } else {
            engine::LogInfo(fmt::format("Toast: {}", kIllegalToast));
        }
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
