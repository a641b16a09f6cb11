/*
 * Converts positions and sizes between world space, screen pixels and the virtual screen, and
 * gathers small shared jobs of the UI such as hiding by scale, colours, sprite names, texts, waits
 * and reparenting. The conversions multiply by rates cached in UIConfig, so its check has to run
 * first. Shared state sits in UIHelperState: a weak reference to the battle camera, a texture
 * support flag and a queue of scales. ShowTransform normally only queues a scale, and
 * UpdateShowTransform has to follow for it to reach the transform.
 */
#include "app/ui/UIHelper.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "app/text/GameText.h"
#include "app/text/LT.h"
#include "app/ui/GameSceneManager.h"
#include "app/ui/UIConfig.h"
#include "app/ui/UITables.h"
#include "config/format/FormatHelper.h"
#include "config/rows/SharedRows.h"
#include "engine/Camera.h"
#include "engine/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "framework/log/LogComponent.h"
#include "framework/registry/GameFacade.h"
#include "framework/tasks/Tasks.h"
#include "scripting/PatchSlot.h"

namespace kestrow::app {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// For the functions that write: creates the state on demand if there is a registry to hold it. The
// readers call UIHelperState::instance() themselves, so asking a question does not create the
// state.
UIHelperState* HelperState() {
    if (UIHelperState* state = UIHelperState::instance()) {
        return state;
    }
    return framework::RegistryBase::Current() != nullptr ? &UIHelperState::CreateInstance() : nullptr;
}

// This table and the three after it share one index, the quality from 0 to 6, so a new quality
// needs an entry in each.
constexpr std::array<std::string_view, 7> kQualityColor = {"414d5f", "36404c", "368031", "2e638d",
                                                           "55428b", "8a490c", "8b7108"};
constexpr std::array<std::string_view, 7> kQualityColor4GoodsItem = {"a6b8c6", "c3c8d0", "50e46a", "52c7fe",
                                                                     "c5a2db", "fca432", "fed82a"};
constexpr std::array<std::string_view, 7> kQualityBgImage = {
    "quality_bg_default", "quality_bg_white",  "quality_bg_green", "quality_bg_blue",
    "quality_bg_purple",  "quality_bg_orange", "quality_bg_yellow"};
constexpr std::array<std::string_view, 7> kQualityBg = {
    "quality_bg_default",   "common_gun_bg_white",  "common_gun_bg_green", "common_gun_bg_blue",
    "common_gun_bg_purple", "common_gun_bg_orange", "common_gun_bg_yellow"};

// An index out of range, negative ones included, gives entry 0. The colour lookups do not use this
// and fall back to white instead.
template <std::size_t N>
std::string_view Entry(const std::array<std::string_view, N>& table, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? table[static_cast<std::size_t>(index)]
                                                             : table[0];
}

Vector2 Xy(const Vector3& v) {
    return {v.x, v.y};
}

// Each part of a range, a leading minus kept with its number.
struct RangeParts {
    // Both parts are views into the text passed to SplitRange, which must outlive them.
    std::string_view first;
    std::string_view second;
    int count = 0;  // 1, 2, or 3 for "more than two"
};

// Splits at a dash unless it is the first character of a part, where it is a sign. "-5--2" gives
// "-5" and "-2": the search for the separator starts after the sign.
RangeParts SplitRange(std::string_view text) {
    RangeParts parts;
    std::size_t at = 0;
    auto next = [&]() -> std::string_view {
        const std::size_t start = at;
        std::size_t i = at;
        if (i < text.size() && text[i] == '-') {
            ++i;  // the sign of this part
        }
        const std::size_t dash = text.find('-', i);
        const std::size_t end = dash == std::string_view::npos ? text.size() : dash;
        // One past the size means that no dash was found. A trailing dash leaves at equal to the
        // size, so "5-" still counts as two parts, the second of them empty.
        at = dash == std::string_view::npos ? text.size() + 1 : dash + 1;
        return text.substr(start, end - start);
    };
    parts.first = next();
    parts.count = 1;
    if (at <= text.size()) {
        parts.second = next();
        parts.count = 2;
        // The second part ended at yet another dash, so there are more than two.
        if (at <= text.size()) {
            parts.count = 3;
        }
    }
    return parts;
}

// Succeeds only if the whole text is a number once spaces and tabs at both ends are removed. out
// may have been written even on failure, so callers must go by the return value.
template <class N>
bool ParseNumber(std::string_view text, N& out) {
    std::string_view s = text;
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    // std::from_chars accepts a leading minus but not a plus, so the plus is dropped here.
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
    }
    const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), out);
    // Comparing the end position rejects trailing characters: "12a" stops after the 2 and fails.
    return !s.empty() && error == std::errc() && end == s.data() + s.size();
}

template <class N>
std::pair<N, N> ParseRangeOf(std::string_view str) {
    const RangeParts parts = SplitRange(str);
    // Too many parts give two zeros without a log entry, unlike the number errors below, which are
    // logged.
    if (parts.count > 2) {
        return {N{}, N{}};
    }
    N first{};
    if (!ParseNumber(parts.first, first)) {
        framework::LogComponent::LogExceptionDontRefresh(
            fmt::format("Parse Range Error, Check raw value: {}", str));
        return {N{}, N{}};
    }
    // A single number stands for both ends: "7" gives 7 and 7, while "3-9" gives 3 and 9.
    if (parts.count == 1) {
        return {first, first};
    }
    N second{};
    if (!ParseNumber(parts.second, second)) {
        framework::LogComponent::LogExceptionDontRefresh(
            fmt::format("Parse Range Error, Check raw value: {}", str));
        // A bad second number keeps the first one and puts zero in place of the second.
        return {first, N{}};
    }
    return {first, second};
}

long RoundHalfEven(double v) {
    return std::lrint(v);  // the default rounding mode rounds halves to even
}

}  // namespace

// --- state

std::size_t UIHelperState::Slot(const void* key) const {
    // Aligned addresses have equal low bits, so the value is mixed before use. The mask replaces a
    // modulo only because the index size is a power of two, as it starts at 64 and doubles; it
    // must not be empty here, which the growth step in Queue ensures.
    std::size_t h = reinterpret_cast<std::uintptr_t>(key);
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15ull;
    return (h >> 7) & (m_index.size() - 1);
}

