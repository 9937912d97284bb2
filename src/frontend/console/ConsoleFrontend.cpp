/*
 * Runs a session from a stream of commands, with the runner's output going to std::cout.
 */
#include "frontend/console/ConsoleFrontend.h"

#include "script/CommandRunner.h"
#include "script/ConsoleHost.h"

#include <iostream>

namespace pap {

int runConsole(GameSession& session, std::istream& commands) {
    ConsoleHost host(session);
    CommandRunner runner(host, std::cout);
    return runner.runAll(commands);
}

} // namespace pap
