// The HTTP connections' URL policy from the local configuration.
#include <gtest/gtest.h>

#include "app/net/WebUrlPolicy.h"
#include "config/local/GameConfig.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::app {
namespace {

// Checks addresses against the policy built from the settings. With null or default settings the
// order address is refused; after Apply the host list decides, and the flag passed to Check
// selects the order schemes.
TEST(WebUrlPolicyTest, TheLocalConfigurationNamesTheOrderSchemesAndTheHosts) {
    EXPECT_NE(WebUrlPolicy(nullptr).Check("https://pay.example/order", true), "")
        << "no host without settings";
    testing::RegistryScope registry;
    auto& settings = config::GameConfig::CreateInstance();
    EXPECT_NE(WebUrlPolicy(&settings).Check("https://pay.example/order", true), "")
        << "no host is allowed by default";

    // The spaces around the hosts and the capitals in Pay.Example must not matter: pay.example
    // matches below.
    settings.Apply("orderUrlSchemes=http\nwebUrlHosts= 127.0.0.1 , Pay.Example\n");
    const net::UrlPolicy policy = WebUrlPolicy(&settings);
    EXPECT_EQ(policy.Check("http://127.0.0.1:8080/order", true), "");
    EXPECT_EQ(policy.Check("HTTPS://pay.example/activity", false), "");
    EXPECT_EQ(policy.Check("https://pay.example/order", true), "scheme not allowed: https");
    EXPECT_EQ(policy.Check("http://127.0.0.2/activity", false), "host not allowed: 127.0.0.2");
    // The text before the @ is user information, so the host here is evil.example and not the
    // listed 127.0.0.1.
    EXPECT_EQ(policy.Check("http://127.0.0.1@evil.example/", false), "credentials in the address");
    EXPECT_EQ(policy.Check("ftp://127.0.0.1/", false), "scheme not allowed: ftp");
}

}  // namespace
}  // namespace kestrow::app
