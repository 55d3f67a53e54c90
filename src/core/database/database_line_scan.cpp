#include "core/database/database_line_scan.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <initializer_list>

#include "core/database/line_cut.h"
#include "core/text/byte_marks.h"

namespace velotrap {
namespace {

constexpr auto npos = std::string_view::npos;

// The 64 marks from byte `at` of a window on.
std::uint64_t MarksFrom(const std::uint64_t* marks, std::size_t at) {
    const std::size_t word = at / 64;
    const unsigned shift = at % 64;
    // Shifted in two steps: a shift by 64 would be undefined.
    return (marks[word] >> shift) | ((marks[word + 1] << 1) << (63 - shift));
}

// The first marked byte in [from, to) of a window, or npos: for the few lines of 126 bytes or
// more.
std::size_t FirstMark(const std::uint64_t* marks, std::size_t from, std::size_t to) {
    for (; from < to; from += 64) {
        std::uint64_t bits = MarksFrom(marks, from);
        if (to - from < 64) {
            bits &= (std::uint64_t{1} << (to - from)) - 1;
        }
        if (bits != 0) {
            return from + static_cast<std::size_t>(std::countr_zero(bits));
        }
    }
    return npos;
}

// The marks of a line's first 128 bytes, its first byte the lowest bit of `low`.
struct LineBits {
    std::uint64_t low;
    std::uint64_t high;

