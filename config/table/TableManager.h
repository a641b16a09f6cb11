#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "config/format/BitArrayMask.h"
#include "config/format/ByteReader.h"
#include "config/table/ITableAssetLoader.h"
#include "config/table/ServedTables.h"
#include "framework/base/LifetimeToken.h"
#include "framework/collections/OrderedSlotMap.h"
#include "framework/util/Singleton.h"

namespace kestrow::config {

// A table that failed to load: the row class's full name ("Kestrow.TableConst") and the
// cause, which says what went wrong and where.
class TableLoadError : public std::runtime_error {
public:
    TableLoadError(std::string fullName, std::string cause)
        : std::runtime_error(fullName + ": " + cause),
          m_fullName(std::move(fullName)),
          m_cause(std::move(cause)) {}
    const std::string& FullName() const { return m_fullName; }
    const std::string& Cause() const { return m_cause; }

private:
    std::string m_fullName;
    std::string m_cause;
};

class TableManager;
namespace detail {
template <class T>
class ParsedRows;
}  // namespace detail

// The rows of one table read on their own, not yet in any manager; made on any thread, installed
// on the main thread. A read that failed keeps the rows before the error and the error's text.
class ParsedTable {
public:
    virtual ~ParsedTable() = default;
    // Puts the rows into the manager's rows of their class, as a load of the table would have.
    virtual void InstallInto(TableManager& manager) = 0;
    // The TableLoadError's text, or empty.
    const std::string& Error() const { return m_error; }

protected:
    std::string m_error;
};

// Row classes by their full name in content ("Kestrow." + class name). Each subsystem
// registers the row classes it defines before the tables load; nothing is found by
// reflection, and a name that was not registered is reported as such.
class TableRowRegistry {
public:
    struct Entry {
        std::string fullName;
        std::string shortName;
        // Reads a table into the manager's rows of the class; failures raise a TableLoadError.
        void (*load)(TableManager& manager, std::span<const std::uint8_t> content);
        // Reads a table into rows of its own; safe on any thread, raises nothing.
        std::unique_ptr<ParsedTable> (*parse)(std::span<const std::uint8_t> content);
    };

    template <class T>
    void Register();
    const Entry* Find(std::string_view fullName) const;
    std::size_t Count() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, Entry> m_entries;
};

// Loads every configuration table of the table list at start-up into its row dictionaries
// (TableManager::Data<T>), which the manager holds: one store per row class, and beside them
// the constants facades' caches. The static accessors of the row classes serve the live
// manager (the registry's). Main thread only; a load parses its tables on worker threads and
// waits for them.
class TableManager : public framework::Singleton<TableManager> {
public:
    static constexpr std::string_view TABLE_FOLDER_PATH = "xml/";
    static constexpr std::string_view TABLE_LIST_FILE_PATH = "xmlList";
    static constexpr std::string_view TABLE_FILETER_TYPE = "[ForCSharp]";
    static constexpr std::string_view TABLE_NAME_SPACE = "Kestrow";
    static constexpr int kMaxColumns = 256;
    static_assert(kMaxColumns <= BitArrayMask::kMaxLength);

    template <class T>
    class Data;

    // State the manager keeps for one row class or one constant: made on first use, freed
    // with the manager.
    class Slot {
    public:
        virtual ~Slot() = default;
    };

    // Registers the shared row classes of the configuration subsystem.
    TableManager();
    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;
    ~TableManager();

    TableRowRegistry& Rows() { return m_rows; }
    // Defaults to the engine's content folder.
    void SetAssetLoader(std::shared_ptr<ITableAssetLoader> loader) { m_loader = std::move(loader); }
    // How many threads a load parses its tables on, the main thread included; 0 (the
    // default) is one per core. With one thread, or one table, tables are read in place.
    void SetParseThreads(unsigned threads) { m_parseThreads = threads; }
    unsigned ParseThreads() const;

    // Starts loading every listed table and returns; IsReady tells when it is done.
    void Init();
    bool IsReady() const { return m_tableLoaded; }
    // The table list of the last Init could not be read: no table loads, IsReady stays false.
    bool ListFailed() const { return m_listFailed; }
    // One line per table that could not be loaded during the last Init.
    const std::vector<std::string>& LoadErrors() const { return m_loadErrors; }

