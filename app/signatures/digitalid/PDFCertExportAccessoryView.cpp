/*
 * Offers the two file name extensions of a PKCS#12 file as a row of radio buttons, and can show
 * that row inside a folder panel. The button group holds the choice, and selectedRow() and
 * extension() read it when asked, so it can still be read after the panel has closed.
 * runFolderPanel() lends the view to a dialog of its own and hands it back to its former parent.
 */
#include "signatures/digitalid/PDFCertExportAccessoryView.h"

#include <QButtonGroup>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "shell/ZQAppStringsAndEvents.h"

PDFCertExportAccessoryView::PDFCertExportAccessoryView(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(appLocalizedString(QStringLiteral("File Format")) + QLatin1Char(':'), this));
    formatMatrix = new QButtonGroup(this);
    int id = 0;
    for (const char* title : {"PKCS#12 (.p12)", "PKCS#12 (.pfx)"}) {
        auto* button = new QRadioButton(QString::fromLatin1(title), this);
        formatMatrix->addButton(button, id++);
        row->addWidget(button);
    }
    row->addStretch(1);
    formatMatrix->button(0)->setChecked(true);
}

int PDFCertExportAccessoryView::selectedRow() const
{
    // checkedId() is -1 when no button is checked; raising it to 0 makes that case count as p12.
    return std::max(0, formatMatrix->checkedId());
}

QString PDFCertExportAccessoryView::extension() const
{
    return selectedRow() == 0 ? QStringLiteral("p12") : QStringLiteral("pfx");
}

QString PDFCertExportAccessoryView::runFolderPanel(QWidget* parent, const QString& title)
{
    // The desktop's own panel takes no extra view: Qt's panel does.
    QFileDialog dialog(parent, title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    // Qt's own panel lays its controls out in a grid, so the view takes a new row across all its
    // columns. With another kind of layout it is only made a child of the panel.
    auto* grid = qobject_cast<QGridLayout*>(dialog.layout());
    QWidget* const oldParent = parentWidget();
    if (grid)
        grid->addWidget(this, grid->rowCount(), 0, 1, grid->columnCount());
    else
        setParent(&dialog);
    show();
    m_panel = &dialog;
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    m_panel = nullptr;
    // Out of the panel before it goes, so that the panel does not take this view with it.
    if (grid)
        grid->removeWidget(this);
    hide();
    setParent(oldParent);
    return chosen ? dialog.selectedFiles().constFirst() : QString();
}
