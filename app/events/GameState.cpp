#include "app/events/GameState.h"

#include <memory>

#include "app/events/SharedPayloads.h"
#include "framework/base/Errors.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app::event {
namespace {

void SendLoading(const framework::Context& context) {
    if (auto* facade = context.registryOrNull()) {
        facade->SendEvent(GameState::LOADING_PROGRESS, framework::Body(&GameState::loadingEvent()));
    }
}

// The bar's move: fills and sends in its first step, then waits for the screen's callback.
class LoadProgressTask final : public framework::IRoutine {
public:
    LoadProgressTask(framework::Context context, std::string_view desc, std::string_view otherMessage,
                     float target, float start, float speed)
        : m_context(std::move(context)),
          m_desc(desc),
          m_otherMessage(otherMessage),
          m_target(target),
          m_start(start),
          m_speed(speed),
          m_finished(std::make_shared<bool>(false)) {}

    bool Step() override {
        if (!m_sent) {
            m_sent = true;
            GameState& bar = GameState::loadingEvent();
            bar.descKey = m_desc;
            bar.otherMessage = m_otherMessage;
            bar.begin = m_start;
            bar.target = m_target;
            bar.immediately = false;
            bar.speed = m_speed;
            // The flag is shared so that a late call after this task is gone is harmless.
            bar.onFinishedCallBack = [finished = m_finished] { *finished = true; };
            SendLoading(m_context);
        }
        return !*m_finished;
    }
    framework::YieldValue Current() const override { return {}; }
    void Reset() override { throw framework::NotSupportedError(); }

private:
    framework::Context m_context;
    std::string m_desc;
    std::string m_otherMessage;
    float m_target;
    float m_start;
    float m_speed;
    std::shared_ptr<bool> m_finished;
    bool m_sent = false;
};

}  // namespace

GameState& GameState::loadingEvent() {
    return SharedPayloads::Get().loadingEvent;
}

void GameState::SetLoadProgressImmediately(const framework::Context& context, std::string_view desc,
                                           std::string_view otherMessage, float target) {
    GameState& bar = loadingEvent();
    bar.otherMessage = otherMessage;
    bar.descKey = desc;
    bar.begin = -1.0f;
    bar.target = target;
    bar.immediately = true;
    SendLoading(context);
}

framework::TaskPtr GameState::SetLoadProgress(framework::Context context, std::string_view desc,
                                              std::string_view otherMessage, float target, float start,
                                              float progressSpeed) {
    return std::make_shared<LoadProgressTask>(std::move(context), desc, otherMessage, target, start,
                                              progressSpeed);
}

}  // namespace kestrow::app::event
