/*
 * Runs a pane that sets how a PDF view shows its pages: layout, split view and page colour. A
 * click on a layout or split control changes the view or the view manager and ends in reloadData,
 * which reads the state back and redraws the controls from it. Themes run the other way: the
 * swatches hold the live colours, saving gathers them from there, and a swatch's place among its
 * siblings must equal its index in themesArray. Edits in the shared colour panel reach swatch and
 * page at once, but the saved list only after a pause.
 */
#include "toolbar/ZQNDisplayViewController.h"

#include "tools/images/ZQDrawnImages.h"
#include "widgets/ZQPdfFileChooser.h"

#include "base/ComponentToolTipsHelp.h"
#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentCheckBox.h"
#include "document/TPDFDocument.h"
#include "widgets/ZQPasswordInputWindow.h"
#include "pdfview/TPDFListView.h"
#include "platform/DocumentController.h"
#include "platform/DocumentPrompts.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "theme/ComponentLibrary.h"
#include "widgets/ZQToolbarImages.h"
#include "toolbar/ZQViewModeThemes.h"
#include "tools/ZQColorText.h"

#include <QApplication>
#include <QColorDialog>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QTimer>

#include <array>

namespace {

// The page colour of the custom reading mode (8): page views made later read it back.
void storeReadingColor(uint64_t viewMode, const QColor& color)
{
    if (viewMode != 8)
        return;
    // The channels go in as fractions from 0 to 1: a new theme's 0xEB, 0xEC, 0xF0 becomes about
    // 0.92, 0.93, 0.94 with alpha 1. Callers store it before they recolour the open view.
    orlo::SettingsStore::standard().setValue(TPDFListView::kViewModeColorKey,
                                             QVariantList{color.redF(), color.greenF(), color.blueF(), color.alphaF()});
}
// Swatches are 32 wide and start every 50. Two rows fill the section exactly: the second starts at
// 82 - 32 = 50, one pitch below the first.
constexpr int kSwatchSide = 32;
constexpr int kSwatchPitch = 50;
constexpr int kThemesHeight = 82;
// Content and split-section heights go in pairs: split off, split on without a file, split on with
// a file. Each content height has to hold what layoutParts stacks; with a file that is 268 + 246 +
// 12 + 110 = 636 within 670. A taller section needs a taller box, or the themes are cut off at the
// bottom.
constexpr int kSplitOffBox = 502, kSplitNoFileBox = 626, kSplitFileBox = 670;
constexpr int kSplitOffHeight = 90, kSplitNoFileHeight = 202, kSplitFileHeight = 246;
const QString kDamagedMessage =
    QStringLiteral("An error occurred while opening this document. The file is damaged and could not be repaired.");

// A theme has two numbers that must not be mixed up: viewMode is given to the page view to switch
// to it, shownForMode is what displayMode() reports while it shows. Sepia is set with 1 and
// recognised by 2, Dark is set with 2 and recognised by 1. The table's order has to follow the
// first colours of themesArray, since both are read by the same index.
struct Theme {
    const char* identifier;
    const char* toolTip;
    uint64_t viewMode;
    int64_t shownForMode;
};
// The built-in themes by index; later indexes are the user's ("custom", view mode 8, shown in
// the custom reading mode 4).
constexpr std::array<Theme, 4> kBuiltIn{{
    {"normal", "Light", 0, 0},
    {"soft", "Sepia", 1, 2},
    {"green", "Reseda", 3, 3},
    {"night", "Dark", 2, 1},
}};

// The pane's line icons, drawn at twice their 20-point size.
QImage drawnIcon(const QString& name)
{
    // The coordinates lie on a 40 by 40 square with its centre at 20, 20. A name that matches no
    // branch leaves the icon blank.
    return ZQDrawnImages::lineIcon([&name](QPainter& painter) {
        const auto page = [&](QRectF r) { painter.drawRoundedRect(r, 2, 2); };
        if (name == QLatin1String("display_singlePage")) {
            page(QRectF(12, 6, 16, 28));
        } else if (name == QLatin1String("display_twoPage")) {
            page(QRectF(4, 8, 14, 24));
            page(QRectF(22, 8, 14, 24));
        } else if (name == QLatin1String("display_book")) {
            page(QRectF(5, 8, 15, 24));
            page(QRectF(20, 8, 15, 24));
        } else if (name == QLatin1String("display_readMode")) {
            painter.drawLine(QPointF(20, 10), QPointF(20, 32));
            painter.drawPolyline(QPolygonF({QPointF(20, 10), QPointF(6, 7), QPointF(6, 29), QPointF(20, 32), QPointF(34, 29),
                                            QPointF(34, 7), QPointF(20, 10)}));
        } else if (name == QLatin1String("display_fullscreen")) {
            // Each tuple is a corner and the direction in which its two arms run. {34, 6, -1, 1}
            // draws from (34, 15) up to (34, 6) and left to (25, 6), the top right bracket.
            for (const auto& [x, y, dx, dy] : {std::tuple{6, 6, 1, 1}, {34, 6, -1, 1}, {6, 34, 1, -1}, {34, 34, -1, -1}})
                painter.drawPolyline(QPolygonF({QPointF(x, y + 9 * dy), QPointF(x, y), QPointF(x + 9 * dx, y)}));
        } else if (name == QLatin1String("display_slideShow")) {
            page(QRectF(5, 8, 30, 22));
            painter.drawLine(QPointF(20, 30), QPointF(20, 35));
            painter.setBrush(QColor(52, 64, 84));
            painter.drawPolygon(QPolygonF({QPointF(17, 14), QPointF(25, 19), QPointF(17, 24)}));
        } else if (name == QLatin1String("display_noSplit")) {
            page(QRectF(6, 8, 28, 24));
        } else if (name == QLatin1String("display_verticalSplit")) {
            page(QRectF(6, 8, 28, 24));
            painter.drawLine(QPointF(20, 8), QPointF(20, 32));
        } else if (name == QLatin1String("display_horizontalSplit")) {
            page(QRectF(6, 8, 28, 24));
            painter.drawLine(QPointF(6, 20), QPointF(34, 20));
        }
    });
}

std::shared_ptr<ComponentCSelectorProperty> selectorRecord(const char* text, const char* icon)
{
    const QString name = QString::fromLatin1(icon);
    // A toolbar image of that name wins over the drawn icon. value_or takes a ready value, so the
    // icon is drawn even when the image exists.
    return std::make_shared<ComponentCSelectorProperty>(ComponentSize::m, ComponentState::normal, true,
                                                        appLocalizedString(QString::fromLatin1(text)),
                                                        ZQToolbarImages::named(name).value_or(drawnIcon(name)),
                                                        std::nullopt, QString());
}

std::shared_ptr<ComponentCheckBoxProperty> checkRecord(const char* text)
{
    return std::make_shared<ComponentCheckBoxProperty>(ComponentSize::s, ComponentState::normal, false, false,
                                                       appLocalizedString(QString::fromLatin1(text)),
                                                       componentCheckboxType::unselected);
}

// Changes the record and redraws nothing; the caller has to refresh the selector.
// applyDisplayViewMode takes these states as its input.
void setState(ComponentCSelector* selector, ComponentState state)
{
    selector->properties()->state = state;
}

bool isChecked(const ComponentCheckBox* box)
{
    return box->properties()->checkboxType == componentCheckboxType::selected;
}

void setChecked(ComponentCheckBox* box, bool checked)
{
    box->properties()->checkboxType = checked ? componentCheckboxType::selected : componentCheckboxType::unselected;
}

QLabel* caption(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}
}  // namespace

