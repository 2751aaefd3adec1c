/*
 * Offers one check box and three radio buttons for two print settings, and keeps the settings in
 * m_autoRotate and m_scalingMode rather than in the buttons. A click or an outside call goes
 * through a setter, which stores the value and has reloadData() set the checks from it. Texts take
 * a separate path: updateLanguage() sets them at construction and again on a language change,
 * while localizedSummaryItems() looks its texts up at each call.
 */
#include "print/ZQPrintAccessoryController.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QCheckBox>
#include <QEvent>
#include <QRadioButton>
#include <QVBoxLayout>

ZQPrintAccessoryController::ZQPrintAccessoryController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQPrintAccessoryController"));
    auto* layout = new QVBoxLayout(this);
    m_autorotatePageButton = new QCheckBox(this);
    m_autorotatePageButton->setObjectName(QStringLiteral("autorotatePageButton"));
    m_actualSizeButton = new QRadioButton(this);
    m_actualSizeButton->setObjectName(QStringLiteral("actualSizeButton"));
    m_scaleEachPageButton = new QRadioButton(this);
    m_scaleEachPageButton->setObjectName(QStringLiteral("scaleEachPageButton"));
    m_scaleDownLargePagesButton = new QRadioButton(this);
    m_scaleDownLargePagesButton->setObjectName(QStringLiteral("scaleDownLargePagesButton"));
    // Not exclusive as a group: a mode the operation does not know shows none of the three.
    for (QRadioButton* button : {m_actualSizeButton, m_scaleEachPageButton, m_scaleDownLargePagesButton})
        button->setAutoExclusive(false);
    layout->addWidget(m_autorotatePageButton);
    layout->addSpacing(8);
    layout->addWidget(m_actualSizeButton);
    layout->addWidget(m_scaleEachPageButton);
    layout->addWidget(m_scaleDownLargePagesButton);
    layout->addStretch(1);

    // The new value comes from the field, not from the check box, which Qt has already toggled by
    // the time clicked arrives; reloadData() then brings the box in line.
    connect(m_autorotatePageButton, &QCheckBox::clicked, this, [this] { setAutoRotate(!m_autoRotate); });
    // Without auto-exclusion a click on the chosen radio button unchecks it; the setter's
    // reloadData() checks it again, so the mode stays shown.
    connect(m_actualSizeButton, &QRadioButton::clicked, this, [this] { setPrintScalingMode(0); });
    connect(m_scaleEachPageButton, &QRadioButton::clicked, this, [this] { setPrintScalingMode(1); });
    connect(m_scaleDownLargePagesButton, &QRadioButton::clicked, this, [this] { setPrintScalingMode(2); });
    updateLanguage();
    reloadData();
}

void ZQPrintAccessoryController::setAutoRotate(bool autoRotate)
{
    m_autoRotate = autoRotate;
    reloadData();
}

void ZQPrintAccessoryController::setPrintScalingMode(int64_t mode)
{
    // The mode is stored as given, so printScalingMode() returns exactly what was set, even a
    // value such as 7.
    m_scalingMode = mode;
    reloadData();
}

void ZQPrintAccessoryController::reloadData()
{
    // setChecked() does not emit clicked, so bringing the buttons in line here does not call the
    // setters back.
    m_autorotatePageButton->setChecked(m_autoRotate);
    m_actualSizeButton->setChecked(m_scalingMode == 0);
    m_scaleEachPageButton->setChecked(m_scalingMode == 1);
    m_scaleDownLargePagesButton->setChecked(m_scalingMode == 2);
}

QStringList ZQPrintAccessoryController::localizedSummaryItems() const
{
    QString scaling;
    switch (m_scalingMode) {
    case 0: scaling = appLocalizedString(QStringLiteral("None")); break;
    case 1: scaling = appLocalizedString(QStringLiteral("Scale Each Page")); break;
    case 2: scaling = appLocalizedString(QStringLiteral("Only Scale Down Large Pages")); break;
    // An unknown mode keeps the scaling text empty, so the second summary line ends after the
    // colon and space.
    default: break;
    }
    return {appLocalizedString(QStringLiteral("Page Auto Rotation")) + QStringLiteral(": ")
                + appLocalizedString(m_autoRotate ? QStringLiteral("On") : QStringLiteral("Off")),
            appLocalizedString(QStringLiteral("Page Auto Scaling")) + QStringLiteral(": ") + scaling};
}

void ZQPrintAccessoryController::updateLanguage()
{
    setWindowTitle(appLocalizedString(QStringLiteral("PDF Document")));
    m_autorotatePageButton->setText(appLocalizedString(QStringLiteral("Page Auto Rotation")));
    m_actualSizeButton->setText(appLocalizedString(QStringLiteral("Actual Size")));
    m_scaleEachPageButton->setText(appLocalizedString(QStringLiteral("Scale Each Page")));
    m_scaleDownLargePagesButton->setText(appLocalizedString(QStringLiteral("Only Scale Down Large Pages")));
}

void ZQPrintAccessoryController::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        updateLanguage();
    QWidget::changeEvent(event);
}
