/*
 * Lays out a centred row with a format pop-up and a settings button, kept in step with a shared
 * TPDFStandardMode. setStandardMode carries the mode into the pop-up; a user's choice goes back
 * through buttonItemClick_Format, which updates the mode and then calls formatCallback. Both
 * directions rely on the item order: item index plus one is the mode's format number.
 */
#include "convert/ZQConversionAccessoryViewController.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ZQConversionAccessoryViewController::ZQConversionAccessoryViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQConversionAccessoryViewController"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    formatLabel = new QLabel(appLocalizedString(QStringLiteral("File Format")), this);
    formatPopButton = new QComboBox(this);
    formatPopButton->setMinimumWidth(140);
    settingButton = new QPushButton(appLocalizedString(QStringLiteral("Settings")), this);
    settingButton->setToolTip(appLocalizedString(QStringLiteral("Settings")));
    layout->addStretch();
    layout->addWidget(formatLabel);
    layout->addWidget(formatPopButton);
    layout->addWidget(settingButton);
    layout->addStretch();
    for (const char* format : {"PDF/X-4", "PDF/E-1", "PDF/UA-1"})
        formatPopButton->addItem(appLocalizedString(QString::fromLatin1(format)));
    // QComboBox emits activated for user choices only, so the setCurrentIndex calls in
    // setStandardMode neither write into the mode nor reach formatCallback.
    connect(formatPopButton, &QComboBox::activated, this, [this](int) { buttonItemClick_Format(); });
    connect(settingButton, &QPushButton::clicked, this, [this] { buttonItemClick_Setting(); });
}

QString ZQConversionAccessoryViewController::pdfaLabel(const TPDFStandardMode* mode)
{
    if (mode && mode->typenum() == 1 && mode->partType() == 1)
        return QStringLiteral("PDF/A-1a");
    if (mode && mode->typenum() == 1 && mode->partType() == 2)
        return QStringLiteral("PDF/A-1b");
    // The range test keeps the index inside "abu": typenum 2 with partType 3 reads character 2 and
    // gives "PDF/A-2u".
    if (mode && mode->typenum() == 2 && mode->partType() >= 1 && mode->partType() <= 3)
        return QStringLiteral("PDF/A-2") + QLatin1Char("abu"[mode->partType() - 1]);
    return QStringLiteral("PDF/A");
}

void ZQConversionAccessoryViewController::setStandardMode(std::shared_ptr<TPDFStandardMode> mode)
{
    m_standardMode = std::move(mode);
    const QString label = appLocalizedString(pdfaLabel(m_standardMode.get()));
    // The first call puts the PDF/A item in front of the three fixed ones; later calls only rename
    // it, so the fixed items stay at indexes 1 to 3.
    if (!m_labelInserted) {
        formatPopButton->insertItem(0, label);
        m_labelInserted = true;
        // Inserting in front moves the selection; only the mode chooses one.
        formatPopButton->setCurrentIndex(-1);
    } else {
        formatPopButton->setItemText(0, label);
    }
    if (m_standardMode && m_standardMode->format() >= 1 && m_standardMode->format() <= 4)
        formatPopButton->setCurrentIndex(int(m_standardMode->format() - 1));
}

void ZQConversionAccessoryViewController::buttonItemClick_Setting()
{
    if (settingCallback)
        settingCallback();
}

void ZQConversionAccessoryViewController::buttonItemClick_Format()
{
    const int index = formatPopButton->currentIndex();
    // Index 2, "PDF/E-1", is stored as format 3. Without a mode nothing is stored, yet
    // formatCallback still runs.
    if (m_standardMode && index >= 0 && index <= 3) {
        m_standardMode->setFormat(index + 1);
        if (index == 0 && (m_standardMode->typenum() == 1 || m_standardMode->typenum() == 2))
            formatPopButton->setItemText(0, appLocalizedString(pdfaLabel(m_standardMode.get())));
    }
    if (formatCallback)
        formatCallback();
}
