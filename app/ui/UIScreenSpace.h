/*
 * Declares a set of static functions that hold no data of their own: what has to last between
 * calls is kept in UIHelperState, and screen sizes and rates are read from UIConfig on each call.
 * The unit and origin of a value aren't visible in its type, so they must be known per function.
 * GetScreenPosition and CheckPoint work in virtual units from the screen centre, WorldToUIPos and
 * the hang functions in virtual units without that shift, and GetObjectScreenRect in real pixels.
 * Where a camera or UI root is missing, the functions return a default value instead of failing.
 */
#pragma once
// Conversions between screen pixels and the virtual screen, the battle camera's view of the
// world (sight, hang point, anchors), the background adaptations and the plane operations.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "app/ui/Shapes.h"
#include "app/ui/UIFaces.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Camera;
namespace ui {
class Graphic;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace kestrow::engine

namespace kestrow::framework {
class Context;
}

namespace kestrow::app {

// Used only by reference here, so a declaration is enough and users of this header aren't tied to
// the state's definition.
class UIHelperState;

// The forms without a state read and write the state of the registry stepping its frame.
class UIScreenSpace {
public:
    static void SetBattleCamera(UIHelperState& state, std::weak_ptr<IUIBattleCamera> camera);
    // The caller must keep the owner of the camera alive; once it is gone, the camera readers
    // behave as if there were no battle.
    static void SetBattleCamera(std::weak_ptr<IUIBattleCamera> camera);
    // The device fact the quality manager reports for atlas costs.
    static void SetEtc2Supported(UIHelperState& state, bool supported);
    static void SetEtc2Supported(bool supported);
    static bool etc2Supported();
    static float FormatToVirtual(float value);
    static engine::Vector2 FormatToVirtual(engine::Vector2 value);
    // Scales x and y only, so a projected point keeps its depth.
    static engine::Vector3 FormatToVirtual(const engine::Vector3& value);
    static TCircle FormatToVirtual(const TCircle& value);
    static TRect FormatToVirtual(const TRect& value);
    static TEllipse FormatToVirtual(const TEllipse& value);
    static float FormatToReal(float value);
    static engine::Vector2 FormatToReal(engine::Vector2 value);
    static TCircle FormatToReal(const TCircle& value);
    static TRect FormatToReal(const TRect& value);
    static TEllipse FormatToReal(const TEllipse& value);
    static engine::Vector2 GetScreenSize(engine::Vector2 scale);
    static engine::Vector3 GetScreenPosition(const engine::Vector3& pos);
    // Feed each result back in as the next lastPos, one per tracked target; a shared lastPos would
    // let one marker decide the edge of another.
    static engine::Vector2 GetScreenPosition(const engine::Vector3& worldPos, engine::Vector2 lastPos);
    static engine::Vector2 CheckPoint(engine::Vector2 p);
    // Takes a world point seen by the battle camera. For a position of a UI object use
    // UIWorldToUIPos, which involves no camera.
    static engine::Vector3 WorldToUIPos(const engine::Vector3& point);
    // Measured from the UI root of `context`'s client.
    static engine::Vector2 UIWorldToUIPos(const framework::Context& context, const engine::Vector3& worldPos);
    // These measure from the UI root of the client whose scene holds the object.
    static engine::Vector2 GetUIPosition(const engine::Transform& transform);
    static float GetUIScale(const engine::Transform& transform);
    static TRect GetVirtualScreenRect();
    // Width and height are in world units, while the returned rectangle is in real pixels around
    // the projected centre.
    static TRect GetObjectScreenRect(const engine::Vector3& centerPos, float width, float height);
    // The same through the given camera.
    static TRect GetObjectScreenRect(const engine::Camera& camera, const engine::Vector3& centerPos,
                                     float width, float height);
    static TRect GetObjectScreenRect2(const engine::Vector3& bottomPos, float width, float height);
    static bool IsPosInCameraSight(const engine::Vector3& pos);
    // Needs the output of WorldToScreenPoint; IsPosInCameraSight is the one that accepts a world
    // position.
    static bool IsWorldToScreenPosInScreen(const engine::Vector3& pos);
    static bool IsPosInCameraForward(const engine::Vector3& pos);
    // The line is cast from the camera to pos, and the layer is handed on to the battle camera's
    // Linecast unchanged.
    static bool IsBlocked(const engine::Vector3& pos, int layer);
    // The camera the battle sees through; none outside a battle.
    static engine::Camera* battleCamera();
    static TRect Player3DPanelPosBound() {
        KESTROW_PATCHABLE_STATIC(UIScreenSpace, Player3DPanelPosBound);
        return {};
    }
    // Full width and height in virtual units, not half extents. GetHangLerp divides by both, so
    // neither may become 0.
    static engine::Vector2 hangPointBoundSize() {
        KESTROW_PATCHABLE_STATIC(UIScreenSpace, hangPointBoundSize);
        return {140, 80};
    }
    static engine::Vector2 hangPoint();
    static TRect hangRect();
    static engine::Vector2 GetHangLerp(engine::Vector2 curHangUIPoint);
    // Follows the player's pelvis as the battle camera sees it, and falls back to the hang point.
    static engine::Vector2 GetHangLerp();
    static engine::Vector2 GetWorldAnchorPos(const engine::ui::RectTransform& needRect);
    static engine::Vector2 ResolutionAdapte(engine::Vector2 pos, engine::Vector2 sizeOffset);
    static void AdapteBackground(engine::ui::RawImage& rawImage);
    static void AdapteSplashText(engine::ui::RawImage& rawImage);
    static void StretchBackground(engine::Transform& background);
    // The normal may have any length but zero; a zero normal gives a zero vector.
    static engine::Vector3 GetSymmetricPoint(const engine::Vector3& p0, const engine::Vector3& planeNormal,
                                             const engine::Vector3& planePoint);
    static engine::Vector3 GetNormalVector3(const engine::Vector3& dir1, const engine::Vector3& dir2);
    static engine::Vector3 GetNormalVector3(const engine::Vector3& p0, const engine::Vector3& p1,
                                            const engine::Vector3& p2);
    // A zero vector stands for "no intersection" as well as for a real hit at the origin, so check
    // for a parallel line beforehand if that matters.
    static engine::Vector3 Get_Plane_Line_Point(const engine::Vector3& lineP0, const engine::Vector3& lineP1,
                                                const engine::Vector3& planeNormal,
                                                const engine::Vector3& planePoint);
    static engine::Vector3 Get_Plane_Line_Point_Dir(const engine::Vector3& lineP0,
                                                    const engine::Vector3& lineDir,
                                                    const engine::Vector3& planeNormal,
                                                    const engine::Vector3& planePoint);

protected:
    // The lookup the other members share. It has no patch slot of its own, unlike the public
    // battleCamera, which only forwards to it.
    static engine::Camera* BattleCamera();
    static engine::Transform* UIRootTransform(const framework::Context& context);
};

}  // namespace kestrow::app
