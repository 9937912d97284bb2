#pragma once

#include <istream>

namespace pap {

class GameSession;

// Runs the session headless: console commands from the stream, one line of JSON
// out for each that prints, nothing drawn and nothing heard. Returns the exit
// status: 0, or 1 when any command was refused.
int runConsole(GameSession& session, std::istream& commands);

} // namespace pap
