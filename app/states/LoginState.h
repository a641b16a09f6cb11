#pragma once

#include "app/states/AbstractState.h"

namespace kestrow::app {

// The state in which the hall data proxies are created and the login sequence runs; the login
// flow adds both here.
class LoginState : public AbstractState {
public:
    static constexpr int UI_GROUP = 3;  // the controller group of the login screen

    void Enter(std::span<const std::any> param) override;
    void Leave() override;
    std::string_view Name() const override { return "LoginState"; }
};

}  // namespace kestrow::app
