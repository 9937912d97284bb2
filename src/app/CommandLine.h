#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace pap {

// What the player asked for on the command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    std::optional<std::filesystem::path> scene;
    std::optional<std::filesystem::path> preparedScene;
    std::optional<std::filesystem::path> dataDir;
    std::optional<std::filesystem::path> settings;
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> script;
    std::optional<int> level;
    bool fullscreen = false;
    bool mute = false;
    bool verbose = false;
};

// An option that is unknown, given twice, lacks its value or has a bad one.
struct CommandLineError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. Options take their value as the
// next argument or after '=' (--seed 7, --seed=7). Throws CommandLineError.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string usageText(const std::string& program);

// The text of --version.
std::string versionText(const std::string& program);

} // namespace pap
