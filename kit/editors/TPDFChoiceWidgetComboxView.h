#pragma once

#include "editors/TPDFEditorHost.h"

#include <QPointer>

#include <memory>

class QComboBox;
class TPDFChoiceWidgetAnnotation;
class TPDFView;

// A combo box over a choice field; a field that takes typed values lets the user type.
class TPDFChoiceWidgetComboxView : public TPDFEditorHost {
    Q_OBJECT
public:
    explicit TPDFChoiceWidgetComboxView(QWidget* parent = nullptr);
    ~TPDFChoiceWidgetComboxView() override;

    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view) { m_pdfView = view; }
    std::shared_ptr<TPDFChoiceWidgetAnnotation> widget() const { return m_widget.lock(); }
    void setWidget(const std::shared_ptr<TPDFChoiceWidgetAnnotation>& widget) { m_widget = widget; }
    // Made on first use.
    QComboBox* comboxView();

    void showInPageView(TPDFPageView* pageView, bool animated);
    // Writes the typed value (an editable field; empty clears it) and the chosen option back,
    // each only when it differs from the field's.
    void removeFromSuperview() override;

private:
    QPointer<TPDFView> m_pdfView;
    std::weak_ptr<TPDFChoiceWidgetAnnotation> m_widget;
    QPointer<TPDFPageView> m_pageView;
    QComboBox* m_comboxView = nullptr;
    bool m_removed = false;
};
