/*
 * Reads, writes and copies plain structs through field names and paths such as
 * loadout.guns[2].name. The fixture registers the structs' members by name in a FieldRegistry;
 * FieldRef::Of then joins that registry to a live object, and ObjectHelper walks the path from
 * there. Because the reference reaches the object itself, a write shows up in the player directly.
 * The last test uses the same paths from within a text template.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/text/LT.h"
#include "app/text/ObjectHelper.h"

namespace kestrow::app {
namespace {

struct Gun {
    std::string name;
    int level = 0;
};
struct Loadout {
    std::vector<Gun> guns;
    std::map<std::string, int> ammo;
    std::vector<int> slots;
};
struct Player {
    std::string name;
    float rating = 0.0f;
    bool online = false;
    Loadout loadout;
    std::shared_ptr<Player> friendOf;
};
// Has the fields of Player under a separate type, so a copy between the two has to go by
// registered field name.
struct PlayerCopy {
    std::string name;
    float rating = 0.0f;
    bool online = false;
    Loadout loadout;
    std::shared_ptr<Player> friendOf;
};

class ObjectHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Gun and Loadout are registered besides Player because the paths step through them to
        // reach their members.
        fields.Add<Gun>("Gun").Field("name", &Gun::name).Field("level", &Gun::level);
        fields.Add<Loadout>("Loadout")
            .Field("guns", &Loadout::guns)
            .Field("ammo", &Loadout::ammo)
            .Field("slots", &Loadout::slots);
        fields.Add<Player>("Player")
            .Field("name", &Player::name)
            .Field("rating", &Player::rating)
            .Field("online", &Player::online)
            .Field("loadout", &Player::loadout)
            .Field("friendOf", &Player::friendOf);
        player.name = "Ana";
        player.rating = 2.5f;
        player.loadout.guns = {{"rifle", 3}, {"pistol", 1}, {"sniper", 7}};
        player.loadout.ammo = {{"heavy", 40}};
        player.loadout.slots = {4, 5, 6};
    }
    std::string Text(std::string_view path) {
        const auto slot = ObjectHelper::TryGetFieldPathValue(path, FieldRef::Of(fields, player));
        return slot ? ObjectHelper::ToPathValue(*slot).text : "<none>";
    }
    FieldRegistry fields;
    Player player;
};

TEST_F(ObjectHelperTest, PathsWithIndexersRead) {
    struct Case {
        const char* path;
        const char* expected;
    };
    // An empty part between two dots is skipped. Index 3 is one past the three guns, "light" is
    // not a key of the map, and a string cannot be indexed, so those give no value. friendOf is
    // still null here, so a path through it ends without a value instead of failing.
    const Case cases[] = {
        {"name", "Ana"},
        {"rating", "2.5"},
        {"online", "False"},
        {"loadout.guns[2].name", "sniper"},
        {"loadout..guns[0].level", "3"},
        {"loadout.slots[1]", "5"},
        {"loadout.ammo[\"heavy\"]", "40"},
        {"loadout.ammo[\"light\"]", "<none>"},
        {"loadout.guns[3].name", "<none>"},
        {"loadout.guns[x]", "<none>"},
        {"loadout.name[0]", "<none>"},
        {"name[0]", "<none>"},
        {"missing", "<none>"},
        {"friendOf.name", "<none>"},
        {"", "<none>"},
        {"a.b.c.d.e.f.g.h.i.j.k", "<none>"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Text(c.path), c.expected) << c.path;
    }
    // The same path resolves once the pointer is set, so shared pointers are followed.
    player.friendOf = std::make_shared<Player>();
    player.friendOf->name = "Bo";
    EXPECT_EQ(Text("friendOf.name"), "Bo");
}

TEST_F(ObjectHelperTest, SetEndsAtAPlainFieldOfTheSameKind) {
    const FieldRef ref = FieldRef::Of(fields, player);
    EXPECT_TRUE(ObjectHelper::TrySetFieldPathValue("loadout.guns[1].level", ref, std::int64_t{9}));
    EXPECT_EQ(player.loadout.guns[1].level, 9);
    // A whole number may go into a float field, but not into a string. A vector element such as
    // slots[1] can be read by path yet refuses a write, as does a whole struct.
    EXPECT_TRUE(ObjectHelper::TrySetFieldPathValue("rating", ref, std::int64_t{4}));
    EXPECT_EQ(player.rating, 4.0f);
    EXPECT_FALSE(ObjectHelper::TrySetFieldPathValue("loadout.slots[1]", ref, std::int64_t{1}));
    EXPECT_FALSE(ObjectHelper::TrySetFieldPathValue("name", ref, std::int64_t{1}));
    EXPECT_FALSE(ObjectHelper::TrySetFieldPathValue("loadout", ref, std::string("x")));
    EXPECT_EQ(player.name, "Ana");
}

TEST_F(ObjectHelperTest, CopyDataByFieldName) {
    // The order differs from Player's registration on purpose of the check: pairing fields by
    // position would put name into online.
    fields.Add<PlayerCopy>("PlayerCopy")
        .Field("online", &PlayerCopy::online)
        .Field("name", &PlayerCopy::name)
        .Field("rating", &PlayerCopy::rating)
        .Field("loadout", &PlayerCopy::loadout)
        .Field("friendOf", &PlayerCopy::friendOf);
    PlayerCopy copy;
    ObjectHelper::CopyData(FieldRef::Of(fields, player), FieldRef::Of(fields, copy));
    EXPECT_EQ(copy.name, "Ana");
    EXPECT_EQ(copy.loadout.guns[2].name, "sniper");
    // Gun lacks most of the player's fields, so the copy throws and does not carry over just the
    // matching name.
    Gun gun;
    EXPECT_THROW(ObjectHelper::CopyData(FieldRef::Of(fields, player), FieldRef::Of(fields, gun)),
                 std::invalid_argument);
    EXPECT_THROW(fields.Add<Gun>("Gun"), std::logic_error);
}

TEST_F(ObjectHelperTest, AFloatFieldShowsTheShortestTextOfTheFloat) {
    // Printed as a double, 0.1f would show as 0.10000000149011612; the text has to be the shortest
    // one that still gives back the same float.
    const std::pair<float, const char*> cases[] = {{0.1f, "0.1"}, {2.5f, "2.5"}, {1.0000001f, "1.0000001"}};
    for (const auto& [rating, text] : cases) {
        player.rating = rating;
        EXPECT_EQ(Text("rating"), text);
    }
}

TEST_F(ObjectHelperTest, TemplatesReadFieldPaths) {
    const FieldObject object(FieldRef::Of(fields, player));
    EXPECT_EQ(
        LT::Get("{name}: {0:loadout.guns[2].name} x{loadout.ammo[\"heavy\"]} {loadout.guns[9]}", {object}),
        "Ana: sniper x40 {loadout.guns[9]}");
}

}  // namespace
}  // namespace kestrow::app
