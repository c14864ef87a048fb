/*
 * Builds the link pointer from a picture drawn as text: each string is one row of pixels, turned
 * into the two monochrome bitmaps that QCursor takes. The static_assert checks at compile time
 * that the hot spot declared in the header falls on a black pixel of the picture, so moving either
 * one without the other stops the build.
 */
#include "link_cursor.h"

#include <QBitmap>
#include <QSize>
#include <array>
#include <string_view>

namespace faq {

namespace {

// This is both the number of rows and the length of each row. It is a multiple of 8, so each row
// packs into whole bytes.
constexpr int kSide = 32;

// '#' black, '.' white, ' ' transparent.
// clang-format off
constexpr std::array<std::string_view, kSide> kHand = {
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
    "             ##                 ",
    "            #..#                ",
    "            #..#                ",
    "            #..#                ",
    "            #..#                ",
    "            #..###              ",
    "            #..#..###           ",
    "            #..#..#..##         ",
    "         ## #..#..#..#.#        ",
    "        #..##..#..#..#.#        ",
    "        #...#..........#        ",
    "         #.............#        ",
    "          #............#        ",
    "          #...........#         ",
    "           #..........#         ",
    "           #.........#          ",
    "            #........#          ",
    "            #........#          ",
    "            ##########          ",
    "                                ",
    "                                ",
    "                                ",
    "                                ",
};
// clang-format on

static_assert(kHand[kLinkCursorHotY][kLinkCursorHotX] == '#', "the hot spot is the fingertip");

}  // namespace

QCursor LinkCursor() {
    // Qt's two-colour cursor: bitmap and mask both set is black, mask alone is white.
    constexpr int kRowBytes = kSide / 8;
    // Starting from zero leaves every pixel that is not set transparent.
    std::array<uchar, kSide * kRowBytes> bits{};
    std::array<uchar, kSide * kRowBytes> mask{};
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const char pixel = kHand[y][x];
            // Rows are stored one after another, kRowBytes bytes each. Example: pixel x 13, y 9
            // goes to byte 9 * 4 + 1 = 37, bit 1 << 5.
            const int index = y * kRowBytes + x / 8;
            // In Format_MonoLSB the lowest bit of a byte is its leftmost pixel, so the shift
            // counts up from bit 0.
            const auto bit = static_cast<uchar>(1u << (x % 8));
            if (pixel != ' ') mask[index] |= bit;
            if (pixel == '#') bits[index] |= bit;
        }
    }
    const QBitmap bitmap = QBitmap::fromData(QSize(kSide, kSide), bits.data(), QImage::Format_MonoLSB);
    const QBitmap maskBitmap = QBitmap::fromData(QSize(kSide, kSide), mask.data(), QImage::Format_MonoLSB);
    return QCursor(bitmap, maskBitmap, kLinkCursorHotX, kLinkCursorHotY);
}

}  // namespace faq
