#pragma once
// The one full-screen wait indicator: a blocking overlay with a spinner, up while any reply wait
// that showed it is outstanding and until the latest of their deadlines. At the deadline every
// outstanding wait ends at once and the player is told, once, that the server did not answer.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Transform.h"
#include "framework/util/SingletonBehaviour.h"
#include "net/manager/NetworkWaitIndicator.h"

namespace kestrow::app {

class UIWaitForResponse
    : public engine::Cloneable<UIWaitForResponse, framework::SingletonBehaviour<UIWaitForResponse>>,
      public net::INetworkWaitIndicator {
public:
    static constexpr float rotateSpeed = 360.0f;  // degrees per second
    static constexpr float timeout = 10.0f;       // when a show gives no positive time-out

    UIWaitForResponse();

    // The spinning image.
    engine::Handle<engine::Transform> imageTransform;

    // Activates the indicator; the deadline only moves later. The token names this show.
    Token Show(float tTimeOut) override;
    // Releases the show `token` names; the last one closes the indicator, with the time-out box
    // when `isTimeout`. A token that names no outstanding show does nothing.
    void Hide(Token token, bool isTimeout) override;
    bool IsShowing() const override;
    bool IsShow() const;
    // Outstanding shows.
    int count() const;
    bool ShowChrysanthemum() const;
    // Off keeps the overlay (and its deadline) without the spinner.
    void SetShowChrysanthemum(bool show);
    // Installs this indicator on the network manager (done on waking when there is one).
    void Install();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowTimeoutBox() const;
    void Close();

    float m_timeoutCD = 0.0f;
    bool m_showChrysanthemum = true;
    Token m_lastToken = 0;
    std::vector<Token> m_outstanding;
    std::shared_ptr<net::INetworkWaitIndicator> m_link;
};

}  // namespace kestrow::app
