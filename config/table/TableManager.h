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

// Row classes by their full name in content ("Kestrow." + class name). Each subsystem
// registers the row classes it defines before the tables load; nothing is found by
// reflection, and a name that was not registered is reported as such.
class TableRowRegistry {
public:
    struct Entry {
        std::string fullName;
        std::string shortName;
        std::function<void(std::span<const std::uint8_t>)> readFrom;
    };

    template <class T>
    void Register();
    const Entry* Find(std::string_view fullName) const;
    std::size_t Count() const { return m_entries.size(); }

private:
    std::unordered_map<std::string, Entry> m_entries;
};

// Loads every configuration table of the table list once at start-up into the static
// row dictionaries of the row classes (TableManager::Data<T>). Main thread only.
class TableManager : public framework::Singleton<TableManager> {
public:
    static constexpr std::string_view TABLE_FOLDER_PATH = "xml/";
    static constexpr std::string_view TABLE_LIST_FILE_PATH = "xmlList";
    static constexpr std::string_view TABLE_FILETER_TYPE = "[ForCSharp]";
    static constexpr std::string_view TABLE_NAME_SPACE = "Kestrow";
    static constexpr int kMaxColumns = 256;

    template <class T>
    class Data;

    // Registers the shared row classes of the configuration subsystem.
    TableManager();
    TableManager(const TableManager&) = delete;
    TableManager& operator=(const TableManager&) = delete;

    TableRowRegistry& Rows() { return m_rows; }
    // Defaults to the engine's content folder.
    void SetAssetLoader(std::shared_ptr<ITableAssetLoader> loader) { m_loader = std::move(loader); }

    // Starts loading every listed table and returns; IsReady tells when it is done.
    void Init();
    bool IsReady() const { return m_tableLoaded; }
    // One line per table that could not be loaded during the last Init.
    const std::vector<std::string>& LoadErrors() const { return m_loadErrors; }

    // Loads an asset into T; an absent asset does nothing.
    template <class T>
    static void LoadOneTable(const std::optional<std::vector<std::uint8_t>>& asset);
    // Reads a table asset into T; failures are raised as a TableLoadError.
    template <class T>
    static void LoadOneTableByContent(std::span<const std::uint8_t> content);
    static void LoadOneTableByContent(const TableRowRegistry::Entry& entry,
                                      std::span<const std::uint8_t> content);

    void LoadTableNameList(const std::string& filePath, std::string_view fileType,
                           std::function<void(std::optional<std::vector<std::string>>)> onLoaded);
    std::optional<std::vector<std::string>> LoadTableNameListSync(const std::string& filePath,
                                                                  std::string_view fileType);
    // Lines with "\r" removed, trimmed, empty ones dropped; `fileType` is not used.
    static std::vector<std::string> GetTableNameList(std::string_view text, std::string_view fileType);

    // The one column mask shared by every row of every table.
    static BitArrayMask& tempMask();

private:
    void OnNameList(std::optional<std::vector<std::string>> names);
    void OnTables(std::vector<TableAsset>& assets,
                  const std::unordered_map<std::string, const TableRowRegistry::Entry*>& classes);
    void Report(std::string message);

    TableRowRegistry m_rows;
    std::shared_ptr<ITableAssetLoader> m_loader;
    // Callbacks of a loader that outlive this manager see it expired.
    framework::LifetimeToken m_lifetime;
    std::vector<std::string> m_loadErrors;
    bool m_tableLoaded = false;
};

// Base of every row class T (T derives from Data<T>). A row class has a public field
// `id` (int32 or string: the table's key type), a public default constructor and
//   static constexpr std::string_view kName = "TableConst";
//   void Read(const BitArrayMask& mask, ByteReader& reader);  // cells in column order
// Rows are shared read-only: a holder keeps its row alive across a reload.
template <class T>
class TableManager::Data {
public:
    using RowPtr = std::shared_ptr<const T>;
    using IntDict = framework::OrderedSlotMap<std::int32_t, RowPtr>;
    using StringDict = framework::OrderedSlotMap<std::string, RowPtr>;

    static RowPtr Get(std::int32_t key) {
        if (!s_intDict) {
            return nullptr;
        }
        const RowPtr* row = s_intDict->Find(key);
        return row != nullptr ? *row : nullptr;
    }

