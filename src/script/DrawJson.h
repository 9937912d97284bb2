#pragma once

#include <string>

namespace pap {

class Engine;
struct DrawList;

// What the draw command prints: the frame's draw list as one line,
// {"draw":[...]}, items in drawing order, places and sizes in canvas pixels as
// the screen rectangles of the objects command.
std::string drawLine(const Engine& engine, const DrawList& list);
// The same for the scene as it is now.
std::string drawLine(const Engine& engine);

} // namespace pap
