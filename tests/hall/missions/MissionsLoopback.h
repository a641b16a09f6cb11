#pragma once
// What the missions' loopback tests add before the login: the season and quota proxies, made once
// as the prepare state does (the login makes the others), and the quota's constants.

#include <memory>

#include "config/rows/SharedRows.h"
#include "framework/registry/GameFacade.h"
#include "hall/missions/ChallengeProxy.h"
#include "hall/missions/SeasonProxy.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/DataFixture.h"

namespace kestrow::hall::testing {

inline void PrepareMissionsLogin(framework::GameFacade& facade) {
    ::kestrow::data::testing::DataFixture::Load<config::TableConst>(
        ::kestrow::data::testing::columns::kTableConst,
        R"([157, "getMedaLimit", "int", "1000"], [159, "medalRecoveryAmount", "int", "100"])");
    facade.RegisterProxy(std::make_shared<SeasonProxy>());
    facade.RegisterProxy(std::make_shared<ChallengeProxy>());
}

}  // namespace kestrow::hall::testing
