// The tagged object format: class ids, field ids and values, nested lists.
#include <gtest/gtest.h>

#include "tests/config/SampleObjectFamily.h"
#include "tools/tablewriter/TableWriter.h"

namespace kestrow::config {
namespace {

using testing::SampleGraphReader;
using testing::StepNode;

// Returns null when the root is a known class other than StepNode; malformed bytes raise an
// exception instead.
std::unique_ptr<StepNode> ReadBytes(const std::vector<std::uint8_t>& bytes) {
    ByteReader reader(bytes);
    SampleGraphReader graph;
    return graph.Deserialize(reader);
}

std::unique_ptr<StepNode> Read(const std::string& json) {
    return ReadBytes(tools::WriteObjectText(json));
}

// The message of the error of type E that reading `json` raises, or "(no error)".
template <class E>
std::string ErrorOf(const std::string& json) {
    // Only E and types derived from it are caught. An error of another kind leaves this function
    // and fails the test, so a case cannot pass with the wrong exception.
    try {
        Read(json);
    } catch (const E& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(TaggedObjects, FieldsInAnyOrderAndMissingOnesKeepTheirDefaults) {
    // The list of field 7 comes first and field 1 after field 2, so the reader cannot lean on
    // ascending ids. Span gets only its field 2, which leaves from at 0.
    const auto root = Read(R"({"class": 1, "fields": [
        {"id": 7, "list": [{"class": 1, "fields": [{"id": 1, "int": 11}]},
                           {"class": 1, "fields": [{"id": 2, "string": "leaf"}]}]},
        {"id": 2, "string": "root"}, {"id": 1, "int": 5}, {"id": 3, "float": 0.5}, {"id": 4, "bool": false},
        {"id": 5, "vector3": [1, 2, 3]}, {"id": 6, "color": "00FF8080"}, {"id": 8, "int[]": [4, -4]},
        {"id": 9, "object": {"class": 1, "fields": [{"id": 2, "int": 30}]}}]})");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->id, 5);
    EXPECT_EQ(root->name, "root");
    EXPECT_EQ(root->weight, 0.5f);
    EXPECT_FALSE(root->enabled);
    EXPECT_EQ(root->position.z, 3.0f);
    EXPECT_EQ(root->tint.r, 0.0f);  // always RRGGBBAA, even below 0x01000000
    // The last of the four bytes 00 FF 80 80 is the alpha: 0x80 is 128, scaled by 255.
    EXPECT_EQ(root->tint.a, 128.0f / 255.0f);
    EXPECT_EQ(root->values, (std::vector<std::int32_t>{4, -4}));
    EXPECT_EQ(root->span.from, 0);
    EXPECT_EQ(root->span.to, 30);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0]->id, 11);
    EXPECT_EQ(root->children[0]->name, "unnamed");
    // The second child has only a name, so its id keeps the default and takes nothing from its
    // sibling's 11.
    EXPECT_EQ(root->children[1]->id, -1);
    EXPECT_EQ(root->children[1]->name, "leaf");
}

TEST(TaggedObjects, ARootOfAnotherClassReadsAsNone) {
    // Class 2 is registered and reads without error, but a JumpNode is not the StepNode asked for.
    // At the root that gives null, while the same class inside a list is an error.
    EXPECT_EQ(Read(R"({"class": 2, "fields": [{"id": 1, "int": 4}]})"), nullptr);
}

TEST(TaggedObjects, BadInputRaisesTheFormatsErrors) {
    EXPECT_EQ(ErrorOf<ClassNotFoundException>(R"({"class": 0})"), "Can't find Class id 0");
    EXPECT_EQ(ErrorOf<ClassNotFoundException>(R"({"class": 99})"), "Can't find Class id 99");
    // Field id 0 has an error type of its own, apart from the one for an id the class does not
    // know, such as 42.
    EXPECT_EQ(ErrorOf<ParamErrorException>(R"({"class": 1, "fields": [{"id": 0, "int": 1}]})"),
              "Kestrow.Tutorial.StepNode, 0");
    EXPECT_EQ(ErrorOf<ParamNotFoundException>(R"({"class": 1, "fields": [{"id": 42, "int": 1}]})"),
              "Kestrow.Tutorial.StepNode, 42");
    // The message names Span and not StepNode: the error comes from the innermost object being
    // read.
    EXPECT_EQ(
        ErrorOf<ParamNotFoundException>(
            R"({"class": 1, "fields": [{"id": 9, "object": {"class": 1, "fields": [{"id": 3, "int": 1}]}}]})"),
        "Kestrow.Tutorial.Span, 3");
    // A list element of another class.
    EXPECT_NE(ErrorOf<WrongClassError>(R"({"class": 1, "fields": [{"id": 7, "list": [{"class": 2}]}]})"),
              "(no error)");
    EXPECT_EQ(
        ErrorOf<ClassNotFoundException>(R"({"class": 1, "fields": [{"id": 9, "object": {"class": 5}}]})"),
        "Can't find Class id 5");

    // Written by hand as class id 1 followed by a field count of -1.
    tools::ByteWriter negativeCount;
    negativeCount.WriteInt32(1);
    negativeCount.WriteInt32(-1);
    try {
        ReadBytes(negativeCount.Bytes());
        FAIL();
    } catch (const ParamCountOutOfBoundException& e) {
        EXPECT_STREQ(e.what(), "-1");
    }
}

TEST(TaggedObjects, TruncatedAndHugeCountsFailWithoutAllocating) {
    const auto good = tools::WriteObjectText(
        R"({"class": 1, "fields": [{"id": 7, "list": [{"class": 1}]}, {"id": 2, "string": "abc"}]})");
    // Tries each proper prefix, from no bytes to all but the last one, so the cut falls inside
    // ids, counts and string data in turn.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> truncated(good.begin(),
                                                  good.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(ReadBytes(truncated), DataFormatError) << cut;
    }
    tools::ByteWriter hugeList;
    hugeList.WriteInt32(1);
    hugeList.WriteInt32(1);
    hugeList.WriteInt32(7);
    // Claims 2147483647 children with no bytes behind them. The error has to be the end of the
    // stream, not a failed allocation from reserving room for the claimed count.
    hugeList.WriteInt32(0x7FFFFFFF);  // list elements claimed
    EXPECT_THROW(ReadBytes(hugeList.Bytes()), EndOfStreamError);
}

TEST(TaggedObjects, DeepNestingIsRejectedBeforeTheStackRunsOut) {
    tools::ByteWriter deep;
    // Each pass writes 16 bytes that open one more level inside the previous one, so 100000 levels
    // take only 1.6 MB of input. Reading recurses once per level, so the depth has to be limited
    // by the reader itself.
    for (int i = 0; i < 100000; ++i) {
        deep.WriteInt32(1);  // StepNode
        deep.WriteInt32(1);  // one field
        deep.WriteInt32(7);  // children
        deep.WriteInt32(1);  // one element
    }
    EXPECT_THROW(ReadBytes(deep.Bytes()), DataFormatError);
    // Nesting within the limit reads.
    std::string json = R"({"class": 1})";
    // Each pass wraps the text so far as the only child of a new node, giving 21 nested nodes in
    // the end.
    for (int i = 0; i < 20; ++i) {
        json = R"({"class": 1, "fields": [{"id": 7, "list": [)" + json + "]}]}";
    }
    EXPECT_NE(Read(json), nullptr);
}

}  // namespace
}  // namespace kestrow::config