    // Loads an asset into T of the live manager; an absent asset does nothing.
    template <class T>
    static void LoadOneTable(const std::optional<std::vector<std::uint8_t>>& asset);
    // Reads a table asset into T of the live manager; failures, and a load while no manager
    // lives, are raised as a TableLoadError.
    template <class T>
    static void LoadOneTableByContent(std::span<const std::uint8_t> content);
    static void LoadOneTableByContent(const TableRowRegistry::Entry& entry,
                                      std::span<const std::uint8_t> content);
    // Reads a table asset into T of this manager.
    template <class T>
    void LoadTable(std::span<const std::uint8_t> content);

    void LoadTableNameList(const std::string& filePath, std::string_view fileType,
                           std::function<void(std::optional<std::vector<std::string>>)> onLoaded);
    std::optional<std::vector<std::string>> LoadTableNameListSync(const std::string& filePath,
                                                                  std::string_view fileType);
    // Lines with "\r" removed, trimmed, empty ones dropped; `fileType` is not used.
    static std::vector<std::string> GetTableNameList(std::string_view text, std::string_view fileType);

    // The manager of the registry the static reads serve (RegistryServedByTableReads), or
    // nullptr: a slot read once a read has found it (the manager clears the slot when it goes).
    // Every static row and constant read comes here.
    static TableManager* Served() noexcept {
        framework::RegistryBase* registry = RegistryServedByTableReads();
        if (registry == nullptr) {
            return nullptr;
        }
        if (void* cached = registry->cachedTables()) {
            return static_cast<TableManager*>(cached);
        }
        TableManager* found = FindInRegistry(*registry);
        registry->SetCachedTables(found);
        return found;
    }
    // The same, for the shell and tests.
    static TableManager* instance() noexcept { return Served(); }
    // The registry's look-up by type, which Served() saves: the baseline of the benchmarks.
    static TableManager* FindInRegistry(const framework::RegistryBase& registry) noexcept {
        return static_cast<TableManager*>(registry.FindService(typeid(TableManager)));
    }

    // Where a kind of slot sits in every manager: a new number per row class and constant,
    // taken once by each.
    static std::size_t NewSlotIndex();
    Slot* FindSlot(std::size_t index) const {
        return index < m_slots.size() ? m_slots[index].get() : nullptr;
    }
    // The slot at `index`, made (an S) on first use.
    template <class S>
    S& SlotAt(std::size_t index);

private:
    struct ParseJob {
        const TableRowRegistry::Entry* entry;
        TableAsset* asset;
    };

    void OnNameList(std::optional<std::vector<std::string>> names);
    void OnTables(std::vector<TableAsset>& assets,
                  const std::unordered_map<std::string, const TableRowRegistry::Entry*>& classes);
    void ParseSideBySide(const std::vector<ParseJob>& jobs, unsigned threads);
    void Report(std::string message);

    TableRowRegistry m_rows;
    std::shared_ptr<ITableAssetLoader> m_loader;
    std::vector<std::unique_ptr<Slot>> m_slots;
    // Callbacks of a loader that outlive this manager see it expired.
    framework::LifetimeToken m_lifetime;
    std::vector<std::string> m_loadErrors;
    unsigned m_parseThreads = 0;
    bool m_tableLoaded = false;
    bool m_listFailed = false;
};

template <class S>
S& TableManager::SlotAt(std::size_t index) {
    if (index >= m_slots.size()) {
        m_slots.resize(index + 1);
    }
    std::unique_ptr<Slot>& slot = m_slots[index];
    if (!slot) {
        slot = std::make_unique<S>();
    }
    return static_cast<S&>(*slot);
}

// Base of every row class T (T derives from Data<T>). A row class has a public field
// `id` (int32 or string: the table's key type), a public default constructor and
//   static constexpr std::string_view kName = "TableConst";
//   void Read(const BitArrayMask& mask, ByteReader& reader);  // cells in column order
// Read may run on a worker thread: it touches nothing but its row and the reader.
// Rows are shared read-only: a holder keeps its row alive across a reload and after the
// manager is gone. While no manager lives every table reads empty.
template <class T>
class TableManager::Data {
public:
    using RowPtr = std::shared_ptr<const T>;
    using IntDict = framework::OrderedSlotMap<std::int32_t, RowPtr>;
    using StringDict = framework::OrderedSlotMap<std::string, RowPtr>;

    // What one read of a table yields; the dictionary of the key type exists once a read got
    // that far.
    struct Rows {
        std::optional<IntDict> intDict;
        std::optional<StringDict> stringDict;
        std::optional<int> columnCount;
    };

    // The class's rows and settings in one manager.
    struct Store : Slot {
        Rows rows;
        bool checkConflict = true;
        bool manualClear = false;
    };

