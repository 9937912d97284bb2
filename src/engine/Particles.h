#pragma once

#include "platform/Math.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pap {

// One particle to draw: a star or a paper of confetti.
struct ParticleSprite {
    enum class Shape { Star, Paper };
    Shape shape = Shape::Star;
    Vec2 centre;      // canvas pixels
    float size = 0;   // canvas pixels across
    float angle = 0;  // degrees, clockwise on screen
    float squash = 1; // a paper's width as it tumbles, 0 to 1
    Color color;
};

// The particles of an effect, worked out from its kind, its age and where it
// is: the same age always gives the same particles, so nothing is simulated
// frame by frame and a still window costs nothing.
class Particles {
public:
    struct Effect {
        std::string_view kind; // "stars", "confetti"; anything else sparkles like stars
        Vec2 centre;           // canvas pixels
        Vec2 area;             // canvas pixels: the effect's extent on screen
        double age = 0;        // seconds since it was played
        double duration = 1;   // seconds of one play
        bool loop = false;
        std::uint64_t seed = 0; // differs between effects so that no two look alike
    };

    // Appends the effect's particles to out.
    static void spritesOf(const Effect& effect, std::vector<ParticleSprite>& out);

private:
    static void stars(const Effect& effect, std::vector<ParticleSprite>& out);
    static void confetti(const Effect& effect, std::vector<ParticleSprite>& out);
};

} // namespace pap
