#include "NumberLocale.h"

#include "Platform.h"
#include "PublishedCache.h"

#include <cctype>
#include <optional>
#include <string_view>
#include <typeinfo>

namespace Quillon::Gui::detail {
namespace {

bool IsPlainMark(char c)
{
    return !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != 'e' && c != 'E' &&
           std::isspace(static_cast<unsigned char>(c)) == 0;
}

LocaleMarks MarksOf(const std::numpunct<char>& punct)
{
    const std::string grouping = punct.grouping();
    return LocaleMarks{punct.decimal_point(), punct.thousands_sep(), !grouping.empty(),
                       !grouping.empty() && grouping.front() > 0};
}

// The punctuation of a locale whose integer texts follow from it, or none.
std::optional<PlainPunct> ReadPlainPunct(const std::locale& locale)
{
    // The rules the plain paths follow are libstdc++'s num_put and
    // lexical_cast's reading of what it writes (see
    // platform::OwnIntegerGrouping). Elsewhere the streams decide.
    if (!platform::OwnIntegerGrouping())
        return std::nullopt;
    const auto& ctype = std::use_facet<std::ctype<char>>(locale);
    const auto& put = std::use_facet<std::num_put<char>>(locale);
    const auto& get = std::use_facet<std::num_get<char>>(locale);
    if (typeid(ctype) != typeid(std::ctype<char>) || typeid(put) != typeid(std::num_put<char>) ||
        typeid(get) != typeid(std::num_get<char>))
        return std::nullopt;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    PlainPunct result{punct.decimal_point(), punct.thousands_sep(), punct.grouping(), &ctype};
    result.uniformGroup = UniformGroup(result.grouping);
    if (!IsPlainMark(result.decimalMark) || !IsPlainMark(result.groupSeparator) ||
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

// What is kept of each locale seen (see PublishedCache), with a copy of the
// locale, which compares equal to a later copy of the same global locale.
struct KeptLocale {
    std::locale locale;
    LocaleMarks marks;
    std::optional<PlainPunct> plain;
    std::optional<PlainPunct> written;
};

KeptLocale ReadLocale(const std::locale& locale)
{
    KeptLocale kept{locale, MarksOf(std::use_facet<std::numpunct<char>>(locale)), ReadPlainPunct(locale), {}};
    kept.written = platform::OwnStreamPunct(locale);
    if (!kept.written)
        kept.written = kept.plain;
    return kept;
}

// A host installs one user locale; a few slots cover changing it, and the
// cap a host that makes locales anew again and again.
constinit PublishedCache<KeptLocale, 4, 256> keptLocales;

} // namespace

const std::locale NumberLocale::kClassic = std::locale::classic();

NumberLocale NumberLocale::OfOther(const std::locale& locale)
{
    const KeptLocale* kept = keptLocales.Find([&](const KeptLocale& entry) { return entry.locale == locale; });
    if (kept == nullptr)
        kept = keptLocales.Publish(ReadLocale(locale));
    // Past the cap the streams decide, as for a locale with derived facets.
    if (kept == nullptr)
        return NumberLocale(Form::Streams, MarksOf(std::use_facet<std::numpunct<char>>(locale)), nullptr, nullptr);
    const PlainPunct* written = kept->written ? &*kept->written : nullptr;
    if (kept->plain)
        return NumberLocale(Form::Plain, kept->marks, &*kept->plain, written);
    return NumberLocale(Form::Streams, kept->marks, nullptr, written);
}


} // namespace Quillon::Gui::detail
