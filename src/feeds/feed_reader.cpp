// The main feed's line reader.
#include "feeds/feed_reader.h"

#include <cstring>

const char *Feed_reader::read_line(std::size_t &length)
{
    if (ahead_next_ == ahead_count_) {
        ahead_next_ = ahead_count_ = 0;
        if (len_ - pos_ >= Feed_line_size && !end_lines_ahead())
            return copy_piece(length);
        if (ahead_count_ == 0) {
            // the block's last bytes, and the next block's first: one byte at a time
            std::size_t n = 0;
            bool read_any = false;
            while (n < Feed_line_size - 1) {
                int c = next();
                if (c == EOF)
                    break;
                read_any = true;
                if (c == '\r' && peek() == '\n')
                    c = next();
                if (c == '\n')
                    break;
                piece_[n++] = static_cast<char>(c);
            }
            piece_[n] = '\0';
            length = n;
            return read_any ? piece_ : nullptr;
        }
    }
    const char *line = block_ + pos_;
    length = ahead_length_[ahead_next_];
    pos_ += ahead_taken_[ahead_next_];
    ahead_next_++;
    return line;
}

// Ends in place the lines from pos_ on that lie whole in the block with room for a piece after
// them, up to Ahead of them. False when the first cannot be: a piece with no line end in it.
bool Feed_reader::end_lines_ahead()
{
    std::size_t at = pos_;
    while (ahead_count_ < Ahead && len_ - at >= Feed_line_size) {
        char *start = block_ + at;
        char *lf = static_cast<char *>(std::memchr(start, '\n', Feed_line_size));
        if (!lf)
            break;
        std::size_t before_lf = static_cast<std::size_t>(lf - start);
        bool cr_lf = before_lf >= 1 && lf[-1] == '\r';
        std::size_t piece = cr_lf ? before_lf - 1 : before_lf;
        if (piece > Feed_line_size - 2)
            break;          // 199 characters come before the line end: a piece of its own
        start[piece] = '\0';
        ahead_length_[ahead_count_] = static_cast<unsigned char>(piece);
        ahead_taken_[ahead_count_] = static_cast<unsigned char>(before_lf + 1);
        ahead_count_++;
        at += before_lf + 1;
    }
    return ahead_count_ > 0;
}

// A piece of 199 characters with no line end in it, from a block that holds it whole.
const char *Feed_reader::copy_piece(std::size_t &length)
{
    std::memcpy(piece_, block_ + pos_, Feed_line_size - 1);
    piece_[Feed_line_size - 1] = '\0';
    pos_ += Feed_line_size - 1;
    length = Feed_line_size - 1;
    return piece_;
}

int Feed_reader::peek()
{
    if (pos_ == len_ && !fill())
        return EOF;
    return static_cast<unsigned char>(block_[pos_]);
}

int Feed_reader::next()
{
    int c = peek();
    if (c != EOF)
        pos_++;
    return c;
}

bool Feed_reader::fill()
{
    len_ = std::fread(block_, 1, sizeof block_, file_);
    pos_ = 0;
    return len_ > 0;
}
