#pragma once

// The context of one call of FormatValue, Parse or a transform: the
// formatter whose settings it runs with and the number punctuation of the global
// locale, copied once, when a stage first needs it, so that one call reads
// one locale whatever another thread installs meanwhile. Every stage takes
// the call by const reference.
//
// The locale view decides once, for every path, which of the locale's marks
// can serve (see ReadLocale in Call.cpp): those that cannot are replaced in
// the locale it hands out. Each stage keeps its fast path next to its general
// one and chooses between them by the view alone:
//
//   classic   the classic locale: digits, "-" and "." only;
//   numpunct  a locale whose number texts follow from its numpunct values
//             (decimal mark, digit group mark, grouping), written and read by
//             the standard facets;
//   streams   anything else (derived ctype or num_get facets, a blank digit
//             group mark, groupings the streams treat specially): the streams
//             and boost::lexical_cast decide.

#include "Inline.h"
#include "PublishedCache.h"

#include <Gui/Interfaces/UIValueFormatter.h>

#include <cstdint>
#include <cstring>
#include <locale>
#include <new>
#include <optional>
#include <string>

namespace Quillon::Gui::detail {

// The state a std::locale points to, which its copies share: the one
// pointer it holds, the last word of the object in both standard libraries.
// The bytes in front of it are padding under the MSVC ABI (two empty bases),
// which a copy leaves as it finds them, so neither a hash nor a comparison
// may read them.
inline const void* LocaleState(const std::locale& locale)
{
    static_assert(sizeof(std::locale) >= sizeof(void*) && sizeof(std::locale) % alignof(void*) == 0);
    const void* state = nullptr;
    std::memcpy(&state, reinterpret_cast<const unsigned char*>(&locale) + sizeof(std::locale) - sizeof(void*),
                sizeof(void*));
    return state;
}

// Whether `a` and `b` are copies of one locale that share its state: a
// cheaper test of equality than operator==, which compares names where the
// states differ.
inline bool SameRepresentation(const std::locale& a, const std::locale& b)
{
    return LocaleState(a) == LocaleState(b);
}

// A hash of the state `locale` shares with its copies, with `seed` mixed
// in: the key of a cache of what is made of a locale.
inline std::size_t LocaleHash(const std::locale& locale, std::size_t seed = 0)
{
    return RepresentationHash(LocaleState(locale), seed);
}

// The marks of a locale's numpunct that number texts depend on.
struct LocaleMarks {
    char decimalMark = '.';
    char digitGroupMark = ',';
    // The grouping is not empty: the stream may put `digitGroupMark` between
    // digits, and the readers pass over it.
    bool hasGrouping = false;
    // The first group size is positive: the stream does group.
    bool groupsDigits = false;
};

// A locale's number punctuation as the library writes and reads it itself.
// For a numpunct locale: marks that are neither digits, signs, exponent
// letters nor white space, and differ; group sizes from 1 to 18; the standard
// library's own ctype, num_put and num_get.
struct Punctuation {
    char decimalMark;
    char digitGroupMark;
    std::string grouping;
    const std::ctype<char>* ctype; // the locale's, for the digit class
    // UniformDigitGroupSize(grouping), which a reader of digit groups checks
    // without walking the grouping.
    std::size_t uniformDigitGroup = 0;
};

// The punctuation of `locale`'s numpunct and ctype, not yet checked.
Punctuation PunctuationOf(const std::locale& locale);

// What is kept of each locale seen: a copy of the locale, which compares
// equal to a later copy of the same global locale, and the locale the stages
// use in its place, with its punctuation.
struct KeptLocale {
    std::locale key;
    std::locale locale;
    LocaleMarks marks;
    std::optional<Punctuation> reading;
    // Where it is not `reading` (see platform::OwnStreamPunct).
    std::optional<Punctuation> writing;
};

// A host installs one user locale; a host that makes locales anew again and
// again has the least recently published pushed out.
using KeptLocales = PublishedCache<KeptLocale, 64, 8>;
// Keeps what a view points into from being built over while the view is used.
using KeptLocaleHold = KeptLocales::Held;

class NumberLocale {
public:
    enum class Form { Classic, Numpunct, Streams };

