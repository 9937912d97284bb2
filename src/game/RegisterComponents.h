#pragma once

#include "engine/Registry.h"

namespace pap {

// Every component class of the game, by the names the scene binds, with the
// platform's own classes: each folder registers its own.
void registerAllComponents(ComponentRegistry& registry);

// The classes of this folder: the game controller and the cards.
void registerMatchGameComponents(ComponentRegistry& registry);

// The class every card of a scene's board has, and the method its click calls.
inline constexpr const char* cardClassName = "CustomButton";
inline constexpr const char* cardClickMethod = "SendInputMainScript";

} // namespace pap
