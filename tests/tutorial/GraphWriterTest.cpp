// The build-time graph writer: the bytes it writes in each file's numbering, the faults of a text
// form it refuses, and the sample graphs it wrote for the content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/LogCapture.h"
#include "tests/tutorial/GraphBytes.h"
#include "tools/graphwriter/GraphWriter.h"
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

// Checks the writer from three sides: its bytes against encodings built by hand, the text of its
// exceptions, and two finished sample graphs read back through the deserializer. The text below is
// written once for each GraphFile value, so a difference between the two results can come only
// from the file's numbering. The sample graphs take a longer path: makers are filled in for
// classes without one, the file is loaded, Prepare runs, and only then are segments, steps and
// incoming links examined. One log capture spans both sample graphs, since an unresolved link
// shows up there and not as a load error.
constexpr std::string_view kWriterConditionGraph = R"({"class": "TutorialObjectNode", "allSegments": [
    {"class": "Segment", "ID": 2, "_note": "not written", "steps": [
      {"class": "StepNode", "ID": 1, "toTransition": [
        {"class": "OpTransition", "needThroughout": false,
         "conditions": [{"class": "Condition", "paramName": "a", "compareType": 2, "dest": 3.0}]}]}]}]})";

// The expected bytes hold nothing for "_note", so the whole-buffer comparison also shows that this
// key is skipped and not refused as an unknown field.
TEST(TutorialGraphWriter, WritesEachFilesOwnNumbering) {
    // Numbers that both files share are written into the lambda, and those that differ are its
    // parameters. The transition class, for example, is 7 in the main file and 6 in the tip file,
    // while the step class is 4 in both.
    const auto graph = [](std::int32_t opTransition, std::int32_t conditions, std::int32_t needThroughout,
                          const Bytes& condition) {
        // Fields follow the order of the text, not of their numbers: in the main file
        // needThroughout (16) is expected before conditions (15). Swapping the two here would
        // break the comparison.
        const Bytes transition =
            Obj(opTransition, {Field(needThroughout, Bool(false)), Field(conditions, List({condition}))});
        const Bytes step = Obj(4, {Field(6, I32(1)), Field(9, List({transition}))});
        return Obj(1, {Field(1, List({Obj(3, {Field(6, I32(2)), Field(7, List({step}))})}))});
    };
    // The condition class is 17 in both files but its fields sit two apart, so the same number can
    // mean different things: 74 is paramName in the main file and dest in the tip file.
    const Bytes mainCondition = Obj(17, {Field(74, Str("a")), Field(75, I32(2)), Field(76, F32(3.0f))});
    const Bytes tipCondition = Obj(17, {Field(72, Str("a")), Field(73, I32(2)), Field(74, F32(3.0f))});
    EXPECT_EQ(tools::WriteGraphText(kWriterConditionGraph, GraphFile::Main), graph(7, 15, 16, mainCondition));
    EXPECT_EQ(tools::WriteGraphText(kWriterConditionGraph, GraphFile::Tip), graph(6, 19, 20, tipCondition));
}

// Every text here must end in a TableWriteError. An exception of another type is not caught below
// and fails the test too.
TEST(TutorialGraphWriter, RefusesWhatTheFileCannotHoldAndSaysWhere) {
    struct Case {
        const char* text;
        GraphFile file;
        const char* message;
    };
    // A name unknown everywhere and a name only the tip file lacks give different messages:
    // "colour" has no field at all, while step_EndID is reported as missing from the tip file. The
    // number 1e39 is valid JSON but exceeds the largest float, about 3.4e38. The last text breaks
    // off early, so the parser's own failure must also arrive as a TableWriteError.
    const Case cases[] = {
        {R"({"class": "Nothing"})", GraphFile::Main, "graph: no class Nothing"},
        {R"({"class": "TutorialObjectNode", "allSegments": [{"class": "Segment", "steps": [
            {"class": "StepNode", "toTransition": [{"class": "StepTransition"}]}]}]})",
         GraphFile::Tip,
         "graph (TutorialObjectNode).allSegments[0] (Segment).steps[0] (StepNode).toTransition[0]: the tip "
         "file has no class StepTransition"},
        {R"({"class": "Segment", "colour": 1})", GraphFile::Main, "no field colour"},
        {R"({"class": "Segment", "step_EndID": 1})", GraphFile::Tip, "the tip file has no field step_EndID"},
        {R"({"class": "Segment", "ID": "two"})", GraphFile::Main,
         "graph (Segment).ID: expected a 32-bit integer"},
        {R"({"class": "Condition", "dest": 1e39})", GraphFile::Main, "not a finite single-precision number"},
        {R"({"class": "ParamStruct", "valueName": 3})", GraphFile::Main, "expected a text"},
        {R"({"class": "TutorialObjectNode", "allSegments": 1})", GraphFile::Main,
         "expected an array of objects"},
        {R"([1])", GraphFile::Main, "expected an object with a \"class\" name"},
        {R"({"class": )", GraphFile::Main, "parse error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            tools::WriteGraphText(c.text, c.file, "in.json");
            ADD_FAILURE() << "written";
        } catch (const tools::TableWriteError& e) {
            // Only a fragment is looked for, so a case may pin the full path to the fault or just
            // its reason.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // With a start position of 0, rfind can match only at the very beginning, which makes
            // this a prefix test on the source name passed to the writer.
            EXPECT_EQ(std::string(e.what()).rfind("in.json: ", 0), 0u) << e.what();
        }
    }
}

