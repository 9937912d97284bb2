#pragma once

// Runs the built program as a child process, the way a player's shell would:
// whole scripts with their output collected (runProgram), or command by command
// through pipes (ConsoleDriver), reading each printed line as it comes.

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace pap::test {

inline std::string readWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// What a finished child did: its exit status (or 128 + signal), its output, and
// what it cost (user + system CPU, peak resident memory).
struct ProcessResult {
    int status = -1;
    std::vector<std::string> lines; // standard output, line by line
    std::string errors;             // standard error
    double cpuSeconds = 0;
    double peakMegabytes = 0;

    // Each line of standard output as JSON; throws when one is not.
    std::vector<nlohmann::ordered_json> json() const {
        std::vector<nlohmann::ordered_json> out;
        for (const auto& line : lines) out.push_back(nlohmann::ordered_json::parse(line));
        return out;
    }
};

inline std::vector<char*> argvOf(const std::string& program, std::vector<std::string>& args) {
    args.insert(args.begin(), program);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return argv;
}

inline void finishResult(pid_t pid, ProcessResult& result) {
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0)
        if (errno != EINTR)
            throw std::runtime_error(std::string("waiting for the program: ") + std::strerror(errno));
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const auto seconds = [](timeval t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    result.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    result.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

// The arguments of a headless run of the game's own scene whose store and
// settings file lie in dir.
inline std::vector<std::string> headlessIn(const std::filesystem::path& dir, const std::string& seed) {
    return {
        "--headless", "--data-dir", (dir / "data").string(), "--settings", (dir / "settings.json").string(),
        "--seed",     seed};
}

// Runs program with args, input as its standard input; files for the streams go
// into workDir.
inline ProcessResult runProgram(const std::string& program, std::vector<std::string> args,
                                const std::string& input, const std::filesystem::path& workDir) {
    const auto in = workDir / "stdin.txt", out = workDir / "stdout.txt", err = workDir / "stderr.txt";
    std::ofstream(in, std::ios::binary) << input;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    auto argv = argvOf(program, args);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
    ProcessResult result;
    finishResult(pid, result);
    result.lines = splitLines(readWholeFile(out));
    result.errors = readWholeFile(err);
    return result;
}

// The console driven through pipes, one command at a time, as another program
// would drive it: commands that print are answered by exactly one line.
class ConsoleDriver {
public:
    ConsoleDriver(const std::string& program, std::vector<std::string> args,
                  const std::filesystem::path& errorFile) {
        int toChild[2], fromChild[2];
        if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
            throw std::runtime_error("cannot make pipes");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        auto argv = argvOf(program, args);
        const int rc = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        close(toChild[0]);
        close(fromChild[1]);
        if (rc != 0) throw std::runtime_error("cannot start " + program + ": " + std::strerror(rc));
        in_ = fdopen(toChild[1], "w");
        out_ = fdopen(fromChild[0], "r");
    }
    ~ConsoleDriver() {
        if (pid_ > 0) finish();
    }
    ConsoleDriver(const ConsoleDriver&) = delete;
    ConsoleDriver& operator=(const ConsoleDriver&) = delete;

    // A command that prints nothing (unless it is refused, which the next ask shows).
    void send(const std::string& command) {
        sent_.push_back(command);
        std::fputs((command + "\n").c_str(), in_);
        std::fflush(in_);
    }
    // A command that prints: its one line, as JSON.
    nlohmann::ordered_json ask(const std::string& command) {
        send(command);
        char* line = nullptr;
        std::size_t capacity = 0;
        const ssize_t n = getline(&line, &capacity, out_);
        std::string text = n > 0 ? std::string(line, static_cast<std::size_t>(n)) : std::string{};
        std::free(line);
        if (n <= 0) throw std::runtime_error("the console ended before answering " + command);
        if (!text.empty() && text.back() == '\n') text.pop_back();
        received_.push_back(text);
        return nlohmann::ordered_json::parse(text);
    }
    // Ends the input and waits for the program.
    ProcessResult finish() {
        ProcessResult result;
        std::fclose(in_);
        for (char buffer[4096]; std::fgets(buffer, sizeof buffer, out_);) result.lines.emplace_back(buffer);
        for (auto& line : result.lines)
            if (!line.empty() && line.back() == '\n') line.pop_back();
        std::fclose(out_);
        finishResult(pid_, result);
        pid_ = -1;
        return result;
    }
    // The running program's process id.
    pid_t pid() const { return pid_; }
    // Every command sent so far, in order: a script that repeats the run.
    const std::vector<std::string>& sent() const { return sent_; }
    // Every line the console answered, in order.
    const std::vector<std::string>& received() const { return received_; }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    std::vector<std::string> sent_;
    std::vector<std::string> received_;
};

} // namespace pap::test
