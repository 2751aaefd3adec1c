#pragma once

#include "selects/ComponentSelect.h"
#include "widgets/base/BaseXibView.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

class TPDFDocument;
class ZQPageRangeSelectView;

// The owner of a page-range chooser; every method is optional.
class ZQPageRangeSelectViewDelegate {
public:
    virtual ~ZQPageRangeSelectViewDelegate() = default;
    virtual void zqPageRangeSelectViewDidClickedItem(ZQPageRangeSelectView*, std::shared_ptr<ComponentMenuitemProperty>) {}
    virtual void zqPageRangeSelectViewDidSelectTextBeginEditing(ZQPageRangeSelectView*, ComponentSelect*) {}
    virtual void zqPageRangeSelectViewDidSelectTextChange(ZQPageRangeSelectView*, ComponentSelect*) {}
    virtual void zqPageRangeSelectViewDidSelectTextEndEditing(ZQPageRangeSelectView*, ComponentSelect*) {}
    virtual void zqPageRangeSelectViewDidMouseDown(ZQPageRangeSelectView*, ComponentSelect*) {}
    virtual void zqPageRangeSelectViewDidMouseup(ZQPageRangeSelectView*, ComponentSelect*) {}
};

// Chooses the pages a tool works on: the current page, all, odd or even pages, or a typed page
// range (digits, "," and "-" only). Made with BaseXibView::create<ZQPageRangeSelectView>().
class ZQPageRangeSelectView : public BaseXibView, public ComponentSelectDelegate {
    Q_OBJECT
public:
    enum Choice : int { currentPage = 0, allPages = 1, oddPages = 2, evenPages = 3, typedRange = 4 };
    static const QStringList& defaultTitles();

    ComponentSelect* pageSelectView() const { return m_pageSelectView; }
    void setPageSelectView(ComponentSelect* select);
    ZQPageRangeSelectViewDelegate* delegate = nullptr;

    void setUp();
    // An empty list stands for the five default titles.
    void reloadDataWithItems(const QStringList& titles);
    // The chosen pages as zero-based indexes joined by ","; `pages` (one-based) stands for the
    // current page and a typed range.
    QString getSelectedPageString(const std::shared_ptr<TPDFDocument>& document, const QList<int64_t>& pages) const;
    // The chosen one-based pages, and whether the current page is what was chosen.
    std::pair<QList<int64_t>, bool> selectedFileAttribute(const std::shared_ptr<TPDFDocument>& document) const;
    void refreshUI();

    void updateUILanguage() override;
    void loadNibContentView() override;
    void setup() override { setUp(); }

    void componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty> item) override;
    void componentSelectTextDidBeginEditing(ComponentSelect* select) override;
    void componentSelectTextDidChange(ComponentSelect* select) override;
    void componentSelectTextDidEndEditing(ComponentSelect* select) override;
    void componentSelectDidMouseDown(ComponentSelect* select, QMouseEvent*) override;
    void componentSelectDidMouseUp(ComponentSelect* select, QMouseEvent*) override;

protected:
    explicit ZQPageRangeSelectView(QWidget* parent = nullptr);
    friend class BaseXibView;

private:
    std::shared_ptr<ComponentMenuitemProperty> makeItem(const QString& title) const;
    QPointer<ComponentSelect> m_pageSelectView;
    std::shared_ptr<ComponentSelectProperties> m_properties;
};
