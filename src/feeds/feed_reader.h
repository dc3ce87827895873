// The main feed's line reader: a file's lines as a 200-byte fgets on a text-mode stream cuts
// them, without their line ends. Only the parser's own files include this.
#pragma once

#include <cstddef>
#include <cstdio>

#include "feeds/metar_parse.h"

// A piece is what one fgets into Feed_line_size bytes gives, less its LF: a line of up to 198
// characters whole, a longer one in pieces of 199 characters (then one more for what is left,
// which may be empty). A CR right before an LF is dropped, so CRLF and LF feeds read alike.
// The file is read in blocks. The lines that lie whole in a block are ended where they stand,
// several at a time, by a NUL over their line end, so nothing is copied and no byte has to be
// put back. A piece across two blocks, or one that ends in no line end, is copied.
class Feed_reader {
public:
    explicit Feed_reader(std::FILE *file) : file_(file) {}

    // The next piece and its length; nullptr at the end of the file.
    const char *read_line(std::size_t &length);

private:
    static constexpr int Ahead = 64;        // lines ended in place at one time

    bool end_lines_ahead();
    const char *copy_piece(std::size_t &length);
    int peek();
    int next();
    bool fill();

    std::FILE *file_;
    char block_[16384];
    std::size_t pos_ = 0;                   // the next piece's first byte in the block
    std::size_t len_ = 0;                   // bytes in the block
    unsigned char ahead_length_[Ahead];     // the pieces ended in place, from pos_ on:
    unsigned char ahead_taken_[Ahead];      // length and bytes taken with the line end
    int ahead_count_ = 0;
    int ahead_next_ = 0;
    char piece_[Feed_line_size];            // a copied piece
};
