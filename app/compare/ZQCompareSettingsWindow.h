#pragma once

#include "compare/ZQCompareFilesConfig.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QPushButton;

// The settings sheet of one kind of comparison: the difference colours and opacities of a
// content compare, or the stroke colours, opacities, fill and blend mode of an overlay, and the
// page ranges of both files. Save stores them; Reset puts the fixed values back and stores them.
class ZQCompareSettingsWindow : public QDialog {
    Q_OBJECT
public:
    explicit ZQCompareSettingsWindow(ZQCompareFilesType type, QWidget* parent = nullptr);

    ZQNCompareFilesTempConfig& config() { return m_config; }
    // Takes the controls' values into the working copy and stores it.
    void saveAction();
    void resetAction();

    QDoubleSpinBox* opacityBox(int index) const { return m_opacities[index]; }
    QPushButton* colorButton(int index) const { return m_colors[index]; }
    QComboBox* blendModeBox() const { return m_blendMode; }
    QCheckBox* noFillBox() const { return m_noFill; }
    QLineEdit* pagesField(bool isNew) const { return isNew ? m_newPages : m_oldPages; }

    // The PDF blend modes in the order the comparer numbers them.
    static QStringList blendModeNames();

private:
    void reloadControls();
    QColor* colorAt(int index);
    double* opacityAt(int index);

    ZQNCompareFilesTempConfig m_config;
    QPushButton* m_colors[3] = {};
    QDoubleSpinBox* m_opacities[4] = {};
    QComboBox* m_blendMode = nullptr;
    QCheckBox* m_noFill = nullptr;
    QLineEdit* m_oldPages = nullptr;
    QLineEdit* m_newPages = nullptr;
};
