/*
 * Runs the bundle update as a state machine that Step advances once a frame. Collect fills the
 * queue, the confirm callback's answer is polled, StartFetches keeps up to kMaxDownloads requests
 * running, and the hash list is saved last. Web downloads and packaged copies both end in Finish,
 * which checks, stores, counts and reports them. Queue entries stay in place until Reset, so
 * m_next and the running requests refer to them by index.
 */
#include "app/assets/UpdatePass.h"

#include <fmt/format.h>

#include "app/base/ActionLog.h"
#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace kestrow::app {

UpdatePass::UpdatePass(ResourcesController& storage, Confirm confirm, bool loadDirectlyFromReadOnlyAssets)
    : m_storage(storage),
      m_confirm(std::move(confirm)),
      m_loadDirectlyFromReadOnlyAssets(loadDirectlyFromReadOnlyAssets) {}

void UpdatePass::Reset() {
    m_state = State::Start;
    m_declined = false;
    m_queue.clear();
    m_next = 0;
    m_running.clear();
    m_done = m_failed = 0;
    m_bytesTotal = m_bytesFinished = 0;
    m_failure.clear();
    // A new slot instead of a rewritten one: a dialog from the earlier run holds a weak pointer to
    // the old slot, so its late answer can't reach this run.
    m_answer = std::make_shared<int>(-1);
}

void UpdatePass::Collect() {
    const auto names = m_storage.GetAllUpdateAssetBundles();
    if (!names) {
        return;
    }
    for (std::string name : *names) {
        if (!name.ends_with(".bytes")) {
            name += ".bytes";
        }
        if (!m_storage.IsInvalid(name)) {
            continue;
        }
        BundleLocation source = m_storage.getInsideOrOutsidePathForDevices(name, true);
        // Skipped are bundles with no source, those whose source is already the persistent folder,
        // and packaged ones when they may be loaded in place.
        if (source.source == BundleSource::None || source.source == BundleSource::Persistent ||
            (source.source == BundleSource::ReadOnly && m_loadDirectlyFromReadOnlyAssets)) {
            continue;
        }
        const auto* entry = m_storage.manifest() ? m_storage.manifest()->Find(name) : nullptr;
        // Zero stands for a bundle without a manifest entry; it adds nothing to the total, and
        // StartFetches then uses the configured size limit.
        const std::uint64_t length = entry ? entry->length : 0;
        m_bytesTotal += length;
        m_queue.push_back({std::move(name), std::move(source), length});
    }
}

// Returns true while the pass wants another frame and false once it has ended.
bool UpdatePass::Step() {
    switch (m_state) {
        case State::Start: {
            Collect();
            if (m_queue.empty()) {
                engine::LogInfo("Bundles: update pass: everything is up to date");
                m_state = State::Done;
                return false;
            }
            engine::LogInfo(fmt::format("Bundles: update pass: {} files, {} bytes to fetch", m_queue.size(),
                                        m_bytesTotal));
            m_state = State::Asking;
            std::weak_ptr<int> answer = m_answer;
            const auto reply = [answer](bool yes) {
                // Only the first answer counts, and one given after the pass is gone finds no
                // slot.
                if (auto slot = answer.lock(); slot && *slot < 0) {
                    *slot = yes ? 1 : 0;
                }
            };
            if (m_confirm) {
                m_confirm(m_queue.size(), m_bytesTotal, reply);
            } else {
                reply(true);
            }
            // Runs the Asking state in this same frame, so an answer already given starts the
            // fetches without a frame's delay.
            return Step();
        }
        case State::Asking:
            // The slot holds -1 until answered, then 0 for no or 1 for yes.
            if (*m_answer < 0) {
                return true;
            }
            if (*m_answer == 0) {
                engine::LogInfo("Bundles: update pass: the player declined the download");
                m_declined = true;
                m_state = State::Done;
                return false;
            }
            m_state = State::Fetching;
            StartFetches();
            return true;
        case State::Fetching:
            // The index moves on only past unfinished requests, since erasing shifts the next one
            // into the same place. With A done and B busy, A is erased at 0 and B is then looked
            // at as 0.
            for (std::size_t i = 0; i < m_running.size();) {
                auto& running = m_running[i];
                if (!running.request->isDone()) {
                    ++i;
                    continue;
                }
                // Moved out before the erase to keep the request alive, because Finish reads its
                // bytes through a span. `running` no longer refers to this entry after the erase.
                const auto request = std::move(running.request);
                const Candidate& candidate = m_queue[running.index];
                m_running.erase(m_running.begin() + static_cast<std::ptrdiff_t>(i));
                Finish(candidate, request->bytes(), request->elapsedSeconds(),
                       request->isError() ? request->error() : std::string());
            }
            StartFetches();
            if (m_running.empty() && m_next == m_queue.size()) {
                m_state = State::SaveList;  // the list is written a frame later
            }
            return true;
        case State::SaveList:
            // Both are saved even when some bundles failed, so the pass ends the same way for
            // those that were stored.
            m_storage.SaveHashFile();
            m_storage.SaveBuildTime();
            if (m_failed == 0) {
                engine::LogInfo(fmt::format("Bundles: update pass done: {} files stored", m_queue.size()));
            } else {
                // m_done counts failures too, so 5 ended with 2 failed gives 3 stored.
                engine::LogError(fmt::format("Bundles: update pass failed: {} of {} files stored; {}",
                                             m_done - m_failed, m_queue.size(), m_failure));
            }
            m_state = State::Done;
            return false;
        case State::Done:
            return false;
    }
    return false;
}

