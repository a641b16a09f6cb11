/*
 * Collects exceptions in a locked Shared block and works them off once per frame. The listeners
 * added in OnInit call Shared::Record, which fills a print queue and an upload queue; Update swaps
 * these out under the lock and prints and uploads after releasing it. When a battle exceeds its
 * limit, Record stops recording and raises a flag, which Update turns into a message box. The
 * box's answer asks the server for the exit and sets a deadline that Update watches. OnInit must
 * run before Update, which uses the clock it sets.
 */
#include "diagnostics/ExceptionProxy.h"

#include <chrono>
#include <utility>

#include <fmt/format.h>

#include "app/events/MessageBox.h"
#include "battle/session/GamePlayProxy.h"
#include "diagnostics/UserLogProxy.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

namespace {

std::int32_t UnixSeconds(const engine::IClock& clock) {
    return static_cast<std::int32_t>(
        std::chrono::floor<std::chrono::seconds>(clock.WallNow().time_since_epoch()).count());
}

// The caller must hold Shared's lock, which guards both the queue and the counter. With 256
// records queued, the next one pushes out the oldest and adds one to dropped. Both queues use the
// same counter, so a single exception can add two.
void PushBounded(std::deque<userlog::ExceptionLog>& queue, userlog::ExceptionLog record,
                 std::size_t& dropped) {
    if (queue.size() >= ExceptionProxy::kMaxQueued) {
        queue.pop_front();
        ++dropped;
    }
    queue.push_back(std::move(record));
}

}  // namespace

void ExceptionProxy::Shared::Record(std::string_view message, std::string_view stackTrace) {
    userlog::ExceptionLog record;
    record.message = userlog::FieldText(message);
    record.stackTrace = userlog::FieldText(stackTrace);
    // Another thread must not read the main thread's clock: its records are stamped as the task
    // takes them (within the frame).
    record.exceptionTime = engine::OnMainThread() && clock != nullptr ? UnixSeconds(*clock) : 0;
    // Taken only after the texts are built, so other threads wait just for the queue and flag
    // work.
    engine::MutexLock lock(l);
    // While stopped, an exception is neither queued nor counted.
    if (stopRecord) {
        return;
    }
    // The first call copies the record and the second moves it; the moving one has to come last.
    PushBounded(printQueue, record, dropped);
    PushBounded(logExceptionQueue, std::move(record), dropped);
    ++exceptionCountForCurrentState;
    // The 21st exception in one battle state trips this. It is itself still queued, and the 22nd
    // is ignored. Outside a battle the count goes on without stopping anything. inBattle is what
    // the last Update saw, not a fresh query.
    if (inBattle && exceptionCountForCurrentState > kTooMuchExceptionForBattle) {
        stopRecord = true;
        tooMuchException = true;
    }
}

ExceptionProxy::ExceptionProxy(GameStatesHandle states) : m_states(std::move(states)) {
    KESTROW_PATCHABLE_CONSTRUCTOR(ExceptionProxy, m_states);
}

void ExceptionProxy::OnInit() {
    KESTROW_PATCHABLE(ExceptionProxy, OnInit);
    Proxy::OnInit();
    // The client's own listeners: another client in the process reports to its own proxy.
    engine::Engine* engine = context().engine();
    // Record reads the clock without the lock, so it must be set before the listeners below can
    // call in.
    m_shared->clock = engine != nullptr ? engine->clock() : engine::CurrentClock();
    m_canSend = false;
    m_log = engine != nullptr ? engine->logListeners() : nullptr;
    if (m_log == nullptr) {
        return;
    }
    // The listeners capture the shared block weakly and never the proxy. A call after the proxy is
    // gone finds nothing to lock and does nothing, while one already running keeps the block alive
    // through its own pointer.
    std::weak_ptr<Shared> shared = m_shared;
    m_exceptionToken =
        m_log->AddExceptionListener([shared](std::string_view message, std::string_view stack) {
            if (auto live = shared.lock()) {
                live->Record(message, stack);
            }
        });
    m_logToken = m_log->AddLogListener(
        [shared](engine::LogSeverity severity, std::string_view message, std::string_view stack) {
            // This listener sees messages of other severities too; only exceptions become records.
            if (severity != engine::LogSeverity::Exception) {
                return;
            }
            if (auto live = shared.lock()) {
                live->Record(message, stack);
            }
        });
}

