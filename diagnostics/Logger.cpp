#include "diagnostics/Logger.h"

#include <algorithm>

#include "config/local/GameConfig.h"
#include "diagnostics/UserLogRecords.h"
#include "engine/Device.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "framework/registry/Context.h"

namespace kestrow::app {

ExceptionViewer::ExceptionViewer()
    : windowRect(100.0f, 50.0f, static_cast<float>(engine::Screen::width() - 100),
                 static_cast<float>(engine::Screen::height() - 100)) {}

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
    auto& list = line.find(kTimeoutTag) != std::string_view::npos ? m_timeoutList : m_exceptionList;
    if (list.size() <= static_cast<std::size_t>(MaxLogCount())) {
        list.push_back(userlog::FieldText(line));
    }
    if (refreshUI) {
        _RefreshException();
    }
}

void Logger::_RefreshException() {
    const auto* settings = SettingsOf(*this);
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
