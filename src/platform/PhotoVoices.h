#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace pap {

// A voice ready to play: an Ogg Opus file, or the bytes of one kept in memory
// (a photos folder that cannot be written); file then names where it would
// have been kept.
struct VoiceClip {
    std::filesystem::path file;
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
};

// A photo's name and the words its voice says.
struct PhotoName {
    std::string name;
    std::string text;
};

// The spoken names of the family's photos, made by the platform while the game
// plays (on a thread of their own, so that neither the first frame nor the
// first board waits for them) and kept beside the photos for the next start.
// Asking is safe from any thread and never waits.
class PhotoVoices {
public:
    enum class State { Unknown, Making, Ready, Failed };
    struct Lookup {
        State state = State::Unknown;
        std::optional<VoiceClip> clip; // when Ready
    };

    // Stops making voices at once and waits for its thread.
    virtual ~PhotoVoices() = default;

    // The voice of a photo's name: Unknown for a name that is no photo's,
    // Making while it is not made yet, Failed when it cannot be made.
    virtual Lookup find(const std::string& pictureName) const = 0;
    // Waits until every voice is made or has failed (tests, the end of a run).
    virtual void waitUntilDone() const = 0;
};

} // namespace pap