void ExceptionProxy::OnDestroy() {
    KESTROW_PATCHABLE(ExceptionProxy, OnDestroy);
    Proxy::OnDestroy();
    // The exchanges leave a null log and zero tokens, so a second call removes nothing.
    if (const auto log = std::exchange(m_log, nullptr)) {
        log->RemoveExceptionListener(std::exchange(m_exceptionToken, 0));
        log->RemoveLogListener(std::exchange(m_logToken, 0));
    }
}

void ExceptionProxy::OnException(std::string_view _message, std::string_view _stacktrace) {
    KESTROW_PATCHABLE(ExceptionProxy, OnException, _message, _stacktrace);
    m_shared->Record(_message, _stacktrace);
}

int ExceptionProxy::exceptionCountForCurrentState() const {
    KESTROW_PATCHABLE(ExceptionProxy, exceptionCountForCurrentState);
    engine::MutexLock lock(m_shared->l);
    return m_shared->exceptionCountForCurrentState;
}
bool ExceptionProxy::stopRecord() const {
    KESTROW_PATCHABLE(ExceptionProxy, stopRecord);
    engine::MutexLock lock(m_shared->l);
    return m_shared->stopRecord;
}
std::size_t ExceptionProxy::queuedUploads() const {
    KESTROW_PATCHABLE(ExceptionProxy, queuedUploads);
    engine::MutexLock lock(m_shared->l);
    return m_shared->logExceptionQueue.size();
}
std::size_t ExceptionProxy::dropped() const {
    KESTROW_PATCHABLE(ExceptionProxy, dropped);
    engine::MutexLock lock(m_shared->l);
    return m_shared->dropped;
}

void ExceptionProxy::Update() {
    KESTROW_PATCHABLE(ExceptionProxy, Update);
    Proxy::Update();
    m_currentTime += engine::Time::deltaTime();
    const auto states = m_states.lock();
    const std::optional<GameStateId> state = states != nullptr ? states->currentStateId() : std::nullopt;
    const bool inBattle = states != nullptr && states->isInBattle();

    bool showBox = false;
    // The proxy's own lists, swapped with the queues: a new deque allocates even while empty.
    std::deque<userlog::ExceptionLog>& toPrint = m_toPrint;
    std::deque<userlog::ExceptionLog>& toUpload = m_toUpload;
    // Last step's records stay in these lists until now. They must go before the swaps, which
    // would otherwise put them back into the shared queues and have them handled again.
    toPrint.clear();
    toUpload.clear();
    std::size_t dropped = 0;
    const std::int32_t now = UnixSeconds(*m_shared->clock);
    {
        engine::MutexLock lock(m_shared->l);
        // m_seenState makes the first step count as a change even when there is no state, since
        // m_currentGameState also starts out empty.
        if (!m_seenState || state != m_currentGameState) {
            m_seenState = true;
            m_currentGameState = state;
            m_shared->inBattle = inBattle;
            m_shared->exceptionCountForCurrentState = 0;
            m_shared->stopRecord = false;
            // A state change also drops a box not yet shown: it concerned the state just left.
            m_shared->tooMuchException = false;
        } else if (m_shared->tooMuchException) {
            // Only the flag is cleared. stopRecord stays set until the state changes, so the box
            // comes up once per battle state.
            m_shared->tooMuchException = false;
            showBox = true;
        }
        // Done on each step, also when nothing is uploaded, so a waiting record keeps the time it
        // came in and not the time it was sent.
        for (auto& record : m_shared->logExceptionQueue) {
            if (record.exceptionTime == 0) {
                record.exceptionTime = now;
            }
        }
        if (!m_shared->printQueue.empty()) {
            toPrint.swap(m_shared->printQueue);
        }
        for (auto& record : toPrint) {
            if (record.exceptionTime == 0) {
                record.exceptionTime = now;
            }
        }
        const std::size_t n = m_shared->logExceptionQueue.size();
        // Eleven queued records go once more than 5 s have passed since the last upload; three
        // wait until more than 10 s have. The timer also runs while sending is not allowed, so a
        // backlog can go on the first step that allows it. The UserLogProxy test is what lets
        // SendExceptions use that pointer unchecked.
        if ((n > kUploadAtOnce || m_currentTime > kUploadAfter) && m_currentTime > waitTime && m_canSend &&
            GetProxy<UserLogProxy>() != nullptr) {
            m_currentTime = 0;
            toUpload.swap(m_shared->logExceptionQueue);
        }
        // Copied out so that the logging below runs without the lock: a logged exception would
        // reach Record, which takes the same lock.
        dropped = m_shared->dropped;
    }
    // The count is a running total, so the warning comes only when it has grown, and it names the
    // total instead of the increase.
    if (dropped > m_reportedDrops) {
        engine::LogWarning(
            fmt::format("Exceptions: {} records dropped while their queues were full", dropped));
        m_reportedDrops = dropped;
    }
    if (showBox) {
        ShowTooMuchBox();
    }
    if (!toPrint.empty()) {
        Print(toPrint);
    }
    if (!toUpload.empty()) {
        SendExceptions(toUpload);
    }
    if (m_exitDeadline >= 0 && engine::Time::realtimeSinceStartup() >= m_exitDeadline) {
        // A negative deadline means none is pending. It is cleared first so that this runs once,
        // and the battle check below skips a player who has already left.
        m_exitDeadline = -1;
        if (states != nullptr && states->isInBattle()) {
            engine::LogWarning("Exceptions: the battle's exit was not answered; back to the hall");
            states->ReturnToHallFromBattle(false);
        }
    }
}

