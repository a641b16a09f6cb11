#pragma once

// A registry with a table manager and a recording logger on a manual-clock engine, and a
// loader for table fixtures written as JSON text.

#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "config/rows/ArsenalRows.h"
#include "config/table/TableManager.h"
#include "engine/GameObject.h"
#include "framework/log/LogComponent.h"
#include "tests/data/ArsenalColumns.h"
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

    // A battle gun is made from its gun row and its gun data row: loads the gun rows (JSON objects
    // with their "id") and a gun data row of the same id for each (a rifle unless `gunDataRows`
    // gives the gun data rows themselves).
    static void LoadBattleGuns(std::string_view gunRows, std::string_view gunDataRows = {}) {
        Load<config::TableGun>(columns::kTableGun, gunRows);
        if (!gunDataRows.empty()) {
            Load<config::TableGunData>(columns::kTableGunData, gunDataRows);
            return;
        }
        static const std::regex kId(R"re("id"\s*:\s*(-?\d+))re");
        std::string rows;
        const std::string text(gunRows);
        for (std::sregex_iterator it(text.begin(), text.end(), kId), end; it != end; ++it) {
            rows += (rows.empty() ? "" : ", ") + std::string(R"({"id": )") + (*it)[1].str() +
                    R"(, "gunTypeID": 1})";
        }
        Load<config::TableGunData>(columns::kTableGunData, rows);
    }

    RecordingLogger& log() { return *m_logger; }
    kestrow::testing::EngineHarness& engine() { return m_engine; }

private:
    kestrow::testing::EngineHarness m_engine;
    kestrow::testing::TableScope m_tables;
    RecordingLogger* m_logger;
};

}  // namespace kestrow::data::testing
