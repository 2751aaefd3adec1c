/*
 * Builds a small panel view by hand-computed geometry. view() creates the widgets once and the
 * setters call it first, so they work before anyone has asked for the view. setLabel() and
 * setOptions() end in layOut(), whereas addFormatPopUpButton() reads the matrix geometry as it
 * stands; it therefore comes after both, as a later layout does not move the pop-up.
 */
#include "shell/SKExportAccessoryController.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QWidget>

#include <algorithm>

SKExportAccessoryController::SKExportAccessoryController(QObject* parent) : QObject(parent) {}

SKExportAccessoryController::~SKExportAccessoryController()
{
    delete m_view;
}

QWidget* SKExportAccessoryController::view()
{
    if (m_view)
        return m_view;
    m_view = new QWidget;
    m_view->setObjectName(kNibName);
    labelField = new QLabel(m_view);
    matrix = new QWidget(m_view);
    m_options = new QButtonGroup(this);
    // Sized before layOut(), which centres the options in this height.
    m_view->resize(400, 120);
    layOut();
    return m_view;
}

void SKExportAccessoryController::setLabel(const QString& label)
{
    view();
    labelField->setText(label);
    layOut();
}

void SKExportAccessoryController::setOptions(const QStringList& titles)
{
    view();
    // buttons() returns a copy of the list, so removing from the group does not disturb the loop.
    for (QAbstractButton* button : m_options->buttons()) {
        m_options->removeButton(button);
        delete button;
    }
    int y = 0;
    int width = 0;
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QRadioButton(titles[i], matrix);
        button->adjustSize();
        button->move(0, y);
        y += button->height();
        width = std::max(width, button->width());
        // The index serves as the id, so options()->checkedId() gives the position in `titles`.
        m_options->addButton(button, i);
    }
    if (QAbstractButton* first = m_options->button(0))
        first->setChecked(true);
    matrix->resize(width, y);
    layOut();
}

void SKExportAccessoryController::layOut()
{
    // The label first, the options right of it; both at the top of the matrix's place.
    labelField->adjustSize();
    // A view 120 high with a matrix of 60 gives 30; a matrix taller than the view starts at 0.
    const int top = std::max(0, (m_view->height() - matrix->height()) / 2);
    labelField->move(0, top);
    matrix->move(labelField->width() + kLabelGap, top);
}

void SKExportAccessoryController::addFormatPopUpButton(QComboBox* popUp)
{
    if (!popUp)
        return;
    view();
    // The widest title; the first of equals.
    const QFontMetrics metrics(popUp->font());
    // Starting below zero lets an item of width 0 win; with no items it stays -1 and the selection
    // is not touched.
    int widest = -1;
    int widestWidth = -1;
    for (int i = 0; i < popUp->count(); ++i) {
        const int width = metrics.boundingRect(QRect(0, 0, 1000, 1000), 0, popUp->itemText(i)).width();
        if (width > widestWidth) {
            widestWidth = width;
            widest = i;
        }
    }
    const int selected = popUp->currentIndex();
    if (widest >= 0)
        popUp->setCurrentIndex(widest);
    popUp->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const QSize fitted = popUp->sizeHint();
    // Restores the selection; slots on currentIndexChanged see both switches if the widest item
    // was not the current one.
    popUp->setCurrentIndex(selected);

    // With the matrix at (68, 45), 100 wide, and a fitted size of 90 by 25, the frame is at (65,
    // 4) and 106 wide. Both terms of the view width below then give 184; a wider pop-up makes the
    // second one decide.
    const QRect m = matrix->geometry();
    const QRect frame(m.x() - kPopUpInset, m.y() - kPopUpGap - fitted.height(),
                      std::max(fitted.width(), m.width() + 2 * kPopUpInset), fitted.height());
    const int viewWidth = std::max(m.x() + m.width() + kRightMargin, frame.x() + frame.width() + kPopUpRightMargin);
    m_view->resize(viewWidth, m_view->height());
    popUp->setParent(m_view);
    popUp->setGeometry(frame);
    popUp->show();
}
