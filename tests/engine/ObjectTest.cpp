/*
 * Tests the life of objects and components: handles that empty on destruction, look-ups by class,
 * name and tag, and copying whole trees. Small component types defined first supply the awkward
 * cases, such as derived classes, a second base away from the object's start, and a type that
 * cannot be copied. Each test builds its own scene in the fixture's engine, and most then change
 * it by destroying, deactivating or copying something and look again. Inactive objects are left
 * out of look-ups unless the call asks for them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/templates/TemplateTypes.h"
#include "tests/engine/Recorder.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Handle;
using engine::Object;
using ::testing::ElementsAre;

struct Health : engine::Cloneable<Health> {
    int points = 100;
};
struct Armour : engine::Cloneable<Armour, Health> {};  // a Health too

// Keeps a handle to an object of its template; the copy must point into the copy.
struct Aim : engine::Cloneable<Aim> {
    Handle<GameObject> target;
    Handle<GameObject> outside;
};

// Where its object stood when its Awake ran.
struct Placed : engine::Cloneable<Placed> {
    // Recorded inside Awake because a look after Instantiate returns could not tell whether the
    // position was set before or after the callback.
    engine::Vector3 seenInAwake;

protected:
    void Awake() override { seenInAwake = transform().position(); }
};

// Derives from Component directly and not through Cloneable, which is what makes copying it fail.
struct NotCopyable : engine::Component {};

// A face no component class derives from first: a look-up for it casts sideways, and the face sits
// away from the component's start.
struct Aiming {
    virtual ~Aiming() = default;
    virtual int zoom() const = 0;
};
// Aiming is the second base, so an Aiming pointer to a Scope differs from its Component pointer
// and has to be adjusted by a cast.
struct Scope : engine::Component, Aiming {
    int zoom() const override { return 4; }
};
// The component part away from the start.
struct Mounted : Aiming, Health {
    int zoom() const override { return 2; }
};

class ObjectTest : public ::testing::Test {
protected:
    // Only Health and Aim are registered, with their fields by name. Placed is still instantiated
    // below without an entry here.
    ObjectTest() {
        auto& types = harness.engine().templateTypes();
        types.Add<Health>("Health").Field("points", &Health::points);
        types.Add<Aim>("Aim").Field("target", &Aim::target).Field("outside", &Aim::outside);
    }

    // Declared before the harness so that it is destroyed after it: recorders hold a reference to
    // it and may still write while the engine shuts down.
    Journal journal;
    EngineHarness harness;
};

TEST_F(ObjectTest, HandlesReadEmptyOnceTheTargetIsDestroyed) {
    GameObject& parent = GameObject::Create("parent");
    GameObject& child = GameObject::Create("child", &parent.transform());
    Handle<Health> health = child.AddComponent<Health>();
    Handle<GameObject> childHandle = child;
    Handle<engine::Component> asBase = health;
    Handle<engine::Transform> transform = child.transform();

    EXPECT_EQ(health->points, 100);
    EXPECT_TRUE(asBase == health);
    EXPECT_TRUE(engine::HandleCast<Health>(asBase));
    // The handle's static type is Component, so the cast goes by the real object, which is a plain
    // Health and no Armour.
    EXPECT_FALSE(engine::HandleCast<Armour>(asBase));

    // Destroying the parent takes the child, its Transform and its components along, so all four
    // handles must empty at once.
    Object::DestroyImmediate(&parent);
    for (bool alive : {bool(health), bool(childHandle), bool(asBase), bool(transform)}) {
        EXPECT_FALSE(alive);
    }
    EXPECT_EQ(health.Get(), nullptr);
    // A dead handle equals nullptr and also still equals other handles to the same object. Code
    // that compares two handles therefore learns nothing about whether the target lives.
    EXPECT_TRUE(health == nullptr);
    EXPECT_TRUE(asBase == health);  // still the same identity, usable as a map key
    // Inserted after the target died and looked up through a handle of another type: the hash has
    // to follow the identity, not the current pointer, or the entry would be lost.
    std::unordered_set<Handle<engine::Component>> set{asBase};
    EXPECT_EQ(set.count(health), 1u);
}

TEST_F(ObjectTest, DestroyingAComponentLeavesTheObject) {
    GameObject& go = GameObject::Create("go");
    Handle<Health> health = go.AddComponent<Health>();
    // Destroy only marks the component; the handle stays good until the frame step carries it out,
    // unlike DestroyImmediate.
    Object::Destroy(health.Get());
    EXPECT_TRUE(health);
    harness.Step();
    EXPECT_FALSE(health);
    EXPECT_EQ(go.GetComponent<Health>(), nullptr);
    EXPECT_EQ(go.componentCount(), 1u);  // the Transform stays; it cannot be destroyed
    // The request is ignored, so the object keeps the Transform that everything else relies on.
    Object::DestroyImmediate(&go.transform());
    EXPECT_EQ(&go.transform(), go.GetComponent<engine::Transform>());
}

TEST_F(ObjectTest, ComponentLookupsInParentsAndChildren) {
    GameObject& root = GameObject::Create("root");
    GameObject& mid = GameObject::Create("mid", &root.transform());
    GameObject& hidden = GameObject::Create("hidden", &mid.transform());
    GameObject& leaf = GameObject::Create("leaf", &mid.transform());
    Health& rootHealth = root.AddComponent<Health>();
    Armour& hiddenArmour = hidden.AddComponent<Armour>();
    Health& leafHealth = leaf.AddComponent<Health>();
    // Only this object is switched off; its parent and its sibling stay active, so each result
    // below depends on hidden alone.
    hidden.SetActive(false);

    EXPECT_EQ(leaf.GetComponentInParent<Health>(), &leafHealth);
    // The search starts at the object itself and climbs: mid has no Health, so root answers.
    EXPECT_EQ(mid.GetComponentInParent<Health>(), &rootHealth);
    EXPECT_EQ(mid.GetComponentInChildren<Health>(), &leafHealth);  // hidden skipped
    // With inactive objects included, hidden comes before leaf because it was made first, and its
    // Armour counts as a Health.
    EXPECT_EQ(mid.GetComponentInChildren<Health>(true), &hiddenArmour);
    EXPECT_THAT(root.GetComponentsInChildren<Health>(), ElementsAre(&rootHealth, &leafHealth));
    EXPECT_THAT(root.GetComponentsInChildren<Health>(true),
                ElementsAre(&rootHealth, &hiddenArmour, &leafHealth));
    EXPECT_EQ(hidden.GetComponentInChildren<Armour>(), nullptr);  // inactive itself
    EXPECT_EQ(hidden.GetComponentInChildren<Armour>(true), &hiddenArmour);
    EXPECT_THAT(hidden.GetComponentsInChildren<Armour>(), ::testing::IsEmpty());
    EXPECT_EQ(hidden.GetComponentInParent<Health>(), &rootHealth);  // skips itself, being inactive
    EXPECT_EQ(hidden.GetComponentInParent<Health>(true), &hiddenArmour);
    // The scene-wide search leaves out inactive objects too, so hiddenArmour is missing.
    EXPECT_THAT(Object::FindObjectsOfType<Health>(), ElementsAre(&rootHealth, &leafHealth));
}

TEST_F(ObjectTest, LookupsByClassAnswerWhatACastWould) {
    GameObject& go = GameObject::Create("go");
    Health& health = go.AddComponent<Health>();
    Armour& armour = go.AddComponent<Armour>();
    Scope& scope = go.AddComponent<Scope>();
    // Made without AddComponent<T>: its class is learnt when it is attached.
    auto& elsewhere = static_cast<Armour&>(go.AddComponent(std::make_unique<Armour>()));
    GameObject& other = GameObject::Create("other");
    Mounted& mounted = other.AddComponent<Mounted>();

    // Twice each: the second answer comes from what the first one learnt.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // Every component matches this class, and the Transform comes first because the object is
        // created with it.
        EXPECT_EQ(go.GetComponent<engine::Component>(), &go.transform());
        EXPECT_EQ(go.GetComponent<Health>(), &health);
        EXPECT_EQ(go.GetComponent<Armour>(), &armour);
        // Results come in the order of attachment, with derived classes included.
        EXPECT_THAT(go.GetComponents<Health>(), ElementsAre(&health, &armour, &elsewhere));
        // The expected address is that of the Aiming part inside scope; returning the component's
        // start unadjusted would fail here and break the zoom call.
        EXPECT_EQ(go.GetComponent<Aiming>(), static_cast<Aiming*>(&scope));
        EXPECT_EQ(go.GetComponent<Aiming>()->zoom(), 4);
        // A miss is asked for twice as well, so a remembered "none" has to be as right as a
        // remembered hit.
        EXPECT_EQ(go.GetComponent<Placed>(), nullptr);
        EXPECT_EQ(other.GetComponent<Health>(), static_cast<Health*>(&mounted));
        EXPECT_EQ(other.GetComponent<Aiming>()->zoom(), 2);
        EXPECT_EQ(other.GetComponent<Armour>(), nullptr);
        EXPECT_EQ(other.GetComponent<Scope>(), nullptr);
    }

    // Armour has been looked up twice by now, so an answer remembered from before would still
    // point at the destroyed component; the next one attached has to take its place.
    Object::DestroyImmediate(&armour);
    EXPECT_EQ(go.GetComponent<Armour>(), &elsewhere);
    EXPECT_THAT(go.GetComponents<Health>(), ElementsAre(&health, &elsewhere));
    Object::DestroyImmediate(&scope);
    // The Mounted on the other object is also an Aiming, but a look-up stays within its own
    // object.
    EXPECT_EQ(go.GetComponent<Aiming>(), nullptr);
    EXPECT_THAT(Object::FindObjectsOfType<Health>(), ElementsAre(&health, &elsewhere, &mounted));
}

TEST_F(ObjectTest, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    GameObject& prefab = GameObject::CreateTemplate("Soldier");
    GameObject& gun = GameObject::Create("Gun", &prefab.transform());
    GameObject& off = GameObject::Create("Scope", &gun.transform());
    off.SetActive(false);
    gun.transform().SetLocalPosition({0, 1, 0});
    // Stands outside the template's tree, so a reference to it must survive copying unchanged.
    GameObject& world = GameObject::Create("World");
    Aim& aim = prefab.AddComponent<Aim>();
    aim.target = gun;
    aim.outside = world;
    prefab.AddComponent<Health>().points = 42;
    prefab.AddComponent<Recorder>(journal, "r");
    prefab.SetLayer(5);
    EXPECT_THAT(journal.Take(), ::testing::IsEmpty());  // templates never run callbacks
    EXPECT_EQ(GameObject::Find("Soldier"), nullptr);

    GameObject& parent = GameObject::Create("Squad");
    parent.transform().SetPosition({10, 0, 0});
    // By the time this returns, Awake and OnEnable have run on the copy, since its parent is
    // active; the journal shows them without a frame step.
    GameObject& copy = Object::Instantiate(prefab, &parent.transform());
    EXPECT_EQ(copy.name(), "Soldier(Clone)");
    EXPECT_EQ(copy.layer(), 5);
    EXPECT_EQ(copy.GetComponent<Health>()->points, 42);
    EXPECT_THAT(journal.Take(), ElementsAre("r.Awake", "r.OnEnable"));

    engine::Transform* copiedGun = copy.transform().Find("Gun");
    ASSERT_NE(copiedGun, nullptr);
    EXPECT_EQ(copiedGun->gameObject().name(), "Gun");  // only the root is renamed
    // The squad stands at x = 10 and the gun keeps its local offset of y = 1, which gives (10, 1,
    // 0).
    EXPECT_EQ(copiedGun->position(), engine::Vector3(10, 1, 0));
    EXPECT_FALSE(copiedGun->Find("Scope")->gameObject().activeSelf());
    // The target lay inside the copied tree, so it now names the copy's gun and not the
    // template's.
    EXPECT_EQ(copy.GetComponent<Aim>()->target.Get(), &copiedGun->gameObject());
    EXPECT_EQ(copy.GetComponent<Aim>()->outside.Get(), &world);

    // Placed before its Awake runs.
    prefab.AddComponent<Placed>();
    GameObject& placed =
        Object::Instantiate(prefab, engine::Vector3(0, 0, 7), engine::Quaternion::identity());
    EXPECT_EQ(placed.GetComponent<Placed>()->seenInAwake, engine::Vector3(0, 0, 7));
    journal.Take();

    // Instantiating a component copies the whole object it sits on and returns the matching
    // component of the new copy.
    Health& second = Object::Instantiate(*prefab.GetComponent<Health>());
    EXPECT_NE(&second.gameObject(), &copy);
    EXPECT_EQ(second.points, 42);
}

TEST_F(ObjectTest, InstantiateOfAnUncopyableComponentThrowsAndLeavesNothing) {
    GameObject& prefab = GameObject::Create("p");
    GameObject::Create("child", &prefab.transform());
    prefab.AddComponent<NotCopyable>();
    // Every object has one Transform, so this counts objects; passing true includes inactive ones,
    // so a half-made copy left behind would show even if it were switched off.
    const auto before = Object::FindObjectsOfType<engine::Transform>(true).size();
    EXPECT_THROW(Object::Instantiate(prefab), std::logic_error);
    EXPECT_EQ(Object::FindObjectsOfType<engine::Transform>(true).size(), before);
    EXPECT_EQ(GameObject::Find("p(Clone)"), nullptr);
}

TEST_F(ObjectTest, FindByNameAndTagSeesActiveObjectsOnly) {
    GameObject& a = GameObject::Create("Enemy");
    a.SetTag("Respawn");
    // Shares its name and tag with the first, so being inactive is the only thing that can keep it
    // out of the results.
    GameObject& b = GameObject::Create("Enemy");
    b.SetTag("Respawn");
    b.SetActive(false);
    EXPECT_EQ(GameObject::Find("Enemy"), &a);
    EXPECT_THAT(GameObject::FindGameObjectsWithTag("Respawn"), ElementsAre(&a));
    // Both objects still exist, but with neither active the look-ups return null.
    a.SetActive(false);
    EXPECT_EQ(GameObject::Find("Enemy"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Respawn"), nullptr);
}

}  // namespace
}  // namespace kestrow::testing