    static RowPtr Get(std::int32_t key) {
        const TableManager* manager = Served();
        return manager != nullptr ? GetIn(*manager, key) : nullptr;
    }

    // The row of `key` in `manager`'s rows, whichever manager is live.
    static RowPtr GetIn(const TableManager& manager, std::int32_t key) {
        const auto* store = static_cast<const Store*>(manager.FindSlot(SlotIndex()));
        if (store == nullptr || !store->rows.intDict) {
            return nullptr;
        }
        const RowPtr* row = store->rows.intDict->Find(key);
        return row != nullptr ? *row : nullptr;
    }
    static RowPtr Get(const std::string& key) {
        const Store* store = LiveStore();
        if (store == nullptr || !store->rows.stringDict) {
            return nullptr;
        }
        const RowPtr* row = store->rows.stringDict->Find(key);
        return row != nullptr ? *row : nullptr;
    }
    static RowPtr Get(std::string_view key) { return Get(std::string(key)); }
    static RowPtr Get(const char* key) { return Get(std::string(key)); }

    // The first int-keyed row in table order for which the predicate holds.
    template <class Predicate>
    requires std::predicate<Predicate, const T&>
    static RowPtr Get(Predicate predicate) {
        return FindFirst([&](const T& row) { return predicate(row); });
    }
    template <class D, class Predicate>
    requires std::predicate<Predicate, const T&, const D&>
    static RowPtr Get(const D& d, Predicate predicate) {
        return FindFirst([&](const T& row) { return predicate(row, d); });
    }
    template <class D, class F, class Predicate>
    requires std::predicate<Predicate, const T&, const D&, const F&>
    static RowPtr Get(const D& d, const F& f, Predicate predicate) {
        return FindFirst([&](const T& row) { return predicate(row, d, f); });
    }
    template <class D, class F, class G, class Predicate>
    requires std::predicate<Predicate, const T&, const D&, const F&, const G&>
    static RowPtr Get(const D& d, const F& f, const G& g, Predicate predicate) {
        return FindFirst([&](const T& row) { return predicate(row, d, f, g); });
    }

    // The dictionaries themselves, empty before the first load; callers only read them.
    static const IntDict* GetIntAll() {
        const Store* store = LiveStore();
        return store != nullptr && store->rows.intDict ? &*store->rows.intDict : nullptr;
    }
    static const StringDict* GetStringAll() {
        const Store* store = LiveStore();
        return store != nullptr && store->rows.stringDict ? &*store->rows.stringDict : nullptr;
    }

    static void Clear() {
        if (Store* store = LiveStore()) {
            ClearRows(store->rows);
        }
    }

    static int ColumnCount() {
        const Store* store = LiveStore();
        return store != nullptr ? store->rows.columnCount.value_or(0) : 0;
    }
    static bool CheckConflict() {
        const Store* store = LiveStore();
        return store == nullptr || store->checkConflict;
    }
    // Settings of the live manager; without one there is nothing to set.
    static void SetCheckConflict(bool value) {
        if (TableManager* manager = Served()) {
            StoreIn(*manager).checkConflict = value;
        }
    }
    // True: a load adds to the rows present instead of replacing them.
    static bool ManualClear() {
        const Store* store = LiveStore();
        return store != nullptr && store->manualClear;
    }
    static void SetManualClear(bool value) {
        if (TableManager* manager = Served()) {
            StoreIn(*manager).manualClear = value;
        }
    }

    static std::string FullName() { return std::string(TABLE_NAME_SPACE) + "." + std::string(T::kName); }

    // For row classes that need an exact column count: the count of the table being read, or
    // else of the last table loaded.
    void AssureColumnCount(int index) const {
        const int count = t_reading != nullptr ? t_reading->columnCount.value_or(0) : ColumnCount();
        if (index != count) {
            throw std::out_of_range(std::string(T::kName) + " : Script Column count is " +
                                    std::to_string(index) + " while Asset Column Count is " +
                                    std::to_string(count));
        }
    }

protected:
    Data() = default;
    ~Data() = default;

private:
    friend class TableManager;
    friend class detail::ParsedRows<T>;

    // The class's store in `manager`, made on first use.
    static Store& StoreIn(TableManager& manager) { return manager.SlotAt<Store>(SlotIndex()); }

    // Reads one table asset into `rows`, adding to what they hold. Errors are raised as
    // "[Name] : row r, column c: what"; rows stored before the error stay stored.
    static void ReadInto(Rows& rows, std::span<const std::uint8_t> content);
    // Puts the rows of a read of their own into the store: they replace its rows, or with
    // ManualClear are added to them in table order (a later key wins at the earlier place).
    static void Install(Store& store, Rows&& parsed);

