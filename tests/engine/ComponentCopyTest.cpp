// A copy of a scene object is made as the template loader makes one: a new component of each
// class, then the fields the class registers, nothing else. What a component holds of its own
// life (a cache it owns, a callback its owner gave it, state it counted) starts afresh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/templates/RecordFields.h"
#include "engine/templates/Template.h"
#include "engine/templates/TemplateTypes.h"
#include "tests/support/EngineHarness.h"

namespace kestrow::testing {
namespace {

using engine::GameObject;
using engine::Object;
namespace tpl = engine::templates;

struct Loadout {
    std::string name;
    std::vector<int> rounds;
    bool operator==(const Loadout&) const = default;
};

}  // namespace
}  // namespace kestrow::testing

namespace kestrow::engine::templates {
template <>
struct FieldCodec<testing::Loadout> : RecordCodec<testing::Loadout> {
    static const RecordFields<testing::Loadout>& Fields() {
        static const auto fields = RecordFields<testing::Loadout>("a loadout")
                                       .Field("name", &testing::Loadout::name)
                                       .Field("rounds", &testing::Loadout::rounds);
        return fields;
    }
};
}  // namespace kestrow::engine::templates

namespace kestrow::testing {
namespace {

// Not Cloneable: a template type is copied through its registered maker.
struct Crate : engine::Component {
    int capacity = 6;              // registered
    Loadout loadout;               // registered, a class
    std::unique_ptr<int> cache;    // not copyable
    std::function<void()> onOpen;  // a callback its owner gives it
    int opened = 0;                // counted by this object
    float weight() const { return m_weight; }
    void SetWeight(float weight) {
        m_weight = weight;
        ++weightSets;
    }
    int weightSets = 0;
    const std::string& stamp() const { return m_stamp; }
    void SetStamp(std::string stamp) { m_stamp = std::move(stamp); }

private:
    float m_weight = 1.0f;  // registered through its getter and setter
    std::string m_stamp;    // carried: set on the template while the client runs
};

struct CopyCase {
    const char* what;
    std::function<void(Crate&)> set;  // on the original
    std::function<void(const Crate& copy)> expect;
};

const CopyCase kCases[] = {
    {"a registered number", [](Crate& c) { c.capacity = 9; },
     [](const Crate& copy) { EXPECT_EQ(copy.capacity, 9); }},
    {"a registered class",
     [](Crate& c) {
         c.loadout = {"scatter", {4, 2}};
     },
     [](const Crate& copy) {
         EXPECT_EQ(copy.loadout, (Loadout{"scatter", {4, 2}}));
     }},
    {"a registered property, through its setter once", [](Crate& c) { c.SetWeight(2.5f); },
     [](const Crate& copy) {
         EXPECT_FLOAT_EQ(copy.weight(), 2.5f);
         EXPECT_EQ(copy.weightSets, 1);
     }},
    {"a carried value", [](Crate& c) { c.SetStamp("inspected"); },
     [](const Crate& copy) { EXPECT_EQ(copy.stamp(), "inspected"); }},
    {"a member that cannot be copied", [](Crate& c) { c.cache = std::make_unique<int>(3); },
     [](const Crate& copy) { EXPECT_EQ(copy.cache, nullptr); }},
    {"a callback", [](Crate& c) { c.onOpen = [] {}; }, [](const Crate& copy) { EXPECT_FALSE(copy.onOpen); }},
    {"state the original counted", [](Crate& c) { c.opened = 4; },
     [](const Crate& copy) { EXPECT_EQ(copy.opened, 0); }},
    {"the enabled flag", [](Crate& c) { c.SetEnabled(false); },
     [](const Crate& copy) { EXPECT_FALSE(copy.enabled()); }},
};

class ComponentCopyTest : public ::testing::Test {
protected:
    ComponentCopyTest() {
        harness.engine()
            .templateTypes()
            .Add<Crate>("Crate")
            .Field("capacity", &Crate::capacity)
            .Field("loadout", &Crate::loadout)
            .Property("weight", &Crate::weight, &Crate::SetWeight)
            .Carried("stamp", &Crate::stamp, &Crate::SetStamp);
    }

    EngineHarness harness;
};

TEST_F(ComponentCopyTest, ACopyTakesTheRegisteredFieldsAndNothingElse) {
    for (const CopyCase& c : kCases) {
        SCOPED_TRACE(c.what);
        GameObject& original = GameObject::CreateTemplate("Crate");
        Crate& crate = original.AddComponent<Crate>();
        c.set(crate);
        const Crate* copy = Object::Instantiate(original).GetComponent<Crate>();
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy, &crate);
        c.expect(*copy);
    }
}

TEST_F(ComponentCopyTest, ACarriedValueIsNoFieldOfTemplateFiles) {
    GameObject& original = GameObject::CreateTemplate("Crate");
    original.AddComponent<Crate>().SetStamp("inspected");
    const tpl::Json written = tpl::WriteTemplateJson(original, harness.engine().templateTypes());
    ASSERT_EQ(written["root"]["components"].size(), 1u);
    const tpl::Json& fields = written["root"]["components"][0]["fields"];
    EXPECT_TRUE(fields.contains("capacity"));
    EXPECT_FALSE(fields.contains("stamp"));

    const char* named = R"({"template": 1, "root": {"name": "Crate", "components": [
        {"type": "Crate", "fields": {"stamp": "inspected"}}]}})";
    EXPECT_THROW(tpl::ReadTemplate(named, "Crate", harness.engine().templateTypes()), tpl::TemplateError);
}

// A class the template types do not hold registers nothing: its copy is a new one of its class.
struct Counter : engine::Cloneable<Counter> {
    int count = 0;
};

TEST_F(ComponentCopyTest, AnUnregisteredClassStartsAfresh) {
    GameObject& counted = GameObject::Create("counted");
    counted.AddComponent<Counter>().count = 5;
    const Counter* copy = Object::Instantiate(counted).GetComponent<Counter>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->count, 0);
}

}  // namespace
}  // namespace kestrow::testing