    // What is kept of `locale` for a view, held; empty for the classic
    // locale. The punctuation of each locale seen is read once and kept, with
    // a copy of the locale that keeps its facets alive, until locales seen
    // later push it out.
    static KeptLocaleHold Keep(const std::locale& locale)
    {
        if (IsClassicLocale(locale))
            return KeptLocaleHold();
        return KeepOther(locale);
    }

    // The view of the locale `hold` was kept of (Keep), valid while `hold`
    // lives: the classic locale's, which is one for the whole library, or
    // one made in `storage`, room for a NumberLocale.
    static const NumberLocale* At(const KeptLocaleHold& hold, void* storage)
    {
        if (!hold)
            return &kClassicView;
        return OfKept(*hold.Get(), storage);
    }

    // The locale the stages read and write with where the streams decide:
    // the one the view was taken of, with the marks that cannot serve
    // replaced and the standard num_put in place of a host's own (see
    // NumberLocale.cpp).
    const std::locale& Locale() const { return *locale_; }

    Form GetForm() const { return form_; }
    bool IsClassic() const { return form_ == Form::Classic; }
    // The punctuation the library reads this locale's number texts with
    // itself: a numpunct locale's; null for the classic one and where the
    // streams decide.
    const Punctuation* ReadingPunct() const { return readingPunct_; }
    // The punctuation the library writes this locale's number texts with
    // itself: a numpunct locale's, and on some platforms more (see
    // platform::OwnStreamPunct); null where the stream writes them.
    const Punctuation* WritingPunct() const { return writingPunct_; }
    // The marks, for every form.
    const LocaleMarks& Marks() const { return marks_; }

private:
    // Keep and At for a locale other than the classic one.
    static KeptLocaleHold KeepOther(const std::locale& locale);
    static const NumberLocale* OfKept(const KeptLocale& kept, void* storage);

    // libstdc++ and the MSVC library copy the classic global locale without
    // a lock, and a copy shares the classic locale's state, which a copy made
    // once compares with inline, sparing classic()'s initialisation check and
    // the library's operator==. A locale equal to it by name only (one made
    // of "C" again) is kept as any other, whose view gives the same texts.
    static bool IsClassicLocale(const std::locale& locale) { return SameRepresentation(locale, kClassic); }
    static const std::locale kClassic;
    static const NumberLocale kClassicView;

    constexpr NumberLocale(Form form, const LocaleMarks& marks, const Punctuation* reading, const Punctuation* writing,
                           const std::locale* locale)
        : form_(form), marks_(marks), readingPunct_(reading), writingPunct_(writing), locale_(locale)
    {
    }

    Form form_;
    LocaleMarks marks_;
    const Punctuation* readingPunct_;
    const Punctuation* writingPunct_;
    const std::locale* locale_;
};

// The settings of the formatter a call runs for, read where a stage needs
// them, from the formatter itself.
struct FormatterSettings {
    static std::int32_t Scale(const UIValueFormatter& formatter) { return formatter.scale; }
    static const std::string& Point(const UIValueFormatter& formatter) { return formatter.scalePoint; }
    static const std::string& Pattern(const UIValueFormatter& formatter) { return formatter.separatorPattern; }
    static const std::string& Separator(const UIValueFormatter& formatter) { return formatter.separator; }
};

// What a FormatValue formats: the formatter, the value and the number text
// written for it, for a stage that writes the value itself rather than
// reading it back out of that six-digit text. Nothing in a Parse.
struct Formatted {
    const void* formatter = nullptr;
    const Core::Property* value = nullptr;
    const std::string* numberText = nullptr;
};

class Call {
public:
    // A call of its own: the global locale is copied when a stage first
    // needs it, so that a String that no stage reads as a number costs no
    // copy.
    explicit Call(const UIValueFormatter& formatter) : formatter_(formatter) {}
    // A call that reads a number: the global locale copied at once.
    struct TakeLocaleNow {};
    Call(const UIValueFormatter& formatter, TakeLocaleNow) : formatter_(formatter) { TakeLocale(); }
    // A transform of a derived formatter: the locale of `running`, the
    // FormatValue or Parse that called it (Running()), where there is one,
    // else the global locale as for a call of its own.
    Call(const UIValueFormatter& formatter, const Call* running) : formatter_(formatter), running_(running) {}
    // A call under a copy of `locale` instead of the global one.
    Call(const UIValueFormatter& formatter, const std::locale& locale) : formatter_(formatter)
    {
        TakeOwn(new (taken_) Taken(locale));
    }
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;
    ~Call()
    {
        if (hasTaken_)
            std::launder(reinterpret_cast<Taken*>(taken_))->~Taken();
    }