    // The key type is the type of the row's `id`; T is complete only inside functions.
    static constexpr bool IntKeyed() {
        return std::is_same_v<std::remove_cvref_t<decltype(T::id)>, std::int32_t>;
    }
    static constexpr bool StringKeyed() {
        return std::is_same_v<std::remove_cvref_t<decltype(T::id)>, std::string>;
    }

    static std::size_t SlotIndex() {
        static const std::size_t s_index = NewSlotIndex();
        return s_index;
    }
    static Store* LiveStore() {
        const TableManager* manager = Served();
        return manager != nullptr ? static_cast<Store*>(manager->FindSlot(SlotIndex())) : nullptr;
    }
    static void ClearRows(Rows& rows) {
        if (rows.intDict) {
            rows.intDict->Clear();
        }
        if (rows.stringDict) {
            rows.stringDict->Clear();
        }
    }
    template <class Dict>
    static void Merge(std::optional<Dict>& into, std::optional<Dict>& from) {
        if (!from) {
            return;
        }
        if (!into) {
            into = std::move(from);
            return;
        }
        into->Reserve(into->Count() + from->Count());
        for (auto& [key, row] : *from) {
            into->Set(key, std::move(row));
        }
    }

    // Rows are made a block at a time in one allocation; each stored row shares the
    // ownership of its block, so a holder keeps its row alive across a reload (and with it
    // the rest of its block until the last of them is let go).
    class RowBlock {
    public:
        static constexpr std::size_t kRows = 64;

        // A fresh default row; `rowsLeft` (at least 1) sizes a new block.
        T& Next(std::size_t rowsLeft) {
            if (m_used == m_size) {
                m_size = std::min(rowsLeft, kRows);
                m_rows = std::make_shared_for_overwrite<T[]>(m_size);  // rows set their own defaults
                m_used = 0;
            }
            return m_rows[m_used++];
        }
        RowPtr Share(const T& row) const { return RowPtr(m_rows, &row); }

    private:
        std::shared_ptr<T[]> m_rows;
        std::size_t m_size = 0;
        std::size_t m_used = 0;
    };

    // The table a thread is reading, so that AssureColumnCount sees its count.
    class ReadingScope {
    public:
        explicit ReadingScope(const Rows& rows) : m_previous(t_reading) { t_reading = &rows; }
        ~ReadingScope() { t_reading = m_previous; }
        ReadingScope(const ReadingScope&) = delete;
        ReadingScope& operator=(const ReadingScope&) = delete;

    private:
        const Rows* m_previous;
    };

    static constexpr std::int32_t kReservedRows = 1 << 16;

    template <class Test>
    static RowPtr FindFirst(Test test) {
        const IntDict* rows = GetIntAll();
        if (rows == nullptr) {
            return nullptr;
        }
        for (const auto& [key, row] : *rows) {
            if (test(*row)) {
                return row;
            }
        }
        return nullptr;
    }

