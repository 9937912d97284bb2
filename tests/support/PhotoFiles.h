#pragma once

// Small photos made in the test, written as real JPEG and PNG files.

#include "media/RgbaImage.h"

#include <cstddef>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

namespace pap::testing {

using PhotoBytes = std::vector<std::uint8_t>;

// A picture of width x height whose pixel (x, y) has the colour paint gives.
inline RgbaImage paintedImage(int width, int height,
                              const std::function<std::array<std::uint8_t, 3>(int, int)>& paint) {
    RgbaImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const auto c = paint(x, y);
            std::uint8_t* p = image.at(x, y);
            p[0] = c[0], p[1] = c[1], p[2] = c[2], p[3] = 255;
        }
    return image;
}

// Four quarters: red top left, green top right, blue bottom left, white bottom right.
inline RgbaImage quarters(int width, int height) {
    return paintedImage(width, height, [&](int x, int y) -> std::array<std::uint8_t, 3> {
        const bool right = x >= width / 2, bottom = y >= height / 2;
        if (!right && !bottom) return {255, 0, 0};
        if (right && !bottom) return {0, 255, 0};
        if (!right) return {0, 0, 255};
        return {255, 255, 255};
    });
}

inline PhotoBytes pngBytes(const RgbaImage& image) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(png, size, 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error(std::string("test PNG: ") + png.message);
    PhotoBytes bytes(size);
    if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr))
        throw std::runtime_error(std::string("test PNG: ") + png.message);
    bytes.resize(size);
    return bytes;
}

// A PNG written row by row with libpng's own writer, in any of its colour types,
// bit depths and interlacing: fill gives row y as the file holds it.
inline PhotoBytes pngRowsBytes(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth,
                               int interlace, const std::function<void(std::uint32_t, std::uint8_t*)>& fill) {
    PhotoBytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("test PNG: cannot be written");
    }
    const auto write = [](png_structp p, png_bytep data, std::size_t size) {
        auto* to = static_cast<PhotoBytes*>(png_get_io_ptr(p));
        to->insert(to->end(), data, data + size);
    };
    png_set_write_fn(png, &out, write, nullptr);
    png_set_IHDR(png, info, width, height, bitDepth, colourType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Interlaced, libpng takes every row once a pass and keeps that pass's
    // pixels, so no more than a row is held however large the picture.
    const int passes = png_set_interlace_handling(png);
    std::vector<std::uint8_t> row(png_get_rowbytes(png, info));
    for (int pass = 0; pass < passes; ++pass)
        for (std::uint32_t y = 0; y < height; ++y) {
            fill(y, row.data());
            png_write_row(png, row.data());
        }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// A PNG of side x side RGB pixels all of one colour: it packs to nearly nothing.
inline PhotoBytes flatPng(std::uint32_t side, std::array<std::uint8_t, 3> colour,
                          int interlace = PNG_INTERLACE_NONE) {
    return pngRowsBytes(side, side, PNG_COLOR_TYPE_RGB, 8, interlace, [&](std::uint32_t, std::uint8_t* row) {
        for (std::uint32_t x = 0; x < side; ++x) std::copy(colour.begin(), colour.end(), row + 3 * x);
    });
}

// The CRC of a PNG chunk (over its type and data).
inline std::uint32_t pngCrc(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

// A chunk put right after IHDR (at byte 33), with its length and CRC.
inline PhotoBytes withPngChunk(PhotoBytes png, const char* type, const PhotoBytes& data) {
    PhotoBytes chunk;
    const auto u32 = [&](std::uint32_t v) {
        chunk.insert(chunk.end(),
                     {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
    };
    u32(static_cast<std::uint32_t>(data.size()));
    chunk.insert(chunk.end(), type, type + 4);
    chunk.insert(chunk.end(), data.begin(), data.end());
    u32(pngCrc(chunk.data() + 4, chunk.size() - 4));
    png.insert(png.begin() + 33, chunk.begin(), chunk.end());
    return png;
}

// An EXIF block (APP1 body) holding only the orientation tag, in either byte order.
inline PhotoBytes exifBlock(int orientation, bool littleEndian = false) {
    PhotoBytes b = {'E', 'x', 'i', 'f', 0, 0};
    const auto u16 = [&](unsigned v) {
        if (littleEndian)
            b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)});
        else
            b.insert(b.end(), {std::uint8_t(v >> 8), std::uint8_t(v)});
    };
    const auto u32 = [&](unsigned v) {
        if (littleEndian)
            u16(v & 0xFFFF), u16(v >> 16);
        else
            u16(v >> 16), u16(v & 0xFFFF);
    };
    b.insert(b.end(), littleEndian ? std::initializer_list<std::uint8_t>{'I', 'I'}
                                   : std::initializer_list<std::uint8_t>{'M', 'M'});
    u16(42);
    u32(8); // the first directory right after the header
    u16(1); // one entry
    u16(0x0112), u16(3), u32(1), u16(static_cast<unsigned>(orientation)), u16(0);
    u32(0); // no next directory
    return b;
}

// A baseline JPEG of the image; with an orientation, an EXIF block saying it.
inline PhotoBytes jpegBytes(const RgbaImage& image, int orientation = 0, int quality = 95) {
    jpeg_compress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    if (orientation > 0) {
        const PhotoBytes exif = exifBlock(orientation);
        jpeg_write_marker(&info, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(image.at(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    PhotoBytes bytes(out, out + size);
    std::free(out);
    return bytes;
}

inline void writeBytes(const std::filesystem::path& file, const PhotoBytes& bytes) {
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

} // namespace pap::testing
