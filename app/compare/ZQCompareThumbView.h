#pragma once

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/NotificationCenter.h"
#include "widgets/base/ZQAppearanceHooks.h"

class ComponentDivider;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class TPDFDocument;
class ZQCompareManager;
class ZQCompareThumbView;

// Posted with no object whenever the page the compare thumbnails mark has changed.
inline const QString TPDFThumbSelectChangedNoti = QStringLiteral("TPDFThumbSelectChangedNoti");

// One row of the compare thumbnails: page `index` of the old document on the left and of the new
// one on the right, each with its number under it; a half is hidden where its document has no
// such page. A click on a half selects that page of that side.
class ZQCompareThumbItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 232;
    static constexpr int kHeight = 162;

    ZQCompareThumbItem(std::shared_ptr<ZQCompareManager> manager, int index, ZQCompareThumbView* owner);
    ~ZQCompareThumbItem() override;

    int index() const { return m_index; }
    // The parts of a half: false the old side, true the new one.
    QWidget* background(bool isNew) const { return m_halves[isNew].background; }
    QFrame* imageBox(bool isNew) const { return m_halves[isNew].box; }
    QLabel* image(bool isNew) const { return m_halves[isNew].image; }
    QLabel* indexLabel(bool isNew) const { return m_halves[isNew].number; }
    QPushButton* coverButton(bool isNew) const { return m_halves[isNew].cover; }
    bool isMarked(bool isNew) const { return m_halves[isNew].marked; }

    // Shows or hides each half by its document and marks the selection.
    void configure(const std::shared_ptr<TPDFDocument>& oldDocument, const std::shared_ptr<TPDFDocument>& newDocument);
    // Asks for the thumbnails of the shown halves, once; they are drawn off the GUI thread.
    void requestImages();
    // The click on a half's cover button.
    void selectAction(bool isNew);
    // Marks the half of the selected page; nothing while a click is being followed.
    void selectedItemChanged();

private:
    struct Half {
        QWidget* background = nullptr;
        QFrame* box = nullptr;
        QLabel* image = nullptr;
        QLabel* number = nullptr;
        QPushButton* cover = nullptr;
        std::shared_ptr<TPDFDocument> document;
        bool marked = false;
        bool requested = false;
    };
    void setMarked(bool isNew, bool marked);

    std::shared_ptr<ZQCompareManager> m_manager;
    int m_index;
    QPointer<ZQCompareThumbView> m_owner;
    Half m_halves[2];
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::unique_ptr<orlo::ObserverToken> m_observer;
};

// Told of a click on a compare thumbnail; the selection is in the compare state.
class ZQCompareThumbViewDelegate {
public:
    virtual ~ZQCompareThumbViewDelegate() = default;
    virtual void compareThumbViewDidItemClicked(ZQCompareThumbView*) = 0;
};

// The thumbnail panel of a content-compare result: a "Thumbnails" header over one row a page
// index, up to the page count of the longer document. Rows draw their pictures as they come
// into view.
class ZQCompareThumbView : public QWidget {
    Q_OBJECT
public:
    explicit ZQCompareThumbView(QWidget* parent = nullptr);

    ZQCompareThumbViewDelegate* delegate = nullptr;

    // Each store lays the rows out again.
    void setCompareManager(std::shared_ptr<ZQCompareManager> manager);
    void setOldDocument(std::shared_ptr<TPDFDocument> document);
    void setNewDocument(std::shared_ptr<TPDFDocument> document);
    std::shared_ptr<ZQCompareManager> compareManager() const { return m_manager; }

    void reloadData();
    // Scrolls the selected row into view, centred; nothing while a click is being followed.
    void pdfSelectionChanged();
    void compareThumbItemDidClicked(ZQCompareThumbItem* item);

    QLabel* infoLabel() const { return m_infoLbl; }
    QScrollArea* scrollView() const { return m_scrollView; }
    int rowCount() const { return int(m_items.size()); }
    ZQCompareThumbItem* item(int row) const
    {
        return row >= 0 && size_t(row) < m_items.size() ? m_items[size_t(row)] : nullptr;
    }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updateUILanguage();
    void updateUIThemeColor();
    // Asks the rows in sight, and one screen around them, for their pictures.
    void requestVisibleImages();

    std::shared_ptr<ZQCompareManager> m_manager;
    std::shared_ptr<TPDFDocument> m_oldDocument;
    std::shared_ptr<TPDFDocument> m_newDocument;
    QWidget* m_headerBGView;
    QLabel* m_infoLbl;
    ComponentDivider* m_dividerView;
    QScrollArea* m_scrollView;
    QWidget* m_rows;
    QVBoxLayout* m_rowsLayout;
    std::vector<ZQCompareThumbItem*> m_items;
    ZQAppearanceHooks m_hooks;
};
