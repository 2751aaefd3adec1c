#pragma once

#include "annotations/TPDFAnnotation.h"
#include "editors/TPDFEditorHost.h"

#include <QPointer>
#include <QTextEdit>

#include <memory>
#include <optional>

class TPDFFreeTextAnnotation;
class TPDFFreeTextView;
class TPDFView;

class TPDFFreeTextViewCopyDelegate {
public:
    virtual ~TPDFFreeTextViewCopyDelegate() = default;
    virtual void freeTextView(TPDFFreeTextView* view, const QString& didCopyText) = 0;
};

class CustomTextView;

class CustomTextViewDelegate {
public:
    virtual ~CustomTextViewDelegate() = default;
    virtual void _internalTextView(CustomTextView* textView, const QString& didCopyText) = 0;
};

// The text view of the free-text editor: Escape goes to the page view; copy and cut follow
// the document's copy permission; it has no context menu.
class CustomTextView : public QTextEdit {
    Q_OBJECT
public:
    explicit CustomTextView(QWidget* parent = nullptr);

    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view) { m_pdfView = view; }
    void setCopyForwarder(CustomTextViewDelegate* forwarder) { m_copyForwarder = forwarder; }
    // The colour of the whole text; the annotation is not changed.
    void applyColorToAllText(const QColor& color);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool allowsCopying() const;

    QPointer<TPDFView> m_pdfView;
    CustomTextViewDelegate* m_copyForwarder = nullptr;
};

// The in-place editor of a text box. Each change of the text goes into the annotation at once
// and grows its box to fit; the annotation is covered while the editor is open.
class TPDFFreeTextView : public TPDFEditorHost, public CustomTextViewDelegate {
    Q_OBJECT
public:
    explicit TPDFFreeTextView(QWidget* parent = nullptr);
    ~TPDFFreeTextView() override;

    TPDFView* pdfView() const { return m_pdfView; }
    void setPdfView(TPDFView* view) { m_pdfView = view; }
    std::shared_ptr<TPDFFreeTextAnnotation> freeText() const { return m_freeText.lock(); }
    void setFreeText(const std::shared_ptr<TPDFFreeTextAnnotation>& annotation) { m_freeText = annotation; }
    CustomTextView* contentsShowView() const { return m_contentsShowView; }
    void setDelegate(TPDFFreeTextViewCopyDelegate* delegate) { m_delegate = delegate; }
    bool isAnHiden() const { return m_isAnHiden; }

    void showInPageView(TPDFPageView* pageView, bool animated);
    void updatetext();
    void updateAnnotationFreeTextBounds(const std::shared_ptr<TPDFAnnotation>& annotation);
    void updateAnnotationFreeTextFont(const std::shared_ptr<TPDFAnnotation>& annotation);
    void setEditAnnotationFreeTextBackgroundColor(const std::optional<QColor>& color);
    void setEditAnnotationFreeTextColor(const std::optional<QColor>& color);
    void setEditAnnotationFreeTextBorderColor(const std::optional<QColor>& color);
    void setEditAnnotationFreeTextBorder(const TPDFBorder& border);
    void setEditAnnotationFreeAlignment(int64_t alignment);
    // Gives the annotation back to the page; text changed in the editor is written once more
    // with a new appearance (an emptied box too, so that its old text is not drawn).
    void removeFromSuperview() override;

    void _internalTextView(CustomTextView* textView, const QString& didCopyText) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double scale() const;

    QPointer<TPDFView> m_pdfView;
    std::weak_ptr<TPDFFreeTextAnnotation> m_freeText;
    QPointer<TPDFPageView> m_pageView;
    CustomTextView* m_contentsShowView = nullptr;
    TPDFFreeTextViewCopyDelegate* m_delegate = nullptr;
    QString m_originalText;
    QColor m_borderColor;
    double m_borderWidth = 0;
    TPDFBorder m_border;
    bool m_isAnHiden = false;
    bool m_removed = false;
    bool m_updating = false;
};
