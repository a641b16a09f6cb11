/*
 * Declares the static UI operations of UIHelper next to UIHelperState, the state they share within
 * one registry. Showing and hiding happens in two stages: the inline ShowTransform and
 * HideTransform forms reduce to one call with a flag, wanted scales wait in UIHelperState::Queue,
 * and Apply writes them and empties the queue. Until Apply has run, a transform still reads its
 * old scale. The GetPointTo... calls hand back a point and a distance through non-const
 * references, so the caller supplies both variables.
 */
#pragma once
// The UI library: conversions between screen pixels and the virtual screen, the deferred show
// and hide queue, colour and quality tables, sprite names, countdown and percentage texts, range
// parsing, re-parenting, and the geometry and interpolation operations. Its state (the show
// queue, the battle camera) is a service of the registry.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/ui/Shapes.h"
#include "app/ui/UIFaces.h"
#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"
#include "engine/Transform.h"
#include "framework/util/Singleton.h"
#include "scripting/PatchSlot.h"

namespace kestrow::engine {
class Camera;
namespace ui {
class Graphic;
class RawImage;
class RectTransform;
}  // namespace ui
}  // namespace kestrow::engine

namespace kestrow::app {

// The per-registry state of the library.
class UIHelperState : public framework::Singleton<UIHelperState> {
public:
    // The deferred scale queue, in insertion order; one entry per transform.
    struct ScaleEntry {
        // Kept as a handle rather than a pointer because the transform may go away between Queue
        // and Apply; Apply asks Get() for it and skips the entry when that is null.
        engine::Handle<engine::Transform> transform;
        // The complete local scale to set, not a factor on the current one: a scale of 2 queued
        // twice still ends as 2, since the second request replaces the first.
        engine::Vector3 scale;
    };
    // Records the scale and leaves the transform alone until Apply. A second call for the same
    // transform overwrites its entry in place, so the entry keeps its first position in the order.
    void Queue(engine::Transform& transform, const engine::Vector3& scale);
    // Writes the waiting scales in queue order, skips transforms that already have theirs, and
    // leaves the queue empty for the next round of requests.
    void Apply();
    // Counts distinct transforms since the last Apply, not calls: queueing A, B and A again gives
    // 2.
    std::size_t queued() const { return m_entries.size(); }

    // A weak reference, so storing the camera here does not keep it alive. It has to be locked for
    // each use, and locking yields null once its last owner is gone.
    std::weak_ptr<IUIBattleCamera> battleCamera;
    // Pushed by the quality manager: its level (none while there is no manager) and whether the
    // device reads ETC2 textures without unpacking them.
    std::optional<int> qualityLevel;
    bool etc2Supported = true;

private:
    // Gives the index at which probing for a key starts. It masks with the table size minus one,
    // so the table must already be allocated and its size a power of two.
    std::size_t Slot(const void* key) const;

    // m_index stores positions in this vector, so entries may only be appended, or cleared
    // together with the table; removing or reordering one alone would leave positions that name
    // the wrong transform.
    std::vector<ScaleEntry> m_entries;
    // Sized 64 at first and then doubled, and kept no more than half full, which guarantees the
    // free slot that ends a probe.
    std::vector<std::int32_t> m_index;  // open addressing over m_entries, -1 free
};

// Has static members only and holds no data of its own; what must last between calls lives in
// UIHelperState, so a new operation that needs memory belongs there too.
class UIHelper {
public:
    // The largest finite float: no finite distance exceeds it, so it can start a search for a
    // minimum. It is not infinity, so a test with std::isinf would not recognise it.
    static constexpr float kNoDistance = std::numeric_limits<float>::max();

    // --- the battle camera (none: the neutral results)
    static void SetBattleCamera(std::weak_ptr<IUIBattleCamera> camera);
    // The device fact the quality manager reports for atlas costs.
    static void SetEtc2Supported(bool supported);
    static bool etc2Supported();