// The order matters: widgets are made first, setupUI gives them their records, and reloadData then
// writes states into those records. The size is set before reloadData because updateSplitLayout
// reads height().
ZQNDisplayViewController::ZQNDisplayViewController(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQNDisplayViewController"));
    setAutoFillBackground(true);
    scrollView = new QScrollArea(this);
    scrollView->setFrameShape(QFrame::NoFrame);
    scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    contendBox = new QWidget;
    contendBox->setAutoFillBackground(false);
    scrollView->setWidget(contendBox);
    scrollView->viewport()->setAutoFillBackground(false);
    titleLabel = caption(contendBox);
    displayModeLabel = caption(contendBox);
    // All selectors share one handler that tells them apart by pointer, so a new selector needs
    // its own branch in selectorClicked; the check boxes work the same way with checkBoxClicked.
    const auto selector = [this](QWidget* parent) {
        auto* item = new ComponentCSelector(parent);
        item->setTarget(this, [this](ComponentCSelector* sender) { selectorClicked(sender); });
        return item;
    };
    const auto check = [this](QWidget* parent) {
        auto* box = new ComponentCheckBox(parent);
        box->setTarget(this, [this](ComponentCheckBox* sender) { checkBoxClicked(sender); });
        return box;
    };
    singlePageSelector = selector(contendBox);
    twoPageSelector = selector(contendBox);
    bookSelector = selector(contendBox);
    readModeSelector = selector(contendBox);
    fullScreenSelector = selector(contendBox);
    slideShowSelector = selector(contendBox);
    continueScrollCheckBox = check(contendBox);
    pageBreaksCheckBox = check(contendBox);
    splitViewBGView = new QWidget(contendBox);
    splitViewLabel = caption(splitViewBGView);
    noSplitSelector = selector(splitViewBGView);
    verticalSelector = selector(splitViewBGView);
    horizontalSelector = selector(splitViewBGView);
    split_selFileButton = new ComponentButton(splitViewBGView);
    split_selFileButton->setTarget(this, [this](ComponentButton*) { splitSelFileButtonClicked(); });
    split_fileInfoView = new QWidget(splitViewBGView);
    split_fileLabel = caption(split_fileInfoView);
    split_syncScrollCheckbox = check(splitViewBGView);
    split_showToolbarCheckbox = check(splitViewBGView);
    themesBGView = new QWidget(contendBox);
    themesLabel = caption(themesBGView);
    themesTipView = new ComponentToolTipsHelp(themesBGView);
    themesContendView = new QWidget(themesBGView);
    resize(kPaneWidth, 800);
    setupUI();
    reloadData();
}

ZQNDisplayViewController::~ZQNDisplayViewController()
{
    // A save still waiting is called off first, since its task would work on this pane. The colour
    // panel is shared and does not go with the pane, so the pane's connections to it are cut here.
    if (m_cancelSave)
        m_cancelSave();
    QColorDialog* panel = sharedColorPanel();
    QObject::disconnect(panel, nullptr, this, nullptr);
}

QColorDialog* ZQNDisplayViewController::sharedColorPanel()
{
    // One dialog serves all panes. The QPointer turns null if the dialog is deleted, and the next
    // call then makes a new one. There are no buttons because colours apply as they are picked,
    // and WA_QuitOnClose is off so that an open panel does not keep the application running after
    // its other windows have closed.
    static QPointer<QColorDialog> panel;
    if (!panel) {
        panel = new QColorDialog;
        panel->setOption(QColorDialog::DontUseNativeDialog, true);
        panel->setOption(QColorDialog::NoButtons, true);
        panel->setModal(false);
        panel->setAttribute(Qt::WA_QuitOnClose, false);
        QObject::connect(qApp, &QObject::destroyed, panel, &QObject::deleteLater);
    }
    return panel;
}

