#pragma once

#include <set>
#include <string>
#include <string_view>

namespace kestrow::net {

// Which server-supplied URLs the HTTP connections may post to: a scheme the endpoint allows and
// a host on the allow-list (compared without case). The announcement endpoint takes http or
// https, the order endpoint only the schemes of `orderSchemes` (https unless configured). With
// no hosts listed, nothing is allowed. The local configuration sets both lists.
struct UrlPolicy {
    std::set<std::string> schemes = {"http", "https"};
    std::set<std::string> orderSchemes = {"https"};
    std::set<std::string> hosts;

    // Empty when `url` may be used, else why not.
    std::string Check(std::string_view url, bool orderEndpoint) const;
};

}  // namespace kestrow::net