void UIHelperState::Queue(engine::Transform& transform, const Vector3& scale) {
    // m_index is a hash table of positions in m_entries, with -1 for a free slot. It is kept at
    // most half full, so the probe loops end at a free slot. With 32 entries and 64 slots, 64 < 66
    // holds and it grows to 128.
    if (m_index.size() < 2 * (m_entries.size() + 1)) {
        // Grow and re-index; capacity is kept across frames, so steady frames never allocate.
        m_index.assign(std::max<std::size_t>(64, m_index.size() * 2), -1);
        // A slot depends on the index size, so the entries are placed again. They are already
        // distinct, so finding a free slot is enough and no keys are compared.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            std::size_t s = Slot(m_entries[i].transform.Block().get());
            while (m_index[s] != -1) {
                s = (s + 1) & (m_index.size() - 1);
            }
            m_index[s] = static_cast<std::int32_t>(i);
        }
    }
    engine::Handle<engine::Transform> handle(transform);
    // The address of the handle's block identifies the transform, so two requests for the same
    // transform meet in one entry.
    const void* key = handle.Block().get();
    std::size_t s = Slot(key);
    // Linear probing: starts at the hashed slot and steps on, wrapping at the end, until the key
    // or a free slot turns up.
    while (m_index[s] != -1) {
        ScaleEntry& entry = m_entries[static_cast<std::size_t>(m_index[s])];
        if (entry.transform.Block().get() == key) {
            entry.scale = scale;  // the last wish of the frame wins
            return;
        }
        s = (s + 1) & (m_index.size() - 1);
    }
    // Stored before push_back, while the size still equals the position the new entry will get.
    m_index[s] = static_cast<std::int32_t>(m_entries.size());
    m_entries.push_back({std::move(handle), scale});
}

void UIHelperState::Apply() {
    for (ScaleEntry& entry : m_entries) {
        // A handle that no longer yields a transform is skipped, so an object may go away between
        // Queue and Apply.
        if (engine::Transform* t = entry.transform.Get()) {
            // Writes only a real change, so a transform that already has the scale is left
            // untouched.
            if (!(t->localScale() == entry.scale)) {
                t->SetLocalScale(entry.scale);
            }
        }
    }
    // Both have to be emptied together: a slot left filled would point at an entry that no longer
    // exists.
    m_entries.clear();
    std::fill(m_index.begin(), m_index.end(), -1);
}

void UIHelper::SetBattleCamera(std::weak_ptr<IUIBattleCamera> camera) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetBattleCamera, camera);
    if (UIHelperState* state = HelperState()) {
        // Held weakly, so the UI does not keep the battle's camera alive. Once it is gone, lock()
        // gives null and the readers use their fallbacks.
        state->battleCamera = std::move(camera);
    }
}

engine::Camera* UIHelper::BattleCamera() {
    const UIHelperState* state = UIHelperState::instance();
    if (state == nullptr) {
        return nullptr;
    }
    // The lock lasts only for this call, so the returned pointer is not kept alive by it. Code
    // that also needs the face locks it itself, as IsBlocked does.
    const auto camera = state->battleCamera.lock();
    return camera ? camera->battleCamera() : nullptr;
}

// nullptr without a scene manager or a live root; callers then use a scale of 1, the world origin
// or an empty result.
engine::Transform* UIHelper::UIRootTransform() {
    const GameSceneManager* manager = GameSceneManager::instance();
    engine::GameObject* root = manager != nullptr ? manager->UIRoot.Get() : nullptr;
    return root != nullptr ? &root->transform() : nullptr;
}

// --- conversions

float UIHelper::FormatToVirtual(float value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper, static_cast<float (*)(float)>(&UIHelper::FormatToVirtual),
                                      "FormatToVirtual", value);
    // Pixels to virtual units: on a 3840 x 2160 screen the rate is 0.5, so 100 pixels become 50
    // units.
    return value * UIConfig::realToVirtualRate();
}
Vector2 UIHelper::FormatToVirtual(Vector2 value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper, static_cast<Vector2 (*)(Vector2)>(&UIHelper::FormatToVirtual),
                                      "FormatToVirtualVector2", value);
    return value * UIConfig::realToVirtualRate();
}
Vector3 UIHelper::FormatToVirtual(const Vector3& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                      static_cast<Vector3 (*)(const Vector3&)>(&UIHelper::FormatToVirtual),
                                      "FormatToVirtualVector3", value);
    // Only x and y are screen lengths. z carries the depth from WorldToScreenPoint and passes
    // through unscaled, because its sign tells front from behind.
    const float rate = UIConfig::realToVirtualRate();
    return {value.x * rate, value.y * rate, value.z};
}
TCircle UIHelper::FormatToVirtual(const TCircle& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                      static_cast<TCircle (*)(const TCircle&)>(&UIHelper::FormatToVirtual),
                                      "FormatToVirtualCircle", value);
    const float rate = UIConfig::realToVirtualRate();
    return {value.x * rate, value.y * rate, value.radius * rate};
}
TRect UIHelper::FormatToVirtual(const TRect& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                      static_cast<TRect (*)(const TRect&)>(&UIHelper::FormatToVirtual),
                                      "FormatToVirtualRect", value);
    // Both systems count from the same corner, so positions and sizes scale by the same factor and
    // no offset is needed.
    const float rate = UIConfig::realToVirtualRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}
TEllipse UIHelper::FormatToVirtual(const TEllipse& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                      static_cast<TEllipse (*)(const TEllipse&)>(&UIHelper::FormatToVirtual),
                                      "FormatToVirtualEllipse", value);
    const float rate = UIConfig::realToVirtualRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}
float UIHelper::FormatToReal(float value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper, static_cast<float (*)(float)>(&UIHelper::FormatToReal),
                                      "FormatToReal", value);
    // The inverse of FormatToVirtual: at a rate of 2, 50 units become 100 pixels.
    return value * UIConfig::virtualToRealRate();
}
Vector2 UIHelper::FormatToReal(Vector2 value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper, static_cast<Vector2 (*)(Vector2)>(&UIHelper::FormatToReal),
                                      "FormatToRealVector2", value);
    return value * UIConfig::virtualToRealRate();
}
TCircle UIHelper::FormatToReal(const TCircle& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                      static_cast<TCircle (*)(const TCircle&)>(&UIHelper::FormatToReal),
                                      "FormatToRealCircle", value);
    const float rate = UIConfig::virtualToRealRate();
    return {value.x * rate, value.y * rate, value.radius * rate};
}
TRect UIHelper::FormatToReal(const TRect& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper, static_cast<TRect (*)(const TRect&)>(&UIHelper::FormatToReal),
                                      "FormatToRealRect", value);
    const float rate = UIConfig::virtualToRealRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}
