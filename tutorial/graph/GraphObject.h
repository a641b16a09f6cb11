#pragma once

// What the tutorial graph files are read into: every class a graph file can hold derives from
// GraphObject and stores the fields it carries through ReadField. Each graph file has its own
// numbering of classes and fields (GraphSchema.h); the readers translate it, so a class sees
// only field names.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/format/DeserializeBase.h"
#include "engine/Math.h"
#include "tutorial/graph/GraphSchema.h"

namespace kestrow::tutorial {

class GraphFieldReader;
class TutorialObjectNode;

class GraphObject {
public:
    virtual ~GraphObject() = default;

    // Stores one field read from a graph file; false for a field the class does not carry, which
    // fails the load. An override handles its own fields and passes the rest to its base.
    virtual bool ReadField(GraphField field, GraphFieldReader& in);
};

using GraphObjectMaker = std::unique_ptr<GraphObject> (*)();
// The maker of each class, by GraphClass; a class without one cannot be read.
using GraphClassMakers = std::array<GraphObjectMaker, kGraphClasses.size()>;

template <class T>
std::unique_ptr<GraphObject> MakeGraphObject() {
    return std::make_unique<T>();
}

// The graph's own classes and every operation class (AddOperationClasses).
GraphClassMakers DefaultGraphClassMakers();
// Adds the makers of the operation classes and their records; defined with the operations.
void AddOperationClasses(GraphClassMakers& makers);

// The common reader of both graph files: one reader function per class the file numbers.
class GraphDeserializer : public config::DeserializeBase<TutorialObjectNode, GraphObject> {
public:
    GraphDeserializer(GraphFile file, const GraphClassMakers& makers);

    GraphFile file() const { return m_file; }
    // Where the last failed read was: "Class.field > Class.field …", outermost first.
    const std::string& failurePath() const { return m_failurePath; }

private:
    friend class GraphFieldReader;
    class PathScope;

    std::unique_ptr<GraphObject> ReadObject(config::ByteReader& bytes, GraphClass graphClass,
                                            GraphObjectMaker make);

    GraphFile m_file;
    std::vector<std::optional<GraphField>> m_fieldsById;
    struct PathEntry {
        std::string_view className;
        std::optional<GraphField> field;
    };
    std::vector<PathEntry> m_path;
    std::string m_failurePath;
};

// The value of the field being read, read by the field's encoding. Reading a field by another
// encoding than its own is a programming error (std::logic_error); bad bytes raise the
// configuration format's errors.
class GraphFieldReader {
public:
    std::int32_t Int32();
    // Fails for a non-finite number, naming the class and the field.
    float Float32();
    bool Bool();
    std::string String();
    engine::Vector2 Vector2();
    engine::Vector3 Vector3();
    // 0xRRGGBBAA, each channel its byte over 255.
    engine::Color Color();
    template <class T>
    std::vector<std::unique_ptr<T>> List() {
        Expect(GraphEncoding::List);
        return m_owner.GetList<T>(m_bytes);
    }

    GraphField field() const { return m_field; }
    std::string_view className() const { return m_className; }

private:
    friend class GraphDeserializer;
    GraphFieldReader(GraphDeserializer& owner, config::ByteReader& bytes, std::string_view className,
                     GraphField field)
        : m_owner(owner), m_bytes(bytes), m_className(className), m_field(field) {}

    void Expect(GraphEncoding encoding) const;
    float Finite(float value) const;

    GraphDeserializer& m_owner;
    config::ByteReader& m_bytes;
    std::string_view m_className;
    GraphField m_field;
};

}  // namespace kestrow::tutorial
