/*
 * Moves points, sizes and shapes between real screen pixels, a virtual screen scaled by UIConfig's
 * rates, and the world as a camera sees it. World points are projected to pixels, scaled to
 * virtual units and, in the GetScreenPosition forms, shifted so that the screen centre is the
 * origin. The battle camera and the ETC2 flag live in UIHelperState; the setters write there and
 * the readers fall back to a default when there is no state or camera. The border form of
 * GetScreenPosition leans on the plane operations near the end and on the caller handing back its
 * previous result.
 */
#include "app/ui/UIScreenSpace.h"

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
#include "app/ui/UIHelperState.h"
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

// Drops the depth that WorldToScreenPoint leaves in z; a caller that needs to know whether the
// point is behind the camera must test z first.
Vector2 Xy(const Vector3& v) {
    return {v.x, v.y};
}

}  // namespace

// Overloads share one C++ name, so each passes its own string to the patch macro, here
// "SetBattleCameraIn". Two overloads with the same string could no longer be told apart by it.
void UIScreenSpace::SetBattleCamera(UIHelperState& state, std::weak_ptr<IUIBattleCamera> camera) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<void (*)(UIHelperState&, std::weak_ptr<IUIBattleCamera>)>(
                                          &UIScreenSpace::SetBattleCamera),
                                      "SetBattleCameraIn", state, camera);
    // The move comes last because the patch macro above still needs the argument intact. A weak
    // pointer is stored, so the state doesn't keep the battle alive.
    state.battleCamera = std::move(camera);
}

void UIScreenSpace::SetBattleCamera(std::weak_ptr<IUIBattleCamera> camera) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<void (*)(std::weak_ptr<IUIBattleCamera>)>(&UIScreenSpace::SetBattleCamera),
        "SetBattleCamera", camera);
    // Without a current state the camera is dropped silently, and nothing is remembered for a
    // state created later.
    if (UIHelperState* state = CurrentUIHelperState()) {
        SetBattleCamera(*state, std::move(camera));
    }
}

// Returns null in three cases: no current state, an expired camera owner, or an owner that has no
// camera. Callers here test for null before projecting.
engine::Camera* UIScreenSpace::BattleCamera() {
    const UIHelperState* state = FindCurrentUIHelperState();
    if (state == nullptr) {
        return nullptr;
    }
    // The lock lasts only until this method returns, so the raw pointer carries no ownership and
    // should be used at once rather than stored.
    const auto camera = state->battleCamera.lock();
    return camera ? camera->battleCamera() : nullptr;
}

// Null when the context has no scene manager or the manager's UIRoot is unset; the measuring
// methods then treat the root as unscaled and at the origin.
engine::Transform* UIScreenSpace::UIRootTransform(const framework::Context& context) {
    const GameSceneManager* manager = context.get<GameSceneManager>();
    engine::GameObject* root = manager != nullptr ? manager->UIRoot.Get() : nullptr;
    return root != nullptr ? &root->transform() : nullptr;
}

// The overloads scale lengths and positions by one common rate and leave the origin where it is.
// Subtracting the screen centre is left to the caller.
float UIScreenSpace::FormatToVirtual(float value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<float (*)(float)>(&UIScreenSpace::FormatToVirtual),
                                      "FormatToVirtual", value);
    return value * UIConfig::realToVirtualRate();
}

Vector2 UIScreenSpace::FormatToVirtual(Vector2 value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<Vector2 (*)(Vector2)>(&UIScreenSpace::FormatToVirtual),
                                      "FormatToVirtualVector2", value);
    return value * UIConfig::realToVirtualRate();
}

Vector3 UIScreenSpace::FormatToVirtual(const Vector3& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<Vector3 (*)(const Vector3&)>(&UIScreenSpace::FormatToVirtual),
        "FormatToVirtualVector3", value);
    const float rate = UIConfig::realToVirtualRate();
    // z is a depth from the camera, not a screen length, so it stays unscaled. The in-front and
    // behind tests on z therefore still work after the conversion.
    return {value.x * rate, value.y * rate, value.z};
}