TEllipse UIHelper::FormatToReal(const TEllipse& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                      static_cast<TEllipse (*)(const TEllipse&)>(&UIHelper::FormatToReal),
                                      "FormatToRealEllipse", value);
    const float rate = UIConfig::virtualToRealRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}

Vector2 UIHelper::GetScreenSize(Vector2 scale) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetScreenSize, scale);
    // Scales each axis on its own: (0.5, 1) gives half the width and the full height, in pixels.
    return Vector2::Scale(UIConfig::realScreenSize(), scale);
}

Vector3 UIHelper::GetScreenPosition(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                      static_cast<Vector3 (*)(const Vector3&)>(&UIHelper::GetScreenPosition),
                                      "GetScreenPosition", pos);
    // Uses the main camera, whereas WorldToUIPos and the sight tests use the battle's camera.
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return {};
    }
    const Vector3 s = camera->WorldToScreenPoint(pos);
    // Moves the origin from the corner to the middle of the screen: on a 1920 x 1080 virtual
    // screen (1920,1080) becomes (960,540). The result is not limited to the screen.
    const Vector2 v = FormatToVirtual(Xy(s)) - UIConfig::virtualScreenCenter();
    return {v.x, v.y, s.z};
}

// Expects a point measured from the screen's centre and holds it on the virtual screen, at 1920 x
// 1080 within 960 units sideways and 540 up or down.
Vector2 UIHelper::CheckPoint(Vector2 p) {
    KESTROW_PATCHABLE_STATIC(UIHelper, CheckPoint, p);
    const float hw = UIConfig::baseWidth() / 2;
    const float hh = UIConfig::baseHeight() / 2;
    return {std::clamp(p.x, -hw, hw), std::clamp(p.y, -hh, hh)};
}

// Gives the place of a visible point, and for one off the screen the spot on the border that lies
// in its direction. lastPos is meant to be the previous result: it decides between borders where
// the geometry leaves a choice.
Vector2 UIHelper::GetScreenPosition(const Vector3& worldPos, Vector2 lastPos) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIHelper, static_cast<Vector2 (*)(const Vector3&, Vector2)>(&UIHelper::GetScreenPosition),
        "GetScreenPositionOnBorder", worldPos, lastPos);
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return {};
    }
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const Vector2 centre = UIConfig::virtualScreenCenter();
    Vector3 s = camera->WorldToScreenPoint(worldPos);
    // A visible point, borders included, needs no border search. The test is in pixels, before any
    // conversion.
    if (s.x >= 0 && s.x <= W && s.y >= 0 && s.y <= H && s.z >= 0) {
        return CheckPoint(FormatToVirtual(Xy(s)) - centre);
    }
    Vector3 p = worldPos;
    const engine::Transform& eye = camera->transform();
    // A point behind the camera projects mirrored, so it is first reflected through the camera's
    // own plane to the front and projected again.
    if (s.z < 0) {
        p = GetSymmetricPoint(worldPos, eye.forward(), eye.position());
        s = camera->WorldToScreenPoint(p);
    }
    const Vector3 c = eye.position();
    const float depth = -c.z;
    const Vector3 m = camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width() / 2),
                                                  static_cast<float>(engine::Screen::height() / 2), depth});
    // The plane through the target, the eye and a point at the screen's middle. As it contains the
    // eye, it appears on screen as a straight line from the middle through the target, and where
    // it cuts an edge is the border point looked for.
    const Vector3 n = GetNormalVector3(p, c, m);
    // A side edge as a point and a direction: the left one for a target with s.x below 0,
    // otherwise the right one.
    auto vertical = [&]() -> std::pair<Vector3, Vector3> {
        return {camera->ScreenToWorldPoint({s.x >= 0 ? W : 0.0f, 0.0f, depth}), eye.up()};
    };
    // The same for the lower edge when s.y is below 0, otherwise the upper one.
    auto horizontal = [&]() -> std::pair<Vector3, Vector3> {
        return {camera->ScreenToWorldPoint({0.0f, s.y >= 0 ? H : 0.0f, depth}), eye.right()};
    };
    // Cuts the edge with the plane and returns the hit in pixels.
    auto cross = [&](const std::pair<Vector3, Vector3>& edge) {
        const Vector3 i = Get_Plane_Line_Point_Dir(edge.first, edge.second, n, c);
        return Xy(camera->WorldToScreenPoint(i));
    };
    const float hw = UIConfig::baseWidth() / 2;
    const float hh = UIConfig::baseHeight() / 2;
    Vector2 q;
    // The target is above or below the screen but within its width, so the line to it leaves
    // through the upper or lower edge.
    if (s.x >= 0 && s.x <= W && (s.y <= 0 || s.y >= H)) {
        q = cross(horizontal());
    } else if (s.y >= 0 && s.y <= H && (s.x <= 0 || s.x >= W)) {
        // The target is beside the screen and within its height, so the line leaves through a side
        // edge.
        q = cross(vertical());
    } else if (s.x > 0 && s.x < W && s.y > 0 && s.y < H) {
        // Only a reflected point gets here, as a visible one has already returned. It must still
        // be shown on the border, so one coordinate is pushed there and the other is kept.
        const Vector2 v = CheckPoint(FormatToVirtual(Xy(s)) - centre);
        // If the last position was on a side border, that side is kept; otherwise the sign of
        // lastPos.y chooses between upper and lower.
        if (lastPos.x >= hw || lastPos.x <= -hw) {
            return {lastPos.x >= 0 ? hw : -hw, v.y};
        }
        return {v.x, lastPos.y >= 0 ? hh : -hh};
    } else if ((lastPos.x == hw || lastPos.x == -hw) && -hh < lastPos.y && lastPos.y < hh) {
        // From here on the target is beyond a corner, where either edge could serve. Staying with
        // the kind of edge used last avoids a jump from one to the other.
        q = cross(vertical());
    } else if ((lastPos.y == hh || lastPos.y == -hh) && -hw < lastPos.x && lastPos.x < hw) {
        q = cross(horizontal());
    } else {
        // lastPos gives no hint, as when it is a corner or inside the screen. The side edge is
        // tried first and dropped if its hit lies above or below the screen.
        q = cross(vertical());
        if (q.y > H || q.y < 0) {
            q = cross(horizontal());
        }
    }
    // The hit is in pixels, so it is converted and centred like a visible point. CheckPoint also
    // takes up small rounding errors beyond the border.
    return CheckPoint(FormatToVirtual(q) - centre);
}

