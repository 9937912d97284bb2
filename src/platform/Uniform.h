#pragma once

#include <cstdint>

namespace pap {

// A number drawn uniformly from [0, bound) out of a source of uniform 32-bit
// words (bound above 0; 0 for a bound of 0 or 1, without a draw). The same words
// give the same numbers with every compiler and standard library, which
// std::uniform_int_distribution does not promise, so a seed deals the same
// boards everywhere. Multiply-and-shift keeps the high word of word * bound; the
// few low words that would favour some results are drawn again (Lemire's method),
// so no result is more likely than another.
template <class NextWord> std::uint32_t uniformBelow(std::uint32_t bound, NextWord&& nextWord) {
    if (bound <= 1) return 0;
    auto product = std::uint64_t{static_cast<std::uint32_t>(nextWord())} * bound;
    if (static_cast<std::uint32_t>(product) < bound) {
        // 2^32 mod bound: the count of low words that would be one result too many.
        const std::uint32_t excess = static_cast<std::uint32_t>(-bound) % bound;
        while (static_cast<std::uint32_t>(product) < excess)
            product = std::uint64_t{static_cast<std::uint32_t>(nextWord())} * bound;
    }
    return static_cast<std::uint32_t>(product >> 32);
}

// A fraction in [0, 1) made of one uniform 32-bit word, the same with every
// standard library (std::uniform_real_distribution's draws are not).
template <class NextWord> double uniformFraction(NextWord&& nextWord) {
    return static_cast<double>(static_cast<std::uint32_t>(nextWord())) / 4294967296.0;
}

} // namespace pap
