#pragma once

#include "editors/TPDFEditorHost.h"

#include <QPointer>

#include <memory>
#include <optional>

class QLineEdit;
class TPDFTextWidgetAnnotation;
class TPDFView;

// The in-place editor of a one-line text field. It lies over the field in its page view and
// writes the typed text back when it is removed; opening it leaves the document as it is (the
// editor's opaque face hides the field's own text meanwhile).
class TPDFTextFieldView : public TPDFEditorHost {
    Q_OBJECT
public:
    explicit TPDFTextFieldView(QWidget* parent = nullptr);
    ~TPDFTextFieldView() override;

    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view) { m_pdfView = view; }
    std::shared_ptr<TPDFTextWidgetAnnotation> widget() const { return m_widget.lock(); }
    void setWidget(const std::shared_ptr<TPDFTextWidgetAnnotation>& widget) { m_widget = widget; }
    QLineEdit* textField() const { return m_textField; }

    void showInPageView(TPDFPageView* pageView, bool animated);
    // The largest size below `viewHeight` at which the content fits, one point under it; the
    // height itself for no content.
    double getFontSizeWithViewHeight(double viewHeight, const std::optional<QString>& content) const;
    // Leaves the page view and writes the text back: an emptied field is written as empty; an
    // unchanged one is not written at all.
    void removeFromSuperview() override;

private:
    QPointer<TPDFView> m_pdfView;
    std::weak_ptr<TPDFTextWidgetAnnotation> m_widget;
    QPointer<TPDFPageView> m_pageView;
    QLineEdit* m_textField = nullptr;
    QString m_originalValue;
    bool m_loaded = false;
    bool m_removed = false;
};
