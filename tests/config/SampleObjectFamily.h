/*
 * Turns a tagged byte stream into a tree of StepNode objects. Deserialize takes a class id from
 * the stream, the function registered for that id in the constructor makes the object, and
 * ReadFields hands it one field id at a time to read into a member. Child nodes come back through
 * GetList, so ReadStep is entered again for each nested StepNode. A field's code has to consume
 * exactly the bytes of its value, because the next field id follows directly.
 */
#pragma once

// A small family of the tagged object format, as a graph reader of a later subsystem
// would define one: used by the object-format tests and the fuzz target.

#include <memory>
#include <string>
#include <vector>

#include "config/format/DeserializeBase.h"
#include "config/format/DeserializeHelper.h"
#include "config/format/FormatHelper.h"

namespace kestrow::config::testing {

struct SampleNode {
    // Nodes are owned as unique_ptr<SampleNode>, so deleting one through the base needs this
    // virtual destructor.
    virtual ~SampleNode() = default;
};

struct Span {
    std::int32_t from = 0;
    std::int32_t to = 0;
};

struct StepNode : SampleNode {
    static constexpr const char* kTypeName = "Kestrow.Tutorial.StepNode";
    // A field absent from the data leaves its default here. Values such as -1 and "unnamed" let a
    // test tell an untouched member from one read as zero or empty.
    std::int32_t id = -1;
    std::string name = "unnamed";
    float weight = 1.0f;
    bool enabled = true;
    Vector3 position;
    Color tint;
    std::vector<std::int32_t> values;
    Span span;
    std::vector<std::unique_ptr<StepNode>> children;
};

struct JumpNode : SampleNode {
    static constexpr const char* kTypeName = "Kestrow.Tutorial.JumpNode";
    std::int32_t target = 0;
};

class SampleGraphReader : public DeserializeBase<StepNode, SampleNode> {
public:
    static constexpr int kStepNode = 1;
    static constexpr int kJumpNode = 2;
    // Shares the number 1 with kStepNode without a clash: struct ids are registered apart from
    // class ids, so id 1 inside field 9 means Span.
    static constexpr int kSpan = 1;

    SampleGraphReader() {
        // The function captures this, so it stays tied to the reader object that registered it.
        RegisterClass(kStepNode, [this](ByteReader& r) { return ReadStep(r); });
        RegisterClass(kJumpNode, [](ByteReader& r) {
            auto node = std::make_unique<JumpNode>();
            ReadFields(r, JumpNode::kTypeName, [&](int field) {
                // Returning false marks the field id as unknown, and ReadFields then raises
                // ParamNotFoundException with the type name and the id.
                if (field != 1) {
                    return false;
                }
                node->target = r.ReadInt32();
                return true;
            });
            return std::unique_ptr<SampleNode>(std::move(node));
        });
        RegisterStruct(kSpan, [](ByteReader& r) {
            Span span;
            ReadFields(r, "Kestrow.Tutorial.Span", [&](int field) {
                switch (field) {
                    case 1:
                        span.from = r.ReadInt32();
                        return true;
                    case 2:
                        span.to = r.ReadInt32();
                        return true;
                    default:
                        return false;
                }
            });
            return std::any(span);
        });
    }

private:
    std::unique_ptr<SampleNode> ReadStep(ByteReader& r) {
        auto node = std::make_unique<StepNode>();
        ReadFields(r, StepNode::kTypeName, [&](int field) {
            switch (field) {
                case 1:
                    node->id = r.ReadInt32();
                    return true;
                case 2:
                    node->name = r.ReadString();
                    return true;
                case 3:
                    node->weight = r.ReadSingle();
                    return true;
                case 4:
                    node->enabled = r.ReadBoolean();
                    return true;
                case 5:
                    node->position = DeserializeHelper::ReadVector3(r);
                    return true;
                case 6:
                    node->tint = DeserializeHelper::ReadColor(r);
                    return true;
                case 7:
                    // The element type is checked: a JumpNode in this list raises WrongClassError
                    // instead of being dropped.
                    node->children = GetList<StepNode>(r);
                    return true;
                case 8:
                    node->values = DeserializeHelper::ReadListInt32(r);
                    return true;
                case 9:
                    node->span = DeserializeStruct<Span>(r);
                    return true;
                default:
                    return false;
            }
        });
        return node;
    }
};

}  // namespace kestrow::config::testing
