/*
 * Answers the game's requests for platform services, the links and photos by calls into the page's
 * JavaScript. Each bridge function looks for its hook on Module when called, so without a hook the
 * photo calls do nothing and a link counts as not opened.
 */
#include "platform/web/WebPlatform.h"

#include "platform/web/BrowserProgressStore.h"

#include <emscripten.h>

#include <stdexcept>

namespace pap {

namespace {

// clang-format off
EM_JS(int, pageOpenLink, (const char* url), {
    return Module.peekapairOpenLink ? Module.peekapairOpenLink(UTF8ToString(url)) : 0;
});
EM_JS(void, pagePickPhotos, (), {
    Module.peekapairPickPhotos && Module.peekapairPickPhotos();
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
    // The reason is rewritten at each call, so a success clears what an earlier failure left
    // behind.
    lastFailure_ = opened ? "" : "a browser page opens only web pages (https) in a new tab";
    return opened;
}

std::unique_ptr<ProgressStore> WebPlatform::openProgressStore(const std::filesystem::path&, Log& log) {
    return std::make_unique<BrowserProgressStore>(log);
}

std::unique_ptr<LinkOpener> WebPlatform::openLinks(Log&) {
    return std::make_unique<PageLinkOpener>(); // the page tells at once; nothing fails later
}

const PictureCoverage& WebPlatform::pictureCoverage() {
    // Made at the first call and then kept, so the reference returned stays valid while this
    // object lives.
    if (!coverage_) coverage_ = std::make_unique<EmojiFont>();
    return *coverage_;
}

const PictureSource& WebPlatform::pictures() {
    throw std::runtime_error("the browser build has no pixels of its pictures in the core: "
                             "the page draws them from the picture atlas");
}

} // namespace pap
