#pragma once

#include <stdexcept>
#include <string>

namespace kestrow::net {

// A frame that cannot be encoded or decoded.
class MsgParseException : public std::runtime_error {
public:
    explicit MsgParseException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace kestrow::net
