#pragma once

// The build's sample content on an engine and a registry of its own, with a recording logger, for
// the tests that read the sample tables whole.

#include <gtest/gtest.h>

#include "config/table/TableManager.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "tests/data/DataFixture.h"
#include "tests/support/RegistryScope.h"

namespace kestrow::data::testing {

class SampleContent {
public:
    SampleContent()
        : m_engine(Config()),
          m_logger(&engine::GameObject::Create("Logger").AddComponent<RecordingLogger>()) {}
    ~SampleContent() { config::TableManager::DestoryInstance(); }
    SampleContent(const SampleContent&) = delete;
    SampleContent& operator=(const SampleContent&) = delete;

    // Loads every table of the content's list; fails with the first load error.
    ::testing::AssertionResult LoadTables() {
        config::TableManager& tables = config::TableManager::CreateInstance();
        tables.Init();
        if (!tables.IsReady()) {
            return ::testing::AssertionFailure() << "the tables did not load";
        }
        if (!tables.LoadErrors().empty()) {
            return ::testing::AssertionFailure() << tables.LoadErrors().front();
        }
        return ::testing::AssertionSuccess();
    }
    // No exception was reported since the content was made.
    ::testing::AssertionResult NothingReported() const {
        if (m_logger->lines.empty()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << m_logger->lines.front();
    }

private:
    static engine::EngineConfig Config() {
        engine::EngineConfig config;
        config.contentFolder = KESTROW_SAMPLE_CONTENT_DIR;
        return config;
    }

    engine::Engine m_engine;
    kestrow::testing::RegistryScope m_registry;
    RecordingLogger* m_logger;
};

}  // namespace kestrow::data::testing
