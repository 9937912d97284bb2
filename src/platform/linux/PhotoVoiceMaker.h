#pragma once

#include "platform/PhotoVoices.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace pap {

class Log;

// The desktop's photo voices: espeak-ng says each photo's name on a thread of
// its own, at a low priority, and the voice is kept as Ogg Opus in the photos'
// cache (PhotoCache's voices/<language>/), named after the language's voice
// and the words said, so that the next start only finds them, a renamed photo
// or another language gets a voice of its own, and no name reaches outside the
// folder. A folder that cannot be written keeps the voices in memory for the
// run. espeak-ng is reached through the speech module, loaded from speechModule
// only when a voice must be made: voices kept earlier are checked with
// libopusfile alone. When the module cannot be loaded the photos are silent,
// with one log line. The thread is stopped and joined when the maker goes.
class PhotoVoiceMaker : public PhotoVoices {
public:
    PhotoVoiceMaker(std::filesystem::path photosFolder, std::string language, std::vector<PhotoName> names,
                    std::filesystem::path speechModule, Log& log);
    ~PhotoVoiceMaker() override;
    PhotoVoiceMaker(const PhotoVoiceMaker&) = delete;
    PhotoVoiceMaker& operator=(const PhotoVoiceMaker&) = delete;

    Lookup find(const std::string& pictureName) const override;
    void waitUntilDone() const override;

private:
    struct Shelf;

    void run();
    void makeAll();
    void sayOne(const PhotoName& photo, const std::filesystem::path& file, Shelf& shelf);
    void cannotKeep(Shelf& shelf, const std::error_code& why);
    void settle(const std::string& name, State state, std::optional<VoiceClip> clip = std::nullopt);

    const std::filesystem::path photosFolder_;
    const std::string language_;
    const std::vector<PhotoName> names_;
    const std::filesystem::path speechModule_;
    Log& log_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable settled_;
    std::map<std::string, Lookup> voices_; // by picture name
    bool done_ = false;
    std::thread worker_; // last: it starts once everything it uses is there
};

} // namespace pap
