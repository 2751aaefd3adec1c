/*
 * Builds the widgets around the correction preview: a bottom bar laid out by hand, a thumbnail
 * column, and the titled left panel that hosts the column. The panel's loadView creates an empty
 * box, and viewDidLoad then puts the thumbnail controller's view into it, so the two must run in
 * that order. The thumbnail controller derives its cell size from the column width and watches its
 * own view to refit when that width changes. Language and colour updates pass through onMain, so
 * the widgets are touched on the GUI thread.
 */
#include "ocr/correction/ZQImageCorrectionPanels.h"

#include "shell/AppLocalizedString.h"

#include "components/controls/ComponentButton.h"
#include "components/controls/ComponentButtonProperty.h"
#include "components/inputs/ComponentDividerProperty.h"
#include "components/navigation/ComponentDivider.h"
#include "components/navigation/ComponentPagination.h"
#include "components/theme/ComponentLibrary.h"
#include "kit/document/TPDFDocument.h"
#include "kit/page/TPDFPage.h"
#include "pages/ZQNThumbnailCollectionView.h"
#include "platform/MainQueue.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

std::shared_ptr<ComponentButtonProperty> barButton(componentButtonType type, bool disabled)
{
    return std::make_shared<ComponentButtonProperty>(type, ComponentSize::xs, ComponentState::normal, disabled, false,
                                                     false, false, std::nullopt, std::nullopt, false, QString());
}

}  // namespace

QString ZQImageCorrectionUI::tokenColour(const char* key)
{
    // HexArgb puts the alpha first, as #AARRGGBB, which Qt style sheets read; a translucent token
    // would lose its transparency with the plain RGB form.
    return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key)).name(QColor::HexArgb);
}

void ZQImageCorrectionUI::onMain(QObject* owner, std::function<void()> work)
{
    if (orlo::MainQueue::isMainThread()) {
        work();
        return;
    }
    // The guard is tested when the block runs, not when it is queued, so work that captured the
    // owner's raw pointer is dropped if the owner died in between.
    QPointer<QObject> alive = owner;
    orlo::MainQueue::async([alive, work = std::move(work)] {
        if (alive)
            work();
    });
}

namespace {
using ZQImageCorrectionUI::onMain;
QString colour(const char* key)
{
    return ZQImageCorrectionUI::tokenColour(key);
}
}  // namespace

// --- bottom bar ---

ZQImageCorrectionBottomBar::ZQImageCorrectionBottomBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQImageCorrectionBottomBar"));
    // A QWidget subclass does not paint a style-sheet background by itself; this attribute makes
    // it do so.
    setAttribute(Qt::WA_StyledBackground);
    resize(kSize);
    m_pagination = new ComponentPagination(this);
    m_pagination->setProperties(std::make_shared<ComponentPaginationProperty>(false, 2, 2));
    m_line = new ComponentDivider(this);
    m_line->setProperties(std::make_shared<ComponentDividerProperty>(dividerType::vertical, false, 1));
    m_cancel = new ComponentButton(this);
    m_cancel->setProperties(barButton(componentButtonType::default_, false));
    m_apply = new ComponentButton(this);
    m_apply->setProperties(barButton(componentButtonType::primary, true));
}

// There is no layout, so the children are placed here: page control and divider from the left
// edge, buttons from the right. Apply comes first because Cancel is measured from it. At 379 by
// 40, Apply starts at x = 255, Cancel at 197 and the divider at 185, so a bar more than 11 pixels
// narrower would push Cancel over the divider.
void ZQImageCorrectionBottomBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int h = height();
    m_pagination->setGeometry(8, (h - 24) / 2, 165, 24);
    m_line->setGeometry(8 + 165 + 12, (h - 16) / 2, 1, 16);
    m_apply->setGeometry(width() - 8 - 116, (h - 28) / 2, 116, 28);
    m_cancel->setGeometry(m_apply->x() - 4 - 54, (h - 28) / 2, 54, 28);
}

// --- thumbnails ---

ZQImageCorrectionThumnailController::ZQImageCorrectionThumnailController(const std::shared_ptr<TPDFDocument>& document,
                                                                         QObject* parent)
    : ZQNThumbnailBaseViewController(document, parent)
{
}

void ZQImageCorrectionThumnailController::viewDidLoad()
{
    ZQNThumbnailBaseViewController::viewDidLoad();
    ZQNThumbnailCollectionView* grid = collectionView();
    grid->supoortEmptySelection = false;
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setDragEnabled(false);
    grid->menuClickedAction = [](const QPointF&) { return std::make_unique<QMenu>(); };
    // The column gets its width only once it is laid out in the panel: a cell sized for the
    // view's first width would be wider than the column and show the page cut at its sides.
    view()->installEventFilter(this);
    fitCells();
    updateUIThemeColor();
}

void ZQImageCorrectionThumnailController::updateUIThemeColor()
{
    onMain(this, [this] {
        if (isViewLoaded())
            view()->setStyleSheet(QStringLiteral("background: %1;").arg(colour("colorBg/layout-middle")));
    });
}