    // --- conversions
    static float FormatToVirtual(float value);
    static engine::Vector2 FormatToVirtual(engine::Vector2 value);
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
    static engine::Vector2 GetScreenPosition(const engine::Vector3& worldPos, engine::Vector2 lastPos);
    static engine::Vector2 CheckPoint(engine::Vector2 p);
    static engine::Vector3 WorldToUIPos(const engine::Vector3& point);
    static engine::Vector2 UIWorldToUIPos(const engine::Vector3& worldPos);
    static engine::Vector2 GetUIPosition(const engine::Transform& transform);
    static float GetUIScale(const engine::Transform& transform);
    static TRect GetVirtualScreenRect();
    static TRect GetObjectScreenRect(const engine::Vector3& centerPos, float width, float height);
    static TRect GetObjectScreenRect2(const engine::Vector3& bottomPos, float width, float height);
    static bool IsPosInCameraSight(const engine::Vector3& pos);
    static bool IsWorldToScreenPosInScreen(const engine::Vector3& pos);
    static bool IsPosInCameraForward(const engine::Vector3& pos);
    static bool IsBlocked(const engine::Vector3& pos, int layer);
    // The built-in answer is a default TRect, so the native code sets no bound of its own here.
    static TRect Player3DPanelPosBound() {
        KESTROW_PATCHABLE_STATIC(UIHelper, Player3DPanelPosBound);
        return {};
    }
    static engine::Vector2 hangPointBoundSize() {
        KESTROW_PATCHABLE_STATIC(UIHelper, hangPointBoundSize);
        return {140, 80};
    }
    static engine::Vector2 hangPoint();
    static TRect hangRect();
    static engine::Vector2 GetHangLerp(engine::Vector2 curHangUIPoint);
    static engine::Vector2 GetHangLerp();
    static engine::Vector2 GetWorldAnchorPos(const engine::ui::RectTransform& needRect);
    static engine::Vector2 ResolutionAdapte(engine::Vector2 pos, engine::Vector2 sizeOffset);
    static void AdapteBackground(engine::ui::RawImage& rawImage);
    static void AdapteSplashText(engine::ui::RawImage& rawImage);
    static void StretchBackground(engine::Transform& background);
    static engine::Vector3 GetSymmetricPoint(const engine::Vector3& p0, const engine::Vector3& planeNormal,
                                             const engine::Vector3& planePoint);
    static engine::Vector3 GetNormalVector3(const engine::Vector3& dir1, const engine::Vector3& dir2);
    static engine::Vector3 GetNormalVector3(const engine::Vector3& p0, const engine::Vector3& p1,
                                            const engine::Vector3& p2);
    static engine::Vector3 Get_Plane_Line_Point(const engine::Vector3& lineP0, const engine::Vector3& lineP1,
                                                const engine::Vector3& planeNormal,
                                                const engine::Vector3& planePoint);
    static engine::Vector3 Get_Plane_Line_Point_Dir(const engine::Vector3& lineP0,
                                                    const engine::Vector3& lineDir,
                                                    const engine::Vector3& planeNormal,
                                                    const engine::Vector3& planePoint);

    // --- show and hide by scale, applied once per late frame
    static void ShowTransform(engine::Transform& transform, bool show);
    static void ShowTransform(engine::Transform& transform) {
        // The cast picks the one-argument function out of the three ShowTransform overloads, whose
        // bare name would be ambiguous as an address. The separate name ShowTransformShown tells
        // this form apart from the others.
        KESTROW_PATCHABLE_STATIC_OVERLOAD(UIHelper,
                                          static_cast<void (*)(engine::Transform&)>(&UIHelper::ShowTransform),
                                          "ShowTransformShown", transform);
        ShowTransform(transform, true);
    }
    // Goes through the same flagged overload as showing, with false. Its slot line needs no cast
    // because HideTransform has a single form; adding an overload would call for the macro used
    // above.
    static void HideTransform(engine::Transform& transform) {
        KESTROW_PATCHABLE_STATIC(UIHelper, HideTransform, transform);
        ShowTransform(transform, false);
    }
    static void ShowTransform(engine::Transform& transform, const engine::Vector3& scale);
    static void UpdateShowTransform();

    // --- alpha and colour
    static engine::Color FormatColor(std::string_view color);
    static void SetAlpha(engine::ui::Graphic& graphic, float alpha);
    static engine::Color ColorInverse(const engine::Color& color);
    static engine::Color SimpleColorInverse(const engine::Color& color);
    static engine::Color GetOppositeColor(const engine::Color& color);
    static std::string FormatColorToHexStr(const engine::Color& c, std::string_view prefix);

