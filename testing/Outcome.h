#pragma once

// How tests, fuzz targets and benchmarks show and compare what a call of the
// formatter gave: a text, a value, or one of the exceptions it may let
// through.

#include <Quillon/Core/Property.h>

#include <boost/lexical_cast.hpp>

#include <cstddef>
#include <exception>
#include <new>
#include <regex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace testsupport {

// A text in double quotes, with tab, line feed, vertical tab, form feed and
// carriage return written \t \n \v \f \r and '"', '\' and every other byte
// outside printable ASCII as \xHH, so that any text shows on one line. Texts longer
// than `shown` bytes are cut there and their length is added.
std::string Quoted(std::string_view text, std::size_t shown = 160);

// The kind and the value: "Int64 128500", "Double 0.10000000000000001 (bits
// 0x3fb999999999999a)", "String \"abc\"", "kind 7".
std::string Describe(const Quillon::Core::Property& value);

// Same kind and same value; doubles compare bit for bit (so -0 differs from
// 0 and NaNs compare by their bits). Values of other kinds compare with the
// Property's own operator==.
bool SameValue(const Quillon::Core::Property& a, const Quillon::Core::Property& b);
// Like SameValue, but a NaN equals every NaN of the same sign, whatever its
// payload.
bool SameNumber(const Quillon::Core::Property& a, const Quillon::Core::Property& b);

struct Outcome {
    enum class Kind { Text, Value, BadLexicalCast, RegexError, BadAlloc, OtherException };
    Kind kind = Kind::Text;
    std::string text;
    Quillon::Core::Property value;
    int regexCode = 0;
    std::string exceptionType; // OtherException: the dynamic type and what()

    bool Threw() const { return kind != Kind::Text && kind != Kind::Value; }
    bool IsComplexityError() const
    {
        return kind == Kind::RegexError && regexCode == static_cast<int>(std::regex_constants::error_complexity);
    }
};

bool Same(const Outcome& a, const Outcome& b);
// "text \"128.5\"", "value Int64 128500", "boost::bad_lexical_cast",
// "std::regex_error code 3", ...
std::string Describe(const Outcome& outcome);

// Runs `call` (returning a text or a Property) and records what it gave.
template <typename Call>
Outcome Capture(Call&& call)
{
    Outcome outcome;
    try {
        auto result = call();
        if constexpr (std::is_same_v<decltype(result), std::string>) {
            outcome.kind = Outcome::Kind::Text;
            outcome.text = std::move(result);
        } else {
            outcome.kind = Outcome::Kind::Value;
            outcome.value = std::move(result);
        }
    } catch (const boost::bad_lexical_cast&) {
        outcome.kind = Outcome::Kind::BadLexicalCast;
    } catch (const std::regex_error& error) {
        outcome.kind = Outcome::Kind::RegexError;
        outcome.regexCode = static_cast<int>(error.code());
    } catch (const std::bad_alloc&) {
        outcome.kind = Outcome::Kind::BadAlloc;
    } catch (const std::exception& error) {
        outcome.kind = Outcome::Kind::OtherException;
        outcome.exceptionType = std::string(typeid(error).name()) + ": " + error.what();
    } catch (...) {
        outcome.kind = Outcome::Kind::OtherException;
        outcome.exceptionType = "a type not derived from std::exception";
    }
    return outcome;
}

// Describe(Capture(call)): for comparing outcomes as texts.
template <typename Call>
std::string DescribeOutcome(Call&& call)
{
    return Describe(Capture(std::forward<Call>(call)));
}

} // namespace testsupport
