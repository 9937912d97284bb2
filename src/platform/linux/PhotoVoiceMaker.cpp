/*
 * Gives each photo name a spoken clip, made on a worker thread and looked up by picture name. The
 * constructor enters every name as Making and starts run(), whose makeAll() passes the names one
 * by one to sayOne(). That reuses a kept file saying the same text, or has the speech module say
 * it and puts the result in a file or, failing that, in memory. settle() publishes each outcome
 * under mutex_, which find() and waitUntilDone() take as well; the Shelf is the worker's alone and
 * needs no lock. However makeAll() ends, run() leaves no name at Making and sets done_, so waiters
 * are released.
 */
#include "platform/linux/PhotoVoiceMaker.h"

#include "platform/Log.h"
#include "platform/linux/ModuleSpeaker.h"
#include "platform/linux/PhotoCache.h"
#include "platform/linux/WholeFile.h"
#include "platform/linux/speech/SpeakerVoice.h"

#include <opusfile.h>

#include <chrono>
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
    // A missing file leaves damage empty, so the caller makes the voice without logging anything.
    if (!fs::is_regular_file(file, ec)) return false;
    int error = 0;
    OggOpusFile* opus = op_open_file(file.c_str(), &error);
    if (!opus) {
        damage = "not a readable Ogg Opus file (error " + std::to_string(error) + ")";
        return false;
    }
    const OpusTags* tags = op_tags(opus, -1);
    const char* title = tags ? opus_tags_query(tags, "TITLE", 0) : nullptr;
    // title points into the tags that opus owns, so the comparison has to come before op_free().
    const bool says = title && text == title;
    const ogg_int64_t samples = op_pcm_total(opus, -1);
    op_free(opus);
    // op_pcm_total() gives a negative code on failure, so this catches both an unreadable length
    // and an empty recording, even when the title matches.
    if (samples <= 0) {
        damage = "it holds no sound";
        return false;
    }
    return says;
}

// What stands where a voice file belongs, when it is no file: the entry alone is
// passed over, the folder's other voices are kept as ever.
std::string notAFile(const fs::path& file) {
    std::error_code ec;
    // The link itself is looked at, not its target. keptVoiceSays() does follow links, so a link
    // to a fitting voice is played and never gets this far.
    const fs::file_status status = fs::symlink_status(file, ec);
    if (!fs::exists(status) || fs::is_regular_file(status)) return {};
    if (fs::is_directory(status)) return "a folder";
    if (fs::is_symlink(status)) return "a link";
    return "something that is not a file";
}

// Failures of writing one entry, not of its folder.
bool entryFault(const std::error_code& why) {
    // These codes leave the shelf marked as writable, so the names that follow are still written
    // to it.
    return why == std::errc::is_a_directory || why == std::errc::directory_not_empty ||
           why == std::errc::file_exists;
}

// The game's own frames come first: the voices take what time is left.
void lowerThisThreadsPriority() {
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
}

} // namespace

PhotoVoiceMaker::PhotoVoiceMaker(fs::path photosFolder, std::string language, std::vector<PhotoName> names,
                                 fs::path speechModule, Log& log)
    : photosFolder_(std::move(photosFolder)), language_(std::move(language)), names_(std::move(names)),
      speechModule_(std::move(speechModule)), log_(log) {
    // Filled before the thread exists, so no lock is needed here and find() knows every name from
    // the start.
    for (const PhotoName& photo : names_) voices_[photo.name] = Lookup{State::Making, std::nullopt};
    worker_ = std::thread([this] { run(); });
}

PhotoVoiceMaker::~PhotoVoiceMaker() {
    stop_ = true; // cuts the speech under way short
    // The worker uses the other members until it returns, so it must be joined before they are
    // destroyed.
    if (worker_.joinable()) worker_.join();
}

PhotoVoices::Lookup PhotoVoiceMaker::find(const std::string& pictureName) const {
    const std::lock_guard lock(mutex_);
    const auto it = voices_.find(pictureName);
    // A name that was never given to the maker gets a default Lookup.
    return it == voices_.end() ? Lookup{} : it->second;
}

void PhotoVoiceMaker::waitUntilDone() const {
    std::unique_lock lock(mutex_);
    // settle() wakes this too, after each name; the wait goes on until run() has set done_.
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
        // An exception that left the thread's function would end the whole program, so it is
        // caught here and logged.
        makeAll();
    } catch (const std::exception& e) {
        log_.write(std::string("photo voices: ") + e.what() + "; the photos' names are not said");
    }
    {
        const std::lock_guard lock(mutex_);
        // Names still at Making were not settled, because of an exception or a stop.
        for (auto& [name, voice] : voices_)
            if (voice.state == State::Making) voice.state = State::Failed;
        done_ = true;
    }
    settled_.notify_all();
}

