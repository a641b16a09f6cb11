#pragma once

// A registry with a table manager and a recording logger on a manual-clock engine, and a
// loader for table fixtures written as JSON text.

#include <string>
#include <string_view>
#include <vector>

#include "config/table/TableManager.h"
#include "engine/GameObject.h"
#include "framework/log/LogComponent.h"
#include "tests/support/EngineHarness.h"
#include "tests/support/TableScope.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::data::testing {

class RecordingLogger : public framework::LogComponent {
public:
    std::vector<std::string> lines;

    std::size_t CountContaining(std::string_view text) const {
        std::size_t n = 0;
        for (const std::string& line : lines) {
            n += line.find(text) != std::string::npos ? 1 : 0;
        }
        return n;
    }

protected:
    void OnLogException(std::string_view line, bool) override { lines.emplace_back(line); }
};

class DataFixture {
public:
    DataFixture() : m_logger(&engine::GameObject::Create("Logger").AddComponent<RecordingLogger>()) {}

    // Loads T from `columns` (a JSON array text) and `rows` (the rows' JSON text, no brackets).
    template <class T>
    static void Load(std::string_view columns, std::string_view rows) {
        config::TableManager::LoadOneTableByContent<T>(
            tools::WriteTableText(std::string(R"({"columns": )") + std::string(columns) + R"(, "rows": [)" +
                                  std::string(rows) + "]}"));
    }

    RecordingLogger& log() { return *m_logger; }
    kestrow::testing::EngineHarness& engine() { return m_engine; }

private:
    kestrow::testing::EngineHarness m_engine;
    kestrow::testing::TableScope m_tables;
    RecordingLogger* m_logger;
};

}  // namespace kestrow::data::testing
