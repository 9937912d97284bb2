#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <system_error>

namespace pap {

// What the game keeps beside the family's photos so that the next start is
// quick: a hidden folder in the photos folder (.peekapair) with each photo's
// square (squares/) and the voice of its name in each language
// (voices/<language>/). Nothing in it is needed: an entry missing or damaged is
// made again, and a folder that cannot be written keeps nothing (the game makes
// what it needs for the run). An entry is named by a hash of what it was made
// from, never by a photo's name, so that no name reaches outside the folder and
// a renamed or changed photo gets a new entry.
class PhotoCache {
public:
    static constexpr const char* folderName = ".peekapair";

    explicit PhotoCache(const std::filesystem::path& photosFolder) : root_(photosFolder / folderName) {}

    // The folder of one kind of entry ("squares", "voices/en").
    std::filesystem::path shelf(const std::string& kind) const { return root_ / kind; }

    // Makes a shelf and its parents; the reason when it cannot be made.
    static std::error_code prepare(const std::filesystem::path& shelf);
    // The name of the entry made from madeFrom: 16 hex digits and the extension.
    static std::string entryName(std::string_view madeFrom, const std::string& extension);
    // Removes the entries of a shelf with that extension that are not in kept,
    // and the pieces a writer stopped midway left there more than an hour ago.
    static void removeOthers(const std::filesystem::path& shelf, const std::string& extension,
                             const std::set<std::string>& kept);

private:
    std::filesystem::path root_;
};

} // namespace pap
