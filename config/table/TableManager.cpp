#include "config/table/TableManager.h"

#include <atomic>
#include <unordered_set>

#include "config/rows/SharedRows.h"
#include "engine/Log.h"
#include "framework/text/Trim.h"

namespace kestrow::config {
const TableRowRegistry::Entry* TableRowRegistry::Find(std::string_view fullName) const {
    const auto it = m_entries.find(std::string(fullName));
    return it != m_entries.end() ? &it->second : nullptr;
}

TableManager::TableManager() : m_loader(std::make_shared<ContentFolderTableLoader>()) {
    RegisterSharedRows(m_rows);
}

TableManager::~TableManager() = default;

std::size_t TableManager::NewSlotIndex() {
    static std::atomic<std::size_t> s_next{0};
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

void TableManager::Init() {
    m_loadErrors.clear();
    if (!m_loader) {
        Report("no asset loader; no table was loaded");
        return;
    }
    LoadTableNameList(
        std::string(TABLE_LIST_FILE_PATH), TABLE_FILETER_TYPE,
        [this](std::optional<std::vector<std::string>> names) { OnNameList(std::move(names)); });
}

void TableManager::LoadOneTableByContent(const TableRowRegistry::Entry& entry,
                                         std::span<const std::uint8_t> content) {
    TableManager* manager = instance();
    if (manager == nullptr) {
        throw TableLoadError(entry.fullName, "no table manager is live; nothing was loaded");
    }
    entry.load(*manager, content);
}

void TableManager::LoadTableNameList(const std::string& filePath, std::string_view fileType,
                                     std::function<void(std::optional<std::vector<std::string>>)> onLoaded) {
    m_loader->LoadText(filePath, [alive = m_lifetime.Watch(), type = std::string(fileType),
                                  onLoaded = std::move(onLoaded)](std::optional<std::string> text) {
        if (!alive) {
            return;
        }
        if (!text) {
            onLoaded(std::nullopt);
            return;
        }
        onLoaded(GetTableNameList(*text, type));
    });
}

std::optional<std::vector<std::string>> TableManager::LoadTableNameListSync(const std::string& filePath,
                                                                            std::string_view fileType) {
    const std::optional<std::string> text = m_loader->LoadTextSync(filePath);
    if (!text) {
        return std::nullopt;
    }
    return GetTableNameList(*text, fileType);
}

std::vector<std::string> TableManager::GetTableNameList(std::string_view text,
                                                        std::string_view /*fileType*/) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string line;
        for (const char ch : text.substr(start, end - start)) {
            if (ch != '\r') {
                line += ch;
            }
        }
        if (const std::string_view name = framework::TrimWhiteSpace(line); !name.empty()) {
            names.emplace_back(name);
        }
        start = end + 1;
    }
    return names;
}

void TableManager::Report(std::string message) {
    engine::LogError(message);
    m_loadErrors.push_back(std::move(message));
}

void TableManager::OnNameList(std::optional<std::vector<std::string>> names) {
    if (!names) {
        Report("table list \"" + std::string(TABLE_LIST_FILE_PATH) + "\" is missing; no table was loaded");
        return;
    }
    std::vector<std::string> paths;
    std::unordered_map<std::string, const TableRowRegistry::Entry*> classes;
    std::unordered_set<std::string> seen;
    for (const std::string& name : *names) {
        if (!seen.insert(name).second) {
            Report("table \"" + name + "\" is listed twice; it is loaded once");
            continue;
        }
        const std::string fullName = std::string(TABLE_NAME_SPACE) + "." + name;
        const TableRowRegistry::Entry* entry = m_rows.Find(fullName);
        if (entry == nullptr) {
            Report("table \"" + name + "\" has no row class " + fullName + "; it is skipped");
            continue;
        }
        std::string path = std::string(TABLE_FOLDER_PATH) + name;
        classes.emplace(path, entry);
        paths.push_back(std::move(path));
    }
    m_loader->LoadGroup(paths, [this, alive = m_lifetime.Watch(),
                                classes = std::move(classes)](std::vector<TableAsset>& assets) {
        if (alive) {
            OnTables(assets, classes);
        }
    });
}

void TableManager::OnTables(std::vector<TableAsset>& assets,
                            const std::unordered_map<std::string, const TableRowRegistry::Entry*>& classes) {
    std::vector<ParseJob> jobs;
    for (TableAsset& asset : assets) {
        const auto it = classes.find(asset.path);
        if (it != classes.end() && asset.bytes) {
            jobs.push_back({it->second, &asset});
        }
    }
    for (const ParseJob& job : jobs) {
        try {
            job.entry->load(*this, *job.asset->bytes);
        } catch (const TableLoadError& e) {
            Report(std::string("table ") + e.what());
        }
    }
    for (TableAsset& asset : assets) {
        asset.bytes.reset();  // only the rows stay in memory
        m_loader->Release(asset.path);
    }
    m_tableLoaded = true;
}

}  // namespace kestrow::config
