/*
 * Asks where new pages go and turns the answer into a zero-based insert index. The constructor
 * builds the controls, reload() sets the page count and the default choice, and insertIndex()
 * reads the controls at the moment it is called. The stored page count bounds both the page field
 * and the index, so it has to be current before the index is read. The helpers at the end build
 * the grid, heading and button row of an insert sheet.
 */
#include "pages/ZQNInsertPositionRow.h"

#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/base/ZQBaseWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include <algorithm>
#include <limits>

ZQNInsertPositionRow::ZQNInsertPositionRow(QWidget* parent) : QWidget(parent)
{
    positionLabel = new QLabel(this);
    firstRadioButton = new QRadioButton(this);
    lastRadioButton = new QRadioButton(this);
    pageRadioButton = new QRadioButton(this);
    pageNumInput = new QSpinBox(this);
    pageNumInput->setRange(1, 1);
    pageNumInput->setEnabled(false);
    pageCountLabel = new QLabel(this);
    positionSelect = new QComboBox(this);
    // Both entries must exist before updateUILanguage(), which fills in their texts by index;
    // insertIndex() also tells them apart by index, not by text.
    positionSelect->addItems({QString(), QString()});
    positionSelect->setEnabled(false);
    m_group = new QButtonGroup(this);
    for (QRadioButton* radio : {firstRadioButton, lastRadioButton, pageRadioButton})
        m_group->addButton(radio);
    // buttonClicked is not emitted by setChecked(), so code that picks a radio button itself has
    // to call positionChanged() afterwards, as reload() does.
    connect(m_group, &QButtonGroup::buttonClicked, this, [this] { positionChanged(); });

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(positionLabel, 0, 0, 1, 5);
    grid->addWidget(firstRadioButton, 1, 0);
    grid->addWidget(lastRadioButton, 1, 1);
    grid->addWidget(pageRadioButton, 2, 0);
    grid->addWidget(pageNumInput, 2, 1);
    grid->addWidget(pageCountLabel, 2, 2);
    grid->addWidget(positionSelect, 2, 3);
    grid->setColumnStretch(4, 1);
    updateUILanguage();
}

void ZQNInsertPositionRow::updateUILanguage()
{
    positionLabel->setText(appLocalizedString(QStringLiteral("Where to insert?")));
    firstRadioButton->setText(appLocalizedString(QStringLiteral("First")));
    lastRadioButton->setText(appLocalizedString(QStringLiteral("Last")));
    pageRadioButton->setText(appLocalizedString(QStringLiteral("Page")));
    positionSelect->setItemText(0, appLocalizedString(QStringLiteral("After")));
    positionSelect->setItemText(1, appLocalizedString(QStringLiteral("Before")));
}

void ZQNInsertPositionRow::setPageCount(int64_t pageCount)
{
    m_pageCount = std::max<int64_t>(0, pageCount);
    // The field keeps a valid range of 1 to 1 for an empty document, while the label shows the
    // real "/0". The upper end is capped because a spin box holds an int.
    pageNumInput->setRange(1, int(std::clamp<int64_t>(m_pageCount, 1, std::numeric_limits<int>::max())));
    pageCountLabel->setText(QStringLiteral("/%1").arg(m_pageCount));
}

void ZQNInsertPositionRow::reload(int64_t pageCount, const std::set<int64_t>& selectedItems)
{
    setPageCount(pageCount);
    positionSelect->setCurrentIndex(0);
    if (!selectedItems.empty()) {
        pageRadioButton->setChecked(true);
        // The set is sorted, so its last entry is the highest selected index, and adding 1 gives
        // the page number. With pages 2 and 4 selected the field shows 5, and "After" then yields
        // index 5, right behind page index 4. The range must be set first, or the old one would
        // cut the value.
        pageNumInput->setValue(int(std::min<int64_t>(*selectedItems.rbegin() + 1, std::numeric_limits<int>::max())));
    } else {
        lastRadioButton->setChecked(true);
    }
    positionChanged();
}

void ZQNInsertPositionRow::positionChanged()
{
    const bool page = pageRadioButton->isChecked();
    pageNumInput->setEnabled(page);
    positionSelect->setEnabled(page);
}

int64_t ZQNInsertPositionRow::insertIndex() const
{
    int64_t index = 0;
    if (firstRadioButton->isChecked()) {
        index = 0;
    } else if (lastRadioButton->isChecked()) {
        index = m_pageCount;
    } else if (pageRadioButton->isChecked()) {
        bool ok = false;
        // Reads the text standing in the field, because value() can still hold the last accepted
        // number during an edit. Page 3 gives 3 with "After" and 2 with "Before".
        const int64_t number = pageNumInput->cleanText().toLongLong(&ok);
        index = (ok ? number : 0) - (positionSelect->currentIndex() == 1 ? 1 : 0);
    }
    // An empty or 0 field with "Before" would give -1, where no page can go.
    return std::clamp<int64_t>(index, 0, m_pageCount);
}

QGridLayout* ZQNInsertSheet::contentGrid(QWidget* window)
{
    auto* base = qobject_cast<ZQBaseWindow*>(window);
    // Falls back to the window itself when it is no ZQBaseWindow or has no content view. A widget
    // takes one layout, so call this once for each window.
    return new QGridLayout(base && base->contentView() ? base->contentView() : window);
}

QLabel* ZQNInsertSheet::heading()
{
    auto* label = new QLabel;
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// The buttons and the row have no parent yet; they get one when the caller adds the row to a
// layout that is set on a widget.
QHBoxLayout* ZQNInsertSheet::buttonRow(QPushButton*& cancel, QPushButton*& insert)
{
    cancel = new QPushButton;
    cancel->setShortcut(QKeySequence(Qt::Key_Escape));
    insert = new QPushButton;
    insert->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    row->addWidget(insert);
    return row;
}
