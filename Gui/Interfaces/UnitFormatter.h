#pragma once

#include <Gui/Interfaces/UIValueFormatter.h>

#include <string>
#include <string_view>
#include <utility>

namespace Quillon::Gui {

/// A formatter that shows a unit behind the number, such as " dB", " MB" or
/// " kbit/s", and takes it off again when reading.
///
/// Header-only: it is compiled into the application, which is where a
/// derived formatter belongs, and adds nothing to the library's binary
/// interface. All other settings (scale, digit groups, markers, preparsed
/// texts) are those of the formatter it is made from, so it composes with a
/// preset:
///
///     std::unique_ptr<UIValueFormatter> preset(CreateBitrateUIValueFormatter());
///     UnitFormatter bitrate(*preset, " kbit/s");   // 128500 shows as "128.5 kbit/s"
///
/// Reading is tolerant of the blanks a user types: "128.5 kbit/s",
/// "128.5kbit/s", " 128.5  kbit/s " and "128.5" all read as 128500. The unit
/// itself must match byte for byte ("MB" is not "mb"). An empty text stays
/// empty both ways, so that an empty field shows no unit and reads as the
/// formatter it is made from reads "". Like every
/// transform, the unit is neither shown nor removed while regional settings
/// are on, and a marker text or a preparsed text is taken as it is.
class UnitFormatter : public UIValueFormatter {
public:
    /// The default settings with `unit` behind every shown number.
    explicit UnitFormatter(std::string unit) : unit_(std::move(unit)) {}
    /// The settings and lists of `settings` (a preset, for example) with
    /// `unit` behind every shown number.
    UnitFormatter(const UIValueFormatter& settings, std::string unit)
        : UIValueFormatter(settings), unit_(std::move(unit))
    {
    }

    /// The unit as given, blanks included.
    const std::string& Unit() const { return unit_; }

protected:
    /// `text` followed by the unit; the empty text stays empty.
    std::string DoSuffix(const std::string& text) const override { return text.empty() ? text : text + unit_; }

    /// `text` without the blanks around it and without the unit at its end,
    /// nor the blanks in front of the unit. A text without the unit is
    /// returned with its blanks taken off. A text that holds nothing but
    /// blanks and the unit is returned as it is: it stands for no number, and
    /// must not read as 0.
    std::string UndoSuffix(const std::string& text) const override
    {
        std::string_view rest = TrimBlanks(text);
        const std::string_view unit = TrimBlanks(unit_);
        if (!unit.empty() && rest.size() >= unit.size() && rest.substr(rest.size() - unit.size()) == unit) {
            rest.remove_suffix(unit.size());
            rest = TrimBlanks(rest);
        }
        return rest.empty() ? text : std::string(rest);
    }

private:
    static std::string_view TrimBlanks(std::string_view text)
    {
        constexpr std::string_view blanks = " \t";
        const auto first = text.find_first_not_of(blanks);
        if (first == std::string_view::npos) {
            return {};
        }
        const auto last = text.find_last_not_of(blanks);
        return text.substr(first, last - first + 1);
    }

    std::string unit_;
};

} // namespace Quillon::Gui
