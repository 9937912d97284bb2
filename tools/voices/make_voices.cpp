// Speaks every picture name of the game's categories in one language with
// espeak-ng and keeps each as a small Ogg Opus file, VOICES/<Name>.opus, for the
// game to play when a pair is found or a picture is shown large. Run by the
// build; the game itself never synthesizes speech. With --mp3 each is also kept
// as VOICES/<Name>.mp3, from the same speech, for the browsers that decode no
// Ogg Opus; without it no MP3 is left in OUT_DIR.
//
// Usage: make_voices [--mp3] LANGUAGE OUT_DIR CATEGORY_FILE...
// The spoken text of a picture: in English its "say" text, else its name split
// into words ("FireEngine" says "fire engine"); in another language its
// translation under "names". A picture without one is an error naming it.
// OUT_DIR/voices.txt lists the names spoken, one a line; files of pictures no
// longer in the categories are removed.

#include "Mp3Voice.h"
#include "platform/Voices.h"
#include "platform/linux/WholeFile.h"
#include "platform/linux/speech/NameSpeaker.h"
#include "platform/linux/speech/SpeakerVoice.h"
#include "scene/SpokenText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

nlohmann::json readCategory(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw Failure("cannot read " + file.string());
    try {
        return nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        throw Failure(file.string() + ": " + e.what());
    }
}

struct Line {
    std::string name;
    std::string text;
};

std::vector<Line> linesOf(const fs::path& file, const std::string& language) {
    const nlohmann::json category = readCategory(file);
    if (!category.contains("pictures") || !category["pictures"].is_array())
        throw Failure(file.string() + ": no list of \"pictures\"");
    std::vector<Line> lines;
    for (std::size_t i = 0; i < category["pictures"].size(); ++i) {
        const auto& picture = category["pictures"][i];
        const std::string where = file.filename().string() + ": /pictures/" + std::to_string(i);
        const std::string name = picture.value("name", "");
        if (!pap::isVoiceFileName(name))
            throw Failure(where + ": the name \"" + name +
                          "\" cannot name a voice file (letters and digits only)");
        const auto text = pap::spokenText(picture, language);
        if (!text)
            throw Failure(where + " (" + name + "): no " + language +
                          " name under \"names\"; tools/fill_translations.py fills them from "
                          "tools/translations.tsv");
        lines.push_back({name, *text});
    }
    return lines;
}

// The voices of pictures no longer in the categories, and of a format not made
// this time, go: the folder holds exactly what voices.txt lists.
void removeStale(const fs::path& out, const std::set<std::string>& names, bool mp3) {
    for (const auto& entry : fs::directory_iterator(out)) {
        const fs::path& p = entry.path();
        const bool voice = p.extension() == ".opus" || (mp3 && p.extension() == ".mp3");
        if (voice && !names.contains(p.stem().string())) fs::remove(p);
        if ((!mp3 && p.extension() == ".mp3") || p.extension() == ".part") fs::remove(p);
    }
}

std::vector<std::uint8_t> mp3Voice(const pap::NameSpeaker::Speech& speech, int rate, const Line& line) {
    try {
        return pap::mp3Of(speech, rate);
    } catch (const pap::Mp3Error& e) {
        throw Failure(line.name + " (\"" + line.text + "\"): " + e.what());
    }
}

int run(int argc, char** argv) {
    const bool mp3 = argc > 1 && std::string(argv[1]) == "--mp3";
    if (mp3) --argc, ++argv;
    if (argc < 4) throw Failure("usage: make_voices [--mp3] LANGUAGE OUT_DIR CATEGORY_FILE...");
    if (mp3 && !pap::canWriteMp3())
        throw Failure("--mp3: this make_voices is built without LAME; configure with "
                      "-DPEEKAPAIR_MP3_VOICES=ON (with libmp3lame-dev installed)");
    const std::string language = argv[1];
    const fs::path out = argv[2];
    if (!pap::SpeakerVoice::of(language)) throw Failure("no voice for the language \"" + language + "\"");

    std::vector<Line> lines;
    std::map<std::string, std::string> textOfName;
    for (int i = 3; i < argc; ++i)
        for (Line& line : linesOf(argv[i], language)) {
            const auto [it, fresh] = textOfName.emplace(line.name, line.text);
            if (!fresh && it->second != line.text)
                throw Failure(std::string(argv[i]) + ": " + line.name + " says \"" + line.text +
                              "\" here and \"" + it->second + "\" in another category");
            if (fresh) lines.push_back(std::move(line));
        }

    pap::NameSpeaker speaker(language);
    fs::create_directories(out);
    std::set<std::string> names;
    std::string list;
    for (const Line& line : lines) {
        const pap::NameSpeaker::Speech speech = speaker.speak(line.text);
        if (speech.empty()) throw Failure(line.name + ": espeak-ng made no sound of \"" + line.text + "\"");
        pap::writeWholeFile(out / (line.name + ".opus"), speaker.encode(speech, line.text));
        if (mp3)
            pap::writeWholeFile(out / (line.name + ".mp3"), mp3Voice(speech, speaker.sampleRate(), line));
        names.insert(line.name);
        list += line.name + '\t' + line.text + '\n';
    }
    removeStale(out, names, mp3);
    // The list last: it tells the build that every voice is in place.
    std::ofstream(out / "voices.txt.new") << list;
    fs::rename(out / "voices.txt.new", out / "voices.txt");
    std::cout << "make_voices: " << lines.size() << " " << language
              << (mp3 ? " voices (Ogg Opus and MP3) in " : " voices in ") << out.string() << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "make_voices: " << e.what() << '\n';
        return 1;
    }
}
