#pragma once

#include "Inline.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace Quillon::Gui::detail {

// The text one stage hands the next where no override can see it: written
// into the caller's stack when it is as short as a shown number, into a
// string otherwise, so that a plain formatter's call builds one string, its
// result.
class StageText {
public:
    StageText() = default;
    StageText(const StageText&) = delete;
    StageText& operator=(const StageText&) = delete;

    // Room for `length` bytes, to be written in full or given back with
    // Shrink.
    char* Reserve(std::size_t length)
    {
        length_ = length;
        digitsFrom_ = kUnknown;
        inString_ = length > kShort;
        if (!inString_)
            return short_;
        long_.assign(length, '\0');
        return long_.data();
    }
    // Keeps the first `length` bytes of those reserved.
    void Shrink(std::size_t length)
    {
        digitsFrom_ = kUnknown;
        if (inString_)
            long_.resize(length);
        length_ = length;
    }
    // Grows the text to `length` bytes, keeping those it holds; the bytes
    // behind them are to be written.
    GUIINT_HOT_INLINE char* Grow(std::size_t length)
    {
        digitsFrom_ = kUnknown;
        if (!inString_ && length <= kShort) {
            length_ = length;
            return short_;
        }
        return GrowString(length);
    }
    std::size_t Size() const { return length_; }
    // An Int64's sign and digits, the classic locale's stream form, with
    // DigitsFrom() behind the sign.
    GUIINT_HOT_INLINE void WriteInt64(std::int64_t value)
    {
        constexpr std::size_t kLongestInt64 = 20;
        char* const first = Reserve(kLongestInt64);
        char* const last = first + kLongestInt64;
        char* digits = first;
        if (value < 0)
            *digits++ = '-';
        // Most shown values fit 32 bits, whose digits come from cheaper
        // divisions.
        const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                                  : static_cast<std::uint64_t>(value);
        const char* const end = magnitude <= 0xffffffffu
                                    ? std::to_chars(digits, last, static_cast<std::uint32_t>(magnitude)).ptr
                                    : std::to_chars(digits, last, magnitude).ptr;
        Shrink(static_cast<std::size_t>(end - first));
        SetDigitsFrom(static_cast<std::size_t>(digits - first));
    }
    void Copy(std::string_view text)
    {
        char* const first = Reserve(text.size());
        text.copy(first, text.size());
    }
    // The text as a string, taken over where it is one.
    std::string Take()
    {
        if (inString_)
            return std::move(long_);
        return std::string(short_, length_);
    }
    void Assign(std::string text)
    {
        long_ = std::move(text);
        digitsFrom_ = kUnknown;
        length_ = long_.size();
        inString_ = true;
    }

    // Where the run of digits that ends the text starts, where the stage
    // that wrote it says so (the separator stage's digit triples need it);
    // kUnknown otherwise, and again after any change to the text.
    static constexpr std::size_t kUnknown = std::string_view::npos;
    void SetDigitsFrom(std::size_t position) { digitsFrom_ = position; }
    std::size_t DigitsFrom() const { return digitsFrom_; }

    std::string_view View() const { return inString_ ? std::string_view(long_) : std::string_view(short_, length_); }

private:
    char* GrowString(std::size_t length)
    {
        if (!inString_) {
            long_.assign(short_, length_);
            inString_ = true;
        }
        length_ = length;
        long_.resize(length);
        return long_.data();
    }

    static constexpr std::size_t kShort = 96;
    char short_[kShort];
    std::size_t length_ = 0;
    std::size_t digitsFrom_ = kUnknown;
    bool inString_ = false;
    std::string long_;
};

// A caller's text, handed on as the stages hand on a StageText (View, Size,
// DigitsFrom, Grow, Take) and copied into one only once it is changed.
class BorrowedText {
public:
    explicit BorrowedText(const std::string& text) : text_(text) {}

    std::string_view View() const { return owned_ ? own_.View() : std::string_view(text_); }
    std::size_t Size() const { return owned_ ? own_.Size() : text_.size(); }
    std::size_t DigitsFrom() const { return owned_ ? own_.DigitsFrom() : StageText::kUnknown; }
    GUIINT_HOT_INLINE char* Grow(std::size_t length)
    {
        if (!owned_) {
            own_.Copy(text_);
            owned_ = true;
        }
        return own_.Grow(length);
    }
    std::string Take() { return owned_ ? own_.Take() : text_; }

private:
    const std::string& text_;
    StageText own_;
    bool owned_ = false;
};

} // namespace Quillon::Gui::detail
