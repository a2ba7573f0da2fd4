/*
 * Decodes fuzz input into formatter settings, values and a locale, then checks that numbers a
 * formatter shows can be read back. InputReader hands out bytes front to back, ReadSettings and
 * ReadValue turn them into Settings and Property values, and Configure and ConfigureReference
 * build the library's formatter and the straightforward one from the same settings. The
 * process-wide locale is the state they share: InstallLocale sets it, and the helpers below read
 * whatever is in force when they run, so it has to be installed before formatting or parsing. A
 * broken property ends in Fail, which prints a report and aborts.
 */
#include "Harness.h"

#include "testing/Locales.h"

#include <clocale>

#include <glog/logging.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>

namespace fuzzing {
namespace {

// Upper bounds on the exponent LongText draws, not lengths themselves: 18 bits allow up to 262144
// characters and 12 bits up to 4096.
constexpr int kLongTextBits = 18;
constexpr int kLaterLongTextBits = 12;

// The patterns settings choose from: the two the presets use, the same two
// spelled so that they miss the library's shortcuts (some of them
// digit-grouping shapes the library recognises, some through the regex
// engine), look-aheads, anchors, patterns that match the empty text, and
// invalid ones; behind them, so that the corpus keeps its settings, more
// shapes the library recognises. Patterns whose backtracking explodes are left out: the
// library's bound ends them, but the straightforward formatter has none.
const std::vector<std::string> kPatterns = {
    "(.+)",
    R"(\d{1,3}(?=(?:\d{3})*$))",
    ".+",
    "(?:.+)",
    R"(\d{1,3}(?=(\d{3})*$))",
    R"([0-9]{1,3}(?=(?:[0-9]{3})*$))",
    R"((\d)\d)",
    R"(\d{1,2}(?=(?:\d{2})+$))",
    R"(\d(?=\d))",
    R"((?!0)\d+)",
    R"(\d+(?=\.))",
    R"((?=\d{3}$))",
    R"(^\d|\d\d)",
    R"(\d$)",
    "^",
    "$",
    R"(\b)",
    R"(\B\d)",
    "^.*$",
    R"(\d*)",
    "",
    "(?:)",
    "x?",
    "a*|b",
    "(?=)",
    R"(\s*)",
    "[^.]+",
    R"(\d{3})",
    "[0-9]+",
    ".",
    R"([\s\S])",
    R"(\w+)",
    R"((a|b|c|\d)+)",
    R"((\d)\1)",
    R"([[:digit:]]{2})",
    R"((\d)",
    "[",
    "*",
    "a{2,1}",
    "\\",
    R"((?<=a)b)",
    "+",
    "a**",
    "[b-a]",
    "(?",
    R"(\d{1,3}(?=(?:\d{3})*$)",
    ")",
    R"((a)\2)",
    "[[:nonsense:]]",
    R"(\d{1,2}(?=(?:\d{2})*\d{3}$)|\d{1,3}$)",
    R"(\d{1,3}(?=(?:\d{3})*(?!\d)))",
    R"(\B(?=(\d{3})+(?!\d)))",
    R"(\d{1,3}(?=(?:\d{3}){0,}$))",
};

// Repeating "." doubles its share of the selectors. The NUL entry is built with a count because a
// "\0" literal would convert to an empty string.
const std::vector<std::string> kPoints = {
    "", ".", ".", ",", "0", "5", "-", "e", "..", " ", std::string(1, '\0'), "\xc2\xb7", "::",
};

// As in kPoints, a repeated entry is drawn more often and the NUL needs the counted constructor.
// Digits, signs and "e" are here because they can be mistaken for part of the number they
// separate.
const std::vector<std::string> kSeparators = {
    "", " ", " ", ",", ".", "-", "0", "1", "e", "  ", ", ", ". ", "\xc2\xa0", std::string(1, '\0'), "'", "+", "\n",
};

// Values around powers of ten and the ends of the range, where digit counts and signs change. The
// last two straddle the precision of a double: 2^53 is exact, 2^53 + 1 is the first positive
// integer a double cannot hold, so a detour through double would show up there.
const std::vector<std::int64_t> kInt64s = {
    0,
    1,
    -1,
    5,
    50,
    -50,
    100,
    -500,
    999,
    1000,
    1001,
    44100,
    128000,
    128500,
    1411200,
    1000000,
    999999999999999999,
    1000000000000000000,
    -1000000000000000000,
    std::numeric_limits<std::int64_t>::max(),
    std::numeric_limits<std::int64_t>::max() - 1,
    std::numeric_limits<std::int64_t>::min(),
    std::numeric_limits<std::int64_t>::min() + 1,
    std::int64_t{1} << 53,
    (std::int64_t{1} << 53) + 1,
};

// Two literals are not what they seem once rounded to a double: 9007199254740993.0 becomes
// 9007199254740992, and 9223372036854775807.0 becomes 2^63, one more than the largest Int64. The
// negative one, -2^63, is exact and still fits an Int64.
const std::vector<double> kDoubles = {
    0.0,
    -0.0,
    0.1,
    0.5,
    1.0 / 3,
    2.5,
    44.1,
    128000.0,
    128500.0,
    1234567.0,
    1e21,
    1e-5,
    -5.0,
    9007199254740993.0,
    9223372036854775807.0,
    -9223372036854775808.0,
    1e308,
    std::numeric_limits<double>::max(),
    -std::numeric_limits<double>::max(),
    std::numeric_limits<double>::min(),
    std::numeric_limits<double>::denorm_min(),
    -std::numeric_limits<double>::denorm_min(),
    std::numeric_limits<double>::infinity(),
    -std::numeric_limits<double>::infinity(),
    std::numeric_limits<double>::quiet_NaN(),
    -std::numeric_limits<double>::quiet_NaN(),
};

// Wraps the selector around the list, so any byte is valid: with 13 choices, selector 14 gives
// entry 1. The list must not be empty, since the remainder would divide by zero, and entries past
// the 256th could not be reached. The result refers into `choices`, which must outlive it.
template <typename T>
const T& Pick(const std::vector<T>& choices, std::uint8_t selector)
{
    return choices[selector % choices.size()];
}

// A short text: from a list of texts that matter when the selector is below
// 0x80, otherwise raw bytes from the input.
std::string ShortText(InputReader& input, const std::vector<std::string>& choices)
{
    const std::uint8_t selector = input.Byte();
    if (selector < 0x80)
        return Pick(choices, selector);
    // Bytes reads its own length byte after the selector, so 0x80 0x02 'a' 'b' gives "ab", and a
    // length above 4 is cut to 4.
    return input.Bytes(4);
}

// A global std::locale and, where set apart from it, the C library's numeric
// locale, as a host installs them.
struct FuzzLocale {
    std::locale global;
    std::string cNumeric; // empty: as installing `global` leaves it
    // Every shown text reads back: not under some custom groupings, which
    // the standard library writes and reads differently.
    bool roundTrips;
    // The straightforward formatter follows the library here: not where the
    // library replaces a mark the narrow numpunct cuts.
    bool modeled = true;
    // Where the library replaces marks that cannot serve, the locale with
    // them replaced, which the straightforward formatter runs under.
    std::optional<std::locale> reference = std::nullopt;
};

// The classic and custom locales first; then the system's user locales, those
// this machine has, each also installed as the global locale alone (an
// unnamed copy, the C numeric locale "C") and as the C library's numeric
// locale alone (the global locale classic).
const std::vector<FuzzLocale>& Locales()
{
    // Built once, on the first call, and never changed, so references and pointers into it stay
    // valid. Its length depends on which system locales are installed, so the same input byte may
    // choose a different locale on another machine. The classic locale must stay at index 0:
    // CheckRoundTrips falls back to it and installs it when done.
    static const std::vector<FuzzLocale> locales = [] {
        // Each std::locale takes ownership of the facet passed to it with new. Grouping strings
        // hold group sizes counted from the right, the last one repeating: "\1\2" writes 123456 as
        // 1'23'45'6. The grouping with an embedded NUL needs its length given, or it would end
        // after the "\3".
        std::vector<FuzzLocale> all = {
            {std::locale::classic(), "", true},
            {std::locale(std::locale::classic(), new std::numpunct<char>()), "", false},
            {testsupport::NumpunctLocale('.', ',', "\3"), "", false},
            {testsupport::NumpunctLocale(',', '.', "\3"), "", false},
            {testsupport::NumpunctLocale('.', '\'', "\1\2"), "", false},
            {testsupport::NumpunctLocale(',', ' ', std::string("\3\0", 2)), "", false},
            // Marks the library replaces.
            {testsupport::NumpunctLocale('.', '5', "\3"), "", false},
            {testsupport::NumpunctLocale(',', '-', "\3"), "", false},
            {testsupport::NumpunctLocale('.', ',', "\3\x7f"), "", false},
        };
        std::vector<std::string_view> names(testsupport::kUserLocales.begin(), testsupport::kUserLocales.end());
        names.insert(names.end(), testsupport::kCutMarkLocales.begin(), testsupport::kCutMarkLocales.end());
        // A name this machine does not know adds no entry. A known one adds three, so that the C++
        // global locale and the C numeric locale are tried both in agreement and apart.
        for (const std::string_view name : names) {
            if (auto locale = testsupport::SystemLocale(name)) {
                // The locales whose marks get cut are in the list to exercise the library, but
                // comparing with the straightforward formatter is ruled out for them, except in
                // the third variant, where the C++ locale is the classic one.
                const bool modeled = std::find(testsupport::kCutMarkLocales.begin(), testsupport::kCutMarkLocales.end(),
                                               name) == testsupport::kCutMarkLocales.end();
                all.push_back({*locale, "", true, modeled});
                // Adding a facet yields a locale without a name, which std::locale::global cannot
                // pass on to the C library by name. The C numeric locale is therefore given
                // explicitly as "C".
                all.push_back({std::locale(*locale, new std::num_get<char>), "C", true, modeled});
                all.push_back({std::locale::classic(), locale->name(), true, true});
            }
        }
        // Runs after the list is complete so that the custom locales are covered as well as the
        // system ones. Where ServingMarksLocale gives back an equal locale, `reference` stays
        // empty and ReferenceLocale answers null.
        for (FuzzLocale& locale : all)
            if (const std::locale serving = testsupport::ServingMarksLocale(locale.global); serving != locale.global)
                locale.reference = serving;
        return all;
    }();
    return locales;
}

// Where every shown text reads back.
bool RoundTripsHoldUnder(std::size_t index)
{
    return Locales().at(index).roundTrips;
}

// A text with a point that is neither the locale's mark nor its group
// separator, where the second reading's "," is not the mark either (the point
// "," under the classic locale), may not read back; it fails loudly then.
bool MayFailToReadBack(std::int32_t scale, const std::string& point)
{
    // A default-constructed std::locale is a copy of the current global one, so the answer holds
    // only for the locale installed at the time of the call. With the classic locale, scale 3 and
    // point ",", the point is neither the mark "." nor a separator, and the result is true. Under
    // a locale whose mark is "," the last condition makes it false for any point.
    const std::locale global;
    const auto& punct = std::use_facet<std::numpunct<char>>(global);
    const bool groups = global != std::locale::classic() && !punct.grouping().empty() && punct.grouping().front() > 0;
    const bool isMark = point.size() == 1 && point.front() == punct.decimal_point();
    const bool isSeparator = groups && point.size() == 1 && point.front() == punct.thousands_sep();
    return scale > 0 && !point.empty() && !isMark && !isSeparator && punct.decimal_point() != ',';
}

bool StartsWith(const std::string& text, const std::string& piece)
{
    return text.size() >= piece.size() && text.compare(0, piece.size(), piece) == 0;
}

// The size test has to come first: with a piece longer than the text, the unsigned subtraction
// would wrap around. An empty piece matches every text, here and in StartsWith.
bool EndsWith(const std::string& text, const std::string& piece)
{
    return text.size() >= piece.size() && text.compare(text.size() - piece.size(), piece.size(), piece) == 0;
}

// Without the lists, a value cannot be shown or read through a marker or preparsed text, so the
// result depends on scale, separator and regional settings alone.
UIValueFormatter Configure(const Settings& settings, bool withLists)
{
    UIValueFormatter formatter;
    formatter.SetScale(settings.scale, settings.point);
    formatter.SetSeparator(settings.pattern, settings.separator);
    formatter.UseRegionalSettings(settings.regional);
    if (withLists) {
        for (const auto& [value, text] : settings.markers)
            formatter.AddMarkerValue(value, text);
        for (const auto& [text, value] : settings.preparsed)
            formatter.AddPreparsedValue(text, value);
    }
    return formatter;
}

// Mirrors Configure with its lists, call for call and in the same order. A setting added to one
// has to be added to the other, or the two formatters are compared under different settings.
testsupport::StraightforwardFormatter ConfigureReference(const Settings& settings)
{
    testsupport::StraightforwardFormatter formatter;
    formatter.SetScale(settings.scale, settings.point);
    formatter.SetSeparator(settings.pattern, settings.separator);
    formatter.UseRegionalSettings(settings.regional);
    for (const auto& [value, text] : settings.markers)
        formatter.AddMarkerValue(value, text);
    for (const auto& [text, value] : settings.preparsed)
        formatter.AddPreparsedValue(text, value);
    return formatter;
}

// Formats `value` and parses the text back as an Int64; both must succeed and
// give the value back.
void ExpectInt64Back(const char* what, const UIValueFormatter& formatter, std::int64_t value, bool mayFail = false)
{
    // The formatter and the value are used under the locale in force now, and both calls go
    // through Run, so an exception of an unexpected type stops here too.
    const Outcome shown = Run(what, [&] { return formatter.FormatValue(Property(value)); });
    if (shown.kind != Outcome::Kind::Text)
        Fail(what, "FormatValue of Int64 " + std::to_string(value) + " gave " + Describe(shown));
    const Outcome back = Run(what, [&] { return formatter.Parse(shown.text, PropertyTypes::Int64); });
    // `mayFail` excuses a refusal to read the text, nothing else: a text that reads back as a
    // different number is still reported.
    if (mayFail && back.kind == Outcome::Kind::BadLexicalCast)
        return;
    if (back.kind != Outcome::Kind::Value || back.value.Type() != PropertyTypes::Int64 ||
        back.value.GetInt64() != value) {
        // Gathered only for the report, from the formatter itself and not from Settings, because
        // the presets and the any-scale formatter do not use the decoded scale and separator as
        // they are.
        std::int32_t scale = 0;
        std::string pattern;
        const std::string point = formatter.GetScale(&scale);
        const std::string separator = formatter.GetSeparator(&pattern);
        Fail(what, "Int64 " + std::to_string(value) + " shows as " + Quoted(shown.text) + " and reads back as " +
                       Describe(back) + " (scale " + std::to_string(scale) + " point " + Quoted(point) + " pattern " +
                       Quoted(pattern) + " separator " + Quoted(separator) + " under the locale " +
                       std::locale().name() + ", C numeric locale " + std::setlocale(LC_NUMERIC, nullptr) + ")");
    }
}

// Sees each record as glog writes it and ends the run on one outside the accepted forms: non-empty
// information records, and error records made of a known prefix and a number. Warnings and fatal
// records are refused whatever their text.
class RecordChecker : public google::LogSink {
public:
    void send(google::LogSeverity severity, const char*, const char*, int, const google::LogMessageTime&,
              const char* message, std::size_t length) override
    {
        const std::string text(message, length);
        if (severity == google::GLOG_INFO) {
            if (text.empty())
                Fail("log record", "an empty information record");
            return;
        }
        if (severity != google::GLOG_ERROR)
            Fail("log record", "a record of severity " + std::to_string(severity) + ": " + Quoted(text));
        for (const std::string prefix : {"Unsupported property type: ", "Unknown property type = "}) {
            if (!StartsWith(text, prefix))
                continue;
            // The number must be written exactly as std::to_string writes an int. "Unknown
            // property type = 7" passes, while "007", "+7" and "7,000" do not: the first two parse
            // but differ from "7", and the last leaves characters unread.
            const std::string number = text.substr(prefix.size());
            int kind = 0;
            std::istringstream stream(number);
            // A new stream takes the global locale, which may be a fuzzed one that groups digits.
            // The classic locale keeps the check the same under all of them.
            stream.imbue(std::locale::classic());
            if (!number.empty() && stream >> kind && stream.peek() == EOF && std::to_string(kind) == number)
                return;
        }
        Fail("log record", "an error record of an unknown form: " + Quoted(text));
    }
};

} // namespace

std::uint8_t InputReader::Byte()
{
    // Past the end the position stays put, so position_ never exceeds size_ and repeated reads go
    // on giving zero.
    return Empty() ? 0 : data_[position_++];
}

std::uint64_t InputReader::Word()
{
    // When the input ends inside the word, the missing high bytes are zero: a single remaining
    // byte 0x05 gives 5.
    std::uint64_t word = 0;
    for (int i = 0; i < 8; ++i)
        word |= std::uint64_t{Byte()} << (8 * i);
    return word;
}

std::string InputReader::Bytes(std::size_t maxLength)
{
    // The length byte must be read before the remaining size is computed, since reading it moves
    // the position. For the bytes 9, 'a', 'b' and a maximum of 4, `wanted` is 4, two bytes remain,
    // and the text is "ab". Advancing by the cut length keeps the position within the input.
    const std::size_t wanted = std::min<std::size_t>(Byte(), maxLength);
    const std::size_t length = std::min(wanted, size_ - std::min(position_, size_));
    std::string text(reinterpret_cast<const char*>(data_) + std::min(position_, size_), length);
    position_ += length;
    return text;
}

std::string InputReader::LongText()
{
    const std::uint8_t length = Byte();
    const std::size_t available = size_ - std::min(position_, size_);
    const char* here = reinterpret_cast<const char*>(data_) + std::min(position_, size_);
    // Lengths 0 to 253 are taken literally and cut at the end of the input. This branch and the
    // next leave longTextTaken_ alone, as their texts cannot outgrow the input.
    if (length < 254) {
        const std::size_t taken = std::min<std::size_t>(length, available);
        position_ += taken;
        return std::string(here, taken);
    }
    if (length == 254) {
        position_ += available;
        return std::string(here, available);
    }
    // Drawing the exponent first and the length second is what favours no magnitude: an exponent
    // of 10 gives 1 to 1024 characters, an exponent of 0 exactly one. The + 1 makes the upper
    // bound itself reachable.
    const int bits = Byte() % ((longTextTaken_ ? kLaterLongTextBits : kLongTextBits) + 1);
    longTextTaken_ = true;
    const std::size_t total = 1 + (Word() % (std::uint64_t{1} << bits));
    std::string piece = Bytes(16);
    // An empty piece would never lengthen the text and the loop below would not end.
    if (piece.empty())
        piece = "9";
    std::string text;
    text.reserve(total);
    // The last copy is clipped so that the length is exact: the piece "ab" and a total of 5 give
    // "ababa".
    while (text.size() < total)
        text.append(piece, 0, std::min(piece.size(), total - text.size()));
    return text;
}

// The order of the reads is the input format: moving, adding or removing one changes what saved
// inputs decode to. An exhausted input gives scale -20, the first entry of each list, regional
// settings on, no markers or preparsed values, and locale 0.
Settings ReadSettings(InputReader& input)
{
    Settings settings;
    // Maps a byte to -20 through 20: 0 gives -20, 20 gives 0, and 61 wraps around to 0 again.
    settings.scale = static_cast<std::int32_t>(input.Byte() % 41) - 20;
    settings.point = ShortText(input, kPoints);
    settings.pattern = Pick(kPatterns, input.Byte());
    settings.separator = ShortText(input, kSeparators);
    settings.regional = (input.Byte() % 4) == 0;
    settings.prefix = input.Bytes(6);
    settings.suffix = input.Bytes(6);
    const std::size_t markers = input.Byte() % 4;
    for (std::size_t i = 0; i < markers; ++i) {
        // Read in a statement of its own because the order in which function arguments are
        // evaluated is unspecified. Two reads inside one emplace_back could swap value and text
        // between compilers. The preparsed loop does the same with text first.
        Property value = ReadValue(input, false);
        settings.markers.emplace_back(std::move(value), input.Bytes(8));
    }
    const std::size_t preparsed = input.Byte() % 4;
    for (std::size_t i = 0; i < preparsed; ++i) {
        std::string text = input.Bytes(8);
        settings.preparsed.emplace_back(std::move(text), ReadValue(input, false));
    }
    // Reduced to a valid index here, which the at() calls on Locales() rely on.
    settings.locale = input.Byte() % Locales().size();
    return settings;
}

// The number of case labels sets the weights: out of twelve, three go to Int64, three to String
// and two to Double, while Time and Guid share the one left to the default branch. `longText`
// affects strings only.
Property ReadValue(InputReader& input, bool longText)
{
    switch (input.Byte() % 12) {
    case 0:
        return Property();
    case 1:
        return Property(input.Flag());
    case 2:
    case 3: {
        const std::uint8_t selector = input.Byte();
        // A quarter of the selectors choose a listed value. The rest take eight raw bytes as the
        // bit pattern, which reaches subnormals, infinities and NaNs with any payload.
        if (selector < 0x40)
            return Property(Pick(kDoubles, selector));
        return Property(std::bit_cast<double>(input.Word()));
    }
    case 4:
    case 5:
    case 6: {
        const std::uint8_t selector = input.Byte();
        if (selector < 0x40)
            return Property(Pick(kInt64s, selector));
        return Property(static_cast<std::int64_t>(input.Word()));
    }
    case 7:
    case 8:
    case 9:
        return Property(longText ? input.LongText() : input.Bytes(16));
    case 10: {
        const std::string bytes = input.Bytes(8);
        return Property(Quillon::Core::Binary{std::vector<std::uint8_t>(bytes.begin(), bytes.end())});
    }
    default:
        if (input.Flag())
            return Property(Quillon::Core::Time{static_cast<std::int64_t>(input.Word())});
        return Property(Quillon::Core::Guid{});
    }
}

PropertyTypes ReadKind(InputReader& input)
{
    // Three quarters of the selectors give a handled kind: 9 leaves 1 modulo 8 and 0 modulo 3, so
    // it means Double. A selector such as 7 reads a second byte instead and gives a number from
    // -128 to 127, which need not name any enumerator.
    const std::uint8_t selector = input.Byte();
    if (selector % 8 < 6) {
        static const PropertyTypes kHandled[] = {PropertyTypes::Double, PropertyTypes::Int64, PropertyTypes::String};
        return kHandled[selector % 3];
    }
    return static_cast<PropertyTypes>(static_cast<int>(input.Byte()) - 128);
}

std::size_t LocaleCount()
{
    return Locales().size();
}

bool ReferenceModels(std::size_t index)
{
    return Locales().at(index).modeled;
}

const std::locale* ReferenceLocale(std::size_t index)
{
    const FuzzLocale& locale = Locales().at(index);
    // Points into the list held by Locales(), so the caller must not delete it and it stays valid
    // for the rest of the run.
    return locale.reference ? &*locale.reference : nullptr;
}

void InstallLocale(std::size_t index)
{
    const FuzzLocale& locale = Locales().at(index);
    // Installing a named locale also sets the whole C locale, LC_NUMERIC included, so the separate
    // numeric locale has to be set afterwards or it would be overwritten.
    std::locale::global(locale.global);
    if (!locale.cNumeric.empty())
        std::setlocale(LC_NUMERIC, locale.cNumeric.c_str());
}

// Copies the settings of the given formatter into the base class. The call counter starts at zero
// for each object.
DecoratedFormatter::DecoratedFormatter(const UIValueFormatter& settings, std::string prefix, std::string suffix)
    : UIValueFormatter(settings), prefix_(std::move(prefix)), suffix_(std::move(suffix))
{
}

std::string DecoratedFormatter::DoPrefix(const std::string& text) const
{
    ++calls_;
    return prefix_ + UIValueFormatter::DoPrefix(text);
}

// A text that lacks the prefix passes through unchanged, and at most one copy is removed: with the
// prefix "ab", both "ab12" and "12" give "12". UndoSuffix treats the suffix the same way.
std::string DecoratedFormatter::UndoPrefix(const std::string& text) const
{
    ++calls_;
    const std::string undone = UIValueFormatter::UndoPrefix(text);
    return StartsWith(undone, prefix_) ? undone.substr(prefix_.size()) : undone;
}

std::string DecoratedFormatter::DoSuffix(const std::string& text) const
{
    ++calls_;
    return UIValueFormatter::DoSuffix(text) + suffix_;
}

std::string DecoratedFormatter::UndoSuffix(const std::string& text) const
{
    ++calls_;
    const std::string undone = UIValueFormatter::UndoSuffix(text);
    return EndsWith(undone, suffix_) ? undone.substr(0, undone.size() - suffix_.size()) : undone;
}

// This override and the three after it add nothing but the count, so that TransformCalls covers
// all eight transforms and stays at zero only if none of them ran.
std::string DecoratedFormatter::DoSeparator(const std::string& text) const
{
    ++calls_;
    return UIValueFormatter::DoSeparator(text);
}

std::string DecoratedFormatter::UndoSeparator(const std::string& text) const
{
    ++calls_;
    return UIValueFormatter::UndoSeparator(text);
}

std::string DecoratedFormatter::DoScale(const std::string& text, PropertyTypes kind) const
{
    ++calls_;
    return UIValueFormatter::DoScale(text, kind);
}

std::string DecoratedFormatter::UndoScale(const std::string& text, PropertyTypes kind) const
{
    ++calls_;
    return UIValueFormatter::UndoScale(text, kind);
}

// Members are initialised in the order the struct declares them, not the order written here.
// `bare` has to stay declared ahead of `decorated`, which copies it.
Formatters::Formatters(const Settings& settings)
    : fuzzed(Configure(settings, true))
    , reference(ConfigureReference(settings))
    , bare(Configure(settings, false))
    , decorated(bare, settings.prefix, settings.suffix)
    , bitrate(Quillon::Gui::CreateBitrateUIValueFormatter())
    , sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter())
{
}

