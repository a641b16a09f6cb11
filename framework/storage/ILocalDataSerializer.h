#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/Math.h"

namespace kestrow::framework::IO {

// The storage back end of LocalDataUtil. Scalar values live under a string key; documents are
// JSON values under a string name, in a separate store, so one key may name a scalar and a
// document at once. Every Get gives its default when nothing is stored under the key or the
// stored value cannot be read as the asked type.
class ILocalDataSerializer {
public:
    virtual ~ILocalDataSerializer() = default;

    virtual void Set(std::string_view category, std::int32_t value) = 0;
    virtual void Set(std::string_view category, std::string_view value) = 0;
    virtual void Set(std::string_view category, std::int64_t value) = 0;
    virtual void Set(std::string_view category, float value) = 0;
    virtual void Set(std::string_view category, bool value) = 0;
    virtual std::int32_t Get(std::string_view category, std::int32_t defaultValue) = 0;
    virtual std::int64_t Get(std::string_view category, std::int64_t defaultValue) = 0;
    virtual bool Get(std::string_view category, bool defaultValue) = 0;
    virtual float Get(std::string_view category, float defaultValue) = 0;
    virtual std::string Get(std::string_view category, std::string_view defaultValue) = 0;
    virtual engine::Vector2 Get(std::string_view name, engine::Vector2 defaultPos) = 0;
    virtual bool Exists(std::string_view category) = 0;
    virtual void Delete(std::string_view category) = 0;
    virtual bool ExistsFile(std::string_view category) = 0;
    virtual void DeleteFile(std::string_view category) = 0;

    // Documents. GetDocument gives nothing when none is stored or it cannot be read (logged).
    virtual void SetDocument(std::string_view category, const nlohmann::json& document) = 0;
    virtual std::optional<nlohmann::json> GetDocument(std::string_view category) = 0;
    // A document whose members keep the order they were added in (files other tools read).
    virtual void SetOrderedDocument(std::string_view category, const nlohmann::ordered_json& document) = 0;
    virtual std::string ToJson(const nlohmann::json& document, bool pretty) = 0;
    // Nothing when the text is not JSON (logged).
    virtual std::optional<nlohmann::json> FromJson(std::string_view json) = 0;
};

}  // namespace kestrow::framework::IO
