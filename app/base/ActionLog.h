#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Common.pb.h"
#include "protocol/MessageNamespace.h"

namespace kestrow::framework {
class RegistryBase;
}

namespace kestrow::app {

// The client action tags as the layers below the diagnostics send them. The action log proxy
// implements it and sets itself in the live registry while it is registered; with none
// registered, `ActionLog()` is null and a tag is simply not made; a kind its implementer leaves
// out is not made either.
class IActionLog {
public:
    // Queues one tag made now; `extra` is the JSON text of its record, or empty.
    virtual void AddTag(message::Const_ClientActionTagType type, std::string extra) {}
    // A finished asset load, its start and end in the engine's seconds (made only while asset
    // load tags are enabled).
    virtual void ActionTagResource(std::string_view path, float startTime, float endTime) {}
    // A finished bundle download and its seconds, -1 for a failed one (made only while download
    // tags are enabled).
    virtual void ActionTagResource(std::string_view path, float time) {}
    // The kinds below are made by the diagnostics alone.
    // One awaited request's end: the reply's name, "ERROR: <code>" or "TIMEOUT ERROR", its start
    // and end in seconds (made only while request tags are enabled).
    virtual void ActionTagNetRequest(std::string_view remoteIp, std::int32_t requestId,
                                     std::string_view requestType, std::string_view replyType,
                                     float startTime, float endTime) {}
    // A change of a client state of `category` (made only while state tags are enabled).
    virtual void ActionTagClientState(std::string_view category, std::string_view stage) {}
    // A loading step's text (made only while asset load tags are enabled).
    virtual void ActionTagLoadingProgress(std::string_view stage) {}
    // A screen change (made only while state tags are enabled).
    virtual void ActionTagPageState(std::string_view category, std::string_view lastModuleId,
                                    std::string_view moduleId) {}

protected:
    ~IActionLog() = default;
};

// The registry's action log (the one stepping its frame, without one), or null. For use within
// the call.
IActionLog* ActionLog();
IActionLog* ActionLog(const framework::RegistryBase* registry);
// Sets (or, with an empty handle, clears) the live registry's action log.
void SetActionLog(std::weak_ptr<IActionLog> log);
void SetActionLog(framework::RegistryBase* registry, std::weak_ptr<IActionLog> log);

}  // namespace kestrow::app
