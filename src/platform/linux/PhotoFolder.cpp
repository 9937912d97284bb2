#include "platform/linux/PhotoFolder.h"

#include "platform/Log.h"
#include "platform/linux/PhotoDecoder.h"
#include "platform/linux/PhotoSquareCache.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>

namespace pap {

namespace {

namespace fs = std::filesystem;

// Whether the folder entry may be a photo: hidden files and subfolders are passed over.
bool mayBeAPhoto(const fs::directory_entry& entry) {
    std::error_code kind;
    return !entry.path().filename().string().starts_with('.') && !entry.is_directory(kind);
}

// The files that may be photos, by name, so that the category's order is the
// same on every run whatever order the file system lists them in.
std::vector<fs::path> candidateFiles(const fs::path& folder, Log& log) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (fs::exists(folder, ec)) log.write("photos: " + folder.string() + " is not a folder; no photos");
        return files;
    }
    fs::directory_iterator it(folder, ec);
    if (ec) {
        log.write("photos: the folder " + folder.string() + " cannot be read: " + ec.message() +
                  "; no photos");
        return files;
    }
    for (; it != fs::directory_iterator(); it.increment(ec))
        if (mayBeAPhoto(*it)) files.push_back(it->path());
    if (ec)
        log.write("photos: the folder " + folder.string() + " could not be read to its end: " + ec.message());
    std::sort(files.begin(), files.end());
    return files;
}

// The cores this process may run on (taskset and containers give fewer than the machine has).
std::size_t usableCores() {
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

// What reading one file gave: its square, from an earlier start's kept ones
// or decoded now, or why it cannot be shown.
struct FileRead {
    PhotoSquareResult read;
    bool wasKept = false;
};

FileRead readFile(const fs::path& file, int side, const PhotoSquareCache& cache) {
    if (std::optional<RgbaImage> kept = cache.look(file)) return {{std::move(kept), {}}, true};
    FileRead made;
    try {
        made.read = PhotoDecoder::squareOf(file, side);
    } catch (const std::exception& e) { // out of memory for its pixels: the game starts all the same
        made.read.problem = e.what();
    }
    return made;
}

// The files read on as many threads as the machine has cores, each taking the
// next file by name, until every file is read or the first ones by name give
// enough photos: the photos used are the same as reading one by one would use.
class ParallelRead {
public:
    ParallelRead(const std::vector<fs::path>& files, std::size_t limit, const PhotoSquareCache& cache)
        : files_(files), limit_(limit), cache_(cache), reads_(files.size()), done_(files.size(), false) {
        const std::size_t workers = std::min(usableCores(), files.size());
        Threads threads;
        for (std::size_t i = 0; i < workers; ++i) threads.running.emplace_back([this] { work(); });
    }

    // The files by name that give the photos used: the rest were not read, or not needed.
    std::size_t used() const { return enoughAt_; }
    FileRead& operator[](std::size_t i) { return reads_[i]; }

private:
    // The threads started, each joined at the end (should one fail to start,
    // those started finish first).
    struct Threads {
        std::vector<std::thread> running;
        ~Threads() {
            for (std::thread& thread : running) thread.join();
        }
    };

    void work() {
        for (;;) {
            const std::size_t i = next_.fetch_add(1);
            if (i >= files_.size() || enough_.load()) return;
            FileRead read = readFile(files_[i], PhotoLibrary::squareSide, cache_);
            std::lock_guard lock(mutex_);
            reads_[i] = std::move(read);
            done_[i] = true;
            countFinished();
        }
    }

    // The photos shown so far among the files finished in name order, and
    // whether they are enough.
    void countFinished() {
        while (finished_ < files_.size() && done_[finished_] && !enough_.load()) {
            if (reads_[finished_].read.square) ++shown_;
            ++finished_;
            if (limit_ > 0 && shown_ == limit_) {
                enough_ = true;
                enoughAt_ = finished_;
            }
        }
    }

    const std::vector<fs::path>& files_;
    const std::size_t limit_;
    const PhotoSquareCache& cache_;
    std::vector<FileRead> reads_;
    std::vector<bool> done_;
    std::mutex mutex_;
    std::atomic<std::size_t> next_ = 0;
    std::atomic<bool> enough_ = false;
    std::size_t finished_ = 0;
    std::size_t shown_ = 0;
    std::size_t enoughAt_ = files_.size();
};

} // namespace

bool PhotoFolder::holdsNone(const fs::path& folder) const {
    std::error_code ec;
    if (!fs::exists(folder, ec)) return !ec;
    if (!fs::is_directory(folder, ec)) return false; // load() says what it is
    fs::directory_iterator it(folder, ec);
    if (ec) return false; // load() says why it cannot be read
    for (; it != fs::directory_iterator(); it.increment(ec))
        if (mayBeAPhoto(*it)) return false;
    return !ec;
}

std::vector<Photo> PhotoFolder::load(const fs::path& folder, std::size_t limit, Log& log) const {
    std::vector<Photo> photos;
    const std::vector<fs::path> files = candidateFiles(folder, log);
    PhotoSquareCache cache(folder, squareSide, log);
    ParallelRead reads(files, limit, cache);
    for (std::size_t i = 0; i < reads.used(); ++i) {
        const fs::path& file = files[i];
        FileRead& read = reads[i];
        if (!read.read.square) {
            log.write("photo " + file.string() + " skipped: " + read.read.problem);
            continue;
        }
        if (read.wasKept)
            cache.use(file);
        else
            cache.keep(file, *read.read.square);
        photos.push_back(Photo::ofFile(file, std::move(*read.read.square)));
    }
    if (reads.used() < files.size())
        log.write("photos: the first " + std::to_string(limit) + " photos of " + folder.string() +
                  " by name are used, as many as a level can deal; the other " +
                  std::to_string(files.size() - reads.used()) + " files are not read");
    cache.removeOthers();
    return photos;
}

} // namespace pap
