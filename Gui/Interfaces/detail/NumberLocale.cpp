#include "NumberLocale.h"

#include "DigitGroups.h"
#include "NumberLexer.h"
#include "Platform.h"

#include <cctype>
#include <cwchar>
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

// True when `narrow`, a mark of the locale's numpunct<char>, cannot be the
// character its numpunct<wchar_t> has, because that character takes several
// bytes in the locale's encoding: libstdc++ keeps the first byte of such a
// decimal mark (U+066B in UTF-8 is "\xD9\xAB"), Microsoft's library, under a
// UTF-8 locale, the byte of another code page (0xA0 for U+00A0). Such a
// byte alone is no character of that encoding: a text holding it shows as a
// broken character, and nothing a user types holds it.
bool IsCutCharacter(char narrow, wchar_t wide, const std::locale& locale)
{
    if (static_cast<unsigned char>(narrow) < 0x80)
        return false;
    // A UTF-8 locale by its name: Wine's runtime converts its characters in
    // the code page of the language even there.
    std::string name = locale.name();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos)
        return true;
    using Conversion = std::codecvt<wchar_t, char, std::mbstate_t>;
    if (!std::has_facet<Conversion>(locale))
        return false;
    const auto& conversion = std::use_facet<Conversion>(locale);
    std::mbstate_t state{};
    const wchar_t* fromNext = nullptr;
    char encoded[16];
    char* toNext = nullptr;
    const auto result = conversion.out(state, &wide, &wide + 1, fromNext, encoded, encoded + sizeof encoded, toNext);
    return result == std::codecvt_base::ok && toNext - encoded > 1;
}

// A locale's numpunct with a cut decimal mark replaced by "." and a cut group
// separator by no grouping: the texts the library writes then read back, and
// are what a user can type on any keyboard.
class WholeMarksNumpunct : public std::numpunct<char> {
public:
    WholeMarksNumpunct(const std::numpunct<char>& original, bool cutDecimalMark, bool cutGroupSeparator)
        : decimalMark_(cutDecimalMark ? '.' : original.decimal_point())
        , groupSeparator_(original.thousands_sep())
        , grouping_(cutGroupSeparator || groupSeparator_ == decimalMark_ ? std::string() : original.grouping())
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

// `locale`, or a copy with whole marks where its numpunct cuts one.
std::locale WithWholeMarks(const std::locale& locale)
{
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    if (!std::has_facet<std::numpunct<wchar_t>>(locale))
        return locale;
    const auto& wide = std::use_facet<std::numpunct<wchar_t>>(locale);
    const bool cutDecimalMark = IsCutCharacter(punct.decimal_point(), wide.decimal_point(), locale);
    const bool cutGroupSeparator = IsCutCharacter(punct.thousands_sep(), wide.thousands_sep(), locale);
    if (!cutDecimalMark && !cutGroupSeparator)
        return locale;
    return std::locale(locale, new WholeMarksNumpunct(punct, cutDecimalMark, cutGroupSeparator));
}

LocaleMarks MarksOf(const std::numpunct<char>& punct)
{
    const std::string grouping = punct.grouping();
    return LocaleMarks{punct.decimal_point(), punct.thousands_sep(), !grouping.empty(),
                       !grouping.empty() && grouping.front() > 0};
}

// The punctuation of a locale whose integer texts follow from it, or none.
std::optional<Punctuation> ReadingPunctOf(const std::locale& locale)
{
    // The rules the library's own readers and writers follow are libstdc++'s
    // num_put and lexical_cast's reading of what it writes (see
    // platform::OwnIntegerGrouping). Elsewhere the streams decide.
    if (!platform::OwnIntegerGrouping())
        return std::nullopt;
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    const auto& put = std::use_facet<std::num_put<char>>(locale);
    const auto& get = std::use_facet<std::num_get<char>>(locale);
    if (typeid(ctype) != typeid(std::ctype<char>) || typeid(put) != typeid(std::num_put<char>) ||
        typeid(get) != typeid(std::num_get<char>))
        return std::nullopt;
    const Punctuation result = PunctuationOf(locale);
    if (!IsOrdinaryMark(result.decimalMark, ctype) || !IsOrdinaryMark(result.groupSeparator, ctype) ||
        result.decimalMark == result.groupSeparator)
        return std::nullopt;
    constexpr char kLargestGroup = 18;
    for (const char size : result.grouping)
        if (size < 1 || size > kLargestGroup)
            return std::nullopt;
    // The stream's digits and sign are ctype's widened ones.
    for (const char c : std::string_view("0123456789-"))
        if (ctype.widen(c) != c)
            return std::nullopt;
    return result;
}

KeptLocale ReadLocale(const std::locale& key)
{
    std::locale locale = WithWholeMarks(key);
    KeptLocale kept{key, locale, MarksOf(std::use_facet<std::numpunct<char>>(locale)), {}, {}};
    kept.reading = ReadingPunctOf(kept.locale);
    kept.writing = platform::OwnStreamPunct(kept.locale);
    if (!kept.writing)
        kept.writing = kept.reading;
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

NumberLocale NumberLocale::OfOther(const std::locale& locale, KeptLocaleHold& hold)
{
    hold = keptLocales.FindOrPublish(
        RepresentationHash(locale), [&](const KeptLocale& entry) { return entry.key == locale; },
        [&] { return ReadLocale(locale); });
    const KeptLocale* kept = hold.Get();
    const Punctuation* writing = kept->writing ? &*kept->writing : nullptr;
    if (kept->reading)
        return NumberLocale(Form::Numpunct, kept->marks, &*kept->reading, writing, &kept->locale);
    return NumberLocale(Form::Streams, kept->marks, nullptr, writing, &kept->locale);
}

} // namespace Quillon::Gui::detail
