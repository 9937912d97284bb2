// Seeds through the program itself, on the game's own scene: a seed repeats every
// board of a run, levels 1 to 5 (dealt by shuffles alone) included; other seeds
// and runs without a seed deal other boards.

#include "console/ConsoleJson.h"
#include "console/ConsoleProcess.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pap::test {
namespace {

const std::vector<int> levels{1, 2, 3, 4, 5, 6, 12, 51, 76, 100};

// The faces of each level's cards in board order, one list per level, from a run
// with a fresh store that starts every level in turn.
std::vector<std::vector<std::string>> boardsDealt(const std::optional<std::string>& seed) {
    TempDir dir;
    std::vector<std::string> args{"--headless", "--mute",
                                  "--data-dir", (dir.path() / "data").string(),
                                  "--settings", (dir.path() / "settings.json").string()};
    if (seed) args.insert(args.end(), {"--seed", *seed});
    std::string script;
    for (const int level : levels) script += "start Level" + std::to_string(level) + "\nstate\n";
    const ProcessResult result = runProgram(PEEKAPAIR_BINARY, args, script, dir.path());
    EXPECT_EQ(result.status, 0) << result.errors;
    std::vector<std::vector<std::string>> boards;
    for (const Json& state : result.json()) {
        std::vector<std::string> faces;
        for (const Json& card : state.at("board").at("cards"))
            faces.push_back(card.at("face").get<std::string>());
        boards.push_back(faces);
    }
    EXPECT_EQ(boards.size(), levels.size());
    return boards;
}

TEST(Seeds, OneSeedDealsTheSameBoardsInTwoRuns) {
    const auto first = boardsDealt("11");
    ASSERT_EQ(first.size(), levels.size());
    EXPECT_EQ(boardsDealt("11"), first);
    for (const auto& board : first) EXPECT_GE(board.size(), 2u);
}

TEST(Seeds, OtherSeedsDealOtherBoardsFromLevelTwoOn) {
    const auto eleven = boardsDealt("11");
    for (const char* seed : {"12", "0", "4294967295"}) {
        const auto other = boardsDealt(seed);
        ASSERT_EQ(other.size(), eleven.size());
        // Level 1 has only two pictures to deal; from level 2 on a board is one of
        // millions, so seeds that share one point at a shuffle that ignores them.
        for (std::size_t i = 1; i < levels.size(); ++i)
            EXPECT_NE(other[i], eleven[i]) << "seed " << seed << ", level " << levels[i];
    }
}

TEST(Seeds, RunsWithoutASeedDealOtherBoards) {
    const auto first = boardsDealt(std::nullopt);
    const auto second = boardsDealt(std::nullopt);
    ASSERT_EQ(first.size(), levels.size());
    ASSERT_EQ(second.size(), levels.size());
    for (std::size_t i = 1; i < levels.size(); ++i) EXPECT_NE(first[i], second[i]) << "level " << levels[i];
}

} // namespace
} // namespace pap::test