ZQNDisplayViewControllerDelegate* ZQNDisplayViewController::paneDelegate() const
{
    return dynamic_cast<ZQNDisplayViewControllerDelegate*>(delegate.data());
}

bool ZQNDisplayViewController::isEditMode() const
{
    // Without a view manager the pane counts as not editing, and the themes stay usable.
    return viewManager && viewManager->toolMode() == ZQPDFToolsMode::edit;
}

void ZQNDisplayViewController::setupUI()
{
    singlePageSelector->setProperties(selectorRecord("Single Page", "display_singlePage"));
    twoPageSelector->setProperties(selectorRecord("Two Pages", "display_twoPage"));
    bookSelector->setProperties(selectorRecord("Book Mode", "display_book"));
    readModeSelector->setProperties(selectorRecord("Read Mode", "display_readMode"));
    fullScreenSelector->setProperties(selectorRecord("Full Screen", "display_fullscreen"));
    slideShowSelector->setProperties(selectorRecord("Slideshow", "display_slideShow"));
    noSplitSelector->setProperties(selectorRecord("Single", "display_noSplit"));
    verticalSelector->setProperties(selectorRecord("Vertical", "display_verticalSplit"));
    horizontalSelector->setProperties(selectorRecord("Horizontal", "display_horizontalSplit"));
    continueScrollCheckBox->setProperties(checkRecord("Continuous Scroll"));
    pageBreaksCheckBox->setProperties(checkRecord("Page Breaks"));
    split_syncScrollCheckbox->setProperties(checkRecord("Sync Scroll and Zoom"));
    split_showToolbarCheckbox->setProperties(checkRecord("Show Bottom Toolbar"));
    split_selFileButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType(2), ComponentSize::s, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Select File")), std::nullopt, false, QString()));
    split_fileInfoView->setAutoFillBackground(true);
    updateUI();
}

void ZQNDisplayViewController::updateUI()
{
    ComponentLibrary* library = ComponentLibrary::shared();
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, library->getComponentColorFromKey("colorBg/layout-middle"));
    setPalette(palette);
    const QColor text = library->getComponentColorFromKey("colorText/2");
    const std::array<std::pair<QLabel*, const char*>, 4> captions{{{titleLabel, "Page Display View"},
                                                                   {displayModeLabel, "Display Mode"},
                                                                   {splitViewLabel, "Split View"},
                                                                   {themesLabel, "Themes"}}};
    for (const auto& [label, key] : captions) {
        label->setText(appLocalizedString(QString::fromLatin1(key)));
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, text);
        label->setPalette(p);
        label->setFont(library->getFontFromKey(label == titleLabel ? "mac/body-m-bold" : "mac/body-s-medium"));
    }
    QPalette box = split_fileInfoView->palette();
    box.setColor(QPalette::Window, library->getComponentColorFromKey("colorFill/4"));
    split_fileInfoView->setPalette(box);
    themesTipView->setToolTip(appLocalizedString(QStringLiteral("Cannot change reading theme colors in Edit Mode.")));
    themesTipView->reloadData();
    for (ComponentCSelector* selector : {singlePageSelector, twoPageSelector, bookSelector, readModeSelector,
                                         fullScreenSelector, slideShowSelector, noSplitSelector, verticalSelector,
                                         horizontalSelector})
        selector->reloadData();
}

void ZQNDisplayViewController::reloadData()
{
    // Without a view the layout counts as 0: Single Page is pressed and Continuous Scroll is off.
    // Otherwise 0 and 1 are single pages, 2 and 3 are pairs, and the odd ones are continuous.
    // Layout 3 with the book flag set presses Book Mode and ticks Continuous Scroll.
    const int64_t layout = pdfView ? pdfView->displayViewMode() : 0;
    const bool book = pdfView ? pdfView->displaysAsBook() : false;
    for (ComponentCSelector* selector :
         {singlePageSelector, twoPageSelector, bookSelector, readModeSelector, fullScreenSelector, slideShowSelector})
        setState(selector, ComponentState::normal);
    switch (layout) {
    case 0:
    case 1:
        setState(singlePageSelector, ComponentState::pressed);
        setChecked(continueScrollCheckBox, layout == 1);
        break;
    case 2:
    case 3:
        setState(book ? bookSelector : twoPageSelector, ComponentState::pressed);
        setChecked(continueScrollCheckBox, layout == 3);
        break;
    default:
        // Any other layout leaves no page selector pressed and Continuous Scroll as it was.
        break;
    }
    setChecked(pageBreaksCheckBox, pdfView && pdfView->displaysPageBreaks());
    for (ComponentCSelector* selector :
         {singlePageSelector, twoPageSelector, bookSelector, readModeSelector, fullScreenSelector, slideShowSelector})
        selector->refreshUI();
    continueScrollCheckBox->setProperties(continueScrollCheckBox->properties());
    pageBreaksCheckBox->setProperties(pageBreaksCheckBox->properties());

    for (ComponentCSelector* selector : {noSplitSelector, verticalSelector, horizontalSelector})
        setState(selector, ComponentState::normal);
    // The split numbers are 1 for horizontal and 2 for vertical, against the order of the buttons.
    // With no view none of the three is pressed.
    if (pdfView) {
        switch (pdfView->viewSplitMode()) {
        case 0: setState(noSplitSelector, ComponentState::pressed); break;
        case 1: setState(horizontalSelector, ComponentState::pressed); break;
        case 2: setState(verticalSelector, ComponentState::pressed); break;
        default: break;
        }
    }
    setChecked(split_syncScrollCheckbox, viewManager && viewManager->splitSyncScroll());
    setChecked(split_showToolbarCheckbox, viewManager && viewManager->splitShowBottomBar());
    // With no split file the label keeps its last text; updateSplitLayout hides the view that
    // holds it.
    if (viewManager && viewManager->splitPDFFileURL())
        split_fileLabel->setText(QFileInfo(*viewManager->splitPDFFileURL()).fileName());
    for (ComponentCSelector* selector : {noSplitSelector, verticalSelector, horizontalSelector})
        selector->refreshUI();
    split_syncScrollCheckbox->setProperties(split_syncScrollCheckbox->properties());
    split_showToolbarCheckbox->setProperties(split_showToolbarCheckbox->properties());
    // Has to precede the swatches: it gives the theme container its height, from which
    // reloadThemeItems works out the second row. On the first call that row would otherwise be
    // placed by the container's default height.
    updateSplitLayout();
    themesArray = ZQViewModeThemes::load();
    reloadThemeItems();
}

