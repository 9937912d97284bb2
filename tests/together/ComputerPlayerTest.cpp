// The friendly computer player over many seeded games on boards of every size,
// against a child who turns cards at random: it never turns a card it cannot
// know, it finds the pairs it saw at about the chance it has, and the same seed
// plays the same game.

#include "together/ComputerPlayer.h"
#include "together/Players.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace pap::test {
namespace {

PictureRef picture(const std::string& name) {
    return std::make_shared<const Picture>(name, PictureLook{});
}

// A shuffled board of pairs and what the computer's play on it came to.
struct Tally {
    int guesses = 0;      // second cards whose partner no one had turned
    double guessLuck = 0; // the pairs such guesses find by luck alone, expected
    int guessFinds = 0;
    int seenOnce = 0;        // second cards whose partner had been turned once
    double seenExpected = 0; // the pairs those find at the computer's chance, expected
    int seenFinds = 0;
    double variance = 0; // of the two counts above, summed
    double seenVariance = 0;
    std::vector<int> moves; // every card the computer turned, in order
};

class Table {
public:
    Table(int pairs, std::uint32_t seed) : random_(seed) {
        for (int p = 0; p < pairs; ++p) {
            const PictureRef face = picture("P" + std::to_string(p));
            faces_.push_back(face);
            faces_.push_back(face);
        }
        std::shuffle(faces_.begin(), faces_.end(), random_);
        sightings_.assign(faces_.size(), 0);
        inPlay_.assign(faces_.size(), true);
    }

    std::vector<int> waiting(int except = -1) const {
        std::vector<int> out;
        for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
            if (inPlay_[static_cast<std::size_t>(i)] && i != except) out.push_back(i);
        return out;
    }
    bool cleared() const { return waiting().empty(); }
    int partnerOf(int card) const {
        for (int i = 0; i < static_cast<int>(faces_.size()); ++i)
            if (i != card && faces_[static_cast<std::size_t>(i)] == faces_[static_cast<std::size_t>(card)])
                return i;
        return -1;
    }
    const PictureRef& face(int card) const { return faces_[static_cast<std::size_t>(card)]; }

    // Turns a card face up in front of the computer.
    void show(ComputerPlayer& computer, int card) {
        ++sightings_[static_cast<std::size_t>(card)];
        computer.cardSeen(card, face(card));
    }
    // Whether the two turned cards were a pair; a pair leaves the board.
    bool settle(ComputerPlayer& computer, int first, int second) {
        if (face(first) != face(second)) return false;
        inPlay_[static_cast<std::size_t>(first)] = inPlay_[static_cast<std::size_t>(second)] = false;
        computer.pairGone(first, second);
        return true;
    }
    int sightings(int card) const { return sightings_[static_cast<std::size_t>(card)]; }

    // The child: two cards at random.
    bool childTurn(ComputerPlayer& computer) {
        const auto all = waiting();
        const int first = all[pick(all.size())];
        const auto rest = waiting(first);
        const int second = rest[pick(rest.size())];
        show(computer, first);
        show(computer, second);
        return settle(computer, first, second);
    }

    bool computerTurn(ComputerPlayer& computer, Tally& tally) {
        const int first = computer.firstCard(waiting());
        tally.moves.push_back(first);
        const int partner = partnerOf(first);
        const bool knewFirst = computer.remembers(first);
        // A card it goes for first is half of a pair it knows in full, or a card it knows nothing of.
        if (knewFirst) {
            EXPECT_GT(sightings(partner), 0)
                << "it went for card " << first << " whose partner no one turned";
            EXPECT_TRUE(computer.remembers(partner)) << "card " << first;
        }
        show(computer, first);
        const auto rest = waiting(first);
        // What luck alone would find: a card drawn among those it remembers nothing of.
        const auto forgotten = std::count_if(rest.begin(), rest.end(),
                                             [&](int c) { return c == partner || !computer.remembers(c); });
        const double luck = forgotten > 0 ? 1.0 / static_cast<double>(forgotten) : 1.0;
        const int second = computer.secondCard(rest, first, face(first));
        tally.moves.push_back(second);
        const bool found = second == partner;
        if (sightings(partner) == 0) {
            ++tally.guesses;
            tally.guessLuck += luck;
            tally.variance += luck * (1 - luck);
            tally.guessFinds += found;
        } else if (sightings(partner) == 1 && !knewFirst) {
            const double chance = computer.rememberChance() + (1 - computer.rememberChance()) * luck;
            ++tally.seenOnce;
            tally.seenExpected += chance;
            tally.seenVariance += chance * (1 - chance);
            tally.seenFinds += found;
        }
        show(computer, second);
        return settle(computer, first, second);
    }

private:
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_); }

    std::mt19937 random_;
    std::vector<PictureRef> faces_;
    std::vector<int> sightings_;
    std::vector<bool> inPlay_;
};

