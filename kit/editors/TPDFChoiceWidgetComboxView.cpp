/*
 * Lays an upright combo box over a choice field and carries the pick or the typed text back when
 * the editor goes. showInPageView notes the field's state, places the host in the page view and
 * fills the combo box; removeFromSuperview compares the combo box with the field and writes only a
 * difference, and the base class then records the edit. The field is held weakly and locked in
 * both calls, so removal still finishes when it is gone. The view and the field have to be set
 * before showInPageView.
 */
#include "editors/TPDFChoiceWidgetComboxView.h"

#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "editors/TPDFEditorStyle.h"
#include "view/TPDFPageView.h"
#include "view/TPDFView.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

using namespace tpdf_editors;

namespace {
constexpr int kComboHeight = 28;
constexpr int kMaxVisibleItems = 6;
}

TPDFChoiceWidgetComboxView::TPDFChoiceWidgetComboxView(QWidget* parent) : TPDFEditorHost(parent) {}

TPDFChoiceWidgetComboxView::~TPDFChoiceWidgetComboxView() = default;

QComboBox* TPDFChoiceWidgetComboxView::comboxView()
{
    if (!m_comboxView) {
        m_comboxView = new QComboBox;
        watchTabKeys(m_comboxView);
        // Return would otherwise add typed text as a new item, and the rows would no longer match
        // the field's options.
        m_comboxView->setInsertPolicy(QComboBox::NoInsert);
        placeInner(m_comboxView, QRectF(rect()), QSizeF(size()), 0);
    }
    return m_comboxView;
}

void TPDFChoiceWidgetComboxView::showInPageView(TPDFPageView* pageView, bool)
{
    auto field = widget();
    m_pageView = pageView;
    if (!pageView || !field) {
        setGeometry(QRect());
        return;
    }
    beginEdit(m_pdfView, field);
    const QRectF frame = pageView->convertRectFromPage(field->bounds());
    setParent(pageView);
    // The height stays 28, centred on the field: a field at y 100 that is 40 high puts the combo
    // box at y 106, one 20 high at y 96.
    setGeometry(QRectF(frame.x(), frame.y() + (frame.height() - kComboHeight) / 2, frame.width(), kComboHeight).toAlignedRect());
    QComboBox* combo = comboxView();
    combo->setGeometry(rect());
    QFont font = combo->font();
    font.setPointSize(13);
    combo->setFont(font);
    const auto& items = field->items();
    const int count = items ? int(items->size()) : 0;
    combo->setMaxVisibleItems(std::max(1, std::min(count, kMaxVisibleItems)));
    combo->setEditable(field->isEditable());
    {
        QSignalBlocker blocker(combo);
        for (int i = 0; i < count; ++i)
            combo->addItem((*items)[size_t(i)]->string.value_or(QString()));
        const int64_t index = field->selectItemAtIndex();
        // Adding the first item makes it current by itself, so a field without a choice needs the
        // explicit -1.
        combo->setCurrentIndex(field->hasSelectedItem() && index >= 0 && index < count ? int(index) : -1);
        if (combo->isEditable())
            combo->setEditText(field->stringValue().isEmpty() || field->hasSelectedItem() ? combo->currentText()
                                                                                          : field->stringValue());
    }
    show();
    raise();
    focusTextViewImmediateOrRetry();
}

void TPDFChoiceWidgetComboxView::removeFromSuperview()
{
    if (m_removed)
        return;
    m_removed = true;
    hide();
    auto field = widget();
    if (field && m_comboxView) {
        bool changed = false;
        const int index = m_comboxView->currentIndex();
        const int count = field->items() ? int(field->items()->size()) : 0;
        const bool picked = index >= 0 && index < count;
        if (m_comboxView->isEditable()) {
            const QString text = m_comboxView->currentText();
            const bool isItemText = picked && text == m_comboxView->itemText(index);
            if (!isItemText && text != field->stringValue()) {
                field->setDavBoxValueUTF(text);
                changed = true;
            }
            // Typed text ends here even when unchanged: the combo box may still have an older row
            // current, and going on would write that option over the text.
            if (!isItemText) {
                if (changed) {
                    field->updateAppearanceStream();
                    redisplay(m_pdfView, *field);
                }
                finishRemoval();
                return;
            }
        }
        if (picked && (!field->hasSelectedItem() || index != field->selectItemAtIndex())) {
            field->setSelectItemAtIndex(index);
            changed = true;
        }
        if (changed) {
            field->updateAppearanceStream();
            redisplay(m_pdfView, *field);
        }
    }
    finishRemoval();
}