    static inline thread_local const Rows* t_reading = nullptr;
};

template <class T>
void TableManager::Data<T>::ReadInto(Rows& rows, std::span<const std::uint8_t> content) {
    const ReadingScope reading(rows);
    ByteReader reader(content);
    std::int32_t row = -1;
    try {
        const std::int32_t rowCount = reader.ReadInt32();
        if (rowCount < 0) {
            throw DataFormatError("negative row count " + std::to_string(rowCount));
        }
        const std::int32_t columnCount = rowCount >= 1 ? reader.ReadInt32() : 0;
        rows.columnCount = columnCount;
        if (columnCount < 0 || columnCount > kMaxColumns) {
            throw DataFormatError("column count " + std::to_string(columnCount) + " is outside 0.." +
                                  std::to_string(kMaxColumns));
        }
        const int maskBytes = BitArrayMask::GetArrayCount(columnCount);
        // Each row holds at least its mask, so the count cannot ask for more than the bytes.
        if (static_cast<std::uint64_t>(rowCount) * static_cast<std::uint64_t>(maskBytes) >
            reader.Remaining()) {
            throw DataFormatError("row count " + std::to_string(rowCount) + " is larger than the " +
                                  std::to_string(reader.Remaining()) + " bytes left");
        }
        // Without columns a row is no bytes at all: every row is the same all-default row
        // under the same key, so one is read and stored.
        const std::int32_t rowsToRead = columnCount == 0 ? std::min(rowCount, 1) : rowCount;
        // Room for the rows the header announces, capped so that a header which claims far
        // more rows than its table holds cannot take much memory.
        const auto roomFor = static_cast<std::size_t>(std::min(rowsToRead, kReservedRows));
        if constexpr (IntKeyed()) {
            if (!rows.intDict) {
                rows.intDict.emplace();
            }
            rows.intDict->Reserve(rows.intDict->Count() + roomFor);
        } else if constexpr (StringKeyed()) {
            if (!rows.stringDict) {
                rows.stringDict.emplace();
            }
            rows.stringDict->Reserve(rows.stringDict->Count() + roomFor);
        }
        // Each read has its own mask, so tables can be read side by side.
        BitArrayMask mask(columnCount);
        RowBlock block;
        for (row = 0; row < rowsToRead; ++row) {
            T& item = block.Next(static_cast<std::size_t>(rowsToRead - row));
            reader.SetColumn(-1);
            reader.ReadBytes(std::span<std::uint8_t>(mask.MaskArray(), static_cast<std::size_t>(maskBytes)));
            item.Read(mask, reader);
            if constexpr (IntKeyed()) {
                rows.intDict->Set(item.id, block.Share(item));
            } else if constexpr (StringKeyed()) {
                rows.stringDict->Set(item.id, block.Share(item));
            }
        }
    } catch (const std::exception& e) {
        std::string where;
        if (row >= 0) {
            where = "row " + std::to_string(row);
            if (reader.Column() >= 0) {
                where += ", column " + std::to_string(reader.Column());
            }
            where += ": ";
        }
        throw DataFormatError("[" + std::string(T::kName) + "] : " + where + e.what());
    }
}

template <class T>
void TableManager::Data<T>::Install(Store& store, Rows&& parsed) {
    if (parsed.columnCount) {
        store.rows.columnCount = parsed.columnCount;
    }
    if (store.manualClear) {
        Merge(store.rows.intDict, parsed.intDict);
        Merge(store.rows.stringDict, parsed.stringDict);
        return;
    }
    ClearRows(store.rows);
    if (parsed.intDict) {
        store.rows.intDict = std::move(parsed.intDict);
    }
    if (parsed.stringDict) {
        store.rows.stringDict = std::move(parsed.stringDict);
    }
}

namespace detail {
template <class T>
class ParsedRows final : public ParsedTable {
public:
    explicit ParsedRows(std::span<const std::uint8_t> content) {
        try {
            TableManager::Data<T>::ReadInto(m_rows, content);
        } catch (const std::exception& e) {
            m_error = TableLoadError(TableManager::Data<T>::FullName(), e.what()).what();
        }
    }
    void InstallInto(TableManager& manager) override {
        TableManager::Data<T>::Install(TableManager::Data<T>::StoreIn(manager), std::move(m_rows));
    }

private:
    typename TableManager::Data<T>::Rows m_rows;
};
}  // namespace detail

template <class T>
void TableRowRegistry::Register() {
    Entry entry{
        TableManager::Data<T>::FullName(), std::string(T::kName),
        [](TableManager& manager, std::span<const std::uint8_t> content) { manager.LoadTable<T>(content); },
        [](std::span<const std::uint8_t> content) -> std::unique_ptr<ParsedTable> {
            return std::make_unique<detail::ParsedRows<T>>(content);
        }};
    std::string key = entry.fullName;
    m_entries.insert_or_assign(std::move(key), std::move(entry));
}

template <class T>
void TableManager::LoadOneTable(const std::optional<std::vector<std::uint8_t>>& asset) {
    if (asset) {
        LoadOneTableByContent<T>(std::span<const std::uint8_t>(*asset));
    }
}

template <class T>
void TableManager::LoadOneTableByContent(std::span<const std::uint8_t> content) {
    TableManager* manager = Served();
    if (manager == nullptr) {
        throw TableLoadError(Data<T>::FullName(), "no table manager is live; nothing was loaded");
    }
    manager->LoadTable<T>(content);
}

template <class T>
void TableManager::LoadTable(std::span<const std::uint8_t> content) {
    typename Data<T>::Store& store = Data<T>::StoreIn(*this);
    try {
        if (!store.manualClear) {
            Data<T>::ClearRows(store.rows);
        }
        Data<T>::ReadInto(store.rows, content);
    } catch (const std::exception& e) {
        throw TableLoadError(Data<T>::FullName(), e.what());
    }
}

}  // namespace kestrow::config