void ZQNDisplayViewController::updateSplitLayout()
{
    // A missing view counts as split on, so the file button and both check boxes show.
    const bool on = !pdfView || pdfView->viewSplitMode() != 0;
    const bool file = viewManager && viewManager->splitPDFFileURL().has_value();
    if (!on) {
        splitViewBGHeightConst = kSplitOffHeight;
        boxHeightConst = kSplitOffBox;
    } else if (!file) {
        splitViewBGHeightConst = kSplitNoFileHeight;
        // The check boxes start at 120 plus this offset. With 8 they sit just under the file
        // button, which ends at 120; with 52 they start at 172, 8 below the file panel that spans
        // 128 to 164.
        split_SyncScrollTopConst = 8;
        boxHeightConst = kSplitNoFileBox;
    } else {
        splitViewBGHeightConst = kSplitFileHeight;
        split_SyncScrollTopConst = 52;
        boxHeightConst = kSplitFileBox;
    }
    split_selFileButton->setVisible(on);
    split_fileInfoView->setVisible(on && file);
    split_syncScrollCheckbox->setVisible(on);
    split_showToolbarCheckbox->setVisible(on);
    // The scroll area is no taller than its content: with split off, a pane 800 high gives it 502,
    // while a pane 400 high gives it 400 and the content scrolls.
    scrollViewHeightConst = std::min(height(), boxHeightConst);
    layoutParts();
}

// Reads the pressed selector and the check box, so both must be set before the call. Single Page
// with Continuous Scroll gives 1, Two Pages without it gives 2. Book Mode is put together from the
// book flag, two-up and a direction, 0 for continuous and 1 for not. With none of the three
// pressed the view is left alone, but the delegate is told in any case.
void ZQNDisplayViewController::applyDisplayViewMode()
{
    if (pdfView) {
        const bool continuous = isChecked(continueScrollCheckBox);
        if (singlePageSelector->properties()->state == ComponentState::pressed) {
            pdfView->setDisplayViewMode(continuous ? 1 : 0);
        } else if (twoPageSelector->properties()->state == ComponentState::pressed) {
            pdfView->setDisplayViewMode(continuous ? 3 : 2);
        } else if (bookSelector->properties()->state == ComponentState::pressed) {
            pdfView->setDisplaysAsBook(true);
            pdfView->setDisplayTwoUp(true);
            pdfView->setDisplayDirection(continuous ? 0 : 1);
        }
    }
    if (ZQNDisplayViewControllerDelegate* target = paneDelegate())
        target->displayViewControllerDidDisplayModeChanged(this);
}

void ZQNDisplayViewController::recordEvent(const QString& value)
{
    ZQEventManager::shared().trackEventWithEventName(QStringLiteral("Subtbr"), QStringLiteral("View"), value, 2);
}

// The theme event goes out once per view manager: the flag is kept there and not in the pane, so a
// second pane on the same manager sends nothing more. Without a manager nothing is sent.
void ZQNDisplayViewController::recordThemeEvent()
{
    if (!viewManager || viewManager->eventThemeRecord())
        return;
    recordEvent(QStringLiteral("View_Theme"));
    viewManager->setEventThemeRecord(true);
}

// The view takes the mode first, because updateSplitLayout reads it back from there to pick the
// heights. The delegate hears of it once the pane has its new layout.
void ZQNDisplayViewController::setSplitMode(int64_t mode)
{
    if (pdfView)
        pdfView->setViewSplitMode(mode);
    updateSplitLayout();
    if (ZQNDisplayViewControllerDelegate* target = paneDelegate())
        target->displayViewControllerDidSplitModeChanged(this);
}

