#pragma once

#include <stdexcept>
#include <string>

namespace kestrow::framework {

// Misuse of a framework type (the game answers it with an invalid-operation error).
class InvalidOperationError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A required argument was empty; the message is the parameter's name.
class ArgumentNullError : public std::invalid_argument {
public:
    explicit ArgumentNullError(const std::string& parameter) : std::invalid_argument(parameter) {}
};

}  // namespace kestrow::framework
