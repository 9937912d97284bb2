#include "platform/linux/PhotoDecoder.h"

#include "media/PhotoSquare.h"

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
#include <memory>
#include <optional>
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

// Where a decoder reads a photo from: its bytes in memory, or the open file,
// so that a large file need not be held whole.
struct PhotoInput {
    std::span<const std::uint8_t> bytes;
    std::FILE* file = nullptr;
    std::size_t offset = 0;
};

// Only C calls and no objects of their own after setjmp, so that the long jump
// of a failing decode skips nothing that needs destroying. The rows go one by
// one into the square, through row, which the caller owns.
bool decodeJpeg(PhotoInput& input, unsigned denominator, int side, std::optional<SquareBuilder>& square,
                std::vector<std::uint8_t>& row, std::string& problem) {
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
    if (input.file)
        jpeg_stdio_src(&info, input.file);
    else
        jpeg_mem_src(&info, input.bytes.data(), static_cast<unsigned long>(input.bytes.size()));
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
    if (info.output_width == 0 || info.output_height == 0) {
        jpeg_destroy_decompress(&info);
        problem = "the picture holds no pixels";
        return false;
    }
    square.emplace(static_cast<int>(info.output_width), static_cast<int>(info.output_height), side);
    row.resize(std::size_t{info.output_width} * 4);
    while (info.output_scanline < info.output_height) {
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW line = row.data();
        jpeg_read_scanlines(&info, &line, 1);
        square->addRow(y, row.data());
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

struct PngErrors {
    char message[256];
};

[[noreturn]] void pngFailed(png_structp png, png_const_charp message) {
    auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png));
    std::snprintf(errors->message, sizeof errors->message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, std::size_t count) {
    auto* input = static_cast<PhotoInput*>(png_get_io_ptr(png));
    if (input->file) {
        if (std::fread(out, 1, count, input->file) != count) png_error(png, "the file ends early");
        return;
    }
    if (input->bytes.size() - input->offset < count) png_error(png, "the file ends early");
    std::memcpy(out, input->bytes.data() + input->offset, count);
    input->offset += count;
}

// Owns libpng's read and info structs however the reading ends: after the last
// row, after an early stop, or after the long jump of a failing decode.
class PngReader {
public:
    explicit PngReader(PngErrors& errors)
        : png_(png_create_read_struct(PNG_LIBPNG_VER_STRING, &errors, pngFailed, pngWarning)),
          info_(png_ ? png_create_info_struct(png_) : nullptr) {}
    ~PngReader() { png_destroy_read_struct(&png_, &info_, nullptr); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    bool made() const { return info_ != nullptr; }
    png_structp png() const { return png_; }
    png_infop info() const { return info_; }

private:
    png_structp png_;
    png_infop info_;
};

// An interlaced PNG whose first Adam7 pass (every 8th pixel of every 8th row,
// the picture at an eighth of its size) still covers the square is squared
// from that pass alone, so it costs no more than a row, as a PNG that is not
// interlaced does. A smaller one is read whole: it is small.
bool squaredFromFirstPass(png_structp png, png_infop info, int side) {
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_ADAM7) return false;
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    const auto needed = static_cast<png_uint_32>(side);
    return PNG_PASS_COLS(width, 0) >= needed && PNG_PASS_ROWS(height, 0) >= needed;
}

// The libpng transforms that give rows in RGBA, 8 bits, in sRGB.
void setRgba(png_structp png, png_infop info) {
    png_set_expand(png); // palette and grey of fewer bits, and transparency, as RGBA
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    // As libpng's simplified reader takes them: 16 bits with nothing said of
    // their gamma are linear light.
    if (png_get_bit_depth(png, info) == 16 && !png_get_valid(png, info, PNG_INFO_gAMA) &&
        !png_get_valid(png, info, PNG_INFO_sRGB))
        png_set_gamma(png, PNG_DEFAULT_sRGB, PNG_GAMMA_LINEAR);
}

// The first pass's rows into the square. libpng copies a whole row's bytes
// into row, of which the pass's pixels are the first.
void readFirstPass(png_structp png, png_uint_32 width, png_uint_32 height, int side,
                   std::optional<SquareBuilder>& square, std::vector<std::uint8_t>& row) {
    const png_uint_32 columns = PNG_PASS_COLS(width, 0), rows = PNG_PASS_ROWS(height, 0);
    square.emplace(static_cast<int>(columns), static_cast<int>(rows), side);
    row.resize(std::size_t{width} * 4);
    for (png_uint_32 y = 0; y < rows; ++y) {
        png_read_row(png, row.data(), nullptr);
        square->addRow(static_cast<int>(y), row.data());
    }
}

// As decodeJpeg: C calls only after setjmp, and the reader made before it. An
// interlaced PNG read whole gives its rows only once its last pass is read, so
// its whole picture is held in whole (whose row pointers are in rows) before
// the square.
bool decodePng(PhotoInput& input, int side, std::optional<SquareBuilder>& square,
               std::vector<std::uint8_t>& row, std::vector<std::uint8_t>& whole, std::vector<png_bytep>& rows,
               std::string& problem) {
    PngErrors errors;
    errors.message[0] = '\0';
    const PngReader reader(errors);
    if (!reader.made()) {
        problem = "the PNG cannot be decoded: out of memory";
        return false;
    }
    png_structp png = reader.png();
    png_infop info = reader.info();
    if (setjmp(png_jmpbuf(png))) {
        problem = std::string("the PNG cannot be decoded: ") + errors.message;
        return false;
    }
    png_set_read_fn(png, &input, pngRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (std::uint64_t{width} * height > PhotoDecoder::maxPixels)
        png_error(png, "it is larger than its header said");
    if (width == 0 || height == 0) png_error(png, "it holds no pixels");
    setRgba(png, info);
    const bool firstPass = squaredFromFirstPass(png, info, side);
    const int passes = firstPass ? 1 : png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != std::size_t{width} * 4)
        png_error(png, "its pixels cannot be read as RGBA");
    if (firstPass) {
        readFirstPass(png, width, height, side, square, row);
        return true; // the later passes add nothing the square needs
    }
    square.emplace(static_cast<int>(width), static_cast<int>(height), side);
    if (passes == 1) {
        row.resize(std::size_t{width} * 4);
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, row.data(), nullptr);
            square->addRow(static_cast<int>(y), row.data());
        }
    } else {
        whole.resize(std::size_t{width} * height * 4);
        rows.resize(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = whole.data() + std::size_t{y} * width * 4;
        png_read_image(png, rows.data());
        for (png_uint_32 y = 0; y < height; ++y) square->addRow(static_cast<int>(y), rows[y]);
    }
    png_read_end(png, nullptr); // the checksums of what follows the pixels
    return true;
}