// Child and computer take turns until the board is clear; a pair found goes again.
Tally playGames(int level, int pairs, int games, std::uint32_t seed) {
    Tally tally;
    for (int g = 0; g < games; ++g) {
        Table table(pairs, seed + static_cast<std::uint32_t>(g));
        ComputerPlayer computer(ComputerPlayer::rememberChanceOfLevel(level), seed * 7919ull + g);
        bool computersTurn = g % 2 == 1;
        while (!table.cleared()) {
            const bool found =
                computersTurn ? table.computerTurn(computer, tally) : table.childTurn(computer);
            if (!found) computersTurn = !computersTurn;
        }
    }
    return tally;
}

struct BoardCase {
    int level;
    int pairs;
};

class ComputerOverManyGames : public ::testing::TestWithParam<BoardCase> {};

TEST_P(ComputerOverManyGames, NeverKnowsAnUnturnedCardAndFindsWhatItSawAtItsChance) {
    const BoardCase board = GetParam();
    const Tally t = playGames(board.level, board.pairs, 400, 1000u + static_cast<std::uint32_t>(board.level));

    std::printf("level %d, %d pairs: partners never turned found %d of %d (luck %.1f), "
                "turned once found %d of %d (chance %.1f)\n",
                board.level, board.pairs, t.guessFinds, t.guesses, t.guessLuck, t.seenFinds, t.seenOnce,
                t.seenExpected);
    // A partner no one had turned is found no more often than luck finds it.
    ASSERT_GT(t.guesses, 200);
    EXPECT_NEAR(t.guessFinds, t.guessLuck, 4.5 * std::sqrt(t.variance) + 2)
        << "guesses " << t.guesses << " at level " << board.level;

    // A partner turned once before is found at least at the computer's chance of
    // keeping it in mind (more, as a card it forgot is turned again sooner).
    ASSERT_GT(t.seenOnce, 200);
    EXPECT_GT(t.seenFinds, t.seenExpected - 4.5 * std::sqrt(t.seenVariance) - 2)
        << "of " << t.seenOnce << " at level " << board.level << ", chance "
        << ComputerPlayer::rememberChanceOfLevel(board.level);
}

// One card seen once among others, then its partner turned: over many seeds the
// computer finds the pair at its chance, and by luck when it forgot.
TEST(ComputerPlayer, FindsAPairItSawOnceAtTheChanceOfItsLevel) {
    const PictureRef cat = picture("Cat");
    for (const int level : {1, 50, 100}) {
        const double chance = ComputerPlayer::rememberChanceOfLevel(level);
        double expected = 0;
        double variance = 0;
        int finds = 0;
        const int trials = 3000;
        for (int seed = 0; seed < trials; ++seed) {
            ComputerPlayer computer(chance, 10000ull * level + seed);
            for (int other = 5; other < 10; ++other) computer.cardSeen(other, picture("Other"));
            computer.cardSeen(3, cat);
            std::vector<int> rest;
            for (int c = 0; c < 20; ++c)
                if (c != 12) rest.push_back(c);
            const auto forgotten = std::count_if(rest.begin(), rest.end(),
                                                 [&](int c) { return c == 3 || !computer.remembers(c); });
            const double p = chance + (1 - chance) / static_cast<double>(forgotten);
            expected += p;
            variance += p * (1 - p);
            finds += computer.secondCard(rest, 12, cat) == 3;
        }
        EXPECT_NEAR(finds, expected, 4.5 * std::sqrt(variance)) << "level " << level << ", chance " << chance;
    }
}