void UpdatePass::StartFetches() {
    // Packaged copies finish inside this loop and never enter m_running, so they take none of the
    // download places and several can be copied in one call.
    while (m_running.size() < kMaxDownloads && m_next < m_queue.size()) {
        const std::size_t index = m_next++;
        const Candidate& candidate = m_queue[index];
        if (candidate.source.source == BundleSource::ReadOnly) {
            // A packaged copy, copied into the persistent folder: trusted as installed.
            std::string error;
            auto bytes = engine::ReadFileBytes(candidate.source.path, &error);
            // The copy goes through the same VerifyDownload check as a download. A failed read
            // passes an empty span with its error, and Finish then skips checking and storing.
            Finish(candidate, bytes ? std::span<const std::uint8_t>(*bytes) : std::span<const std::uint8_t>(),
                   0.0, bytes ? std::string() : error);
            continue;
        }
        engine::WebRequestOptions options;
        options.timeoutSeconds = m_storage.config().downloadTimeoutSeconds;
        // The manifest's length caps the download when it is known.
        options.maxBytes = candidate.length != 0 ? candidate.length : m_storage.config().maxBundleBytes;
        m_running.push_back({index, m_storage.web().Get(candidate.source.path, options)});
    }
}

void UpdatePass::Finish(const Candidate& candidate, std::span<const std::uint8_t> bytes, double seconds,
                        std::string error) {
    ++m_done;
    // The listed length is added for failures as well, so the byte count still reaches the total
    // when every fetch has ended.
    m_bytesFinished += candidate.length;
    if (error.empty()) {
        // Checked before it is stored, so refused bytes never get to SaveAssetBundle.
        if (auto refused = m_storage.VerifyDownload(candidate.name, bytes)) {
            error = "refused: " + *refused;
        } else if (!m_storage.SaveAssetBundle(candidate.name, bytes, true)) {
            error = "cannot be stored";
        }
    }
    if (!error.empty()) {
        ++m_failed;
        engine::LogError(fmt::format("Bundles: update of {} failed: {}", candidate.name, error));
        // Builds one running sentence, such as "update of a.bytes failed (x), b.bytes failed (y)".
        m_failure += m_failure.empty() ? "update of " : ", ";
        m_failure += fmt::format("{} failed ({})", candidate.name, error);
        seconds = -1.0;
    }
    if (IActionLog* log = ActionLog()) {
        log->ActionTagResource(candidate.source.path, static_cast<float>(seconds));
    }
    if (m_report) {
        m_report(candidate.name, seconds, error);
    }
    LogProgress();
}

// Adds what running requests have received to the finished lengths: 1000 finished with 200 and 50
// under way gives 1250. Step takes a request out of m_running before Finish adds its length, so no
// bundle is counted twice.
std::uint64_t UpdatePass::bytesDone() const {
    std::uint64_t bytes = m_bytesFinished;
    for (const auto& running : m_running) {
        bytes += running.request->bytesReceived();
    }
    return bytes;
}

void UpdatePass::LogProgress() const {
    engine::LogInfo(fmt::format("Bundles: update {}/{} files, {}/{} bytes", m_done, m_queue.size(),
                                bytesDone(), m_bytesTotal));
}

}  // namespace kestrow::app
