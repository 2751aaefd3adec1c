#pragma once

#include "pages/ZQNThumbnailBaseViewController.h"
#include "widgets/base/ZQNBaseViewController.h"

#include <QPointer>
#include <QSizeF>
#include <QWidget>

class ComponentButton;
class ComponentDivider;
class ComponentPagination;
class QFrame;
class QLabel;
class ZQNThumnailViewControllerDelegate;

namespace ZQImageCorrectionUI {
// A colour token of the component library as a style-sheet colour.
QString tokenColour(const char* key);
// Runs on the GUI thread: at once there, queued from elsewhere (and not once `owner` is gone).
void onMain(QObject* owner, std::function<void()> work);
}  // namespace ZQImageCorrectionUI

// The bar under the correction preview: the page control, a divider, Cancel and Apply (which
// starts disabled).
class ZQImageCorrectionBottomBar : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{379, 40};

    explicit ZQImageCorrectionBottomBar(QWidget* parent = nullptr);

    ComponentPagination* paginatation() const { return m_pagination; }
    ComponentDivider* line() const { return m_line; }
    ComponentButton* cancelButton() const { return m_cancel; }
    ComponentButton* applyButton() const { return m_apply; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    ComponentPagination* m_pagination = nullptr;
    ComponentDivider* m_line = nullptr;
    ComponentButton* m_cancel = nullptr;
    ComponentButton* m_apply = nullptr;
};

// The page thumbnails of the document being corrected: one page selected at any time, no
// commands on a right-click and no page moves.
class ZQImageCorrectionThumnailController : public ZQNThumbnailBaseViewController {
    Q_OBJECT
public:
    explicit ZQImageCorrectionThumnailController(const std::shared_ptr<TPDFDocument>& document = nullptr,
                                                 QObject* parent = nullptr);

    QPointer<QObject> thumnailViewDelegateObject;
    ZQNThumnailViewControllerDelegate* thumnailViewDelegate = nullptr;

    void viewDidLoad() override;
    void updateUILanguage() override {}
    void updateUIThemeColor() override;

    // The cell of a page whose display box is `pageSize`, turned by `rotation`, in a column
    // `viewWidth` wide; zero height when there is no page.
    static QSizeF cellSize(const std::optional<QSizeF>& pageSize, int64_t rotation, double viewWidth, bool showPageSize);
    QSizeF cellSizeForItem(int64_t item) const;
    // The grid's cells take the size of the first page's cell for the column's width; they
    // are fitted again whenever the column's width changes.
    void fitCells();

    Qt::DropAction collectionViewValidateDrop(ZQNThumbnailCollectionView*, const QMimeData*, int64_t*,
                                              ZQNDropOperation*) override
    {
        return Qt::IgnoreAction;
    }
    bool collectionViewAcceptDrop(ZQNThumbnailCollectionView*, const QMimeData*, int64_t, ZQNDropOperation) override
    {
        return false;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The left panel of the correction: the title "Thumbnail" over the thumbnails.
class ZQImageCorrectionLeftController : public ZQNBaseViewController {
    Q_OBJECT
public:
    explicit ZQImageCorrectionLeftController(QObject* parent = nullptr);
    ~ZQImageCorrectionLeftController() override;

    ZQImageCorrectionThumnailController* thumnailC();
    QLabel* titleLabel() const { return m_titleLabel; }

    void viewDidLoad() override;
    void updateUILanguage() override;
    void updateUIThemeColor() override;

protected:
    QWidget* loadView() override;

private:
    QWidget* m_headerView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QFrame* m_headerLine = nullptr;
    QFrame* m_headerRightLine = nullptr;
    QFrame* m_thumnailBox = nullptr;
    ZQImageCorrectionThumnailController* m_thumnailC = nullptr;
};
