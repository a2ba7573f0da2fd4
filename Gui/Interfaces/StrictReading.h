#pragma once

#include <Gui/Interfaces/UIValueFormatter.h>

#include <boost/lexical_cast/bad_lexical_cast.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <typeinfo>
#include <utility>

namespace Quillon::Gui {

/// A text that a StrictReading formatter refuses to read: a number with a
/// fraction in an Int64 field, or a NaN or an infinity in a Double field. A
/// boost::bad_lexical_cast, so that every place that catches a text of no
/// number catches this one too.
class RefusedText : public boost::bad_lexical_cast {
public:
    /// The refusal of `text` for `reason`, converting to `targetType`.
    RefusedText(std::string text, std::string reason, const std::type_info& targetType)
        : boost::bad_lexical_cast(typeid(std::string), targetType)
        , details_(std::make_shared<const Details>(std::move(text), std::move(reason)))
    {
    }

    /// The reason and the text: "a whole number is expected: '44.100'".
    const char* what() const noexcept override { return details_->message.c_str(); }
    /// The text as it was typed, unit and digit groups included.
    const std::string& Text() const noexcept { return details_->text; }
    /// Why it was refused: "a whole number is expected" or "a finite number
    /// is expected".
    const std::string& Reason() const noexcept { return details_->reason; }

private:
    // Shared, so that copying the exception cannot throw.
    struct Details {
        Details(std::string typed, std::string why)
            : text(std::move(typed)), reason(std::move(why)), message(reason + ": '" + text + "'")
        {
        }
        std::string text;
        std::string reason;
        std::string message;
    };
    std::shared_ptr<const Details> details_;
};

/// `Formatter` (UIValueFormatter, UnitFormatter, FixedDecimalsFormatter or a
/// class of one's own) reading strictly: Parse throws RefusedText where the
/// formatter would store something else than the user typed.
///
/// - An Int64 field refuses a text that loses a digit: a fraction below the
///   units the field stores ("44.1" and "4.5" at scale 0, "128.5005" at
///   scale 3), and any digit behind the decimal mark beyond the places the
///   field shows (the scale, or for a FixedDecimalsFormatter its decimals if
///   more), zeros included: "44.000" is refused at scale 0, as a German user
///   who typed it meant 44000. Reason "a whole number is expected".
/// - A Double field refuses every spelling of a NaN or an infinity that the
///   conversion takes ("nan", "inf", "-Infinity"), and a number that
///   becomes infinite once scaled. Reason "a finite number is expected".
///
/// Everything else reads as `Formatter` reads it, and everything is shown as
/// it shows it; texts of no number still throw boost::bad_lexical_cast
/// itself. Preparsed texts are taken as they are, and with regional settings
/// on no transform runs, so nothing is refused then (a Double field takes
/// "nan" as boost::lexical_cast does). The check is the library's reading
/// of the scale stage: a `Formatter` whose UndoScale reads otherwise gets
/// its reading, checked as the library would read the text.
///
///     std::unique_ptr<UIValueFormatter> preset(CreateSampleRateUIValueFormatter());
///     StrictReading<UIValueFormatter> sampleRate(*preset);
///     sampleRate.Parse("44.100", PropertyTypes::Int64);   // throws RefusedText
///     StrictReading<UnitFormatter> gain(" dB");
///     gain.Parse("nan dB", PropertyTypes::Double);        // throws RefusedText
///
/// Header-only: it adds nothing to the library's binary interface, and calls
/// UIValueFormatter::CutsDigits, which GuiInt has since 1.1.
template <typename Formatter>
class StrictReading : public Formatter {
public:
    using Formatter::Formatter;
    /// The settings, lists and own members of `formatter` (a copy of a
    /// preset: `StrictReading<UIValueFormatter> strict(*preset)`).
    explicit StrictReading(const Formatter& formatter) : Formatter(formatter) {}

protected:
    /// Formatter's UndoSuffix; notes the text as typed, for RefusedText.
    std::string UndoSuffix(const std::string& text) const override
    {
        typed_.Note(this, text);
        return Formatter::UndoSuffix(text);
    }

    /// Formatter's UndoScale, refusing what the class says.
    std::string UndoScale(const std::string& text, PropertyTypes kind) const override
    {
        std::string read = Formatter::UndoScale(text, kind);
        if (kind == PropertyTypes::Int64) {
            std::int32_t places = 0;
            this->GetScale(&places);
            if constexpr (requires(const Formatter& shown) { shown.Decimals(); })
                places = std::max<std::int32_t>(places, this->Decimals());
            if (this->CutsDigits(text, places))
                throw RefusedText(Typed(text), "a whole number is expected", typeid(std::int64_t));
        } else if (kind == PropertyTypes::Double) {
            // A finite number's text starts with its digits or sign; the
            // stream writes no other text that from_chars reads as
            // infinite or NaN.
            double value = 0;
            const auto result = std::from_chars(read.data(), read.data() + read.size(), value);
            if (result.ec == std::errc() && !std::isfinite(value))
                throw RefusedText(Typed(text), "a finite number is expected", typeid(double));
        }
        return read;
    }

private:
    // The text Parse handed to UndoSuffix on this thread, copied: a pointer
    // would dangle once that Parse has returned. Fixed storage, as nothing
    // per thread may need a destructor; a longer text is named as UndoScale
    // gets it.
    struct TypedText {
        static constexpr std::size_t kLongest = 256;
        const void* owner;
        std::size_t size;
        char text[kLongest];

        void Note(const void* by, const std::string& typed)
        {
            owner = typed.size() <= kLongest ? by : nullptr;
            size = owner != nullptr ? typed.size() : 0;
            if (size != 0)
                std::memcpy(text, typed.data(), size);
        }
    };
    static inline thread_local TypedText typed_{};

    // The text as the user typed it, where the one noted is the one that
    // became `unscaled` on its way through the transforms; else `unscaled`.
    std::string Typed(const std::string& unscaled) const
    {
        if (typed_.owner != this)
            return unscaled;
        std::string typed(typed_.text, typed_.size);
        if (this->UndoSeparator(this->UndoPrefix(this->UndoSuffix(typed))) != unscaled)
            return unscaled;
        return typed;
    }
};

} // namespace Quillon::Gui
