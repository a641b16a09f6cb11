#pragma once

#include <string>

namespace kestrow::data {

// Base of display-only data without an amount; kinds override the texts they have rows for.
class ResourceData {
public:
    virtual ~ResourceData() = default;

    virtual std::string name() const { return "MISSING"; }
    virtual std::string description() const { return "MISSING"; }
    virtual std::string image() const { return "image_default"; }
    virtual std::string icon() const { return "icon_default"; }
};

}  // namespace kestrow::data
