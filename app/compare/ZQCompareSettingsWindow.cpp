/*
 * Builds the settings dialog for one kind of comparison and moves values between its controls and
 * a working copy of the configuration. The constructor makes only the controls that the kind needs
 * and then calls reloadControls to fill them. A picked colour goes into the working copy at once,
 * while opacities, blend mode, fill and page ranges are read from the controls only in saveAction.
 * colorAt and opacityAt turn a control's index into a pointer to the matching field, so filling
 * and saving share one mapping.
 */
#include "compare/ZQCompareSettingsWindow.h"

#include "shell/ZQAppStandIns.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QString text(const char* key)
{
    return appLocalizedString(QString::fromUtf8(key));
}

// name() gives the colour as #rrggbb without alpha, so the swatch shows the plain colour and never
// its opacity.
void paintSwatch(QPushButton* button, const QColor& color)
{
    button->setStyleSheet(QStringLiteral("background-color: %1; min-width: 48px;").arg(color.name()));
}
}  // namespace

// The position in this list is the number kept in blendMode: "Normal" is 0, "Multiply" is 1 and
// "Luminosity" is 15. Reordering would change the meaning of values already stored, and a longer
// list also needs a higher upper bound in reloadControls.
QStringList ZQCompareSettingsWindow::blendModeNames()
{
    return {"Normal",    "Multiply",   "Screen",     "Overlay",    "Darken",     "Lighten", "Color Dodge", "Color Burn",
            "Hard Light", "Soft Light", "Difference", "Exclusion", "Hue",        "Saturation", "Color",   "Luminosity"};
}

ZQCompareSettingsWindow::ZQCompareSettingsWindow(ZQCompareFilesType type, QWidget* parent)
    : QDialog(parent), m_config(type)
{
    setObjectName(QStringLiteral("ZQCompareSettingsWindow"));
    setWindowTitle(text("Settings"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    const bool content = type == ZQCompareFilesType::content;
    const char* colorNames[3] = {"Replace", "Insert", "Delete"};
    const char* strokeNames[2] = {"Old File", "New File"};
    const int colorCount = content ? 3 : 2;
    for (int i = 0; i < colorCount; ++i) {
        m_colors[i] = new QPushButton(this);
        connect(m_colors[i], &QPushButton::clicked, this, [this, i] {
            const QColor chosen = QColorDialog::getColor(*colorAt(i), this, text("Color"));
            // getColor returns an invalid colour when the user cancels; the field and its swatch
            // then stay as they were.
            if (chosen.isValid()) {
                *colorAt(i) = chosen;
                paintSwatch(m_colors[i], chosen);
            }
        });
        form->addRow(text(content ? colorNames[i] : strokeNames[i]), m_colors[i]);
    }
    const char* opacityNames[4] = {"Replace Opacity", "Insert Opacity", "Delete Opacity", ""};
    const char* overlayOpacityNames[4] = {"Old File Stroke Opacity", "New File Stroke Opacity",
                                          "Old File Fill Opacity", "New File Fill Opacity"};
    // A content compare leaves the fourth box null, and the blend mode and fill controls are null
    // too, so the code that fills and saves tests each pointer first.
    const int opacityCount = content ? 3 : 4;
    for (int i = 0; i < opacityCount; ++i) {
        auto* box = new QDoubleSpinBox(this);
        box->setRange(0, 100);
        box->setDecimals(0);
        box->setSuffix(QStringLiteral(" %"));
        m_opacities[i] = box;
        form->addRow(text(content ? opacityNames[i] : overlayOpacityNames[i]), box);
    }
    if (!content) {
        m_blendMode = new QComboBox(this);
        for (const QString& name : blendModeNames())
            m_blendMode->addItem(appLocalizedString(name));
        form->addRow(text("Blend Mode"), m_blendMode);
        m_noFill = new QCheckBox(text("No Fill"), this);
        form->addRow(QString(), m_noFill);
    }
    m_oldPages = new QLineEdit(this);
    m_newPages = new QLineEdit(this);
    m_oldPages->setPlaceholderText(text("All Pages"));
    m_newPages->setPlaceholderText(text("All Pages"));
    form->addRow(text("Old File Pages"), m_oldPages);
    form->addRow(text("New File Pages"), m_newPages);
    layout->addLayout(form);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* reset = buttons->addButton(text("Reset"), QDialogButtonBox::ResetRole);
    buttons->addButton(text("Cancel"), QDialogButtonBox::RejectRole);
    buttons->addButton(text("Save"), QDialogButtonBox::AcceptRole);
    connect(reset, &QPushButton::clicked, this, &ZQCompareSettingsWindow::resetAction);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The values are stored before accept() closes the dialog, so a caller that waits for the
    // Accepted result finds them already saved.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        saveAction();
        accept();
    });
    layout->addWidget(buttons);
    // Must come after both page fields exist, because reloadControls uses those without a null
    // test.
    reloadControls();
}

