#include "NumberLocale.h"

#include "DigitGroups.h"
#include "NumberLexer.h"
#include "Platform.h"

#include <optional>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace Quillon::Gui::detail {
namespace {

// A blank is what the locale's own ctype calls one: that is what its streams
// and readers see, whatever the C library's locale says.
bool IsOrdinaryMark(char c, const std::ctype<char>& ctype)
{
    return !IsAsciiDigit(c) && c != '+' && c != '-' && c != 'e' && c != 'E' && !ctype.is(std::ctype_base::space, c);
}

// True when `narrow`, a mark of the locale's numpunct<char>, is a byte that
// stands for a character of several bytes: a text holding it alone shows as a
// broken character, and nothing a user types holds it. libstdc++ keeps the
// first byte of such a mark (U+066B in UTF-8 is "\xD9\xAB"), a lead byte of
// UTF-8, which is never a character alone; the byte says so whatever the
// locale is named and whatever its ctype converts. Microsoft's library keeps
// a byte of a code page instead (see platform::NarrowMarksOfACodePage).
bool IsCutCharacter(char narrow, const std::locale& locale)
{
    const auto byte = static_cast<unsigned char>(narrow);
    if (byte < 0x80)
        return false;
    constexpr unsigned char kFirstLeadByte = 0xc2;
    constexpr unsigned char kLastLeadByte = 0xf4;
    if (byte >= kFirstLeadByte && byte <= kLastLeadByte)
        return true;
    return platform::NarrowMarksOfACodePage(locale);
}

bool IsSign(char c)
{
    return c == '+' || c == '-';
}

// A decimal mark that a reader could take for a digit, a sign or the end of
// a C string cannot serve as one.
bool CanServeAsDecimalMark(char mark, const std::locale& locale)
{
    return !IsAsciiDigit(mark) && !IsSign(mark) && mark != '\0' && !IsCutCharacter(mark, locale);
}

// Nor can a group separator that is part of a number's own syntax, the
// decimal mark, or a control character (NUL among them), which no control
// shows.
bool CanServeAsGroupSeparator(char separator, char mark, const std::locale& locale)
{
    const auto byte = static_cast<unsigned char>(separator);
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7f;
    return !IsAsciiDigit(separator) && !IsSign(separator) && separator != 'e' && separator != 'E' &&
           byte >= kFirstPrintable && byte != kDelete && separator != mark && !IsCutCharacter(separator, locale);
}

// A locale's numpunct with the marks that cannot serve replaced: such a
// decimal mark by ".", such a group separator by no grouping, and a grouping
// cut at its first zero size, which the streams read as the end of it (the
// last size before it repeats, as the library writes it). The texts the
// library writes then read back, and are what a user can type.
class ServingMarksNumpunct : public std::numpunct<char> {
public:
    ServingMarksNumpunct(const std::numpunct<char>& original, char decimalMark, std::string grouping)
        : decimalMark_(decimalMark)
        , groupSeparator_(original.thousands_sep())
        , grouping_(std::move(grouping))
        , trueName_(original.truename())
        , falseName_(original.falsename())
    {
    }

protected:
    char do_decimal_point() const override { return decimalMark_; }
    char do_thousands_sep() const override { return groupSeparator_; }
    std::string do_grouping() const override { return grouping_; }
    std::string do_truename() const override { return trueName_; }
    std::string do_falsename() const override { return falseName_; }

private:
    char decimalMark_;
    char groupSeparator_;
    std::string grouping_;
    std::string trueName_;
    std::string falseName_;
};

// Whether the integer texts of `locale` follow from `punct`, read off it
// (its num_put is the standard one).
bool IsReadingPunct(const std::locale& locale, const Punctuation& punct)
{
    // The rules the library's own readers and writers follow are libstdc++'s
    // num_put and lexical_cast's reading of what it writes (see
    // platform::OwnIntegerGrouping). Elsewhere the streams decide.
    if (!platform::OwnIntegerGrouping())
        return false;
    const std::ctype<char>& ctype = *punct.ctype;
    const auto& get = std::use_facet<std::num_get<char>>(locale);
    if (typeid(ctype) != typeid(std::ctype<char>) || typeid(get) != typeid(std::num_get<char>))
        return false;
    if (!IsOrdinaryMark(punct.decimalMark, ctype) || !IsOrdinaryMark(punct.groupSeparator, ctype) ||
        punct.decimalMark == punct.groupSeparator)
        return false;
    constexpr char kLargestGroup = 18;
    for (const char size : punct.grouping)
        if (size < 1 || size > kLargestGroup)
            return false;
    // The stream's digits and sign are ctype's widened ones.
    for (const char c : std::string_view("0123456789-"))
        if (ctype.widen(c) != c)
            return false;
    return true;
}

// What is kept of `key`: its locale with the marks that cannot serve replaced
// (a copy with a ServingMarksNumpunct) and the standard num_put in place of a
// host's own, whose texts (digit groups its numpunct does not have, say) the
// readers, the standard num_get and lexical_cast, need not read and the
// library's own writer would not write. Each facet is looked up once: a
// host that goes through more locales than are kept reads one at every call.
KeptLocale ReadLocale(const std::locale& key)
{
    const auto& numpunct = std::use_facet<std::numpunct<char>>(key);
    const auto& put = std::use_facet<std::num_put<char>>(key);
    const char original = numpunct.decimal_point();
    const char separator = numpunct.thousands_sep();
    const std::string grouping = numpunct.grouping();
    const char mark = CanServeAsDecimalMark(original, key) ? original : '.';
    std::string serving = grouping.substr(0, grouping.find('\0'));
    if (!CanServeAsGroupSeparator(separator, mark, key))
        serving.clear();
    std::locale locale = key;
    if (mark != original || serving != grouping)
        locale = std::locale(locale, new ServingMarksNumpunct(numpunct, mark, serving));
    if (typeid(put) != typeid(std::num_put<char>))
        locale = std::locale(locale, new std::num_put<char>);
    Punctuation punct{mark, separator, serving, &std::use_facet<std::ctype<char>>(locale)};
    punct.uniformGroup = UniformGroupSize(punct.grouping);
    const LocaleMarks marks{mark, separator, !serving.empty(), !serving.empty() && serving.front() > 0};
    KeptLocale kept{key, locale, marks, {}, {}};
    if (IsReadingPunct(kept.locale, punct))
        kept.reading.emplace(std::move(punct));
    kept.writing = platform::OwnStreamPunct(kept.locale);
    return kept;
}

constinit KeptLocales keptLocales;

constinit thread_local const PipelineLocale* currentCall = nullptr;

} // namespace