void ZQNDisplayViewController::selectorClicked(ComponentCSelector* sender)
{
    ZQNDisplayViewControllerDelegate* target = paneDelegate();
    if (sender == singlePageSelector || sender == twoPageSelector || sender == bookSelector) {
        // The three page selectors exclude one another. Their states are written before
        // applyDisplayViewMode, which finds the chosen layout by looking for the pressed one.
        for (ComponentCSelector* selector : {singlePageSelector, twoPageSelector, bookSelector})
            setState(selector, selector == sender ? ComponentState::pressed : ComponentState::normal);
        applyDisplayViewMode();
        recordEvent(sender == singlePageSelector ? QStringLiteral("View_SinglePage")
                    : sender == twoPageSelector  ? QStringLiteral("View_TwoPage")
                                                 : QStringLiteral("View_BookMode"));
    } else if (sender == readModeSelector) {
        // Read mode is a toggle kept in the view manager, so the selector itself goes back to
        // normal. The flip comes before the delegate is told, so that the delegate can read the
        // new value.
        if (viewManager)
            viewManager->setIsPDFReadMode(!viewManager->isPDFReadMode());
        setState(readModeSelector, ComponentState::normal);
        if (target)
            target->displayViewControllerDidReadModeUpdated(this);
        recordEvent(QStringLiteral("View_ReadMode"));
    } else if (sender == fullScreenSelector) {
        // The window manager applies full screen later; the selector follows the window's state
        // on the next layout pass.
        if (QWidget* top = window(); top && top != this)
            top->setWindowState(top->windowState() ^ Qt::WindowFullScreen);
        recordEvent(QStringLiteral("View_FullScreen"));
    } else if (sender == slideShowSelector) {
        setState(slideShowSelector, ComponentState::normal);
        if (target)
            target->displayViewControllerDidGotoSlideShow(this);
        recordEvent(QStringLiteral("View_Slideshow"));
    } else if (sender == noSplitSelector) {
        setSplitMode(0);
    } else if (sender == verticalSelector) {
        setSplitMode(2);
        recordEvent(QStringLiteral("View_SplitView"));
    } else if (sender == horizontalSelector) {
        setSplitMode(1);
        recordEvent(QStringLiteral("View_SplitView"));
    }
    // Runs whichever control was clicked and takes the states from the view again, so a mode the
    // view did not take up does not stay pressed.
    reloadData();
}

void ZQNDisplayViewController::checkBoxClicked(ComponentCheckBox* sender)
{
    if (sender == continueScrollCheckBox) {
        // The box is read together with the selector that is still pressed, so ticking it in Two
        // Pages moves the layout from 2 to 3.
        applyDisplayViewMode();
    } else if (sender == pageBreaksCheckBox) {
        if (pdfView)
            pdfView->setDisplaysPageBreaks(isChecked(pageBreaksCheckBox));
        // Sends the unchanged layout again; this is also how the delegate hears of page breaks,
        // which have no call of their own.
        applyDisplayViewMode();
    } else if (sender == split_syncScrollCheckbox) {
        if (viewManager)
            viewManager->setSplitSyncScroll(isChecked(split_syncScrollCheckbox));
    } else if (sender == split_showToolbarCheckbox) {
        if (viewManager)
            viewManager->setSplitShowBottomBar(isChecked(split_showToolbarCheckbox));
        if (ZQNDisplayViewControllerDelegate* target = paneDelegate())
            target->displayViewControllerDidToolbarStateChanged(this);
    }
    reloadData();
}

QList<ComponentCColorItem*> ZQNDisplayViewController::themeItems() const
{
    // Qt lists children in the order they were added, so the swatches come in the order of
    // themesArray. The add button is of another type and does not disturb the indexes.
    return themesContendView->findChildren<ComponentCColorItem*>(Qt::FindDirectChildrenOnly);
}

void ZQNDisplayViewController::reloadThemeItems()
{
    // Colour and place of the swatch under edit are noted before the swatches are deleted, since
    // the pointer does not survive the rebuild. Afterwards the swatch in the same place with the
    // same colour takes over the edit; if there is none, the edit ends.
    const bool editing = themeEditItem && themeEditItem->properties();
    const std::optional<QColor> editingColor = editing ? themeEditItem->properties()->color : std::nullopt;
    const int editingIndex = editing ? int(themeItems().indexOf(themeEditItem.data())) : -1;
    themeEditItem = nullptr;
    // Deleted at once and not with deleteLater: old swatches that lingered would still be found by
    // themeItems() and push back the indexes of the new ones.
    for (QWidget* child : themesContendView->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    m_addButton = nullptr;
    // Two rows of five: the first at the top, the second below it.
    const int secondRow = themesContendView->height() - kSwatchSide;
    const int64_t mode = pdfView ? pdfView->displayMode() : -1;
    const QColor custom = pdfView ? pdfView->displayModeCustomColor() : QColor();
    for (int i = 0; i < themesArray.size(); ++i) {
        const QColor& color = themesArray[i];
        auto* item = new ComponentCColorItem(themesContendView);
        item->delegate = this;
        // Index 7 gives 7 % 5 = 2, so x is 100, and it falls in the second row.
        item->setGeometry((i % 5) * kSwatchPitch, i < 5 ? 0 : secondRow, kSwatchSide, kSwatchSide);
        auto record = std::make_shared<ComponentCColorProperty>(ComponentColorType::color, ComponentState::normal,
                                                                false, color, true, true);
        const bool builtIn = i < ZQViewModeThemes::kBuiltInCount;
        record->identifier = builtIn ? QString::fromLatin1(kBuiltIn[size_t(i)].identifier) : QStringLiteral("custom");
        if (builtIn) {
            item->setToolTip(appLocalizedString(QString::fromLatin1(kBuiltIn[size_t(i)].toolTip)));
            if (mode == kBuiltIn[size_t(i)].shownForMode)
                record->state = ComponentState::pressed;
        } else if (mode == 4 && color == custom && !isCustomSelected) {
            record->state = ComponentState::pressed;
            isCustomSelected = true;
        }
        item->setProperties(record);
        item->show();
        if (i == editingIndex && editingColor && color == *editingColor)
            themeEditItem = item;
    }
    const int count = int(themesArray.size());
    // The add button takes the place after the last swatch: with four themes the fifth place of
    // the first row, with five the start of the second. At the maximum there is no button and
    // m_addButton stays null, which is why its users test it.
    if (count < ZQViewModeThemes::kMaximumCount) {
        m_addButton = new ComponentButton(themesContendView);
        m_addButton->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::textGray, ComponentSize::s, ComponentState::normal, false, true, false, false,
            std::nullopt, ZQToolbarImages::named(QStringLiteral("toolbar_plus")), false, QString()));
        m_addButton->setToolTip(appLocalizedString(QStringLiteral("Custom")));
        m_addButton->setTarget(this, [this](ComponentButton*) { themeAddButtonClicked(); });
        m_addButton->setGeometry((count % 5) * kSwatchPitch, count < 5 ? 0 : secondRow, kSwatchSide, kSwatchSide);
        m_addButton->show();
    }
    updateThemeItemsState();
}