// Where one run of the maker keeps its voices, and how it is going.
struct PhotoVoiceMaker::Shelf {
    fs::path folder;
    std::error_code unwritable;           // set once a voice cannot be kept there
    std::optional<ModuleSpeaker> speaker; // loaded and started only when a voice must be made
    // The entry names of all photos reached, including those whose voice failed; the clean-up
    // spares them.
    std::set<std::string> kept;
    int made = 0, found = 0, failed = 0;
};

void PhotoVoiceMaker::makeAll() {
    const auto began = std::chrono::steady_clock::now();
    Shelf shelf{PhotoCache(photosFolder_).shelf("voices/" + language_), {}, {}, {}};
    // A failure here does not end the run: sayOne() can still find voices kept earlier and hold
    // new ones in memory.
    if (const std::error_code why = PhotoCache::prepare(shelf.folder)) cannotKeep(shelf, why);
    const SpeakerVoice* speakerVoice = SpeakerVoice::of(language_);
    if (!speakerVoice) throw std::runtime_error("no voice for the language \"" + language_ + "\"");
    const std::string voice = speakerVoice->description();
    for (const PhotoName& photo : names_) {
        // Returning skips the clean-up on purpose: kept lacks the names not reached yet, and their
        // good voices would be removed.
        if (stop_) return;
        // The voice's description is part of the name, so a changed voice gets new entries. Two
        // photos with the same text share one entry: once the first has been written, the second
        // finds it.
        const std::string entry = PhotoCache::entryName(voice + '\0' + photo.text, ".opus");
        shelf.kept.insert(entry);
        sayOne(photo, shelf.folder / entry, shelf);
    }
    if (stop_) return;
    if (!shelf.unwritable) PhotoCache::removeOthers(shelf.folder, ".opus", shelf.kept);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - began);
    log_.debug("photo voices (" + language_ + "): " + std::to_string(shelf.made) + " made, " +
               std::to_string(shelf.found) + " kept from an earlier start, " + std::to_string(shelf.failed) +
               " not made; " + (shelf.unwritable ? std::string("in memory") : "in " + shelf.folder.string()) +
               ", " + std::to_string(ms.count()) + " ms");
}

void PhotoVoiceMaker::cannotKeep(Shelf& shelf, const std::error_code& why) {
    // From here on sayOne() tries no more files and makeAll() removes none.
    shelf.unwritable = why;
    log_.debug("photo voices: " + shelf.folder.string() + " cannot be written (" + why.message() +
               "); the voices are kept in memory for this run");
}

void PhotoVoiceMaker::sayOne(const PhotoName& photo, const fs::path& file, Shelf& shelf) {
    std::string damage;
    if (keptVoiceSays(file, photo.text, damage)) { // a folder made read-only still has them
        settle(photo.name, State::Ready, VoiceClip{file, nullptr});
        ++shelf.found;
        return;
    }
    if (!damage.empty())
        log_.write("photo voices: " + file.string() + " is damaged (" + damage + "); made again");
    // Built for the first voice that has to be made, then used again for the names after it.
    if (!shelf.speaker) shelf.speaker.emplace(speechModule_, language_); // its failure ends the run
    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    try {
        std::optional<ModuleSpeaker::OggOpus> said = shelf.speaker->say(photo.text, stop_);
        // Left unsettled here; run() turns it into Failed.
        if (!said) return; // the game ends
        bytes = std::make_shared<const std::vector<std::uint8_t>>(std::move(*said));
    } catch (const ModuleSpeakerError& e) {
        log_.write("photo " + photo.name + ": " + e.what() + "; its name is not said");
        // Only this name is given up; the loop in makeAll() goes on with the next.
        settle(photo.name, State::Failed);
        ++shelf.failed;
        return;
    }
    ++shelf.made;
    const std::string inItsPlace = shelf.unwritable ? std::string() : notAFile(file);
    if (!inItsPlace.empty()) {
        log_.write("photo voices: " + file.string() + " cannot be written (" + inItsPlace +
                   " is in its place); the voice of " + photo.name + " is kept in memory for this run");
    } else if (!shelf.unwritable) {
        try {
            writeWholeFile(file, *bytes);
            // The clip names the file and carries no bytes, so the encoded sound need not stay in
            // memory.
            settle(photo.name, State::Ready, VoiceClip{file, nullptr});
            return;
        } catch (const fs::filesystem_error& e) {
            if (!entryFault(e.code()))
                cannotKeep(shelf, e.code());
            else
                log_.write("photo voices: " + file.string() + " cannot be written (" + e.code().message() +
                           "); the voice of " + photo.name + " is kept in memory for this run");
        }
    }
    // Reached whenever the voice was made but not written: the folder is unwritable, something
    // else is in the file's place, or the write failed. The bytes go along with the path, and the
    // name is still Ready.
    settle(photo.name, State::Ready, VoiceClip{file, std::move(bytes)});
}

} // namespace pap
