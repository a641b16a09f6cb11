#pragma once

#include <stdexcept>
#include <string>

namespace kestrow::framework {

// Misuse of the framework raises one of these, carrying the fixed message text the game uses.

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

class NotImplementedError : public std::logic_error {
public:
    explicit NotImplementedError(const std::string& what = "The method or operation is not implemented.")
        : std::logic_error(what) {}
};

class NotSupportedError : public std::logic_error {
public:
    explicit NotSupportedError(const std::string& what = "Specified method is not supported.")
        : std::logic_error(what) {}
};

class InvalidCastError : public std::logic_error {
public:
    explicit InvalidCastError(const std::string& what) : std::logic_error(what) {}
};

class NullReferenceError : public std::logic_error {
public:
    explicit NullReferenceError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace kestrow::framework
