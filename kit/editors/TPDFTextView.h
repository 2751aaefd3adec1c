#pragma once

#include "editors/TPDFEditorHost.h"

#include <QPointer>

#include <memory>

class QPlainTextEdit;
class TPDFTextWidgetAnnotation;
class TPDFView;

// The in-place editor of a multi-line text field; the text view scrolls itself.
class TPDFTextView : public TPDFEditorHost {
    Q_OBJECT
public:
    explicit TPDFTextView(QWidget* parent = nullptr);
    ~TPDFTextView() override;

    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view) { m_pdfView = view; }
    std::shared_ptr<TPDFTextWidgetAnnotation> widget() const { return m_widget.lock(); }
    void setWidget(const std::shared_ptr<TPDFTextWidgetAnnotation>& widget) { m_widget = widget; }
    QPlainTextEdit* textView() const { return m_textView; }
    // Whether the text may grow past the field's height (with a scroller).
    void setVerticallyResizable(bool resizable);

    void showInPageView(TPDFPageView* pageView, bool animated);
    // As the one-line editor: an emptied field is written as empty, an unchanged one not at all.
    void removeFromSuperview() override;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QPointer<TPDFView> m_pdfView;
    std::weak_ptr<TPDFTextWidgetAnnotation> m_widget;
    QPointer<TPDFPageView> m_pageView;
    QPlainTextEdit* m_textView = nullptr;
    QString m_originalValue;
    bool m_loaded = false;
    bool m_removed = false;
};
