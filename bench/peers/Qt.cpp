// Qt 6 (QtCore): a French QLocale, whose digit groups are separated by a
// narrow no-break space, with that space swapped for a plain one both ways;
// the C locale's shortest form of the value in thousands.

#include "Peers.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace peers {
namespace {

constexpr char16_t kNarrowNoBreakSpace = u'\u202f';

const QLocale& French()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

std::string FormatSampleRate(std::int64_t value)
{
    QString text = French().toString(static_cast<qlonglong>(value));
    text.replace(QChar(kNarrowNoBreakSpace), QChar(u' '));
    return text.toStdString();
}

std::int64_t ParseSampleRate(const std::string& text)
{
    QString typed = QString::fromStdString(text);
    typed.replace(QChar(u' '), QChar(kNarrowNoBreakSpace));
    return French().toLongLong(typed);
}

std::string FormatBitrate(std::int64_t value)
{
    return QLocale::c()
        .toString(static_cast<double>(value) / 1000.0, 'g', QLocale::FloatingPointShortest)
        .toStdString();
}

std::int64_t ParseBitrate(const std::string& text)
{
    return std::llround(QLocale::c().toDouble(QString::fromStdString(text)) * 1000.0);
}

} // namespace

Peer Qt()
{
    return Peer{"qt", "Qt 6", FormatSampleRate, ParseSampleRate, FormatBitrate, ParseBitrate};
}

} // namespace peers
