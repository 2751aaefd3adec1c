#pragma once

#include "compress/ZQBaseCompressTableCellView.h"

#include <QList>

class QCheckBox;
class QLabel;

// A discard row: one check box per line of the row; line i is bit i of the row's option set
// (objects, user data or other data). Bits without a line are left as they are.
class ZQCompressDiscardPanelTableCellView : public ZQBaseCompressTableCellView {
    Q_OBJECT
public:
    explicit ZQCompressDiscardPanelTableCellView(QWidget* parent = nullptr);

    void reloadData() override;
    void updateUILanguage() override;
    void updateUI() override;
    void buttonAction(int tag);

    QList<QCheckBox*> checkBoxes() const { return m_checkBoxes; }

private:
    int64_t* optionSet() const;

    QList<QCheckBox*> m_checkBoxes;
};
