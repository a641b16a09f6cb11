/*
 * Turns two comma-separated settings, the order URL schemes and the web hosts, into the sets of a
 * URL policy.
 */
#include "app/net/WebUrlPolicy.h"

#include <algorithm>
#include <string>

#include "config/local/GameConfig.h"
#include "framework/text/Trim.h"

namespace kestrow::app {
namespace {

// Splits at commas, trims and drops empty pieces and duplicates. For "a, ,b" the pieces are [0,1),
// [2,3) and [4,5), giving a and b; start is then 6, past size 5, which ends the loop.
std::set<std::string> List(std::string_view text) {
    std::set<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        const auto item = framework::TrimWhiteSpace(text.substr(start, end - start));
        if (!item.empty()) {
            items.emplace(item);
        }
        start = end + 1;
    }
    return items;
}

}  // namespace

net::UrlPolicy WebUrlPolicy(const config::GameConfig* settings) {
    // Without settings the built-in ones apply: no host is accepted.
    const config::GameConfig defaults;
    const config::GameConfig& from = settings != nullptr ? *settings : defaults;
    net::UrlPolicy policy;
    policy.orderSchemes = List(from.orderUrlSchemes);
    policy.hosts = List(from.webUrlHosts);
    return policy;
}

}  // namespace kestrow::app