void ExceptionProxy::Print(std::deque<userlog::ExceptionLog>& records) {
    for (const auto& record : records) {
        const framework::FormatArg args[] = {record.message, record.stackTrace};
        framework::LogComponent::LogExceptionDontRefresh("Exception : {0} \n {1}", args);
    }
    // One refresh after the loop serves the whole batch.
    framework::LogComponent::RefreshException();
}

// Uploads happen only while a tag proxy is there to take them (the step checks), so no record is
// lost for want of one.
void ExceptionProxy::SendExceptions(std::deque<userlog::ExceptionLog>& records) {
    auto* tags = GetProxy<UserLogProxy>();
    for (const auto& record : records) {
        tags->ActionTagException(record);
    }
}

void ExceptionProxy::ShowTooMuchBox() {
    auto* registry = context().registryOrNull();
    if (registry == nullptr) {
        return;
    }
    // Weak, so an open box does not keep the proxy alive; an answer that comes after the proxy is
    // gone does nothing.
    std::weak_ptr<ExceptionProxy> self = std::static_pointer_cast<ExceptionProxy>(shared_from_this());
    auto& box = event::MessageBox::Get("", kTooMuchText, std::nullopt, false, event::EMessageBoxType::Normal,
                                       event::EMessageBoxStyle::OK, engine::ui::TextAnchor::MiddleCenter,
                                       event::MessageBox::ResultCallback([self](event::MessageBoxResult) {
                                           if (auto live = self.lock()) {
                                               live->OnTooMuchAnswered();
                                           }
                                       }));
    registry->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
}

// Whatever the box returned: the server is asked to let the player leave, and the client leaves
// on its own when the request cannot go or its answer does not come.
void ExceptionProxy::OnTooMuchAnswered() {
    auto* gameplay = GetProxy<battle::GamePlayProxy>();
    auto* network = GetNetworkManager();
    const bool canAsk =
        gameplay != nullptr && network != nullptr && network->IsConnected(EConnection::Gameplay);
    if (canAsk) {
        gameplay->SendPlayerExit();
        // Answered at 100 s, the request gives the server until 105 s; from then on Update takes
        // the player to the hall.
        m_exitDeadline = engine::Time::realtimeSinceStartup() + kExitWait;
        return;
    }
    // The player may have left the battle while the box was open, so the state is asked again
    // before leaving.
    if (auto states = m_states.lock(); states != nullptr && states->isInBattle()) {
        states->ReturnToHallFromBattle(false);
    }
}

}  // namespace kestrow::app
