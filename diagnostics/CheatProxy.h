#pragma once
// Developer commands to the gateway. Compiled only into developer builds
// (KESTROW_DEVELOPER_TOOLS); a release client has no way to send one.

#if KESTROW_DEVELOPER_TOOLS

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Common.pb.h"
#include "app/base/Proxy.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::app {

class CheatProxy : public Proxy {
public:
    static constexpr float kReplyTimeout = 10.0f;
    static constexpr std::string_view kIllegalToast = "TOAST_ILLEGAL_CHEAT_CODE";

    // Who takes the reply's lists, in this order: professions, guns, items.
    struct Owners {
        std::function<void(const message::CheatReply&)> professions;
        std::function<void(const message::CheatReply&)> guns;
        std::function<void(const message::CheatReply&)> items;
    };

    // The command keywords of the developer command table (matched in lower case at the start).
    void SetKeywords(std::vector<std::string> keywords) {
        KESTROW_PATCHABLE(CheatProxy, SetKeywords, keywords);
        m_keywords = std::move(keywords);
    }
    void SetOwners(Owners owners) {
        KESTROW_PATCHABLE(CheatProxy, SetOwners, owners);
        m_owners = std::move(owners);
    }
    // One owner, leaving the others: each login's proxies take their part anew.
    enum class Owner { Professions, Guns, Items };
    void SetOwner(Owner owner, std::function<void(const message::CheatReply&)> receiver) {
        KESTROW_PATCHABLE(CheatProxy, SetOwner, owner, receiver);
        (owner == Owner::Professions ? m_owners.professions
         : owner == Owner::Guns      ? m_owners.guns
                                     : m_owners.items) = std::move(receiver);
    }

    // A typed command must begin with "/" or with a keyword.
    bool IsLegal(std::string_view code) const;
    // Sends a checked command; false (and the illegal-command toast) when the check refuses it.
    bool SendCheatCode(std::string_view code);
    void OnCheatReply(const message::CheatReply& reply);

private:
    std::vector<std::string> m_keywords;
    Owners m_owners;
};

}  // namespace kestrow::app

#endif
