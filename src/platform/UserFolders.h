#pragma once

#include <filesystem>

namespace pap {

// Where the game keeps what belongs to the player: the progress store in the data
// folder, the settings file in the config folder. Each platform has its own rule.
class UserFolders {
public:
    virtual ~UserFolders() = default;

    virtual std::filesystem::path dataFolder() const = 0;
    virtual std::filesystem::path configFolder() const = 0;
};

} // namespace pap