    // --- quality, avatar, accessory and currency
    static engine::Color GetQualityColor(int quality);
    static engine::Color GetQualityColor4GoodsItem(int quality);
    static std::string GetQualityBg(int quality);
    static std::string GetNewQualityBg(int quality);
    // Nothing (empty) without a row.
    static std::string GetAvatarIcon(std::int32_t headIconID);
    static std::string GetPlayerHeadIconUIDDefault(std::int64_t playerUID);
    static std::string GetAccessorySlotBg(int promote);
    static std::string GetAccessoryTypeIcon(int slotIndex);
    static std::string GetCurrencyIcon(std::int32_t type);
    static std::string GetCurrencyTextIcon(std::int32_t type);
    static std::string GetSpriteName(std::string_view spriteName, std::string_view suffix,
                                     std::string_view prefix);

    // --- texts, time and numbers
    static constexpr std::uint32_t SEC_TO_MILLISEC = 1000;
    // These factors are unsigned 32-bit. Multiplying a negative int by one wraps: -1 *
    // MINUTES_TO_SECONDS is 4294967236, not -60. With a signed 64-bit time, as GetShowTimeString
    // takes, the sign survives.
    static constexpr std::uint32_t MINUTES_TO_SECONDS = 60;
    static constexpr std::uint32_t HOURS_TO_MINUTES = 60;
    static constexpr std::uint32_t DAYS_TO_HOURS = 24;
    static constexpr std::uint32_t WEEKS_TO_DAYS = 7;
    // The combined factors are literals, not products of the ones above: 60 * 1000 is 60000, times
    // 60 is 3600000, times 24 is 86400000, times 7 is 604800000. Changing a base factor does not
    // carry over.
    static constexpr std::uint32_t MINUTES_TO_MILLISEC = 60000;
    static constexpr std::uint32_t HOURS_TO_MILLISEC = 3600000;
    static constexpr std::uint32_t DAYS_TO_MILLISEC = 86400000;
    // Seven weeks still fit in 32 bits as 4233600000 milliseconds; eight would be 4838400000,
    // above the limit of 4294967295, so widen to 64 bits before multiplying.
    static constexpr std::uint32_t WEEKS_TO_MILLISEC = 604800000;
    static constexpr std::uint32_t HOURS_TO_SECONDS = 3600;
    static constexpr std::uint32_t DAYS_TO_SECONDS = 86400;
    static constexpr std::uint32_t WEEKS_TO_SECONDS = 604800;
    static std::string GetShowTimeString(std::int64_t time, int timeLength);
    static std::string GetShowTimeHoursString(std::int64_t time);
    static std::string ToPercentStr(float value);
    // "a-b" or "a"; a leading minus belongs to its number. Unparsable parts log once and read 0.
    static std::pair<int, int> ParseRangeInt(std::string_view str);
    static std::pair<float, float> ParseRange(std::string_view str);
    static std::string GetQualityName(int quality);
    static std::string GetCurrencyName(std::int32_t type);
    static std::string QuadStr(const std::string& spriteName);

    // --- waits, components and transforms
    static void WaitForSeconds(float seconds, std::function<void()> callback);
    static void WaitForFrames(int frames, std::function<void()> callback);
    // Looks first and adds only when the lookup returns null, so an existing T is reused with its
    // current settings and not doubled. The body stays in the header because each T is
    // instantiated where it is used.
    template <class T>
    static T& GetOrAddComponent(engine::GameObject& gameObject) {
        if (T* existing = gameObject.GetComponent<T>()) {
            return *existing;
        }
        return gameObject.AddComponent<T>();
    }
    static void CompareAndSetLocalPosition(engine::Transform& toSet, const engine::Vector3& pos,
                                           float difference);
    static void CompareAndSetSizeDelta(engine::ui::RectTransform& toSet, engine::Vector2 size,
                                       float difference);
    // The span only views the caller's array, which must stay alive during the call. Its elements
    // are constant pointers: the list cannot be changed through it, the children can.
    static void SetParent(engine::Transform* parent, bool keepRotation,
                          std::span<engine::ui::RectTransform* const> children);
    static void SetParent(engine::Transform* parent, std::span<engine::Transform* const> children);
    // The id of the named text colour nearest to `color` within `threshold` per channel; 1 (no
    // named colour) when none is that close.
    static int GetNearestColorType(const engine::Color& color, float threshold);
    // Nothing for a missing image.
    static void SetImageAlpha(engine::ui::Graphic* image, float alpha);
    // Re-applies the text styles below the object (inactive ones included); nothing for none.
    static void ReloadFontStyle(engine::GameObject* gameObject);

