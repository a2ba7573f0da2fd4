#pragma once

// The batch of format and parse: the lines of standard input, and their
// results written through a buffer that goes out at the end, or at once
// where someone waits for each line.

#include <cstddef>
#include <string>
#include <string_view>

namespace Valuefmt {

// The lines of standard input, read in large blocks.
// Standard input keeps the mode the C runtime gives it: on Windows text
// mode, whose CR LF reads as LF and whose Ctrl+Z ends a console's input.
class LineReader {
public:
    // The next line without its line end (LF, or CR LF); false at the end of
    // the input. A last line without a line end counts.
    bool Next(std::string& line);
    // True when the next line is not there yet and reading it would wait for
    // the program that writes the input.
    bool WouldWait();

private:
    bool Fill();
    std::string buffer_;
    std::size_t start_ = 0;
    bool end_ = false;
};

// Standard output, buffered unless `eachLine`. Write-once per block: a
// batch of millions of lines makes a few hundred writes.
class LineWriter {
public:
    explicit LineWriter(bool eachLine) : eachLine_(eachLine) {}
    ~LineWriter() { Flush(); }
    LineWriter(const LineWriter&) = delete;
    LineWriter& operator=(const LineWriter&) = delete;

    void Line(std::string_view text);
    void Flush();
    bool EachLine() const { return eachLine_; }

private:
    std::string buffer_;
    bool eachLine_;
};

// Whether each result line must go out as soon as it is made: standard
// output is a terminal, or it is the file or pipe standard error writes to,
// so that error messages and log records stay next to their lines.
bool ResultsLineByLine();

} // namespace Valuefmt
