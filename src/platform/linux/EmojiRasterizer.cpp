/*
 * Draws a piece of UTF-8 text, such as an emoji sequence, as one tightly cropped RGBA picture with
 * straight alpha. HarfBuzz turns the text into glyph indices, FreeType decodes each glyph, and
 * render converts the bitmaps, places them along a pen and composes them. Both libraries work from
 * one font blob held by Impl for the life of the object. render is const but reuses Impl's shaping
 * buffer and the face's single glyph slot, so calls on one object must not overlap.
 */
#include "platform/linux/EmojiRasterizer.h"

#include "platform/EmojiFont.h"
#include "platform/SystemFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <stdexcept>
#include <string>

namespace pap {

namespace {

std::string freetypeError(FT_Error error) {
    // FreeType can be built without its message texts and then returns null here, so the number
    // stands in.
    const char* text = FT_Error_String(error);
    return text ? text : "FreeType error " + std::to_string(error);
}

// One decoded glyph, placed relative to the pen at the baseline.
struct PlacedGlyph {
    int left = 0; // pixels right of the pen
    int top = 0;  // pixels above the baseline
    RgbaImage image;
};

// Colour glyph bitmaps come premultiplied in BGRA order; we keep straight RGBA.
RgbaImage fromBgraPremultiplied(const FT_Bitmap& bitmap) {
    RgbaImage out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    for (int y = 0; y < out.height; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may carry padding beyond width * 4.
        const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            const std::uint8_t* bgra = row + x * 4;
            std::uint8_t* rgba = out.at(x, y);
            const int a = bgra[3];
            // Most pixels are clear or solid, and solid ones are as they come.
            if (a == 0) {
                // Zero alpha has to be caught before the division below.
                std::fill(rgba, rgba + 4, std::uint8_t{0});
                continue;
            }
            if (a == 255) {
                rgba[0] = bgra[2];
                rgba[1] = bgra[1];
                rgba[2] = bgra[0];
                rgba[3] = 255;
                continue;
            }
            // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 = 128.
            // The cap at 255 covers a colour value larger than its alpha, which would not fit in a
            // byte.
            const auto unpremultiply = [a](int c) { return std::min(255, (c * 255 + a / 2) / a); };
            rgba[0] = static_cast<std::uint8_t>(unpremultiply(bgra[2]));
            rgba[1] = static_cast<std::uint8_t>(unpremultiply(bgra[1]));
            rgba[2] = static_cast<std::uint8_t>(unpremultiply(bgra[0]));
            rgba[3] = static_cast<std::uint8_t>(a);
        }
    }
    return out;
}

// A monochrome or grey glyph (a font without colour) as white with its coverage as alpha.
RgbaImage fromGray(const FT_Bitmap& bitmap) {
    RgbaImage out;
    out.width = static_cast<int>(bitmap.width);
    out.height = static_cast<int>(bitmap.rows);
    // Every byte starts at 255, so the loop has to write alpha alone and the colour stays white.
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 255);
    for (int y = 0; y < out.height; ++y) {
        const std::uint8_t* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        for (int x = 0; x < out.width; ++x) {
            const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
            // Mono bitmaps pack eight pixels to a byte, leftmost in the top bit: x = 10 reads byte
            // 1 shifted right by 5. A set bit becomes 255.
            const int coverage = mono ? ((row[x / 8] >> (7 - x % 8)) & 1) * 255 : row[x];
            out.at(x, y)[3] = static_cast<std::uint8_t>(coverage);
        }
    }
    return out;
}

} // namespace

// The pointers start null so that the destructor can release a half-built set. When the
// rasterizer's constructor throws, impl_ already exists and is destroyed, which frees whatever was
// acquired up to then.
struct EmojiRasterizer::Impl {
    std::filesystem::path file;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_blob_t* blob = nullptr;
    hb_face_t* hbFace = nullptr;
    hb_font_t* hbFont = nullptr;
    hb_buffer_t* buffer = nullptr;