    LineBits operator&(const LineBits& other) const { return {low & other.low, high & other.high}; }
};

LineBits LineMarks(const std::uint64_t* marks, std::size_t word, unsigned shift) {
    // Shifted in two steps: a shift by 64 would be undefined.
    const unsigned back = 63 - shift;
    return {(marks[word] >> shift) | ((marks[word + 1] << 1) << back),
            (marks[word + 1] >> shift) | ((marks[word + 2] << 1) << back)};
}

// The bits of the positions from `from` on, for `from` up to 127.
LineBits From(std::size_t from) {
    const std::uint64_t all = ~std::uint64_t{0};
    return {from < 64 ? all << from : 0, from < 64 ? all : all << (from - 64)};
}

// The bits of the positions before `end`, for `end` up to 127.
LineBits Below(std::size_t end) {
    const LineBits from = From(end);
    return {~from.low, ~from.high};
}

// The first marked position, or one of 127 and 128 when none is: no line the bits are used for
// is as long. Without a branch on where the mark lies.
std::size_t First(const LineBits& bits) {
    const std::uint64_t inHigh = std::uint64_t{0} - std::uint64_t{bits.low == 0};
    const std::uint64_t word =
        (bits.low & ~inHigh) | (bits.high & inHigh) | (std::uint64_t{1} << 63);
    return (inHigh & 64) + static_cast<std::size_t>(std::countr_zero(word));
}

// The first CR, LF or NUL from `from`, or `end`.
const char* FindLineEnd(const char* from, const char* end) {
    for (; end - from >= 16; from += 16) {
        if (const std::uint32_t marks = MarkLineEnds(from)) {
            return from + std::countr_zero(marks);
        }
    }
    for (; from != end; ++from) {
        if (*from == '\r' || *from == '\n' || *from == '\0') {
            return from;
        }
    }
    return end;
}

// Where runs of two (or three) marked bytes start: a run may go on into the next word.
std::uint64_t PairStarts(std::uint64_t marks, std::uint64_t next) {
    return marks & ((marks >> 1) | (next << 63));
}

std::uint64_t TripleStarts(std::uint64_t marks, std::uint64_t next) {
    return PairStarts(marks, next) & ((marks >> 2) | (next << 62));
}

}  // namespace

DatabaseLineScan::DatabaseLineScan(std::string_view text)
    : text_(text.data()), size_(text.size()) {}

void DatabaseLineScan::Mark(std::size_t from) {
    base_ = from;
    marked_ = std::min(kWindowBlocks * 64, size_ - from);
    const std::size_t blocks = (marked_ + 63) / 64;
    endCount_ = 0;
    nextEnd_ = 0;
    std::uint64_t carry = 0;
    for (std::size_t block = 0; block < blocks; ++block) {
        const char* bytes = text_ + from + block * 64;
        // The window's last bytes are copied when they do not fill a block: no byte after the
        // text is read, and the bytes after them are marked nowhere.
        char last[64];
        if (marked_ - block * 64 < 64) {
            std::memset(last, 'a', sizeof last);
            std::memcpy(last, bytes, marked_ - block * 64);
            bytes = last;
        }
        std::uint64_t returnsOrNuls = 0;
        std::uint64_t feeds = 0;
        std::uint64_t backslashes = 0;
        std::uint64_t slashes = 0;
        std::uint64_t commas = 0;
        std::uint64_t dashes = 0;
        for (unsigned part = 0; part < 4; ++part) {
            const char* const sixteen = bytes + part * 16;
            const unsigned shift = part * 16;
            returnsOrNuls |= std::uint64_t{MarkEitherByte(sixteen, '\r', '\0')} << shift;
            feeds |= std::uint64_t{MarkBytes(sixteen, '\n')} << shift;
            backslashes |= std::uint64_t{MarkBytes(sixteen, '\\')} << shift;
            slashes |= std::uint64_t{MarkBytes(sixteen, '/')} << shift;
            commas |= std::uint64_t{MarkBytes(sixteen, ',')} << shift;
            dashes |= std::uint64_t{MarkBytes(sixteen, '-')} << shift;
        }
        // Every CR, NUL and LF ends a line but the LF of a CR LF. (An LF after a NUL is no end
        // either: the text ended at the NUL.) A window starts with a line: no LF of a CR LF.
        std::uint64_t ends = returnsOrNuls | (feeds & ~((returnsOrNuls << 1) | carry));
        carry = returnsOrNuls >> 63;
        // Their places, four without a branch on how many there are: the count differs from one
        // block to the next.
        const auto at = static_cast<std::uint16_t>(block * 64);
        for (unsigned i = 0; i < 4; ++i) {
            lineEnds_[endCount_] = static_cast<std::uint16_t>(at + std::countr_zero(ends));
            endCount_ += ends != 0;
            ends &= ends - 1;
        }
        for (; ends != 0; ends &= ends - 1) {
            lineEnds_[endCount_++] = static_cast<std::uint16_t>(at + std::countr_zero(ends));
        }
        backslashes_[block] = backslashes;
        slashes_[block] = slashes;
        commas_[block] = commas;
        dashes_[block] = dashes;
    }
    for (Marks* marks : {&backslashes_, &slashes_, &commas_, &dashes_}) {
        std::fill(marks->begin() + static_cast<std::ptrdiff_t>(blocks), marks->end(), 0);
    }
    // Runs are found once every block is marked: a run that starts in the window's last byte
    // goes on past it and belongs to no line the window holds whole.
    for (std::size_t block = 0; block < blocks; ++block) {
        backslashes_[block] = PairStarts(backslashes_[block], backslashes_[block + 1]);
        slashes_[block] = PairStarts(slashes_[block], slashes_[block + 1]);
        dashes_[block] = TripleStarts(dashes_[block], dashes_[block + 1]);
    }
}

bool DatabaseLineScan::Next(std::string_view& line) {
    if (next_ >= size_) {
        return false;
    }
    if (next_ - base_ >= marked_ ||
        (nextEnd_ == endCount_ && next_ > base_ && base_ + marked_ < size_)) {
        // The next line starts past the window, or goes on past it: the next window starts
        // with it.
        Mark(next_);
    }
    std::size_t lineEnd;
    lineAt_ = next_ - base_;
    if (nextEnd_ < endCount_) {
        lineEnd = base_ + lineEnds_[nextEnd_++];
    } else if (base_ + marked_ == size_) {
        lineEnd = size_;
    } else {
        lineEnd =
            static_cast<std::size_t>(FindLineEnd(text_ + base_ + marked_, text_ + size_) - text_);
        lineAt_ = npos;
    }
    if (lineEnd < size_ && text_[lineEnd] == '\0') {
        // The text ends here.
        size_ = lineEnd;
        if (next_ == size_) {
            return false;
        }
    }
    // Built once and copied from the register: reading line_ back just after storing it half by
    // half would stall on the store.
    const std::string_view found(text_ + next_, lineEnd - next_);
    line_ = found;
    line = found;
    if (lineEnd == size_) {
        next_ = size_;
    } else {
        next_ = lineEnd + 1;
        if (text_[lineEnd] == '\r' && next_ < size_ && text_[next_] == '\n') {
            ++next_;
        }
    }
    return true;
}

bool DatabaseLineScan::CutLong(CutLine& cut) const {
    if (lineAt_ == npos) {
        return CutDatabaseLine(line_, cut);
    }
    // Positions in the window; those of the separators in the line.
    const std::size_t start = lineAt_;
    const std::size_t end = start + line_.size();
    const auto inLine = [start](std::size_t at) { return at == npos ? npos : at - start; };
    LineSeparators separators;
    separators.backslashes = inLine(FirstMark(backslashes_.data(), start, end));
    const std::size_t slashes = FirstMark(slashes_.data(), start, end);
    separators.slashes = inLine(slashes);
    separators.nextSlashes =
        slashes == npos ? npos : inLine(FirstMark(slashes_.data(), slashes + 2, end));
    std::string_view record;
    std::string_view comment;
    if (!SplitAtSeparators(line_, separators, record, comment)) {
        return false;
    }
    const char* const window = text_ + base_;
    const char* commas[kCutFieldCount];
    std::size_t commaCount = 0;
    const auto recordEnd = static_cast<std::size_t>(record.data() + record.size() - window);
    for (std::size_t from = start; from < recordEnd && commaCount < kCutFieldCount; from += 64) {
        std::uint64_t bits = MarksFrom(commas_.data(), from);
        if (recordEnd - from < 64) {
            bits &= (std::uint64_t{1} << (recordEnd - from)) - 1;
        }
        for (; bits != 0 && commaCount < kCutFieldCount; bits &= bits - 1) {
            commas[commaCount++] = window + from + static_cast<std::size_t>(std::countr_zero(bits));
        }
    }
    CutTrimmedRecord(record, comment, commas, commaCount, cut);
    // A "---" that starts in the comment lies in it whole: the byte after the comment is a
    // blank, a slash, a backslash or none.
    const auto commentStart = static_cast<std::size_t>(cut.comment.data() - window);
    const std::size_t commentEnd = commentStart + cut.comment.size();
    const std::size_t dashes = FirstMark(dashes_.data(), commentStart, commentEnd);
    cut.nameLength = std::min(dashes, commentEnd) - commentStart;
    return true;
}

// Positions are the line's own here: every mark of the line is in the two words of each kind.
bool DatabaseLineScan::CutShort(CutLine& cut) const {
    const std::size_t size = line_.size();
    const std::size_t word = lineAt_ / 64;
    const auto shift = static_cast<unsigned>(lineAt_ % 64);
    const LineBits slashes = LineMarks(slashes_.data(), word, shift);
    const std::size_t backslashes = First(LineMarks(backslashes_.data(), word, shift));
    const std::size_t firstSlashes = First(slashes);
    std::string_view record;
    std::string_view comment;
    if (backslashes >= size && firstSlashes < size) {
        // The common line, "record//comment", split without the other forms' steps.
        const std::size_t start = firstSlashes + 2;
        if (start >= size) {
            return false;
        }
        const std::size_t end = std::min(First(slashes & From(start)), size);
        record = line_.substr(0, firstSlashes);
        comment = line_.substr(start, end - start);
    } else {
        const auto inLine = [size](std::size_t at) { return at < size ? at : npos; };
        const LineSeparators separators{
            inLine(backslashes), inLine(firstSlashes),
            inLine(First(slashes & From(std::min(firstSlashes, size) + 2)))};
        if (!SplitAtSeparators(line_, separators, record, comment)) {
            return false;
        }
    }
    cut.record = Trim(record);
    cut.comment = Trim(comment);
    // The fields are cut at the commas before the record's end: trimming removes no comma.
    const char* const line = line_.data();
    const auto recordStart = static_cast<std::size_t>(cut.record.data() - line);
    const std::size_t recordEnd = recordStart + cut.record.size();
    const LineBits commas = LineMarks(commas_.data(), word, shift) & Below(recordEnd);
    std::size_t from = recordStart;
    std::size_t count = 0;
    const auto cutAt = [&](std::uint64_t bits, std::size_t base) {
        for (; bits != 0 && count < kCutFieldCount; bits &= bits - 1) {
            const std::size_t comma = base + static_cast<std::size_t>(std::countr_zero(bits));
            cut.fields[count++] = {line + from, comma - from};
            from = comma + 1;
        }
    };
    cutAt(commas.low, 0);
    cutAt(commas.high, 64);
    // The rest after the last comma is one more field unless it is empty (a trailing comma adds
    // no field).
    if (count < kCutFieldCount && from < recordEnd) {
        cut.fields[count++] = {line + from, recordEnd - from};
    }
    cut.fieldCount = count;
    // A "---" that starts in the comment lies in it whole: the byte after the comment is a
    // blank, a slash, a backslash or none.
    const auto commentStart = static_cast<std::size_t>(cut.comment.data() - line);
    const std::size_t dashes = First(LineMarks(dashes_.data(), word, shift) & From(commentStart));
    cut.nameLength = std::min(dashes - commentStart, cut.comment.size());
    return true;
}

}  // namespace velotrap