// Recomputes state and enabling in place without rebuilding a swatch, so themeEditItem stays
// valid. Handlers that refuse an action in edit mode call it so that the swatches again show what
// the view has.
void ZQNDisplayViewController::updateThemeItemsState()
{
    // With no view the mode is -1, which equals no theme's number, so no swatch shows as selected.
    const int64_t mode = pdfView ? pdfView->displayMode() : -1;
    const QColor custom = pdfView ? pdfView->displayModeCustomColor() : QColor();
    const bool editing = isEditMode();
    for (ComponentCColorItem* item : themeItems()) {
        const std::shared_ptr<ComponentCColorProperty> record = item->properties();
        if (!record)
            continue;
        const int index = int(themeItems().indexOf(item));
        if (index < ZQViewModeThemes::kBuiltInCount) {
            record->state = pdfView && mode == kBuiltIn[size_t(index)].shownForMode ? ComponentState::pressed
                                                                                     : ComponentState::normal;
        } else if (mode == 4) {
            // One custom swatch shows selected: the one of the view's colour.
            const bool match = record->color && (*record->color == custom || ZQColorText::zq_colorsMatch(*record->color, custom));
            record->state = match ? ComponentState::pressed : ComponentState::normal;
            if (match)
                isCustomSelected = true;
        } else {
            record->state = ComponentState::normal;
        }
        record->isEnabled = !editing;
        item->reloadData();
    }
    if (m_addButton) {
        m_addButton->properties()->isDisabled = editing;
        m_addButton->setProperties(m_addButton->properties());
    }
}

void ZQNDisplayViewController::componentCColorDidChooseColor(QWidget* sender, const std::optional<QColor>& color)
{
    if (isEditMode()) {
        updateThemeItemsState();
        return;
    }
    auto* swatch = qobject_cast<ComponentCColorItem*>(sender);
    const QList<ComponentCColorItem*> items = themeItems();
    // A sender that is not among the swatches gives -1, which becomes 0 and so the first built-in
    // theme.
    const int index = std::max<int>(0, int(items.indexOf(swatch)));
    // Choosing another swatch ends the edit. The pane disconnects before it closes the panel, so
    // no further colour from there can reach it.
    if (swatch != themeEditItem) {
        themeEditItem = nullptr;
        QColorDialog* panel = sharedColorPanel();
        if (panel->isVisible()) {
            QObject::disconnect(panel, nullptr, this, nullptr);
            panel->close();
        }
    }
    // Index 3 sends mode 2 for Dark; the indexes after the built-in ones send 8, the mode whose
    // colour is stored. A missing colour counts as white.
    const uint64_t viewMode = index < ZQViewModeThemes::kBuiltInCount ? kBuiltIn[size_t(index)].viewMode : 8;
    const QColor chosen = color.value_or(QColor(Qt::white));
    storeReadingColor(viewMode, chosen);
    if (pdfView)
        pdfView->setPageBackgroundColorWithColor(chosen, viewMode);
    if (secondPDFView)
        secondPDFView->setPageBackgroundColorWithColor(chosen, viewMode);
    for (ComponentCColorItem* item : items) {
        if (item != swatch && item->properties()) {
            item->properties()->state = ComponentState::normal;
            item->refreshUI();
        }
    }
    recordThemeEvent();
}

void ZQNDisplayViewController::themeAddButtonClicked()
{
    if (isEditMode()) {
        updateThemeItemsState();
        return;
    }
    recordThemeEvent();
    const QColor color(0xEB, 0xEC, 0xF0);
    // The new theme starts as a light grey, before the user picks anything. It is appended, so
    // after the rebuild the last swatch is the new one, and that is the swatch the panel edits.
    themesArray << color;
    storeReadingColor(8, color);
    if (pdfView)
        pdfView->setPageBackgroundColorWithColor(color, 8);
    reloadThemeItems();
    const QList<ComponentCColorItem*> items = themeItems();
    themeEditItem = items.isEmpty() ? nullptr : items.last();
    showColorPanel();
    // Saved at once, so the theme is kept even if the panel is closed without a choice.
    saveThemeColors();
    // Pressed after the save and not before: saveThemeColors recomputes the states from the view,
    // and without a view it would set this one back to normal.
    if (themeEditItem && themeEditItem->properties()) {
        themeEditItem->properties()->state = ComponentState::pressed;
        themeEditItem->refreshUI();
    }
}

