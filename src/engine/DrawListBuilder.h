#pragma once

#include "engine/DrawList.h"
#include "engine/Particles.h"
#include "engine/Projection.h"

#include <vector>

namespace pap {

class Engine;

// Makes a frame's draw list from the scene: world objects through the main
// camera, then screen objects, each in tree order and each object's components
// in their order, then the keys' focus ring, then the engine's overlay layers. Kept between frames so that
// its buffers are reused.
class DrawListBuilder {
public:
    void build(const Engine& engine, DrawList& out);

private:
    void visit(const SceneObject& object, Space space);
    void add(const SceneObject& object);
    void addFocusRing();
    void addParticles(const Particles::Effect& effect, ObjectId object);

    const Engine* engine_ = nullptr;
    DrawList* out_ = nullptr;
    Projection canvas_;
    std::vector<ParticleSprite> sprites_;
};

// The draw list of the scene as it is now, in one call.
DrawList drawListOf(const Engine& engine);

} // namespace pap
