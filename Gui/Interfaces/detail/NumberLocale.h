#pragma once

// The number punctuation of the global locale, looked up once per call of
// FormatValue, Parse or a transform and handed to every stage that writes or
// reads a number. Each stage keeps its fast path next to its general one and
// chooses between them by this view alone:
//
//   classic   the classic locale: digits, "-" and "." only;
//   plain     a locale whose number texts follow from its numpunct values
//             (decimal mark, group separator, grouping), written and read by
//             the standard facets;
//   streams   anything else (derived ctype, num_put or num_get facets, marks
//             that are digits or signs, groupings the streams treat
//             specially): the streams and boost::lexical_cast decide.

#include <locale>
#include <string>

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

// A plain locale's punctuation: marks that are neither digits, signs,
// exponent letters nor white space, and differ; group sizes from 1 to 18;
// the standard library's own ctype, num_put and num_get.
struct PlainPunct {
    char decimalMark;
    char groupSeparator;
    std::string grouping;
    const std::ctype<char>* ctype; // the locale's, for the digit class
    // The size of every group where the grouping has one size ("\3"), which
    // a reader checks as it goes; 0 for groupings of several sizes.
    char uniformGroup = 0;
};

// The one size of `grouping`, or 0.
inline char UniformGroup(const std::string& grouping)
{
    for (const char size : grouping)
        if (size != grouping.front())
            return 0;
    return grouping.empty() ? char{0} : grouping.front();
}

class NumberLocale {
public:
    enum class Form { Classic, Plain, Streams };

    // The global locale as it is at the moment of the call.
    static NumberLocale Global()
    {
        const std::locale global;
        if (IsClassicLocale(global))
            return NumberLocale(Form::Classic, LocaleMarks{}, nullptr, nullptr);
        return OfOther(global);
    }
    // `locale`, a copy of the global one. The punctuation of each locale seen
    // is read once and kept for the library's lifetime, with a copy of the
    // locale that keeps its facets alive.
    static NumberLocale Of(const std::locale& locale)
    {
        if (IsClassicLocale(locale))
            return NumberLocale(Form::Classic, LocaleMarks{}, nullptr, nullptr);
        return OfOther(locale);
    }

    Form form() const { return form_; }
    bool IsClassic() const { return form_ == Form::Classic; }
    // The punctuation of a plain locale; null for the classic one and where
    // the streams decide.
    const PlainPunct* Plain() const { return plain_; }
    // The punctuation the library writes this locale's number texts with
    // itself: a plain locale's, and on some platforms more (see
    // platform::OwnStreamPunct); null where the stream writes them.
    const PlainPunct* Written() const { return written_; }
    // The marks, for every form.
    const LocaleMarks& Marks() const { return marks_; }

private:
    // Of for a locale other than the classic one.
    static NumberLocale OfOther(const std::locale& locale);

    // libstdc++ and the MSVC library copy the classic global locale without
    // a lock and compare locales by their implementation pointer first; a
    // copy made once spares classic()'s initialisation check on every call.
    static bool IsClassicLocale(const std::locale& locale)
    {
        return locale == kClassic;
    }
    static const std::locale kClassic;

    NumberLocale(Form form, const LocaleMarks& marks, const PlainPunct* plain, const PlainPunct* written)
        : form_(form), marks_(marks), plain_(plain), written_(written)
    {
    }

    Form form_;
    LocaleMarks marks_;
    const PlainPunct* plain_;
    const PlainPunct* written_;
};

} // namespace Quillon::Gui::detail
