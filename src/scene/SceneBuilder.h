#pragma once

#include "scene/SceneDescription.h"

namespace pap {

class Engine;

// Makes the objects, components, field values and click bindings of a checked
// scene in an engine, after its own roots. Each category's pictures become one
// new list, shared by every reference to it in this load (a category, the game
// controller and the gallery hold one list), while the pictures themselves are
// the same objects in every load. Throws SceneError only when the engine's
// registry lacks what the scene was checked against.
void buildScene(Engine& engine, const SceneDescription& scene);

} // namespace pap
