#include "platform/linux/PhotoDecoder.h"

#include "platform/PhotoSquare.h"

// libjpeg's header needs the size types first.
#include <cstddef>
#include <cstdio>

#include <csetjmp>
#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>
#include <png.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <system_error>
#include <vector>

namespace pap {

namespace {

namespace fs = std::filesystem;

// The head of a file holds a JPEG's frame header (after its EXIF and colour
// profile blocks) or a PNG's; only a file whose header lies further in is read whole.
constexpr std::size_t headBytes = 1u << 20;

struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool cutShort;
    bool damaged;
};

[[noreturn]] void jpegFailed(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are not printed. A file that ends early or whose image data is
// damaged is refused rather than shown with grey or smeared parts; harmless
// warnings (stray bytes between blocks) are passed over.
void jpegMessage(j_common_ptr info, int level) {
    if (level >= 0) return;
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    const int code = info->err->msg_code;
    if (code == JWRN_JPEG_EOF) errors->cutShort = true;
    if (code == JWRN_HIT_MARKER || code == JWRN_MUST_RESYNC || code == JWRN_HUFF_BAD_CODE)
        errors->damaged = true;
}

// The largest of libjpeg's scales 1/8, 1/4, 1/2 that keeps the smaller side at
// least side pixels.
unsigned jpegScale(const PhotoHeader& header, int side) {
    const std::uint32_t smaller = std::min(header.width, header.height);
    for (unsigned denominator : {8u, 4u, 2u})
        if (smaller / denominator >= static_cast<std::uint32_t>(side)) return denominator;
    return 1;
}

// Only C calls and no objects of their own after setjmp, so that the long jump
// of a failing decode skips nothing that needs destroying.
bool decodeJpeg(std::span<const std::uint8_t> bytes, unsigned denominator, RgbaImage& out,
                std::string& problem) {
    jpeg_decompress_struct info;
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.emit_message = jpegMessage;
    errors.message[0] = '\0';
    errors.cutShort = false;
    errors.damaged = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        problem = std::string("the JPEG cannot be decoded: ") + errors.message;
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    // The decoder's own reading of the size, which the header check must agree with.
    if (std::uint64_t{info.image_width} * info.image_height > PhotoDecoder::maxPixels) {
        jpeg_destroy_decompress(&info);
        problem = "the JPEG's frame is larger than its header said";
        return false;
    }
    info.out_color_space = JCS_EXT_RGBA;
    info.scale_num = 1;
    info.scale_denom = denominator;
    jpeg_start_decompress(&info);
    out.width = static_cast<int>(info.output_width);
    out.height = static_cast<int>(info.output_height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out.at(0, static_cast<int>(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    if (errors.cutShort) {
        problem = "the JPEG is cut short";
        return false;
    }
    if (errors.damaged) {
        problem = "the JPEG's image data is damaged";
        return false;
    }
    return true;
}

bool decodePng(std::span<const std::uint8_t> bytes, RgbaImage& out, std::string& problem) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        problem = std::string("the PNG cannot be decoded: ") + image.message;
        return false;
    }
    if (std::uint64_t{image.width} * image.height > PhotoDecoder::maxPixels) {
        png_image_free(&image);
        problem = "the PNG is larger than its header said";
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.pixels.data(), 0, nullptr)) {
        problem = std::string("the PNG cannot be decoded: ") + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

// Up to limit bytes from the start of the file; false when it cannot be read.
bool readBytes(const fs::path& file, std::size_t limit, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes.resize(limit);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(limit));
    if (in.bad()) return false;
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return true;
}

PhotoSquareResult refuse(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

} // namespace

PhotoSquareResult PhotoDecoder::squareOf(std::span<const std::uint8_t> bytes, int side) {
    const PhotoHeaderResult read = readPhotoHeader(bytes);
    if (!read.header) return refuse(read.problem);
    const PhotoHeader& header = *read.header;
    if (std::string problem = photoSizeProblem(header); !problem.empty()) return refuse(problem);

    RgbaImage decoded;
    std::string problem;
    const bool ok = header.kind == PhotoHeader::Kind::Jpeg
                        ? decodeJpeg(bytes, jpegScale(header, side), decoded, problem)
                        : decodePng(bytes, decoded, problem);
    if (!ok) return refuse(problem);
    if (decoded.empty()) return refuse("the picture holds no pixels");
    return {squarePhoto(decoded, header.orientation, side), {}};
}

PhotoSquareResult PhotoDecoder::squareOf(const fs::path& file, int side) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return refuse("cannot be read: " + ec.message());
    std::vector<std::uint8_t> bytes;
    if (!readBytes(file, std::min<std::uintmax_t>(size, headBytes), bytes))
        return refuse("cannot be read: " + std::generic_category().message(errno));
    // Refused from the head alone when it already tells (not a photo, too many pixels).
    if (std::string problem = photoHeadProblem(bytes, size); !problem.empty()) return refuse(problem);
    if (size > bytes.size() && !readBytes(file, static_cast<std::size_t>(size), bytes))
        return refuse("cannot be read: " + std::generic_category().message(errno));
    return squareOf(bytes, side);
}

} // namespace pap