// Reads the fields of an operation or record class whose reader is not in this build, by the
// field's encoding, so the sample graphs' shape can be checked on its own.
class GraphWriterAnyOperation : public OperationNode {
public:
    // The base class gets the first try, so links and other common fields land in their usual
    // members. Whatever it declines is read here by encoding and reported as handled.
    bool ReadField(GraphField field, GraphFieldReader& in) override {
        if (OperationNode::ReadField(field, in)) {
            return true;
        }
        switch (FieldRow(field).encoding) {
            case GraphEncoding::Int32:
                // The value is dropped; the read is made to move the reader past it to the next
                // field.
                in.Int32();
                break;
            case GraphEncoding::Float32:
                in.Float32();
                break;
            case GraphEncoding::Bool:
                in.Bool();
                break;
            case GraphEncoding::String:
                in.String();
                break;
            case GraphEncoding::Vector2:
                in.Vector2();
                break;
            case GraphEncoding::Vector3:
                in.Vector3();
                break;
            case GraphEncoding::Color:
                in.Color();
                break;
            case GraphEncoding::List:
                // Nested objects are kept, unlike the plain values, so they live as long as this
                // operation.
                records = in.List<GraphObject>();
                break;
        }
        return true;
    }
    std::vector<std::unique_ptr<GraphObject>> records;
};

GraphClassMakers SampleGraphMakers() {
    GraphClassMakers makers = DefaultGraphClassMakers();
    // Taken by reference because the entries are replaced in place. Only null ones change, so a
    // class with its own reader is still read by it.
    for (auto& make : makers) {
        if (make == nullptr) {
            make = &MakeGraphObject<GraphWriterAnyOperation>;
        }
    }
    return makers;
}

GraphLoad ReadSampleGraph(GraphFile file, const char* path) {
    std::ifstream in(std::filesystem::path(KESTROW_SAMPLE_CONTENT_DIR) / path, std::ios::binary);
    // Stream buffer iterators hand over every byte, whitespace included. A file that cannot be
    // opened gives an empty vector, which goes to the loader like any other input.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    return LoadTutorialGraph(file, bytes, SampleGraphMakers());
}

TEST(TutorialGraphWriter, TheSampleGraphsReadAndEveryLinkResolves) {
    // Must exist before the first load, as the check at the end relies on the messages of both
    // graphs.
    kestrow::testing::LogCapture log;
    GraphLoad main = ReadSampleGraph(GraphFile::Main, "Tutorial/newTutorial");
    ASSERT_NE(main.graph, nullptr) << main.error;
    main.graph->Prepare(ETutorialContextType::TutorialCommon);
    ASSERT_EQ(main.graph->allSegments.size(), 2u);
    EXPECT_EQ(main.graph->allSegments[0]->ID, 0);
    // The teaching battle: one chain of operations, each reached from the one before, and the last
    // step the hall's key step jumps to.
    ASSERT_EQ(main.graph->allSegments[0]->steps.size(), 2u);
    // A cast to a reference throws std::bad_cast if the step is of another class, so a wrong
    // sample fails here.
    const auto& teaching = dynamic_cast<const StepNode&>(*main.graph->allSegments[0]->steps[0]);
    // At least two operations are required, or the loop below would pass without checking a link.
    ASSERT_GE(teaching.allOps.size(), 2u);
    for (std::size_t i = 1; i < teaching.allOps.size(); ++i) {
        EXPECT_EQ(teaching.allOps[i]->fromTransition.size(), 1u) << "operation " << i;
    }
    EXPECT_EQ(main.graph->allSegments[0]->steps[1]->ID, 2);
    const Segment& reward = *main.graph->allSegments[1];
    EXPECT_EQ(reward.ID, 2);
    ASSERT_EQ(reward.steps.size(), 4u);
    // Index 0 is left out because it is the entry step; indices 1 to 3 must each have exactly one
    // incoming link.
    for (std::size_t i = 1; i < reward.steps.size(); ++i) {
        EXPECT_EQ(reward.steps[i]->fromTransition.size(), 1u) << "step " << reward.steps[i]->ID;
    }
    EXPECT_EQ(dynamic_cast<const StepNode&>(*reward.steps[1]).allOps.size(), 5u);

    GraphLoad tip = ReadSampleGraph(GraphFile::Tip, "TutorialTip/TutorialTip");
    ASSERT_NE(tip.graph, nullptr) << tip.error;
    tip.graph->Prepare(ETutorialContextType::TutorialTip);
    ASSERT_EQ(tip.graph->allSegments.size(), 1u);
    const auto& tipStep = dynamic_cast<const StepNode&>(*tip.graph->allSegments[0]->steps.at(0));
    EXPECT_EQ(tipStep.allOps.at(1)->fromTransition.size(), 1u);
    EXPECT_FALSE(log.Contains("tutorial graph:"))
        << "a link of the sample graphs does not resolve: " << ::testing::PrintToString(log.lines);
}

}  // namespace
}  // namespace kestrow::tutorial
