#pragma once
// The bridge to the platform's activity: its static methods called by name. A platform supplies
// an IPlatformActivity; the desktop one dispatches to a table of handlers filled by the code that
// answers each call, and reports a name nobody registered.

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "framework/base/Body.h"
#include "framework/base/Manager.h"

namespace kestrow::app {

// The current activity of the platform.
class IPlatformActivity {
public:
    virtual ~IPlatformActivity() = default;
    // Calls the activity's static method `methodName`; false when there is no such method.
    virtual bool CallStatic(std::string_view methodName, std::span<const framework::Body> args) = 0;
};

// The activity of a desktop run: each method name is a registered handler.
class DesktopActivity final : public IPlatformActivity {
public:
    using Handler = std::function<void(std::span<const framework::Body>)>;

    // Replaces the handler of `methodName`; an empty handler removes it.
    void Register(std::string methodName, Handler handler);
    bool CallStatic(std::string_view methodName, std::span<const framework::Body> args) override;

private:
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const noexcept {
            return std::hash<std::string_view>()(name);
        }
    };
    std::unordered_map<std::string, Handler, NameHash, std::equal_to<>> m_handlers;
};

class PlatformManager : public framework::Manager<PlatformManager> {
public:
    // Finds the platform's current activity when the manager starts.
    using ActivityProvider = std::function<std::unique_ptr<IPlatformActivity>()>;

    // The desktop activity.
    PlatformManager();
    explicit PlatformManager(ActivityProvider provider);

    void OnInit() override;
    void OnDestroy() override;

    // Calls the activity's static method by name; false when nothing answered. Nothing happens
    // before OnInit or after OnDestroy. A platform without the method says so once per name (the
    // desktop has no device id of its own: the caller keeps the engine's).
    bool SendMessage(std::string_view methodname, std::span<const framework::Body> args = {});

    // The activity while the manager runs, else nullptr.
    IPlatformActivity* activity() const { return m_activity.get(); }

private:
    ActivityProvider m_provider;
    std::unique_ptr<IPlatformActivity> m_activity;
    std::vector<std::string> m_missingSaid;  // the method names already reported absent
};

}  // namespace kestrow::app