// Writes through stdio and not glog, so RecordChecker can call it while glog is delivering a
// record. The flush comes first because abort is not required to flush open streams.
void Fail(const std::string& what, const std::string& detail)
{
    std::fprintf(stderr, "\n*** property failed: %s\n    %s\n", what.c_str(), detail.c_str());
    std::fflush(stderr);
    std::abort();
}

// The order of the arguments matters only for the report, where the first is named as the expected
// outcome.
void ExpectSame(const char* what, const Outcome& expected, const Outcome& actual)
{
    if (!Same(expected, actual))
        Fail(what, "expected " + Describe(expected) + ", got " + Describe(actual));
}

// Uses whatever locale the caller installed. The formatters are created afresh for each value, so
// switching them to regional settings at the end leaves no trace in later checks.
void CheckInt64RoundTrip(const Settings& settings, std::int64_t value)
{
    std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    std::unique_ptr<UIValueFormatter> sampleRate(Quillon::Gui::CreateSampleRateUIValueFormatter());
    UIValueFormatter plain;
    ExpectInt64Back("Int64 round trip, bit-rate preset", *bitrate, value);
    ExpectInt64Back("Int64 round trip, sample-rate preset", *sampleRate, value);
    ExpectInt64Back("Int64 round trip, default formatter", plain, value);
    ExpectInt64Back("Int64 round trip, bit-rate preset with prefix and suffix",
                    DecoratedFormatter(*bitrate, settings.prefix, settings.suffix), value);
    ExpectInt64Back("Int64 round trip, sample-rate preset with prefix and suffix",
                    DecoratedFormatter(*sampleRate, settings.prefix, settings.suffix), value);

    // Any scale with a point of one or two characters, or none (which means
    // the locale's mark), grouped by separators that cannot be taken for
    // part of a number.
    static const std::pair<std::string, std::string> kGroupings[] = {
        {"(.+)", ""},
        {R"(\d{1,3}(?=(?:\d{3})*$))", " "},
        {R"(\d{1,3}(?=(?:\d{3})*$))", ","},
        {R"(\d{1,3}(?=(\d{3})*$))", "'"},
        {R"(\d{1,2}(?=(?:\d{2})+$))", "\xc2\xa0"},
    };
    // Only the length of the decoded separator chooses the grouping, since its content could be
    // ambiguous: a length of 7 would give 7 % 5 = 2, the "," grouping. The point is chosen by
    // length in the same way, from a local kPoints that hides the list of that name above.
    const auto& grouping = kGroupings[settings.separator.size() % std::size(kGroupings)];
    static const std::string kPoints[] = {".", ",", "'", " ", ". ", ",,"};
    const std::string point = settings.point.empty() ? "" : kPoints[settings.point.size() % std::size(kPoints)];
    UIValueFormatter scaled;
    scaled.SetScale(settings.scale, point);
    scaled.SetSeparator(grouping.first, grouping.second);
    // A point that shares a character with the separator is the caller's
    // own ambiguity: removing the separator takes the point with it. No
    // point means the locale's decimal mark.
    const std::string shownPoint =
        point.empty() ? std::string(1, std::use_facet<std::numpunct<char>>(std::locale()).decimal_point()) : point;
    // find_first_of looks for any single character of the separator: the point ". " is skipped
    // with the separator " " because they share the space. The may-fail test gets the point as
    // configured, so an empty one, meaning the locale's mark, is never excused.
    if (grouping.second.empty() || shownPoint.find_first_of(grouping.second) == std::string::npos)
        ExpectInt64Back("Int64 round trip, any scale", scaled, value, MayFailToReadBack(settings.scale, point));

    // Has to follow the checks above, which need the same objects with regional settings off.
    bitrate->UseRegionalSettings(true);
    sampleRate->UseRegionalSettings(true);
    plain.UseRegionalSettings(true);
    ExpectInt64Back("Int64 round trip, bit-rate preset, regional settings", *bitrate, value);
    ExpectInt64Back("Int64 round trip, sample-rate preset, regional settings", *sampleRate, value);
    ExpectInt64Back("Int64 round trip, default formatter, regional settings", plain, value);
}