void ZQNDisplayViewController::showColorPanel()
{
    QColorDialog* panel = sharedColorPanel();
    // Clears all connections of the shared panel, other panes' included, so a picked colour goes
    // to one pane, the one that opened the panel last.
    QObject::disconnect(panel, nullptr, nullptr, nullptr);
    QPointer<ZQNDisplayViewController> self = this;
    connect(panel, &QColorDialog::currentColorChanged, this, [self](const QColor& color) {
        if (self)
            self->colorPanelActionWithSender(color);
    });
    panel->show();
    panel->raise();
}

// Runs for each colour the panel reports, which can be many during one drag. Swatch, stored
// reading colour and page follow at once; the list of themes is written when the changes pause.
void ZQNDisplayViewController::colorPanelActionWithSender(const QColor& color)
{
    if (!themeEditItem || !themeEditItem->properties())
        return;
    themeEditItem->properties()->state = ComponentState::pressed;
    themeEditItem->properties()->color = color;
    themeEditItem->reloadData();
    storeReadingColor(8, color);
    if (pdfView)
        pdfView->setPageBackgroundColorWithColor(color, 8);
    // Each change calls off the save before it and starts the wait anew, so three changes closer
    // together than kSaveDelayMs end in one save, with the last colour.
    if (m_cancelSave)
        m_cancelSave();
    // A task handed to the scheduler could come due after the pane is gone. The weak pointer lets
    // the task find that out before it touches a member.
    std::weak_ptr<bool> alive = m_alive;
    auto task = [this, alive] {
        if (alive.expired())
            return;
        m_cancelSave = nullptr;
        saveThemeColors();
    };
    if (m_scheduler) {
        m_cancelSave = m_scheduler(kSaveDelayMs, task);
    } else {
        auto* timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [timer, task] {
            timer->deleteLater();
            task();
        });
        timer->start(kSaveDelayMs);
        // The timer deletes itself after firing and also goes with the pane, so the cancel
        // function holds it weakly.
        QPointer<QTimer> guard = timer;
        m_cancelSave = [guard] {
            if (guard) {
                guard->stop();
                guard->deleteLater();
            }
        };
    }
}

std::optional<QStringList> ZQNDisplayViewController::componentCColorDidRightMouseUpWithStrings(ComponentCColorItem* item)
{
    if (isEditMode()) {
        updateThemeItemsState();
        return QStringList();
    }
    const int index = int(themeItems().indexOf(item));
    // An index of -1, for an item that is not among the swatches, also falls below the count and
    // gets the empty list.
    if (index < ZQViewModeThemes::kBuiltInCount)
        return QStringList();
    // Remembered here because the menu's own callback ignores its arguments and deletes the theme
    // that themeEditItem points to.
    themeEditItem = item;
    return QStringList{appLocalizedString(QStringLiteral("Delete"))};
}

void ZQNDisplayViewController::componentCColorDidRightMenuItemClicked(ComponentCColorItem*,
                                                                      const std::shared_ptr<ComponentMenuitemProperty>&)
{
    deleteEditingTheme();
}

void ZQNDisplayViewController::deleteEditingTheme()
{
    if (isEditMode()) {
        updateThemeItemsState();
        return;
    }
    // Only the user's own themes go; the four built-in ones stay.
    const int index = themeEditItem ? int(themeItems().indexOf(themeEditItem.data())) : -1;
    // A swatch that is gone gives -1 and removes nothing; the steps below still run, so the page
    // goes back to Light either way.
    if (index >= ZQViewModeThemes::kBuiltInCount && index < themesArray.size())
        themesArray.removeAt(index);
    // Cleared before the rebuild: if the next theme has the same colour it slides into this place,
    // and reloadThemeItems would carry the edit over to it.
    themeEditItem = nullptr;
    if (pdfView)
        pdfView->setPageBackgroundColorWithColor(Qt::white, 0);
    // The rebuild has to come before the save, because saveThemeColors collects colours from the
    // swatches and would write the deleted one back.
    reloadThemeItems();
    saveThemeColors();
}

// The swatches are the source and themesArray is made from them, because an edit in the panel
// changes the swatch and not the array. Built-in colours are saved along with the custom ones,
// which keeps them at the front of the list. A swatch without a colour is left out.
void ZQNDisplayViewController::saveThemeColors()
{
    QList<QColor> colors;
    for (ComponentCColorItem* item : themeItems())
        if (item->properties() && item->properties()->color)
            colors << *item->properties()->color;
    themesArray = colors;
    updateThemeItemsState();
    ZQViewModeThemes::save(themesArray);
}

void ZQNDisplayViewController::splitSelFileButtonClicked()
{
    // The pane may be gone when the chooser answers, hence the guarded pointer. No path means the
    // split file stays as it was.
    QPointer<ZQNDisplayViewController> self = this;
    choosePdfFile(window(), m_fileChooser, [self](std::optional<QString> path) {
        if (self && path)
            self->openSplitFile(*path);
    });
}

// The manager is written first, as reloadData takes the file name and the section's height from
// it. A file that needs no password passes none, which also replaces the one kept for the file
// before. The delegate is told last, when manager and pane are up to date.
void ZQNDisplayViewController::storeSplitFile(const QString& path, const std::optional<QString>& password)
{
    if (viewManager) {
        viewManager->setSplitPDFFileURL(path);
        viewManager->setSplitPDFFilePassword(password);
    }
    reloadData();
    if (ZQNDisplayViewControllerDelegate* target = paneDelegate())
        target->displayViewControllerDidSplitFileChanged(this);
}

