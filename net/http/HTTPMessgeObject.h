#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "net/codec/NetworkMessage.h"

namespace kestrow::net {

// A form to post: text fields and binary fields, in the order they were added. A form with a
// binary field goes as multipart form data.
class WebForm {
public:
    struct Field {
        std::string name;
        std::vector<std::uint8_t> value;
        bool binary = false;
    };

    void AddField(std::string name, std::string_view value) {
        m_fields.push_back({std::move(name), {value.begin(), value.end()}, false});
    }
    void AddBinaryData(std::string name, std::vector<std::uint8_t> value) {
        m_fields.push_back({std::move(name), std::move(value), true});
    }
    const std::vector<Field>& Fields() const { return m_fields; }
    const Field* Find(std::string_view name) const {
        for (const auto& field : m_fields) {
            if (field.name == name) {
                return &field;
            }
        }
        return nullptr;
    }

private:
    std::vector<Field> m_fields;
};

// One POST of an HTTP connection: what to post (a form, or a raw body), the ids it goes out
// under and expects back, and the router's request id of the send.
struct HTTPMessgeObject : NetOutPayload {
    std::optional<WebForm> form;
    std::optional<std::vector<std::uint8_t>> data;
    int msgType = 0;   // the message id the request is sent under
    int replyId = 0;   // the id of the expected reply; 0 when unknown
    int clientId = 0;  // the router's request id
};

}  // namespace kestrow::net