    // --- geometry (out results through references)
    static void GetPointToLineDistAndSubpoint(engine::Vector2 point, engine::Vector2 lineStart,
                                              engine::Vector2 lineEnd, engine::Vector2& subPoint,
                                              float& dist);
    static void GetPointToSegmentNearestPointAndDist(engine::Vector2 point, engine::Vector2 lineStart,
                                                     engine::Vector2 lineEnd, engine::Vector2& subPoint,
                                                     float& dist);
    // Ends with the same result as GetPointToSegmentNearestPointAndDist: the arguments go on
    // unchanged and nothing here compares or fixes y. A change to that function changes this one
    // too.
    static void GetPointToSegmentNearestPointAndDistWithSameY(engine::Vector2 point,
                                                              engine::Vector2 lineStart,
                                                              engine::Vector2 lineEnd,
                                                              engine::Vector2& subPoint, float& dist) {
        KESTROW_PATCHABLE_STATIC(UIHelper, GetPointToSegmentNearestPointAndDistWithSameY, point, lineStart,
                                 lineEnd, subPoint, dist);
        GetPointToSegmentNearestPointAndDist(point, lineStart, lineEnd, subPoint, dist);
    }
    // Only subPoint and dist can carry results back: the point is a copy and the list is
    // read-only.
    static void GetPointToPointLinesNearestPointAndDist(engine::Vector2 point,
                                                        std::span<const engine::Vector2> rectSubPoint,
                                                        engine::Vector2& subPoint, float& dist);
    static void GetPointToRectSidesNearestPointAndDist(engine::Vector2 point, const TRect& rect,
                                                       engine::Vector2& subPoint, float& dist);
    static void GetLinePointWithY(engine::Vector2 lineStart, engine::Vector2 lineEnd, engine::Vector2 point,
                                  engine::Vector2& outSubPoint, float& outDist);
    static void GetPointToPointLinesAndDistWithSameY(engine::Vector2 point,
                                                     std::span<const engine::Vector2> allPoints, float yMin,
                                                     float yMax, engine::Vector2& subPoint, float& dist);
    static void GetPointToCircleNearestPointAndDist(engine::Vector2 point, const TCircle& circle,
                                                    engine::Vector2& outPoint, float& dist);
    static engine::Vector3 GetPosToLineProjectPos(const engine::Vector3& pos, const engine::Vector3& line1,
                                                  const engine::Vector3& line2);
    static engine::Vector3 GetNearstPointInLine(const engine::Vector3& start, const engine::Vector3& end,
                                                const engine::Vector3& targetPoint, float& factor,
                                                int needExtend);
    static bool TwoLineCrossPoint(const engine::Vector3& start0, const engine::Vector3& end0,
                                  const engine::Vector3& start1, const engine::Vector3& end1,
                                  engine::Vector3& result);
    static bool IsPointInsideEllipse(engine::Vector2 p1, const TRect& rect1);
    static bool IsTwoEllipseCollisionSimple(const TRect& rect1, const TRect& rect2);
    static bool IsTwoEllipseCollisionSimple(engine::Vector2 p1, engine::Vector2 s1, engine::Vector2 p2,
                                            engine::Vector2 s2);
    static bool IsTwoEllipseCollision(engine::Vector2 p1, engine::Vector2 s1, engine::Vector2 p2,
                                      engine::Vector2 s2);
    static float GetTwoLineOverLapLength(float aMin, float aMax, float bMin, float bMax);
    static TRect GetRect(engine::Vector2 from, engine::Vector2 to);
    // u and v uniform in [0, 1].
    static engine::Vector2 RandomCirclePoint(const TCircle& circle, float u, float v);
    static float LerpLimit(float from, float to, float t, float maxDiff);
    // Throws std::invalid_argument on lists of different length or keys out of order.
    static float LerpArray(float key, std::span<const float> keyList, std::span<const float> valueList);

protected:
    static engine::Camera* BattleCamera();
    static engine::Transform* UIRootTransform();
};

}  // namespace kestrow::app
