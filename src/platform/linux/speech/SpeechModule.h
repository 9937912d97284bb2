#pragma once

// The seam between the game and its speech module (lib/peekapair/modules/speech.so
// beside the program's folder), which holds espeak-ng and the Opus encoder. The
// game loads it only when a photo's name must be said anew, so that a start
// without photos, or with their voices kept, maps none of espeak-ng's libraries.
// A plain C interface: nothing but C types and NUL-terminated UTF-8 cross it,
// and no exception.

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum { PAP_SPEECH_MODULE_VERSION = 1 };

typedef struct PapSpeaker PapSpeaker;

typedef struct PapSpeechModule {
    int version; // PAP_SPEECH_MODULE_VERSION of the module's build

    // Starts espeak-ng in the game's voice of language ("en", "pt-BR", ...),
    // waiting while another speaker of the program is at work. NULL, with the
    // reason in error (at most errorSize bytes, NUL included), when it cannot.
    PapSpeaker* (*start)(const char* language, char* error, size_t errorSize);

    // Says text and hands the Ogg Opus stream (its TITLE comment the text) to
    // write, in pieces, with context. stopAsked(context), asked while espeak-ng
    // speaks, cuts the speech short when it returns non-zero. Returns 0 when the
    // text is said, 1 when it was stopped, -1 with the reason in error when it
    // cannot be said.
    int (*say)(PapSpeaker* speaker, const char* text, int (*stopAsked)(void* context),
               void (*write)(void* context, const unsigned char* bytes, size_t size), void* context,
               char* error, size_t errorSize);

    // Ends the speaker (espeak-ng itself stays started for the program's life).
    void (*finish)(PapSpeaker* speaker);
} PapSpeechModule;

// The module's one entry point.
#define PAP_SPEECH_MODULE_ENTRY "pap_speech_module"
const PapSpeechModule* pap_speech_module(void);

#ifdef __cplusplus
}
#endif
