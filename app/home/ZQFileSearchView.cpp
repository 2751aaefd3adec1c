/*
 * Lays out a search field, a pop-up of file kinds and a cancel button in one row, and tests a path
 * against a kind. The pop-up's index doubles as the kind number, so an owner can pass the current
 * index straight to matchesKind.
 */
#include "home/ZQFileSearchView.h"

#include "shell/AppLocalizedString.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

ZQFileSearchView::ZQFileSearchView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQFileSearchView"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    searchField = new QLineEdit(this);
    searchField->setObjectName(QStringLiteral("fileSearchField"));
    searchField->setClearButtonEnabled(true);
    searchField->setPlaceholderText(appLocalizedString(QStringLiteral("Search")));
    typeSelectBtn = new QComboBox(this);
    // Added in the order of FileKind, index 1 being pdfFiles; another order here would make the
    // chosen index name the wrong kind.
    for (const char* kind : {"All Files", "PDF Files", "Other Files"})
        typeSelectBtn->addItem(appLocalizedString(QString::fromLatin1(kind)));
    connect(typeSelectBtn, &QComboBox::activated, this, [this] { typeMenuClicked(typeSelectBtn); });
    cancelBtn = new QPushButton(appLocalizedString(QStringLiteral("Cancel")), this);
    row->addWidget(searchField, 1);
    row->addWidget(typeSelectBtn);
    row->addWidget(cancelBtn);
}

void ZQFileSearchView::typeMenuClicked(QObject*) {}

bool ZQFileSearchView::matchesKind(const QString& path, int kind)
{
    // The suffix is what follows the last dot: "A.PDF" counts as a PDF, while "a.pdf.zip" and a
    // name without a dot do not.
    const bool pdf = QFileInfo(path).suffix().compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0;
    switch (kind) {
    case pdfFiles:
        return pdf;
    case otherFiles:
        return !pdf;
    default:
        return true;
    }
}
