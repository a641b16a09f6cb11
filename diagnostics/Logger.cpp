/*
 * Collects exception lines and shows them on screen. OnLogException prints a line, files it in one
 * of Logger's two lists and, if asked, calls _RefreshException, which joins each list into one
 * text on the viewer. The viewer never reads the lists; it draws the texts it was last given, once
 * per debug interface pass while enabled. The local configuration sets how many lines are kept and
 * whether the viewer is fed.
 */
#include "diagnostics/Logger.h"

#include <algorithm>

#include "config/local/GameConfig.h"
#include "diagnostics/UserLogRecords.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#if KESTROW_DEVELOPER_TOOLS
#include <imgui.h>

#include "engine/ui/DebugGui.h"
#endif
#include "framework/registry/Context.h"
#include "framework/registry/GameFacade.h"

namespace kestrow::app {

// The size is taken from the screen once, at construction. The "BUG" button, in contrast, is
// placed from the current screen height on each pass.
ExceptionViewer::ExceptionViewer()
    : windowRect(100.0f, 50.0f, static_cast<float>(engine::Screen::width() - 100),
                 static_cast<float>(engine::Screen::height() - 100)) {}

void ExceptionViewer::OnEnable() {
#if KESTROW_DEVELOPER_TOOLS
    // The pass is registered under this and captures it, so OnDisable has to remove it by the same
    // key before the component goes away.
    gameObject().engine().Extension<engine::ui::DebugGui>().AddPass(this, [this] { Draw(); });
#endif
}

void ExceptionViewer::OnDisable() {
#if KESTROW_DEVELOPER_TOOLS
    if (auto* gui = gameObject().engine().FindExtension<engine::ui::DebugGui>()) {
        gui->RemovePass(this);
    }
#endif
}

void ExceptionViewer::Draw() {
#if KESTROW_DEVELOPER_TOOLS
    if (!HasContent()) {
        return;
    }
    constexpr ImGuiWindowFlags kFixed = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                        ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings;
    const float scale = kFontSize / ImGui::GetFontSize();
    // Centres the 100 pixel button vertically at the left edge: on a screen 1080 high its top is
    // at 540 - 50 = 490.
    ImGui::SetNextWindowPos(ImVec2(0.0f, static_cast<float>(engine::Screen::height()) / 2.0f - 50.0f));
    ImGui::SetNextWindowSize(ImVec2(100.0f, 100.0f));
    ImGui::Begin("##BugButton", nullptr,
                 kFixed | ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
    if (ImGui::Button("BUG", ImVec2(-1.0f, -1.0f))) {
        PressBug();
    }
    ImGui::End();
    if (!showException) {
        return;
    }
    ImGui::SetNextWindowPos(ImVec2(windowRect.x, windowRect.y));
    ImGui::SetNextWindowSize(ImVec2(windowRect.width, windowRect.height));
    ImGui::Begin("Bugs###0", nullptr, kFixed);
    ImGui::SetWindowFontScale(scale);
    // The label names the list shown before the press. PressSwitch takes effect at once, so
    // ShownText below already returns the other text in the same pass.
    const std::string_view label = SwitchLabel();
    if (ImGui::Button(std::string(label).c_str(), ImVec2(-1.0f, 50.0f))) {
        PressSwitch();
    }
    ImGui::BeginChild("##BugText");
    ImGui::SetWindowFontScale(scale);
    const std::string& text = ShownText();
    // The text is passed with its end and without formatting, so a percent sign in an exception
    // line is printed as it is.
    ImGui::TextUnformatted(text.data(), text.data() + text.size());
    // pos is a copy of the scroll offset for others to read; nothing in Draw scrolls by it.
    pos = engine::Vector2(ImGui::GetScrollX(), ImGui::GetScrollY());
    ImGui::EndChild();
    const ImVec2 at = ImGui::GetWindowPos();
    const ImVec2 size = ImGui::GetWindowSize();
    windowRect = engine::Rect(at.x, at.y, size.x, size.y);
    ImGui::End();
#endif
}

namespace {

const config::GameConfig* SettingsOf(const engine::Component& component) {
    return framework::ContextOf(component).get<config::GameConfig>();
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text.append(line).append("\n\n");
    }
    return text;
}

}  // namespace

int Logger::MaxLogCount() const {
    const auto* settings = SettingsOf(*this);
    // A negative count keeps no line beyond the first.
    return std::max(0, settings != nullptr ? settings->maxLogCount : kDefaultMaxLogCount);
}

void Logger::OnLogException(std::string_view line, bool refreshUI) {
    // Printed through the sink only: the exception listeners must not hear their own line again.
    engine::WriteToSink(engine::LogSeverity::Exception, line);
    // Each list has its own limit, so a run of time-outs can't crowd out the other exceptions.
    auto& list = line.find(kTimeoutTag) != std::string_view::npos ? m_timeoutList : m_exceptionList;
    // The size is compared before the append, so a list grows to one more than the count: with the
    // default 20, the 21st line is kept and the 22nd is not. A full list keeps its oldest lines
    // and takes no new ones, though those are still printed.
    if (list.size() <= static_cast<std::size_t>(MaxLogCount())) {
        list.push_back(userlog::FieldText(line));
    }
    // Runs after the append so that the viewer's text includes this line. Without refreshUI the
    // line waits in its list until a later refresh.
    if (refreshUI) {
        _RefreshException();
    }
}

void Logger::_RefreshException() {
    const auto* settings = SettingsOf(*this);
    // The check comes before GetExceptionViewer, so no viewer object is made while the log is off.
    // The lists still fill meanwhile, and the first refresh after it is switched on shows all they
    // hold.
    if (settings == nullptr || !settings->showLog || settings->logLevel == 0) {
        return;
    }
    if (ExceptionViewer* viewer = GetExceptionViewer()) {
        viewer->ExceptionString = Joined(m_exceptionList);
        viewer->TimeoutString = Joined(m_timeoutList);
    }
}

ExceptionViewer* Logger::GetExceptionViewer() {
    if (m_exceptionViewer.Get() == nullptr) {
        auto& object = engine::GameObject::Create("Logger");
        engine::Object::DontDestroyOnLoad(&object);
        m_exceptionViewer = engine::Handle<ExceptionViewer>(&object.AddComponent<ExceptionViewer>());
    }
    return m_exceptionViewer.Get();
}

}  // namespace kestrow::app