TCircle UIScreenSpace::FormatToVirtual(const TCircle& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<TCircle (*)(const TCircle&)>(&UIScreenSpace::FormatToVirtual),
        "FormatToVirtualCircle", value);
    const float rate = UIConfig::realToVirtualRate();
    // A circle stays a circle because both axes share the same rate; the radius could not follow
    // two different ones.
    return {value.x * rate, value.y * rate, value.radius * rate};
}

TRect UIScreenSpace::FormatToVirtual(const TRect& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<TRect (*)(const TRect&)>(&UIScreenSpace::FormatToVirtual),
                                      "FormatToVirtualRect", value);
    const float rate = UIConfig::realToVirtualRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}

TEllipse UIScreenSpace::FormatToVirtual(const TEllipse& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<TEllipse (*)(const TEllipse&)>(&UIScreenSpace::FormatToVirtual),
        "FormatToVirtualEllipse", value);
    const float rate = UIConfig::realToVirtualRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}

// Undoes FormatToVirtual for the same type as far as the two configured rates are each other's
// inverse. Vector3 has no form in this direction.
float UIScreenSpace::FormatToReal(float value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<float (*)(float)>(&UIScreenSpace::FormatToReal), "FormatToReal", value);
    return value * UIConfig::virtualToRealRate();
}

Vector2 UIScreenSpace::FormatToReal(Vector2 value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<Vector2 (*)(Vector2)>(&UIScreenSpace::FormatToReal),
                                      "FormatToRealVector2", value);
    return value * UIConfig::virtualToRealRate();
}

TCircle UIScreenSpace::FormatToReal(const TCircle& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<TCircle (*)(const TCircle&)>(&UIScreenSpace::FormatToReal),
                                      "FormatToRealCircle", value);
    const float rate = UIConfig::virtualToRealRate();
    return {value.x * rate, value.y * rate, value.radius * rate};
}

TRect UIScreenSpace::FormatToReal(const TRect& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<TRect (*)(const TRect&)>(&UIScreenSpace::FormatToReal),
                                      "FormatToRealRect", value);
    const float rate = UIConfig::virtualToRealRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}

TEllipse UIScreenSpace::FormatToReal(const TEllipse& value) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<TEllipse (*)(const TEllipse&)>(&UIScreenSpace::FormatToReal),
        "FormatToRealEllipse", value);
    const float rate = UIConfig::virtualToRealRate();
    return {value.x * rate, value.y * rate, value.width * rate, value.height * rate};
}

Vector2 UIScreenSpace::GetScreenSize(Vector2 scale) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, GetScreenSize, scale);
    // Multiplies per axis, so {0.5, 1} gives half the real width and the full real height. The
    // result is in real pixels, not virtual units.
    return Vector2::Scale(UIConfig::realScreenSize(), scale);
}

// Projects through the main camera, not the battle camera, and doesn't clamp, so points off screen
// give values beyond the borders. With a rate of 0.5 and a virtual centre of (480, 270), pixel
// (1440, 540) becomes (720, 270) and then (240, 0). The depth passes through in z.
Vector3 UIScreenSpace::GetScreenPosition(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<Vector3 (*)(const Vector3&)>(&UIScreenSpace::GetScreenPosition),
        "GetScreenPosition", pos);
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        // A zero result also means the exact screen centre, so callers can't tell a missing camera
        // from a centred point.
        return {};
    }
    const Vector3 s = camera->WorldToScreenPoint(pos);
    const Vector2 v = FormatToVirtual(Xy(s)) - UIConfig::virtualScreenCenter();
    return {v.x, v.y, s.z};
}

// Expects a point measured from the screen centre. With a base width of 1280, x is held to
// -640..640, so 700 becomes 640. Clamping yields exactly the half extent, which the border form of
// GetScreenPosition relies on when it compares lastPos with ==.
Vector2 UIScreenSpace::CheckPoint(Vector2 p) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, CheckPoint, p);
    const float hw = UIConfig::baseWidth() / 2;
    const float hh = UIConfig::baseHeight() / 2;
    return {std::clamp(p.x, -hw, hw), std::clamp(p.y, -hh, hh)};
}

