/*
 * Stamps calls with the current engine's frame and time, and turns the journal into text lines.
 * RecordCall asks CallLogEnabled first, then hands the formatted call to AddCall.
 */
#include "engine/CallLog.h"

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace kestrow::engine {

// Gives "Door: Animator.SetTrigger(fire)", or the call alone when there is no object name. Frame
// and time are lost once the records are cleared.
std::vector<std::string> CallLog::TakeLines() {
    std::vector<std::string> lines;
    lines.reserve(m_records.size());
    for (const CallRecord& r : m_records) {
        lines.push_back(r.object.empty() ? r.call : r.object + ": " + r.call);
    }
    m_records.clear();
    return lines;
}

namespace detail {

bool CallLogEnabled() {
    // Without a current engine the answer is false, so RecordCall does nothing.
    Engine* engine = Engine::TryCurrent();
    return engine != nullptr && engine->calls().enabled();
}

void AddCall(const Object* on, std::string call) {
    Engine& engine = Engine::Current();
    CallRecord record;
    record.frame = engine.time().frameCount();
    record.time = engine.time().timeAsDouble();
    // A null pointer fails both casts and leaves the object name empty.
    if (const auto* component = dynamic_cast<const Component*>(on)) {
        record.object = component->gameObject().name();
    } else if (const auto* go = dynamic_cast<const GameObject*>(on)) {
        record.object = go->name();
    }
    record.call = std::move(call);
    engine.calls().Add(std::move(record));
}

}  // namespace detail

}  // namespace kestrow::engine
