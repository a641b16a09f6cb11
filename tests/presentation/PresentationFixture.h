#pragma once
// An engine on the manual clock with a registry and a table manager, tables written from JSON
// rows, and battle facts a test can set.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "config/table/TableManager.h"
#include "framework/base/RegistryBase.h"
#include "presentation/BattleFacts.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::presentation::testing {

struct FakeBattle : IBattleFacts {
    std::optional<engine::Vector3> player;
    std::optional<engine::FrustumPlanes> planes;
    std::optional<float> elapsed;
    std::optional<engine::Vector3> MainPlayerPosition() const override { return player; }
    std::optional<engine::FrustumPlanes> CameraFrustumPlanes() const override { return planes; }
    std::optional<float> BattleElapsedTime() const override { return elapsed; }
};

class PresentationTest : public ::testing::Test {
protected:
    template <class T>
    static void LoadTable(const std::string& json) {
        const auto bytes = tools::WriteTableText(json, std::string(T::kName));
        config::TableManager::LoadOneTableByContent<T>(bytes);
    }

    // Registers battle facts for the rest of the test.
    FakeBattle& Battle() {
        if (!m_battle) {
            m_battle = std::make_shared<FakeBattle>();
            RegisterBattleFacts(*framework::RegistryBase::Current(), m_battle);
        }
        return *m_battle;
    }

    kestrow::testing::EngineHarness harness;
    kestrow::testing::TableScope tables;

private:
    std::shared_ptr<FakeBattle> m_battle;
};

}  // namespace kestrow::presentation::testing