// Gives the place of a marker for worldPos: the point itself when visible, otherwise the spot on
// the screen border towards it. lastPos should be the previous result for the same marker, since
// it decides the edge when the projection alone leaves that open, and so keeps the marker from
// jumping between edges.
Vector2 UIScreenSpace::GetScreenPosition(const Vector3& worldPos, Vector2 lastPos) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<Vector2 (*)(const Vector3&, Vector2)>(&UIScreenSpace::GetScreenPosition),
        "GetScreenPositionOnBorder", worldPos, lastPos);
    engine::Camera* camera = engine::Camera::main();
    if (camera == nullptr) {
        return {};
    }
    const float W = static_cast<float>(engine::Screen::width());
    const float H = static_cast<float>(engine::Screen::height());
    const Vector2 centre = UIConfig::virtualScreenCenter();
    Vector3 s = camera->WorldToScreenPoint(worldPos);
    // The tests are in real pixels and include the borders; z must be checked too, because a point
    // behind the camera can project inside the screen.
    if (s.x >= 0 && s.x <= W && s.y >= 0 && s.y <= H && s.z >= 0) {
        return CheckPoint(FormatToVirtual(Xy(s)) - centre);
    }
    Vector3 p = worldPos;
    const engine::Transform& eye = camera->transform();
    // Projection flips x and y for points behind the camera. Mirroring the point through the plane
    // of the eye brings it in front with the same sideways and vertical offset, so the second
    // projection points the right way.
    if (s.z < 0) {
        p = GetSymmetricPoint(worldPos, eye.forward(), eye.position());
        s = camera->WorldToScreenPoint(p);
    }
    const Vector3 c = eye.position();
    // This one depth is used for the screen centre and for the edges, so the points taken from
    // them lie in one plane parallel to the screen.
    const float depth = -c.z;
    const Vector3 m = camera->ScreenToWorldPoint({static_cast<float>(engine::Screen::width() / 2),
                                                  static_cast<float>(engine::Screen::height() / 2), depth});
    // The plane through the target, the eye and the screen centre appears on screen as the
    // straight line from the centre to the target. Where it meets an edge is the border point
    // wanted.
    const Vector3 n = GetNormalVector3(p, c, m);
    // A screen edge as a world line, given by a point and a direction. The sign of s.x picks the
    // right edge (W) or the left one (0); s is captured by reference and so is already the
    // mirrored projection.
    auto vertical = [&]() -> std::pair<Vector3, Vector3> {
        return {camera->ScreenToWorldPoint({s.x >= 0 ? W : 0.0f, 0.0f, depth}), eye.up()};
    };
    auto horizontal = [&]() -> std::pair<Vector3, Vector3> {
        return {camera->ScreenToWorldPoint({0.0f, s.y >= 0 ? H : 0.0f, depth}), eye.right()};
    };
    // Intersects the edge with the plane in world space and projects the result back, so q is in
    // real pixels like W and H. The final return converts it.
    auto cross = [&](const std::pair<Vector3, Vector3>& edge) {
        const Vector3 i = Get_Plane_Line_Point_Dir(edge.first, edge.second, n, c);
        return Xy(camera->WorldToScreenPoint(i));
    };
    const float hw = UIConfig::baseWidth() / 2;
    const float hh = UIConfig::baseHeight() / 2;
    Vector2 q;
    // Straight above or below the screen the top or bottom edge is certain, and straight to the
    // left or right a side edge is, so lastPos isn't consulted in these two cases.
    if (s.x >= 0 && s.x <= W && (s.y <= 0 || s.y >= H)) {
        q = cross(horizontal());
    } else if (s.y >= 0 && s.y <= H && (s.x <= 0 || s.x >= W)) {
        q = cross(vertical());
    } else if (s.x > 0 && s.x < W && s.y > 0 && s.y < H) {
        // Only a mirrored point gets here, as a visible one has already returned. It lies behind
        // the viewer but projects inside the screen, so it has to be pushed out to an edge. This
        // case also catches a target on the centre line, for which the plane normal would be zero.
        const Vector2 v = CheckPoint(FormatToVirtual(Xy(s)) - centre);
        // A marker that was on a side border stays on that side and only follows the height.
        // Otherwise it goes to the top or bottom by the sign of lastPos.y, and a first call with a
        // zero lastPos lands at the top.
        if (lastPos.x >= hw || lastPos.x <= -hw) {
            return {lastPos.x >= 0 ? hw : -hw, v.y};
        }
        return {v.x, lastPos.y >= 0 ? hh : -hh};
    } else if ((lastPos.x == hw || lastPos.x == -hw) && -hh < lastPos.y && lastPos.y < hh) {
        // From here on the target lies beyond a corner, where two edges are possible. The marker
        // keeps to the kind of edge it was on, corners excluded; the exact comparison works
        // because CheckPoint returns the limits themselves.
        q = cross(vertical());
    } else if ((lastPos.y == hh || lastPos.y == -hh) && -hw < lastPos.x && lastPos.x < hw) {
        q = cross(horizontal());
    } else {
        // With no edge to keep, a side edge is tried first. On a 1920 x 1080 screen a target at
        // (2400, 1500) meets x = 1920 at y = 540 + 960 * 960 / 1440 = 1180. That is above 1080, so
        // the top edge is used instead, at x = 960 + 1440 * 540 / 960 = 1770.
        q = cross(vertical());
        if (q.y > H || q.y < 0) {
            q = cross(horizontal());
        }
    }
    // The clamp also holds an intersection that ran past the end of its edge, as can happen when
    // the kept edge no longer faces the target.
    return CheckPoint(FormatToVirtual(q) - centre);
}

