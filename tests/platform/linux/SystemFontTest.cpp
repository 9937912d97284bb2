// The fonts the game draws with, found by family through the system's font
// configuration, and a clear refusal for a family that is not installed.

#include "platform/SystemFont.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pap::test {
namespace {

TEST(SystemFont, FindsEachOfTheGamesFamiliesAsAFontFile) {
    for (const SystemFont& font : {emojiFont, textFont}) {
        const auto file = font.file();
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << font.family << ": " << file;
        const auto extension = file.extension().string();
        EXPECT_TRUE(extension == ".ttf" || extension == ".otf") << font.family << ": " << file;
    }
    // The text is drawn from the regular face, not the bold or the italic.
    EXPECT_NE(textFont.file().filename().string().find("Regular"), std::string::npos) << textFont.file();
}

TEST(SystemFont, RefusesAFamilyThatIsNotInstalledRatherThanTakeAFallback) {
    struct Case {
        SystemFont font;
        bool installed;
    };
    const Case cases[] = {
        {{"andika", "fonts-sil-andika"}, true}, // family names are compared as fontconfig does
        {{"Peekapair No Such Family", "fonts-peekapair-none"}, false},
        {{"Noto Color", "fonts-noto-color-emoji"}, false}, // a prefix of a family is not the family
        {{"", "fonts-none"}, false},
    };
    for (const auto& c : cases) {
        if (c.installed) {
            EXPECT_NO_THROW(c.font.file()) << c.font.family;
            continue;
        }
        try {
            const auto file = c.font.file();
            ADD_FAILURE() << "\"" << c.font.family << "\" gave " << file;
        } catch (const FontMissing& e) {
            const std::string line = e.what();
            EXPECT_NE(line.find("\"" + std::string(c.font.family) + "\""), std::string::npos) << line;
            EXPECT_NE(line.find("apt install " + std::string(c.font.package)), std::string::npos) << line;
            EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        }
    }
}

} // namespace
} // namespace pap::test
