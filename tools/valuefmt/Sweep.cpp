/*
 * Writes a sweep report as one JSON object: the configuration, an entry for each locale with its
 * three tallies, then the totals, the time and the exit status. The text is streamed piece by
 * piece with hand-placed commas and braces, so a new field must bring its own separator. Strings
 * from the report pass through JsonString, which keeps the output valid even when a shown text is
 * not UTF-8; Hex preserves the bytes that this loses.
 */
#include "Sweep.h"

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>

namespace Valuefmt {
namespace {

using Quillon::Gui::Sweep::KindName;
using Quillon::Gui::Sweep::Report;
using Quillon::Gui::Sweep::Tally;
using Quillon::Gui::Sweep::Totals;
using Quillon::Gui::Sweep::detail::AppendHexByte;
using Quillon::Gui::Sweep::detail::Utf8Length;

// Separates the bytes with single spaces: "105" gives "31 30 35", and an empty text stays empty.
std::string Hex(const std::string& text)
{
    std::string hex;
    for (const char c : text) {
        if (!hex.empty())
            hex += ' ';
        AppendHexByte(hex, c);
    }
    return hex;
}

// Walks the text one UTF-8 sequence at a time and goes by size, so an embedded zero byte is
// escaped rather than ending the string.
std::string JsonString(const std::string& text)
{
    std::string json = "\"";
    for (std::size_t at = 0; at < text.size();) {
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = Utf8Length(text, at);
        // Length 0 means no valid sequence starts here. One byte is replaced and skipped, since
        // adding a length of 0 would loop forever.
        if (length == 0) {
            json += "\\ufffd";
            ++at;
            continue;
        }
        if (byte == '"' || byte == '\\') {
            json += '\\';
            json += static_cast<char>(byte);
        } else if (byte == '\n') {
            json += "\\n";
        } else if (byte == '\t') {
            json += "\\t";
        } else if (byte == '\r') {
            json += "\\r";
        } else if (byte < 0x20 || byte == 0x7f) {
            json += "\\u00";
            AppendHexByte(json, static_cast<char>(byte));
        } else {
            json.append(text, at, length);
        }
        at += length;
    }
    return json + '"';
}

} // namespace

// Numbers go through the stream's own formatting, so `out` needs a locale with '.' as decimal mark
// and no digit grouping.
void PrintSweepJson(std::ostream& out, const Report& report, const SweepRun& run)
{
    const Totals totals = report.Sum();
    const auto tally = [&](const Tally& t, bool bytes) {
        out << "{\"count\": " << t.count << ", \"reason\": " << (t.reason.empty() ? "null" : JsonString(t.reason))
            << ", \"examples\": [";
        for (std::size_t i = 0; i < t.examples.size(); ++i) {
            const auto& example = t.examples[i];
            out << (i == 0 ? "" : ", ") << "{\"value\": " << JsonString(example.value)
                << ", \"shown\": " << JsonString(example.shown);
            // The shown text alone would hide which bytes were invalid, as JsonString replaces
            // them.
            if (bytes)
                out << ", \"shown_bytes\": " << JsonString(Hex(example.shown));
            out << ", \"read_back\": " << JsonString(example.readBack) << '}';
        }
        out << "]}";
    };
    out << "{\n  \"configuration\": " << JsonString(run.configuration) << ",\n";
    out << "  \"kind\": " << JsonString(KindName(report.kind)) << ",\n";
    out << "  \"c_locale\": " << (report.cLocale ? JsonString(*report.cLocale) : "null") << ",\n";
    out << "  \"values_per_locale\": " << report.valuesPerLocale << ",\n";
    out << "  \"locales\": [";
    bool first = true;
    for (const auto& result : report.locales) {
        out << (first ? "\n" : ",\n") << "    {\"name\": " << JsonString(result.name)
            << ", \"loaded\": " << (result.loaded ? "true" : "false");
        first = false;
        // A locale that did not load has just its name and "loaded": false, so readers must test
        // that first.
        if (result.loaded) {
            out << ", \"decimal_mark\": " << JsonString(result.decimalMark)
                << ", \"group_separator\": " << JsonString(result.groupSeparator)
                << ", \"grouping\": " << JsonString(result.grouping)
                << ", \"c_decimal_mark\": " << JsonString(result.cDecimalMark)
                << ", \"codeset\": " << (result.codeset.empty() ? "null" : JsonString(result.codeset))
                << ",\n     \"values\": " << result.values << ", \"read_back\": " << result.readBack
                << ",\n     \"loud\": ";
            tally(result.loud, false);
            out << ",\n     \"changed\": ";
            tally(result.changed, false);
            out << ",\n     \"invalid\": ";
            tally(result.invalid, true);
        }
        out << '}';
    }
    out << "\n  ],\n";
    out << "  \"totals\": {\"locales\": " << totals.locales << ", \"not_loaded\": " << totals.unloaded
        << ", \"values\": " << totals.values << ", \"read_back\": " << totals.readBack << ", \"loud\": " << totals.loud
        << ", \"changed\": " << totals.changed << ", \"invalid\": " << totals.invalid << "},\n";
    // Rounds to milliseconds: 1.23456 becomes 1234.56, then 1235, then 1.235.
    out << "  \"seconds\": " << std::round(run.seconds * 1000) / 1000 << ",\n";
    out << "  \"exit_status\": " << report.Status() << "\n}\n";
}

} // namespace Valuefmt
