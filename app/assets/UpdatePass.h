#pragma once
// The start-up update pass of the asset storage (bundle mode only): every bundle of the manifest
// whose downloaded copy is missing or out of date, and whose source is not already usable in
// place, is fetched (at most three at a time), checked against the manifest and stored in the
// persistent folder with its hash recorded. The player confirms the download first; the pass
// asks through the callback it is given (the message box in the client, the test directly).
//
// A routine for the task manager: each Step is one frame. Progress (files and bytes) is logged
// as it moves and readable for the loading screen.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/assets/ResourcesController.h"
#include "engine/WebRequest.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::app {

class UpdatePass final : public framework::IRoutine {
public:
    static constexpr std::size_t kMaxDownloads = 3;

    struct Candidate {
        std::string name;       // bundle file name
        BundleLocation source;  // where it is fetched from
        std::uint64_t length = 0;
    };
    // Asked once when there is something to fetch: how many files and bytes; `answer(true)` goes on.
    using Confirm =
        std::function<void(std::size_t files, std::uint64_t bytes, std::function<void(bool)> answer)>;
    // Each fetch once it ends: the bundle, its elapsed seconds (-1 when it failed) and why it failed.
    using Report = std::function<void(const std::string& name, double seconds, const std::string& error)>;

    UpdatePass(ResourcesController& storage, Confirm confirm, bool loadDirectlyFromReadOnlyAssets = true);

    bool Step() override;
    framework::YieldValue Current() const override { return {}; }
    void Reset() override;

    void SetReport(Report report) { m_report = std::move(report); }

    bool finished() const { return m_state == State::Done; }
    bool declined() const { return m_declined; }
    const std::vector<Candidate>& queue() const { return m_queue; }
    // Fetches that ended, stored or failed.
    std::size_t filesDone() const { return m_done; }
    std::size_t filesFailed() const { return m_failed; }
    std::size_t filesStarted() const { return m_next; }
    // Why the pass did not bring every bundle up to date, naming each bundle that failed; empty
    // while none failed. A failed bundle stays out of date and is fetched again at the next start.
    const std::string& failure() const { return m_failure; }
    std::size_t filesTotal() const { return m_queue.size(); }
    std::uint64_t bytesDone() const;
    std::uint64_t bytesTotal() const { return m_bytesTotal; }
    std::size_t inFlight() const { return m_running.size(); }

private:
    enum class State { Start, Asking, Fetching, SaveList, Done };
    struct Running {
        std::size_t index = 0;
        engine::WebRequestPtr request;
    };

    void Collect();
    void StartFetches();
    void Finish(const Candidate& candidate, std::span<const std::uint8_t> bytes, double seconds,
                std::string error);
    void LogProgress() const;

    ResourcesController& m_storage;
    Confirm m_confirm;
    Report m_report;
    bool m_loadDirectlyFromReadOnlyAssets;
    State m_state = State::Start;
    bool m_declined = false;
    std::vector<Candidate> m_queue;
    std::size_t m_next = 0;
    std::vector<Running> m_running;
    std::size_t m_done = 0;
    std::size_t m_failed = 0;
    std::uint64_t m_bytesTotal = 0;
    std::uint64_t m_bytesFinished = 0;
    std::string m_failure;
    // The player's answer arrives later, from a dialog that may outlive the pass.
    std::shared_ptr<int> m_answer = std::make_shared<int>(-1);
};

}  // namespace kestrow::app
