#pragma once

namespace pap {

class ComponentRegistry;

// The children's profiles: the faces screen, the menu's small face, and the
// grown-ups' controls that add and remove children.
void registerProfileComponents(ComponentRegistry& registry);

} // namespace pap
