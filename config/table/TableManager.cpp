/*
 * Loads the configuration tables in two steps: the name list is fetched and split into names, then
 * the names that have a registered row class become paths of one group request, whose bytes are
 * parsed into rows. Row classes must be registered before the list arrives, since names are looked
 * up at that moment. Trouble with a single table is recorded as a message and the load goes on,
 * while a missing loader or list ends it. Loader callbacks may come in a later frame, so they test
 * a lifetime token before touching the manager.
 */
#include "config/table/TableManager.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "config/rows/GoodsRows.h"
#include "config/rows/SharedRows.h"
#include "engine/Log.h"
#include "framework/text/Trim.h"

namespace kestrow::config {
const TableRowRegistry::Entry* TableRowRegistry::Find(std::string_view fullName) const {
    // The pointer handed out stays valid while more classes are registered, as an unordered_map
    // does not move its elements.
    const auto it = m_entries.find(std::string(fullName));
    return it != m_entries.end() ? &it->second : nullptr;
}

TableManager::TableManager() : m_loader(std::make_shared<ContentFolderTableLoader>()) {
    RegisterSharedRows(m_rows);
    RegisterGoodsRows(m_rows);
}

TableManager::~TableManager() {
    framework::RegistryBase* registry = RegistryServedByTableReads();
    // Served() caches a bare pointer, which would dangle after this. The comparison leaves the
    // slot alone when it holds another manager.
    if (registry != nullptr && registry->cachedTables() == this) {
        registry->SetCachedTables(nullptr);
    }
}

std::size_t TableManager::NewSlotIndex() {
    static std::atomic<std::size_t> s_next{0};
    // Relaxed order is enough: callers need distinct numbers, and nothing else is published
    // through the counter.
    return s_next.fetch_add(1, std::memory_order_relaxed);
}

unsigned TableManager::ParseThreads() const {
    if (m_parseThreads != 0) {
        return m_parseThreads;
    }
    // hardware_concurrency may return 0 when the count is unknown; the result is at least 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

void TableManager::Init() {
    m_loadErrors.clear();
    m_listFailed = false;
    if (!m_loader) {
        Report("no asset loader; no table was loaded");
        m_listFailed = true;
        return;
    }
    // With a loader that calls back at once, the whole load runs inside this call. The bare this
    // is covered by the token check in LoadTableNameList.
    LoadTableNameList(
        std::string(TABLE_LIST_FILE_PATH), TABLE_FILETER_TYPE,
        [this](std::optional<std::vector<std::string>> names) { OnNameList(std::move(names)); });
}

void TableManager::LoadOneTableByContent(const TableRowRegistry::Entry& entry,
                                         std::span<const std::uint8_t> content) {
    TableManager* manager = Served();
    if (manager == nullptr) {
        throw TableLoadError(entry.fullName, "no table manager is live; nothing was loaded");
    }
    entry.load(*manager, content);
}

void TableManager::LoadTableNameList(const std::string& filePath, std::string_view fileType,
                                     std::function<void(std::optional<std::vector<std::string>>)> onLoaded) {
    // The type is copied into a string because the view's text may be gone when a later frame
    // calls back.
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
    // The bound is inclusive so that text after the last newline is read too. For "A\r\nB" (4
    // characters) the first end is 2 and gives "A"; start becomes 3, no newline is found, so end
    // is 4 and gives "B"; start 5 ends the loop.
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
        m_listFailed = true;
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
        // Assets are matched to row classes by path, so this key must equal the requested path:
        // TableConst gives class Kestrow.TableConst and path xml/TableConst.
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
        if (it == classes.end()) {
            continue;
        }
        if (!asset.bytes) {
            Report("table \"" + asset.path.substr(TABLE_FOLDER_PATH.size()) + "\" cannot be read (" +
                   asset.path + "); it is skipped");
            continue;
        }
        jobs.push_back({it->second, &asset});
    }
    // No more threads than tables: 8 threads and 3 tables give 3. Without tables the result is 0
    // and the plain loop does nothing.
    const auto threads = static_cast<unsigned>(std::min<std::size_t>(ParseThreads(), jobs.size()));
    if (threads > 1) {
        ParseSideBySide(jobs, threads);
    } else {
        for (const ParseJob& job : jobs) {
            try {
                job.entry->load(*this, *job.asset->bytes);
            } catch (const TableLoadError& e) {
                Report(std::string("table ") + e.what());
            }
        }
    }
    // Must follow the parsing, since the jobs point into these assets. Absent and unmatched assets
    // are released as well.
    for (TableAsset& asset : assets) {
        asset.bytes.reset();  // only the rows stay in memory
        m_loader->Release(asset.path);
    }
    // Set even when some tables failed; m_loadErrors tells which.
    m_tableLoaded = true;
}

// Each table is read into rows of its own on one of the threads; the rows are installed in
// list order once all are read, so the outcome is that of reading the tables one by one.
// A row's Read touches only its row and the reader (datetime cells also read the engine's
// clock, which is not replaced while the main thread waits here).
void TableManager::ParseSideBySide(const std::vector<ParseJob>& jobs, unsigned threads) {
    std::vector<std::unique_ptr<ParsedTable>> parsed(jobs.size());
    std::vector<std::string> failures(jobs.size());  // what kept a read from even starting
    std::atomic<std::size_t> next{0};
    // The readers log where the thread that waits for them logs: for the same client.
    const std::shared_ptr<engine::LogListeners> log = engine::LogListeners::OfThisThread();
    // fetch_add hands each index to one thread, so the elements of parsed and failures need no
    // lock. With 3 jobs, a thread stops once it draws 3 or more.
    const auto work = [&]() noexcept {
        const engine::LogListeners::ThreadScope logScope(log);
        for (std::size_t i = next.fetch_add(1); i < jobs.size(); i = next.fetch_add(1)) {
            try {
                parsed[i] = jobs[i].entry->parse(*jobs[i].asset->bytes);
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        }
    };
    {
        // The inner scope makes the destructor join the threads before the results are read, and
        // keeps the locals that work refers to alive for as long as it runs.
        std::vector<std::jthread> workers;
        workers.reserve(threads - 1);
        for (unsigned t = 1; t < threads; ++t) {
            try {
                workers.emplace_back(work);
            } catch (const std::system_error&) {
                break;  // the threads there are (the main thread at least) read the rest
            }
        }
        work();
    }  // joined here
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        // Null means that parse itself threw. A table whose read failed midway is not null: it
        // carries its error and the rows before it.
        if (!parsed[i]) {
            Report(std::string("table ") + TableLoadError(jobs[i].entry->fullName, failures[i]).what());
            continue;
        }
        // Installed even with an error, as the one-by-one path also keeps the rows read before a
        // failure.
        parsed[i]->InstallInto(*this);
        if (!parsed[i]->Error().empty()) {
            Report("table " + parsed[i]->Error());
        }
        parsed[i].reset();
    }
}

}  // namespace kestrow::config
