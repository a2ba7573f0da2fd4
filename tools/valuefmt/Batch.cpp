/*
 * Splits standard input into lines and gathers result lines for standard output, both through
 * string buffers of about one block. Next takes lines from the reader's buffer and calls Fill when
 * no complete one is left; WouldWait lets a caller flush its results before a read that may block.
 * Input is read from descriptor 0 directly, so bytes already buffered here are out of reach of
 * std::cin and stdin.
 */
#include "Batch.h"

#include <cstdio>
#include <iostream>

#if defined(_WIN32)
#  if !defined(NOMINMAX)
#    define NOMINMAX
#  endif
#  include <io.h>
#  include <windows.h>
#else
#  include <poll.h>
#  include <sys/stat.h>
#  include <unistd.h>
#endif

namespace Valuefmt {
namespace {

constexpr std::size_t kBlock = 64 * 1024;

// Reads up to `size` bytes of standard input; 0 at its end or on an error.
std::size_t ReadInput(char* into, std::size_t size)
{
#if defined(_WIN32)
    const int got = _read(0, into, static_cast<unsigned>(size));
#else
    const ssize_t got = read(0, into, size);
#endif
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

} // namespace

bool LineReader::Fill()
{
    if (end_)
        return false;
    // What is left of the block moves to the front; the block grows only
    // for a line longer than it.
    buffer_.erase(0, start_);
    start_ = 0;
    const std::size_t had = buffer_.size();
    buffer_.resize(had + kBlock);
    const std::size_t got = ReadInput(buffer_.data() + had, kBlock);
    buffer_.resize(had + got);
    // An empty read is remembered, so later calls never touch the input again; an unfinished last
    // line stays in the buffer for Next.
    end_ = got == 0;
    return got > 0;
}

bool LineReader::Next(std::string& line)
{
    std::size_t scanned = start_;
    for (;;) {
        const std::size_t newline = buffer_.find('\n', scanned);
        if (newline != std::string::npos) {
            std::size_t stop = newline;
            if (stop > start_ && buffer_[stop - 1] == '\r')
                --stop;
            line.assign(buffer_, start_, stop - start_);
            start_ = newline + 1;
            return true;
        }
        // Fill moves the unread bytes to the front, so the position is kept relative to start_.
        // With start_ 10 and 15 bytes held, the search resumes at offset 5 and skips the bytes
        // already searched.
        scanned = buffer_.size() - start_;
        if (!Fill()) {
            // Nothing left means the input ended with a line end, which adds no empty line of its
            // own.
            if (start_ == buffer_.size())
                return false;
            std::size_t stop = buffer_.size();
            if (buffer_[stop - 1] == '\r')
                --stop;
            line.assign(buffer_, start_, stop - start_);
            start_ = buffer_.size();
            return true;
        }
        scanned += start_;
    }
}

bool LineReader::WouldWait()
{
    if (end_ || buffer_.find('\n', start_) != std::string::npos)
        return false;
#if defined(_WIN32)
    const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    switch (GetFileType(input)) {
    case FILE_TYPE_DISK:
        return false;
    case FILE_TYPE_PIPE: {
        DWORD available = 0;
        // Once the writer has closed the pipe the peek fails, which counts as no wait, so Next
        // goes on to find the end.
        return PeekNamedPipe(input, nullptr, 0, nullptr, &available, nullptr) != 0 && available == 0;
    }
    default:
        return true; // a console, where a user types
    }
#else
    pollfd input{0, POLLIN, 0};
    // With a zero timeout, poll returns 0 only when nothing is ready; a closed pipe counts as
    // ready.
    return poll(&input, 1, 0) == 0;
#endif
}

void LineWriter::Line(std::string_view text)
{
    buffer_.append(text);
    buffer_.push_back('\n');
    if (eachLine_ || buffer_.size() >= kBlock)
        Flush();
}

void LineWriter::Flush()
{
    if (!buffer_.empty())
        std::fwrite(buffer_.data(), 1, buffer_.size(), stdout);
    buffer_.clear();
    std::fflush(stdout);
}

bool ResultsLineByLine()
{
#if defined(_WIN32)
    if (_isatty(_fileno(stdout)) != 0)
        return true;
    BY_HANDLE_FILE_INFORMATION out{};
    BY_HANDLE_FILE_INFORMATION err{};
    return GetFileInformationByHandle(GetStdHandle(STD_OUTPUT_HANDLE), &out) != 0 &&
           GetFileInformationByHandle(GetStdHandle(STD_ERROR_HANDLE), &err) != 0 &&
           out.dwVolumeSerialNumber == err.dwVolumeSerialNumber && out.nFileIndexHigh == err.nFileIndexHigh &&
           out.nFileIndexLow == err.nFileIndexLow;
#else
    if (isatty(1) != 0)
        return true;
    // Equal device and inode numbers mean one shared target, as after 2>&1. If either fstat fails,
    // the results go out in blocks.
    struct stat out {};
    struct stat err {};
    return fstat(1, &out) == 0 && fstat(2, &err) == 0 && out.st_dev == err.st_dev && out.st_ino == err.st_ino;
#endif
}

} // namespace Valuefmt
