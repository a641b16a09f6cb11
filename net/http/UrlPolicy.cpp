#include "net/http/UrlPolicy.h"

#include <algorithm>
#include <cctype>

namespace kestrow::net {
namespace {

std::string Lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

}  // namespace

std::string UrlPolicy::Check(std::string_view url, bool orderEndpoint) const {
    const auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        return "no scheme";
    }
    const std::string scheme = Lower(url.substr(0, schemeEnd));
    const auto& allowed = orderEndpoint ? orderSchemes : schemes;
    if (!allowed.contains(scheme)) {
        return "scheme not allowed: " + scheme;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (rest.find('@') != std::string_view::npos) {
        return "credentials in the address";
    }
    std::string_view host = rest;
    if (!host.empty() && host.front() == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else {
        host = host.substr(0, host.find(':'));
    }
    if (host.empty()) {
        return "no host";
    }
    const std::string lowered = Lower(host);
    for (const auto& entry : hosts) {
        if (Lower(entry) == lowered) {
            return {};
        }
    }
    return "host not allowed: " + lowered;
}

}  // namespace kestrow::net