// Unlike GetScreenPosition this uses the battle camera and doesn't subtract the centre, so the two
// results differ by the virtual screen centre.
Vector3 UIScreenSpace::WorldToUIPos(const Vector3& point) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, WorldToUIPos, point);
    engine::Camera* camera = BattleCamera();
    return camera != nullptr ? FormatToVirtual(camera->WorldToScreenPoint(point)) : Vector3{};
}

Vector2 UIScreenSpace::UIWorldToUIPos(const framework::Context& context, const Vector3& worldPos) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, UIWorldToUIPos, context, worldPos);
    const engine::Transform* root = UIRootTransform(context);
    // The root's x scale stands for both axes, so the root has to be scaled evenly. At a scale of
    // 0.01, a point (2, 1) away from the root becomes (200, 100) plus the virtual centre.
    const float scale = root != nullptr ? root->localScale().x : 1.0f;
    // Measured from the root: an overlay root canvas sits at the screen's centre, not at the
    // world origin.
    const Vector3 origin = root != nullptr ? root->position() : Vector3{};
    return Vector2{(worldPos.x - origin.x) / scale, (worldPos.y - origin.y) / scale} +
           UIConfig::virtualScreenCenter();
}

Vector2 UIScreenSpace::GetUIPosition(const engine::Transform& transform) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, GetUIPosition, transform);
    return UIWorldToUIPos(framework::ContextOf(transform), transform.position());
}

float UIScreenSpace::GetUIScale(const engine::Transform& transform) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, GetUIScale, transform);
    const engine::Transform* root = UIRootTransform(framework::ContextOf(transform));
    const float rootScale = root != nullptr ? root->localScale().x : 1.0f;
    // Dividing by the root's scale leaves the scale gathered below the root: a lossy scale of 0.02
    // under a root of 0.01 gives 2. Only x is read.
    return transform.lossyScale().x / rootScale;
}

TRect UIScreenSpace::GetVirtualScreenRect() {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, GetVirtualScreenRect);
    // A TRect is built from its centre and size here, not from a corner.
    return {UIConfig::virtualScreenCenter(), UIConfig::virtualScreenSize()};
}

TRect UIScreenSpace::GetObjectScreenRect(const Vector3& centerPos, float width, float height) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace,
        static_cast<TRect (*)(const Vector3&, float, float)>(&UIScreenSpace::GetObjectScreenRect),
        "GetObjectScreenRect", centerPos, width, height);
    engine::Camera* camera = BattleCamera();
    if (camera == nullptr) {
        // Outside a battle the rectangle is a default one, which callers can't tell from a real
        // result by any flag.
        return {};
    }
    return GetObjectScreenRect(*camera, centerPos, width, height);
}

