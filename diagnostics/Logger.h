#pragma once
// The game's logger: besides the framework logger's console it keeps the exception lines it
// prints in two bounded lists, the request time-outs apart from the rest, and feeds them to the
// exception viewer when logging is switched on in the local configuration.

#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "framework/log/LogComponent.h"

namespace kestrow::app {

// The on-screen list of the exception lines: a "BUG" button that opens and closes a window
// showing either the exceptions or the request time-outs. It draws only while a text is set, and
// only in developer builds (through the engine's debug interface); a release build keeps the texts.
class ExceptionViewer : public engine::Component {
public:
    ExceptionViewer();

    std::string ExceptionString;
    std::string TimeoutString;
    bool showException = true;
    bool m_timeout = false;
    engine::Vector2 pos;
    // x 100, y 50, the screen less 100 each way, in pixels from the top left.
    engine::Rect windowRect;

    // Nothing is drawn while both texts are empty.
    bool HasContent() const { return !ExceptionString.empty() || !TimeoutString.empty(); }
    // The text the window shows now.
    const std::string& ShownText() const { return m_timeout ? TimeoutString : ExceptionString; }
    std::string_view SwitchLabel() const { return m_timeout ? "Timeout" : "Exception"; }
    // The "BUG" button and the window's switch.
    void PressBug() { showException = !showException; }
    void PressSwitch() { m_timeout = !m_timeout; }

    static constexpr float kFontSize = 25.0f;
    // One pass of the debug interface.
    void Draw();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

class Logger : public framework::LogComponent {
public:
    // The object tag of the request wait's time-out line.
    static constexpr std::string_view kTimeoutTag = "Kestrow.WaitForNetworkResponseTask";
    static constexpr int kDefaultMaxLogCount = 20;

    const std::vector<std::string>& exceptionList() const { return m_exceptionList; }
    const std::vector<std::string>& timeoutList() const { return m_timeoutList; }
    // The viewer, made on first use on its own object "Logger", kept across scene loads.
    ExceptionViewer* GetExceptionViewer();
    // Rebuilds the viewer's texts (only while the configuration shows the log).
    void _RefreshException();

protected:
    void OnLogException(std::string_view line, bool refreshUI) override;
    void OnRefreshException() override { _RefreshException(); }

private:
    int MaxLogCount() const;

    std::vector<std::string> m_exceptionList;
    std::vector<std::string> m_timeoutList;
    engine::Handle<ExceptionViewer> m_exceptionViewer;
};

}  // namespace kestrow::app
