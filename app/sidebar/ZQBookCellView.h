#pragma once

#include "widgets/ZQCustomTextFields.h"
#include "widgets/ZQDesignPropertySelector.h"

#include <QColor>
#include <QLabel>
#include <QPointer>

#include <functional>

// One row of the sidebar's bookmark list: the name in a field that doubles as the rename editor,
// inside a box that shows the editing look, a date line, an icon and a hidden label the pane
// keeps the page index in. The pane fills it for each row and gives it the block that takes the
// name when editing ends.
class ZQBookCellView : public QWidget {
    Q_OBJECT
public:
    explicit ZQBookCellView(QWidget* parent = nullptr);

    QPointer<QLabel> bookTitle;
    QPointer<QLabel> iconIv;
    QPointer<ZQDesignPropertyTile> inputBox;  // fill, border and corners as set
    QPointer<ZQTextField> inputTF;
    QPointer<QLabel> dateLabel;
    std::function<void(ZQTextField*)> textFieldDidEndEditingCallback;

    // Makes the name field editable and gives it the focus; the editing look follows on the next
    // turn of the GUI thread once the field has the focus.
    void beginEditing();
    bool isEditing() const { return m_editing; }
    // The end of editing reported by `field`: only the cell's own field, and only while it edits,
    // puts the box back to the plain look and runs the block (once per edit).
    void controlTextDidEndEditing(QObject* field);
    // Shows `text` with the characters [start, start + length) drawn bold in `color`.
    void setHighlightedText(const QString& text, int start, int length, const QColor& color);

private:
    void showEditingLook();
    bool m_editing = false;
};