void CheckDoubleRoundTrip(double value)
{
    // Regional settings write seventeen significant digits, enough to read
    // every double back exactly; a NaN keeps its sign, not its payload.
    UIValueFormatter regional;
    regional.UseRegionalSettings(true);
    // If formatting gives no text, the parse below still runs, but the verdict further down tests
    // the kind of `shown` as well, so its result cannot hide that.
    const Outcome shown = Run("Double round trip", [&] { return regional.FormatValue(Property(value)); });
    const Outcome back = Run("Double round trip", [&] { return regional.Parse(shown.text, PropertyTypes::Double); });
    // Comparing bits and not values tells -0.0 from 0.0, which compare equal. NaNs need their own
    // branch because a NaN is unequal even to itself.
    const bool same =
        back.kind == Outcome::Kind::Value && back.value.Type() == PropertyTypes::Double &&
        (std::isnan(value)
             ? std::isnan(back.value.GetDouble()) && std::signbit(back.value.GetDouble()) == std::signbit(value)
             : std::bit_cast<std::uint64_t>(back.value.GetDouble()) == std::bit_cast<std::uint64_t>(value));
    if (shown.kind != Outcome::Kind::Text || !same)
        Fail("Double round trip, regional settings",
             Describe(Property(value)) + " shows as " + Describe(shown) + " and reads back as " + Describe(back));

    // The bit-rate preset divides by a thousand on the way out and multiplies
    // on the way in, keeping six significant digits each time, subnormal
    // quotients included.
    if (!std::isfinite(value) || value == 0)
        return;
    // Zero, infinities and NaN have returned already, because the relative bound below means
    // nothing for them.
    std::unique_ptr<UIValueFormatter> bitrate(Quillon::Gui::CreateBitrateUIValueFormatter());
    const Outcome scaledShown =
        Run("Double through the bit-rate preset", [&] { return bitrate->FormatValue(Property(value)); });
    const Outcome scaledBack = Run("Double through the bit-rate preset",
                                   [&] { return bitrate->Parse(scaledShown.text, PropertyTypes::Double); });
    // Rounding to six digits is off by at most 5e-6 of the value, so two roundings come to about
    // 1e-5, half the bound. For 128000 the bound allows a difference of 2.56. Writing the test as
    // a negated <= makes a NaN read back count as a failure.
    if (scaledShown.kind != Outcome::Kind::Text || scaledBack.kind != Outcome::Kind::Value ||
        scaledBack.value.Type() != PropertyTypes::Double ||
        !(std::fabs(scaledBack.value.GetDouble() - value) <= 2e-5 * std::fabs(value)))
        Fail("Double through the bit-rate preset", Describe(Property(value)) + " shows as " + Describe(scaledShown) +
                                                       " and reads back as " + Describe(scaledBack));
}

