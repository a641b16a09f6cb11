#pragma once
// The single catcher of its client's exceptions: the unhandled-exception notification and the
// exception messages of the log stream of its client's engine come here, from any thread that works
// for the client. Each one is recorded twice, a
// copy to print and a copy to upload; the per-frame step prints them through the logger and
// hands the upload copies to the action tags. A battle that throws too many is stopped: after
// the box the player leaves it, and reaches the hall whether or not the server answers.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>

#include "app/base/GameStates.h"
#include "app/base/Proxy.h"
#include "diagnostics/UserLogRecords.h"
#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/ThreadSafety.h"

namespace kestrow::app {

class ExceptionProxy : public Proxy {
public:
    static constexpr int kTooMuchExceptionForBattle = 20;
    // The least seconds between two uploads, and the seconds after which any queued one goes.
    static constexpr float waitTime = 5.0f;
    static constexpr float kUploadAfter = 10.0f;
    static constexpr std::size_t kUploadAtOnce = 10;
    // The most records each queue keeps; beyond it the oldest are dropped and counted.
    static constexpr std::size_t kMaxQueued = 256;
    // Seconds the battle's exit may wait for the server before the client leaves on its own.
    static constexpr float kExitWait = 5.0f;
    static constexpr std::string_view kTooMuchText = "MSGBOX_MSG_TOO_MUCH_EXCEPTIONS";

    explicit ExceptionProxy(GameStatesHandle states = {});

    void OnInit() override;
    KESTROW_BASE_CALL(Proxy, OnInit)
    void OnDestroy() override;
    KESTROW_BASE_CALL(Proxy, OnDestroy)
    // The recording task's step.
    void Update() override;
    KESTROW_BASE_CALL(Proxy, Update)

    // Records one exception; any thread. Ignored while recording is stopped.
    void OnException(std::string_view _message, std::string_view _stacktrace);
    int GetTooMuchExceptionForBattle() const {
        KESTROW_PATCHABLE(ExceptionProxy, GetTooMuchExceptionForBattle);
        return kTooMuchExceptionForBattle;
    }
    // Uploads happen only while true: from each entry of the hall until the next login or hall
    // loading.
    bool CanSend() const {
        KESTROW_PATCHABLE(ExceptionProxy, CanSend);
        return m_canSend;
    }
    void SetCanSend(bool canSend) {
        KESTROW_PATCHABLE(ExceptionProxy, SetCanSend, canSend);
        m_canSend = canSend;
    }

    int exceptionCountForCurrentState() const;
    bool stopRecord() const;
    std::size_t queuedUploads() const;
    // Records dropped because a queue was full (print and upload copies together).
    std::size_t dropped() const;
    float currentTime() const {
        KESTROW_PATCHABLE(ExceptionProxy, currentTime);
        return m_currentTime;
    }

private:
    // What other threads touch: the queues, the counter and the flags, under one lock. The engine's
    // listeners hold it, so a late call after the proxy is gone is safe.
    struct Shared {
        mutable engine::Mutex l;
        std::deque<userlog::ExceptionLog> printQueue KESTROW_GUARDED_BY(l);
        std::deque<userlog::ExceptionLog> logExceptionQueue KESTROW_GUARDED_BY(l);
        int exceptionCountForCurrentState KESTROW_GUARDED_BY(l) = 0;
        bool stopRecord KESTROW_GUARDED_BY(l) = false;
        bool tooMuchException KESTROW_GUARDED_BY(l) = false;
        bool inBattle KESTROW_GUARDED_BY(l) = false;  // the state the task saw last is the battle
        std::size_t dropped KESTROW_GUARDED_BY(l) = 0;
        std::shared_ptr<engine::IClock> clock;  // set before the listeners exist

        void Record(std::string_view message, std::string_view stackTrace);
    };

private:
    void ShowTooMuchBox();
    void OnTooMuchAnswered();
    void Print(std::deque<userlog::ExceptionLog>& records);
    void SendExceptions(std::deque<userlog::ExceptionLog>& records);

    GameStatesHandle m_states;
    std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
    std::optional<GameStateId> m_currentGameState;
    bool m_seenState = false;
    float m_currentTime = 0;
    bool m_canSend = false;
    double m_exitDeadline = -1;                   // the battle's exit waits for the server until then
    std::shared_ptr<engine::LogListeners> m_log;  // its client's, while it listens
    engine::ListenerToken m_exceptionToken = 0;
    engine::ListenerToken m_logToken = 0;
    std::size_t m_reportedDrops = 0;
    // What one step took from the queues, kept so that a step with nothing to do allocates nothing.
    std::deque<userlog::ExceptionLog> m_toPrint;
    std::deque<userlog::ExceptionLog> m_toUpload;
};

}  // namespace kestrow::app