    ~Impl() {
        // The face reads from the blob's memory: it goes first.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
        if (buffer) hb_buffer_destroy(buffer);
        if (hbFont) hb_font_destroy(hbFont);
        if (hbFace) hb_face_destroy(hbFace);
        if (blob) hb_blob_destroy(blob);
    }
};

EmojiRasterizer::EmojiRasterizer(const std::filesystem::path& fontFile) : impl_(std::make_unique<Impl>()) {
    impl_->file = fontFile;
    const std::string file = fontFile.string();
    // This always throws, so the code after each check can rely on that step having worked.
    const auto fail = [&](const std::string& why) {
        throw std::runtime_error("the picture font " + file + " cannot be used: " + why);
    };
    // The file is opened once, mapped rather than copied: HarfBuzz finds the
    // glyphs in it, FreeType decodes them from the same memory.
    impl_->blob = hb_blob_create_from_file_or_fail(file.c_str());
    if (!impl_->blob) fail("it cannot be read");
    unsigned length = 0;
    const char* data = hb_blob_get_data(impl_->blob, &length);
    if (FT_Error e = FT_Init_FreeType(&impl_->library)) fail(freetypeError(e));
    if (FT_Error e = FT_New_Memory_Face(impl_->library, reinterpret_cast<const FT_Byte*>(data),
                                        static_cast<FT_Long>(length), 0, &impl_->face))
        fail(freetypeError(e));
    FT_Face face = impl_->face;
    // A size must be set before glyphs are loaded. A font without fixed sizes gets 128 pixels,
    // where the width of 0 means the same as the height.
    if (face->num_fixed_sizes > 0) {
        // A bitmap font: take its largest strike (Noto Color Emoji has one, 109 px).
        int best = 0;
        // Strikes of 32, 109 and 64 pixels select index 1; on a tie the earlier one stays.
        for (int i = 1; i < face->num_fixed_sizes; ++i)
            if (face->available_sizes[i].y_ppem > face->available_sizes[best].y_ppem) best = i;
        if (FT_Error e = FT_Select_Size(face, best)) fail(freetypeError(e));
    } else if (FT_Error e = FT_Set_Pixel_Sizes(face, 0, 128)) {
        fail(freetypeError(e));
    }
    impl_->hbFace = hb_face_create(impl_->blob, 0);
    impl_->hbFont = hb_font_create(impl_->hbFace);
    // No scale is set on the HarfBuzz font because render takes only glyph indices from the
    // shaping; the advances come from FreeType.
    hb_ot_font_set_funcs(impl_->hbFont);
    impl_->buffer = hb_buffer_create();
}

EmojiRasterizer::~EmojiRasterizer() = default;

int EmojiRasterizer::pixelSize() const {
    // This is the size the constructor selected, so for a bitmap font it is that of the chosen
    // strike.
    return static_cast<int>(impl_->face->size->metrics.y_ppem);
}

std::optional<char32_t> EmojiRasterizer::firstMissing(const std::vector<char32_t>& sequence) const {
    // Each code point is looked up by itself in the character map, without shaping, so this does
    // not tell whether a sequence joins into one glyph.
    return firstMissingGlyph(sequence, [this](char32_t cp) {
        return FT_Get_Char_Index(impl_->face, static_cast<FT_ULong>(cp)) != 0;
    });
}

std::string EmojiRasterizer::sourceName() const {
    return impl_->file.filename().string();
}