// Changes the global locale and leaves the classic one installed, not the one found on entry, so a
// caller that needs the settings' locale afterwards must install it again. Kinds other than Int64
// and Double get no check.
void CheckRoundTrips(const Settings& settings, const Property& value)
{
    // Under the decoded locale where round trips hold there, else the
    // classic one.
    InstallLocale(RoundTripsHoldUnder(settings.locale) ? settings.locale : 0);
    if (value.Type() == PropertyTypes::Int64)
        CheckInt64RoundTrip(settings, value.GetInt64());
    if (value.Type() == PropertyTypes::Double)
        CheckDoubleRoundTrip(value.GetDouble());
    InstallLocale(0);
}

// Call it once only: glog aborts when it is initialised a second time.
void InitializeHarness()
{
    // Static because glog keeps the pointer handed to AddLogSink and uses it for every later
    // record, long after this function has returned.
    static RecordChecker checker;
    google::InitGoogleLogging("guiint-fuzz");
    // An empty destination turns off the log file of that severity. With the stderr threshold at
    // fatal, lesser records reach the sink alone and do not flood the fuzzer's output.
    for (int severity = google::GLOG_INFO; severity < google::NUM_SEVERITIES; ++severity)
        google::SetLogDestination(severity, "");
    FLAGS_logtostderr = false;
    FLAGS_stderrthreshold = google::GLOG_FATAL;
    google::AddLogSink(&checker);
}

} // namespace fuzzing
