// Speaks every picture name of the game's categories in one language with
// espeak-ng and keeps each as a small Ogg Opus file, VOICES/<Name>.opus, for the
// game to play when a pair is found or a picture is shown large. Run by the
// build; the game itself never synthesizes speech.
//
// Usage: make_voices LANGUAGE OUT_DIR CATEGORY_FILE...
// The spoken text of a picture: in English its "say" text, else its name split
// into words ("FireEngine" says "fire engine"); in another language its
// translation under "names". A picture without one is an error naming it.
// OUT_DIR/voices.txt lists the names spoken, one a line; files of pictures no
// longer in the categories are removed.

#include "platform/Voices.h"
#include "scene/SpokenText.h"

#include <espeak-ng/speak_lib.h>
#include <nlohmann/json.hpp>
#include <opusenc.h>

#include <algorithm>
#include <cmath>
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

// espeak-ng's voice for each language of the game, a soft female variant.
const std::map<std::string, std::string> voiceOfLanguage = {
    {"en", "en-us+f3"}, {"fr", "fr+f3"}, {"de", "de+f3"}, {"es", "es+f3"}};

constexpr int bitsPerSecond = 24000;
constexpr int wordsPerMinute = 145; // a little slower than espeak's 175, for small listeners

std::vector<short>* collecting = nullptr;

int collect(short* samples, int count, espeak_EVENT*) {
    if (samples && count > 0 && collecting) collecting->insert(collecting->end(), samples, samples + count);
    return 0;
}

// The speech with the silence before and after it cut away, and a short fade at
// both ends so that the cut makes no click.
std::vector<short> trimmed(const std::vector<short>& speech, int rate) {
    constexpr int threshold = 300;
    const auto loud = [](short s) { return std::abs(static_cast<int>(s)) > threshold; };
    auto first = std::find_if(speech.begin(), speech.end(), loud);
    auto last = std::find_if(speech.rbegin(), speech.rend(), loud).base();
    if (first >= last) return {};
    const int pad = rate / 50; // 20 ms either side
    const auto begin = speech.begin() + std::max<long>(0, (first - speech.begin()) - pad);
    const auto end =
        speech.begin() + std::min<long>(static_cast<long>(speech.size()), (last - speech.begin()) + pad);
    std::vector<short> out(begin, end);
    const int fade = std::min<int>(pad, static_cast<int>(out.size()) / 2);
    for (int i = 0; i < fade; ++i) {
        const double gain = static_cast<double>(i) / fade;
        out[static_cast<std::size_t>(i)] = static_cast<short>(out[static_cast<std::size_t>(i)] * gain);
        out[out.size() - 1 - static_cast<std::size_t>(i)] =
            static_cast<short>(out[out.size() - 1 - static_cast<std::size_t>(i)] * gain);
    }
    return out;
}

std::vector<short> speak(const std::string& text, int rate) {
    std::vector<short> speech;
    collecting = &speech;
    const espeak_ERROR result =
        espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    espeak_Synchronize();
    collecting = nullptr;
    if (result != EE_OK) throw Failure("espeak-ng cannot speak \"" + text + "\"");
    return trimmed(speech, rate);
}

void writeOpus(const fs::path& file, const std::vector<short>& speech, int rate, const std::string& text) {
    OggOpusComments* comments = ope_comments_create();
    ope_comments_add(comments, "TITLE", text.c_str());
    int error = 0;
    const fs::path partial = file.string() + ".part";
    OggOpusEnc* encoder = ope_encoder_create_file(partial.c_str(), comments, rate, 1, 0, &error);
    ope_comments_destroy(comments);
    if (!encoder) throw Failure("cannot write " + partial.string() + ": " + ope_strerror(error));
    ope_encoder_ctl(encoder, OPUS_SET_BITRATE(bitsPerSecond));
    ope_encoder_ctl(encoder, OPUS_SET_SIGNAL(OPUS_SIGNAL_VOICE));
    // Half the encoder's effort: a third less build time, and espeak's voice loses nothing audible.
    ope_encoder_ctl(encoder, OPUS_SET_COMPLEXITY(5));
    error = ope_encoder_write(encoder, speech.data(), static_cast<int>(speech.size()));
    if (error == OPE_OK) error = ope_encoder_drain(encoder);
    ope_encoder_destroy(encoder);
    if (error != OPE_OK) throw Failure("cannot encode " + file.string() + ": " + ope_strerror(error));
    fs::rename(partial, file); // whole files only, even when the build is stopped midway
}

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

void removeStale(const fs::path& out, const std::set<std::string>& names) {
    for (const auto& entry : fs::directory_iterator(out)) {
        const fs::path& p = entry.path();
        if (p.extension() == ".opus" && !names.contains(p.stem().string())) fs::remove(p);
        if (p.extension() == ".part") fs::remove(p);
    }
}

int run(int argc, char** argv) {
    if (argc < 4) throw Failure("usage: make_voices LANGUAGE OUT_DIR CATEGORY_FILE...");
    const std::string language = argv[1];
    const fs::path out = argv[2];
    const auto voice = voiceOfLanguage.find(language);
    if (voice == voiceOfLanguage.end()) throw Failure("no voice for the language \"" + language + "\"");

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

    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, 0);
    if (rate <= 0) throw Failure("espeak-ng cannot start (is espeak-ng-data installed?)");
    espeak_SetSynthCallback(collect);
    if (espeak_SetVoiceByName(voice->second.c_str()) != EE_OK)
        throw Failure("espeak-ng has no voice \"" + voice->second + "\"");
    espeak_SetParameter(espeakRATE, wordsPerMinute, 0);

    fs::create_directories(out);
    std::set<std::string> names;
    std::string list;
    for (const Line& line : lines) {
        const std::vector<short> speech = speak(line.text, rate);
        if (speech.empty()) throw Failure(line.name + ": espeak-ng made no sound of \"" + line.text + "\"");
        writeOpus(out / (line.name + ".opus"), speech, rate, line.text);
        names.insert(line.name);
        list += line.name + '\t' + line.text + '\n';
    }
    espeak_Terminate();
    removeStale(out, names);
    // The list last: it tells the build that every voice is in place.
    std::ofstream(out / "voices.txt.new") << list;
    fs::rename(out / "voices.txt.new", out / "voices.txt");
    std::cout << "make_voices: " << lines.size() << " " << language << " voices in " << out.string() << '\n';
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