void ZQNDisplayViewController::openSplitFile(const QString& path)
{
    const std::shared_ptr<TPDFDocument> document = TPDFDocument::createWithURL(path);
    // An error on a locked document does not count as damage; that document goes on to the
    // password prompt.
    if (document->error() && !document->isLocked()) {
        orlo::AlertRequest alert;
        alert.style = orlo::AlertRequest::Style::Critical;
        alert.message = appLocalizedString(kDamagedMessage);
        orlo::DocumentController::shared().prompts().runAlert(nullptr, alert, [](int) {});
        return;
    }
    if (!document->isLocked()) {
        storeSplitFile(path, std::nullopt);
        return;
    }
    // A locked file opens beside the first once its open password is given; the password is
    // kept in the tab's view state with the file, for the split view to unlock it.
    QPointer<ZQNDisplayViewController> self = this;
    // The result says whether asking is finished: true after a cancel or the right password, false
    // after a wrong one. The lambda keeps the document alive while the prompt is open, and each
    // try is made on it; afterwards just the path and the password are passed on.
    auto answer = [self, document, path](int result, const QString& password) {
        if (result == ZQPasswordInputWindow::kResultCancel)
            return true;
        if (!document->unlockWithPassword(password))
            return false;
        if (self)
            self->storeSplitFile(path, password);
        return true;
    };
    if (m_passwordPrompt) {
        m_passwordPrompt(window(), path, answer);
        return;
    }
    ZQPasswordInputWindow::openWindowWithWindow(window(), 1, path,
                                                [answer](int result, const QString& password) { answer(result, password); });
}

void ZQNDisplayViewController::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQNDisplayViewController::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    scrollViewHeightConst = std::min(height(), boxHeightConst + 5);
    // The full-screen selector follows the window, which the window manager changes later.
    if (QWidget* top = window(); top && top != this) {
        setState(fullScreenSelector, top->isFullScreen() ? ComponentState::pressed : ComponentState::normal);
        fullScreenSelector->refreshUI();
    }
    layoutParts();
}

void ZQNDisplayViewController::layoutParts()
{
    // Parts sit at fixed offsets, apart from the width and the heights that updateSplitLayout
    // picks, so those have to be set first.
    const int width = this->width();
    scrollView->setGeometry(0, 0, width, std::max(0, scrollViewHeightConst));
    contendBox->resize(width - 2, boxHeightConst);
    const int margin = 16;
    const int inner = width - 2 * margin;
    titleLabel->setGeometry(margin, 12, inner, 24);
    displayModeLabel->setGeometry(margin, 48, inner, 20);
    // Whole-number division: a pane 300 wide has 268 inside and cells of 89, which leaves 1 over
    // at the right.
    const int cell = inner / 3;
    const auto row = [&](std::initializer_list<ComponentCSelector*> selectors, QWidget*, int y) {
        int x = 0;
        for (ComponentCSelector* selector : selectors) {
            selector->setGeometry(margin + x, y, cell, 56);
            x += cell;
        }
    };
    row({singlePageSelector, twoPageSelector, bookSelector}, contendBox, 76);
    row({readModeSelector, fullScreenSelector, slideShowSelector}, contendBox, 140);
    continueScrollCheckBox->setGeometry(margin, 208, inner, 20);
    pageBreaksCheckBox->setGeometry(margin, 236, inner, 20);
    const int splitTop = 268;
    splitViewBGView->setGeometry(0, splitTop, width, splitViewBGHeightConst);
    splitViewLabel->setGeometry(margin, 0, inner, 20);
    int x = margin;
    for (ComponentCSelector* selector : {noSplitSelector, verticalSelector, horizontalSelector}) {
        selector->setGeometry(x, 28, cell, 56);
        x += cell;
    }
    split_selFileButton->setGeometry(margin, 92, inner, 28);
    split_fileInfoView->setGeometry(margin, 128, inner, 36);
    split_fileLabel->setGeometry(8, 0, inner - 16, 36);
    const int syncTop = 120 + split_SyncScrollTopConst;
    split_syncScrollCheckbox->setGeometry(margin, syncTop, inner, 20);
    split_showToolbarCheckbox->setGeometry(margin, syncTop + 28, inner, 20);
    // The themes move with the split section: they start at 268 + 90 + 12 = 370 with split off and
    // at 526 with split on and a file chosen.
    const int themesTop = splitTop + splitViewBGHeightConst + 12;
    themesBGView->setGeometry(0, themesTop, width, 28 + kThemesHeight);
    themesLabel->setGeometry(margin, 0, inner - 24, 20);
    themesTipView->setGeometry(margin + inner - 20, 0, 20, 20);
    // Swatches are moved when the section's own geometry has changed; other passes leave them
    // alone. Their horizontal places do not depend on the width and are kept.
    if (themesContendView->geometry() != QRect(margin, 28, inner, kThemesHeight)) {
        themesContendView->setGeometry(margin, 28, inner, kThemesHeight);
        // The rows hang from the section's height.
        for (ComponentCColorItem* item : themeItems()) {
            const int index = int(themeItems().indexOf(item));
            item->move(item->x(), index < 5 ? 0 : kThemesHeight - kSwatchSide);
        }
        // The add button's index is the number of themes, so it is tested against 5 as a swatch's
        // index is.
        if (m_addButton)
            m_addButton->move(m_addButton->x(), themesArray.size() < 5 ? 0 : kThemesHeight - kSwatchSide);
    }
}
