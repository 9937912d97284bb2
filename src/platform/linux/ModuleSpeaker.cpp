/*
 * Loads a shared library, takes a table of C functions from its one entry point and speaks text
 * through it. The constructor opens the library, checks the table's version and starts a speaker;
 * say lends the module two callbacks that poll the stop flag and gather the encoded bytes; the
 * destructor undoes the start and the load.
 */
#include "platform/linux/ModuleSpeaker.h"

#include "platform/linux/speech/SpeechModule.h"

#include <array>

#include <dlfcn.h>

namespace pap {

namespace {

// What dlopen or dlsym said last.
std::string loaderError() {
    // dlerror clears its message as it returns it, so it is called once and the result kept.
    const char* why = dlerror();
    return why ? why : "no reason given";
}

struct SayContext {
    const std::atomic<bool>& stop;
    ModuleSpeaker::OggOpus& bytes;
};

} // namespace

ModuleSpeaker::ModuleSpeaker(const std::filesystem::path& moduleFile, const std::string& language) {
    if (moduleFile.empty()) throw ModuleSpeakerError("the program cannot tell where its speech module lies");
    const std::string where = "the speech module " + moduleFile.string();
    if (!moduleFile.is_absolute()) // never a search of the library path or of the current folder
        throw ModuleSpeakerError("cannot load " + where + ": it is not an absolute path");
    // RTLD_NODELETE: espeak-ng stays mapped and started once the module is closed.
    library_ = dlopen(moduleFile.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!library_) throw ModuleSpeakerError("cannot load " + where + " (" + loaderError() + ")");
    const auto entry =
        reinterpret_cast<const PapSpeechModule* (*)()>(dlsym(library_, PAP_SPEECH_MODULE_ENTRY));
    // The version is compared before any function of the table is called, since another version
    // may lay the table out differently.
    module_ = entry ? entry() : nullptr;
    if (!module_ || module_->version != PAP_SPEECH_MODULE_VERSION) {
        // Taken before dlclose, which can replace the loader's message.
        const std::string why = entry ? "it is of another build of the game" : loaderError();
        dlclose(library_);
        throw ModuleSpeakerError("cannot use " + where + " (" + why + ")");
    }
    std::array<char, 512> error{};
    speaker_ = module_->start(language.c_str(), error.data(), error.size());
    if (!speaker_) {
        // A constructor that throws gets no destructor call, so the library is closed by hand.
        dlclose(library_);
        throw ModuleSpeakerError(error.data());
    }
}

ModuleSpeaker::~ModuleSpeaker() {
    // The speaker ends first, while the library holding finish is still open.
    module_->finish(speaker_);
    dlclose(library_);
}

std::optional<ModuleSpeaker::OggOpus> ModuleSpeaker::say(const std::string& text,
                                                         const std::atomic<bool>& stop) {
    OggOpus bytes;
    SayContext context{stop, bytes};
    // Lambdas without captures convert to plain C function pointers; what they need comes through
    // the context pointer.
    const auto stopped = [](void* c) { return static_cast<SayContext*>(c)->stop.load() ? 1 : 0; };
    const auto write = [](void* c, const unsigned char* piece, size_t size) {
        auto& out = static_cast<SayContext*>(c)->bytes;
        out.insert(out.end(), piece, piece + size);
    };
    std::array<char, 512> error{};
    const int said =
        module_->say(speaker_, text.c_str(), stopped, write, &context, error.data(), error.size());
    // Negative is a failure described in error, positive a stop, zero a finished text. Pieces
    // gathered before a failure or stop are dropped.
    if (said < 0) throw ModuleSpeakerError(error.data());
    if (said > 0) return std::nullopt;
    return bytes;
}

} // namespace pap
