// Writes camera-like JPEG photos for the start-up figures: N files of W x H
// pixels (a gradient under fine noise, so that they pack as photos do), named
// Photo01.jpg and on, in a folder.
//   make_photos FOLDER N [W H]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h> // after <cstdio>: it needs FILE

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: make_photos FOLDER N [W H]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int count = std::atoi(argv[2]);
    const int width = argc > 4 ? std::atoi(argv[3]) : 4000;
    const int height = argc > 4 ? std::atoi(argv[4]) : 3000;
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    for (int n = 1; n <= count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/Photo%02d.jpg", n);
        FILE* out = std::fopen((folder + name).c_str(), "wb");
        if (!out) {
            std::perror((folder + name).c_str());
            return 1;
        }
        jpeg_compress_struct c{};
        jpeg_error_mgr errors{};
        c.err = jpeg_std_error(&errors);
        jpeg_create_compress(&c);
        jpeg_stdio_dest(&c, out);
        c.image_width = static_cast<JDIMENSION>(width);
        c.image_height = static_cast<JDIMENSION>(height);
        c.input_components = 3;
        c.in_color_space = JCS_RGB;
        jpeg_set_defaults(&c);
        jpeg_set_quality(&c, 90, TRUE);
        jpeg_start_compress(&c, TRUE);
        unsigned seed = static_cast<unsigned>(n) * 2654435761u;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = static_cast<int>(seed >> 28) - 8;
                unsigned char* p = &row[static_cast<std::size_t>(x) * 3];
                p[0] = static_cast<unsigned char>(std::clamp(x * 255 / width + noise, 0, 255));
                p[1] = static_cast<unsigned char>(std::clamp(y * 255 / height + noise, 0, 255));
                p[2] = static_cast<unsigned char>(std::clamp((n * 37) % 256 + noise, 0, 255));
            }
            JSAMPROW rows[] = {row.data()};
            jpeg_write_scanlines(&c, rows, 1);
        }
        jpeg_finish_compress(&c);
        jpeg_destroy_compress(&c);
        std::fclose(out);
    }
    return 0;
}