Vector3 UIHelper::WorldToUIPos(const Vector3& point) {
    KESTROW_PATCHABLE_STATIC(UIHelper, WorldToUIPos, point);
    engine::Camera* camera = BattleCamera();
    // Measured from the screen's corner in virtual units, with the depth kept in z. Unlike
    // GetScreenPosition it does not subtract the centre.
    return camera != nullptr ? FormatToVirtual(camera->WorldToScreenPoint(point)) : Vector3{};
}

Vector2 UIHelper::UIWorldToUIPos(const Vector3& worldPos) {
    KESTROW_PATCHABLE_STATIC(UIHelper, UIWorldToUIPos, worldPos);
    const engine::Transform* root = UIRootTransform();
    // Dividing by the root's scale turns world lengths into UI units: at a scale of 0.5 an offset
    // of 100 is 200 units. The x scale stands for both axes.
    const float scale = root != nullptr ? root->localScale().x : 1.0f;
    // Measured from the root: an overlay root canvas sits at the screen's centre, not at the
    // world origin.
    const Vector3 origin = root != nullptr ? root->position() : Vector3{};
    return Vector2{(worldPos.x - origin.x) / scale, (worldPos.y - origin.y) / scale} +
           UIConfig::virtualScreenCenter();
}

Vector2 UIHelper::GetUIPosition(const engine::Transform& transform) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetUIPosition, transform);
    return UIWorldToUIPos(transform.position());
}

float UIHelper::GetUIScale(const engine::Transform& transform) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetUIScale, transform);
    const engine::Transform* root = UIRootTransform();
    const float rootScale = root != nullptr ? root->localScale().x : 1.0f;
    // lossyScale includes the root's own scale, which is divided out here: 1 in the world under a
    // root of 0.5 is a UI scale of 2.
    return transform.lossyScale().x / rootScale;
}

TRect UIHelper::GetVirtualScreenRect() {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetVirtualScreenRect);
    return {UIConfig::virtualScreenCenter(), UIConfig::virtualScreenSize()};
}

// The centre is a world position and width and height are world lengths, but the rectangle
// returned is in pixels; callers wanting virtual units have to convert it.
TRect UIHelper::GetObjectScreenRect(const Vector3& centerPos, float width, float height) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetObjectScreenRect, centerPos, width, height);
    engine::Camera* camera = BattleCamera();
    if (camera == nullptr) {
        return {};
    }
    const Vector3 s = camera->WorldToScreenPoint(centerPos);
    // Pixels per world unit at this depth, taken from how far a point one unit higher moves on
    // screen. If that is 50, an object of 2 by 1.8 becomes 100 by 90 pixels.
    const float u = camera->WorldToScreenPoint(centerPos + Vector3::up()).y - s.y;
    Vector2 size{u * width, u * height};
    // Behind the camera the projection is upside down and u comes out negative, so the sign is
    // turned back.
    if (s.z <= 0) {
        size = size * -1.0f;
    }
    return {Xy(s), size};
}

TRect UIHelper::GetObjectScreenRect2(const Vector3& bottomPos, float width, float height) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetObjectScreenRect2, bottomPos, width, height);
    // Raises the foot point by half the height to get the centre that GetObjectScreenRect expects.
    return GetObjectScreenRect(bottomPos + Vector3::up() * (height * 0.5f), width, height);
}

bool UIHelper::IsWorldToScreenPosInScreen(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC(UIHelper, IsWorldToScreenPosInScreen, pos);
    // pos must already be a result of WorldToScreenPoint, in pixels. The z test is needed because
    // a point behind the camera can also have x and y within the screen.
    return pos.x >= 0 && pos.x <= static_cast<float>(engine::Screen::width()) && pos.y >= 0 &&
           pos.y <= static_cast<float>(engine::Screen::height()) && pos.z >= 0;
}

bool UIHelper::IsPosInCameraSight(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC(UIHelper, IsPosInCameraSight, pos);
    engine::Camera* camera = BattleCamera();
    return camera != nullptr && IsWorldToScreenPosInScreen(camera->WorldToScreenPoint(pos));
}

bool UIHelper::IsPosInCameraForward(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC(UIHelper, IsPosInCameraForward, pos);
    engine::Camera* camera = BattleCamera();
    // Asks only for the side of the camera: a point in front but outside the screen also passes.
    return camera != nullptr && camera->WorldToScreenPoint(pos).z > 0;
}

bool UIHelper::IsBlocked(const Vector3& pos, int layer) {
    KESTROW_PATCHABLE_STATIC(UIHelper, IsBlocked, pos, layer);
    const UIHelperState* state = UIHelperState::instance();
    // The face itself is needed for the line test, so it is locked here instead of going through
    // BattleCamera(), and stays alive until the function returns.
    const auto face = state != nullptr ? state->battleCamera.lock() : nullptr;
    engine::Camera* camera = face ? face->battleCamera() : nullptr;
    // Without a camera the answer is false, meaning not blocked.
    return camera != nullptr && face->Linecast(camera->transform().position(), pos, layer);
}

Vector2 UIHelper::hangPoint() {
    KESTROW_PATCHABLE_STATIC(UIHelper, hangPoint);
    // An offset from the screen's centre, so it follows the aspect: on a 1920 x 1080 virtual
    // screen it is (640,200).
    return Vector2{-320, -340} + UIConfig::virtualScreenCenter();
}

TRect UIHelper::hangRect() {
    KESTROW_PATCHABLE_STATIC(UIHelper, hangRect);
    return {hangPoint(), hangPointBoundSize()};
}

Vector2 UIHelper::GetHangLerp(Vector2 curHangUIPoint) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper, static_cast<Vector2 (*)(Vector2)>(&UIHelper::GetHangLerp),
                                      "GetHangLerp", curHangUIPoint);
    const TRect rect = hangRect();
    // The point is first limited to the rectangle, so the fractions stay between 0 at the left or
    // bottom and 1 at the right or top.
    const Vector2 q = rect.LimitInside(curHangUIPoint);
    return {(q.x - rect.left()) / rect.width, (q.y - rect.bottom()) / rect.height};
}

