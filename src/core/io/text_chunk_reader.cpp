#include "core/io/text_chunk_reader.h"

#include <cerrno>
#include <cstring>

namespace velotrap {
namespace {

constexpr std::size_t kChunkSize = std::size_t{4} << 20;

}  // namespace

TextChunkReader::TextChunkReader(const std::filesystem::path& path, std::size_t maxBytes)
    : maxBytes_(maxBytes), file_(path) {
    // Refused by its size before a byte is read, as ReadTextFile refuses it.
    if (file_.SizeHint() > maxBytes_) {
        file_.Fail(EFBIG);
    }
    block_ = LargeBlock(kChunkSize);
}

void TextChunkReader::Rewind() {
    file_.Rewind();
    start_ = size_ = total_ = 0;
    ended_ = false;
}

bool TextChunkReader::Fill() {
    // Keep what was not handed out at the start of the block; grow it when that fills it.
    if (start_ > 0) {
        std::memmove(block_.data(), block_.data() + start_, size_ - start_);
        size_ -= start_;
        start_ = 0;
    }
    if (size_ == block_.size()) {
        LargeBlock bigger(block_.size() * 2);
        std::memcpy(bigger.data(), block_.data(), size_);
        block_ = std::move(bigger);
    }
    char* const end = block_.data() + size_;
    const std::size_t got = file_.Read(end, block_.size() - size_);
    if (got == 0) {
        ended_ = true;
        return false;
    }
    std::size_t length = got;
    if (const void* nul = std::memchr(end, '\0', length)) {
        length = static_cast<std::size_t>(static_cast<const char*>(nul) - end);
        ended_ = true;
    }
    size_ += length;
    total_ += length;
    if (total_ > maxBytes_) {
        file_.Fail(EFBIG);
    }
    return true;
}

bool TextChunkReader::Next(std::string_view& chunk) {
    for (;;) {
        const char* const data = block_.data();
        if (ended_) {
            if (start_ == size_) {
                return false;
            }
            chunk = {data + start_, size_ - start_};
            start_ = size_;
            return true;
        }
        // The last line end that surely ends a line: a CR as the last byte may be followed by
        // the LF of the same line end in what comes next.
        std::size_t cut = size_;
        while (cut > start_) {
            const char c = data[cut - 1];
            if (c == '\n' || (c == '\r' && cut < size_)) {
                break;
            }
            --cut;
        }
        if (cut > start_) {
            chunk = {data + start_, cut - start_};
            start_ = cut;
            return true;
        }
        Fill();
    }
}

}  // namespace velotrap
