/*
 * Serves table assets from maps in memory, keyed by path. LoadText and LoadGroup wrap lookup and
 * callback in one closure, which Run calls at once or, when deferred, queues until Flush. The
 * lookup is part of the closure, so an asset added before Flush is still found. Requested groups
 * and released paths are logged in call order for tests to compare.
 */
#pragma once

// In-memory assets for table tests, written by the table writer from JSON text.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/table/ITableAssetLoader.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::config::testing {

class MemoryTableLoader final : public ITableAssetLoader {
public:
    void AddText(const std::string& path, std::string text) { m_texts[path] = std::move(text); }
    void AddBytes(const std::string& path, std::vector<std::uint8_t> bytes) {
        m_bytes[path] = std::move(bytes);
    }
    void AddTable(const std::string& name, const std::string& json) {
        // Stored under "xml/" plus the name, the path the manager asks for; AddBytes itself takes
        // the full path.
        AddBytes("xml/" + name, tools::WriteTableText(json, name));
    }

    // Deferred: callbacks wait for Flush, as an asynchronous loader would.
    void SetDeferred(bool deferred) { m_deferred = deferred; }
    void Flush() {
        // Taken out of the member first because a callback may request another load, which appends
        // to m_pending. Such a request waits for the next Flush instead of growing the vector
        // while it is walked.
        auto pending = std::move(m_pending);
        m_pending.clear();
        for (auto& call : pending) {
            call();
        }
    }

    std::vector<std::string> released;
    std::vector<std::vector<std::string>> groups;

    void LoadText(const std::string& path,
                  std::function<void(std::optional<std::string>)> onLoaded) override {
        // The path is captured by copy, since the caller's string may be gone by the time Flush
        // runs the closure.
        Run([this, path, onLoaded = std::move(onLoaded)] { onLoaded(LoadTextSync(path)); });
    }
    void LoadGroup(const std::vector<std::string>& paths,
                   std::function<void(std::vector<TableAsset>&)> onLoaded) override {
        groups.push_back(paths);
        Run([this, paths, onLoaded = std::move(onLoaded)] {
            std::vector<TableAsset> assets;
            for (const std::string& path : paths) {
                // A path without bytes still gets an element, holding an empty optional, so the
                // callback can name the table that is missing.
                assets.push_back({path, LoadBytesSync(path)});
            }
            onLoaded(assets);
        });
    }
    std::optional<std::string> LoadTextSync(const std::string& path) override {
        const auto it = m_texts.find(path);
        return it != m_texts.end() ? std::optional<std::string>(it->second) : std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> LoadBytesSync(const std::string& path) override {
        const auto it = m_bytes.find(path);
        return it != m_bytes.end() ? std::optional<std::vector<std::uint8_t>>(it->second) : std::nullopt;
    }
    void Release(const std::string& path) override { released.push_back(path); }

private:
    void Run(std::function<void()> call) {
        if (m_deferred) {
            m_pending.push_back(std::move(call));
        } else {
            call();
        }
    }

    std::map<std::string, std::string> m_texts;
    std::map<std::string, std::vector<std::uint8_t>> m_bytes;
    std::vector<std::function<void()>> m_pending;
    bool m_deferred = false;
};

}  // namespace kestrow::config::testing
