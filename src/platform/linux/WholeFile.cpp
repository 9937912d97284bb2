/*
 * Replaces a file in one step: the bytes go to a piece beside it, and a rename puts that in place.
 * Whatever fails, the piece is removed and the old file stays as it was.
 */
#include "platform/linux/WholeFile.h"

#include <atomic>
#include <cerrno>
#include <fstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace pap {

namespace {

void removeQuietly(const std::filesystem::path& file) {
    std::error_code ignored;
    std::filesystem::remove(file, ignored);
}

} // namespace

void writeWholeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    static std::atomic<unsigned> written{0};
    // A name of its own for each writer, so that two programs never write one piece.
    const std::filesystem::path partial = file.string() + "." + std::to_string(::getpid()) + "-" +
                                          std::to_string(written.fetch_add(1)) + ".part";
    // Streams need not set errno, so a stale value is cleared here and EIO stands in when none
    // appears.
    errno = 0;
    std::ofstream out(partial, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may reach the disk only at close, so its failure counts as a failed write.
    if (out) out.close();
    if (!out) {
        // Taken before the removal, which may change errno.
        const int cause = errno != 0 ? errno : EIO;
        removeQuietly(partial);
        throw std::filesystem::filesystem_error("cannot write", partial,
                                                std::error_code(cause, std::generic_category()));
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    if (ec) {
        removeQuietly(partial);
        throw std::filesystem::filesystem_error("cannot write", file, ec);
    }
}

bool isPartialFile(const std::filesystem::path& file) {
    return file.extension() == ".part";
}

} // namespace pap
