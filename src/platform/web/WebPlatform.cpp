/*
 * Connects the game's platform services to the web page that hosts it. Small JavaScript bridges
 * call functions the page hangs on Module, and the photo picker, the link opener and the emptying
 * of a profile's store go through them. A missing page function does nothing for photos, counts as
 * a refusal for links and as an error for a store. The atlas index is read at the first ask and
 * kept, and the picture coverage is built from it.
 */
#include "platform/web/WebPlatform.h"

#include "platform/SimulatedAdClient.h"
#include "platform/web/BrowserProgressStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace pap {

namespace {

// clang-format off
EM_JS(int, pageOpenLink, (const char* url), {
    return Module.peekapairOpenLink ? Module.peekapairOpenLink(UTF8ToString(url)) : 0;
});
EM_JS(void, pagePickPhotos, (), {
    Module.peekapairPickPhotos && Module.peekapairPickPhotos();
});

// Empties a further profile's store; null, or why it cannot.
EM_JS(char*, pageRemoveProgress, (int store), {
    let why = "";
    try {
        if (!Module.peekapairRemoveProgress) throw new Error('the page keeps no storage');
        // An empty answer, or none, means the store was emptied; any other text is the reason it
        // was not.
        why = Module.peekapairRemoveProgress(store) || "";
    } catch (e) {
        // A script error becomes text here, so that it reaches the C++ caller as a reason; a
        // thrown value without a message is turned into text itself.
        why = String(e && e.message || e);
    }
    return why ? allocateUTF8(why) : 0; // the core frees it
});

EM_JS(void, pageClearPhotos, (), {
    Module.peekapairClearPhotos && Module.peekapairClearPhotos();
});
// clang-format on

} // namespace

void PagePhotoPicker::pick() {
    pagePickPhotos();
}

void PagePhotoPicker::clear() {
    pageClearPhotos();
}

bool PageLinkOpener::open(const std::string& url) {
    const bool opened = pageOpenLink(url.c_str()) != 0;
    // Replaced on every call, so a link that opens clears the reason left by an earlier one.
    lastFailure_ = opened ? "" : "a browser page opens only web pages (https) in a new tab";
    return opened;
}

std::unique_ptr<ProgressStore> WebPlatform::openProgressStore(const std::filesystem::path&, Log& log) {
    return std::make_unique<BrowserProgressStore>(log);
}

std::unique_ptr<ProgressStore> WebPlatform::openProfileStore(const std::filesystem::path&, int store,
                                                             Log& log) {
    return std::make_unique<BrowserProgressStore>(log, store);
}

void WebPlatform::removeProfileStore(const std::filesystem::path&, int store) {
    char* refused = pageRemoveProgress(store);
    // Copied before the free, because the exception below still needs the text.
    const std::string why = refused ? refused : "";
    std::free(refused);
    if (!why.empty())
        throw std::runtime_error("the browser's store of profile " + std::to_string(store) +
                                 " cannot be emptied (" + why + ")");
}

std::unique_ptr<LinkOpener> WebPlatform::openLinks(Log&) {
    return std::make_unique<PageLinkOpener>(); // the page tells at once; nothing fails later
}

std::unique_ptr<AdClient> WebPlatform::openAdClient(const Settings& settings, std::uint32_t seed) {
    return std::make_unique<SimulatedAdClient>(settings, seed);
}

const AtlasIndex& WebPlatform::atlasIndex() {
    if (!atlasIndex_) atlasIndex_ = readAtlasIndex(atlasIndexFile_);
    return *atlasIndex_;
}

const PictureCoverage& WebPlatform::pictureCoverage() {
    // Goes through atlasIndex(), so asking for the coverage first reads the index too.
    if (!coverage_) coverage_ = std::make_unique<EmojiFont>(atlasIndex().font, atlasIndex().codePoints);
    return *coverage_;
}

const PictureSource& WebPlatform::pictures() {
    throw std::runtime_error("the browser build has no pixels of its pictures in the core: "
                             "the page draws them from the picture atlas");
}

} // namespace pap