// Measures how many pixels one world unit upwards covers at the centre and scales both sides by
// it. If the centre projects to y = 300 and the point one unit higher to y = 350, an object 2 wide
// and 4 high gets 100 x 200. The result is in real pixels; FormatToVirtual takes it further.
TRect UIScreenSpace::GetObjectScreenRect(const engine::Camera& camera, const Vector3& centerPos, float width,
                                         float height) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace,
        static_cast<TRect (*)(const engine::Camera&, const Vector3&, float, float)>(
            &UIScreenSpace::GetObjectScreenRect),
        "GetObjectScreenRectThrough", camera, centerPos, width, height);
    const Vector3 s = camera.WorldToScreenPoint(centerPos);
    const float u = camera.WorldToScreenPoint(centerPos + Vector3::up()).y - s.y;
    Vector2 size{u * width, u * height};
    // Behind the camera the projection is upside down and the measured unit comes out negative;
    // turning the sign keeps the size positive.
    if (s.z <= 0) {
        size = size * -1.0f;
    }
    return {Xy(s), size};
}

TRect UIScreenSpace::GetObjectScreenRect2(const Vector3& bottomPos, float width, float height) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, GetObjectScreenRect2, bottomPos, width, height);
    // Lifts the foot point by half the height to reach the centre that GetObjectScreenRect
    // expects, so a height of 2 moves it up by 1.
    return GetObjectScreenRect(bottomPos + Vector3::up() * (height * 0.5f), width, height);
}

// Takes a point already projected to real pixels, not a world position or virtual units. The
// borders count as inside.
bool UIScreenSpace::IsWorldToScreenPosInScreen(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, IsWorldToScreenPosInScreen, pos);
    return pos.x >= 0 && pos.x <= static_cast<float>(engine::Screen::width()) && pos.y >= 0 &&
           pos.y <= static_cast<float>(engine::Screen::height()) && pos.z >= 0;
}

bool UIScreenSpace::IsPosInCameraSight(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, IsPosInCameraSight, pos);
    engine::Camera* camera = BattleCamera();
    return camera != nullptr && IsWorldToScreenPosInScreen(camera->WorldToScreenPoint(pos));
}

bool UIScreenSpace::IsPosInCameraForward(const Vector3& pos) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, IsPosInCameraForward, pos);
    engine::Camera* camera = BattleCamera();
    // Looks at depth alone, so a point far off to the side still counts. Depth 0 is excluded here
    // but accepted by IsPosInCameraSight.
    return camera != nullptr && camera->WorldToScreenPoint(pos).z > 0;
}

bool UIScreenSpace::IsBlocked(const Vector3& pos, int layer) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, IsBlocked, pos, layer);
    const UIHelperState* state = FindCurrentUIHelperState();
    // The owner is locked here instead of calling BattleCamera because Linecast needs it too, and
    // both uses must see the same living object. Without a camera nothing counts as blocked.
    const auto face = state != nullptr ? state->battleCamera.lock() : nullptr;
    engine::Camera* camera = face ? face->battleCamera() : nullptr;
    return camera != nullptr && face->Linecast(camera->transform().position(), pos, layer);
}

engine::Camera* UIScreenSpace::battleCamera() {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, battleCamera);
    return BattleCamera();
}

Vector2 UIScreenSpace::hangPoint() {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, hangPoint);
    // The offset is in virtual units from the screen centre: with a centre of (960, 540) the point
    // is (640, 200).
    return Vector2{-320, -340} + UIConfig::virtualScreenCenter();
}

TRect UIScreenSpace::hangRect() {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, hangRect);
    return {hangPoint(), hangPointBoundSize()};
}

// Turns a virtual point into its fraction of the hang rectangle, counted from the left and bottom.
// Limiting it first keeps points outside from running past the edges. A point 35 units right of
// the left edge of the 140 wide rectangle gives x = 35 / 140 = 0.25.
Vector2 UIScreenSpace::GetHangLerp(Vector2 curHangUIPoint) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<Vector2 (*)(Vector2)>(&UIScreenSpace::GetHangLerp),
                                      "GetHangLerp", curHangUIPoint);
    const TRect rect = hangRect();
    const Vector2 q = rect.LimitInside(curHangUIPoint);
    return {(q.x - rect.left()) / rect.width, (q.y - rect.bottom()) / rect.height};
}

