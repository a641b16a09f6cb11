#pragma once

#include "framework/base/Body.h"

namespace kestrow::app {

// A list item that fills itself from the data element of its index (the list fillers call it
// when no fill callback is given). `data` holds a pointer to the element, valid for the call.
class IListItem {
public:
    virtual ~IListItem() = default;
    virtual void SetContent(int index, const framework::Body& data) = 0;
};

}  // namespace kestrow::app
