/*
 * Edits the image settings: the resolution above which images are reduced, the target resolution
 * and the quality. When an edit ends, componentInputDidEndEditing corrects the fields, shows the
 * allowed range if needed, then writes both numbers and calls reportChange. setModel should come
 * before setData, because updateUI fills the quality list and puts sample numbers in the fields,
 * which reloadData then replaces with the stored ones. Edits reach the settings only while
 * actionBlock is set.
 */
#include "compress/ZQCompressImagesPanelTableCellView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// The whole text as a decimal integer: an optional sign, then digits only.
std::optional<int64_t> wholeInteger(const QString& text)
{
    // Spaces and separators are refused: "-5" gives -5 and "007" gives 7, but "1,000" and "12 "
    // give nothing.
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Refuses an empty text or a lone sign. At most twelve digits keep the value below 10^12, so
    // the int64_t arithmetic cannot overflow.
    if (i == text.size() || text.size() - i > 12)
        return std::nullopt;
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
    }
    return negative ? -value : value;
}

// Builds the alert text, for example Limit 10-2,400 for 10 and 2400 in an English locale.
QString limitText(int64_t low, int64_t high)
{
    return appLocalizedString(QStringLiteral("Limit %1-%2")).arg(QLocale().toString(qlonglong(low)), QLocale().toString(qlonglong(high)));
}
}  // namespace

ZQCompressImagesPanelTableCellView::ZQCompressImagesPanelTableCellView(QWidget* parent)
    : ZQBaseCompressTableCellView(parent)
{
    QVBoxLayout* layout = m_layout;

    auto* grid = new QGridLayout;
    m_imageLabel = new QLabel(this);
    m_imageTextField = new QLineEdit(this);
    m_imagePPILabel = new QLabel(this);
    m_imageAboveLabel = new QLabel(this);
    m_imageAboveTextField = new QLineEdit(this);
    m_imageAbovePPILabel = new QLabel(this);
    for (QLineEdit* field : {m_imageTextField, m_imageAboveTextField})
        field->setFixedWidth(64);
    m_imagePPIAlertLabel = new QLabel(this);
    m_imageAbovePPIAlertLabel = new QLabel(this);
    grid->addWidget(m_imageLabel, 0, 0);
    grid->addWidget(m_imageTextField, 0, 1);
    grid->addWidget(m_imagePPILabel, 0, 2);
    grid->addWidget(m_imageAboveLabel, 0, 3);
    grid->addWidget(m_imageAboveTextField, 0, 4);
    grid->addWidget(m_imageAbovePPILabel, 0, 5);
    grid->addWidget(m_imagePPIAlertLabel, 1, 1, 1, 2);
    grid->addWidget(m_imageAbovePPIAlertLabel, 1, 4, 1, 2);
    grid->setColumnStretch(6, 1);
    layout->addLayout(grid);

    auto* quality = new QHBoxLayout;
    m_qualityLabel = new QLabel(this);
    m_qualityCombox = new QComboBox(this);
    quality->addWidget(m_qualityLabel);
    quality->addWidget(m_qualityCombox);
    quality->addStretch(1);
    layout->addLayout(quality);
    layout->addStretch(1);

    // textEdited comes from typing and not from setText, so an alert stays up when code corrects
    // the field and goes at the next keystroke.
    connect(m_imageTextField, &QLineEdit::textEdited, this, [this] { m_imagePPIAlertLabel->hide(); });
    connect(m_imageTextField, &QLineEdit::editingFinished, this, [this] { componentInputDidEndEditing(m_imageTextField); });
    connect(m_imageAboveTextField, &QLineEdit::editingFinished, this,
            [this] { componentInputDidEndEditing(m_imageAboveTextField); });
    // activated reports a choice by the user, so setCurrentIndex in reloadData does not write the
    // settings back.
    connect(m_qualityCombox, &QComboBox::activated, this, &ZQCompressImagesPanelTableCellView::qualityChosen);
    // There is no row and no data yet, so of these three calls only updateUILanguage has an effect
    // here.
    updateUI();
    updateUILanguage();
    reloadData();
}

void ZQCompressImagesPanelTableCellView::updateUI()
{
    if (!m_model)
        return;
    m_imageTextField->setText(QStringLiteral("10"));
    m_imageAboveTextField->setText(QStringLiteral("100"));
    m_imageTextField->setPlaceholderText(appLocalizedString(QStringLiteral("10-2400")));
    m_imageAboveTextField->setPlaceholderText(appLocalizedString(QStringLiteral("10")) + QLatin1Char('-')
                                              + appLocalizedString(QStringLiteral("100")));
    // Refilling the list changes the current index; the blocker keeps that from listeners.
    const QSignalBlocker blocker(m_qualityCombox);
    m_qualityCombox->clear();
    // The item index is the raw image quality.
    for (const char* item : {"Low", "Medium", "High"})
        m_qualityCombox->addItem(appLocalizedString(QString::fromLatin1(item)));
    for (QLabel* alert : {m_imagePPIAlertLabel, m_imageAbovePPIAlertLabel}) {
        alert->hide();
        alert->setStyleSheet(QStringLiteral("color: #e5484d;"));
    }
    m_titleLabel->setText(appLocalizedString(m_model->title));
}

