/*
 * Turns the bytes of a graph file into objects by way of the file's own ids. The GraphDeserializer
 * constructor builds a table from field id to GraphField and registers a reader function for each
 * class id that has a maker. Such a function runs ReadObject, which makes the object, looks up
 * each field id in the table and hands the object's ReadField a GraphFieldReader bound to that
 * field. The object then asks for the value by type, and a list goes back to the deserializer.
 * PathScope notes class and field on the way, so a failure can be located.
 */
#include "tutorial/graph/GraphObject.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "config/format/DeserializeHelper.h"
#include "tutorial/graph/Condition.h"
#include "tutorial/graph/OperationNode.h"
#include "tutorial/graph/Segment.h"
#include "tutorial/graph/StepNode.h"
#include "tutorial/graph/Transition.h"
#include "tutorial/graph/TutorialNode.h"
#include "tutorial/graph/TutorialObjectNode.h"

namespace kestrow::tutorial {

bool GraphObject::ReadField(GraphField /*field*/, GraphFieldReader& /*in*/) {
    return false;
}

GraphClassMakers DefaultGraphClassMakers() {
    // The braces set every maker to null, so a class that is not set below gets no reader function
    // in the GraphDeserializer constructor.
    GraphClassMakers makers{};
    const auto set = [&makers](GraphClass graphClass, GraphObjectMaker make) {
        makers[static_cast<std::size_t>(graphClass)] = make;
    };
    set(GraphClass::TutorialObjectNode, &MakeGraphObject<TutorialObjectNode>);
    set(GraphClass::ParamStruct, &MakeGraphObject<TutorialObjectNode::ParamStruct>);
    set(GraphClass::Segment, &MakeGraphObject<Segment>);
    set(GraphClass::StepNode, &MakeGraphObject<StepNode>);
    set(GraphClass::StepTransition, &MakeGraphObject<StepTransition>);
    set(GraphClass::OpTransition, &MakeGraphObject<OpTransition>);
    set(GraphClass::ParamNameValuePair, &MakeGraphObject<TutorialNode::ParamNameValuePair>);
    set(GraphClass::Condition, &MakeGraphObject<Condition>);
    AddOperationClasses(makers);
    return makers;
}

// Keeps the class and field being read on the reader's path; the innermost scope an exception
// leaves records the whole path.
class GraphDeserializer::PathScope {
public:
    PathScope(GraphDeserializer& owner, std::string_view className)
        : m_owner(owner), m_exceptions(std::uncaught_exceptions()) {
        m_owner.m_path.push_back({className, std::nullopt});
    }
    ~PathScope() {
        // More uncaught exceptions than at construction mean that a throw is leaving this scope,
        // even if the read began during another unwind. Outer scopes then find m_failurePath
        // filled and leave it alone.
        if (std::uncaught_exceptions() > m_exceptions && m_owner.m_failurePath.empty()) {
            for (const PathEntry& entry : m_owner.m_path) {
                if (!m_owner.m_failurePath.empty()) {
                    m_owner.m_failurePath += " > ";
                }
                m_owner.m_failurePath += entry.className;
                // The field is empty until the first SetField. A non-finite dest gives a path that
                // ends in Condition.dest.
                if (entry.field) {
                    m_owner.m_failurePath += '.';
                    m_owner.m_failurePath += FieldRow(*entry.field).name;
                }
            }
        }
        m_owner.m_path.pop_back();
    }
    PathScope(const PathScope&) = delete;
    PathScope& operator=(const PathScope&) = delete;

