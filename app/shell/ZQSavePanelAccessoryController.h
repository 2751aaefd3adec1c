#pragma once

#include <QCheckBox>
#include <QPointer>
#include <QWidget>


// The accessory of save panels that offer to open the saved file: one check box, "Open the
// document after saving", whose state is kept across runs from the moment it is clicked.
class ZQSavePanelAccessoryController : public QWidget {
    Q_OBJECT
public:
    static inline const QString kAutoOpenKey = QStringLiteral("ZQAutoOpenDocumentKey");

    explicit ZQSavePanelAccessoryController(QWidget* parent = nullptr);

    QCheckBox* openAutomaticButton() const { return m_openAutomaticButton; }
    bool needOpen() const { return m_needOpen; }
    void set_needOpen(bool open) { m_needOpen = open; }
    void buttonClickedOpenAutomatic();

private:
    QPointer<QCheckBox> m_openAutomaticButton;
    bool m_needOpen = false;
};
