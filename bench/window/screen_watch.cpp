// Watches the screen of a virtual display (Xvfb started with -fbdir, which keeps
// its frame buffer in a file) while it starts a program, and reports when the
// picture changed, in milliseconds from the moment the program was started.
//
//   screen_watch FRAMEBUFFER [--settle MS] [--save FILE] [--against FILE] -- PROGRAM ARGS...
//
// It notes every distinct picture the screen shows until nothing has changed for
// the settle time (default 600 ms), then stops the program. It prints one line:
//   first_ms=T settled_ms=T pictures=N rss_mb=M [board_ms=T card_area_px=N]
// first_ms is the first change of the screen (the screen starts black: Xvfb -br,
// and an SDL window has no background of its own, so mapping it changes nothing).
// --save writes the settled picture (raw pixels) to FILE. --against FILE gives the
// settled picture of another run (the menu): the pixels that differ between the two
// are the card area, and board_ms is the first picture whose card area is the one
// this run settled on. rss_mb is the program's resident memory once settled.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::uint32_t bigEndian(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

struct Screen {
    const unsigned char* pixels = nullptr;
    std::size_t bytes = 0;
};

// The pixels inside Xvfb's frame buffer file, an XWD image: a header of 25 big-endian
// words, the window name, a colour map, then the pixels.
Screen mapScreen(const char* file) {
    const int fd = open(file, O_RDONLY);
    if (fd < 0) {
        std::perror(file);
        std::exit(2);
    }
    struct stat st {};
    fstat(fd, &st);
    auto* base = static_cast<const unsigned char*>(mmap(nullptr, st.st_size, PROT_READ, MAP_SHARED, fd, 0));
    if (base == MAP_FAILED) {
        std::perror("mmap");
        std::exit(2);
    }
    const std::uint32_t headerSize = bigEndian(base);
    const std::uint32_t height = bigEndian(base + 4 * 5);
    const std::uint32_t bytesPerLine = bigEndian(base + 4 * 12);
    const std::uint32_t colours = bigEndian(base + 4 * 19);
    Screen s;
    s.pixels = base + headerSize + colours * 12;
    s.bytes = std::size_t(bytesPerLine) * height;
    if (s.pixels + s.bytes > base + st.st_size) {
        std::fprintf(stderr, "%s: not a frame buffer file\n", file);
        std::exit(2);
    }
    return s;
}

struct Picture {
    double ms = 0;
    std::vector<unsigned char> pixels;
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr,
                     "usage: %s FRAMEBUFFER [--settle MS] [--save FILE] [--against FILE] -- PROGRAM...\n",
                     argv[0]);
        return 2;
    }
    const Screen screen = mapScreen(argv[1]);
    double settleMs = 600;
    std::string save, against;
    int i = 2;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (i + 1 >= argc) return 2;
        if (!std::strcmp(argv[i], "--settle"))
            settleMs = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--save"))
            save = argv[++i];
        else if (!std::strcmp(argv[i], "--against"))
            against = argv[++i];
        else
            return 2;
    }
    if (i + 1 >= argc) return 2;
    char** program = argv + i + 1;

    std::vector<Picture> pictures;
    pictures.push_back({0, std::vector<unsigned char>(screen.pixels, screen.pixels + screen.bytes)});

    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(program[0], program);
        std::perror(program[0]);
        _exit(127);
    }
    // Look at the screen every 0.2 ms until it has been still for the settle time
    // (at most 10 s).
    double lastChange = 0;
    bool exited = false;
    while (msSince(start) < 10000) {
        const double now = msSince(start);
        if (std::memcmp(screen.pixels, pictures.back().pixels.data(), screen.bytes) != 0) {
            pictures.push_back(
                {now, std::vector<unsigned char>(screen.pixels, screen.pixels + screen.bytes)});
            lastChange = now;
        }
        if (pictures.size() > 1 && now - lastChange > settleMs) break;
        int status = 0;
        if (!exited && waitpid(child, &status, WNOHANG) == child) exited = true;
        if (exited && now - lastChange > settleMs) break;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double rssMb = 0;
    if (!exited) {
        std::ifstream status("/proc/" + std::to_string(child) + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("VmRSS:", 0) == 0) rssMb = std::atof(line.c_str() + 6) / 1024;
        kill(child, SIGTERM);
        waitpid(child, nullptr, 0);
    }
    if (pictures.size() < 2) {
        std::printf("first_ms=n/a settled_ms=n/a pictures=0\n");
        return 1;
    }
    const Picture& settled = pictures.back();
    std::printf("first_ms=%.1f settled_ms=%.1f pictures=%zu rss_mb=%.1f", pictures[1].ms, settled.ms,
                pictures.size() - 1, rssMb);
    if (!save.empty())
        std::ofstream(save, std::ios::binary)
            .write(reinterpret_cast<const char*>(settled.pixels.data()), settled.pixels.size());
    if (!against.empty()) {
        std::ifstream in(against, std::ios::binary);
        std::vector<unsigned char> other(screen.bytes);
        if (!in.read(reinterpret_cast<char*>(other.data()), other.size())) {
            std::fprintf(stderr, "%s: no picture of this size\n", against.c_str());
            return 1;
        }
        // The card area: the 4-byte pixels where this run's settled picture and the other differ.
        std::vector<std::size_t> area;
        for (std::size_t p = 0; p + 4 <= screen.bytes; p += 4)
            if (std::memcmp(&settled.pixels[p], &other[p], 4) != 0) area.push_back(p);
        double board = -1;
        for (std::size_t k = 1; k < pictures.size() && board < 0 && !area.empty(); ++k) {
            std::size_t same = 0;
            for (std::size_t p : area)
                same += std::memcmp(&pictures[k].pixels[p], &settled.pixels[p], 4) == 0;
            // Nearly all of it: a sparkle or a pulsing button may differ.
            if (same >= area.size() * 98 / 100) board = pictures[k].ms;
        }
        if (board >= 0)
            std::printf(" board_ms=%.1f", board);
        else
            std::printf(" board_ms=n/a");
        std::printf(" card_area_px=%zu", area.size());
    }
    std::printf("\n");
    return 0;
}
