/*
 * Hands the request to the injected chooser when there is one; otherwise opens a panel that
 * deletes itself on close. The call returns without waiting for the panel, so the path arrives
 * later through the callback.
 */
#include "widgets/ZQPdfFileChooser.h"

#include <QFileDialog>

void choosePdfFile(QWidget* window, const ZQPdfFileChooser& chooser, std::function<void(std::optional<QString>)> chosen,
                   const QString& directory)
{
    if (chooser) {
        chooser(window, std::move(chosen));
        return;
    }
    auto* panel = new QFileDialog(window, QString(), directory, QStringLiteral("PDF (*.pdf *.PDF)"));
    panel->setFileMode(QFileDialog::ExistingFile);
    panel->setWindowModality(Qt::WindowModal);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(panel, &QFileDialog::fileSelected, panel, [chosen](const QString& file) { chosen(file); });
    panel->open();
}
