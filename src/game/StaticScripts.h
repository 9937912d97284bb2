#pragma once

#include "engine/Picture.h"
#include "engine/Random.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace pap {

class StaticScripts {
public:
    // Fisher-Yates from the end of the list, with a new generator of the runtime
    // seeded from the millisecond tick count of the shuffle's start, as the
    // engine's clock gives it (Engine::runtimeTickCount): shuffles that begin
    // within the same millisecond on lists of equal length apply the same permutation.
    template <class T> static void Shuffle(std::vector<T>& list, std::uint64_t tickCount) {
        RuntimeRandom generator(tickCount);
        ShuffleWith(list, generator);
    }
    static void Shuffle(PictureList& list, std::uint64_t tickCount) { Shuffle(list.items(), tickCount); }

    // The same shuffle with a given generator: one draw of Next(n) for n = the
    // length down to 2, each swapping positions k and n - 1.
    template <class T, class Generator> static void ShuffleWith(std::vector<T>& list, Generator& generator) {
        auto n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = generator.Next(n);
            --n;
            std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

} // namespace pap
