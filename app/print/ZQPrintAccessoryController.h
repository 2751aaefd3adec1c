#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QCheckBox;
class QRadioButton;

// The options page of the print panel: whether pages turn to the sheet's orientation, and how
// they are scaled (the kit print operation's modes: 0 actual size, 1 each page to fit, 2 only
// large pages down). It starts with rotation off and each page scaled.
class ZQPrintAccessoryController : public QWidget {
    Q_OBJECT
public:
    explicit ZQPrintAccessoryController(QWidget* parent = nullptr);

    bool autoRotate() const { return m_autoRotate; }
    void setAutoRotate(bool autoRotate);
    int64_t printScalingMode() const { return m_scalingMode; }
    // A mode the operation does not know leaves every scaling choice off.
    void setPrintScalingMode(int64_t mode);

    // The two lines the panel's summary shows: rotation on or off, and the scaling.
    QStringList localizedSummaryItems() const;
    void updateLanguage();

protected:
    void changeEvent(QEvent* event) override;

private:
    void reloadData();

    bool m_autoRotate = false;
    int64_t m_scalingMode = 1;
    QCheckBox* m_autorotatePageButton = nullptr;
    QRadioButton* m_actualSizeButton = nullptr;
    QRadioButton* m_scaleEachPageButton = nullptr;
    QRadioButton* m_scaleDownLargePagesButton = nullptr;
};