// The image area is the view width less 112, and the cell is 32 wider than that. For a view 264
// wide the image area is 152: an upright 612 x 792 page gets an image about 196.7 high and a cell
// of 184 x 252.7, or 268.7 high with the page-size line.
QSizeF ZQImageCorrectionThumnailController::cellSize(const std::optional<QSizeF>& pageSize, int64_t rotation, double viewWidth,
                                                     bool showPageSize)
{
    const double a = viewWidth - 80 - 32;
    double height = 0;
    if (pageSize && pageSize->width() > 0 && pageSize->height() > 0) {
        // Quarter turns in either direction count: 270 % 180 is 90 and -90 % 180 is -90. The sides
        // then swap, so the 612 x 792 page gets an image about 117.5 high in a 152 wide area.
        const bool quarter = std::abs(rotation % 180) == 90;
        const double ratio = quarter ? pageSize->width() / pageSize->height() : pageSize->height() / pageSize->width();
        // The limits grow with the width. At 152 they are 12 and 264, so a 100 x 1000 strip, which
        // would need 1520, is held at 264.
        const double image = std::clamp(ratio * a, 12 * a / 152, 264 * a / 152);
        height = image + 16 + 16 + 24 + (showPageSize ? 16 : 0);
    }
    return {std::max(0.0, a + 32), std::max(0.0, height)};
}

// The item is a place in the grid and is mapped to a page through its thumbnail's pageIndex. An
// item out of range, a missing document or a missing page leaves the size empty, which cellSize
// turns into a zero height.
QSizeF ZQImageCorrectionThumnailController::cellSizeForItem(int64_t item) const
{
    std::optional<QSizeF> size;
    int64_t rotation = 0;
    if (item >= 0 && size_t(item) < thumbnails.size() && currentDocument)
        if (const auto page = currentDocument->pageAtIndex(uint64_t(thumbnails[size_t(item)]->pageIndex))) {
            size = page->boundsForBox(kTPDFDisplayBoxCropBox).size();
            rotation = page->rotation();
        }
    const double width = isViewLoaded() ? const_cast<ZQImageCorrectionThumnailController*>(this)->view()->width() : 0;
    return cellSize(size, rotation, width, isShowPageSize());
}

// With no first page the height is zero; the earlier cell size then stays and the grid is not
// reloaded.
void ZQImageCorrectionThumnailController::fitCells()
{
    const QSizeF cell = cellSizeForItem(0);
    if (cell.width() > 0 && cell.height() > 0) {
        pageThumbnailSize = cell;
        reloadGrid();
    }
}

bool ZQImageCorrectionThumnailController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && isViewLoaded() && watched == view()) {
        const auto* resize = static_cast<QResizeEvent*>(event);
        // The cell size depends on the width alone, so a change of height needs no reload of the
        // grid.
        if (resize->size().width() != resize->oldSize().width())
            fitCells();
    }
    return ZQNThumbnailBaseViewController::eventFilter(watched, event);
}

// --- left panel ---

ZQImageCorrectionLeftController::ZQImageCorrectionLeftController(QObject* parent) : ZQNBaseViewController(parent) {}

ZQImageCorrectionLeftController::~ZQImageCorrectionLeftController() = default;

// Made on the first call, whether from outside or from viewDidLoad, and parented to this panel;
// later calls return the same controller. It starts without a document.
ZQImageCorrectionThumnailController* ZQImageCorrectionLeftController::thumnailC()
{
    if (!m_thumnailC) {
        m_thumnailC = new ZQImageCorrectionThumnailController(nullptr, this);
        m_thumnailC->thumnailViewDelegate = nullptr;
    }
    return m_thumnailC;
}

QWidget* ZQImageCorrectionLeftController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("ZQImageCorrectionLeftController"));
    view->setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_headerView = new QWidget(view);
    m_headerView->setFixedHeight(40);
    auto* header = new QVBoxLayout(m_headerView);
    header->setContentsMargins(16, 0, 16, 0);
    m_titleLabel = new QLabel(m_headerView);
    header->addWidget(m_titleLabel);
    m_headerLine = new QFrame(view);
    m_headerLine->setFixedHeight(1);
    m_thumnailBox = new QFrame(view);
    m_thumnailBox->setFrameShape(QFrame::NoFrame);
    column->addWidget(m_headerView);
    column->addWidget(m_headerLine);
    // The stretch factor gives the box all the height the fixed rows leave: in a panel 600 high,
    // 600 - 40 - 1 = 559.
    column->addWidget(m_thumnailBox, 1);
    m_headerRightLine = new QFrame(view);
    m_headerRightLine->setFixedWidth(1);
    return view;
}

void ZQImageCorrectionLeftController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    QFont font = m_titleLabel->font();
    font.setBold(true);
    m_titleLabel->setFont(font);
    // Plain text keeps a translated title from being read as rich text if it contains markup
    // characters.
    m_titleLabel->setTextFormat(Qt::PlainText);
    auto* inside = new QVBoxLayout(m_thumnailBox);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->addWidget(thumnailC()->view());
    updateUILanguage();
    updateUIThemeColor();
}

void ZQImageCorrectionLeftController::updateUILanguage()
{
    onMain(this, [this] {
        // The label exists once loadView has run. An earlier call does nothing, and viewDidLoad
        // calls this method again, so the title still gets its text.
        if (m_titleLabel)
            m_titleLabel->setText(appLocalizedString(QStringLiteral("Thumbnail")));
    });
}

void ZQImageCorrectionLeftController::updateUIThemeColor()
{
    onMain(this, [this] {
        if (!isViewLoaded())
            return;
        // The id selector keeps the background on the panel itself; a bare rule would also apply
        // to the widgets inside it.
        view()->setStyleSheet(QStringLiteral("#ZQImageCorrectionLeftController { background: %1; }").arg(colour("colorBg/layout-middle")));
        m_titleLabel->setStyleSheet(QStringLiteral("color: %1;").arg(colour("colorText/2")));
        m_headerRightLine->setStyleSheet(QStringLiteral("background: %1;").arg(colour("colorBorder/divider")));
        m_headerLine->setStyleSheet(QStringLiteral("background: %1;").arg(colour("colorBorder/divider")));
    });
}
