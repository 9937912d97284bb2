// The desktop's emoji font: FreeType opens the font file itself.
#include "platform/EmojiFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>
#include <string>

namespace pap {

// The destructor does not run when a constructor throws, so a failed open has to release the
// library here. The members are set once both steps have succeeded.
EmojiFont::EmojiFont(const std::filesystem::path& file) : file_(file) {
    FT_Library library = nullptr;
    if (FT_Error error = FT_Init_FreeType(&library))
        throw std::runtime_error("cannot start FreeType to read the emoji font (error " +
                                 std::to_string(error) + ")");
    FT_Face face = nullptr;
    if (FT_Error error = FT_New_Face(library, file.c_str(), 0, &face)) {
        FT_Done_FreeType(library);
        throw std::runtime_error("cannot open the emoji font " + file.string() + " (FreeType error " +
                                 std::to_string(error) + ")");
    }
    library_ = library;
    face_ = face;
}

EmojiFont::~EmojiFont() {
    // The face goes first, because closing the library also destroys the faces opened from it.
    FT_Done_Face(static_cast<FT_Face>(face_));
    FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool EmojiFont::hasGlyph(char32_t codePoint) const {
    // FreeType returns glyph index 0 for a character the font does not map.
    return FT_Get_Char_Index(static_cast<FT_Face>(face_), static_cast<FT_ULong>(codePoint)) != 0;
}

} // namespace pap
