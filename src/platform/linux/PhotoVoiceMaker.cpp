#include "platform/linux/PhotoVoiceMaker.h"

#include "platform/Log.h"
#include "platform/linux/NameSpeaker.h"
#include "platform/linux/PhotoCache.h"
#include "platform/linux/WholeFile.h"

#include <opusfile.h>

#include <optional>
#include <set>

#include <sys/resource.h>
#include <unistd.h>

namespace pap {

namespace {

namespace fs = std::filesystem;

// Whether file is a voice kept earlier that says text; the damage, when it is
// there but cannot be played. A voice of other words (two texts of one hash)
// is simply made again.
bool keptVoiceSays(const fs::path& file, const std::string& text, std::string& damage) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    int error = 0;
    OggOpusFile* opus = op_open_file(file.c_str(), &error);
    if (!opus) {
        damage = "not a readable Ogg Opus file (error " + std::to_string(error) + ")";
        return false;
    }
    const OpusTags* tags = op_tags(opus, -1);
    const char* title = tags ? opus_tags_query(tags, "TITLE", 0) : nullptr;
    const bool says = title && text == title;
    const ogg_int64_t samples = op_pcm_total(opus, -1);
    op_free(opus);
    if (samples <= 0) {
        damage = "it holds no sound";
        return false;
    }
    return says;
}

// The game's own frames come first: the voices take what time is left.
void lowerThisThreadsPriority() {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

} // namespace

PhotoVoiceMaker::PhotoVoiceMaker(fs::path photosFolder, std::string language, std::vector<PhotoName> names,
                                 Log& log)
    : photosFolder_(std::move(photosFolder)), language_(std::move(language)), names_(std::move(names)),
      log_(log) {
    for (const PhotoName& photo : names_) voices_[photo.name] = Lookup{State::Making, std::nullopt};
    worker_ = std::thread([this] { run(); });
}

PhotoVoiceMaker::~PhotoVoiceMaker() {
    stop_ = true; // cuts the speech under way short
    if (worker_.joinable()) worker_.join();
}

PhotoVoices::Lookup PhotoVoiceMaker::find(const std::string& pictureName) const {
    const std::lock_guard lock(mutex_);
    const auto it = voices_.find(pictureName);
    return it == voices_.end() ? Lookup{} : it->second;
}

void PhotoVoiceMaker::waitUntilDone() const {
    std::unique_lock lock(mutex_);
    settled_.wait(lock, [this] { return done_; });
}

void PhotoVoiceMaker::settle(const std::string& name, State state, std::optional<VoiceClip> clip) {
    {
        const std::lock_guard lock(mutex_);
        voices_[name] = Lookup{state, std::move(clip)};
    }
    settled_.notify_all();
}

void PhotoVoiceMaker::run() {
    lowerThisThreadsPriority();
    try {
        makeAll();
    } catch (const std::exception& e) {
        log_.write(std::string("photo voices: ") + e.what() + "; the photos' names are not said");
    }
    {
        const std::lock_guard lock(mutex_);
        for (auto& [name, voice] : voices_)
            if (voice.state == State::Making) voice.state = State::Failed;
        done_ = true;
    }
    settled_.notify_all();
}

void PhotoVoiceMaker::makeAll() {
    struct {
        int made = 0, found = 0, failed = 0;
    } tally;
    const fs::path shelf = PhotoCache(photosFolder_).shelf("voices/" + language_);
    std::error_code unwritable = PhotoCache::prepare(shelf);
    const auto cannotKeep = [&](const std::error_code& why) {
        unwritable = why;
        log_.debug("photo voices: " + shelf.string() + " cannot be written (" + why.message() +
                   "); the voices are kept in memory for this run");
    };
    if (unwritable) cannotKeep(unwritable);
    const std::string voice = NameSpeaker::description(language_);
    std::optional<NameSpeaker> speaker; // started only when a voice must be made
    std::set<std::string> kept;
    for (const PhotoName& photo : names_) {
        if (stop_) return;
        const std::string entry = PhotoCache::entryName(voice + '\0' + photo.text, ".opus");
        const fs::path file = shelf / entry;
        kept.insert(entry);
        std::string damage;
        if (keptVoiceSays(file, photo.text, damage)) { // a folder made read-only still has them
            settle(photo.name, State::Ready, VoiceClip{file, nullptr});
            ++tally.found;
            continue;
        }
        if (!damage.empty())
            log_.write("photo voices: " + file.string() + " is damaged (" + damage + "); made again");
        if (!speaker) speaker.emplace(language_);
        std::shared_ptr<const std::vector<std::uint8_t>> bytes;
        try {
            const NameSpeaker::Speech speech = speaker->speak(photo.text, &stop_);
            if (stop_) return;
            if (speech.empty()) throw SpeechError("espeak-ng makes no sound of \"" + photo.text + "\"");
            bytes = std::make_shared<const std::vector<std::uint8_t>>(speaker->encode(speech, photo.text));
        } catch (const SpeechError& e) {
            log_.write("photo " + photo.name + ": " + e.what() + "; its name is not said");
            settle(photo.name, State::Failed);
            ++tally.failed;
            continue;
        }
        ++tally.made;
        if (!unwritable) {
            try {
                writeWholeFile(file, *bytes);
                settle(photo.name, State::Ready, VoiceClip{file, nullptr});
                continue;
            } catch (const fs::filesystem_error& e) {
                cannotKeep(e.code());
            }
        }
        settle(photo.name, State::Ready, VoiceClip{file, bytes});
    }
    if (!unwritable) PhotoCache::removeOthers(shelf, ".opus", kept);
    log_.debug("photo voices (" + language_ + "): " + std::to_string(tally.made) + " made, " +
               std::to_string(tally.found) + " kept from an earlier start, " + std::to_string(tally.failed) +
               " not made; " + (unwritable ? std::string("in memory") : "in " + shelf.string()));
}

} // namespace pap
