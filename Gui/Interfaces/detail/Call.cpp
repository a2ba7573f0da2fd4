#include "Call.h"

#include "DigitGroups.h"
#include "NumberLexer.h"

#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

namespace Quillon::Gui::detail {
namespace {

// ---- Where the standard libraries the library is built with (libstdc++ on
// Linux and MinGW-w64, Microsoft's STL with the MSVC ABI) differ in what the
// view must decide.

// Whether the library groups the digits of an Int64 itself (see
// WriteGroupedInteger in TextForms.cpp) rather than leaving it to the
// stream. libstdc++'s num_put writes what the library writes; Microsoft's
// also puts a group mark right after the sign when the digit count is a
// multiple of the group size ("-,999", "-,128,000"), which the library does
// not copy. Both are true today; another library leaves it to its stream.
bool OwnIntegerGrouping()
{
#if defined(__GLIBCXX__) || defined(_MSVC_STL_VERSION)
    return true;
#else
    return false;
#endif
}

// The punctuation to write a locale's number texts with where the library
// writes them itself and the locale is no numpunct locale (a blank as the
// digit group mark, which lexical_cast reads differently): the locale's
// numpunct when its num_put is the standard one. Microsoft's num_put<char>
// is compiled into msvcp140.dll, so what it writes depends on the runtime
// the host has; libstdc++'s is header code, whose streams write those texts:
// none there.
std::optional<Punctuation> OwnStreamPunct(const std::locale& locale)
{
#if defined(_MSVC_STL_VERSION)
    const auto& put = std::use_facet<std::num_put<char>>(locale);
    if (typeid(put) != typeid(std::num_put<char>))
        return std::nullopt;
    // The view has replaced the marks that cannot serve: no sign is the
    // decimal mark, and a sign as the digit group mark comes without groups.
    const Punctuation result = PunctuationOf(locale);
    for (const char size : result.grouping)
        if (size < 1)
            return std::nullopt;
    return result;
#else
    (void)locale;
    return std::nullopt;
#endif
}

// Whether a byte above 0x7f that `locale`'s narrow numpunct has as a mark
// stands for a character of several bytes even where it is no lead byte of
// UTF-8. libstdc++ keeps a lead byte of such a mark, which says so itself:
// false. Microsoft's library, under a UTF-8 locale, keeps the byte of the
// language's code page (0xA0 for U+00A0): true for a locale whose name says
// UTF-8, as Wine's runtime converts in that code page even there.
bool NarrowMarksOfACodePage(const std::locale& locale)
{
#if defined(_MSVC_STL_VERSION)
    std::string name = locale.name();
    for (char& c : name)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
#else
    (void)locale;
    return false;
#endif
}

// ---- The marks that can serve.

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
// a byte of a code page instead (see NarrowMarksOfACodePage).
bool IsCutCharacter(char narrow, const std::locale& locale)
{
    const auto byte = static_cast<unsigned char>(narrow);
    if (byte < 0x80)
        return false;
    constexpr unsigned char kFirstLeadByte = 0xc2;
    constexpr unsigned char kLastLeadByte = 0xf4;
    if (byte >= kFirstLeadByte && byte <= kLastLeadByte)
        return true;
    return NarrowMarksOfACodePage(locale);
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

// Nor can a digit group mark that is part of a number's own syntax, the
// decimal mark, or a control character (NUL among them), which no control
// shows.
bool CanServeAsDigitGroupMark(char groupMark, char mark, const std::locale& locale)
{
    const auto byte = static_cast<unsigned char>(groupMark);
    constexpr unsigned char kFirstPrintable = 0x20;
    constexpr unsigned char kDelete = 0x7f;
    return !IsAsciiDigit(groupMark) && !IsSign(groupMark) && groupMark != 'e' && groupMark != 'E' &&
           byte >= kFirstPrintable && byte != kDelete && groupMark != mark && !IsCutCharacter(groupMark, locale);
}

// A locale's numpunct with the marks that cannot serve replaced: such a
// decimal mark by ".", such a digit group mark by no grouping, and a grouping
// cut at its first zero size, which the streams read as the end of it (the
// last size before it repeats, as the library writes it). The texts the
// library writes then read back, and are what a user can type.
class ServingMarksNumpunct : public std::numpunct<char> {
public:
    ServingMarksNumpunct(const std::numpunct<char>& original, char decimalMark, std::string grouping)
        : decimalMark_(decimalMark)
        , digitGroupMark_(original.thousands_sep())
        , grouping_(std::move(grouping))
        , trueName_(original.truename())
        , falseName_(original.falsename())
    {
    }

protected:
    char do_decimal_point() const override { return decimalMark_; }
    char do_thousands_sep() const override { return digitGroupMark_; }
    std::string do_grouping() const override { return grouping_; }
    std::string do_truename() const override { return trueName_; }
    std::string do_falsename() const override { return falseName_; }

private:
    char decimalMark_;
    char digitGroupMark_;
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
    // OwnIntegerGrouping). Elsewhere the streams decide.
    if (!OwnIntegerGrouping())
        return false;
    const std::ctype<char>& ctype = *punct.ctype;
    const auto& get = std::use_facet<std::num_get<char>>(locale);
    if (typeid(ctype) != typeid(std::ctype<char>) || typeid(get) != typeid(std::num_get<char>))
        return false;
    if (!IsOrdinaryMark(punct.decimalMark, ctype) || !IsOrdinaryMark(punct.digitGroupMark, ctype) ||
        punct.decimalMark == punct.digitGroupMark)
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
    const char groupMark = numpunct.thousands_sep();
    const std::string grouping = numpunct.grouping();
    const char mark = CanServeAsDecimalMark(original, key) ? original : '.';
    std::string serving = grouping.substr(0, grouping.find('\0'));
    if (!CanServeAsDigitGroupMark(groupMark, mark, key))
        serving.clear();
    std::locale locale = key;
    if (mark != original || serving != grouping)
        locale = std::locale(locale, new ServingMarksNumpunct(numpunct, mark, serving));
    if (typeid(put) != typeid(std::num_put<char>))
        locale = std::locale(locale, new std::num_put<char>);
    Punctuation punct{mark, groupMark, serving, &std::use_facet<std::ctype<char>>(locale)};
    punct.uniformDigitGroup = UniformDigitGroupSize(punct.grouping);
    const LocaleMarks marks{mark, groupMark, !serving.empty(), !serving.empty() && serving.front() > 0};
    KeptLocale kept{key, locale, marks, {}, {}};
    if (IsReadingPunct(kept.locale, punct))
        kept.reading.emplace(std::move(punct));
    kept.writing = OwnStreamPunct(kept.locale);
    return kept;
}

constinit KeptLocales keptLocales;

constinit thread_local const Call* runningCall = nullptr;

} // namespace

const NumberLocale& Call::RunningNumbers() const
{
    return running_->Numbers();
}

const Call* Call::Running()
{
    return runningCall;
}

RunningCall::RunningCall(Call& call) : previous_(runningCall)
{
    call.formatted_ = nullptr;
    runningCall = &call;
}

RunningCall::~RunningCall()
{
    runningCall = previous_;
}

const std::locale NumberLocale::kClassic = std::locale::classic();
constinit const NumberLocale NumberLocale::kClassicView(Form::Classic, LocaleMarks{}, nullptr, nullptr, &kClassic);

Punctuation PunctuationOf(const std::locale& locale)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    Punctuation result{punct.decimal_point(), punct.thousands_sep(), punct.grouping(),
                       &std::use_facet<std::ctype<char>>(locale)};
    result.uniformDigitGroup = UniformDigitGroupSize(result.grouping);
    return result;
}

KeptLocaleHold NumberLocale::KeepOther(const std::locale& locale)
{
    return keptLocales.FindOrPublish(
        LocaleHash(locale),
        [&](const KeptLocale& entry) { return SameRepresentation(entry.key, locale) || entry.key == locale; },
        [&] { return ReadLocale(locale); });
}

const NumberLocale* NumberLocale::OfKept(const KeptLocale& kept, void* storage)
{
    const Punctuation* writing = kept.writing ? &*kept.writing : kept.reading ? &*kept.reading : nullptr;
    if (kept.reading)
        return new (storage) NumberLocale(Form::Numpunct, kept.marks, &*kept.reading, writing, &kept.locale);
    return new (storage) NumberLocale(Form::Streams, kept.marks, nullptr, writing, &kept.locale);
}

} // namespace Quillon::Gui::detail
