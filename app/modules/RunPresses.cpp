#include "app/modules/RunPresses.h"

#include "engine/ui/Graphic.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "app/modules/UnattendedBoxes.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace kestrow::app {
namespace {

std::vector<std::string_view> SplitPressPath(std::string_view path) {
    std::vector<std::string_view> names;
    while (true) {
        const auto slash = path.find('/');
        names.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) {
            return names;
        }
        path.remove_prefix(slash + 1);
    }
}

// The ancestors of `object` hold `names` in order, nearest last.
bool AncestorsHold(const engine::GameObject& object, const std::vector<std::string_view>& names) {
    std::size_t left = names.size() - 1;  // the last name is the object's own
    for (const engine::Transform* t = object.transform().parent(); t != nullptr && left > 0;
         t = t->parent()) {
        if (t->gameObject().name() == names[left - 1]) {
            --left;
        }
    }
    return left == 0;
}

bool IsSelfOrBelow(const engine::GameObject& object, const engine::GameObject& top) {
    for (const engine::Transform* t = &object.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == &top) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::optional<TimedPress> ParseTimedPress(std::string_view text) {
    const auto at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        return std::nullopt;
    }
    const std::string_view time = text.substr(at + 1);
    double seconds = 0.0;
    const auto result = std::from_chars(time.data(), time.data() + time.size(), seconds);
    if (time.empty() || result.ec != std::errc() || result.ptr != time.data() + time.size() ||
        !(seconds >= 0.0)) {
        return std::nullopt;
    }
    const std::string_view path = text.substr(0, at);
    for (std::string_view name : SplitPressPath(path)) {
        if (name.empty()) {
            return std::nullopt;
        }
    }
    return TimedPress{std::string(path), seconds};
}

engine::GameObject* FindPressTarget(std::string_view path) {
    const std::vector<std::string_view> names = SplitPressPath(path);
    for (engine::ui::RectTransform* rect : engine::Object::FindObjectsOfType<engine::ui::RectTransform>()) {
        engine::GameObject& object = rect->gameObject();
        if (object.activeInHierarchy() && object.name() == names.back() && AncestorsHold(object, names)) {
            return &object;
        }
    }
    return nullptr;
}

namespace {

bool PassesPressOn(const engine::GameObject* hit, engine::Vector2 at) {
    if (hit == nullptr) {
        return false;
    }
    for (std::size_t i = 0; i < hit->componentCount(); ++i) {
        engine::Component& c = hit->GetComponentAt(i);
        const auto* passing = dynamic_cast<const engine::ui::IPointerPassThrough*>(&c);
        if (passing != nullptr && c.isActiveAndEnabled() && passing->PassesPressAt(at)) {
            return true;
        }
    }
    return false;
}

}  // namespace

PressCheck CheckPressTarget(std::string_view path) {
    const std::vector<std::string_view> names = SplitPressPath(path);
    bool named = false;
    for (engine::ui::RectTransform* rect :
         engine::Object::FindObjectsOfType<engine::ui::RectTransform>(true)) {
        engine::GameObject& object = rect->gameObject();
        if (object.name() != names.back() || !AncestorsHold(object, names)) {
            continue;
        }
        named = true;
        if (!object.activeInHierarchy()) {
            continue;
        }
        const engine::Vector2 at = PressPoint(object);
        if (!(at.x >= 0.0f && at.y >= 0.0f && at.x < static_cast<float>(engine::Screen::width()) &&
              at.y < static_cast<float>(engine::Screen::height()))) {
            return {&object, "outside the canvas"};
        }
        if (engine::ui::EventSystem* events = engine::ui::EventSystem::current()) {
            engine::ui::PointerEventData pointer(events);
            pointer.position = at;
            std::vector<engine::ui::RaycastResult> hits;
            events->RaycastAll(pointer, hits);
            // A target in front that passes the press on (a mask's hole) does not cover.
            auto it = hits.begin();
            while (it != hits.end() && PassesPressOn(it->gameObject.Get(), at)) {
                ++it;
            }
            const engine::GameObject* front = it == hits.end() ? nullptr : it->gameObject.Get();
            if (front != nullptr && !IsSelfOrBelow(*front, object)) {
                return {&object, "covered by " + front->name()};
            }
        }
        return {&object, {}};
    }
    return {nullptr, named ? "inactive" : "not found"};
}

void RunPresses::SetPresses(std::vector<TimedPress> presses) {
    std::stable_sort(presses.begin(), presses.end(),
                     [](const TimedPress& a, const TimedPress& b) { return a.seconds < b.seconds; });
    m_presses = std::move(presses);
    m_next = 0;
}

bool RunPresses::pending() const {
    return !m_refused && (m_next < m_presses.size() || m_touching);
}

void RunPresses::Report(const std::string& line) const {
    if (m_report) {
        m_report(line);
    } else {
        engine::LogInfo(line);
    }
}

void RunPresses::Update() {
    auto& input = engine::Engine::Current().input();
    if (m_touching) {
        input.TouchUp(0, m_at);
        m_touching = false;
        return;
    }
    if (m_refused || m_next >= m_presses.size()) {
        return;
    }
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    const TimedPress& press = m_presses[m_next];
    if (now < press.seconds) {
        return;
    }
    ++m_next;
    const PressCheck check = CheckPressTarget(press.path);
    if (!check.refusal.empty()) {
        std::string line = fmt::format("cannot press {}: {}", press.path, check.refusal);
        Report(fmt::format("run: {} at {:.1f} s", line, now));
        m_refused = true;
        if (m_onRefused) {
            m_onRefused(std::move(line));
        }
        engine::Application::Quit();
        return;
    }
    m_at = PressPoint(*check.target);
    input.TouchDown(0, m_at);
    m_touching = true;
    Report(fmt::format("run: pressed {} at {:.1f} s", press.path, now));
}

}  // namespace kestrow::app
