/*
 * Shows one shared overlay for any number of overlapping reply waits. Each Show adds a token to
 * the outstanding list and may move the common deadline later; Hide removes its token, and the
 * last one closes the overlay. Update turns the spinner until the deadline, then ends the
 * remaining waits together with one message box. The network manager reaches the component through
 * an IndicatorLink, installed on waking and taken off on destruction.
 */
#include "app/ui/UIWaitForResponse.h"

#include "framework/registry/GameFacade.h"
#include "net/manager/NetworkManager.h"

#include <algorithm>

#include "app/events/MessageBox.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

namespace {

// What the network manager holds: it reads as not showing once the indicator is gone.
class IndicatorLink final : public net::INetworkWaitIndicator {
public:
    explicit IndicatorLink(UIWaitForResponse& target) : m_target(&target) {}
    Token Show(float timeout) override {
        UIWaitForResponse* target = m_target.Get();
        // With the indicator gone the caller gets 0, which no real show has, so a later Hide with
        // it releases nothing.
        return target != nullptr ? target->Show(timeout) : 0;
    }
    void Hide(Token token, bool isTimeout) override {
        if (UIWaitForResponse* target = m_target.Get()) {
            target->Hide(token, isTimeout);
        }
    }
    bool IsShowing() const override {
        const UIWaitForResponse* target = m_target.Get();
        return target != nullptr && target->IsShowing();
    }

private:
    engine::Handle<UIWaitForResponse> m_target;
};

}  // namespace

UIWaitForResponse::UIWaitForResponse() {
    KESTROW_PATCHABLE_CONSTRUCTOR(UIWaitForResponse);
}

void UIWaitForResponse::Awake() {
    Cloneable::Awake();
    // Room for eight overlapping waits before the list has to grow; not a limit.
    m_outstanding.reserve(8);
    Install();
}

void UIWaitForResponse::Install() {
    KESTROW_PATCHABLE(UIWaitForResponse, Install);
    // The link is made once and reused, because OnDestroy recognises its own installation by
    // comparing this pointer.
    if (m_link == nullptr) {
        m_link = std::make_shared<IndicatorLink>(*this);
    }
    net::NetworkWaitIndicator::Set(framework::ContextOf(*this).get<net::NetworkManager>(), m_link);
}

void UIWaitForResponse::Start() {
    // Starts hidden, unless a wait showed it before its first frame.
    if (m_outstanding.empty()) {
        gameObject().SetActive(false);
    }
}

void UIWaitForResponse::OnDestroy() {
    net::NetworkManager* network = framework::ContextOf(*this).get<net::NetworkManager>();
    // Takes off only its own link, so an indicator installed since then stays in place.
    if (m_link != nullptr && net::NetworkWaitIndicator::Get(network) == m_link) {
        net::NetworkWaitIndicator::Set(network, nullptr);
    }
    OnDestory();
}

UIWaitForResponse::Token UIWaitForResponse::Show(float tTimeOut) {
    KESTROW_PATCHABLE(UIWaitForResponse, Show, tTimeOut);
    gameObject().SetActive(true);
    const float now = engine::Time::time();
    // A show at time 100 with no time-out sets 110; another at 102 with 3 seconds asks for 105,
    // and the deadline stays 110.
    m_timeoutCD = std::max(m_timeoutCD, now + (tTimeOut > 0.0f ? tTimeOut : timeout));
    if (++m_lastToken == 0) {
        ++m_lastToken;  // 0 names no show
    }
    m_outstanding.push_back(m_lastToken);
    return m_lastToken;
}

void UIWaitForResponse::Hide(Token token, bool isTimeout) {
    KESTROW_PATCHABLE(UIWaitForResponse, Hide, token, isTimeout);
    if (!gameObject().activeSelf()) {
        return;
    }
    const auto it = std::find(m_outstanding.begin(), m_outstanding.end(), token);
    if (it == m_outstanding.end()) {
        return;  // not a show of this indicator, or already released
    }
    m_outstanding.erase(it);
    if (!m_outstanding.empty()) {
        return;
    }
    // Only the flag of the last release counts: a wait that timed out while others were
    // outstanding brings up no box.
    if (isTimeout) {
        ShowTimeoutBox();
    }
    Close();
}

bool UIWaitForResponse::IsShowing() const {
    KESTROW_PATCHABLE(UIWaitForResponse, IsShowing);
    // Reads the object's own active flag, not the list of tokens.
    return gameObject().activeSelf();
}

bool UIWaitForResponse::IsShow() const {
    KESTROW_PATCHABLE(UIWaitForResponse, IsShow);
    return gameObject().activeSelf();
}

int UIWaitForResponse::count() const {
    KESTROW_PATCHABLE(UIWaitForResponse, count);
    return static_cast<int>(m_outstanding.size());
}

bool UIWaitForResponse::ShowChrysanthemum() const {
    KESTROW_PATCHABLE(UIWaitForResponse, ShowChrysanthemum);
    return m_showChrysanthemum;
}

void UIWaitForResponse::SetShowChrysanthemum(bool show) {
    KESTROW_PATCHABLE(UIWaitForResponse, SetShowChrysanthemum, show);
    // Kept even without an image, since Update also reads it to decide whether to rotate.
    m_showChrysanthemum = show;
    if (engine::Transform* image = imageTransform.Get()) {
        image->gameObject().SetActive(show);
    }
}

void UIWaitForResponse::Update() {
    if (engine::Time::time() < m_timeoutCD) {
        if (engine::Transform* image = imageTransform.Get(); image != nullptr && m_showChrysanthemum) {
            // Scaled by the frame time, so a turn takes one second at any frame rate: 6 degrees in
            // a frame of 1/60 second.
            image->Rotate(engine::Vector3{0.0f, 0.0f, -engine::Time::deltaTime() * rotateSpeed});
        }
        return;
    }
    // With no wait outstanding, an overlay that was activated by other means closes without a box.
    if (!m_outstanding.empty()) {
        ShowTimeoutBox();
    }
    Close();
}

void UIWaitForResponse::ShowTimeoutBox() const {
    // It says the operation failed: a run nobody attends ends with it.
    auto& box = event::MessageBox::Get("MSGBOX_TITLE_OPERATION_FAILURE", "MSGBOX_MSG_SEVER_RESPONSE_TIMEOUT",
                                       std::nullopt, true)
                    .EndsRun();
    // Without a registry there is nowhere to send the event, and the overlay closes with no box.
    if (auto* registry = framework::ContextOf(*this).registryOrNull()) {
        registry->SendEvent(event::MessageBox::EVENT_SHOW, framework::Body(&box));
    }
}

void UIWaitForResponse::Close() {
    // Pulls the deadline back to now, or the next show would inherit it: closed at 101 with a
    // deadline of 110, a new 2-second show must end at 103.
    m_timeoutCD = engine::Time::time();
    // Waits ended here may still call Hide later. Their tokens are no longer listed, and
    // m_lastToken is not reset, so an old token does not match the next show.
    m_outstanding.clear();
    gameObject().SetActive(false);
}

}  // namespace kestrow::app
