/*
 * Passes a component's requests on to its engine, with the component itself as the owner of each
 * delayed call or sequence.
 */
#include "engine/Component.h"

#include "engine/Engine.h"

#include <typeinfo>

namespace pap {

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A component that was off until now may still be owed its Start().
    if (enabled && owner_) owner_->engine().markStartPending();
}

std::string Component::className() const {
    if (owner_)
        if (const ClassInfo* info = owner_->engine().registry().find(*this)) return info->name;
    return typeid(*this).name();
}

void Component::Invoke(std::string_view methodName, double seconds) {
    engine().invoke(*this, std::string(methodName), seconds);
}

void Component::StartSequence(Sequence steps) {
    engine().startSequence(*this, std::move(steps));
}

} // namespace pap