Vector2 UIScreenSpace::GetHangLerp() {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace, static_cast<Vector2 (*)()>(&UIScreenSpace::GetHangLerp),
                                      "GetHangLerpFromCamera");
    const UIHelperState* state = FindCurrentUIHelperState();
    // Holds the owner for the whole method, so the camera and the pelvis position come from the
    // same object.
    const auto face = state != nullptr ? state->battleCamera.lock() : nullptr;
    engine::Camera* camera = face ? face->battleCamera() : nullptr;
    const auto pelvis = face ? face->playerPelvisPosition() : std::nullopt;
    if (camera == nullptr || !pelvis) {
        // With no camera or no pelvis position the hang point itself is used, so callers get an
        // ordinary fraction and need no special case.
        return GetHangLerp(hangPoint());
    }
    return GetHangLerp(Xy(FormatToVirtual(camera->WorldToScreenPoint(*pelvis))));
}

// Goes from world position to screen point to local point in the root canvas's rectangle. Both
// steps must use the canvas's own camera, or the screen point would be read back through a
// different projection. A missing canvas or rectangle, or a failed second step, gives zero.
Vector2 UIScreenSpace::GetWorldAnchorPos(const engine::ui::RectTransform& needRect) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, GetWorldAnchorPos, needRect);
    const engine::Transform* root = UIRootTransform(framework::ContextOf(needRect));
    const engine::ui::Canvas* canvas =
        root != nullptr ? root->gameObject().GetComponent<engine::ui::Canvas>() : nullptr;
    const engine::ui::RectTransform* canvasRect =
        root != nullptr ? engine::ui::RectTransformOf(root->gameObject()) : nullptr;
    if (canvas == nullptr || canvasRect == nullptr) {
        return {};
    }
    const engine::Camera* camera = canvas->worldCamera();
    const Vector2 screen =
        engine::ui::RectTransformUtility::WorldToScreenPoint(camera, needRect.transform().position());
    const auto local =
        engine::ui::RectTransformUtility::ScreenPointToLocalPointInRectangle(*canvasRect, screen, camera);
    return local.value_or(Vector2{});
}

// Rescales a position laid out for the default screen size to the current one, after taking a
// fixed margin off both. With 1280 by default, 1600 now and a margin of 80, x = 120 becomes 120 *
// 1520 / 1200 = 152. The margin must differ from the default size on both axes, as the difference
// is a divisor.
Vector2 UIScreenSpace::ResolutionAdapte(Vector2 pos, Vector2 sizeOffset) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, ResolutionAdapte, pos, sizeOffset);
    const Vector2 num = UIConfig::virtualScreenSize() - sizeOffset;
    const Vector2 den = UIConfig::defaultScreenSize() - sizeOffset;
    return {pos.x * num.x / den.x, pos.y * num.y / den.y};
}

// Sizes the image to cover the screen without distorting it. The result depends only on the
// image's ratio, so repeated calls give the same size; the current height must not be zero.
void UIScreenSpace::AdapteBackground(engine::ui::RawImage& rawImage) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, AdapteBackground, rawImage);
    engine::ui::RectTransform* rect = engine::ui::RectTransformOf(rawImage.gameObject());
    if (rect == nullptr) {
        return;
    }
    const Vector2 current = rect->sizeDelta();
    const float r = current.x / current.y;
    const float aspect = UIConfig::aspect();
    Vector2 size{UIConfig::baseWidth(), UIConfig::baseWidth() / r};
    // An image wider than the screen's ratio would leave gaps above and below at base width. With
    // a base width of 1280, a screen ratio of 16:9 and an image ratio of 2, 1280 x 640 grows by
    // 1.125 to 1440 x 720, and the sides overflow instead.
    if (r > aspect) {
        size = size * (r / aspect);
    }
    rect->SetSizeDelta(size);
}

void UIScreenSpace::AdapteSplashText(engine::ui::RawImage& rawImage) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, AdapteSplashText, rawImage);
    engine::ui::RectTransform* rect = engine::ui::RectTransformOf(rawImage.gameObject());
    if (rect == nullptr) {
        return;
    }
    const Vector2 current = rect->sizeDelta();
    // The factor applies to the present size, so every further call scales again unless the ratios
    // match. At a screen ratio of 1.6, 1600 x 800 becomes 2000 x 1000, and a second call would
    // make it 2500 x 1250.
    rect->SetSizeDelta(current * ((current.x / current.y) / UIConfig::aspect()));
}