const PipelineLocale* CurrentPipelineLocale()
{
    return currentCall;
}

CurrentCallScope::CurrentCallScope(const PipelineLocale& locale) : previous_(currentCall)
{
    currentCall = &locale;
}

CurrentCallScope::~CurrentCallScope()
{
    currentCall = previous_;
}

const std::locale NumberLocale::kClassic = std::locale::classic();

Punctuation PunctuationOf(const std::locale& locale)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    Punctuation result{punct.decimal_point(), punct.thousands_sep(), punct.grouping(),
                       &std::use_facet<std::ctype<char>>(locale)};
    result.uniformGroup = UniformGroupSize(result.grouping);
    return result;
}

KeptLocaleHold NumberLocale::KeepOther(const std::locale& locale)
{
    return keptLocales.FindOrPublish(
        RepresentationHash(locale),
        [&](const KeptLocale& entry) { return SameRepresentation(entry.key, locale) || entry.key == locale; },
        [&] { return ReadLocale(locale); });
}

NumberLocale NumberLocale::OfKept(const KeptLocale& kept)
{
    const Punctuation* writing = kept.writing ? &*kept.writing : kept.reading ? &*kept.reading : nullptr;
    if (kept.reading)
        return NumberLocale(Form::Numpunct, kept.marks, &*kept.reading, writing, &kept.locale);
    return NumberLocale(Form::Streams, kept.marks, nullptr, writing, &kept.locale);
}

} // namespace Quillon::Gui::detail
