/*
 * Building a ShellFixture points the global services, that is the local data handler, the shell
 * account and the own account, at objects a test can reach through the accessors. The two fake
 * accounts share one lock map: a test fills it on the own account, and the shell account looks
 * functions up in it. Create the fixture before the code that asks for these services. The
 * accessors hand out references into the fixture, so use them only while it lives.
 */
#pragma once
// The shell's services on a manual-clock engine with a registry and table fixtures: an event bus,
// a stand-in for the own-account proxy (where the player is, the function locks) and the options
// file in a local data store of the test's own.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/account/MainPlayerLevelData.h"
#include "framework/events/EventManager.h"
#include "framework/storage/LocalDataSerializer.h"
#include "framework/storage/LocalDataUtil.h"
#include "hall/shell/ShellFaces.h"
#include "tests/data/AccountColumns.h"
#include "tests/data/AccountFakes.h"
#include "tests/data/DataFixture.h"

namespace kestrow::hall::testing {

namespace columns = data::testing::columns;

struct FakeShellAccount : IShellAccount {
    bool inHall = true;
    bool inBattle = false;
    std::map<std::int32_t, data::LockFunctionData>* locks = nullptr;

    bool isInHall() const override { return inHall; }
    bool isInBattle() const override { return inBattle; }
    // The result points into the shared map, so a change made through it shows on both accounts. A
    // null map or an unknown id gives null, and the lookup adds no entry.
    data::LockFunctionData* GetLockFunction(std::int32_t id) override {
        if (locks == nullptr) {
            return nullptr;
        }
        const auto it = locks->find(id);
        return it != locks->end() ? &it->second : nullptr;
    }
};

class ShellFixture {
public:
    ShellFixture()
        : m_folder(m_data.engine().persistentDir() / "LocalData"),
          m_shell(std::make_shared<FakeShellAccount>()),
          m_account(std::make_shared<data::testing::FakeOwnAccount>()) {
        framework::IO::LocalDataUtil::SetHandler(
            std::make_unique<framework::IO::LocalDataSerializer>(m_folder));
        m_shell->locks = &m_account->locks;
        SetShellAccount(m_shell);
        data::SetOwnAccount(m_account);
    }

    template <class T>
    static void Load(std::string_view columns, std::string_view rows) {
        data::testing::DataFixture::Load<T>(columns, rows);
    }

    framework::EventManager& bus() { return *framework::EventManager::instance(); }
    FakeShellAccount& shell() { return *m_shell; }
    data::testing::FakeOwnAccount& account() { return *m_account; }
    data::testing::RecordingLogger& log() { return m_data.log(); }
    kestrow::testing::EngineHarness& engine() { return m_data.engine(); }
    const std::filesystem::path& folder() const { return m_folder; }

private:
    // Declared first because m_folder is built from its engine's persistent directory; members are
    // built in this order and destroyed in reverse.
    data::testing::DataFixture m_data;
    std::filesystem::path m_folder;
    std::shared_ptr<FakeShellAccount> m_shell;
    std::shared_ptr<data::testing::FakeOwnAccount> m_account;
};

}  // namespace kestrow::hall::testing
