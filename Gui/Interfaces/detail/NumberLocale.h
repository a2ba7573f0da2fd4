#pragma once

// The number punctuation of the global locale, looked up once per call of
// FormatValue, Parse or a transform and handed to every stage that writes or
// reads a number, with the locale itself for the stages that leave the text
// to a stream: one call reads one locale, whatever another thread installs
// meanwhile. The view decides once, for every path, which of the locale's
// marks can serve (see ReadLocale in NumberLocale.cpp): those that cannot are
// replaced in the locale it hands out. Each stage keeps its fast path next to
// its general one and chooses between them by this view alone:
//
//   classic   the classic locale: digits, "-" and "." only;
//   numpunct  a locale whose number texts follow from its numpunct values
//             (decimal mark, group separator, grouping), written and read by
//             the standard facets;
//   streams   anything else (derived ctype or num_get facets, a blank group
//             separator, groupings the streams treat specially): the streams
//             and boost::lexical_cast decide.

#include "PublishedCache.h"

#include <locale>
#include <optional>
#include <string>

namespace Quillon::Core {
class Property;
}

namespace Quillon::Gui::detail {

// The marks of a locale's numpunct that number texts depend on.
struct LocaleMarks {
    char decimalMark = '.';
    char groupSeparator = ',';
    // The grouping is not empty: the stream may put `groupSeparator` between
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
    char groupSeparator;
    std::string grouping;
    const std::ctype<char>* ctype; // the locale's, for the digit class
    // UniformGroupSize(grouping), which a reader of digit groups checks
    // without walking the grouping.
    std::size_t uniformGroup = 0;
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
    // lives.
    static NumberLocale Of(const KeptLocaleHold& hold)
    {
        if (!hold)
            return NumberLocale(Form::Classic, LocaleMarks{}, nullptr, nullptr, &kClassic);
        return OfKept(*hold.Get());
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
    // Keep and Of for a locale other than the classic one.
    static KeptLocaleHold KeepOther(const std::locale& locale);
    static NumberLocale OfKept(const KeptLocale& kept);

    // libstdc++ and the MSVC library copy the classic global locale without
    // a lock, and a copy shares the classic locale's state, which a copy made
    // once compares with inline, sparing classic()'s initialisation check and
    // the library's operator==. A locale equal to it by name only (one made
    // of "C" again) is kept as any other, whose view gives the same texts.
    static bool IsClassicLocale(const std::locale& locale) { return SameRepresentation(locale, kClassic); }
    static const std::locale kClassic;

    NumberLocale(Form form, const LocaleMarks& marks, const Punctuation* reading, const Punctuation* writing,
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

// The view of a locale with what it points into held: valid while the
// locale lives. Not copyable, as the view may point into the locale.
class HeldNumberLocale {
public:
    explicit HeldNumberLocale(const std::locale& locale)
        : hold_(NumberLocale::Keep(locale)), numbers_(NumberLocale::Of(hold_))
    {
    }
    HeldNumberLocale(const HeldNumberLocale&) = delete;
    HeldNumberLocale& operator=(const HeldNumberLocale&) = delete;

    const NumberLocale& Numbers() const { return numbers_; }

private:
    KeptLocaleHold hold_;
    const NumberLocale numbers_;
};

// The locale of one call of FormatValue, Parse or a transform: the global
// locale copied once, when the call starts, and its view.
class CallLocale {
public:
    CallLocale() : view_(locale_) {}
    CallLocale(const CallLocale&) = delete;
    CallLocale& operator=(const CallLocale&) = delete;

    const NumberLocale& Numbers() const { return view_.Numbers(); }

private:
    const std::locale locale_;
    const HeldNumberLocale view_;
};

// The locale of a FormatValue or Parse whose transforms a derived class may
// replace: copied from the global one when a stage first needs it, and that
// copy for every later stage of the call, so that a String that no stage
// reads as a number costs no copy.
class PipelineLocale {
public:
    PipelineLocale() = default;
    PipelineLocale(const PipelineLocale&) = delete;
    PipelineLocale& operator=(const PipelineLocale&) = delete;

    const NumberLocale& Numbers() const
    {
        if (!call_)
            call_.emplace();
        return call_->Numbers();
    }

    // What a FormatValue formats: the formatter, the value and the number
    // text written for it, for a stage that writes the value itself rather
    // than reading it back out of that six-digit text. Nothing in a Parse.
    struct Formatted {
        const void* formatter = nullptr;
        const Core::Property* value = nullptr;
        const std::string* numberText = nullptr;
    };
    void SetFormatted(const Formatted& formatted) { formatted_ = formatted; }
    const Formatted& GetFormatted() const { return formatted_; }

private:
    mutable std::optional<CallLocale> call_;
    Formatted formatted_;
};

// The locale of the FormatValue or Parse that runs on this thread and calls
// a derived class's transforms, which reach the library's own through
// virtual calls; null outside one. A raw pointer in the thread's storage, so
// that a thread's exit has nothing to destroy.
const PipelineLocale* CurrentPipelineLocale();

// Makes `locale` the current call's for its lifetime, then puts the previous
// one back (a transform may format with another formatter).
class CurrentCallScope {
public:
    explicit CurrentCallScope(const PipelineLocale& locale);
    ~CurrentCallScope();
    CurrentCallScope(const CurrentCallScope&) = delete;
    CurrentCallScope& operator=(const CurrentCallScope&) = delete;

private:
    const PipelineLocale* previous_;
};

// Calls `use` with `given` where there is one, else with the view of the
// current call, else with the view of the global locale as it is now.
template <typename Use>
decltype(auto) WithNumbers(const NumberLocale* given, Use&& use)
{
    if (given != nullptr)
        return use(*given);
    if (const PipelineLocale* current = CurrentPipelineLocale())
        return use(current->Numbers());
    const CallLocale call;
    return use(call.Numbers());
}

} // namespace Quillon::Gui::detail