    void SetField(GraphField field) { m_owner.m_path.back().field = field; }

private:
    GraphDeserializer& m_owner;
    int m_exceptions;
};

GraphDeserializer::GraphDeserializer(GraphFile file, const GraphClassMakers& makers) : m_file(file) {
    std::int32_t maxId = 0;
    for (const GraphFieldRow& row : kGraphFields) {
        maxId = std::max(maxId, IdIn(file, row));
    }
    // One slot more than the highest id lets an id index the table directly: the main file's 106
    // fields need 107 slots, and slot 0 stays empty.
    m_fieldsById.assign(static_cast<std::size_t>(maxId) + 1, std::nullopt);
    for (std::size_t i = 0; i < kGraphFields.size(); ++i) {
        const std::int32_t id = IdIn(file, kGraphFields[i]);
        if (id > 0) {
            m_fieldsById[static_cast<std::size_t>(id)] = static_cast<GraphField>(i);
        }
    }
    for (std::size_t i = 0; i < kGraphClasses.size(); ++i) {
        const std::int32_t id = IdIn(file, kGraphClasses[i]);
        const GraphObjectMaker make = makers[i];
        if (id > 0 && make != nullptr) {
            const auto graphClass = static_cast<GraphClass>(i);
            // The function captures this, so it is valid only while the deserializer stays at its
            // address.
            RegisterClass(id, [this, graphClass, make](config::ByteReader& bytes) {
                return ReadObject(bytes, graphClass, make);
            });
        }
    }
    m_path.reserve(kMaxDepth + 1);
}

std::unique_ptr<GraphObject> GraphDeserializer::ReadObject(config::ByteReader& bytes, GraphClass graphClass,
                                                           GraphObjectMaker make) {
    std::unique_ptr<GraphObject> object = make();
    const std::string_view className = ClassRow(graphClass).messageName;
    PathScope scope(*this, className);
    ReadFields(bytes, className, [&](std::int32_t id) {
        const auto index = static_cast<std::size_t>(id);
        // The cast turns a negative id into a huge index, so the size check covers both ends of
        // the range.
        if (index >= m_fieldsById.size() || !m_fieldsById[index]) {
            return false;
        }
        const GraphField field = *m_fieldsById[index];
        // Set before the value is read, so that a throw from ReadField is recorded with this
        // field.
        scope.SetField(field);
        GraphFieldReader in(*this, bytes, className, field);
        return object->ReadField(field, in);
    });
    return object;
}

void GraphFieldReader::Expect(GraphEncoding encoding) const {
    // Checked before a byte is consumed, since another encoding could take a different number of
    // bytes and shift the rest of the read.
    if (FieldRow(m_field).encoding != encoding) {
        throw std::logic_error(std::string(m_className) + "." + std::string(FieldRow(m_field).name) +
                               " read by another encoding than its own");
    }
}

float GraphFieldReader::Finite(float value) const {
    if (!std::isfinite(value)) {
        throw config::DataFormatError(std::string(m_className) + "." + std::string(FieldRow(m_field).name) +
                                      " is not a finite number");
    }
    return value;
}

std::int32_t GraphFieldReader::Int32() {
    Expect(GraphEncoding::Int32);
    return m_bytes.ReadInt32();
}
float GraphFieldReader::Float32() {
    Expect(GraphEncoding::Float32);
    return Finite(m_bytes.ReadSingle());
}
bool GraphFieldReader::Bool() {
    Expect(GraphEncoding::Bool);
    return m_bytes.ReadBoolean();
}
std::string GraphFieldReader::String() {
    Expect(GraphEncoding::String);
    return m_bytes.ReadString();
}
engine::Vector2 GraphFieldReader::Vector2() {
    Expect(GraphEncoding::Vector2);
    const engine::Vector2 v = config::DeserializeHelper::ReadVector2(m_bytes);
    // Finite is called for its throw; the value it returns is already in v.
    Finite(v.x);
    Finite(v.y);
    return v;
}
engine::Vector3 GraphFieldReader::Vector3() {
    Expect(GraphEncoding::Vector3);
    const engine::Vector3 v = config::DeserializeHelper::ReadVector3(m_bytes);
    Finite(v.x);
    Finite(v.y);
    Finite(v.z);
    return v;
}
engine::Color GraphFieldReader::Color() {
    Expect(GraphEncoding::Color);
    // No finite check is made here, since a channel that is a byte over 255 lies between 0 and 1.
    return config::DeserializeHelper::ReadColor(m_bytes);
}

}  // namespace kestrow::tutorial