    static RowPtr Get(const std::string& key) {
        if (!s_stringDict) {
            return nullptr;
        }
        const RowPtr* row = s_stringDict->Find(key);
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
    static const IntDict* GetIntAll() { return s_intDict ? &*s_intDict : nullptr; }
    static const StringDict* GetStringAll() { return s_stringDict ? &*s_stringDict : nullptr; }

    static void Clear() {
        if (s_intDict) {
            s_intDict->Clear();
        }
        if (s_stringDict) {
            s_stringDict->Clear();
        }
    }

    static int ColumnCount() { return s_columnCount; }
    static bool CheckConflict() { return s_checkConflict; }
    static void SetCheckConflict(bool value) { s_checkConflict = value; }
    // True: a load adds to the rows present instead of replacing them.
    static bool ManualClear() { return s_manualClear; }
    static void SetManualClear(bool value) { s_manualClear = value; }

    static std::string FullName() { return std::string(TABLE_NAME_SPACE) + "." + std::string(T::kName); }

    // For row classes that need an exact column count.
    void AssureColumnCount(int index) const {
        if (index != s_columnCount) {
            throw std::out_of_range(std::string(T::kName) + " : Script Column count is " +
                                    std::to_string(index) + " while Asset Column Count is " +
                                    std::to_string(s_columnCount));
        }
    }

    // Reads one table asset into T. Errors are raised as "[Name] : row r, column c: what";
    // rows stored before the error stay stored.
    static void ReadFrom(std::span<const std::uint8_t> content);

protected:
    Data() = default;
    ~Data() = default;

private:
    // The key type is the type of the row's `id`; T is complete only inside functions.
    static constexpr bool IntKeyed() {
        return std::is_same_v<std::remove_cvref_t<decltype(T::id)>, std::int32_t>;
    }
    static constexpr bool StringKeyed() {
        return std::is_same_v<std::remove_cvref_t<decltype(T::id)>, std::string>;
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

    static constexpr std::int32_t kReservedRows = 1 << 16;

    template <class Test>
    static RowPtr FindFirst(Test test) {
        if (!s_intDict) {
            return nullptr;
        }
        for (const auto& [key, row] : *s_intDict) {
            if (test(*row)) {
                return row;
            }
        }
        return nullptr;
    }

    static inline std::optional<IntDict> s_intDict;
    static inline std::optional<StringDict> s_stringDict;
    static inline int s_columnCount = 0;
    static inline bool s_checkConflict = true;
    static inline bool s_manualClear = false;
};

template <class T>
void TableManager::Data<T>::ReadFrom(std::span<const std::uint8_t> content) {
    if (!s_manualClear) {
        Clear();
    }
    ByteReader reader(content);
    std::int32_t row = -1;
    try {
        const std::int32_t rowCount = reader.ReadInt32();
        if (rowCount < 0) {
            throw DataFormatError("negative row count " + std::to_string(rowCount));
        }
        const std::int32_t columnCount = rowCount >= 1 ? reader.ReadInt32() : 0;
        s_columnCount = columnCount;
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
            if (!s_intDict) {
                s_intDict.emplace();
            }
            s_intDict->Reserve(s_intDict->Count() + roomFor);
        } else if constexpr (StringKeyed()) {
            if (!s_stringDict) {
                s_stringDict.emplace();
            }
            s_stringDict->Reserve(s_stringDict->Count() + roomFor);
        }
        BitArrayMask& mask = tempMask();
        RowBlock block;
        for (row = 0; row < rowsToRead; ++row) {
            T& item = block.Next(static_cast<std::size_t>(rowsToRead - row));
            mask.Clear();
            reader.SetColumn(-1);
            reader.ReadBytes(std::span<std::uint8_t>(mask.MaskArray(), static_cast<std::size_t>(maskBytes)));
            item.Read(mask, reader);
            if constexpr (IntKeyed()) {
                s_intDict->Set(item.id, block.Share(item));
            } else if constexpr (StringKeyed()) {
                s_stringDict->Set(item.id, block.Share(item));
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
void TableRowRegistry::Register() {
    Entry entry{
        TableManager::Data<T>::FullName(), std::string(T::kName),
        [](std::span<const std::uint8_t> content) { TableManager::LoadOneTableByContent<T>(content); }};
    std::string key = entry.fullName;
    m_entries.insert_or_assign(std::move(key), std::move(entry));
}

template <class T>
void TableManager::LoadOneTable(const std::optional<std::vector<std::uint8_t>>& asset) {
    if (asset) {
        LoadOneTableByContent<T>(*asset);
    }
}

template <class T>
void TableManager::LoadOneTableByContent(std::span<const std::uint8_t> content) {
    try {
        Data<T>::ReadFrom(content);
    } catch (const std::exception& e) {
        throw TableLoadError(Data<T>::FullName(), e.what());
    }
}

}  // namespace kestrow::config
