#pragma once

#include "engine/Component.h"
#include "engine/Picture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pap {

// What a click listener does, for whoever inspects the scene: the object it acts
// on, the component and the method, and the argument if any.
struct ClickBinding {
    std::string target;
    std::string component;
    std::string method;
    std::string arg;
};

struct ClickListener {
    ClickBinding binding;
    std::function<void()> action;
};

// The image a button or an image component shows: a picture and a tint.
struct UiImageState {
    PictureRef picture;
    Color tint = Color::white();
};

// A clickable control. The engine delivers a click only while the button is
// interactable and its object active in the hierarchy.
class UiButton : public Component {
public:
    bool interactable = true;
    UiImageState image;
    // Multiplies the tint while the button cannot be clicked, so a locked level
    // looks locked; none for buttons whose look the game sets itself (cards).
    std::optional<Color> disabledTint;
    std::vector<ClickListener> onClick;
    // Heard when a press lands on the button while it is locked: the press still
    // clicks nothing, but the game can answer a child's tap on a locked level.
    std::vector<std::function<void()>> onLockedPress;

    // The tint the button is drawn with now.
    Color shownTint() const {
        if (interactable || !disabledTint) return image.tint;
        const Color d = *disabledTint;
        return {image.tint.r * d.r, image.tint.g * d.g, image.tint.b * d.b, image.tint.a * d.a};
    }

    void addListener(ClickBinding binding, std::function<void()> action) {
        onClick.push_back({std::move(binding), std::move(action)});
    }
    bool canReceiveClick() const { return enabled() && interactable && object().activeInHierarchy(); }
    bool locked() const { return enabled() && !interactable && object().activeInHierarchy(); }
};

// A picture shown on screen (a panel, the gallery's large view). Blocks clicks to
// what lies behind it unless told otherwise.
class UiImage : public Component {
public:
    UiImageState image;
    bool blocksInput = true;
};

// A text label, drawn in the game's font.
class UiText : public Component {
public:
    std::string text;
    float fontSize = 48; // canvas pixels
    Color color = Color::black();
};

} // namespace pap