void UIScreenSpace::StretchBackground(engine::Transform& background) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, StretchBackground, background);
    const float aspect = UIConfig::aspect();
    // Only screens narrower than the default ratio are stretched; on others the transform keeps
    // the scale it has. With a default of 1.6 and a ratio of 1.25, y becomes 1.28. x and z are
    // overwritten with 1, so an earlier scale is lost.
    if (aspect < UIConfig::defaultAspect) {
        background.SetLocalScale({1, UIConfig::defaultAspect / aspect, 1});
    }
}

// Mirrors p0 through the plane by walking twice the distance to it along the normal. Dividing by
// the squared length makes any non-zero normal usable: (0, 0, -3) with normal (0, 0, 2) and a
// plane through the origin gives t = 1.5 and the result (0, 0, 3).
Vector3 UIScreenSpace::GetSymmetricPoint(const Vector3& p0, const Vector3& n, const Vector3& planePoint) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, GetSymmetricPoint, p0, n, planePoint);
    const float nn = Vector3::Dot(n, n);
    if (nn == 0.0f) {
        return {};
    }
    const float t = Vector3::Dot(n, planePoint - p0) / nn;
    return p0 + n * (2 * t);
}

Vector3 UIScreenSpace::GetNormalVector3(const Vector3& a, const Vector3& b) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace,
        static_cast<Vector3 (*)(const Vector3&, const Vector3&)>(&UIScreenSpace::GetNormalVector3),
        "GetNormalVector3", a, b);
    // The cross product, not normalised. Swapping the arguments flips its sign, and parallel
    // directions give a zero vector.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 UIScreenSpace::GetNormalVector3(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace,
        static_cast<Vector3 (*)(const Vector3&, const Vector3&, const Vector3&)>(
            &UIScreenSpace::GetNormalVector3),
        "GetNormalVector3OfPoints", p0, p1, p2);
    // Three points on one line span no plane and give a zero normal, which Get_Plane_Line_Point
    // then answers with its zero vector.
    return GetNormalVector3(p0 - p1, p0 - p2);
}

Vector3 UIScreenSpace::Get_Plane_Line_Point(const Vector3& lineP0, const Vector3& lineP1, const Vector3& n,
                                            const Vector3& planePoint) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, Get_Plane_Line_Point, lineP0, lineP1, n, planePoint);
    // The direction runs from lineP1 to lineP0, but the sign cancels out since d stands in both
    // the numerator and the divisor. The line is endless, so the result may lie outside the two
    // points.
    const Vector3 d = lineP0 - lineP1;
    const float nd = Vector3::Dot(n, d);
    // The line is parallel to the plane, or the normal or direction is zero. The comparison is
    // exact, so a nearly parallel line passes and can give a point very far away.
    if (nd == 0.0f) {
        return {};
    }
    return lineP0 + d * (Vector3::Dot(n, planePoint - lineP0) / nd);
}

Vector3 UIScreenSpace::Get_Plane_Line_Point_Dir(const Vector3& lineP0, const Vector3& lineDir,
                                                const Vector3& n, const Vector3& planePoint) {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, Get_Plane_Line_Point_Dir, lineP0, lineDir, n, planePoint);
    return Get_Plane_Line_Point(lineP0, lineP0 + lineDir, n, planePoint);
}

void UIScreenSpace::SetEtc2Supported(UIHelperState& state, bool supported) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(
        UIScreenSpace, static_cast<void (*)(UIHelperState&, bool)>(&UIScreenSpace::SetEtc2Supported),
        "SetEtc2SupportedIn", state, supported);
    state.etc2Supported = supported;
}

void UIScreenSpace::SetEtc2Supported(bool supported) {
    KESTROW_PATCHABLE_STATIC_OVERLOAD(UIScreenSpace,
                                      static_cast<void (*)(bool)>(&UIScreenSpace::SetEtc2Supported),
                                      "SetEtc2Supported", supported);
    if (UIHelperState* state = CurrentUIHelperState()) {
        SetEtc2Supported(*state, supported);
    }
}

bool UIScreenSpace::etc2Supported() {
    KESTROW_PATCHABLE_STATIC(UIScreenSpace, etc2Supported);
    const UIHelperState* state = FindCurrentUIHelperState();
    // With no state the answer is true, so support is assumed until a state says otherwise.
    return state == nullptr || state->etc2Supported;
}

}  // namespace kestrow::app
