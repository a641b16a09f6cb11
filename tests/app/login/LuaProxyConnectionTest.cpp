// The connection of a Lua proxy follows the game state it is made in: the hall proxy (made while
// the hall loads) talks to the gateway, the gameplay proxy (made while a battle loads) to the
// battle server.

#include <gtest/gtest.h>

#include "shell/HallStates.h"
#include "shell/LoginState.h"

namespace kestrow::app {
namespace {

TEST(LuaProxyConnectionTest, TheHallStatesUseTheGatewayAndEveryOtherStateTheGameplayConnection) {
    MainUILoadingState hallLoading;
    MainUIState hall;
    LoginState login;
    EXPECT_EQ(ConnectionForLuaProxy(&hallLoading), net::EConnection::Gateway);
    EXPECT_EQ(ConnectionForLuaProxy(&hall), net::EConnection::Gateway);
    EXPECT_EQ(ConnectionForLuaProxy(&login), net::EConnection::Gameplay);
    EXPECT_EQ(ConnectionForLuaProxy(nullptr), net::EConnection::Gameplay);
}

}  // namespace
}  // namespace kestrow::app
