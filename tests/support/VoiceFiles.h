#pragma once

// What a voice file holds, read with libopusfile as the game reads it.

#include <opusfile.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

namespace pap::testing {

struct VoiceFile {
    bool playable = false;
    std::string title; // the words it says (its TITLE comment)
    double seconds = 0;
    double loudness = 0; // the root mean square of its samples, 0 (silence) to 1
};

inline VoiceFile readVoiceFile(const std::filesystem::path& file) {
    int error = 0;
    OggOpusFile* opus = op_open_file(file.c_str(), &error);
    if (!opus) return {};
    VoiceFile voice;
    const OpusTags* tags = op_tags(opus, -1);
    if (const char* title = tags ? opus_tags_query(tags, "TITLE", 0) : nullptr) voice.title = title;
    voice.seconds = static_cast<double>(op_pcm_total(opus, -1)) / 48000.0;
    float frame[5760 * 2];
    int got = 0;
    double squares = 0;
    long long samples = 0;
    while ((got = op_read_float_stereo(opus, frame, 5760 * 2)) > 0) {
        for (int i = 0; i < got * 2; ++i) squares += static_cast<double>(frame[i]) * frame[i];
        samples += got * 2;
    }
    voice.playable = got == 0 && voice.seconds > 0;
    voice.loudness = samples > 0 ? std::sqrt(squares / static_cast<double>(samples)) : 0;
    op_free(opus);
    return voice;
}

// The files of a folder and when each was last written.
inline std::map<std::string, std::filesystem::file_time_type> filesIn(const std::filesystem::path& folder) {
    std::map<std::string, std::filesystem::file_time_type> files;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        files[it->path().filename().string()] = it->last_write_time();
    return files;
}

// Waits until done() holds, for at most a minute (a loaded machine, the
// sanitizers); whether it held.
template <typename Done> bool eventually(Done done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace pap::testing