void ZQCompressImagesPanelTableCellView::updateUILanguage()
{
    m_titleLabel->setText(appLocalizedString(QStringLiteral("Images Panel")));
    m_imageLabel->setText(appLocalizedString(QStringLiteral("When image resolution exceeds:")));
    m_imagePPILabel->setText(appLocalizedString(QStringLiteral("PPI")) + QLatin1Char(','));
    m_imageAboveLabel->setText(QLatin1Char(' ') + appLocalizedString(QStringLiteral("Compress to:")));
    m_imageAbovePPILabel->setText(appLocalizedString(QStringLiteral("PPI.")));
    m_qualityLabel->setText(appLocalizedString(QStringLiteral("Quality")));
    // The width the row needs once its labels have their new texts.
    QPointer<ZQCompressImagesPanelTableCellView> self = this;
    // Waits for the event loop: the constructor also gets here, before its caller can have set
    // frameChangeAction.
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->frameChangeAction)
            return;
        // Labels summing to 350 give 350 + 10 + 64 + 64 + 16 + 8 = 512, which is reported as it
        // is; a total of 480 would be raised to 500.
        const int needed = self->m_imageLabel->sizeHint().width() + 10 + self->m_imageTextField->width()
                           + self->m_imagePPILabel->sizeHint().width() + self->m_imageAboveLabel->sizeHint().width()
                           + self->m_imageAboveTextField->width() + 16 + self->m_imageAbovePPILabel->sizeHint().width() + 8;
        self->frameChangeAction(std::max(500, needed));
    });
}

void ZQCompressImagesPanelTableCellView::reloadData()
{
    if (!m_data)
        return;
    m_imageTextField->setText(QString::number(m_data->ppi));
    m_imageAboveTextField->setText(QString::number(m_data->maxPpi));
    m_imageAboveTextField->setPlaceholderText(QLocale().toString(qlonglong(m_data->ppi)) + QLatin1Char('-')
                                              + QLocale().toString(qlonglong(m_data->ppi * 10)));
    const QSignalBlocker blocker(m_qualityCombox);
    m_qualityCombox->setCurrentIndex(int(m_data->imageQualityType));
}

void ZQCompressImagesPanelTableCellView::componentInputDidEndEditing(QLineEdit* input)
{
    if (input == m_imageTextField) {
        const int64_t read = wholeInteger(m_imageTextField->text()).value_or(10);
        const int64_t value = std::clamp<int64_t>(read, kMinimumPpi, kMaximumPpi);
        if (value != read) {
            m_imageTextField->setText(QString::number(value));
            m_imagePPIAlertLabel->setText(limitText(kMinimumPpi, kMaximumPpi));
            m_imagePPIAlertLabel->show();
        }
        // Ending an edit in the first field replaces the target with two thirds of its value,
        // fraction dropped: 300 gives 200, and 200 gives 133, since 400 / 3 = 133.33.
        const int64_t target = int64_t(2.0f * float(value) / 3.0f);
        m_imageAboveTextField->setText(QString::number(target));
        m_imageAboveTextField->setPlaceholderText(QLocale().toString(qlonglong(value)) + QLatin1Char('-')
                                                  + QLocale().toString(qlonglong(target)));
    }
    const int64_t high = wholeInteger(m_imageTextField->text()).value_or(100);
    const int64_t target = wholeInteger(m_imageAboveTextField->text()).value_or(100);
    // Runs for either field and keeps the target between a tenth of the first value and that
    // value. With 300 in the first field, a target of 20 becomes 30, 400 becomes 300, and the
    // alert names 30-300.
    if (target > high || target < high / 10) {
        m_imageAboveTextField->setText(QString::number(target > high ? high : high / 10));
        m_imageAbovePPIAlertLabel->setText(limitText(high / 10, high));
        m_imageAbovePPIAlertLabel->show();
    } else {
        m_imageAbovePPIAlertLabel->hide();
    }
    if (m_data && actionBlock) {
        // Read back from the fields, since the corrections above may have replaced what was typed.
        m_data->ppi = wholeInteger(m_imageTextField->text()).value_or(0);
        m_data->maxPpi = wholeInteger(m_imageAboveTextField->text()).value_or(0);
        reportChange();
    }
}

void ZQCompressImagesPanelTableCellView::qualityChosen(int index)
{
    if (!actionBlock || !m_data)
        return;
    // The cast relies on the list order made in updateUI; an index outside 0 to 2 becomes medium.
    m_data->imageQualityType = index >= 0 && index <= 2 ? ZQCompressImageQualityType(index) : ZQCompressImageQualityType::medium;
    reportChange();
}
