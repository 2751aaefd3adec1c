#pragma once

#include "editors/TPDFEditorHost.h"

#include <QPointer>

#include <memory>

class QListWidget;
class TPDFChoiceWidgetAnnotation;
class TPDFView;

// The in-place editor of a choice field: a list over a list box, or the drop-down list under
// a combo box, which the arrows go through and a click, Return or Space closes.
class TPDFChoiceWidgetView : public TPDFEditorHost {
    Q_OBJECT
public:
    explicit TPDFChoiceWidgetView(QWidget* parent = nullptr);
    ~TPDFChoiceWidgetView() override;

    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view) { m_pdfView = view; }
    std::shared_ptr<TPDFChoiceWidgetAnnotation> widget() const { return m_widget; }
    void setWidget(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget) { m_widget = widget; }
    QListWidget* tabview() const { return m_tabview; }
    bool isClickTabview() const { return m_isClickTabview; }
    bool isListChoice() const { return m_isListChoice; }

    void showInPageView(TPDFPageView* pageView, bool isListChoice, bool animated);
    // A row's height in page points: its text measured in the field's font, 20 for none.
    double getHeight(int64_t index) const;
    // Writes the row the user went to, by a click or a key, into the field.
    void tableViewSelectionDidChange();
    // Chooses the row under a point of the screen, as a click on the open list does; false
    // when no row is there.
    bool chooseRowAtGlobalPoint(const QPointF& global);
    // Writes the selected row back when it is not the field's value already.
    void removeFromSuperview() override;

private:
    void setupRotatedTable(TPDFPageView* pageView, int64_t rotation);
    // A drop-down list closes on a click on a row, Return, Enter or Space, and leaves the
    // keyboard on its field.
    void closeWithChoice();
    // The chosen row; -1 for none.
    int selectedRow() const;

    QPointer<TPDFView> m_pdfView;
    std::shared_ptr<TPDFChoiceWidgetAnnotation> m_widget;
    QPointer<TPDFPageView> m_pageView;
    QListWidget* m_tabview = nullptr;
    bool m_isClickTabview = false;
    bool m_isListChoice = true;
    bool m_removed = false;
};