QColor* ZQCompareSettingsWindow::colorAt(int index)
{
    if (m_config.type() == ZQCompareFilesType::content)
        return index == 0 ? &m_config.replaceColor : index == 1 ? &m_config.insertColor : &m_config.deleteColor;
    return index == 0 ? &m_config.oldStrokeColor : &m_config.newStrokeColor;
}

double* ZQCompareSettingsWindow::opacityAt(int index)
{
    ZQNCompareFilesTempConfig& c = m_config;
    if (c.type() == ZQCompareFilesType::content)
        return index == 0 ? &c.replaceOpacity : index == 1 ? &c.insertOpacity : &c.deleteOpacity;
    double* values[4] = {&c.oldStrokeOpacity, &c.newStrokeOpacity, &c.oldFillOpacity, &c.newFillOpacity};
    return values[index];
}

void ZQCompareSettingsWindow::reloadControls()
{
    for (int i = 0; i < 3; ++i)
        if (m_colors[i])
            paintSwatch(m_colors[i], *colorAt(i));
    // The configuration holds fractions and the boxes show whole percents: 0.354 becomes 35.4, is
    // shown as 35 and is saved as 0.35.
    for (int i = 0; i < 4; ++i)
        if (m_opacities[i])
            m_opacities[i]->setValue(*opacityAt(i) * 100);
    // A stored number outside the list is pulled to its nearest end, so 20 selects entry 15 and -1
    // selects entry 0.
    if (m_blendMode)
        m_blendMode->setCurrentIndex(qBound(0, m_config.blendMode, 15));
    if (m_noFill)
        m_noFill->setChecked(m_config.isNoFill);
    m_oldPages->setText(m_config.oldAllPages ? QString() : m_config.oldPagesString);
    m_newPages->setText(m_config.newAllPages ? QString() : m_config.newPagesString);
}

void ZQCompareSettingsWindow::saveAction()
{
    for (int i = 0; i < 4; ++i)
        if (m_opacities[i])
            *opacityAt(i) = m_opacities[i]->value() / 100.0;
    if (m_blendMode)
        m_config.blendMode = m_blendMode->currentIndex();
    if (m_noFill)
        m_config.isNoFill = m_noFill->isChecked();
    m_config.oldPagesString = m_oldPages->text().trimmed();
    m_config.newPagesString = m_newPages->text().trimmed();
    // An empty field stands for all pages. Trimming comes first, so a field with only spaces also
    // counts as all pages, while "1-3" is kept as a range.
    m_config.oldAllPages = m_config.oldPagesString.isEmpty();
    m_config.newAllPages = m_config.newPagesString.isEmpty();
    m_config.save();
}

void ZQCompareSettingsWindow::resetAction()
{
    m_config.reset();
    // saveAction reads the controls, so without this refill a later Save would write the old
    // values back over the reset ones.
    reloadControls();
}
