/*
 * Turns the advertising client's current state into draw items and into the canvas areas they
 * take. covers(), draw() and onCloseControl() each ask the client afresh and remember nothing
 * between calls. Drawing, covering and hit testing share bannerRect(), closeCentre() and
 * closeRadius(), so a change there moves what is seen and what is pressed together. Items are
 * appended in painting order, so later ones lie over earlier ones.
 */
#include "engine/AdOverlay.h"

#include <utility>

namespace pap {

namespace {

constexpr float bannerHeight = 72;
// The close control takes a little more than it shows: small fingers miss.
constexpr float closeSlack = 8;

PictureRef overlayPicture(std::string name, std::string emoji) {
    return std::make_shared<Picture>(std::move(name), PictureLook{std::move(emoji), {}, {0, 0, 0, 0}, {}});
}

constexpr Color bytes(int r, int g, int b, int a = 255) {
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

// The returned item lets a caller set rarer fields such as angle; it points into the list's
// vector, so use it before adding another item.
DrawItem& rect(DrawList& list, Vec2 centre, Vec2 size, Color colour, float corner = 0) {
    DrawItem& item = list.add(DrawItem::Kind::Rect);
    item.centre = centre;
    item.size = size;
    item.tint = colour;
    item.cornerRadius = corner;
    return item;
}

void label(DrawList& list, std::string text, Vec2 centre, float fontSize, Color colour, float wrap = 0) {
    DrawItem& item = list.add(DrawItem::Kind::Text);
    item.centre = centre;
    item.text = std::move(text);
    item.fontSize = fontSize;
    item.wrapWidth = wrap;
    item.tint = colour;
}

void picture(DrawList& list, const Picture& picture, Vec2 centre, float side) {
    DrawItem& item = list.add(DrawItem::Kind::Picture);
    item.centre = centre;
    item.size = {side, side};
    // The item keeps a bare pointer, which is why the pictures live as long as the overlay instead
    // of being made for each frame.
    item.picture = &picture;
    item.tint = Color::white();
}

// The interstitial's card and what is on it, from the canvas's centre: a wide
// card on a landscape canvas, a tall one on a portrait canvas.
struct InterstitialLayout {
    Vec2 panelOffset, panelSize;
    float pictureY, titleY, textY, textWrap;
};
// On the 1280 x 800 canvas this card is centred at (640, 420), spans y 140 to 700, and has its
// title at y 510.
constexpr InterstitialLayout wideInterstitial{{0, 20}, {880, 560}, -80, 110, 200, 760};
constexpr InterstitialLayout tallInterstitial{{0, 20}, {640, 760}, -150, 90, 220, 540};

// The banner's words are smaller where the canvas is narrow, so that they stay on it.
float bannerFontSize(Vec2 canvas) {
    return canvas.x < landscapeCanvas.x ? 24 : 30;
}

} // namespace

AdOverlay::AdOverlay(const AdClient& ads)
    : ads_(ads), bannerPicture_(overlayPicture("AdTeddy", "🧸")),
      interstitialPicture_(overlayPicture("AdGift", "🎁")) {}

ScreenRect AdOverlay::bannerRect(Vec2 canvas) {
    // On 1280 x 800 the centre is (640, 764), so the strip runs from y 728 to the bottom edge.
    return {{canvas.x / 2, canvas.y - bannerHeight / 2}, {canvas.x, bannerHeight}};
}

Vec2 AdOverlay::closeCentre(Vec2 canvas) {
    return {canvas.x - 80, 80};
}

OverlayCover AdOverlay::covers(Vec2 canvas) const {
    const AdOverlayState state = ads_.overlay();
    OverlayCover cover;
    cover.whole = state.covering;
    if (state.banner) cover.parts.push_back(bannerRect(canvas));
    return cover;
}

bool AdOverlay::onCloseControl(Vec2 p, Vec2 canvas) const {
    // The reach is 52 + 8 = 60 pixels from the centre, edge included; with no covering
    // advertisement no point counts.
    return ads_.overlay().covering && (p - closeCentre(canvas)).length() <= closeRadius() + closeSlack;
}

void AdOverlay::draw(DrawList& list, Vec2 canvas) const {
    const AdOverlayState state = ads_.overlay();
    // The banner goes first so that a covering advertisement is painted over it.
    if (state.banner) drawBanner(list, canvas);
    if (state.covering) drawInterstitial(list, canvas);
}

void AdOverlay::drawBanner(DrawList& list, Vec2 canvas) const {
    const ScreenRect r = bannerRect(canvas);
    const float mid = r.centre.y;
    rect(list, r.centre, r.size, bytes(255, 255, 255, 245));
    rect(list, {r.centre.x, r.centre.y - r.size.y / 2}, {r.size.x, 2}, bytes(196, 204, 222));
    rect(list, {60, mid}, {56, 32}, bytes(255, 193, 7), 8);
    label(list, "Ad", {60, mid}, 24, bytes(40, 40, 40));
    picture(list, *bannerPicture_, {130, mid}, 52);
    label(list, "Your advertisement could be here", {r.centre.x + 40, mid}, bannerFontSize(canvas),
          bytes(60, 66, 90));
}

void AdOverlay::drawInterstitial(DrawList& list, Vec2 canvas) const {
    const Vec2 centre = canvas * 0.5f;
    const InterstitialLayout& at = canvas.y > canvas.x ? tallInterstitial : wideInterstitial;
    rect(list, centre, canvas, bytes(38, 44, 66, 252)).coversWindow = true;
    rect(list, centre + at.panelOffset, at.panelSize, Color::white(), 40);
    picture(list, *interstitialPicture_, {centre.x, centre.y + at.pictureY}, 210);
    label(list, "Advertisement", {centre.x, centre.y + at.titleY}, 60, bytes(46, 52, 74));
    label(list, "A make-believe advertisement. Close it with the big cross to go on.",
          {centre.x, centre.y + at.textY}, 32, bytes(90, 98, 124), at.textWrap);
    // The close control: large, round and high up, easy for a small finger.
    const Vec2 close = closeCentre(canvas);
    const float radius = closeRadius();
    // A corner radius of half the side makes a disc: a dark one 110 across under a white one 104
    // across leaves a rim of 3 pixels.
    rect(list, close, {2 * radius + 6, 2 * radius + 6}, bytes(38, 44, 66), radius + 3);
    rect(list, close, {2 * radius, 2 * radius}, Color::white(), radius);
    for (float angle : {45.f, -45.f})
        rect(list, close, {radius * 0.95f, radius * 0.22f}, bytes(46, 52, 74)).angle = angle;
}

} // namespace pap
