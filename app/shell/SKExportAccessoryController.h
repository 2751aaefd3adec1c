#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QLabel;
class QWidget;

// The accessory view of export save panels: a label beside a column of options and, when asked,
// a pop-up of formats above them. Frames are placed by hand, as the panel's accessory expects.
class SKExportAccessoryController : public QObject {
    Q_OBJECT
public:
    explicit SKExportAccessoryController(QObject* parent = nullptr);
    ~SKExportAccessoryController() override;

    static inline const QString kNibName = QStringLiteral("ExportAccessoryView");
    static constexpr int kLabelGap = 8;
    static constexpr int kPopUpGap = 16;
    static constexpr int kPopUpInset = 3;
    static constexpr int kRightMargin = 16;
    static constexpr int kPopUpRightMargin = 13;

    QString nibName() const { return kNibName; }
    // Made on first use, with the label and the options laid out.
    QWidget* view();
    void setLabel(const QString& label);
    void setOptions(const QStringList& titles);

    // Fits the pop-up to its widest item and places it above the options.
    void addFormatPopUpButton(QComboBox* popUp);

    QPointer<QWidget> matrix;
    QPointer<QLabel> labelField;
    QButtonGroup* options() const { return m_options; }

private:
    void layOut();

    QWidget* m_view = nullptr;
    QButtonGroup* m_options = nullptr;
};
