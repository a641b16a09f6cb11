/*
 * Turns a JSON tree into the binary graph form by walking it recursively. WriteObject looks up the
 * class and each field in the schema tables and writes their numbers for the chosen file;
 * WriteValue checks and writes one value, and goes back to WriteObject for the elements of a list.
 * A path grows along the way, so an error can say where in the tree it arose. Bytes gather in one
 * ByteWriter and are handed out only when the whole tree has been written.
 */
#include "tools/graphwriter/GraphWriter.h"

#include <cmath>
#include <limits>
#include <string>

namespace kestrow::tools {
namespace {

using nlohmann::ordered_json;
using tutorial::GraphEncoding;
using tutorial::GraphFile;

// Never returns, which lets callers go on after a failed check without a branch of their own, for
// example when they dereference a looked-up row.
[[noreturn]] void FailAt(const std::string& path, const std::string& message) {
    throw TableWriteError(path + ": " + message);
}

std::string_view FileName(GraphFile file) {
    return file == GraphFile::Main ? "main" : "tip";
}

// Points into the schema table, so nothing has to be freed; null means the name is unknown in
// either file's numbering.
const tutorial::GraphClassRow* FindClass(std::string_view name) {
    for (const auto& row : tutorial::kGraphClasses) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Searches by field name alone: the class of the object that holds the field plays no part.
const tutorial::GraphFieldRow* FindField(std::string_view name) {
    for (const auto& row : tutorial::kGraphFields) {
        if (row.name == name) {
            return &row;
        }
    }
    return nullptr;
}

// Reads a double first so that the range can be tested before narrowing: 1e39 is finite as a
// double but beyond the largest float, and is refused.
float FiniteFloat(const ordered_json& v, const std::string& path) {
    if (!v.is_number()) {
        FailAt(path, "expected a number, got " + v.dump());
    }
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        FailAt(path, "not a finite single-precision number: " + v.dump());
    }
    return static_cast<float>(d);
}

// No count goes into the output, so the reader has to know from the field's encoding how many
// floats follow.
void WriteFloats(ByteWriter& out, const ordered_json& v, std::size_t count, const std::string& path) {
    if (!v.is_array() || v.size() != count) {
        FailAt(path, "expected an array of " + std::to_string(count) + " numbers, got " + v.dump());
    }
    for (std::size_t i = 0; i < count; ++i) {
        out.WriteFloat(FiniteFloat(v[i], path));
    }
}

// Takes either a plain number or hexadecimal text, with the same result: "FF000080", "#FF000080"
// and 4278190208 are one colour.
std::uint32_t ColourOf(const ordered_json& v, const std::string& path) {
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= 0xFFFFFFFFu) {
        return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    }
    if (!v.is_string()) {
        FailAt(path, "expected a colour \"RRGGBBAA\", got " + v.dump());
    }
    std::string text = v.get<std::string>();
    if (!text.empty() && text.front() == '#') {
        text.erase(0, 1);
    }
    // Checked before std::stoul, which would also take signs, leading blanks and an "0x" prefix,
    // and stop quietly at the first bad character. Eight digits fill 32 bits exactly.
    if (text.size() != 8 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        FailAt(path, "expected a colour \"RRGGBBAA\", got " + v.dump());
    }
    return static_cast<std::uint32_t>(std::stoul(text, nullptr, 16));
}

// Declared ahead because lists make the two functions call each other.
void WriteObject(ByteWriter& out, const ordered_json& object, GraphFile file, const std::string& path);

// Writes the value alone. The caller has already written the field's number, and no type mark is
// added.
void WriteValue(ByteWriter& out, const tutorial::GraphFieldRow& field, const ordered_json& v, GraphFile file,
                const std::string& path) {
    switch (field.encoding) {
        case GraphEncoding::Int32:
            if (!v.is_number_integer() || v.get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
                v.get<std::int64_t>() > std::numeric_limits<std::int32_t>::max()) {
                FailAt(path, "expected a 32-bit integer, got " + v.dump());
            }
            out.WriteInt32(static_cast<std::int32_t>(v.get<std::int64_t>()));
            return;
        case GraphEncoding::Float32:
            out.WriteFloat(FiniteFloat(v, path));
            return;
        case GraphEncoding::Bool:
            if (!v.is_boolean()) {
                FailAt(path, "expected true or false, got " + v.dump());
            }
            out.WriteBool(v.get<bool>());
            return;
        case GraphEncoding::String:
            if (!v.is_string()) {
                FailAt(path, "expected a text, got " + v.dump());
            }
            out.WriteString(v.get<std::string>());
            return;
        case GraphEncoding::Vector2:
            WriteFloats(out, v, 2, path);
            return;
        case GraphEncoding::Vector3:
            WriteFloats(out, v, 3, path);
            return;
        case GraphEncoding::Color:
            out.WriteUInt32(ColourOf(v, path));
            return;
        case GraphEncoding::List:
            if (!v.is_array()) {
                FailAt(path, "expected an array of objects, got " + v.dump());
            }
            // The element count comes first, so an empty list is just a zero.
            out.WriteInt32(static_cast<std::int32_t>(v.size()));
            for (std::size_t i = 0; i < v.size(); ++i) {
                // Adds the index to the path, giving for instance "graph
                // (TutorialObjectNode).allParams[0]".
                WriteObject(out, v[i], file, path + "[" + std::to_string(i) + "]");
            }
            return;
    }
}

// An object is its class number, its field count, then a number and a value for each field. Nested
// objects are written in place by the same rule.
void WriteObject(ByteWriter& out, const ordered_json& object, GraphFile file, const std::string& path) {
    if (!object.is_object() || !object.contains("class") || !object["class"].is_string()) {
        FailAt(path, "expected an object with a \"class\" name");
    }
    const std::string className = object["class"].get<std::string>();
    const tutorial::GraphClassRow* graphClass = FindClass(className);
    if (graphClass == nullptr) {
        FailAt(path, "no class " + className);
    }
    // Number 0 marks a class the chosen file does not have, though the other file may; fields
    // follow the same convention below.
    if (tutorial::IdIn(file, *graphClass) == 0) {
        FailAt(path, "the " + std::string(FileName(file)) + " file has no class " + className);
    }
    const std::string here = path + " (" + className + ")";
    // The count stands before the fields, so they are counted in a pass of their own. Its test
    // must stay the exact opposite of the skip in the writing loop, or the reader would lose its
    // place. An object with "class", "_note", "ID" and "steps" counts 2.
    std::int32_t count = 0;
    for (const auto& [name, value] : object.items()) {
        count += name != "class" && !name.starts_with('_') ? 1 : 0;
    }
    out.WriteInt32(tutorial::IdIn(file, *graphClass));
    out.WriteInt32(count);
    // ordered_json iterates in the order of the text, which thereby becomes the order in the file.
    for (const auto& [name, value] : object.items()) {
        if (name == "class" || name.starts_with('_')) {
            continue;
        }
        const tutorial::GraphFieldRow* field = FindField(name);
        if (field == nullptr) {
            FailAt(here, "no field " + name);
        }
        if (tutorial::IdIn(file, *field) == 0) {
            FailAt(here, "the " + std::string(FileName(file)) + " file has no field " + name);
        }
        out.WriteInt32(tutorial::IdIn(file, *field));
        WriteValue(out, *field, value, file, here + "." + name);
    }
}

}  // namespace

std::vector<std::uint8_t> WriteGraph(const ordered_json& graph, GraphFile file) {
    ByteWriter out;
    WriteObject(out, graph, file, "graph");
    return out.Take();
}

// Parser errors become TableWriteError with the source name in front. Errors from the writing step
// carry only a path inside the graph, so they are caught and thrown again with the same prefix.
std::vector<std::uint8_t> WriteGraphText(std::string_view jsonText, GraphFile file,
                                         std::string_view sourceName) {
    ordered_json graph;
    try {
        graph = ordered_json::parse(jsonText);
    } catch (const ordered_json::parse_error& e) {
        throw TableWriteError(std::string(sourceName) + ": " + e.what());
    }
    try {
        return WriteGraph(graph, file);
    } catch (const TableWriteError& e) {
        throw TableWriteError(std::string(sourceName) + ": " + e.what());
    }
}

}  // namespace kestrow::tools
