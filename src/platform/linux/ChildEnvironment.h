#pragma once

#include <string>
#include <vector>

namespace pap {

// The environment of the programs the game starts (the link opener's browser):
// the game's own, except for what the game set for the libraries in its own
// process only, which the children get back as it was.
class ChildEnvironment {
public:
    // Sets name to value in this process. Only while no other thread runs: the
    // environment is not safe to change while another thread reads it.
    static void setForThisProcess(const std::string& name, const std::string& value);

    // The environment as it is now ("NAME=value" each), with every name set for
    // this process given back its value from before, or left out where it had none.
    static std::vector<std::string> entries();
};

} // namespace pap
