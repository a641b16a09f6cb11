// The two graph files read from hand-made bytes: their own numbering each, the value encodings,
// and every kind of bad file failing whole with a message that says where.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <set>
#include <string>

#include "tests/support/ExpectColor.h"
#include "tests/support/Hex.h"
#include "tests/tutorial/GraphBytes.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/graph/TutorialDeserializer.h"

namespace kestrow::tutorial {
namespace {

using ::kestrow::tutorial::testing::Bool;
using ::kestrow::tutorial::testing::Bytes;
using ::kestrow::tutorial::testing::Cat;
using ::kestrow::tutorial::testing::F32;
using ::kestrow::tutorial::testing::Field;
using ::kestrow::tutorial::testing::I32;
using ::kestrow::tutorial::testing::List;
using ::kestrow::tutorial::testing::Obj;
using ::kestrow::tutorial::testing::Str;
using ::kestrow::tutorial::testing::U32;

// Stands for the mask operation of the main file where only its colour field matters.
class GraphFileColourProbe : public OperationNode {
public:
    // Half in each channel is a start value, so a colour field that was never read does not pass
    // for the 0s and 1s the colour test expects.
    engine::Color color{0.5f, 0.5f, 0.5f, 0.5f};
    // Takes the colour field and returns true for it. Any other field goes to the base class and
    // its answer is passed on, so the fields of a plain operation still work.
    bool ReadField(GraphField field, GraphFieldReader& in) override {
        if (field == GraphField::color) {
            color = in.Color();
            return true;
        }
        return OperationNode::ReadField(field, in);
    }
};

// Starts from the default makers and swaps one entry. The table is indexed by the value of
// GraphClass, so each object of the mask operation's class is built as a probe while the other
// classes stay as they are by default.
GraphClassMakers GraphFileMakers() {
    GraphClassMakers makers = DefaultGraphClassMakers();
    makers[static_cast<std::size_t>(GraphClass::ChangeMaskActive2Operation)] =
        &MakeGraphObject<GraphFileColourProbe>;
    return makers;
}

// Class and field ids shared by both files: graph 1 (allSegments 1), segment 3 (ID 6, steps 7),
// step 4 (ID 6, allOps 8, toTransition 9).
Bytes GraphWithStep(std::initializer_list<Bytes> stepFields) {
    // The step sits in a segment with ID 2, which is alone in its graph. Obj and List write their
    // counts from the initializer lists, so adding a field here needs no other change.
    const Bytes step = Obj(4, stepFields);
    return Obj(1, {Field(1, List({Obj(3, {Field(6, I32(2)), Field(7, List({step}))})}))});
}
// The transition is the one element of field 9 of a step with ID 1, which is where OnlyTransition
// looks for it.
Bytes GraphWithTransition(const Bytes& transition) {
    return GraphWithStep({Field(6, I32(1)), Field(9, List({transition}))});
}

// A bad file comes back as a null graph with the reason in error, not as an exception, so tests
// assert on the graph first and print the error when it is null.
GraphLoad ReadMain(const Bytes& bytes) {
    return LoadTutorialGraph(GraphFile::Main, bytes, GraphFileMakers());
}
GraphLoad ReadTip(const Bytes& bytes) {
    return LoadTutorialGraph(GraphFile::Tip, bytes, GraphFileMakers());
}

StepNode& OnlyStep(const TutorialObjectNode& graph) {
    // Both at(0) calls throw on an empty list, and the cast to a reference throws on another
    // class. A graph of the wrong shape therefore fails the test instead of being read through a
    // bad pointer.
    return dynamic_cast<StepNode&>(*graph.allSegments.at(0)->steps.at(0));
}
const Transition& OnlyTransition(const TutorialObjectNode& graph) {
    return *OnlyStep(graph).toTransition.at(0);
}

// The condition is spelled out in hex, so its layout is checked without the writing helpers. 01 61
// is the length byte 1 and the letter a; 00 00 40 40 is 0x40400000 with the low byte first, which
// is 3.0f.
TEST(TutorialGraphFile, AConditionOfTheMainFileReadsItsThreeFields) {
    // class 17, three fields: 74 "a", 75 = 2 (Greater), 76 = 3.0f
    const Bytes condition = kestrow::testing::FromHex(
        "11 00 00 00 03 00 00 00 4a 00 00 00 01 61 4b 00 00 00 02 00 00 00 4c 00 00 00 00 00 40 40");
    const GraphLoad load = ReadMain(GraphWithTransition(Obj(5, {Field(15, List({condition}))})));
    ASSERT_NE(load.graph, nullptr) << load.error;
    const auto& transition = dynamic_cast<const StepTransition&>(OnlyTransition(*load.graph));
    ASSERT_EQ(transition.conditions.size(), 1u);
    EXPECT_EQ(transition.conditions[0]->paramName, "a");
    EXPECT_EQ(transition.conditions[0]->compareType, CompareType::Greater);
    EXPECT_EQ(transition.conditions[0]->dest, 3.0f);
}

TEST(TutorialGraphFile, FieldIdsArePerFile) {
    // Field 15 is conditions in the main file; an OpTransition (class 7 there, 6 in the tip file)
    // carries it there, while the tip file numbers it thresholdRadius, which no transition has.
    const GraphLoad main = ReadMain(GraphWithTransition(Obj(7, {Field(15, List({})), Field(33, I32(4))})));
    ASSERT_NE(main.graph, nullptr) << main.error;
    EXPECT_EQ(dynamic_cast<const OpTransition&>(OnlyTransition(*main.graph)).op_EndIndex, 4);

    const Bytes tipTransition = Obj(6, {Field(15, F32(1.0f))});
    // The deserializer is called directly here because LoadTutorialGraph would turn the exception
    // into an error text. This way its type and its exact message, the class name followed by the
    // field id, can be checked.
    GraphDeserializer tipReader(GraphFile::Tip, GraphFileMakers());
    const Bytes tip = GraphWithTransition(tipTransition);
    config::ByteReader bytes(tip);
    try {
        tipReader.Deserialize(bytes);
        // Without this line a read that succeeds would leave the try block quietly and the test
        // would pass.
        ADD_FAILURE() << "read without an error";
    } catch (const config::ParamNotFoundException& e) {
        EXPECT_STREQ(e.what(), "Kestrow.Tutorial.OpTransition, 15");
    }
    // The tip file's own numbers: conditions 19, op_EndIndex 18.
    const GraphLoad own = ReadTip(GraphWithTransition(Obj(
        6, {Field(19, List({Obj(17, {Field(72, Str("p"))})})), Field(18, I32(1)), Field(20, Bool(false))})));
    // The fields were written in the order 19, 18, 20, so they are not in ascending order. The
    // false for needThroughout differs from its default of true, which shows that the value came
    // from the file.
    ASSERT_NE(own.graph, nullptr) << own.error;
    const auto& read = dynamic_cast<const OpTransition&>(OnlyTransition(*own.graph));
    EXPECT_EQ(read.op_EndIndex, 1);
    EXPECT_FALSE(read.needThroughout);
    EXPECT_EQ(read.conditions.at(0)->paramName, "p");
}

TEST(TutorialGraphFile, ClassIdsArePerFile) {
    // 5 is a StepTransition in the main file; in the tip file a guidance operation no reader here
    // makes, and 19 is no class of the tip file at all.
    const Bytes transition = Obj(5, {Field(13, I32(7)), Field(14, I32(3))});
    const GraphLoad main = ReadMain(GraphWithTransition(transition));
    ASSERT_NE(main.graph, nullptr) << main.error;
    EXPECT_EQ(dynamic_cast<const StepTransition&>(OnlyTransition(*main.graph)).step_EndID, 7);

    // The object with class id 19 has no fields, so the failure can come only from looking up its
    // class. Field 8 is the step's list of operations in both files.
    const GraphLoad tip = ReadTip(GraphWithStep({Field(8, List({Obj(19, {})}))}));
    EXPECT_EQ(tip.graph, nullptr);
    EXPECT_NE(tip.error.find("Can't find Class id 19"), std::string::npos) << tip.error;
}

TEST(TutorialGraphFile, AbsentFieldsKeepTheirDefaultsAndARepeatedFieldKeepsTheLast) {
    // The segment holds three fields because the repeated one counts too: field 6 is 4 and then 9,
    // and the later value stays. The transition's one condition is an object with no fields, so
    // all it shows below are defaults.
    const GraphLoad ok = ReadMain(Cat(
        {Obj(1,
             {Field(
                 1,
                 List({Obj(
                     3,
                     {Field(6, I32(4)), Field(6, I32(9)),
                      Field(7, List({Obj(
                                   4, {Field(9, List({Obj(5, {Field(15, List({Obj(17, {})}))})}))})}))})}))}),
         kestrow::testing::FromHex("de ad be ef")}));  // trailing bytes are not read
    ASSERT_NE(ok.graph, nullptr) << ok.error;
    EXPECT_EQ(ok.graph->allSegments.at(0)->ID, 9);
    const Transition& transition = OnlyTransition(*ok.graph);
    EXPECT_TRUE(transition.needThroughout);
    const Condition& condition = *transition.conditions.at(0);
    EXPECT_EQ(condition.paramName, "");
    EXPECT_EQ(condition.compareType, CompareType::Equal);
    EXPECT_EQ(condition.dest, 0.0f);
    EXPECT_FALSE(OnlyStep(*ok.graph).isStart);
}

// Red is the highest byte of the stored number and alpha the lowest. 0x80FF0033 splits into 80,
// FF, 00 and 33, which gives 128/255, 1, 0 and 51/255. U32 writes the low byte first, so the alpha
// byte comes first in the file.
TEST(TutorialGraphFile, ColoursAreRgbaBytesOver255) {
    struct Case {
        std::uint32_t stored;
        float r, g, b, a;
    };
    for (const Case& c : {Case{0x000000FFu, 0, 0, 0, 1}, Case{0xFFFFFF00u, 1, 1, 1, 0},
                          Case{0x80FF0033u, 128.0f / 255, 1, 0, 51.0f / 255}}) {
        SCOPED_TRACE(c.stored);
        const GraphLoad load =
            ReadMain(GraphWithStep({Field(8, List({Obj(6, {Field(21, U32(c.stored))})}))}));
        ASSERT_NE(load.graph, nullptr) << load.error;
        // The step's operation is a probe because of the replaced maker. With the default makers
        // this cast would throw.
        const auto& probe = dynamic_cast<const GraphFileColourProbe&>(*OnlyStep(*load.graph).allOps.at(0));
        kestrow::testing::ExpectColor(probe.color, c.r, c.g, c.b, c.a);
    }
}

// Each field has one encoding wherever it stands, and a class takes the same fields in both files:
// every class with a reader, given each field of a file alone, stores it or refuses it as not
// its own, and never reads it by another encoding.
TEST(TutorialGraphFile, EveryClassReadsItsFieldsByTheirOneEncodingAndTheSameInBothFiles) {
    // Gives a small valid value for each encoding. They take 4 bytes for the numbers, the colour
    // and the empty list, 1 for the bool, 2 for the string and 8 or 12 for the vectors, so a
    // reader taking another size leaves bytes over or runs out of them.
    const auto value = [](GraphEncoding encoding) {
        switch (encoding) {
            case GraphEncoding::Int32:
                return I32(1);
            case GraphEncoding::Float32:
                return F32(1.0f);
            case GraphEncoding::Bool:
                return Bool(true);
            case GraphEncoding::String:
                return Str("x");
            case GraphEncoding::Vector2:
                return Cat({F32(1.0f), F32(2.0f)});
            case GraphEncoding::Vector3:
                return Cat({F32(1.0f), F32(2.0f), F32(3.0f)});
            case GraphEncoding::Color:
                return U32(0x11223344u);
            case GraphEncoding::List:
                return I32(0);
        }
        return Bytes{};
    };
    // The default makers are used here, not those with the probe, so it is the real classes that
    // are tested.
    const GraphClassMakers makers = DefaultGraphClassMakers();
    // Class name to the names of the fields it took, with index 0 for the main file and 1 for the
    // tip file.
    std::map<std::string_view, std::set<std::string_view>> accepted[2];
    for (const GraphFile file : {GraphFile::Main, GraphFile::Tip}) {
        GraphDeserializer reader(file, makers);
        for (std::size_t c = 0; c < kGraphClasses.size(); ++c) {
            const GraphClassRow& graphClass = kGraphClasses[c];
            // An id of 0 means that the file does not have the class, and a null maker that no
            // reader exists for it. Such pairs cannot be written or read, so they are passed over.
            if (IdIn(file, graphClass) == 0 || makers[c] == nullptr) {
                continue;
            }
            for (const GraphFieldRow& field : kGraphFields) {
                if (IdIn(file, field) == 0) {
                    continue;
                }
                SCOPED_TRACE(std::string(graphClass.name) + "." + std::string(field.name));
                // Each object holds just one field, so a refusal or a wrong length points at a
                // single pair of class and field.
                const Bytes bytes =
                    Obj(IdIn(file, graphClass), {Field(IdIn(file, field), value(field.encoding))});
                config::ByteReader in(bytes);
                try {
                    reader.DeserializeObject(in);
                    // Reached only when the read did not throw. A refused field lands in the empty
                    // handler below and stays out of the set.
                    accepted[static_cast<int>(file)][graphClass.name].insert(field.name);
                    EXPECT_TRUE(in.AtEnd()) << "read more or less than the field's value";
                } catch (const config::ParamNotFoundException&) {
                }
            }
        }
    }
    for (const GraphClassRow& graphClass : kGraphClasses) {
        // Classes are compared when both files number them and the tip file took at least one of
        // their fields. If the main file took none, the lookup below creates an empty set and the
        // comparison fails.
        if (graphClass.mainId != 0 && graphClass.tipId != 0 && accepted[1].count(graphClass.name) != 0) {
            EXPECT_EQ(accepted[0][graphClass.name], accepted[1][graphClass.name]) << graphClass.name;
        }
    }
    // Pins one class to known names, since two files that refused everything would otherwise agree
    // with each other.
    EXPECT_EQ(accepted[0]["Condition"], (std::set<std::string_view>{"paramName", "compareType", "dest"}));
}

TEST(TutorialGraphFile, ABadFileLeavesNoGraphAndSaysWhere) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Bytes condition = Obj(17, {Field(76, F32(2.0f))});
    const Bytes good = GraphWithTransition(Obj(5, {Field(15, List({condition}))}));
    // Eighty graphs are wrapped around this object, which goes past the limit of 64 named in the
    // expected error. Each level adds 16 bytes: class id, field count, field id and list count.
    Bytes deep = Obj(17, {});
    for (int i = 0; i < 80; ++i) {
        // A graph read as a segment fails its cast only once read, so graphs nest.
        deep = Obj(1, {Field(1, List({deep}))});
    }
    struct Case {
        const char* name;
        Bytes bytes;
        std::string message;  // part of the error
        std::string where;    // part of the path
    };
    // The good bytes end with the four bytes of dest, so cutting two of them stops the read in the
    // middle of that value. The count of -3 directly follows the class id, and the count of
    // 0x7fffffff has no elements after it at all.
    const Case cases[] = {
        {"truncated", Bytes(good.begin(), good.end() - 2), "end of the stream",
         "Kestrow.Tutorial.Condition.dest"},
        {"negative field count", Cat({I32(1), I32(-3)}), "-3", "Kestrow.Tutorial.TutorialObjectNode"},
        {"field id 0", GraphWithStep({Field(0, I32(1))}), "Kestrow.Tutorial.StepNode, 0",
         "Kestrow.Tutorial.Segment.steps"},
        {"unknown field id", GraphWithStep({Field(107, I32(1))}), "Kestrow.Tutorial.StepNode, 107",
         "Kestrow.Tutorial.StepNode"},
        {"field of another class", GraphWithStep({Field(74, Str("x"))}), "Kestrow.Tutorial.StepNode, 74", ""},
        {"unknown class id", GraphWithStep({Field(8, List({Obj(99, {})}))}), "Can't find Class id 99",
         "Kestrow.Tutorial.StepNode.allOps"},
        {"negative list count", Obj(1, {Field(2, I32(-1))}), "",
         "Kestrow.Tutorial.TutorialObjectNode.allParams"},
        {"oversized list count", Obj(1, {Field(2, I32(0x7fffffff))}), "",
         "Kestrow.Tutorial.TutorialObjectNode.allParams"},
        {"element of another class", Obj(1, {Field(1, List({Obj(17, {})}))}), "not of the list's class",
         "Kestrow.Tutorial.TutorialObjectNode.allSegments"},
        {"not a number", GraphWithTransition(Obj(5, {Field(15, List({Obj(17, {Field(76, F32(nan))})}))})),
         "Kestrow.Tutorial.Condition.dest is not a finite number",
         "Kestrow.Tutorial.StepTransition.conditions"},
        {"infinite start value",
         Obj(1, {Field(2, List({Obj(2, {Field(4, F32(std::numeric_limits<float>::infinity()))})}))}),
         "Kestrow.Tutorial.TutorialObjectNode.ParamStruct.value is not a finite number", ""},
        {"nested too deep", deep, "nested deeper than 64", "Kestrow.Tutorial.TutorialObjectNode.allSegments"},
        {"root of another class", Obj(17, {}), "root object is not a Kestrow.Tutorial.TutorialObjectNode",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GraphLoad load = ReadMain(c.bytes);
        // A file that fails part of the way through must not hand out the part already read.
        EXPECT_EQ(load.graph, nullptr);
        EXPECT_FALSE(load.error.empty());
        EXPECT_NE(load.error.find(c.message), std::string::npos) << load.error;
        EXPECT_NE(load.error.find(c.where), std::string::npos) << load.error;
    }
}

}  // namespace
}  // namespace kestrow::tutorial
