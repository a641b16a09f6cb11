#pragma once

#include "config/table/TableManager.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::testing {

// A table manager in the live registry for the scope (the registry made here when none lives),
// so the static row accessors and constants facades have tables to serve; when one lives
// already it is used and left alone.
class TableScope {
public:
    TableScope() : m_owned(config::TableManager::instance() == nullptr) {
        if (m_owned) {
            config::TableManager::CreateInstance();
        }
    }
    ~TableScope() {
        if (m_owned && config::TableManager::instance() != nullptr) {
            config::TableManager::DestoryInstance();
        }
    }
    TableScope(const TableScope&) = delete;
    TableScope& operator=(const TableScope&) = delete;

    config::TableManager& tables() { return *config::TableManager::instance(); }

private:
    RegistryScope m_registry;
    bool m_owned;
};

}  // namespace kestrow::testing
