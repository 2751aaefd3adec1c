#pragma once

#include "editors/TPDFEditorHost.h"

#include <QPointer>

#include <memory>

class QListWidget;
class TPDFChoiceWidgetAnnotation;
class TPDFView;

// The in-place editor of a choice field: a list over a list box, or the drop-down list under
// a combo box, which closes on the user's first choice.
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
    void tableViewSelectionDidChange();
    // Chooses the row under a point of the screen, as a click on the open list does; false
    // when no row is there.
    bool chooseRowAtGlobalPoint(const QPointF& global);
    // Writes the selected row back when it is not the field's value already.
    void removeFromSuperview() override;

private:
    void setupRotatedTable(TPDFPageView* pageView, int64_t rotation);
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
