#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/format/ByteReader.h"
#include "config/format/DeserializeErrors.h"
#include "config/format/DeserializeHelper.h"

namespace kestrow::config {

// Base of a reader of one family of the tagged object format: each object is its
// int32 class id, an int32 field count and (int32 field id, value) pairs.
// `Base` is the polymorphic base of every class of the family, `T` the root class.
// The concrete reader registers one reader function per class id in its constructor.
template <class T, class Base = T>
class DeserializeBase {
public:
    using ObjectReader = std::function<std::unique_ptr<Base>(ByteReader&)>;
    using StructReader = std::function<std::any(ByteReader&)>;

    // Nested lists deeper than this are rejected instead of exhausting the stack.
    static constexpr int kMaxDepth = 64;

    virtual ~DeserializeBase() = default;

    // Reads the file's root object; empty when it is not a T.
    virtual std::unique_ptr<T> Deserialize(ByteReader& reader) {
        std::unique_ptr<Base> object = DeserializeObject(reader);
        if (auto* root = dynamic_cast<T*>(object.get())) {
            object.release();
            return std::unique_ptr<T>(root);
        }
        return nullptr;
    }

    std::unique_ptr<Base> DeserializeObject(ByteReader& reader) {
        const std::int32_t id = reader.ReadInt32();
        const auto it = id >= 1 ? m_deserializeFunction.find(id) : m_deserializeFunction.end();
        if (it == m_deserializeFunction.end()) {
            throw ClassNotFoundException(id);
        }
        DepthGuard guard(m_depth);
        return it->second(reader);
    }

    // An int32 count, then that many objects, each of which must be a U.
    template <class U>
    std::vector<std::unique_ptr<U>> GetList(ByteReader& reader) {
        // An object is at least its class id and field count.
        const std::int32_t count = DeserializeHelper::ReadListCount(reader, 8);
        std::vector<std::unique_ptr<U>> list;
        list.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            std::unique_ptr<Base> object = DeserializeObject(reader);
            auto* element = dynamic_cast<U*>(object.get());
            if (element == nullptr) {
                throw WrongClassError("List element " + std::to_string(i) + " is not of the list's class.");
            }
            object.release();
            list.emplace_back(element);
        }
        return list;
    }

    template <class S>
    S DeserializeStruct(ByteReader& reader) {
        const std::int32_t id = reader.ReadInt32();
        const auto it = id >= 1 ? m_structDeserializeFunction.find(id) : m_structDeserializeFunction.end();
        if (it == m_structDeserializeFunction.end()) {
            throw ClassNotFoundException(id);
        }
        DepthGuard guard(m_depth);
        std::any value = it->second(reader);
        if (S* s = std::any_cast<S>(&value)) {
            return std::move(*s);
        }
        throw WrongClassError("Struct class id " + std::to_string(id) + " is not of the requested type.");
    }

    // The field loop of one class reader: `readField(fieldId)` reads the value of a
    // known id and answers false for an id the class does not have.
    template <class ReadField>
    static void ReadFields(ByteReader& reader, std::string_view typeName, ReadField&& readField) {
        const std::int32_t fieldCount = reader.ReadInt32();
        if (fieldCount < 0) {
            throw ParamCountOutOfBoundException(fieldCount);
        }
        for (std::int32_t i = 0; i < fieldCount; ++i) {
            const std::int32_t fieldId = reader.ReadInt32();
            if (fieldId <= 0) {
                throw ParamErrorException(typeName, fieldId);
            }
            if (!readField(fieldId)) {
                throw ParamNotFoundException(typeName, fieldId);
            }
        }
    }

protected:
    void RegisterClass(int id, ObjectReader reader) { m_deserializeFunction[id] = std::move(reader); }
    void RegisterStruct(int id, StructReader reader) { m_structDeserializeFunction[id] = std::move(reader); }

private:
    class DepthGuard {
    public:
        explicit DepthGuard(int& depth) : m_depth(depth) {
            if (++m_depth > kMaxDepth) {
                --m_depth;
                throw DataFormatError("Objects nested deeper than " + std::to_string(kMaxDepth) + " levels.");
            }
        }
        ~DepthGuard() { --m_depth; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;

    private:
        int& m_depth;
    };

    std::unordered_map<int, ObjectReader> m_deserializeFunction;
    std::unordered_map<int, StructReader> m_structDeserializeFunction;
    int m_depth = 0;
};

}  // namespace kestrow::config
