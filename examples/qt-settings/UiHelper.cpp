/*
 * Carries std::string callers across to Qt's static dialogs, which have no parent widget and block
 * until the user answers, and looks label texts up in the table handed over at construction.
 */
#include "UiHelper.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QString>

namespace qtsettings {

int UiHelper::ShowMessage(const std::string& caption, const std::string& text, int buttons)
{
    return QMessageBox::information(nullptr, QString::fromStdString(caption), QString::fromStdString(text),
                                    QMessageBox::StandardButtons(buttons));
}

std::string UiHelper::BrowseForFile(const std::string& caption, const std::string& filter, bool forSaving)
{
    const QString title = QString::fromStdString(caption);
    const QString filters = QString::fromStdString(filter);
    // A cancelled dialog gives a null QString, which converts to an empty std::string, so empty
    // means that no file was chosen.
    const QString path = forSaving ? QFileDialog::getSaveFileName(nullptr, title, QString(), filters)
                                   : QFileDialog::getOpenFileName(nullptr, title, QString(), filters);
    return path.toStdString();
}

std::string UiHelper::GetLocalizedText(const std::string& labelLid) const
{
    const auto found = texts_.find(labelLid);
    return found == texts_.end() ? labelLid : found->second;
}

} // namespace qtsettings
