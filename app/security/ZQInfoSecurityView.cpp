/*
 * Lays out nine caption and value pairs in a two-column grid, driven by one table that ties a
 * caption to a key of the information record. The constructor builds and captions the labels; the
 * values stay blank until the owner sets info and calls reloadData().
 */
#include "security/ZQInfoSecurityView.h"

#include "security/ZQInfoViewStyle.h"
#include "shell/ZQAppStringsAndEvents.h"

#include <QGridLayout>

namespace {

// The index of an entry is also its grid row and its place in both label arrays.
struct Row {
    const char* caption;
    const char* key;
    bool password;  // "Yes"/"No", else "Allowed"/"Restricted"
};

// The nine here must agree with the label arrays, the loops and the stretch row below.
constexpr Row kRows[9] = {
    {"Open Password", "ZQInfoOpenPWKey", true},
    {"Permission Password", "Encrypted", true},
    {"Printing", "AllowsPrinting", false},
    {"High Quality Printing", "AllowsHighPrinting", false},
    {"Edit the Document(read-only)", "ZQInfoAllowsDocumentChangesKey", false},
    {"Document Assembly (insert, delete, and rotate pages, etc.)", "AllowsDocumentAssembly", false},
    {"Content Copying", "AllowsCopying", false},
    {"Comment", "AllowsCommenting", false},
    {"Filling of Form Fields", "AllowsFormFieldEntry", false},
};

}  // namespace

ZQInfoSecurityView::ZQInfoSecurityView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQInfoSecurityView"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 0, 24, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    for (int row = 0; row < 9; ++row) {
        titleLabel[row] = new QLabel(this);
        titleValueLabel[row] = new QLabel(this);
        grid->addWidget(titleLabel[row], row, 0, Qt::AlignLeft | Qt::AlignTop);
        grid->addWidget(titleValueLabel[row], row, 1, Qt::AlignLeft | Qt::AlignTop);
    }
    grid->setColumnStretch(0, 1);
    // Row 9 lies past the last pair and takes the spare height, so the pairs stay together at the
    // top.
    grid->setRowStretch(9, 1);
    setupLabels();
}

void ZQInfoSecurityView::setupLabels()
{
    for (int row = 0; row < 9; ++row) {
        titleLabel[row]->setText(appLocalizedString(QString::fromLatin1(kRows[row].caption)));
        ZQInfoViewStyle::styleLabel(titleLabel[row]);
        ZQInfoViewStyle::styleLabel(titleValueLabel[row]);
    }
}

// An absent record, a missing key and a value that is not a bool are treated alike: password rows
// read "No" and permission rows "Allowed". A stored false under AllowsPrinting reads "Restricted".
void ZQInfoSecurityView::reloadData()
{
    for (int row = 0; row < 9; ++row) {
        const QVariant value = info ? info->value(QString::fromLatin1(kRows[row].key)) : QVariant();
        const bool present = value.typeId() == QMetaType::Bool;
        QString text;
        if (kRows[row].password)
            text = !present ? QStringLiteral("No") : appLocalizedString(value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No"));
        else
            text = appLocalizedString(!present || value.toBool() ? QStringLiteral("Allowed") : QStringLiteral("Restricted"));
        titleValueLabel[row]->setText(text);
    }
}
