// Parse's one-pass reading of a typed Int64 against the stages it stands in
// for: UndoSeparator, UndoScale and the conversion, one after the other.

#include "testing/Locales.h"
#include "detail/Call.h"
#include "detail/NumberReading.h"
#include "detail/Scale.h"
#include "detail/Separator.h"
#include "detail/TextForms.h"
#include "TestCall.h"
#include "testing/Outcome.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Quillon::Gui::detail {
namespace {

using testsupport::NumberLocales;

// Texts as a control shows them and as a user types them: shown values with
// the separator between digit triples or anywhere, and random strings of
// digits, signs, marks, blanks and the separator's characters.
std::vector<std::string> TypedTexts(const NumberLocale& numbers, const std::string& separator, std::mt19937_64& random)
{
    const LocaleMarks& marks = numbers.Marks();
    const std::string alphabet = std::string("0123456789-+ e") + marks.decimalMark + marks.digitGroupMark + separator;
    std::vector<std::string> texts = {"", separator, separator + "1" + separator, "-" + separator + "5",
                                      "1" + separator + "234" + separator + "567"};
    for (int i = 0; i < 160; ++i) {
        std::string text;
        if (i % 2 == 0) {
            const auto value = static_cast<std::int64_t>(random() >> (random() % 64)) * (i % 4 == 0 ? -1 : 1);
            text = ScaleText(StreamForm(value, numbers), PropertyTypes::Int64,
                             TestCall(static_cast<std::int32_t>(i % 5), "."));
            for (std::size_t n = random() % 3; n > 0 && !separator.empty(); --n)
                text.insert(random() % (text.size() + 1), separator);
        } else {
            for (std::size_t length = random() % 10; length > 0; --length)
                text.push_back(alphabet[random() % alphabet.size()]);
        }
        texts.push_back(std::move(text));
    }
    return texts;
}

TEST(ReadScaledInt64, TypedTextEqualsTheStagedParse)
{
    std::mt19937_64 random(44100);
    for (const auto& [name, locale] : NumberLocales()) {
        const testsupport::GlobalLocaleGuard global(locale);
        const TestCall view(0);
        const NumberLocale& numbers = view.Numbers();
        // One-character separators the reader passes over, those it leaves
        // to the stages (a digit, the locale's marks), and longer ones.
        const std::string separators[] = {"",
                                          " ",
                                          "'",
                                          "x",
                                          "1",
                                          std::string(1, numbers.Marks().decimalMark),
                                          std::string(1, numbers.Marks().digitGroupMark),
                                          "ab",
                                          "  "};
        for (const std::string& separator : separators) {
            for (const std::string& text : TypedTexts(numbers, separator, random)) {
                for (const std::int32_t scale : {-1, 0, 3}) {
                    for (const std::string point : {"", ".", ","}) {
                        const TestCall call(scale, point, "(.+)", separator);
                        const auto staged = testsupport::Capture([&] {
                            const std::string removed = RemoveSeparator(text, separator);
                            return Core::Property(ReadInt64(UnscaleText(removed, PropertyTypes::Int64, call), numbers));
                        });
                        const auto onePass = testsupport::Capture(
                            [&] { return Core::Property(ReadScaledInt64(SeparatedText(text, call), call)); });
                        EXPECT_TRUE(testsupport::Same(onePass, staged))
                            << testsupport::Describe(onePass) << " against " << testsupport::Describe(staged) << " for "
                            << testsupport::Quoted(text) << " without " << testsupport::Quoted(separator)
                            << " at scale " << scale << " with point " << testsupport::Quoted(point) << " under "
                            << name;
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace Quillon::Gui::detail
