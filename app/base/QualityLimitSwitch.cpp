/*
 * Answers false for an implementer that does not override the query.
 */
#include "app/base/QualityLimitSwitch.h"

namespace kestrow::app {

bool IQualityLimitSwitch::isFullQualityEnabled() const {
    return false;
}

}  // namespace kestrow::app
