#pragma once

#include "ZQGradientViews.h"

#include "navigation/ComponentPagination.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class TPDFDocument;
class TPDFPage;
class TPDFView;
class TPDFViewDelegate;

// A read-only preview of one document, one page at a time, scaled to fit, inside a box inset by
// `contentInset`.
class ZQNPDFPreView : public QWidget {
    Q_OBJECT
public:
    explicit ZQNPDFPreView(QWidget* parent = nullptr);
    ~ZQNPDFPreView() override;

    QFrame* contentBox();
    TPDFView* pdfView();
    ZQEdgeInsets contentInset;
    std::function<void(ZQNPDFPreView*, int)> currentPageDidChanged;

    // Opens the file; a locked one is unlocked with the password (or the empty one), and a
    // wrong password leaves it locked. A file that does not open leaves the preview empty.
    void setDocument(const QString& path, const std::optional<QString>& password);
    void PDFViewCurrentPageDidChanged();
    void layoutContentBox();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QFrame* m_contentBox = nullptr;
    TPDFView* m_pdfView = nullptr;
    std::shared_ptr<TPDFViewDelegate> m_viewDelegate;
};

// A preview above the component library's pagination control, kept in step with it.
class ZQNPreView : public QWidget, public ComponentPaginationDelegate {
    Q_OBJECT
public:
    explicit ZQNPreView(QWidget* parent = nullptr);
    ~ZQNPreView() override;

    ZQNPDFPreView* pdfPreView() const { return m_pdfPreView; }
    QFrame* paginationBox() const { return m_paginationBox; }
    ComponentPagination* pagination() const { return m_pagination; }
    ZQEdgeInsets contentInset{16, 16, 16, 16};
    // The insets in force: those of the view's layout until applyContentInset takes contentInset.
    ZQEdgeInsets appliedInset() const { return m_applied; }

    void applyContentInset();
    void setupPagination();
    void reloadPagination();
    void componentPaginationDidValueChangedWithPagination(ComponentPagination* pagination) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    ZQNPDFPreView* m_pdfPreView;
    QFrame* m_paginationBox;
    ComponentPagination* m_pagination;
    ZQEdgeInsets m_applied{16, 16, 16, 16};
};

// A page image on a white, shadowed sheet.
class ZQPDFThumbnialPageView : public QWidget {
    Q_OBJECT
public:
    explicit ZQPDFThumbnialPageView(QWidget* parent = nullptr);
    std::shared_ptr<TPDFPage> page;  // storage for the owner
    bool isThumb = false;            // storage for the owner
    QLabel* pageImageIv() const { return m_pageImageIv; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_pageImageIv;
};
