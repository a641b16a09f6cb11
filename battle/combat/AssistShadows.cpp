/*
 * Finds a spot where a summoned item may be put down and shows the result on a preview object.
 * UpdateAssistShadow drives it: GetItemInstallPosition supplies an answer, the preview is moved
 * there, and colour, visibility or a line shows the outcome. The ground variants pose the real
 * item model at a candidate spot before testing its feet, so these checks move the model as a side
 * effect. Init has to run before the first update, since it stores the handles, limits and
 * renderers, while line and area templates arrive through callbacks. AssistShadowMaker picks the
 * variant and passes one object as both preview and item.
 */
#include "battle/combat/AssistShadows.h"

#include <algorithm>
#include <cmath>

#include "engine/Transform.h"
#include "engine/physics/Collider.h"

namespace kestrow::battle {

using engine::Quaternion;
using engine::Vector3;
namespace physics = engine::physics;
namespace rendering = engine::rendering;

namespace {

// Length of the downward ground rays. It has to stay above the 90 units CheckFootCanPlace climbs
// first: from 90 above a foot, a ray of 100 still reaches 10 below it.
constexpr float kShadowProbeDown = 100.0f;
constexpr float kShadowAlpha = 0.4f;
// A slope of exactly a limit comes out of float normals a little off it either way: limits are
// judged to a thousandth of a degree.
constexpr float kShadowAngleSlack = 1e-3f;

// The first node of that name under `root`, at any depth.
const engine::Transform* FindShadowNode(const engine::Transform& root, std::string_view name) {
    // The search is depth first and leaves out `root` itself. With duplicate names, a node deep
    // under the first child is found before a direct second child.
    for (int i = 0; i < root.childCount(); ++i) {
        const engine::Transform& child = root.GetChild(i);
        if (child.gameObject().name() == name) {
            return &child;
        }
        if (const engine::Transform* found = FindShadowNode(child, name)) {
            return found;
        }
    }
    return nullptr;
}

// The hit collider sits on `object` or below it.
bool ShadowHitBelongsTo(const physics::RaycastHit& hit, const engine::GameObject* object) {
    // Callers pass Handle::Get() straight in, so an emptied handle arrives as null and counts as
    // no match. A hit without a transform also ends as false, because the loop below never starts.
    if (object == nullptr) {
        return false;
    }
    for (const engine::Transform* t = hit.transform(); t != nullptr; t = t->parent()) {
        if (&t->gameObject() == object) {
            return true;
        }
    }
    return false;
}

// Gathers the renderers that show the placement answer, inactive ones included. Line renderers are
// left out so that tinting or disabling the model does not touch a guide line hanging under it.
// Handles are kept instead of pointers, and users call Get() each time because a renderer may be
// gone by then.
std::vector<engine::Handle<rendering::Renderer>> ShadowRenderers(engine::GameObject& object) {
    std::vector<engine::Handle<rendering::Renderer>> found;
    for (rendering::Renderer* renderer : object.GetComponentsInChildren<rendering::Renderer>(true)) {
        if (dynamic_cast<rendering::LineRenderer*>(renderer) == nullptr) {
            found.emplace_back(renderer);
        }
    }
    return found;
}

// Moves the actual model, not a copy. Anything that reads the model's transform or its child nodes
// for a candidate spot, such as FeetCanPlace, has to run after this, or it would measure the
// previous pose.
void FaceShadowTo(engine::Transform& model, const Vector3& point, const Vector3& normal,
                  const Vector3& forward) {
    model.SetPosition(point);
    model.SetUp(normal);
    model.SetForward(forward);
}

}  // namespace

// --- shared ---

void AssistShadowBase::Init(engine::GameObject& preview, engine::GameObject& itemObject) {
    shadow = engine::Handle<engine::GameObject>(&preview);
    item = engine::Handle<engine::GameObject>(&itemObject);
    // The preview jumps from spot to spot as the aim moves; with the trail left on, each jump
    // would draw a streak.
    if (auto* trail = preview.GetComponentInChildren<rendering::TrailRenderer>(true)) {
        trail->SetEnabled(false);
    }
}

// Gives a player only when its body is set, so callers that get a value can use body without a
// further null check. Unset services and an unset localPlayer callback both read as "no player".
std::optional<PlacementPlayer> AssistShadowBase::Player() const {
    if (!m_services || !m_services->localPlayer) {
        return std::nullopt;
    }
    auto player = m_services->localPlayer();
    if (player && player->body == nullptr) {
        return std::nullopt;
    }
    return player;
}

// The answer for "no spot": canPlace keeps its default, and the pose is that of the player's body,
// so the preview has somewhere to stand. Without a player the pose keeps its defaults too.
PlacePositionInfo AssistShadowBase::Refused(const std::optional<PlacementPlayer>& player) const {
    PlacePositionInfo info;
    if (player) {
        info.position = player->body->position();
        info.rotateion = player->body->rotation();
    }
    return info;
}

// Loads the guide line template into the two handles, unless the slot already holds a live object.
// The callback writes to `slot` and `renderer` by reference, so both must be members that live as
// long as the shadow owning m_alive.
void AssistShadowBase::LoadLine(engine::Handle<engine::GameObject>& slot,
                                engine::Handle<rendering::LineRenderer>& renderer) {
    if (slot.Get() != nullptr || !m_services || !m_services->loadTemplate) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_services->loadTemplate(kLinePath, [alive, &slot, &renderer](engine::GameObject* line) {
        // The load can finish after the shadow is gone. The references are dead then and must not
        // be touched, and nobody else would take the new object, so it is destroyed here.
        if (alive.expired()) {
            if (line != nullptr) {
                engine::Object::Destroy(line);
            }
            return;
        }
        if (line == nullptr) {
            return;
        }
        slot = engine::Handle<engine::GameObject>(line);
        renderer = engine::Handle<rendering::LineRenderer>(
            line->GetComponentInChildren<rendering::LineRenderer>(true));
        // Loaded lines start hidden; an update shows them once there are points to draw.
        line->SetActive(false);
    });
}

// Tints the renderers green for a valid spot and red for a refused one, both at kShadowAlpha. The
// colour goes through a property block, which overrides it per renderer and leaves shared
// materials unchanged.
void AssistShadowBase::Colour(const std::vector<engine::Handle<rendering::Renderer>>& renderers,
                              rendering::MaterialPropertyBlock& block, bool canPlace) {
    block.SetColor("_Color", canPlace ? engine::Color(0.0f, 1.0f, 0.0f, kShadowAlpha)
                                      : engine::Color(1.0f, 0.0f, 0.0f, kShadowAlpha));
    for (const auto& handle : renderers) {
        if (rendering::Renderer* renderer = handle.Get()) {
            renderer->SetPropertyBlock(block);
        }
    }
}

// Accepts null, so callers can pass a handle's Get() unchecked. SetActive is called only on a real
// change, since updates ask for the same state over and over.
void AssistShadowBase::ShowLine(rendering::LineRenderer* line, bool show) {
    if (line != nullptr && line->gameObject().activeSelf() != show) {
        line->gameObject().SetActive(show);
    }
}

// --- on the ground ---

void AssistShadowOnGround::Init(engine::GameObject& preview, engine::GameObject& itemObject, float height,
                                float angle, float heightDifferent) {
    AssistShadowBase::Init(preview, itemObject);
    maxPlaceHeight = height;
    maxPlaceAngle = angle;
    maxPlaceHeightDifferent = heightDifferent;
}

// Accepts ground on layers 0, 4 and 8. The rays return their nearest hit, so an object on another
// layer refuses the spot; the ground beneath it is not looked for.
bool AssistShadowOnGround::OnEnvironment(const physics::RaycastHit& hit) {
    const engine::Transform* t = hit.transform();
    if (t == nullptr) {
        return false;
    }
    const int layer = t->gameObject().layer();
    return layer == 0 || layer == 4 || layer == 8;
}

// Measures the gap between a foot and the ground along the surface normal. The ray first climbs
// from the foot to whatever covers it, or 90 units, then comes back down to find the surface. The
// distance has no sign, so a foot sunk 0.5 deep counts like one hanging 0.5 high: with
// heightDifferent 0.3 both are refused, while a gap of exactly 0.3 passes.
bool AssistShadowOnGround::CheckFootCanPlace(const Vector3& footPosition, const Vector3& footPositionNormal,
                                             float heightDifferent) const {
    physics::RaycastHit hit;
    const Vector3 top = physics::Physics::Raycast(footPosition, footPositionNormal, hit, 90.0f, CanHit)
                            ? hit.point
                            : footPosition + footPositionNormal * 90.0f;
    if (!physics::Physics::Raycast(top, -footPositionNormal, hit, kShadowProbeDown, CanHit)) {
        return false;
    }
    return OnEnvironment(hit) && Vector3::Distance(hit.point, footPosition) <= heightDifferent;
}

// Requires each named node found in the model to stand on ground. Names the model lacks are
// skipped, so a model with none of them passes. The feet are read at their current world position,
// which is why the model must already be posed at the candidate spot.
bool AssistShadowOnGround::FeetCanPlace(engine::GameObject& itemModel,
                                        const std::array<const char*, 5>& names, const Vector3& normal,
                                        float heightDifferent) const {
    for (const char* name : names) {
        if (const engine::Transform* foot = FindShadowNode(itemModel.transform(), name)) {
            if (!CheckFootCanPlace(foot->position(), normal, heightDifferent)) {
                return false;
            }
        }
    }
    return true;
}

// --- the turret ---

void FixedPositionTypeAssistShadow::Init(data::battle::ESummoned summonedType, engine::GameObject& preview,
                                         engine::GameObject& itemObject, const Vector3& installOffset,
                                         float height, float angle, float heightDifferent) {
    AssistShadowOnGround::Init(preview, itemObject, height, angle, heightDifferent);
    m_installOffset = installOffset;
    m_summonedType = summonedType;
    m_shown = true;
    // The first answer is worked out inside Init, so placePositionInfo is usable as soon as Init
    // returns. The offset and limits must be stored before this call, because the search reads
    // them.
    UpdateAssistShadow();
    m_renderers = ShadowRenderers(itemObject);
    // The renderers were not known at the first answer: they show it now.
    m_shown = true;
    SetCanPlaceEffect(placePositionInfo.canPlace);
    // This variant shows its answer by switching renderers on and off and does not call Colour, so
    // a camp colour set once here is not overwritten by later updates.
    if (m_summonedType == data::battle::ESummoned::BatteryRobot) {
        rendering::MaterialPropertyBlock camp;
        camp.SetColor("_CampColor", services().friendRobotColor);
        for (const auto& handle : m_renderers) {
            if (rendering::Renderer* renderer = handle.Get()) {
                renderer->SetPropertyBlock(camp);
            }
        }
    }
}

// Picks the height from which the ground is searched. The ray climbs from just above `p`; under a
// ceiling the start is 0.1 below it, otherwise it is the far end of the climb. Starting any higher
// indoors would let the downward ray land on the roof or the floor above.
Vector3 FixedPositionTypeAssistShadow::DropPoint(const Vector3& p) {
    physics::RaycastHit hit;
    if (physics::Physics::Raycast(p + Vector3::up() * 0.1f, Vector3::up(), hit, kCeilingProbe, Environment)) {
        return hit.point - Vector3::up() * 0.1f;
    }
    return p + Vector3::up() * (kCeilingProbe + 0.1f);
}

PlacePositionInfo FixedPositionTypeAssistShadow::GetItemInstallPosition() {
    const auto player = Player();
    engine::GameObject* model = item.Get();
    if (!player || model == nullptr) {
        return Refused(player);
    }
    const engine::Transform& body = *player->body;
    // The facing is set before any test, so a spot refused on height or slope alone still reports
    // a rotation that follows the player.
    model->transform().SetForward(body.forward());
    PlacePositionInfo answer = Refused(player);
    const Vector3 p = body.TransformPoint(m_installOffset);
    physics::RaycastHit hit;
    if (physics::Physics::Raycast(DropPoint(p), Vector3::down(), hit, kShadowProbeDown, CanHit) &&
        OnEnvironment(hit)) {
        answer.position = hit.point;
        // Cheap tests come first, so a failed height or slope skips the physics queries. The hit
        // lies straight below the start point, so its distance to `p` is a pure height difference.
        // The slope limit is exclusive here: with a limit of 30, a slope of 30 is refused, since
        // it must stay under 29.999.
        answer.canPlace = Vector3::Distance(hit.point, p) < maxPlaceHeight &&
                          Vector3::Angle(Vector3::up(), hit.normal) < maxPlaceAngle - kShadowAngleSlack &&
                          IsPlacePositionValid(*model, hit.point, hit.normal, maxPlaceHeightDifferent);
        // Read after the checks, because IsPlacePositionValid may have just posed the model on the
        // surface.
        answer.rotateion = model->transform().rotation();
    }
    return answer;
}

bool FixedPositionTypeAssistShadow::IsPlacePositionValid(engine::GameObject& itemModel, const Vector3& point,
                                                         const Vector3& normal, float heightDifferent) const {
    const auto player = Player();
    if (!player) {
        return false;
    }
    engine::Transform& model = itemModel.transform();
    // The model stands where it is tested: the box below is the one it would have there.
    FaceShadowTo(model, point, normal, player->body->forward());
    if (const auto* box = itemModel.GetComponent<physics::BoxCollider>()) {
        const Vector3 up = model.up();
        // Lifts the bottom of the box by heightDifferent and keeps its top, so small bumps that
        // the feet tolerate do not count as collisions. With a height of 2 and heightDifferent
        // 0.4, the half height goes from 1 to 0.8 and the centre rises 0.2: the bottom moves from
        // -1 to -0.6, the top stays at 1.
        const Vector3 centre = model.TransformPoint(box->center) + up * (heightDifferent * 0.5f);
        Vector3 half = Vector3::Scale(box->size, model.lossyScale()) * 0.5f;
        // A mirrored parent gives a negative scale, and half extents must not be negative. A box
        // lower than heightDifferent is flattened to zero height for the same reason.
        half.x = std::fabs(half.x);
        half.z = std::fabs(half.z);
        half.y = std::max(std::fabs(half.y) - heightDifferent * 0.5f, 0.0f);
        if (physics::Physics::CheckBox(centre, half, model.rotation(), Environment,
                                       physics::QueryTriggerInteraction::Ignore)) {
            return false;
        }
    }
    physics::RaycastHit hit;
    // The spot must be in plain view of the player's right hand. The line ends 0.05 off the
    // surface; ending on it could make the ground itself count as the obstacle.
    if (physics::Physics::Linecast(player->rightHandPosition, point + normal * 0.05f, hit, Environment)) {
        return false;
    }
    return FeetCanPlace(itemModel, kFootNames, normal, heightDifferent);
}

// The search may leave the model in a trial pose. When preview and item are the same object, the
// final placement below overrides that pose, so it has to come after the search.
void FixedPositionTypeAssistShadow::UpdateAssistShadow() {
    placePositionInfo = GetItemInstallPosition();
    if (engine::GameObject* preview = shadow.Get()) {
        preview->transform().SetPositionAndRotation(placePositionInfo.position, placePositionInfo.rotateion);
    }
    SetCanPlaceEffect(placePositionInfo.canPlace);
}

// Switches the renderers only when the answer changes. m_shown holds the last state applied, so
// code that replaces m_renderers has to reset it as Init does, or the new renderers keep a stale
// state.
void FixedPositionTypeAssistShadow::SetCanPlaceEffect(bool canPlace) {
    if (canPlace == m_shown) {
        return;
    }
    m_shown = canPlace;
    for (const auto& handle : m_renderers) {
        if (rendering::Renderer* renderer = handle.Get()) {
            renderer->SetEnabled(canPlace);
        }
    }
}

void FixedPositionTypeAssistShadow::Reset() {
    if (engine::GameObject* preview = shadow.Get()) {
        preview->SetActive(false);
    }
    if (engine::GameObject* model = item.Get()) {
        model->SetActive(false);
    }
}

// --- along the aim ---

void CheckLengthAssistShadow::Init(float checkLength, engine::GameObject& preview,
                                   engine::GameObject& itemObject, float height, float angle,
                                   float heightDifferent) {
    AssistShadowOnGround::Init(preview, itemObject, height, angle, heightDifferent);
    m_checkLength = checkLength;
    m_renderers = ShadowRenderers(itemObject);
}

// Distances by which the search pulls back towards the player, none longer than the check length.
// A checkLength of 1.2 gives 0.1, 0.5, 1.0, 1.2, 1.2, 1.2.
std::array<float, 6> CheckLengthAssistShadow::StepBacks(float checkLength) {
    constexpr std::array<float, 6> kSteps = {0.1f, 0.5f, 1.0f, 1.5f, 2.0f, 2.5f};
    std::array<float, 6> steps{};
    for (std::size_t i = 0; i < steps.size(); ++i) {
        steps[i] = std::min(checkLength, kSteps[i]);
    }
    return steps;
}

// Tests slope, then height against the player, then the feet. The slope limit is inclusive here:
// with a limit of 30, anything up to 30.001 passes. The height limit is exclusive, and is skipped
// when there is no player. A pass leaves the model posed on the spot, and callers read its
// rotation from there.
bool CheckLengthAssistShadow::IsPlacePositionValid(engine::GameObject& itemModel, const Vector3& point,
                                                   const Vector3& normal, float heightDifferent,
                                                   float maxAngle) {
    const auto player = Player();
    if (Vector3::Angle(Vector3::up(), normal) > maxAngle + kShadowAngleSlack) {
        return false;
    }
    if (player && std::fabs(point.y - player->body->position().y) >= maxPlaceHeight) {
        return false;
    }
    FaceShadowTo(itemModel.transform(), point, normal,
                 player ? player->body->forward() : itemModel.transform().forward());
    return FeetCanPlace(itemModel, m_pointNames, normal, heightDifferent);
}

PlacePositionInfo CheckLengthAssistShadow::GetItemInstallPosition() {
    const auto player = Player();
    engine::GameObject* model = item.Get();
    const auto aim = services().crosshairRay ? services().crosshairRay() : std::nullopt;
    if (!player || model == nullptr || !aim) {
        return Refused(player);
    }
    model->transform().SetForward(player->body->forward());
    // The probe starts level with the player, not at the camera behind it.
    const engine::Ray ray(aim->GetPoint(Vector3::Distance(aim->origin, player->headPosition)),
                          aim->direction);
    physics::RaycastHit hit;
    Vector3 base = ray.GetPoint(m_checkLength);
    if (physics::Physics::Raycast(ray, hit, m_checkLength, Environment)) {
        if (IsPlacePositionValid(*model, hit.point, hit.normal, maxPlaceHeightDifferent, maxPlaceAngle)) {
            return {true, hit.point, model->transform().rotation()};
        }
        base = hit.point;
    }
    // Once the aimed point fails, the search walks back along the aim and drops a ray to the
    // ground at each stop. Each step starts from the previous stop, so the pulls add up: with a
    // long check length they are 0.1, 0.6, 1.6, 3.1, 5.1 and 7.6 in total. The first valid ground
    // wins, which favours spots near the aim.
    for (const float step : StepBacks(m_checkLength)) {
        base = base - ray.direction * step;
        physics::RaycastHit ground;
        if (physics::Physics::Raycast(base, Vector3::down(), ground, kShadowProbeDown, Environment) &&
            IsPlacePositionValid(*model, ground.point, ground.normal, maxPlaceHeightDifferent,
                                 maxPlaceAngle)) {
            return {true, ground.point, model->transform().rotation()};
        }
    }
    return Refused(player);
}

void CheckLengthAssistShadow::UpdateAssistShadow() {
    placePositionInfo = GetItemInstallPosition();
    if (engine::GameObject* preview = shadow.Get()) {
        // Placed after the search, because the trial poses may have moved this same object.
        preview->transform().SetPositionAndRotation(placePositionInfo.position, placePositionInfo.rotateion);
    }
    Colour(m_renderers, block, placePositionInfo.canPlace);
}

// --- the mine ---

void MineTypeAssistShadow::Init(float checkLength, const Vector3& createOffset, engine::GameObject& preview,
                                engine::GameObject& itemObject, float height, float angle,
                                float heightDifferent) {
    CheckLengthAssistShadow::Init(checkLength, preview, itemObject, height, angle, heightDifferent);
    m_createOffset = createOffset;
    m_parabola = ParabolaMove();
    LoadLine(m_lineObject, m_lineRender);
}

bool MineTypeAssistShadow::IsPlacePositionValid(engine::GameObject& itemModel, const Vector3& point,
                                                const Vector3& normal, float heightDifferent,
                                                float maxAngle) {
    // The base check goes first because it also moves the model to the candidate spot, and the
    // line test below has to see it there.
    if (!CheckLengthAssistShadow::IsPlacePositionValid(itemModel, point, normal, heightDifferent, maxAngle)) {
        return false;
    }
    const auto player = Player();
    if (!player) {
        return true;
    }
    physics::RaycastHit hit;
    if (!physics::Physics::Linecast(player->body->TransformPoint(m_createOffset), point + normal * 0.1f, hit,
                                    CanPlace)) {
        return true;
    }
    // The model and the preview may already stand at the target and block the line themselves.
    // Such a hit is no obstacle; a hit on anything else refuses the spot.
    return ShadowHitBelongsTo(hit, item.Get()) || ShadowHitBelongsTo(hit, shadow.Get());
}

void MineTypeAssistShadow::UpdateAssistShadow() {
    CheckLengthAssistShadow::UpdateAssistShadow();
    rendering::LineRenderer* line = m_lineRender.Get();
    const auto player = Player();
    if (line == nullptr || !player || player->dead || !placePositionInfo.canPlace) {
        ShowLine(line, false);
        return;
    }
    // Sets up the throw from the player's create offset to the accepted spot. The samples below
    // are taken at i / pathCount, which runs from 0 up to, but not including, 1.
    m_parabola.SetData(player->body->TransformPoint(m_createOffset), placePositionInfo.position,
                       Quaternion::identity(), Quaternion::identity(), 1.0f);
    m_linePoints.resize(pathCount);
    for (int i = 0; i < pathCount; ++i) {
        m_path[static_cast<std::size_t>(i)] =
            m_parabola.GetCurrentPosition(static_cast<float>(i) / static_cast<float>(pathCount));
        m_linePoints[static_cast<std::size_t>(i)] = m_path[static_cast<std::size_t>(i)];
    }
    line->startWidth = 0.1f;
    line->endWidth = 0.2f;
    line->SetPositions(m_linePoints);
    // Shown only after the points are written, so a line that was hidden does not appear with its
    // old curve.
    ShowLine(line, true);
}

void MineTypeAssistShadow::Reset() {
    ShowLine(m_lineRender.Get(), false);
}

// --- the path-finding mine ---

PathFindingMineAssistShadow::PathFindingMineAssistShadow(std::shared_ptr<const AssistShadowServices> services,
                                                         std::shared_ptr<RouteLine> routeLine)
    : CheckLengthAssistShadow(std::move(services)), m_lineRender(std::move(routeLine)) {}

void PathFindingMineAssistShadow::Init(float checkLength, engine::GameObject& preview,
                                       engine::GameObject& itemObject, float height, float angle,
                                       float heightDifferent) {
    CheckLengthAssistShadow::Init(checkLength, preview, itemObject, height, angle, heightDifferent);
    // The line is shared; it reads empty once its scene is gone and is loaded again then.
    if (m_lineRender == nullptr || m_lineRender->object.Get() != nullptr || m_lineRender->loading ||
        !services().loadTemplate) {
        return;
    }
    // Set before the request, since the loader may call back at once and clear it; set afterwards,
    // it would stay true and block later loads. While it is true, other shadows sharing this line
    // do not request a second one.
    m_lineRender->loading = true;
    // The callback holds its own reference to the shared line and none to this shadow, so it may
    // finish after the shadow is gone. The loading flag is cleared even when the load fails, which
    // lets a later Init try again.
    services().loadTemplate(kLinePath, [routeLine = m_lineRender](engine::GameObject* line) {
        routeLine->loading = false;
        if (line == nullptr) {
            return;
        }
        routeLine->object = engine::Handle<engine::GameObject>(line);
        routeLine->renderer = engine::Handle<rendering::LineRenderer>(
            line->GetComponentInChildren<rendering::LineRenderer>(true));
        line->SetActive(false);
    });
}

// Runs a path query and leaves its result in m_pathResult, replacing the one before.
// UpdateAssistShadow draws that path, so the last query made must belong to the accepted spot.
// Without navigation nothing is reachable.
bool PathFindingMineAssistShadow::Reachable(const Vector3& from, const Vector3& to) {
    if (services().navigation == nullptr) {
        return false;
    }
    ++m_pathQueries;
    services().navigation->CalculatePath(m_pathResult, from, to);
    return m_pathResult.canReach;
}

PlacePositionInfo PathFindingMineAssistShadow::GetItemInstallPosition() {
    const auto player = Player();
    engine::GameObject* model = item.Get();
    const auto ray = services().crosshairRay ? services().crosshairRay() : std::nullopt;
    if (!player || model == nullptr || !ray) {
        return Refused(player);
    }
    model->transform().SetForward(player->body->forward());
    const Vector3 from = player->body->position();
    physics::RaycastHit hit;
    // The ray starts at the origin of the aim ray itself, so here m_checkLength is counted from
    // there and not from the player's head.
    const bool hitSomething = physics::Physics::Raycast(*ray, hit, m_checkLength, Environment);
    const Vector3 aimPoint = hitSomething ? hit.point : ray->GetPoint(m_checkLength);
    // Path queries are skipped while player and aim point both stay within 0.00001 units of the
    // last success (squared, 1e-10). The stored answer is returned as it is, which relies on
    // UpdateAssistShadow having written it to placePositionInfo.
    if ((from - m_lastPathPositions.startPosition).sqrMagnitude() < 1e-10f &&
        (aimPoint - m_lastPathPositions.endPosition).sqrMagnitude() < 1e-10f) {
        return placePositionInfo;
    }
    if (hitSomething && Reachable(from, hit.point) &&
        IsPlacePositionValid(*model, hit.point, hit.normal, maxPlaceHeightDifferent, maxPlaceAngle)) {
        m_lastPathPositions = {from, hit.point};
        return {true, hit.point, model->transform().rotation()};
    }
    Vector3 base = aimPoint;
    // Pulls back as in the base class, adding each step to the last, but a stop must also be
    // reachable on foot. Reachability is asked before the placement check, so on success
    // m_pathResult holds the path to exactly this spot.
    for (const float step : kStepBacks) {
        base = base - ray->direction * step;
        physics::RaycastHit ground;
        if (physics::Physics::Raycast(base, Vector3::down(), ground, kShadowProbeDown, Environment) &&
            Reachable(from, ground.point) &&
            IsPlacePositionValid(*model, ground.point, ground.normal, maxPlaceHeightDifferent,
                                 maxPlaceAngle)) {
            m_lastPathPositions = {from, aimPoint};
            return {true, ground.point, model->transform().rotation()};
        }
    }
    // A failure clears the remembered pair. Otherwise a return to the old aim would match it and
    // hand back placePositionInfo, which by then holds the refusal.
    m_lastPathPositions = {};
    return Refused(player);
}

void PathFindingMineAssistShadow::UpdateAssistShadow() {
    // Has to come first: it refreshes placePositionInfo, and with it the path that is drawn below.
    CheckLengthAssistShadow::UpdateAssistShadow();
    rendering::LineRenderer* line = m_lineRender != nullptr ? m_lineRender->renderer.Get() : nullptr;
    if (line == nullptr) {
        return;
    }
    const auto player = Player();
    if ((player && player->dead) || !placePositionInfo.canPlace || m_pathResult.path.empty()) {
        ShowLine(line, false);
        return;
    }
    // Works on a copy, because m_pathResult is used again on updates that skip the search.
    // Smoothing and lifting it in place would pile up with each update.
    m_route.assign(m_pathResult.path.begin(), m_pathResult.path.end());
    NavMeshHelper::GetEqualLengthPath(m_route);
    NavMeshHelper::GetSmoothPath(m_route, 2);
    // Lifts the route off the ground but leaves the first point, at the player's end, at its own
    // height.
    for (std::size_t i = 1; i < m_route.size(); ++i) {
        m_route[i].y += kRouteLift;
    }
    const Vector3 first = m_route.front();
    const Vector3 last = m_route.back();
    line->startWidth = 0.1f;
    // The far end widens with horizontal distance: up to 10 units it is 0.1 wide, at 20 units 0.2,
    // and from 30 units on it stays at 0.3.
    line->endWidth =
        0.1f * engine::Mathf::Clamp(Vector3(last.x - first.x, 0.0f, last.z - first.z).magnitude() / 10.0f,
                                    1.0f, 3.0f);
    line->SetPositions(m_route);
    ShowLine(line, true);
}

// Hides the shared line without dropping it, so the next shadow can use it without loading it
// again.
void PathFindingMineAssistShadow::Reset() {
    ShowLine(m_lineRender != nullptr ? m_lineRender->renderer.Get() : nullptr, false);
}

// --- the drone ---

void AssistShadowInTheAir::Init(engine::GameObject& preview, engine::GameObject& itemObject,
                                const SummonedRow& row) {
    AssistShadowBase::Init(preview, itemObject);
    tableSummoned = row;
    LoadLine(m_lineObject, m_lineRender);
    if (m_attackArea.Get() == nullptr && services().loadTemplate) {
        // The callback uses `this`, so it must see that the shadow still exists before storing the
        // sphere; if not, it destroys the sphere, which would otherwise have no owner.
        std::weak_ptr<bool> alive = m_alive;
        services().loadTemplate(kSpherePath, [this, alive](engine::GameObject* sphere) {
            if (alive.expired()) {
                if (sphere != nullptr) {
                    engine::Object::Destroy(sphere);
                }
                return;
            }
            if (sphere != nullptr) {
                m_attackArea = engine::Handle<engine::GameObject>(sphere);
                sphere->SetActive(false);
            }
        });
    }
    renderers = ShadowRenderers(preview);
}

// Looks for a floating spot, with no ground or slope test. The target lies on the line from the
// right hand towards the aimed point, at most targetAreaCenterLength from the hand. It also sets
// m_startPosition, the near end of the drawn line, which depends on whether the player squats.
PlacePositionInfo AssistShadowInTheAir::GetItemInstallPosition() {
    const auto player = Player();
    const auto ray = services().crosshairRay ? services().crosshairRay() : std::nullopt;
    if (!player || !ray || !tableSummoned) {
        return Refused(player);
    }
    const float length = tableSummoned->targetAreaCenterLength;
    m_startPosition = player->body->TransformPoint(player->squat ? tableSummoned->createPosOffsetForSquat
                                                                 : tableSummoned->createPosOffset);
    const Vector3 aimPoint = ray->GetPoint(length);
    const Vector3 hand = player->rightHandPosition;
    const Vector3 direction = (aimPoint - hand).normalized();
    physics::RaycastHit hit;
    const Vector3 position =
        physics::Physics::SphereCast(hand, kProbeRadius, direction, hit, length, Environment)
            ? hit.point + hit.normal * kProbeRadius
            : hand + direction * length;
    placePositionInfo = {true, position, Quaternion::identity()};
    return placePositionInfo;
}

void AssistShadowInTheAir::UpdateAssistShadow() {
    rendering::LineRenderer* line = m_lineRender.Get();
    engine::GameObject* area = m_attackArea.Get();
    // Nothing is moved or shown until both templates have arrived and the preview has renderers.
    if (line == nullptr || area == nullptr || renderers.empty()) {
        return;
    }
    const auto player = Player();
    if (player && player->dead) {
        ShowLine(line, false);
        area->SetActive(false);
        return;
    }
    // Has to run before the line vertices are built, because it refreshes m_startPosition.
    const PlacePositionInfo answer = GetItemInstallPosition();
    ShowLine(line, true);
    area->SetActive(true);
    if (tableSummoned) {
        area->transform().SetLocalScale(Vector3::one() * tableSummoned->workRadius);
    }
    area->transform().SetPosition(answer.position);
    lineVertices = {m_startPosition, answer.position};
    m_linePoints.assign(lineVertices.begin(), lineVertices.end());
    line->SetPositions(m_linePoints);
    // Either handle may be empty, and both may name the same object, in which case the second
    // write just repeats the first.
    for (auto* object : {item.Get(), shadow.Get()}) {
        if (object != nullptr) {
            object->transform().SetPositionAndRotation(answer.position, answer.rotateion);
        }
    }
    Colour(renderers, block, answer.canPlace);
}

void AssistShadowInTheAir::Reset() {
    ShowLine(m_lineRender.Get(), false);
    if (engine::GameObject* area = m_attackArea.Get()) {
        area->SetActive(false);
    }
}

// --- the maker ---

AssistShadowMaker::AssistShadowMaker(std::shared_ptr<const AssistShadowServices> services)
    : m_services(std::move(services)) {}

// Builds the shadow for the given kind and runs its Init, so the caller gets one ready to update.
// `settings.offset` is the install offset for the fixed kind and the throw's start for the mine;
// `row` is used by the airborne kind alone. Path-finding mines share the maker's route line. A
// kind outside the listed cases gives null, so callers need to check the result.
std::unique_ptr<AssistShadow> AssistShadowMaker::Make(const AssistShadowSettings& settings,
                                                      engine::GameObject& ghost, const SummonedRow& row) {
    switch (settings.kind) {
        case AssistShadowKind::FixedPosition: {
            auto made = std::make_unique<FixedPositionTypeAssistShadow>(m_services);
            made->Init(settings.itemType, ghost, ghost, settings.offset, settings.maxPlaceHeight,
                       settings.maxPlaceAngle, settings.maxPlaceHeightDifferent);
            return made;
        }
        case AssistShadowKind::PathFindingMine: {
            auto made = std::make_unique<PathFindingMineAssistShadow>(m_services, m_routeLine);
            made->Init(settings.checkLength, ghost, ghost, settings.maxPlaceHeight, settings.maxPlaceAngle,
                       settings.maxPlaceHeightDifferent);
            return made;
        }
        case AssistShadowKind::Mine: {
            auto made = std::make_unique<MineTypeAssistShadow>(m_services);
            made->Init(settings.checkLength, settings.offset, ghost, ghost, settings.maxPlaceHeight,
                       settings.maxPlaceAngle, settings.maxPlaceHeightDifferent);
            return made;
        }
        case AssistShadowKind::InTheAir: {
            auto made = std::make_unique<AssistShadowInTheAir>(m_services);
            made->Init(ghost, ghost, row);
            return made;
        }
    }
    return nullptr;
}

}  // namespace kestrow::battle
