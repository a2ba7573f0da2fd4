// An encoder's settings page built from the library's interfaces and
// formatters.
//
//   qt-settings                       shows the page
//   qt-settings --screenshot FILE     writes a PNG of the page after a few
//                                     typed edits, without a display

#include "SettingsPage.h"

#include <glog/logging.h>

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Types `text` into `edit` and presses Enter, as a user would.
void Type(QLineEdit* edit, const QString& text)
{
    edit->setFocus();
    edit->selectAll();
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(edit, &press);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(edit, &enter);
}

int Screenshot(qtsettings::SettingsPage& page, const QString& path)
{
    page.show();
    QCoreApplication::processEvents();
    Type(qobject_cast<QComboBox*>(page.Control(qtsettings::kSampleRate)->Field())->lineEdit(),
         QStringLiteral("48 000"));
    Type(qobject_cast<QLineEdit*>(page.Control(qtsettings::kBufferSize)->Field()), QStringLiteral("512 KiB"));
    Type(qobject_cast<QLineEdit*>(page.Control(qtsettings::kThreads)->Field()), QStringLiteral("four"));
    // The problem line has grown wider than the page was.
    QCoreApplication::processEvents();
    page.adjustSize();
    QCoreApplication::processEvents();
    if (!page.grab().save(path, "PNG")) {
        std::fprintf(stderr, "qt-settings: cannot write %s\n", path.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // The host owns glog. The formatter writes an information record for
    // every text it reads only at the second attempt, and the validators
    // read at every keystroke.
    google::InitGoogleLogging(argv[0]);
    FLAGS_logtostderr = true;
    FLAGS_minloglevel = google::GLOG_WARNING;

    const char* screenshot = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--help") == 0) {
            std::puts("Usage: qt-settings [--screenshot FILE]");
            return 0;
        }
    }
    // A picture needs no display.
    if (screenshot != nullptr && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }

    QApplication app(argc, argv);
    qtsettings::SettingsPage page;
    if (screenshot != nullptr) {
        return Screenshot(page, QString::fromLocal8Bit(screenshot));
    }
    page.show();
    return QApplication::exec();
}