Vector2 UIHelper::GetHangLerp() {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper, static_cast<Vector2 (*)()>(&UIHelper::GetHangLerp),
                                      "GetHangLerpFromCamera");
    const UIHelperState* state = UIHelperState::instance();
    const auto face = state != nullptr ? state->battleCamera.lock() : nullptr;
    engine::Camera* camera = face ? face->battleCamera() : nullptr;
    const auto pelvis = face ? face->playerPelvisPosition() : std::nullopt;
    // Without a camera or a local player the centre of the rectangle is used, which gives (0.5,
    // 0.5).
    if (camera == nullptr || !pelvis) {
        return GetHangLerp(hangPoint());
    }
    return GetHangLerp(Xy(FormatToVirtual(camera->WorldToScreenPoint(*pelvis))));
}

Vector2 UIHelper::GetWorldAnchorPos(const engine::ui::RectTransform& needRect) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetWorldAnchorPos, needRect);
    const engine::Transform* root = UIRootTransform();
    const engine::ui::Canvas* canvas =
        root != nullptr ? root->gameObject().GetComponent<engine::ui::Canvas>() : nullptr;
    const engine::ui::RectTransform* canvasRect =
        root != nullptr ? engine::ui::RectTransformOf(root->gameObject()) : nullptr;
    if (canvas == nullptr || canvasRect == nullptr) {
        return {};
    }
    // The same camera must serve both steps, world to screen and screen to the canvas's local
    // space; with different ones the point would shift.
    const engine::Camera* camera = canvas->worldCamera();
    const Vector2 screen =
        engine::ui::RectTransformUtility::WorldToScreenPoint(camera, needRect.transform().position());
    const auto local =
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, camera);
    // An empty result from the conversion becomes zero, the same answer as for a missing canvas.
    return local.value_or(Vector2{});
}

Vector2 UIHelper::ResolutionAdapte(Vector2 pos, Vector2 sizeOffset) {
    KESTROW_PATCHABLE_STATIC(UIHelper, ResolutionAdapte, pos, sizeOffset);
    // Keeps the relative place within the area left after the margin. With a virtual width of 2160
    // and a margin of 120, x = 900 becomes 900 * 2040 / 1800 = 1020. The margin must not equal the
    // default size on either axis, as the difference is the divisor.
    const Vector2 num = UIConfig::virtualScreenSize() - sizeOffset;
    const Vector2 den = UIConfig::defaultScreenSize() - sizeOffset;
    return {pos.x * num.x / den.x, pos.y * num.y / den.y};
}

void UIHelper::AdapteBackground(engine::ui::RawImage& rawImage) {
    KESTROW_PATCHABLE_STATIC(UIHelper, AdapteBackground, rawImage);
    engine::ui::RectTransform* rect = engine::ui::RectTransformOf(rawImage.gameObject());
    if (rect == nullptr) {
        return;
    }
    const Vector2 current = rect->sizeDelta();
    const float r = current.x / current.y;
    const float aspect = UIConfig::aspect();
    // First fits the image to the screen's width at its own proportions. If it is wider in shape
    // than the screen, that leaves it too low, so both sides grow until the height is filled: a
    // 2:1 image at 16:9 starts as 1920 x 960 and, times 1.125, becomes 2160 x 1080.
    Vector2 size{UIConfig::baseWidth(), UIConfig::baseWidth() / r};
    if (r > aspect) {
        size = size * (r / aspect);
    }
    rect->SetSizeDelta(size);
}

void UIHelper::AdapteSplashText(engine::ui::RawImage& rawImage) {
    KESTROW_PATCHABLE_STATIC(UIHelper, AdapteSplashText, rawImage);
    engine::ui::RectTransform* rect = engine::ui::RectTransformOf(rawImage.gameObject());
    if (rect == nullptr) {
        return;
    }
    const Vector2 current = rect->sizeDelta();
    // Both sides get the same factor, so the shape is kept. The factor is applied to the current
    // size, so a second call scales again unless the image and the screen have the same aspect.
    rect->SetSizeDelta(current * ((current.x / current.y) / UIConfig::aspect()));
}

void UIHelper::StretchBackground(engine::Transform& background) {
    KESTROW_PATCHABLE_STATIC(UIHelper, StretchBackground, background);
    const float aspect = UIConfig::aspect();
    // Below 16:9 the virtual screen is higher than 1080, and the background is stretched to match:
    // at 4:3 by 1.7778 / 1.3333 = 1.333, the same as 1440 / 1080. On wider screens the scale is
    // left as it is.
    if (aspect < UIConfig::defaultAspect) {
        background.SetLocalScale({1, UIConfig::defaultAspect / aspect, 1});
    }
}

Vector3 UIHelper::GetSymmetricPoint(const Vector3& p0, const Vector3& n, const Vector3& planePoint) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetSymmetricPoint, p0, n, planePoint);
    // Dividing by the squared length lets n have any length except 0.
    const float nn = Vector3::Dot(n, n);
    if (nn == 0.0f) {
        return {};
    }
    const float t = Vector3::Dot(n, planePoint - p0) / nn;
    // t * n leads to the plane and twice that to the mirror point: for n = (0,0,1), a plane at z =
    // 0 and a point at z = -3, t is 3 and the result is at z = 3.
    return p0 + n * (2 * t);
}

Vector3 UIHelper::GetNormalVector3(const Vector3& a, const Vector3& b) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIHelper, static_cast<Vector3 (*)(const Vector3&, const Vector3&)>(&UIHelper::GetNormalVector3),
        "GetNormalVector3", a, b);
    // The cross product of a and b. Swapping them flips its sign, and parallel vectors give zero.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 UIHelper::GetNormalVector3(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIHelper,
        static_cast<Vector3 (*)(const Vector3&, const Vector3&, const Vector3&)>(&UIHelper::GetNormalVector3),
        "GetNormalVector3OfPoints", p0, p1, p2);
    // Takes two edges that start at p0. Three points on one line give a zero normal, for which
    // Get_Plane_Line_Point returns a zero vector.
    return GetNormalVector3(p0 - p1, p0 - p2);
}

