/*
 * Forwards a component's name, tag and transform to its object, which must be attached first; only
 * SetEnabled also works before that.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/detail/World.h"

namespace kestrow::engine {

Component::~Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}
const std::string& Component::name() const {
    return m_gameObject->name();
}
void Component::SetName(std::string name) {
    m_gameObject->SetName(std::move(name));
}
const std::string& Component::tag() const {
    return m_gameObject->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return m_gameObject->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    // Without an object there is no world to run OnEnable or OnDisable, so only the flag changes.
    if (m_gameObject == nullptr) {
        m_enabled = enabled;
        return;
    }
    m_gameObject->m_world->SetEnabled(*this, enabled);
}

}  // namespace kestrow::engine
