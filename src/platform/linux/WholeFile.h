#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace pap {

// Writes bytes into file whole: into a file beside it first (FILE.<pid>-<n>.part),
// renamed over it at the end, so that a program stopped midway, or another one
// reading the file meanwhile, never sees half of it. Throws
// std::filesystem::filesystem_error naming the file and the cause.
void writeWholeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Whether a file name is such a piece of a file being written.
bool isPartialFile(const std::filesystem::path& file);

} // namespace pap