Vector3 UIHelper::Get_Plane_Line_Point(const Vector3& lineP0, const Vector3& lineP1, const Vector3& n,
                                       const Vector3& planePoint) {
    KESTROW_PATCHABLE_STATIC(UIHelper, Get_Plane_Line_Point, lineP0, lineP1, n, planePoint);
    const Vector3 d = lineP0 - lineP1;
    const float nd = Vector3::Dot(n, d);
    // The line runs parallel to the plane or lies in it, so there is no single crossing.
    if (nd == 0.0f) {
        return {};
    }
    // The line is infinite, so the crossing may lie outside the two points. The direction of d
    // does not matter, because it also appears in the divisor.
    return lineP0 + d * (Vector3::Dot(n, planePoint - lineP0) / nd);
}

Vector3 UIHelper::Get_Plane_Line_Point_Dir(const Vector3& lineP0, const Vector3& lineDir, const Vector3& n,
                                           const Vector3& planePoint) {
    KESTROW_PATCHABLE_STATIC(UIHelper, Get_Plane_Line_Point_Dir, lineP0, lineDir, n, planePoint);
    // Uses the direction to make a second point on the line, so it need not have length 1.
    return Get_Plane_Line_Point(lineP0, lineP0 + lineDir, n, planePoint);
}

// --- show and hide

void UIHelper::ShowTransform(engine::Transform& transform, bool show) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIHelper, static_cast<void (*)(engine::Transform&, bool)>(&UIHelper::ShowTransform), "ShowTransform",
        transform, show);
    // Hides by a zero scale and does not deactivate the object. Showing sets the scale to one, so
    // an object with another normal scale needs the overload that takes it.
    ShowTransform(transform, show ? Vector3::one() : Vector3::zero());
}

void UIHelper::ShowTransform(engine::Transform& transform, const Vector3& scale) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIHelper, static_cast<void (*)(engine::Transform&, const Vector3&)>(&UIHelper::ShowTransform),
        "ShowTransformScale", transform, scale);
    // While the scale is queued, localScale() still gives the old value until UpdateShowTransform
    // runs.
    if (UIHelperState* state = HelperState()) {
        state->Queue(transform, scale);
    } else {
        transform.SetLocalScale(scale);  // no registry, no late frame: at once
    }
}

void UIHelper::UpdateShowTransform() {
    KESTROW_PATCHABLE_STATIC(UIHelper, UpdateShowTransform);
    if (UIHelperState* state = UIHelperState::instance()) {
        state->Apply();
    }
}

// --- colour

Color UIHelper::FormatColor(std::string_view color) {
    KESTROW_PATCHABLE_STATIC(UIHelper, FormatColor, color);
    return config::FormatHelper::ParseColor(color);
}

void UIHelper::SetAlpha(engine::ui::Graphic& graphic, float alpha) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetAlpha, graphic, alpha);
    Color c = graphic.color();
    // Avoids writing a colour that is already right. SetImageAlpha further down writes each time,
    // but accepts a missing image.
    if (c.a == alpha) {
        return;
    }
    c.a = alpha;
    graphic.SetColor(c);
}

Color UIHelper::ColorInverse(const Color& color) {
    KESTROW_PATCHABLE_STATIC(UIHelper, ColorInverse, color);
    float h = 0, s = 0, v = 0;
    Color::RGBToHSV(color, h, s, v);
    // Turns the hue by half a circle, wrapping past 1 (0.7 becomes 1.2 and then 0.2), and flips
    // the brightness while the saturation stays. Black, with saturation and value 0, becomes
    // white.
    Color out = Color::HSVToRGB(std::fmod(h + 0.5f, 1.0f), s, 1.0f - v);
    // The result is opaque whatever the alpha of the input was.
    out.a = 1.0f;
    return out;
}

Color UIHelper::SimpleColorInverse(const Color& color) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SimpleColorInverse, color);
    // White for a dark colour and black for a light one, both opaque, so the result contrasts with
    // the input.
    return color.grayscale() < 0.35f ? Color{1, 1, 1, 1} : Color{0, 0, 0, 1};
}

Color UIHelper::GetOppositeColor(const Color& c) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetOppositeColor, c);
    // Flips each channel on its own and, unlike the two functions above, keeps the alpha.
    return {1 - c.r, 1 - c.g, 1 - c.b, c.a};
}

std::string UIHelper::FormatColorToHexStr(const Color& c, std::string_view prefix) {
    KESTROW_PATCHABLE_STATIC(UIHelper, FormatColorToHexStr, c, prefix);
    // Halves go to the even neighbour: 0.5 gives 127.5, then 128, written as 80. Channels are not
    // clamped, so they must lie within 0 to 1 to come out as two digits.
    auto byte = [](float v) { return static_cast<int>(RoundHalfEven(static_cast<double>(v) * 255.0)); };
    return fmt::format("{}{:02X}{:02X}{:02X}{:02X}", prefix, byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// --- quality, avatar, accessory, currency

Color UIHelper::GetQualityColor(int quality) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetQualityColor, quality);
    return quality >= 0 && quality < static_cast<int>(kQualityColor.size())
               ? FormatColor(kQualityColor[static_cast<std::size_t>(quality)])
               : Color{1, 1, 1, 1};
}

Color UIHelper::GetQualityColor4GoodsItem(int quality) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetQualityColor4GoodsItem, quality);
    return quality >= 0 && quality < static_cast<int>(kQualityColor4GoodsItem.size())
               ? FormatColor(kQualityColor4GoodsItem[static_cast<std::size_t>(quality)])
               : Color{1, 1, 1, 1};
}

std::string UIHelper::GetQualityBg(int quality) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetQualityBg, quality);
    return std::string(Entry(kQualityBgImage, quality));
}

std::string UIHelper::GetNewQualityBg(int quality) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetNewQualityBg, quality);
    return std::string(Entry(kQualityBg, quality));
}

std::string UIHelper::GetAvatarIcon(std::int32_t headIconID) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetAvatarIcon, headIconID);
    // An id without a row gives an empty name, and so do the currency lookups below.
    const auto row = TableAvatar::Get(headIconID);
    return row ? row->image : std::string();
}

std::string UIHelper::GetPlayerHeadIconUIDDefault(std::int64_t playerUID) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetPlayerHeadIconUIDDefault, playerUID);
    // The remainder spreads players over the numbers 1 to 6, and the same player gets the same one
    // each time: 13 gives 13 % 6 + 1 = 2.
    return std::to_string(playerUID % 6 + 1);
}

