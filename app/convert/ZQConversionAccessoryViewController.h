#pragma once

#include "document/TPDFStandardMode.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

// The accessory of the save panel that writes a standard PDF: the "File Format" pop-up (the
// PDF/A level of the mode, "PDF/X-4", "PDF/E-1", "PDF/UA-1") and the Settings button. Choosing a
// format writes it into the mode, which the caller owns.
class ZQConversionAccessoryViewController : public QWidget {
    Q_OBJECT
public:
    explicit ZQConversionAccessoryViewController(QWidget* parent = nullptr);

    QLabel* formatLabel = nullptr;
    QComboBox* formatPopButton = nullptr;
    QPushButton* settingButton = nullptr;

    std::function<void()> settingCallback;
    std::function<void()> formatCallback;

    std::shared_ptr<TPDFStandardMode> standardMode() const { return m_standardMode; }
    // Shows the mode: its PDF/A label as the first item and its format selected.
    void setStandardMode(std::shared_ptr<TPDFStandardMode> mode);

    // "PDF/A-1a" ... "PDF/A-2u" for the levels the sheet offers, else "PDF/A".
    static QString pdfaLabel(const TPDFStandardMode* mode);

    void buttonItemClick_Setting();
    void buttonItemClick_Format();

private:
    std::shared_ptr<TPDFStandardMode> m_standardMode;
    bool m_labelInserted = false;
};