PhotoSquareResult refuse(std::string problem) {
    return {std::nullopt, std::move(problem)};
}

// The photo's square, from input, which header describes.
PhotoSquareResult decode(PhotoInput& input, const PhotoHeader& header, int side) {
    std::optional<SquareBuilder> square;
    std::vector<std::uint8_t> row, whole;
    std::vector<png_bytep> rows;
    std::string problem;
    const bool ok = header.kind == PhotoHeader::Kind::Jpeg
                        ? decodeJpeg(input, jpegScale(header, side), side, square, row, problem)
                        : decodePng(input, side, square, row, whole, rows, problem);
    if (!ok) return refuse(problem);
    return {square->finish(header.orientation), {}};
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

// Closes the photo's file however its reading ends.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

PhotoSquareResult PhotoDecoder::squareOf(std::span<const std::uint8_t> bytes, int side) {
    if (side <= 0) return refuse("no square of " + std::to_string(side) + " pixels can be made");
    const PhotoHeaderResult read = readPhotoHeader(bytes);
    if (!read.header) return refuse(read.problem);
    if (std::string problem = photoSizeProblem(*read.header); !problem.empty()) return refuse(problem);
    PhotoInput input{bytes};
    return decode(input, *read.header, side);
}

PhotoSquareResult PhotoDecoder::squareOf(const fs::path& file, int side) {
    if (side <= 0) return refuse("no square of " + std::to_string(side) + " pixels can be made");
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec) return refuse("cannot be read: " + ec.message());
    std::vector<std::uint8_t> head;
    if (!readBytes(file, std::min<std::uintmax_t>(size, headBytes), head))
        return refuse("cannot be read: " + std::generic_category().message(errno));
    // Refused from the head alone when it already tells (not a photo, too many pixels).
    if (std::string problem = photoHeadProblem(head, size); !problem.empty()) return refuse(problem);
    if (size <= head.size()) return squareOf(head, side);
    // A header further in than the head is read from the whole file; a photo's
    // pixels are then read from the file as they are decoded.
    PhotoHeaderResult read = readPhotoHeader(head);
    if (!read.header) {
        std::vector<std::uint8_t> bytes;
        if (!readBytes(file, static_cast<std::size_t>(size), bytes))
            return refuse("cannot be read: " + std::generic_category().message(errno));
        read = readPhotoHeader(bytes);
    }
    if (!read.header) return refuse(read.problem);
    if (std::string problem = photoSizeProblem(*read.header); !problem.empty()) return refuse(problem);
    const std::unique_ptr<std::FILE, FileCloser> opened(std::fopen(file.c_str(), "rb"));
    if (!opened) return refuse("cannot be read: " + std::generic_category().message(errno));
    PhotoInput input{{}, opened.get()};
    return decode(input, *read.header, side);
}

} // namespace pap
