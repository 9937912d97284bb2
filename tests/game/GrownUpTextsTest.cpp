// What the game writes for a grown-up, in every language it speaks: each text
// of the parental gate and the grown-ups' corner has its translation, a photo's
// note is said again in the language with its places carried over, and a text
// without a translation is written in English.

#include "platform/GrownUpTexts.h"
#include "game/GrownUpsCorner.h"
#include "platform/Voices.h"
#include "promo/ParentalGate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pap {
namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

// The check a new label meets: until its translations are in GrownUpTexts, this
// lists it in every language that lacks it (the game writes it in English meanwhile).
TEST(GrownUpTexts, EveryTextTheGrownUpsReadIsTranslatedIntoEveryLanguage) {
    for (const std::vector<std::string>& texts :
         {GrownUpsCorner::texts(), ParentalGate::texts(), photoSkipReasons()})
        EXPECT_TRUE(missingGrownUpTexts(texts).empty())
            << "not translated:" << joined(missingGrownUpTexts(texts));
}

TEST(GrownUpTexts, AnUntranslatedTextIsListedAndWrittenInEnglish) {
    EXPECT_EQ(missingGrownUpTexts({"Profiles"}).size(), spokenLanguages().size() - 1);
    EXPECT_EQ(missingGrownUpTexts({"Profiles"}).front(), "fr: Profiles");
    EXPECT_TRUE(missingGrownUpTexts({"Sound"}).empty());
    EXPECT_EQ(grownUpText("Profiles", "it"), "Profiles");
    EXPECT_EQ(grownUpText("Sound", "it"), "Suono");
    EXPECT_EQ(grownUpText("Sound", "en"), "Sound");
    EXPECT_EQ(grownUpText("Sound", "xx"), "Sound"); // a language the game does not speak
}

TEST(GrownUpTexts, APhotosNoteIsSaidInTheLanguageWithItsPlacesCarriedOver) {
    struct Case {
        std::string line;
        std::string language;
        std::string said;
    };
    const Case cases[] = {
        {"not a JPEG or PNG picture", "de", "kein JPEG- oder PNG-Bild"},
        {"the PNG header is cut short", "fr", "l'en-t\u00eate PNG est tronqu\u00e9"},
        {"the JPEG header is damaged", "sv", "JPEG-huvudet \u00e4r skadat"},
        {"the file is 80 MB, more than the 64 MB a photo may have", "pl",
         "plik ma 80 MB, wi\u0119cej ni\u017c dozwolone 64 MB"},
        {"40.2 megapixels (8000 x 5025), more than the 36.0 a photo may have", "cs",
         "40.2 megapixel\u016f (8000 x 5025), v\u00edc ne\u017e povolen\u00fdch 36.0"},
        {"another photo is already named \"Dog\"", "pt-PT", "outra fotografia j\u00e1 se chama \"Dog\""},
        {"another photo is already named \"say \"hi\"\"", "it",
         "un'altra foto si chiama gi\u00e0 \u00absay \"hi\"\u00bb"},
        {"not a JPEG or PNG picture", "en", "not a JPEG or PNG picture"},
        // A decoder's own words, or the system's, are carried over as they are.
        {"the JPEG cannot be decoded: Bogus marker length", "nl",
         "de JPEG is niet te decoderen: Bogus marker length"},
        {"cannot be read: Permission denied", "tr", "okunam\u0131yor: Permission denied"},
        {"the browser cannot read or decode it (EncodingError)", "sv",
         "webbl\u00e4saren kan inte l\u00e4sa eller avkoda den (EncodingError)"},
        // A line of another form, or with more after it, stays as it is: nothing is lost.
        {"Permission denied", "fi", "Permission denied"},
        {"not a JPEG or PNG picture at all", "de", "not a JPEG or PNG picture at all"},
        {"the file is  MB", "de", "the file is  MB"},
        {"", "fr", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(grownUpLine(c.line, c.language), c.said) << c.line << " in " << c.language;
}

} // namespace
} // namespace pap
