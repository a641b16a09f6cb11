/*
 * Draws the preview of a throw and keeps the caution marks of enemies in step with it. Init stores
 * the rows and requests the two templates; until both a sphere and a line renderer have arrived,
 * Update draws nothing. In a shown frame DrawParabola derives start and velocity from the camera,
 * samples the path and moves the sphere to its end. UpdateCautionEffect then measures from the
 * sphere's position, so the drawing has to come first. The path functions are static and touch no
 * member, so a throw can be predicted without a preview.
 */
#include "battle/combat/GrenadeTrackLine.h"

#include <algorithm>
#include <cmath>

#include "battle/combat/NavMeshHelper.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/Physics.h"
#include "framework/pool/ListPool.h"

namespace kestrow::battle {

using engine::Quaternion;
using engine::Vector3;
namespace physics = engine::physics;

namespace {

// Multiplied by the row's gravityFactor wherever it is used. SampleDistances and the height
// formulas must share it, or the estimated apex would no longer match the curve.
constexpr float kTrackGravity = 9.81f;

// Euler angles wrap around, while ThrowSpeed tells up from down by the sign: 350 becomes -10, an
// upward aim, and 30 stays 30.
float TrackPitch(float eulerX) {
    if (eulerX > 180.0f) {
        return eulerX - 360.0f;
    }
    if (eulerX <= -180.0f) {
        return eulerX + 360.0f;
    }
    return eulerX;
}

}  // namespace

// --- the path ---

void GrenadeTrackLine::SampleDistances(float horizontalSpeed, float verticalSpeed,
                                       const config::TableMotion& tableMotion, std::vector<float>& out) {
    out.clear();
    // Every list starts with this sample, so the path has at least one point even when no other
    // distance is added.
    out.push_back(0.5f);
    if (tableMotion.type == 1) {
        // Motion type 1 ignores the speeds: whole steps up to 200 after the 0.5, and no widening
        // tail.
        for (int s = 1; s <= static_cast<int>(m_maxLengthType1); ++s) {
            out.push_back(static_cast<float>(s));
        }
        return;
    }
    // Horizontal distance at which the rise ends: speeds 10 across and 9.81 up with factor 1 give
    // 10. A zero factor gives an infinity with the sign of the vertical speed, or NaN when the
    // product is zero too; NaN fails both range tests and the loop condition below, leaving just
    // 0.5 before the tail.
    const float apex = horizontalSpeed * verticalSpeed / (tableMotion.gravityFactor * kTrackGravity);
    if (apex < 0.0f) {
        out.insert(out.end(), {1.0f, 2.0f, 3.0f});
    } else if (apex >= 0.0f && apex < 5.0f) {
        // An apex below 5 is back at throw height before 10, so nine whole steps and the tail's
        // first one cover the arc.
        for (int s = 1; s <= 9; ++s) {
            out.push_back(static_cast<float>(s));
        }
    } else {
        // Without gravity there is no apex (an infinite one): the samples stop at the cap.
        for (int s = 1; static_cast<float>(s) < 2.0f * apex && s <= kMaxSamplesWithoutApex; ++s) {
            // Twice the apex is where the curve returns to throw height: an apex of 10 gives the
            // samples 1 to 19.
            out.push_back(static_cast<float>(s));
        }
    }
    // The landing place may lie far below the throw, so steps widening from 1 to 10 extend the
    // reach by 55. A downward throw continues after 3 with 4, 6, 9 and so on up to 58.
    for (int step = 1; step <= 10; ++step) {
        out.push_back(out.back() + static_cast<float>(step));
    }
}

void GrenadeTrackLine::CalculateParabolaPath(const Vector3& throwPosition, const Vector3& velocityVector,
                                             const config::TableMotion& tableMotion,
                                             std::vector<Vector3>& out, bool& hasCollision) {
    out.clear();
    hasCollision = false;
    const Vector3 hv(velocityVector.x, 0.0f, velocityVector.z);
    const float hs = hv.magnitude();
    const Vector3 dir = hv.normalized();
    framework::PooledList<float> samples;
    SampleDistances(hs, velocityVector.y, tableMotion, *samples);
    // Distance gives time, and time gives height: with speeds 10 across and 5 up and factor 1, s =
    // 10 means t = 1 and a height of 5 - 4.905 = 0.095 above the throw. Without horizontal speed t
    // is held at 0 to avoid the division.
    auto pointAt = [&](float s) {
        const float t = hs > 0.0f ? s / hs : 0.0f;
        const float height = velocityVector.y * t - 0.5f * kTrackGravity * tableMotion.gravityFactor * t * t;
        return throwPosition + Vector3(s * dir.x, height, s * dir.z);
    };
    physics::RaycastHit hit;
    Vector3 previous = throwPosition;
    for (const float s : *samples) {
        const Vector3 point = pointAt(s);
        // Each segment is tested from the previous point, so an obstacle between two samples is
        // found as well. The hit point replaces the sample and ends the path.
        if (physics::Physics::Linecast(previous, point, hit, collisionMask,
                                       physics::QueryTriggerInteraction::Ignore)) {
            out.push_back(hit.point);
            hasCollision = true;
            break;
        }
        out.push_back(point);
        previous = point;
    }
    // A path cut in its first segment is a single point, with nothing to re-space or smooth.
    if (out.size() > 1) {
        NavMeshHelper::GetEqualLengthPath(out);
        NavMeshHelper::GetSmoothPath(out, smoothFactor);
    }
}

// Same height formula as the path, for one distance. The result is an offset from the throw
// height, not a world height, and is 0 when velocityX is 0.
float GrenadeTrackLine::GetCoordinateY(const config::TableMotion& tableMotion, float velocityX,
                                       float velocityY, float coordinateX) {
    const float t = velocityX != 0.0f ? coordinateX / velocityX : 0.0f;
    return velocityY * t - 0.5f * kTrackGravity * tableMotion.gravityFactor * t * t;
}

// Blends from throwSpeed towards the maximum for the side aimed at, by the pitch's share of that
// side's limit angle. With throwSpeed 10, maxThrowSpeedUp 20 and maxAngleUp 60, a pitch of -30
// gives 15. A limit angle of 0 leaves plain throwSpeed.
float GrenadeTrackLine::ThrowSpeed(const config::TableMotion& tableMotion, float pitch) {
    if (pitch < 0.0f) {
        const float share = tableMotion.maxAngleUp != 0.0f ? std::fabs(pitch / tableMotion.maxAngleUp) : 0.0f;
        return engine::Mathf::Lerp(tableMotion.throwSpeed, tableMotion.maxThrowSpeedUp, share);
    }
    const float share = tableMotion.maxAngleDown != 0.0f ? pitch / tableMotion.maxAngleDown : 0.0f;
    return engine::Mathf::Lerp(tableMotion.throwSpeed, tableMotion.maxThrowSpeedDown, share);
}

// --- set-up, show and hide ---

void GrenadeTrackLine::Init(int summonedID) {
    const auto summoned = config::TableSummoned::Get(summonedID);
    if (!summoned || summoned->traceLineType == 0) {
        m_showTrakLine = false;
        return;
    }
    const auto motion = config::TableMotion::Get(summoned->motionId);
    if (!motion) {
        m_showTrakLine = false;
        return;
    }
    Init(*summoned, *motion);
}

void GrenadeTrackLine::Init(const config::TableSummoned& summoned, const config::TableMotion& motion) {
    m_showTrakLine = summoned.traceLineType != 0;
    if (!m_showTrakLine) {
        return;
    }
    // The rows are stored before any request and before the loading check, because OnSphere sizes
    // the sphere from m_tableSummoned and an answer may arrive at any time after this.
    m_tableSummoned = summoned;
    m_tableMotion = motion;
    if (m_world == nullptr || m_loading) {
        return;
    }
    // The callbacks hold a raw this, so they check the watch before touching a member. An instance
    // that arrives after the component is gone is destroyed there, since nothing would own it.
    const framework::LifetimeWatch alive = m_alive.Watch();
    if (!isWarnSphereInited) {
        m_loading = true;
        m_world->LoadTemplate(k_sphereResPath, [this, alive](engine::GameObject* sphere) {
            if (alive.Expired()) {
                if (sphere != nullptr) {
                    engine::Object::Destroy(sphere);
                }
                return;
            }
            OnSphere(sphere);
        });
    }
    if (!isTrackLineInited) {
        m_loading = true;
        m_world->LoadTemplate(k_lineResPath, [this, alive](engine::GameObject* line) {
            if (alive.Expired()) {
                if (line != nullptr) {
                    engine::Object::Destroy(line);
                }
                return;
            }
            OnLine(line);
        });
    }
}

void GrenadeTrackLine::OnSphere(engine::GameObject* sphere) {
    m_loading = !isTrackLineInited;
    if (sphere == nullptr || !m_tableSummoned) {
        return;
    }
    m_sphere = engine::Handle<engine::GameObject>(sphere);
    float alpha = m_sphereAlphaType1;
    float scale = 0.0f;
    // Type 1 gets a landing mark of fixed size, 0.95 * 0.2 = 0.19. Other types show the work area:
    // a workRadius of 4 gives m_explosionRadius 3.8, which the caution test compares with, and a
    // scale of 7.6, the diameter.
    if (m_tableSummoned->traceLineType == 1) {
        m_explosionRadius = m_assistSphereScaleFactor * m_sphereRadiusType1;
        scale = m_explosionRadius;
    } else {
        m_explosionRadius = m_tableSummoned->workRadius * m_assistSphereScaleFactor;
        scale = 2.0f * m_explosionRadius;
        alpha = m_sphereAlphaType2;
    }
    sphere->transform().SetLocalScale(Vector3::one() * scale);
    block.SetColor("_TintColor", engine::Color(1.0f, 1.0f, 1.0f, alpha));
    if (auto* renderer = sphere->GetComponentInChildren<engine::rendering::Renderer>(true)) {
        renderer->SetPropertyBlock(block);
    }
    sphere->SetActive(false);
    isWarnSphereInited = true;
    // A preview requested during loading keeps isStart_ and appears by itself once both templates
    // are in.
    if (!isStart_) {
        Hide();
    }
}

void GrenadeTrackLine::OnLine(engine::GameObject* line) {
    m_loading = !isWarnSphereInited;
    if (line == nullptr) {
        return;
    }
    m_lineObject = engine::Handle<engine::GameObject>(line);
    m_renderer = engine::Handle<engine::rendering::LineRenderer>(
        line->GetComponentInChildren<engine::rendering::LineRenderer>(true));
    // An instance without a LineRenderer counts as not loaded: isInited() stays false and nothing
    // is drawn.
    isTrackLineInited = m_renderer.Get() != nullptr;
    if (isTrackLineInited && !isStart_) {
        Hide();
    }
}

void GrenadeTrackLine::SetStart(bool start) {
    if (start) {
        ShowTrackLine();
    } else {
        HideTrackLine(0.0f);
    }
}

// A positive delay only arms the countdown, and the preview keeps drawing until Update runs it
// out. Zero or less hides at once and cancels a pending countdown. Before both templates are in,
// only the show request is withdrawn.
void GrenadeTrackLine::HideTrackLine(float delay) {
    if (!isInited()) {
        isStart_ = false;
        return;
    }
    if (!m_showTrakLine) {
        return;
    }
    if (delay <= 0.0f) {
        m_hideIn = -1.0f;
        Hide();
    } else {
        m_hideIn = delay;
    }
}

// Turns the marks off but leaves the ids listed; SwitchOffCautions empties the list from the next
// Update that finds the preview off.
void GrenadeTrackLine::Hide() {
    isStart_ = false;
    if (auto* line = m_renderer.Get()) {
        line->SetPositionCount(0);
    }
    if (auto* sphere = m_sphere.Get()) {
        sphere->SetActive(false);
    }
    if (m_world != nullptr) {
        for (const int id : m_lastCautionIds) {
            if (m_world->HasPlayer(id)) {
                m_world->ShowCaution(id, false);
            }
        }
    }
}

void GrenadeTrackLine::SwitchOffCautions() {
    if (m_world != nullptr) {
        for (const int id : m_lastCautionIds) {
            if (m_world->HasPlayer(id)) {
                m_world->ShowCaution(id, false);
            }
        }
    }
    m_lastCautionIds.clear();
}

// --- each frame ---

void GrenadeTrackLine::Update() {
    // The countdown runs before the drawing, so the frame in which it expires no longer draws the
    // path.
    if (m_hideIn >= 0.0f) {
        m_hideIn -= engine::Time::deltaTime();
        if (m_hideIn <= 0.0f) {
            m_hideIn = -1.0f;
            Hide();
        }
    }
    if (isStart_ && m_showTrakLine && isInited()) {
        DrawParabola();
        UpdateCautionEffect();
    } else if (hasShowWarnEffect) {
        // Clearing the flag makes this a one-time clean-up after the last frame that handled
        // marks.
        hasShowWarnEffect = false;
        SwitchOffCautions();
    }
}

void GrenadeTrackLine::DrawParabola() {
    if (m_world == nullptr || !m_tableMotion || !m_tableSummoned) {
        return;
    }
    engine::Camera* camera = m_world->MainCamera();
    bool squat = false;
    const engine::Transform* body = m_world->LocalPlayerBody(squat);
    engine::rendering::LineRenderer* line = m_renderer.Get();
    engine::GameObject* sphere = m_sphere.Get();
    if (camera == nullptr || body == nullptr || line == nullptr || sphere == nullptr) {
        return;
    }
    const engine::Transform& eye = camera->transform();
    Vector3 start = body->TransformPoint(squat ? m_tableSummoned->createPosOffsetForSquat
                                               : m_tableSummoned->createPosOffset);
    const Vector3 d = (start - eye.position()).normalized();
    physics::RaycastHit hit;
    // If something stands between the camera and the throw point, the path starts 0.22 before it
    // instead of behind it: an obstacle met at 2.0 along the line puts the start at 1.78.
    if (physics::Physics::Linecast(eye.position(), start + kStartClearance * d, hit, collisionMask,
                                   physics::QueryTriggerInteraction::Ignore)) {
        start = hit.point - kStartClearance * d;
    }
    // Multiplied on the right, the throw angle tilts about the camera's own right axis whatever
    // its heading. Both the speed and the direction come from this tilted aim.
    const Quaternion aim =
        eye.rotation() * Quaternion::AngleAxis(m_tableMotion->throwAngle, Vector3::right());
    const float speed = ThrowSpeed(*m_tableMotion, TrackPitch(aim.eulerAngles().x));
    const Vector3 velocity = (aim * Vector3::forward()) * speed;
    bool hasCollision = false;
    CalculateParabolaPath(start, velocity, *m_tableMotion, m_path, hasCollision);
    const Vector3 last = m_path.back();
    // The far end widens with the horizontal reach: up to 10 it is 0.1, at 20 it is 0.2, and from
    // 30 on it stays 0.3.
    const float w = engine::Mathf::Clamp(
        Vector3(last.x - start.x, 0.0f, last.z - start.z).magnitude() / 10.0f, 1.0f, 3.0f);
    line->SetPositions(m_path);
    line->startWidth = 0.1f;
    line->endWidth = 0.1f * w;
    sphere->transform().SetPosition(last);
    m_landPosition = last;
    // The fixed-size mark is shown only where the path really met something, so this is decided
    // anew each frame. The area sphere stays on even at an open end.
    if (m_tableSummoned->traceLineType == 1) {
        sphere->SetActive(hasCollision && m_path.size() >= 2);
    } else if (!sphere->activeSelf()) {
        sphere->SetActive(true);
    }
}

// Compares the last frame's ids with this frame's and switches only the differences: with 3 and 5
// before and 5 and 7 now, 7 goes on, 3 goes off and 5 is left alone.
void GrenadeTrackLine::UpdateCautionEffect() {
    if (m_world == nullptr || !m_tableSummoned || m_tableSummoned->traceLineType == 1) {
        return;
    }
    const engine::GameObject* sphere = m_sphere.Get();
    if (sphere == nullptr) {
        return;
    }
    hasShowWarnEffect = true;
    m_previousCautionIds.clear();
    // Players who are gone drop out here, so the last loop does not address them.
    for (const int id : m_lastCautionIds) {
        if (m_world->HasPlayer(id)) {
            m_previousCautionIds.push_back(id);
        }
    }
    m_lastCautionIds.clear();
    const Vector3 centre = sphere->transform().position();
    m_world->ForEachEnemy([this, &centre](int id, const Vector3& position) {
        if (Vector3::Distance(position, centre) > m_explosionRadius) {
            return;
        }
        m_lastCautionIds.push_back(id);
        if (std::find(m_previousCautionIds.begin(), m_previousCautionIds.end(), id) ==
            m_previousCautionIds.end()) {
            m_world->ShowCaution(id, true);
        }
    });
    // An enemy that died is no longer visited above, so it loses its mark here just like one that
    // walked out.
    for (const int id : m_previousCautionIds) {
        if (std::find(m_lastCautionIds.begin(), m_lastCautionIds.end(), id) == m_lastCautionIds.end()) {
            m_world->ShowCaution(id, false);
        }
    }
}

}  // namespace kestrow::battle
