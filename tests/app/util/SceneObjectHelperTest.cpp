/*
 * Runs the scene helpers against real engine objects: changes over a hierarchy, node lookup and
 * copying, geometry tests, a delayed call and the filling of item lists. One fixture builds a
 * small tree with an inactive branch, another a template and an empty item list, and the pure
 * calculations need no fixture. Many tests are tables whose expected column was worked out by
 * hand. In the list tests each item records the index it was filled with, so a whole list can be
 * compared as numbers.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "app/util/SceneObjectHelper.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/effects/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/tasks/TaskManager.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::app {
namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;
using H = SceneObjectHelper;
using ::testing::ElementsAre;

// The tree is built by the member initialisers, so each parent has to be declared before its
// children and the harness before them all.
class SceneObjectHelperTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;

    // root
    //   a          (layer 5)
    //     a1
    //   fx_b       (particles)
    //   off        (inactive)
    //     off1
    GameObject& root = GameObject::Create("root");
    GameObject& a = GameObject::Create("a", &root.transform());
    GameObject& a1 = GameObject::Create("a1", &a.transform());
    GameObject& fx = GameObject::Create("fx_b", &root.transform());
    GameObject& off = GameObject::Create("off", &root.transform());
    GameObject& off1 = GameObject::Create("off1", &off.transform());

    void SetUp() override {
        a.SetLayer(5);
        fx.AddComponent<engine::effects::ParticleSystem>();
        // Only the parent is switched off. The child off1 keeps its own active flag and counts as
        // inactive through its parent.
        off.SetActive(false);
    }
    // The order matches the expected column of the layer table; the two have to change together.
    std::vector<int> Layers() const {
        return {root.layer(), a.layer(), a1.layer(), fx.layer(), off.layer(), off1.layer()};
    }
};

TEST_F(SceneObjectHelperTest, LayersOverAHierarchy) {
    // An exclusion applies to one object and not to the branch below it: with layer 5 excluded, a
    // keeps 5 while its child a1 still becomes 8. In the row for names starting with a, the child
    // is left alone because its own name matches as well.
    struct Row {
        const char* what;
        std::function<void()> change;
        std::vector<int> layers;  // root, a, a1, fx_b, off, off1
    } rows[] = {
        {"active only", [&] { H::ChangeLayer(&root, 8); }, {8, 8, 8, 8, 0, 0}},
        {"inactive too", [&] { H::ChangeLayer(&root, 8, "", true); }, {8, 8, 8, 8, 8, 8}},
        {"not layer 5", [&] { H::ChangeLayer(&root, 8, "", true, 5); }, {8, 5, 8, 8, 8, 8}},
        {"not names starting fx_", [&] { H::ChangeLayer(&root, 8, "fx_", true); }, {8, 8, 8, 0, 8, 8}},
        {"not names starting a", [&] { H::ChangeLayer(&root, 8, "a"); }, {8, 5, 0, 8, 0, 0}},
        {"not particles", [&] { H::ChangeLayerIgnorePaticles(&root, 8, "", true); }, {8, 8, 8, 0, 8, 8}},
        {"absent object", [&] { H::ChangeLayer(nullptr, 8); }, {0, 5, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        // Puts back the starting layers before each row, so no row depends on the one before it.
        for (GameObject* go : {&root, &a, &a1, &fx, &off, &off1}) {
            go->SetLayer(go == &a ? 5 : 0);
        }
        row.change();
        EXPECT_EQ(Layers(), row.layers) << row.what;
    }
}

TEST_F(SceneObjectHelperTest, TagsRenderersAndAlpha) {
    H::ChangeTag(&root, "Enemy");  // inactive ones included by default
    EXPECT_EQ(off1.tag(), "Enemy");
    // Restricted to active objects, so off1 keeps the tag from the first call.
    H::ChangeTag(&root, "Player", false);
    EXPECT_EQ(a1.tag(), "Player");
    EXPECT_EQ(off1.tag(), "Enemy");

    a1.AddComponent<engine::rendering::SkinnedMeshRenderer>();
    off1.AddComponent<engine::rendering::SkinnedMeshRenderer>();
    int visited = 0;
    // Two renderers exist, but only the one on a1 is visited, since off1 sits below the inactive
    // object. The next call includes inactive objects and therefore reaches it.
    H::ChangeSkinnedMeshRendererAttribute(&root, false, [&](auto&) { ++visited; });
    EXPECT_EQ(visited, 1);
    H::ChangeSkinnedMeshRendererAttribute(&root, true, [&](auto& r) { r.SetEnabled(false); });
    EXPECT_FALSE(off1.GetComponent<engine::rendering::SkinnedMeshRenderer>()->enabled());
    H::ChangeSkinnedMeshRendererAttribute(&root, true, nullptr);  // no action: nothing

    auto& panel = engine::ui::RectTransform::Create("panel");
    auto& image = panel.gameObject().AddComponent<engine::ui::Image>();
    image.SetColor(engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
    // Replaces the alpha channel alone; red, green and blue keep their values.
    H::SetSceneObjectAlpha(&panel.gameObject(), 0.25f);
    EXPECT_EQ(image.color(), engine::Color(0.2f, 0.4f, 0.6f, 0.25f));
}

TEST_F(SceneObjectHelperTest, NodesFoundCopiedAndReset) {
    EXPECT_EQ(H::GetNodeTransform(&root, "off1"), &off1.transform());  // inactive ones searched
    EXPECT_EQ(H::GetNodeTransform(&root, "root"), &root.transform());
    EXPECT_EQ(H::GetNodeTransform(&root, "a1 "), nullptr);  // exact names only
    EXPECT_EQ(H::GetNodeTransform(nullptr, "a"), nullptr);
    EXPECT_STREQ(H::GetLeftHandIKNodeName(true), "leftHandGrabForGirl");
    EXPECT_STREQ(H::GetLeftHandIKNodeName(false), "leftHandGrab");

    a.transform().SetLocalPosition({1, 2, 3});
    a.transform().SetLocalScale({2, 2, 2});
    GameObject& holder = GameObject::Create("holder");
    // The holder is moved off the origin so that the kept local position can be told from a kept
    // world position: local (1, 2, 3) is now (11, 2, 3) in the world.
    holder.transform().SetPosition({10, 0, 0});
    Transform* copy = H::CopyTransform(&a.transform(), &holder.transform());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject().name(), "a");
    EXPECT_EQ(copy->parent(), &holder.transform());
    EXPECT_EQ(copy->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(copy->childCount(), 1);  // with its children
    EXPECT_EQ(H::CopyTransform(nullptr, &holder.transform()), nullptr);

    // The reset is relative to the parent, so the copy ends up at the holder's place and not at
    // the world origin.
    H::NormalizedTransform(copy);
    EXPECT_EQ(copy->localPosition(), Vector3::zero());
    EXPECT_EQ(copy->localScale(), Vector3::one());
    // Null is accepted and ignored; the test passes by not crashing.
    H::NormalizedTransform(nullptr);

    auto& source = GameObject::Create("cam1").AddComponent<engine::Camera>();
    auto& target = GameObject::Create("cam2").AddComponent<engine::Camera>();
    source.transform().SetPosition({4, 5, 6});
    source.fieldOfView = 45.0f;
    source.nearClipPlane = 0.1f;
    source.farClipPlane = 500.0f;
    // Source first, target second. The camera's position is carried over along with its lens
    // values.
    H::CopyCameraState(source, target);
    EXPECT_EQ(target.transform().position(), Vector3(4, 5, 6));
    EXPECT_EQ(target.fieldOfView, 45.0f);
    EXPECT_EQ(target.nearClipPlane, 0.1f);
    EXPECT_EQ(target.farClipPlane, 500.0f);

    const auto event = H::CreateAnimationEvent(0.4f, "OnFoot");
    EXPECT_EQ(event.time, 0.4f);
    EXPECT_EQ(event.functionName, "OnFoot");
}

TEST(SceneObjectHelperMathTest, Conversions) {
    // The whole-number input has to be divided as a float: 12345 / 1000 in integers would lose the
    // .345.
    EXPECT_FLOAT_EQ(H::ServerHpToClientHP(12345), 12.345f);
    EXPECT_FLOAT_EQ(H::MillisecondToSecond(250.0f), 0.25f);
    EXPECT_FLOAT_EQ(H::SecondToMillsecond(1.5f), 1500.0f);
}

TEST(SceneObjectHelperMathTest, PointInSector) {
    // The sector's tip is at the origin and it opens along z, which makes the dot product of a
    // centre with this vector simply its z value.
    const Vector3 forward(0, 0, 1);
    // The bottom and top of the object are offsets from its centre height, so a centre at y 2 with
    // bottom 0 starts at 2 and just touches a sector top of 2, while 2.01 misses. The hit point is
    // the centre pulled back towards the tip by the object's radius, with the height unchanged:
    // 2.9 - 0.5 = 2.4.
    struct Row {
        const char* what;
        Vector3 center;
        float bottom, top, radius;
        float halfAngleCosin, sectorRadius, sectorBottom, sectorTop;
        bool inside;
        Vector3 hit;
    } rows[] = {
        // 3 >= 0.5 passes the unnormalised angle test; 3 < 0.5 + 2.5 fails (strict)
        {"on the distance bound", {0, 0, 3}, -1, 1, 0.5f, 0.5f, 2.5f, -1, 1, false, {}},
        {"within", {0, 0, 2.9f}, -1, 1, 0.5f, 0.5f, 2.5f, -1, 1, true, {0, 0, 2.4f}},
        // object bottom = sector top: touching spans overlap
        {"touching spans", {0, 2, 2}, 0, 1, 0.5f, 0.5f, 2.5f, -1, 2, true, {0, 2, 1.5f}},
        {"above the sector", {0, 2.01f, 2}, 0, 1, 0.5f, 0.5f, 2.5f, -1, 2, false, {}},
        {"behind", {0, 0, -1}, -1, 1, 0.5f, 0.5f, 2.5f, -1, 1, false, {}},
        // d = (0.3, 0, 0.3): Dot 0.3 < 0.5 although the angle is 45 degrees
        {"close, angle test unnormalised", {0.3f, 0, 0.3f}, -1, 1, 0.5f, 0.5f, 2.5f, -1, 1, false, {}},
    };
    for (const Row& row : rows) {
        // Starts away from zero, so a failure path that forgot to write the output would be
        // noticed.
        Vector3 hit(9, 9, 9);
        const bool inside =
            H::PointInSector(row.center, row.bottom, row.top, row.radius, Vector3::zero(), forward,
                             row.halfAngleCosin, row.sectorRadius, row.sectorBottom, row.sectorTop, hit);
        EXPECT_EQ(inside, row.inside) << row.what;
        EXPECT_EQ(hit, row.hit) << row.what;  // zero on every failure
    }
}

TEST(SceneObjectHelperMathTest, PointInTriangle) {
    // The triangle lies in the plane y = 0, with edge bc on the line x + z = 1. Points on an edge
    // or a vertex count as outside, and so does a point above the plane even where its x and z are
    // within.
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 0, 1);
    struct Row {
        const char* what;
        Vector3 p;
        bool inside;
    } rows[] = {
        {"centroid", {1.0f / 3, 0, 1.0f / 3}, true},
        {"vertex a", a, false},
        {"vertex b", b, false},
        {"vertex c", c, false},
        {"edge ab", {0.5f, 0, 0}, false},
        {"edge bc", {0.5f, 0, 0.5f}, false},
        {"outside", {1, 0, 1}, false},
        {"off the plane", {0.25f, 0.5f, 0.25f}, false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(H::PointInTriangle(row.p, a, b, c), row.inside) << row.what;
    }
    // The last two arguments give the dividing line, here the x axis, so for points in the plane
    // the sign of z decides the side.
    EXPECT_FALSE(H::SameSideAndSamePlane({0, 0, 1}, {0, 0, -1}, a, b));  // opposite sides
    EXPECT_TRUE(H::SameSideAndSamePlane({0, 0, 1}, {5, 0, 2}, a, b));
}

TEST_F(SceneObjectHelperTest, SurfaceNormalNearAPosition) {
    GameObject& wall = GameObject::Create("wall");
    wall.transform().SetPosition({0, 0, 5});
    // One unit deep and centred at z 5, so the face towards the origin is at 4.5. The step that
    // follows runs a frame with the wall in place before the first query.
    wall.AddComponent<engine::physics::BoxCollider>().size = Vector3(10, 10, 1);
    harness.Step();
    // A zero vector is the answer for no surface found; it cannot be mistaken for a real normal,
    // which has length 1.
    const Vector3 normal = H::GetNormalByPos({0, 0, 4.52f}, {0, 0, 2});  // the face at z 4.5 is 0.02 back
    EXPECT_NEAR(normal.z, -1.0f, 1e-4f);
    EXPECT_EQ(H::GetNormalByPos({0, 0, 4.4f}, {0, 0, 1}), Vector3::zero());  // 0.05 short of the face
    // Same position as the successful query, but the mask has only bit 7 set and the wall was
    // never put on layer 7.
    EXPECT_EQ(H::GetNormalByPos({0, 0, 4.52f}, {0, 0, 1}, 1 << 7), Vector3::zero());  // other layers only
}

TEST_F(SceneObjectHelperTest, SphereInFrustum) {
    auto& camera = GameObject::Create("camera").AddComponent<engine::Camera>();
    // A box of six planes around the origin, normals inwards.
    const std::array<engine::Plane, 6> planes{
        engine::Plane({1, 0, 0}, 10.0f),  engine::Plane({-1, 0, 0}, 10.0f), engine::Plane({0, 1, 0}, 10.0f),
        engine::Plane({0, -1, 0}, 10.0f), engine::Plane({0, 0, 1}, 0.0f),   engine::Plane({0, 0, -1}, 100.0f),
    };
    // radius 1 at distance 10, 1080 pixels high, 60 degrees: 1080 / (20 tan 30)
    const float size = H::CheckSphereInFrustum(planes, {0, 0, 10}, 1.0f, camera);
    // The 20 is twice the distance, and the last factor turns degrees into radians. With tan 30 =
    // 0.57735 the result is 1080 / 11.547, about 93.5 pixels.
    EXPECT_NEAR(size, 1080.0f / (20.0f * std::tan(30.0f * 0.017453292f)), 1e-3f);
    // The centre is outside the plane z = 0, but a radius of 1 reaches forward to z 0.1. From -1.1
    // it only reaches -0.1, so the next check gives 0.
    EXPECT_GT(H::CheckSphereInFrustum(planes, {0, 0, -0.9f}, 1.0f, camera), 0.0f);  // behind by less than r
    EXPECT_EQ(H::CheckSphereInFrustum(planes, {0, 0, -1.1f}, 1.0f, camera), 0.0f);

    // The short form measures with the main camera, and without one gives 0.
    engine::Camera* main = engine::Camera::main();
    ASSERT_NE(main, nullptr);
    // From z 30 the sphere at z 10 is 20 away, twice the earlier distance, so its size on screen
    // is halved.
    main->transform().SetPosition({0, 0, 30});
    EXPECT_NEAR(H::CheckSphereInFrustum(planes, {0, 0, 10}, 1.0f), size / 2.0f, 1e-3f);
    engine::Object::DestroyImmediate(&main->gameObject());
    EXPECT_EQ(H::CheckSphereInFrustum(planes, {0, 0, 10}, 1.0f), 0.0f);
}

TEST_F(SceneObjectHelperTest, DelayedCall) {
    framework::TaskManager tasks;
    int calls = 0;
    // The delay is counted on the engine's clock, so each round below first advances the harness
    // and then lets the task manager look at the time.
    tasks.AddTask(H::DelayDoSomething(1.0f, [&] { ++calls; }));
    const auto once = H::DelayDoSomething(1.0f, nullptr);
    EXPECT_FALSE(once->Step());  // without a handler it ends at its first step
    // The task cannot be started over; a second delay needs a new one.
    EXPECT_THROW(once->Reset(), std::logic_error);
    // 20 frames of 0.04 s make 0.8 s, short of the 1 s delay. The 10 further frames reach 1.2 s,
    // and the count of exactly 1 shows that the call is not repeated once it is due.
    for (int frame = 0; frame < 20; ++frame) {
        harness.Step(0.04);
        tasks.OnUpdate();
    }
    EXPECT_EQ(calls, 0);
    for (int frame = 0; frame < 10; ++frame) {
        harness.Step(0.04);
        tasks.OnUpdate();
    }
    EXPECT_EQ(calls, 1);
}

// ---- list filling ----

class Row final : public engine::Cloneable<Row> {
public:
    // Stays -1 until the first fill; real indices start at 0, so the two cannot be confused.
    int shows = -1;
};

class SelfFilling final : public engine::Cloneable<SelfFilling>, public IListItem {
public:
    void SetContent(int index, const framework::Body& data) override {
        // Packs index and value into one number, so a check covers both. The body has to hold a
        // pointer to const int; any other type makes the cast throw.
        shows = index * 100 + *std::any_cast<const int*>(data);
    }
    int shows = -1;
};

class ListTest : public ::testing::Test {
protected:
    testing::EngineHarness harness;
    GameObject& parent = GameObject::Create("list");
    Row& templ = GameObject::CreateTemplate("row").AddComponent<Row>();
    H::ItemList<Row> items;
    // Records the index and ignores the element, so the numbers tell which element an item was
    // given.
    H::SetContentFunc<Row, int> fill = [](int index, Row& row, const int&) { row.shows = index; };

    // Hidden items read as -1 whatever index they still hold. Each entry is dereferenced, so the
    // list must not contain destroyed items.
    static std::vector<int> Shown(const H::ItemList<Row>& list) {
        std::vector<int> out;
        for (const auto& item : list) {
            out.push_back(item->gameObject().activeSelf() ? item->shows : -1);
        }
        return out;
    }
    // Each element equals its own index, so the two can be used interchangeably in the
    // expectations.
    static std::vector<int> Data(int n) {
        std::vector<int> data(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            data[static_cast<std::size_t>(i)] = i;
        }
        return data;
    }
};

TEST_F(ListTest, RangedFillsMakeAndReuseItems) {
    const auto five = Data(5);
    // Filling starts at element 2, so item 0 shows element 2 and the first two elements get no
    // item.
    H::SetListContent(templ, &parent.transform(), &items, &five, fill, 2);
    EXPECT_THAT(Shown(items), ElementsAre(2, 3, 4));  // 5 - 2 items made
    EXPECT_EQ(items[0]->gameObject().name(), "row");  // named as the template
    EXPECT_EQ(items[0]->transform().parent(), &parent.transform());

    H::ItemList<Row> other;
    const auto ten = Data(10);
    H::SetListContent(templ, &parent.transform(), &other, &ten, fill, 0, 4);
    EXPECT_THAT(Shown(other), ElementsAre(0, 1, 2, 3));
    H::SetListContent(templ, &parent.transform(), &other, &ten, fill, 0, 4);
    EXPECT_EQ(other.size(), 4u);  // reused, not remade

    H::ItemList<Row> six;
    H::CreateListItems(templ, &parent.transform(), &six, 6);
    // The limit of 4 governs how many items are made, not how many are filled: six items exist
    // already, so elements 4 and 5 are shown as well.
    H::SetListContent(templ, &parent.transform(), &six, &ten, fill, 0, 4);
    EXPECT_THAT(Shown(six), ElementsAre(0, 1, 2, 3, 4, 5));  // every item takes the next element

    H::SetListContent(templ, &parent.transform(), &six, &five, fill);
    EXPECT_THAT(Shown(six), ElementsAre(0, 1, 2, 3, 4, -1));  // no element left: hidden
    // The type arguments are written out because a null data pointer gives the compiler nothing to
    // deduce them from.
    H::SetListContent<Row, std::vector<int>>(templ, &parent.transform(), &six, nullptr, fill);
    EXPECT_THAT(Shown(six), ElementsAre(-1, -1, -1, -1, -1, -1));
}

TEST_F(ListTest, EnabledTestShowCallbackAndSelfFillingItems) {
    const auto four = Data(4);
    std::vector<std::string> shows;
    H::SetListContent(
        templ, &parent.transform(), &items, &four, [](int index, const int&) { return index != 1; }, fill, 0,
        0, [&](Row& row, bool shown) { shows.push_back(std::to_string(row.shows) + (shown ? "+" : "-")); });
    // Item 1 is hidden (its element used up); item 2 shows index 2. The callback sees each
    // item before it is filled, and hiding is left to it.
    EXPECT_THAT(shows, ElementsAre("-1+", "-1-", "-1+", "-1+"));
    EXPECT_EQ(items[1]->gameObject().activeSelf(), true);
    EXPECT_EQ(items[2]->shows, 2);

    SelfFilling& selfTempl = GameObject::CreateTemplate("self").AddComponent<SelfFilling>();
    H::ItemList<SelfFilling> selfItems;
    // With no fill function the items fill themselves through their own SetContent: 0 * 100 + 7 =
    // 7 and 1 * 100 + 8 = 108.
    const std::vector<int> data{7, 8};
    H::SetListContent<SelfFilling, std::vector<int>>(selfTempl, &parent.transform(), &selfItems, &data,
                                                     nullptr);
    EXPECT_EQ(selfItems[0]->shows, 7);
    EXPECT_EQ(selfItems[1]->shows, 108);
}

TEST_F(ListTest, KeepingFillShowsWhatItemsAlreadyShowFirst) {
    const auto three = Data(3);
    // Sets up items that already show elements 2 and 0, and a third that shows nothing. Items keep
    // what they have, so the one element left over, 1, goes to the third item and the order
    // becomes 2, 0, 1 instead of 0, 1, 2.
    H::CreateListItems(templ, &parent.transform(), &items, 3,
                       [](int i, Row& row) { row.shows = i == 0 ? 2 : (i == 1 ? 0 : -1); });
    // Answers which element an item shows already, or -1 for none. It can return the recorded
    // number directly because the fill function stores the index.
    const H::GetExistDataFunc<Row, int> exist = [](Row& row, const std::vector<int>&) { return row.shows; };
    H::SetListContent(templ, &parent.transform(), &items, &three, nullptr, fill, exist);
    EXPECT_THAT(Shown(items), ElementsAre(2, 0, 1));

    // Refused data hides the item; items beyond the data are hidden.
    H::CreateListItems(templ, &parent.transform(), &items, 4);
    // Element 0 is refused, so item 1, which was showing it, is hidden and not given another
    // element. The fourth item finds no element left.
    H::SetListContent(
        templ, &parent.transform(), &items, &three, [](int d, const int&) { return d != 0; }, fill, exist);
    EXPECT_THAT(Shown(items), ElementsAre(2, -1, 1, -1));
    H::SetListContent(templ, &parent.transform(), &items, &three, nullptr, fill,
                      H::GetExistDataFunc<Row, int>());  // no exist test: all hidden
    EXPECT_THAT(Shown(items), ElementsAre(-1, -1, -1, -1));
}

TEST_F(ListTest, CreateListItemsAndGoneItems) {
    std::vector<int> filled;
    H::CreateListItems(templ, &parent.transform(), &items, 3, [&](int i, Row&) { filled.push_back(i); });
    // Asking for fewer items than exist destroys nothing; the surplus item is only hidden.
    H::CreateListItems(templ, &parent.transform(), &items, 2);
    EXPECT_EQ(items.size(), 3u);  // never shrinks
    EXPECT_FALSE(items[2]->gameObject().activeSelf());
    EXPECT_THAT(filled, ElementsAre(0, 1, 2));

    // The list keeps a slot for the destroyed item, and that slot still uses up its element:
    // element 1 is not passed on to item 2, which is hidden for lack of data. No replacement is
    // made for the empty slot.
    engine::Object::DestroyImmediate(&items[1]->gameObject());  // destroyed elsewhere: skipped
    const auto two = Data(2);
    H::SetListContent(templ, &parent.transform(), &items, &two, fill);
    EXPECT_EQ(items[0]->shows, 0);
    EXPECT_FALSE(items[1]);
    EXPECT_FALSE(items[2]->gameObject().activeSelf());
    H::SetListContent<Row, std::vector<int>>(templ, &parent.transform(), nullptr, &two,
                                             fill);  // no list: nothing
}

}  // namespace
}  // namespace kestrow::app