std::string UIHelper::GetAccessorySlotBg(int promote) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetAccessorySlotBg, promote);
    return fmt::format("accessory_bg_{}", promote);
}

std::string UIHelper::GetAccessoryTypeIcon(int slotIndex) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetAccessoryTypeIcon, slotIndex);
    // Slots count from 0 but the sprite names from 1, so slot 0 uses accessory_type_1.
    return fmt::format("accessory_type_{}", slotIndex + 1);
}

std::string UIHelper::GetCurrencyIcon(std::int32_t type) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetCurrencyIcon, type);
    const auto row = TableCurrency::Get(type);
    return row ? row->icon : std::string();
}

std::string UIHelper::GetCurrencyTextIcon(std::int32_t type) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetCurrencyTextIcon, type);
    const auto row = TableCurrency::Get(type);
    return row ? row->textIcon : std::string();
}

std::string UIHelper::GetSpriteName(std::string_view spriteName, std::string_view suffix,
                                    std::string_view prefix) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetSpriteName, spriteName, suffix, prefix);
    // The order in the result is prefix, name, suffix, although the suffix comes before the prefix
    // in the parameters.
    return std::string(prefix).append(spriteName).append(suffix);
}

// --- texts

std::string UIHelper::GetShowTimeString(std::int64_t time, int timeLength) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetShowTimeString, time, timeLength);
    struct Unit {
        std::int64_t ms;
        char suffix;
    };
    // Must stay ordered from the largest unit to the smallest, because each step divides what the
    // larger units have left.
    static constexpr std::array<Unit, 4> kUnits = {{{DAYS_TO_MILLISEC, 'd'},
                                                    {HOURS_TO_MILLISEC, 'h'},
                                                    {MINUTES_TO_MILLISEC, 'm'},
                                                    {SEC_TO_MILLISEC, 's'}}};
    std::string out;
    if (time >= 1) {
        std::int64_t remaining = time;
        int slots = 0;
        // timeLength is the number of unit slots, counted from the first unit that is not 0. One
        // day and one hour with two slots gives "1d 1h"; with a single slot it is rounded up to
        // "2d".
        for (std::size_t i = 0; i < kUnits.size() && slots < timeLength; ++i) {
            const std::int64_t n = remaining / kUnits[i].ms;
            if (n > 0) {
                remaining -= n * kUnits[i].ms;
                // One slot shows the unit rounded up, only when something is left to round.
                const bool roundUp = timeLength == 1 && i + 1 < kUnits.size() && remaining > 0;
                if (slots > 0) {
                    out += ' ';
                }
                out += std::to_string(roundUp ? n + 1 : n);
                out += kUnits[i].suffix;
                ++slots;
            } else if (slots > 0) {
                // A zero unit after the first one shown still uses up a slot: one day and five
                // minutes with two slots gives "1d", not "1d 5m".
                ++slots;
            }
        }
    }
    // A time under one second, zero or negative, and a timeLength of 0 all end here with "1s".
    return out.empty() ? std::string("1s") : out;
}

std::string UIHelper::GetShowTimeHoursString(std::int64_t time) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetShowTimeHoursString, time);
    if (time < 1) {
        return {};
    }
    // Hours are not wrapped at a day, so 25 hours give "25:00:00". A time between 1 ms and one
    // second gives "00:00:00", while anything less gives an empty text.
    const std::int64_t hours = time / HOURS_TO_MILLISEC;
    const std::int64_t minutes = time % HOURS_TO_MILLISEC / MINUTES_TO_MILLISEC;
    const std::int64_t seconds = time % MINUTES_TO_MILLISEC / SEC_TO_MILLISEC;
    return fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
}

std::string UIHelper::ToPercentStr(float value) {
    KESTROW_PATCHABLE_STATIC(UIHelper, ToPercentStr, value);
    const double v = value;
    if (value == 0.0f) {
        return "0%";
    }
    if (value < 0.001f) {
        // Counts thousandths of a percent: 0.0005 gives 50 and the text "0.050%". The zero padding
        // keeps small counts in the right place, so 5 becomes "0.005%".
        const long n = RoundHalfEven(v * 100000);
        return n >= 100 ? "0.1%" : fmt::format("0.0{:02}%", n);
    }
    if (value < 0.01f) {
        // Counts hundredths of a percent: 0.005 gives 50 and "0.50%". Values in this branch start
        // at 0.001, so n has two digits and needs no padding.
        const long n = RoundHalfEven(v * 10000);
        // Rounding can reach the next range: 0.00999 gives 99.9, which becomes 100 and would print
        // as "0.100%" without this test. The branches before and after have the same guard.
        return n >= 100 ? "1.0%" : fmt::format("0.{}%", n);
    }
    if (value < 0.1f) {
        // Counts tenths of a percent, split into the digits before and after the point: 0.055
        // gives 55 and "5.5%".
        const long n = RoundHalfEven(v * 1000);
        return n >= 100 ? "10%" : fmt::format("{}.{}%", n / 10, n % 10);
    }
    // From 10 percent on, whole percents are enough: 0.256 gives "26%".
    return fmt::format("{}%", RoundHalfEven(v * 100));
}

std::pair<int, int> UIHelper::ParseRangeInt(std::string_view str) {
    KESTROW_PATCHABLE_STATIC(UIHelper, ParseRangeInt, str);
    // Whole numbers only: "1.5" stops at the point, is logged and gives two zeros. ParseRange
    // reads such values.
    return ParseRangeOf<int>(str);
}

std::pair<float, float> UIHelper::ParseRange(std::string_view str) {
    KESTROW_PATCHABLE_STATIC(UIHelper, ParseRange, str);
    return ParseRangeOf<float>(str);
}

std::string UIHelper::GetQualityName(int quality) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetQualityName, quality);
    // Qualities below 1 have no name, although the colour and background lookups do accept 0.
    if (quality < 1) {
        return {};
    }
    return LT::GetText(fmt::format("GENRAL_QUALITY_{}", quality));
}

std::string UIHelper::GetCurrencyName(std::int32_t type) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetCurrencyName, type);
    const auto row = TableCurrency::Get(type);
    return row ? LT::GetText(row->nameID) : std::string();
}

std::string UIHelper::QuadStr(const std::string& spriteName) {
    KESTROW_PATCHABLE_STATIC(UIHelper, QuadStr, spriteName);
    return LT::FormatRelativeString(spriteName, 40);
}