INSTANTIATE_TEST_SUITE_P(SmallToLargest, ComputerOverManyGames,
                         ::testing::Values(BoardCase{1, 2}, BoardCase{6, 4}, BoardCase{30, 10},
                                           BoardCase{50, 15}, BoardCase{75, 23}, BoardCase{100, 30}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(ComputerPlayer, ItsChanceGrowsFromAboutOneInThreeToNineInTen) {
    struct Case {
        int level;
        double chance;
    };
    const Case cases[] = {{0, 1.0 / 3}, {1, 1.0 / 3}, {50, 0.6138}, {100, 0.9}, {101, 0.9}};
    double before = 0;
    for (const Case& c : cases) {
        const double chance = ComputerPlayer::rememberChanceOfLevel(c.level);
        EXPECT_NEAR(chance, c.chance, 0.001) << "level " << c.level;
        EXPECT_GE(chance, before) << "level " << c.level;
        before = chance;
    }
}

TEST(ComputerPlayer, PlaysAPairItRemembersAndForgetsFoundCards) {
    ComputerPlayer sure(1.0, 5);
    const PictureRef cat = picture("Cat");
    const PictureRef dog = picture("Dog");
    sure.cardSeen(7, cat);
    sure.cardSeen(2, dog);
    sure.cardSeen(4, cat);
    const std::vector<int> waiting{0, 1, 2, 3, 4, 5, 6, 7};
    EXPECT_EQ(sure.firstCard(waiting), 4) << "the lower card of the pair it knows";
    EXPECT_EQ(sure.secondCard({0, 1, 2, 3, 5, 6, 7}, 4, cat), 7);
    sure.pairGone(4, 7);
    EXPECT_FALSE(sure.remembers(4));
    EXPECT_FALSE(sure.remembers(7));
    // A card that is not waiting (face up in a pair being compared) is not played.
    EXPECT_NE(sure.secondCard({0, 1, 3, 5, 6}, 6, dog), 2);

    ComputerPlayer forgetful(0.0, 5);
    forgetful.cardSeen(1, cat);
    EXPECT_FALSE(forgetful.remembers(1));
}

TEST(ComputerPlayer, TheSameSeedPlaysTheSameGame) {
    const Tally a = playGames(40, 12, 5, 77);
    const Tally b = playGames(40, 12, 5, 77);
    const Tally c = playGames(40, 12, 5, 78);
    EXPECT_EQ(a.moves, b.moves);
    EXPECT_NE(a.moves, c.moves);
}

// ---- the players round the table ----

TEST(Players, TheTurnPassesRoundTheTableOnAMissAndStaysOnAMatch) {
    const auto seat = [](const char* face) {
        Player player;
        player.face = picture(face);
        return player;
    };
    Players table({seat("Fox"), seat("Frog"), seat("Bear")});
    EXPECT_EQ(table.turn(), 0);
    table.pairFound(picture("Cat"));
    EXPECT_EQ(table.turn(), 0) << "the finder goes again";
    table.passTurn();
    table.passTurn();
    EXPECT_EQ(table.turn(), 2);
    table.passTurn();
    EXPECT_EQ(table.turn(), 0) << "after the last seat comes the first";
    EXPECT_EQ(table.current().pairs(), 1);
    table.newGame();
    EXPECT_EQ(table.current().pairs(), 0);
}

TEST(Players, EveryPlayerWithTheMostPairsIsCrowned) {
    struct Case {
        std::vector<int> pairs;
        std::vector<int> crowned;
    };
    const Case cases[] = {
        {{3, 1}, {0}},          {{1, 3}, {1}},          {{2, 2}, {0, 1}},
        {{0, 4, 4, 1}, {1, 2}}, {{2, 2, 2}, {0, 1, 2}}, {{0, 0}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Player> seats(c.pairs.size());
        Players table(seats);
        for (std::size_t s = 0; s < c.pairs.size(); ++s) {
            for (int p = 0; p < c.pairs[s]; ++p) table.pairFound(picture("P"));
            table.passTurn();
        }
        EXPECT_EQ(table.mostPairs(), c.crowned) << ::testing::PrintToString(c.pairs);
    }
}

} // namespace
} // namespace pap::test
