#include "engine/Particles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace pap {

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A number in [0, 1) that depends only on the seed and the index.
float hash01(std::uint64_t seed, std::uint64_t index) {
    std::uint64_t x = seed * 0x9E3779B97F4A7C15ull + index * 0xBF58476D1CE4E5B9ull + 0x94D049BB133111EBull;
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return static_cast<float>(x >> 40) / static_cast<float>(1ull << 24);
}

constexpr std::array<Color, 4> starColours{{
    {1.00f, 0.84f, 0.15f, 1}, // gold
    {1.00f, 0.95f, 0.55f, 1}, // pale yellow
    {1.00f, 0.60f, 0.80f, 1}, // pink
    {0.55f, 0.85f, 1.00f, 1}, // sky blue
}};

constexpr std::array<Color, 6> paperColours{{
    {0.96f, 0.26f, 0.21f, 1}, // red
    {1.00f, 0.76f, 0.03f, 1}, // yellow
    {0.30f, 0.69f, 0.31f, 1}, // green
    {0.13f, 0.59f, 0.95f, 1}, // blue
    {0.61f, 0.15f, 0.69f, 1}, // purple
    {1.00f, 0.50f, 0.70f, 1}, // pink
}};

} // namespace

void Particles::spritesOf(const Effect& effect, std::vector<ParticleSprite>& out) {
    if (effect.kind == "confetti")
        confetti(effect, out);
    else
        stars(effect, out);
}

// A burst of stars from the centre that slow down, spin, twinkle and fade.
void Particles::stars(const Effect& e, std::vector<ParticleSprite>& out) {
    const double duration = e.duration > 0 ? e.duration : 1;
    const double cycle = e.loop ? std::fmod(e.age, duration) : e.age;
    const float t = static_cast<float>(std::clamp(cycle / duration, 0.0, 1.0));
    if (t >= 1) return;
    const float reach = std::max(90.f, 0.9f * std::max(e.area.x, e.area.y));
    const int count = 14;
    const float outward = 1 - (1 - t) * (1 - t) * (1 - t); // fast, then slowing
    const float fade = t < 0.6f ? 1 : 1 - (t - 0.6f) / 0.4f;
    for (int i = 0; i < count; ++i) {
        const float jitter = hash01(e.seed, i);
        const float direction = 2 * pi * (i + 0.5f * jitter) / count;
        const float distance = reach * (0.45f + 0.55f * hash01(e.seed, i + 100)) * outward;
        const float twinkle = 0.75f + 0.25f * std::sin(t * 18 + 6 * jitter);
        ParticleSprite s;
        s.shape = ParticleSprite::Shape::Star;
        s.centre = e.centre + Vec2{std::cos(direction), std::sin(direction)} * distance;
        s.size = reach * (0.16f + 0.12f * hash01(e.seed, i + 200)) * twinkle * (1 - 0.4f * t);
        s.angle = 360 * hash01(e.seed, i + 300) + 240 * t * (i % 2 ? 1 : -1);
        s.color = starColours[i % starColours.size()];
        s.color.a = fade;
        out.push_back(s);
    }
}

// Papers that fall across the area, swaying and tumbling; a looping effect
// keeps raining, a single play lets every paper fall through once.
void Particles::confetti(const Effect& e, std::vector<ParticleSprite>& out) {
    const double duration = e.duration > 0 ? e.duration : 1;
    const int count = 90;
    const float top = e.centre.y - e.area.y / 2;
    const float left = e.centre.x - e.area.x / 2;
    const float paper = std::clamp(e.area.y / 40, 8.f, 26.f);
    const float fall = e.area.y + 2 * paper;
    for (int i = 0; i < count; ++i) {
        const float speed = 0.55f + 0.45f * hash01(e.seed, i); // falls per play
        const float start = hash01(e.seed, i + 1000);          // where in its fall it begins
        const double progress = speed * e.age / duration;
        double travelled = 0;
        if (e.loop) {
            travelled = std::fmod(start + progress, 1.0);
        } else {
            // One play: the papers come in from above, one after another, and fall through.
            travelled = 2 * progress - start;
            if (travelled < 0 || travelled > 1) continue;
        }
        const float t = static_cast<float>(e.age);
        const float sway = paper * 1.6f * std::sin(t * (1.5f + 2 * hash01(e.seed, i + 2000)) + 6 * start);
        ParticleSprite s;
        s.shape = ParticleSprite::Shape::Paper;
        s.centre = {left + e.area.x * hash01(e.seed, i + 3000) + sway,
                    top - paper + fall * static_cast<float>(travelled)};
        s.size = paper * (0.7f + 0.6f * hash01(e.seed, i + 4000));
        s.angle = 360 * hash01(e.seed, i + 5000) + t * 200 * (i % 2 ? 1 : -1);
        s.squash = std::abs(std::cos(t * (3 + 4 * hash01(e.seed, i + 6000)) + 3 * start));
        s.color = paperColours[i % paperColours.size()];
        out.push_back(s);
    }
}

} // namespace pap