// --- waits, transforms

void UIHelper::WaitForSeconds(float seconds, std::function<void()> callback) {
    KESTROW_PATCHABLE_STATIC(UIHelper, WaitForSeconds, seconds, callback);
    // Without a facade there is nothing to run the task, so the callback is dropped and not
    // called.
    if (auto* facade = framework::GameFacade::instance()) {
        facade->StartTask(framework::Task::Seconds(seconds, std::move(callback)));
    }
}

void UIHelper::WaitForFrames(int frames, std::function<void()> callback) {
    KESTROW_PATCHABLE_STATIC(UIHelper, WaitForFrames, frames, callback);
    if (auto* facade = framework::GameFacade::instance()) {
        facade->StartTask(framework::Task::Updates(frames, std::move(callback)));
    }
}

void UIHelper::CompareAndSetLocalPosition(engine::Transform& toSet, const Vector3& pos, float difference) {
    KESTROW_PATCHABLE_STATIC(UIHelper, CompareAndSetLocalPosition, toSet, pos, difference);
    const Vector3 p = toSet.localPosition();
    // One axis beyond the tolerance is enough, and then the whole position is set. The comparison
    // is strict, so with a difference of 0 an equal position is still not written.
    if (std::abs(p.x - pos.x) > difference || std::abs(p.y - pos.y) > difference ||
        std::abs(p.z - pos.z) > difference) {
        toSet.SetLocalPosition(pos);
    }
}

void UIHelper::CompareAndSetSizeDelta(engine::ui::RectTransform& toSet, Vector2 size, float difference) {
    KESTROW_PATCHABLE_STATIC(UIHelper, CompareAndSetSizeDelta, toSet, size, difference);
    const Vector2 s = toSet.sizeDelta();
    if (std::abs(s.x - size.x) > difference || std::abs(s.y - size.y) > difference) {
        toSet.SetSizeDelta(size);
    }
}

void UIHelper::SetParent(engine::Transform* parent, bool keepRotation,
                         std::span<engine::ui::RectTransform* const> children) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIHelper,
        static_cast<void (*)(engine::Transform*, bool, std::span<engine::ui::RectTransform* const>)>(
            &UIHelper::SetParent),
        "SetParent", parent, keepRotation, children);
    for (engine::ui::RectTransform* child : children) {
        if (child == nullptr) {
            continue;
        }
        engine::Transform& t = child->transform();
        // These values are read before the parent changes, because the move and the scale reset
        // below may alter them.
        const engine::Quaternion rotation = t.localRotation();
        const Vector3 anchored = child->anchoredPosition3D();
        const Vector2 size = child->sizeDelta();
        t.SetParent(parent, true);
        // Done after the move, so that the child keeps its own size and anchored position under
        // the new parent, at scale one. Setting them earlier would let the move change them again.
        t.SetLocalScale(Vector3::one());
        child->SetSizeDelta(size);
        child->SetAnchoredPosition3D(anchored);
        // Without this flag the rotation stays whatever SetParent left behind.
        if (keepRotation) {
            t.SetLocalRotation(rotation);
        }
    }
}

void UIHelper::SetParent(engine::Transform* parent, std::span<engine::Transform* const> children) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIHelper,
        static_cast<void (*)(engine::Transform*, std::span<engine::Transform* const>)>(&UIHelper::SetParent),
        "SetParentTransforms", parent, children);
    std::vector<engine::ui::RectTransform*> rects;
    rects.reserve(children.size());
    for (engine::Transform* child : children) {
        // A child without a RectTransform becomes a null entry, which the overload above skips, so
        // it is not moved to the new parent.
        rects.push_back(child != nullptr ? engine::ui::RectTransformOf(child->gameObject()) : nullptr);
    }
    SetParent(parent, false, rects);
}

int UIHelper::GetNearestColorType(const Color& color, float threshold) {
    KESTROW_PATCHABLE_STATIC(UIHelper, GetNearestColorType, color, threshold);
    constexpr int kNoColour = 1;
    int best = kNoColour;
    // The limit applies to the sum of the squared differences, so one channel may be off by more
    // than the threshold if the others are close. With 0.1 the limit is 0.03, and a single
    // difference of 0.15 gives 0.0225 and passes.
    float limit = 3 * threshold * threshold;
    const auto* rows = config::TableTextColor::GetIntAll();
    if (rows == nullptr) {
        return best;
    }
    for (const auto& [id, row] : *rows) {
        // The row that stands for no colour must not win by its own value.
        if (id == kNoColour) {
            continue;
        }
        const float dr = row->value.r - color.r, dg = row->value.g - color.g, db = row->value.b - color.b;
        const float d = dr * dr + dg * dg + db * db;
        if (d < limit) {
            best = id;
            // Narrows the limit to the best match so far; at equal distance the row met first
            // stays. Alpha takes no part in the comparison.
            limit = d;
        }
    }
    return best;
}

void UIHelper::SetImageAlpha(engine::ui::Graphic* image, float alpha) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetImageAlpha, image, alpha);
    if (image == nullptr) {
        return;
    }
    Color c = image->color();
    c.a = alpha;
    image->SetColor(c);
}

void UIHelper::ReloadFontStyle(engine::GameObject* gameObject) {
    KESTROW_PATCHABLE_STATIC(UIHelper, ReloadFontStyle, gameObject);
    if (gameObject == nullptr) {
        return;
    }
    for (GameText* text : gameObject->GetComponentsInChildren<GameText>(true)) {
        // Applies the style again to the texts found under the object, leaving other components
        // alone.
        LT::SetTextStyle(*text);
    }
}

}  // namespace kestrow::app

namespace kestrow::app {

void UIHelper::SetEtc2Supported(bool supported) {
    KESTROW_PATCHABLE_STATIC(UIHelper, SetEtc2Supported, supported);
    // Creates the state if needed. Without a registry the value is not kept, and etc2Supported()
    // goes on answering true.
    if (UIHelperState* state = HelperState()) {
        state->etc2Supported = supported;
    }
}

bool UIHelper::etc2Supported() {
    KESTROW_PATCHABLE_STATIC(UIHelper, etc2Supported);
    const UIHelperState* state = UIHelperState::instance();
    // No state yet counts as supported, so callers that ask before SetEtc2Supported has run get
    // true.
    return state == nullptr || state->etc2Supported;
}

}  // namespace kestrow::app