    // The settings of the formatter the call runs for.
    std::int32_t Scale() const { return FormatterSettings::Scale(formatter_); }
    const std::string& Point() const { return FormatterSettings::Point(formatter_); }
    const std::string& Pattern() const { return FormatterSettings::Pattern(formatter_); }
    const std::string& Separator() const { return FormatterSettings::Separator(formatter_); }

    // The view of the call's locale, taken at the first use.
    GUIINT_HOT_INLINE const NumberLocale& Numbers() const
    {
        const NumberLocale* view = view_;
        if (view == nullptr)
            view = TakeLocale();
        return *view;
    }

    // What the FormatValue that runs this call, or the one it stands in for
    // (Running()), formats; `formatted` must outlive the call.
    void SetFormatted(const Formatted& formatted) { formatted_ = &formatted; }
    const Formatted* GetFormatted() const
    {
        if (running_ != nullptr)
            return running_->formatted_;
        return nullptr;
    }

    // The FormatValue or Parse that runs on this thread and calls a derived
    // class's transforms, which reach the library's own through virtual
    // calls; null outside one.
    static const Call* Running();

private:
    friend class RunningCall;

    // The locale copied for the call and what is kept of it, which the view
    // may point into.
    struct Taken {
        explicit Taken(const std::locale& copied) : locale(copied), hold(NumberLocale::Keep(locale)) {}
        Taken() : hold(NumberLocale::Keep(locale)) {}

        const std::locale locale;
        const KeptLocaleHold hold;
    };

    GUIINT_HOT_INLINE const NumberLocale* TakeLocale() const
    {
        if (running_ != nullptr) {
            const NumberLocale* running = running_->view_;
            view_ = running != nullptr ? running : &RunningNumbers();
        } else {
            TakeOwn(new (taken_) Taken());
        }
        return view_;
    }
    // The view of what `taken`, just made in `taken_`, keeps.
    GUIINT_HOT_INLINE void TakeOwn(const Taken* taken) const
    {
        hasTaken_ = true;
        view_ = NumberLocale::At(taken->hold, ownView_);
    }
    // The view of `running_`, taken there for the first time.
    const NumberLocale& RunningNumbers() const;

    const UIValueFormatter& formatter_;
    const Call* running_ = nullptr;
    // Set where the call runs a derived formatter's transforms (RunningCall).
    const Formatted* formatted_;
    // Null until the locale is taken; then the classic locale's view, one in
    // `ownView_` or the running call's.
    mutable const NumberLocale* view_ = nullptr;
    // Whether `taken_` holds a Taken.
    mutable bool hasTaken_ = false;
    alignas(Taken) mutable unsigned char taken_[sizeof(Taken)];
    alignas(NumberLocale) mutable unsigned char ownView_[sizeof(NumberLocale)];
};

// Makes `call` the one Running() gives for its lifetime, then puts back the
// one that was there before, on every exit: a transform may format with
// another formatter, whose call runs inside this one.
class RunningCall {
public:
    explicit RunningCall(Call& call);
    ~RunningCall();
    RunningCall(const RunningCall&) = delete;
    RunningCall& operator=(const RunningCall&) = delete;

private:
    const Call* previous_;
};

} // namespace Quillon::Gui::detail
