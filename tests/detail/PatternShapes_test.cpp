// The digit pattern shapes the separator stage recognises in a pattern, and
// the join it does for them without the regex engine, against the engine's
// own search loop.

#include "testing/Locales.h"
#include "testing/StraightforwardFormatter.h"
#include "detail/PatternShapes.h"
#include "detail/Call.h"
#include "detail/Separator.h"
#include "detail/StageText.h"
#include "detail/TextForms.h"
#include "TestCall.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <locale>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace Quillon::Gui::detail {
namespace {

using testsupport::NumberLocales;

// Patterns the recogniser takes: groups counted from the right in their
// spellings, other group sizes, "+", the Indian 3;2 shape, groups at every
// run of digits, "[0-9]" (ASCII digits, whatever the locale), a lead that is
// not a group's size, and assertions alone.
const char* const kRecognised[] = {
    R"(\d{1,3}(?=(\d{3})*$))",
    R"(\d{1,3}(?=(\d\d\d)*$))",
    R"((\d{1,3})(?=(?:\d{3})*$))",
    R"((?:(\d{1,3}))(?=(?:\d{2}\d)*$))",
    R"([0-9]{1,3}(?=(?:[0-9]{3})*$))",
    R"([[:digit:]]{1,3}(?=(?:[[:digit:]]{3})*$))",
    R"([\d]{1,3}(?=(?:[\d]{3})*$))",
    R"(\d{1,2}(?=(?:\d{2})*$))",
    R"(\d{1,4}(?=(\d{4})*$))",
    R"(\d(?=(\d)*$))",
    R"(\d{1,3}(?=(\d{3})+$))",
    R"(\d{1,3}(?=(?:\d{3})*(?!\d)))",
    R"([0-9]{1,3}(?=([0-9]{3})+(?![0-9])))",
    R"(\d{1,2}(?=(?:\d{2})*\d{3}$)|\d{1,3}$)",
    R"(\d{1,2}(?=(\d\d)*\d\d\d$)|\d{3}$)",
    R"(\d{1,2}(?=(\d{2})*\d{3}(?!\d))|\d{1,3}(?!\d))",
    R"(\d{2,3}(?=(\d{3})*$))",
    R"(\d{1,3}(?=\d{3}$))",
    R"(\d{1,3}$)",
    R"(\d{3})",
    R"(\d\d|\d)",
    R"(\B(?=(\d{3})+(?!\d)))",
    R"(\b(?=(?:\d{3})*$))",
    R"(\B)",
};

// Patterns like them that the engine runs: lazy or open counts, other
// assertions, digit classes mixed, anything after the shape, invalid ones.
const char* const kNotRecognised[] = {
    R"(\d{1,3}?(?=(\d{3})*$))",
    R"(\d{1,3}(?=(\d{3})*?$))",
    R"(\d{1,3}(?=(\d{3})*\b))",
    R"(\d{1,3}(?=([0-9]{3})*$))",
    R"(\d{1,3}(?=(?:\d{3}){0,}$))",
    R"((\d{1,3})+)",
    R"(\d{3,1})",
    R"(\d{1,3}(?=(\d{3})*$)x)",
    R"(\d{1,3}(?=(\d{3})*$)|\d|\d)",
    R"(\d{1,3}(?=(\d{3})*$)",
    R"(\d+(?=(\d{3})*$))",
    R"(\d{0,3}(?=(\d{3})*$))",
    R"(\d{1,65})",
    R"(\d?\d{1,3})",
    R"((?=\d{3}$)\d)",
    R"(\B\d)",
    R"(\D{1,3}(?=(\D{3})*$))",
    R"(\d{1,3}(?=(\d{3})*$)|)",
};

TEST(RecognisePatternShape, TakesTheShapesAndLeavesTheRest)
{
    for (const char* pattern : kRecognised)
        EXPECT_NE(RecognisePatternShape(pattern), nullptr) << pattern;
    for (const char* pattern : kNotRecognised)
        EXPECT_EQ(RecognisePatternShape(pattern), nullptr) << pattern;
}

// A ctype in which 'a' is a digit: "\d" takes it, "[0-9]" does not.
std::locale LetterADigitLocale()
{
    static const std::vector<std::ctype_base::mask> table = [] {
        std::vector<std::ctype_base::mask> masks(std::ctype<char>::classic_table(),
                                                 std::ctype<char>::classic_table() + std::ctype<char>::table_size);
        masks[static_cast<unsigned char>('a')] |= std::ctype_base::digit;
        return masks;
    }();
    return std::locale(std::locale::classic(), new std::ctype<char>(table.data()));
}

// Texts of digits, signs, marks, letters and blanks, mostly digits, from
// empty to a few hundred characters; runs of every length and position.
std::vector<std::string> ShapeTexts(std::mt19937_64& random)
{
    const std::string others = std::string("-+.,eE ab_x\n\xC2\xA0\xB2") + '\0';
    std::vector<std::string> texts = {"",
                                      "1",
                                      "12",
                                      "123",
                                      "1234",
                                      "12345",
                                      "123456",
                                      "1234567",
                                      "-1234567",
                                      "1234.5678",
                                      "1a234",
                                      "a1234567a",
                                      "12 345 678",
                                      "x\n123456",
                                      "123456\n",
                                      "1234567890",
                                      "1e+308",
                                      "-0.000123",
                                      "\xB2\xB2"
                                      "123"};
    for (int i = 0; i < 300; ++i) {
        std::string text;
        const std::size_t length = random() % 8 == 0 ? random() % 400 : random() % 24;
        const unsigned digitShare = static_cast<unsigned>(random() % 100);
        for (std::size_t k = 0; k < length; ++k)
            text.push_back(random() % 100 < digitShare ? static_cast<char>('0' + random() % 10)
                                                       : others[random() % others.size()]);
        texts.push_back(std::move(text));
    }
    return texts;
}

// Each recognised shape gives what the engine's search loop gives (the
// straightforward formatter's, with one expression compiled for each locale),
// on String texts and on the number texts of the Int64 and Double stages,
// under every test locale and one in which a letter is a digit.
TEST(SeparateMatches, RecognisedShapesEqualTheEngine)
{
    std::mt19937_64 random(2205);
    std::vector<testsupport::NamedLocale> locales = NumberLocales();
    locales.push_back({"'a' a digit", LetterADigitLocale()});
    const std::vector<std::string> texts = ShapeTexts(random);
    for (const testsupport::NamedLocale& named : locales) {
        // A plain reference, not a structured binding: clang 14 cannot capture
        // one in the lambda below.
        const std::string& name = named.name;
        const testsupport::GlobalLocaleGuard global(named.locale);
        const TestCall view(0);
        const NumberLocale& numbers = view.Numbers();
        std::vector<std::string> numberTexts;
        for (const std::int64_t value : {std::int64_t{0}, std::int64_t{7}, std::int64_t{44100}, std::int64_t{-1234567},
                                         std::int64_t{9223372036854775807}, std::int64_t{-9223372036854775807} - 1})
            numberTexts.push_back(StreamForm(value, numbers));
        for (const double value : {0.0, 44100.0, -1234567.0, 1234.5678, 1e300, -0.0001234})
            numberTexts.push_back(StreamForm(value, numbers));
        for (const std::string pattern : kRecognised) {
            ASSERT_NE(RecognisePatternShape(pattern), nullptr) << pattern;
            for (const std::string separator : {"", ",", " ", "::", "1"}) {
                testsupport::StraightforwardFormatter settings;
                settings.SetSeparator(pattern, separator);
                const testsupport::PrecompiledFormatter engine(settings);
                const TestCall call(0, {}, pattern, separator);
                const auto expectEngine = [&](auto& stageText, const std::string& text) {
                    EXPECT_EQ(SeparateMatches(stageText, call), engine.DoSeparator(text))
                        << testing::PrintToString(text) << " with \"" << separator << "\" under " << pattern << " and "
                        << name;
                };
                for (const std::string& text : texts) {
                    BorrowedText borrowed(text);
                    expectEngine(borrowed, text);
                }
                for (const std::string& text : numberTexts) {
                    BorrowedText borrowed(text);
                    expectEngine(borrowed, text);
                }
                // The Int64 stage's own text, which knows where its digits start.
                StageText written;
                StreamForm(std::int64_t{-1234567890}, numbers, written);
                const std::string text(written.View());
                expectEngine(written, text);
            }
        }
    }
}

} // namespace
} // namespace Quillon::Gui::detail
