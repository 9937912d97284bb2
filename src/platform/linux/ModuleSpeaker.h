#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct PapSpeaker;
struct PapSpeechModule;

namespace pap {

// The speech module cannot be loaded or started, or refuses a text.
struct ModuleSpeakerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Says names in the game's voice through the speech module (speech/SpeechModule.h),
// loaded from the one file it is given when the speaker is made: the game maps
// espeak-ng and the Opus encoder only once a voice must really be made. The
// module stays loaded for the program's life once loaded (espeak-ng cannot be
// started twice), and is never looked for elsewhere.
class ModuleSpeaker {
public:
    using OggOpus = std::vector<std::uint8_t>;

    // Loads the module from moduleFile and starts its speaker in language.
    // Throws ModuleSpeakerError naming the file and the cause (the module or a
    // library it needs missing, espeak-ng's voices missing).
    ModuleSpeaker(const std::filesystem::path& moduleFile, const std::string& language);
    ~ModuleSpeaker();
    ModuleSpeaker(const ModuleSpeaker&) = delete;
    ModuleSpeaker& operator=(const ModuleSpeaker&) = delete;

    // The text said as Ogg Opus whose TITLE comment is the text; none when stop
    // turns true meanwhile. Throws ModuleSpeakerError when it cannot be said.
    std::optional<OggOpus> say(const std::string& text, const std::atomic<bool>& stop);

private:
    void* library_ = nullptr;
    const PapSpeechModule* module_ = nullptr;
    PapSpeaker* speaker_ = nullptr;
};

} // namespace pap