std::string EmojiRasterizer::identity() const {
    // The error codes keep a vanished file from throwing. The path, byte count, modification time,
    // pixel size and both library versions go into the text, so a change in one of them changes
    // the identity.
    std::error_code sizeError, timeError;
    const auto bytes = std::filesystem::file_size(impl_->file, sizeError);
    const auto changed = std::filesystem::last_write_time(impl_->file, timeError);
    if (sizeError || timeError)
        return {}; // the font was moved since it was opened: nothing to compare against
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(impl_->library, &major, &minor, &patch);
    return impl_->file.string() + " " + std::to_string(bytes) + " " +
           std::to_string(static_cast<long long>(
               std::chrono::duration_cast<std::chrono::nanoseconds>(changed.time_since_epoch()).count())) +
           " " + std::to_string(pixelSize()) + "px freetype " + std::to_string(major) + "." +
           std::to_string(minor) + "." + std::to_string(patch) + " harfbuzz " + hb_version_string();
}

std::filesystem::path EmojiRasterizer::defaultFontFile() {
    return emojiFont.file();
}

RgbaImage EmojiRasterizer::render(std::string_view utf8) const {
    hb_buffer_t* buffer = impl_->buffer;
    // A reset also clears the script, direction and language guessed for the previous text; the
    // guess below fills in only what is unset.
    hb_buffer_reset(buffer);
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(impl_->hbFont, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);

    FT_Face face = impl_->face;
    std::vector<std::pair<int, PlacedGlyph>> glyphs; // pen x, glyph
    int pen = 0;
    for (unsigned i = 0; i < count; ++i) {
        // After shaping, codepoint holds a glyph index and no longer a character.
        const FT_UInt index = infos[i].codepoint;
        if (index == 0) continue; // the font has no glyph for this part
        // A glyph that cannot be loaded or rendered is left out and does not move the pen; the
        // others are still drawn.
        if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0) continue;
        if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
            continue;
        // The slot's bitmap is overwritten by the next load, so the pixels are copied into placed
        // before the loop goes on.
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        PlacedGlyph placed;
        placed.left = face->glyph->bitmap_left;
        placed.top = face->glyph->bitmap_top;
        placed.image =
            bitmap.pixel_mode == FT_PIXEL_MODE_BGRA ? fromBgraPremultiplied(bitmap) : fromGray(bitmap);
        // Advances are in 1/64 pixel: 8704 >> 6 is 136. A glyph without pixels, such as a space,
        // still moves the pen.
        const int advance = static_cast<int>(face->glyph->advance.x >> 6);
        if (!placed.image.empty()) glyphs.emplace_back(pen, std::move(placed));
        pen += advance;
    }
    // Empty text, or text with nothing drawable, gives an empty image; the box below would
    // otherwise keep its INT_MAX and INT_MIN start values.
    if (glyphs.empty()) return {};

    // Crop to the union of the glyphs' boxes and compose them there.
    int minX = INT_MAX, maxX = INT_MIN, minY = INT_MAX, maxY = INT_MIN;
    // Image rows grow downwards while top counts upwards, hence the minus sign: top 100 with
    // height 128 spans rows -100 to 28.
    for (const auto& [x, g] : glyphs) {
        minX = std::min(minX, x + g.left);
        maxX = std::max(maxX, x + g.left + g.image.width);
        minY = std::min(minY, -g.top);
        maxY = std::max(maxY, -g.top + g.image.height);
    }
    RgbaImage out;
    out.width = maxX - minX;
    out.height = maxY - minY;
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height * 4, 0);
    for (const auto& [x, g] : glyphs) {
        // Subtracting the box's corner makes the offsets zero or more, so each glyph lands inside
        // the picture.
        const int ox = x + g.left - minX;
        const int oy = -g.top - minY;
        for (int y = 0; y < g.image.height; ++y)
            for (int px = 0; px < g.image.width; ++px) {
                const std::uint8_t* src = g.image.at(px, y);
                // Clear pixels are skipped so that a glyph's empty margin does not erase its
                // neighbour. Where visible pixels overlap, the later glyph replaces the earlier
                // one without blending.
                if (src[3] == 0) continue;
                std::copy(src, src + 4, out.at(ox + px, oy + y));
            }
    }
    return out;
}

} // namespace pap
