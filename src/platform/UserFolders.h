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
    // What the game can make again and keeps to start faster (the pictures of
    // its first frame); empty when the platform keeps nothing of the kind.
    virtual std::filesystem::path cacheFolder() const { return {}; }
};

} // namespace pap
