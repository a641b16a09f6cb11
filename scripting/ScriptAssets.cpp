/*
 * Reads a script's text from the content folder and hands it to the caller's callback, through a
 * two-step task when a GameFacade exists and directly inside Load when none does.
 */
#include "scripting/ScriptAssets.h"

#include "engine/Assets.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/IRoutine.h"

namespace kestrow::scripting {

namespace {

// First step (at start) only yields; the second finishes the load.
class DeferredLoad final : public framework::ITask {
public:
    explicit DeferredLoad(std::function<void()> finish) : m_finish(std::move(finish)) {}
    bool Step() override {
        if (!m_started) {
            m_started = true;
            return true;
        }
        // The exchange empties m_finish before the call, so a further Step finds nothing and the
        // callback runs at most once.
        if (auto finish = std::exchange(m_finish, nullptr)) {
            finish();
        }
        return false;
    }
    framework::YieldValue Current() const override { return {}; }
    void Reset() override {}

private:
    std::function<void()> m_finish;
    bool m_started = false;
};

}  // namespace

void ContentScriptAssetSource::Load(std::string_view path, bool, Done done) {
    auto finish = [path = std::string(path), done = std::move(done)] {
        ScriptLoadResult result;
        if (auto text = engine::ContentAssets::ReadText(path)) {
            result.asset = ScriptAsset{path, std::move(text)};
        }
        // An unreadable file still gives a non-null result, with asset empty. The result dies with
        // this lambda, so callbacks copy what they keep.
        done(&result);
    };
    if (auto* facade = framework::GameFacade::instance()) {
        facade->StartTask(std::make_shared<DeferredLoad>(std::move(finish)));
    } else {
        finish();
    }
}

}  // namespace kestrow::scripting
