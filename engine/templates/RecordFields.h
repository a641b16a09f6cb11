#pragma once
// A record a component's field holds (a plain struct, not a component) read and written as one
// JSON object of its fields, each field named once in a (key, member) row, as TypeBuilder names a
// component's:
//
//   template <>
//   struct FieldCodec<Hint> : RecordCodec<Hint> {
//       static const RecordFields<Hint>& Fields() {
//           static const auto fields = RecordFields<Hint>("a hint record")
//                                          .Field("text", &Hint::text)
//                                          .Field("time", &Hint::time);
//           return fields;
//       }
//   };
//
// Each field goes through the FieldCodec of its C++ type. On reading every key is optional and
// an unknown one fails, naming itself; anything but an object fails with "expected " + what.

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/templates/TemplateTypes.h"

namespace kestrow::engine::templates {

template <class R>
class RecordFields {
public:
    explicit RecordFields(std::string_view what) : m_what(what) {}

    template <class M>
    RecordFields& Field(std::string_view key, M R::*member) {
        m_fields.push_back(Entry{
            std::string(key),
            [member](const R& record, WriteContext& w) { return FieldCodec<M>::Write(record.*member, w); },
            [member](R& record, const Json& j, ReadContext& c) {
                FieldCodec<M>::Read(j, record.*member, c);
            }});
        return *this;
    }

    Json Write(const R& record, WriteContext& w) const {
        Json out = Json::object();
        for (const Entry& field : m_fields) {
            out[field.key] = field.write(record, w);
        }
        return out;
    }
    void Read(const Json& j, R& record, ReadContext& c) const {
        if (!j.is_object()) {
            c.Fail("expected " + m_what);
        }
        for (const auto& [key, value] : j.items()) {
            ReadContext::Step step(c, key);
            const Entry* field = Find(key);
            if (field == nullptr) {
                c.Fail("unknown key \"" + key + "\"");
            }
            field->read(record, value, c);
        }
    }

private:
    struct Entry {
        std::string key;
        std::function<Json(const R&, WriteContext&)> write;
        std::function<void(R&, const Json&, ReadContext&)> read;
    };

    const Entry* Find(std::string_view key) const {
        for (const Entry& field : m_fields) {
            if (field.key == key) {
                return &field;
            }
        }
        return nullptr;
    }

    std::string m_what;
    std::vector<Entry> m_fields;
};

// The FieldCodec of a record whose codec gives its rows as `static const RecordFields<R>& Fields()`.
template <class R>
struct RecordCodec {
    static Json Write(const R& v, WriteContext& w) { return FieldCodec<R>::Fields().Write(v, w); }
    static void Read(const Json& j, R& v, ReadContext& c) { FieldCodec<R>::Fields().Read(j, v, c); }
};

}  // namespace kestrow::engine::templates
