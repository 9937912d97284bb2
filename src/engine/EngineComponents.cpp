/*
 * Binds the names used in scene data to C++ members, one registry entry per component class with
 * its fields and the methods that can be called by name. Members that take the value as it comes
 * are bound by pointer, while lambdas handle values that need parsing or that land in a nested
 * image or camera view. Colours and rectangles arrive as text, and their parsers throw
 * std::invalid_argument on malformed text instead of falling back to a default.
 */
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/ParticleEffect.h"
#include "engine/ShowHide.h"
#include "engine/UiButton.h"

#include <cstdio>
#include <stdexcept>

namespace pap {

namespace {

// Colours in a scene are written "#RRGGBB" or "#RRGGBBAA".
Color parseColor(const FieldValue& value) {
    const auto& text = std::get<std::string>(value);
    unsigned r = 0, g = 0, b = 0, a = 255;
    // The length picks the format first, because sscanf alone would ignore trailing characters and
    // accept a last pair cut to one digit. Without an alpha pair, a stays 255, which is opaque.
    const bool ok = text.size() == 7   ? std::sscanf(text.c_str(), "#%2x%2x%2x", &r, &g, &b) == 3
                    : text.size() == 9 ? std::sscanf(text.c_str(), "#%2x%2x%2x%2x", &r, &g, &b, &a) == 4
                                       : false;
    if (!ok) throw std::invalid_argument("a colour is written #RRGGBB or #RRGGBBAA, not \"" + text + "\"");
    // "#FF8000" gives 1, about 0.5, 0 and alpha 1.
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// A canvas rectangle is written "LEFT TOP WIDTH HEIGHT" in canvas pixels.
ScreenRect parseRect(const FieldValue& value) {
    const auto& text = std::get<std::string>(value);
    float left = 0, top = 0, width = 0, height = 0;
    char rest = 0;
    // The final %c catches anything but white space after the fourth number, which makes the count
    // 5 and fails the test. Writing !(width > 0) also rejects NaN, which width <= 0 would let
    // through.
    if (std::sscanf(text.c_str(), "%f %f %f %f %c", &left, &top, &width, &height, &rest) != 4 ||
        !(width > 0) || !(height > 0))
        throw std::invalid_argument(
            "a rectangle is written \"LEFT TOP WIDTH HEIGHT\" in canvas pixels, with a "
            "width and height above 0, not \"" +
            text + "\"");
    // ScreenRect holds centre and size, so "100 50 200 80" becomes centre (200, 90) and size (200,
    // 80).
    return {{left + width / 2, top + height / 2}, {width, height}};
}

// The camera's portrait view, made from its landscape one the first time the scene sets a part of it.
Camera::View& portraitOf(Camera& camera) {
    // The copy is taken once, so landscape fields set after the first portrait field no longer
    // reach the portrait view.
    if (!camera.portraitView) camera.portraitView = camera.landscapeView;
    return *camera.portraitView;
}

} // namespace

void registerEngineComponents(ComponentRegistry& registry) {
    registry.add<UiButton>("UiButton")
        .field("interactable", &UiButton::interactable)
        .field("picture", FieldKind::Picture,
               [](UiButton& b, const FieldValue& v) { b.image.picture = std::get<PictureRef>(v); })
        .field("tint", FieldKind::Text,
               [](UiButton& b, const FieldValue& v) { b.image.tint = parseColor(v); })
        .field("disabledTint", FieldKind::Text,
               [](UiButton& b, const FieldValue& v) { b.disabledTint = parseColor(v); });
    registry.add<UiImage>("UiImage")
        .field("blocksInput", &UiImage::blocksInput)
        .field("picture", FieldKind::Picture,
               [](UiImage& i, const FieldValue& v) { i.image.picture = std::get<PictureRef>(v); })
        .field("tint", FieldKind::Text,
               [](UiImage& i, const FieldValue& v) { i.image.tint = parseColor(v); });
    registry.add<UiText>("UiText")
        .field("text", &UiText::text)
        .field("fontSize", &UiText::fontSize)
        .field("color", FieldKind::Text, [](UiText& t, const FieldValue& v) { t.color = parseColor(v); });
    registry.add<Camera>("Camera")
        .field("orthographicSize", FieldKind::Float,
               [](Camera& c, const FieldValue& v) {
                   // Sets both the camera's current value and its landscape view; the portrait
                   // setters below change only the portrait view.
                   c.orthographicSize = c.landscapeView.orthographicSize = std::get<float>(v);
               })
        .field("isMain", &Camera::isMain)
        .field("clip", FieldKind::Text,
               [](Camera& c, const FieldValue& v) { c.clip = c.landscapeView.clip = parseRect(v); })
        .field("portraitOrthographicSize", FieldKind::Float,
               [](Camera& c, const FieldValue& v) { portraitOf(c).orthographicSize = std::get<float>(v); })
        .field("portraitClip", FieldKind::Text,
               [](Camera& c, const FieldValue& v) { portraitOf(c).clip = parseRect(v); });
    // Engine::callMethod finds Play and Stop by these exact strings, so renaming one breaks
    // callers that use the name.
    registry.add<ParticleEffect>("ParticleEffect")
        .method("Play", &ParticleEffect::Play)
        .method("Stop", &ParticleEffect::Stop)
        .field("kind", &ParticleEffect::kind)
        .field("duration", &ParticleEffect::duration)
        .field("loop", &ParticleEffect::loop)
        .field("playOnStart", &ParticleEffect::playOnStart)
        .field("destroyWhenDone", &ParticleEffect::destroyWhenDone);
    registry.add<Animator>("Animator");
    registry.add<ShowHide>("ShowHide").method("Show", &ShowHide::Show).method("Hide", &ShowHide::Hide);
}

} // namespace pap
