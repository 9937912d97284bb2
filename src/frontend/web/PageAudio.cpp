/*
 * Sends each sound down one of three ways to the page: a synthesized sound by name, a picture name
 * by the address of its voice, or a photo's name as words to speak. The set of spoken names
 * decides between the last two and belongs to the current language, so the two change together.
 * Names that cannot be played end in the log instead.
 */
#include "frontend/web/PageAudio.h"

#include "platform/Voices.h"
#include "sound/SoundTable.h"

#include <emscripten.h>

#include <fstream>

namespace pap {

namespace {

// make_voices lists each name it spoke and its words: "FireEngine<tab>fire engine".
std::set<std::string> namesListed(const std::filesystem::path& list) {
    std::set<std::string> names;
    std::ifstream in(list);
    for (std::string line; std::getline(in, line);) {
        // A line without a tab is taken whole as the name. A list that cannot be opened gives an
        // empty set, the same as one with no usable names.
        const std::string name = line.substr(0, line.find('\t'));
        if (isVoiceFileName(name)) names.insert(name);
    }
    return names;
}

} // namespace

// clang-format off
EM_JS(void, pageSound, (const char* name), {
    Module.peekapairSound && Module.peekapairSound(UTF8ToString(name));
});
// Like its neighbours, it does nothing while the page has not set its function on Module.
EM_JS(void, pageVoice, (const char* url), {
    Module.peekapairVoice && Module.peekapairVoice(UTF8ToString(url));
});
EM_JS(void, pagePhotoVoice, (const char* language, const char* words), {
    Module.peekapairPhotoVoice && Module.peekapairPhotoVoice(UTF8ToString(language), UTF8ToString(words));
});
// clang-format on

PageAudio::PageAudio(Log& log, const std::filesystem::path& voicesFolder, std::string language)
    : log_(log), voicesFolder_(voicesFolder), language_(std::move(language)),
      spoken_(namesListed(voicesFolder / language_ / "voices.txt")) {
    // The names were read using language_, which works because language_ is declared before
    // spoken_ and so is initialised first.
    if (spoken_.empty())
        log_.write("no " + language_ + " voices in " + (voicesFolder / language_).string() +
                   ": the picture names are not said");
}

void PageAudio::setLanguage(const std::string& language) {
    // Asking for the language in use neither reads the list again nor repeats the log line.
    if (language == language_) return;
    language_ = language;
    spoken_ = namesListed(voicesFolder_ / language_ / "voices.txt");
    if (spoken_.empty())
        log_.write("no " + language_ + " voices in " + (voicesFolder_ / language_).string() +
                   ": the picture names are not said");
}

void PageAudio::play(const Sound& sound) {
    if (const auto picture = pictureSpokenBy(sound)) {
        say(*picture);
        return;
    }
    if (const std::string problem = SoundTable::problemWith(sound.name); !problem.empty()) {
        reportOnce(sound.name, problem);
        return;
    }
    pageSound(sound.name.c_str());
}

void PageAudio::say(const std::string& pictureName) {
    // The game's own voice first: a photo named like one of its pictures says the translated name.
    const auto photo = photoWords_.find(pictureName);
    // A photo named Dog uses the game's voice if Dog is in spoken_, otherwise its own words. This
    // stands before the check for an empty set, so photos are still said in a language without
    // voices.
    if (photo != photoWords_.end() && !spoken_.count(pictureName)) {
        pagePhotoVoice(language_.c_str(), photo->second.c_str());
        return;
    }
    if (spoken_.empty()) return; // said once, as the game started
    if (!spoken_.count(pictureName)) {
        reportOnce(pictureName, "the picture \"" + pictureName + "\" has no " + language_ +
                                    " voice in this build: its name is not said");
        return;
    }
    pageVoice(("voices/" + language_ + "/" + pictureName).c_str()); // the page adds the format it plays
}

// The key is the bare name, without the language: a picture reported in one language is not
// reported again after a change to another.
void PageAudio::reportOnce(const std::string& key, const std::string& line) {
    if (reported_.insert(key).second) log_.write(line);
}

} // namespace pap
