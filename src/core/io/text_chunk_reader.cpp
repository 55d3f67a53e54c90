#include "core/io/text_chunk_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/error.h"

namespace velotrap {
namespace {

constexpr std::size_t kChunkSize = std::size_t{4} << 20;

}  // namespace

TextChunkReader::TextChunkReader(const std::filesystem::path& path, std::size_t maxBytes)
    : path_(path), maxBytes_(maxBytes) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    file_ = UniqueFd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file_.Get() < 0 || ::fstat(file_.Get(), &info) != 0) {
        Fail(errno);
    }
    if (S_ISDIR(info.st_mode)) {
        Fail(EISDIR);
    }
    if (!S_ISREG(info.st_mode)) {
        throw Error("Cannot open file \"" + path_.string() + "\". Not a regular file");
    }
    block_ = LargeBlock(kChunkSize);
}

void TextChunkReader::Fail(int error) const {
    throw Error("Cannot open file \"" + path_.string() + "\". " + std::strerror(error));
}

void TextChunkReader::Rewind() {
    if (::lseek(file_.Get(), 0, SEEK_SET) != 0) {
        Fail(errno);
    }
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
    for (;;) {
        char* const end = block_.data() + size_;
        const ssize_t got = ::read(file_.Get(), end, block_.size() - size_);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(errno);
        }
        if (got == 0) {
            ended_ = true;
            return false;
        }
        auto length = static_cast<std::size_t>(got);
        if (const void* nul = std::memchr(end, '\0', length)) {
            length = static_cast<std::size_t>(static_cast<const char*>(nul) - end);
            ended_ = true;
        }
        size_ += length;
        total_ += length;
        if (total_ > maxBytes_) {
            Fail(EFBIG);
        }
        return true;
    }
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
