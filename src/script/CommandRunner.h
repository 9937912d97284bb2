#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <string_view>

namespace pap {

class CommandHost;

// Runs the console's commands, one line at a time, against a frontend. Every
// command that prints writes exactly one line of JSON and flushes it at once, so
// that another program can drive the game through pipes; a bad command prints
// {"error": "..."} and the run goes on.
class CommandRunner {
public:
    CommandRunner(CommandHost& host, std::ostream& out);

    enum class Outcome { Continue, Quit };

    // Runs one line of a script: a command, a blank line or a comment.
    Outcome execute(std::string_view line);

    // Runs every line of in until its end or quit. Returns the exit status:
    // 0, or 1 when any command was refused.
    int runAll(std::istream& in);

    // Whether any command so far was refused.
    bool anyRefused() const { return refused_ > 0; }
    int refusedCount() const { return refused_; }
    int exitStatus() const { return anyRefused() ? 1 : 0; }

private:
    struct Context;
    void dispatch(std::string_view word, std::string_view rest);
    void print(const std::string& jsonLine);

    CommandHost& host_;
    std::ostream& out_;
    int refused_ = 0;
    bool quit_ = false;
};

} // namespace pap
