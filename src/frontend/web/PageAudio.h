#pragma once

#include "platform/Log.h"
#include "platform/Sound.h"

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace pap {

// The game's sounds, handed to the page, which plays them through WebAudio: the
// synthesized ones by name (every sound of SoundTable, whose samples the page
// made from the core; any other name is one line in the log), a spoken picture
// name ("say:Dog") as the address of its voice in the site without the format
// (voices/<language>/Dog), to which the page adds the one the browser decodes
// (.opus or .mp3). Only the names the build spoke in that language are asked
// for; any other is silence and one line in the log, so that the page never
// asks the server for a file it lacks. A family photo's name the game ships no
// voice of goes to the page as its language and words ("Uncle_Bob" says "Uncle
// Bob"): the page makes its voice with the speech module and keeps it with the
// photo.
class PageAudio : public AudioPlayer {
public:
    // voicesFolder holds one folder a language, each with the voices.txt that
    // make_voices wrote (the names it spoke, one a line with its words).
    PageAudio(Log& log, const std::filesystem::path& voicesFolder, std::string language);

    void play(const Sound& sound) override;
    const std::string& language() const { return language_; }
    // The names are said in another language from now on (the grown-ups chose it).
    void setLanguage(const std::string& language);
    // The family's photos of the session now: picture name -> the words said.
    void setPhotoNames(std::map<std::string, std::string> wordsByName) {
        photoWords_ = std::move(wordsByName);
    }

private:
    void say(const std::string& pictureName);
    void reportOnce(const std::string& key, const std::string& line);

    Log& log_;
    std::filesystem::path voicesFolder_;
    std::string language_;
    std::set<std::string> spoken_; // the names with a voice file in language_
    std::map<std::string, std::string> photoWords_;
    std::set<std::string> reported_;
};

} // namespace pap
