/*
 * Forms the three bars around the stamp's canvas: zoom and canvas actions on top, the tools on the
 * left, the chosen element's properties on the right. The top bar changes scale and page colour on
 * pdfView itself and leaves crop, delete and clear to its delegate. The left bar keeps the active
 * tool in toolbarType and reports it through clickHandle, with a finished text for a date or user
 * information. The right pane puts the property view that fits _currentAnnotation into its scroll
 * area. An owner sets view and annotation first and then calls reloadData, which reads both
 * afresh.
 */
#include "stamps/ZQCustomStampToolbars.h"

#include "tools/ZQProfileInfo.h"
#include "pdfview/TPDFListView.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "stamps/ZQCustomStampPropertyViews.h"
#include "tools/ZQDateFormatter.h"
#include "annotations/stamps/ZQStampManager.h"
#include "tools/ZQTools.h"
#include "widgets/ZQSharedPanels.h"
#include "widgets/ZQThemeFill.h"
#include "widgets/ZQToolbarImages.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "annotations/TPDFStampAnnotation.h"
#include "controls/ComponentButtonProperty.h"
#include "document/TPDFDocument.h"
#include "menus/ComponentMenuitemProperty.h"
#include "page/TPDFPage.h"
#include "platform/SettingsStore.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace {

QString text(const char* key) { return appLocalizedString(QString::fromLatin1(key)); }

ComponentButton* toolButton(QWidget* parent, componentButtonType type, const QString& title, int width)
{
    auto* made = new ComponentButton(parent);
    made->setProperties(std::make_shared<ComponentButtonProperty>(type, ComponentSize::xs, ComponentState::normal, false,
                                                                  false, false, false, title, std::nullopt, false,
                                                                  QString()));
    // The size is fixed, so a longer translation does not widen the button. The left toolbar
    // raises the height to 32 afterwards.
    made->setFixedSize(width, 28);
    return made;
}

std::shared_ptr<ComponentMenuitemProperty> menuItem(const QString& title, const QString& identifier)
{
    return std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false, ComponentState::normal,
                                                       std::nullopt, std::nullopt, std::nullopt, title, identifier,
                                                       QVariant());
}

void disableButton(ComponentButton* button, bool disabled)
{
    // Both are needed: isDisabled is the component's own state, and setEnabled keeps Qt from
    // delivering clicks to the button.
    button->properties()->isDisabled = disabled;
    button->reloadData();
    button->setEnabled(!disabled);
}

bool pageZeroEmpty(TPDFListView* view)
{
    // Looks at the first page alone. A missing view, document, page or annotation list counts as
    // empty, so the buttons that depend on it end up disabled.
    const auto document = view ? view->document() : nullptr;
    const auto page = document && document->pageCount() > 0 ? document->pageAtIndex(0) : nullptr;
    return !page || !page->annotations() || page->annotations()->empty();
}

// The zoom presets by identifier, as the document toolbar's zoom menu names them.
struct ZoomPreset {
    const char* identifier;
    const char* title;
    double scale;  // 0: a fitting preset
};
// The table's order is the menu's order. "Actual Size" carries 0 as well, because chooseZoomPreset
// handles it by identifier like the two fitting presets.
constexpr ZoomPreset kZoomPresets[] = {
    {"ZQPDFToolbar_Zoom_AdapWidth_Identifier", "Fit Width", 0},
    {"ZQPDFToolbar_Zoom_AdapPage_Identifier", "Fit Page", 0},
    {"ZQPDFToolbar_Zoom_ActualSize_Identifier", "Actual Size", 0},
    {"ZQPDFToolbar_Zoom_10_Identifier", "10%", 0.1},
    {"ZQPDFToolbar_Zoom_25_Identifier", "25%", 0.25},
    {"ZQPDFToolbar_Zoom_50_Identifier", "50%", 0.5},
    {"ZQPDFToolbar_Zoom_75_Identifier", "75%", 0.75},
    {"ZQPDFToolbar_Zoom_100_Identifier", "100%", 1},
    {"ZQPDFToolbar_Zoom_150_Identifier", "150%", 1.5},
    {"ZQPDFToolbar_Zoom_200_Identifier", "200%", 2},
    {"ZQPDFToolbar_Zoom_400_Identifier", "400%", 4},
    {"ZQPDFToolbar_Zoom_800_Identifier", "800%", 8},
};

}  // namespace

// --- the top toolbar ---

CustomStampTopToolbar::CustomStampTopToolbar(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(44);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(6);
    zoomOutButton = toolButton(this, componentButtonType::textGrayOpacity, QStringLiteral("−"), 28);
    selectZoom = toolButton(this, componentButtonType::default_, m_zoomText, 72);
    zoomInButton = toolButton(this, componentButtonType::textGrayOpacity, QStringLiteral("+"), 28);
    fitWidthButton = toolButton(this, componentButtonType::textGrayOpacity, text("Fit"), 48);
    clearButton = toolButton(this, componentButtonType::textGrayOpacity, text("Clear"), 56);
    deleteButton = toolButton(this, componentButtonType::textGrayOpacity, text("Delete"), 60);
    cropWhiteButton = toolButton(this, componentButtonType::default_, text("Crop Border"), 100);
    colorSelect = toolButton(this, componentButtonType::default_, QString(), 28);
    // The style sheet set in reloadData selects the button by this name; with another name the
    // swatch would lose its colour.
    colorSelect->setObjectName(QStringLiteral("canvasColorSwatch"));
    for (QWidget* w : std::initializer_list<QWidget*>{zoomOutButton, selectZoom, zoomInButton, fitWidthButton})
        row->addWidget(w);
    row->addStretch();
    for (QWidget* w : std::initializer_list<QWidget*>{clearButton, deleteButton, cropWhiteButton, colorSelect})
        row->addWidget(w);
    // One handler serves all the buttons and tells them apart by pointer, so a new button needs an
    // entry here and a branch in buttonAction.
    for (ComponentButton* button : {zoomOutButton, selectZoom, zoomInButton, fitWidthButton, clearButton, deleteButton,
                                    cropWhiteButton, colorSelect})
        button->setTarget(this, [this](ComponentButton* sender) { buttonAction(sender); });
    // Paces the colours of the panel: colorPanelDidChoose clears updateColorEnable and starts the
    // timer, and 100 ms later the timeout sets it again.
    m_colorThrottle = new QTimer(this);
    m_colorThrottle->setSingleShot(true);
    m_colorThrottle->setInterval(100);
    connect(m_colorThrottle, &QTimer::timeout, this, [this] { updateColorEnable = true; });
    // The two reloads inside return early while pdfView is unset, so the real zoom and button
    // states appear once an owner has set the view and reloads.
    updateTextsAndColors();
}

// The zoom menu is made without a parent, so no Qt parent deletes it. If it was never opened the
// pointer is null and delete does nothing.
CustomStampTopToolbar::~CustomStampTopToolbar() { delete zoomGroup; }

void CustomStampTopToolbar::updateTextsAndColors()
{
    fillWithThemeColor(this, QStringLiteral("colorBg/layout-middle"));
    // These lines change the properties alone; the redraw comes with reloadData at the end, which
    // needs pdfView for it.
    fitWidthButton->properties()->buttonText = text("Fit");
    clearButton->properties()->buttonText = text("Clear");
    deleteButton->properties()->buttonText = text("Delete");
    cropWhiteButton->properties()->buttonText = text("Crop Border");
    reloadZoomValue();
    reloadData();
}

void CustomStampTopToolbar::reloadData()
{
    if (!pdfView)
        return;
    // Modes 0 to 3 have fixed swatch colours; for other values TPDFListView supplies the colour.
    // The result is also what the colour panel opens with.
    switch (pdfView->viewMode()) {
    case 0: m_swatchColor = Qt::white; break;
    case 1: m_swatchColor = QColor(245, 237, 209); break;
    case 2: m_swatchColor = Qt::black; break;
    case 3: m_swatchColor = QColor(205, 233, 207); break;
    default: m_swatchColor = TPDFListView::pageColorForStoredMode(int64_t(pdfView->viewMode())); break;
    }
    // name() gives the form "#rrggbb", which a style sheet accepts; it leaves out any alpha.
    colorSelect->setStyleSheet(QStringLiteral("#canvasColorSwatch { background: %1; border: 1px solid #DADBDE; border-radius: 4px; }")
                                   .arg(m_swatchColor.name()));
    // Delete needs a chosen annotation, while clear and crop need at least one annotation on the
    // first page.
    disableButton(deleteButton, !currentAnnotation);
    const bool empty = pageZeroEmpty(pdfView);
    disableButton(clearButton, empty);
    disableButton(cropWhiteButton, empty);
    for (ComponentButton* button : {fitWidthButton, selectZoom, zoomInButton, zoomOutButton, colorSelect})
        button->reloadData();
}

void CustomStampTopToolbar::reloadZoomValue()
{
    if (!pdfView)
        return;
    // Rounded to whole percent: a scale of 1.254 shows as "125%". zoomIn and zoomOut read this
    // text back as their starting point and scaleChanged does not renew it itself, so call this
    // after a scale change or the next step starts from the old percentage.
    m_zoomText = QString::number(pdfView->scaleFactor() * 100, 'f', 0) + u'%';
    selectZoom->properties()->buttonText = m_zoomText;
    selectZoom->reloadData();
}

void CustomStampTopToolbar::buttonAction(ComponentButton* button)
{
    if (button == fitWidthButton) {
        if (!pdfView)
            return;
        // Lets the view fit the scale by itself, then has the active annotation redrawn at the new
        // scale.
        pdfView->setAutoScales(true);
        if (const auto active = pdfView->activeAnnotation())
            pdfView->setNeedsDisplayAnnotation(active);
        scaleChanged();
    } else if (button == zoomInButton) {
        zoomIn();
    } else if (button == zoomOutButton) {
        zoomOut();
    } else if (button == selectZoom) {
        showZoomMenu();
    } else if (button == colorSelect) {
        // The colour panel is shared and can outlive this toolbar. The QPointer turns null when
        // the toolbar is destroyed, so a colour chosen later is dropped instead of reaching a
        // deleted object.
        QPointer<CustomStampTopToolbar> self = this;
        ZQSharedColorPanel& panel = ZQSharedColorPanel::shared();
        panel.setColor(m_swatchColor);
        panel.setTarget(this, [self](const QColor& color) {
            if (self)
                self->colorPanelDidChoose(color);
        });
        panel.orderFront();
    } else if (delegate) {
        // These three change the stamp's content, which is left to the delegate; without one the
        // click has no effect.
        if (button == cropWhiteButton)
            delegate->topToolbarCropBorder();
        else if (button == deleteButton)
            delegate->topToolbarDelete();
        else if (button == clearButton)
            delegate->topToolbarClear();
    }
}

void CustomStampTopToolbar::showZoomMenu()
{
    // Made on first use and then kept; the destructor deletes it.
    if (!zoomGroup) {
        zoomGroup = new ComponentGroup;
        zoomGroup->clickedAutoHide = true;
        zoomGroup->groupDelegate = this;
    }
    // Built anew on each opening, so that the titles follow the current language.
    MenuItems items;
    for (const ZoomPreset& preset : kZoomPresets)
        items.append(menuItem(text(preset.title), QString::fromLatin1(preset.identifier)));
    // The height follows the number of presets: 12 entries give 8 + 36 * 12 = 440.
    zoomGroup->setGeometry(0, 0, 160, 8 + 36 * int(items.size()));
    zoomGroup->updateGroupInfo(items, false);
    zoomGroup->showWithPoint(QPointF(0, selectZoom->height()), selectZoom, ComponentGroupPositionType::below);
}

void CustomStampTopToolbar::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item)
{
    // The identifier carries the choice, since the title is translated and cannot be compared.
    if (group == zoomGroup && item)
        chooseZoomPreset(item->identifier);
}

void CustomStampTopToolbar::chooseZoomPreset(const QString& identifier)
{
    if (!pdfView)
        return;
    if (identifier == QLatin1String("ZQPDFToolbar_Zoom_AdapWidth_Identifier")) {
        pdfView->setAutoScales(true);
    } else if (identifier == QLatin1String("ZQPDFToolbar_Zoom_AdapPage_Identifier")) {
        const auto page = pdfView->currentPage();
        // No page, or one of height 0, leaves the scale as it is and keeps the division below from
        // a zero divisor.
        const double height = page ? page->boundsForBox(kTPDFDisplayBoxCropBox).height() : 0;
        if (height > 0) {
            const auto margins = pdfView->pageBreakMargins();
            // Fits the crop box height between the page margins: a view 900 high with margins of
            // 10 and 10 and a page of 792 gives 880 / 792, about 1.11.
            pdfView->setScaleFactor((pdfView->height() - margins.top - margins.bottom) / height);
        }
        // Automatic scaling goes off so that the view keeps this fit instead of returning to the
        // width.
        pdfView->setAutoScales(false);
    } else if (identifier == QLatin1String("ZQPDFToolbar_Zoom_ActualSize_Identifier")) {
        if (pdfView->scaleFactor() != 1) {
            pdfView->setScaleFactor(1);
            pdfView->setAutoScales(false);
        }
    } else {
        // The test for a scale above 0 skips the presets handled above. An unknown identifier
        // matches nothing and leaves the scale alone, though scaleChanged still runs.
        for (const ZoomPreset& preset : kZoomPresets)
            if (preset.scale > 0 && identifier == QLatin1String(preset.identifier))
                pdfView->setScaleFactor(preset.scale);
    }
    scaleChanged();
}

double CustomStampTopToolbar::zoomInScale(float v)
{
    // The steps grow with the scale: 1 goes to 1.25, 4 to 4.4 and 12 to 13.
    if (v >= 0 && v <= 3)
        return double(v) + 0.25;
    // The limit is a float like v. The label "310%" becomes float(3.1), which is slightly below
    // the double 3.1 and would miss the range if compared with that.
    if (v >= 3.1f && v <= 10)
        return double(v) + 0.4;
    return double(v) + 1;
}

double CustomStampTopToolbar::zoomOutScale(float v)
{
    // At 0.25 or less the result is 0, since taking off another 0.25 would make it negative, as
    // with 0.1.
    if (v >= 0 && v <= 0.25f)
        return 0;
    // The counterpart of zoomInScale with the same step sizes: 1 goes to 0.75, 5 to 4.6 and 12 to
    // 11.
    if (v > 0.25f && v <= 3)
        return double(v) - 0.25;
    if (v >= 3.1f && v <= 10)
        return double(v) - 0.4;
    return double(v) - 1;
}

void CustomStampTopToolbar::zoomIn()
{
    if (!pdfView)
        return;
    // Starts from the percentage on show, not from the view's exact scale: at 1.254 the label says
    // "125%", so the next scale is 1.5. A label without a number reads as 0 and leads to 0.25.
    const float v = float(csNumberFromText(m_zoomText) / 100);
    pdfView->setScaleFactor(zoomInScale(v));
    scaleChanged();
}

void CustomStampTopToolbar::zoomOut()
{
    if (!pdfView)
        return;
    // As in zoomIn the label is the starting point: "125%" leads to 1.
    const float v = float(csNumberFromText(m_zoomText) / 100);
    pdfView->setScaleFactor(zoomOutScale(v));
    scaleChanged();
}

void CustomStampTopToolbar::scaleChanged()
{
    // The owner's callback runs before the buttons are reloaded, so the reload already sees
    // whatever the callback changed.
    if (scaleDidChange)
        scaleDidChange();
    reloadData();
}

void CustomStampTopToolbar::colorPanelDidChoose(const QColor& color)
{
    // A drag in the panel can report colours in quick succession. Those that come within 100 ms of
    // an applied one are dropped, not queued.
    if (!updateColorEnable)
        return;
    m_swatchColor = color;
    updateColorFinish();
    // Closed after the colour is applied; the timer started next is what opens it again, so the
    // two lines belong together.
    updateColorEnable = false;
    m_colorThrottle->start();
}

void CustomStampTopToolbar::updateColorFinish()
{
    // An invalid QColor is ignored, and without a view there is nothing to colour.
    if (pdfView && m_swatchColor.isValid())
        pdfView->setPageBackgroundColorWithColor(m_swatchColor, 8);
}

void CustomStampTopToolbar::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    // A press on the bar's free area takes the focus from a field elsewhere in the window, such as
    // one in the right pane.
    if (QWidget* focus = window()->focusWidget())
        focus->clearFocus();
}

// --- the left toolbar ---

const QStringList& CustomStampLeftToolbar::dateFormats()
{
    // Each entry is both the menu title and the pattern handed to ZQDateFormatter. The first one
    // is used until the user picks another, so moving it changes the default.
    static const QStringList formats{
        QStringLiteral("dd-MMM"),           QStringLiteral("dd/MM/yyyy"),
        QStringLiteral("dd.MM.yyyy"),       QStringLiteral("dd-MM-yyyy"),
        QStringLiteral("dd MMMM yyyy"),     QStringLiteral("EEEE,MMMM d,yyyy"),
        QStringLiteral("MM/yy"),            QStringLiteral("M/d/yyyy"),
        QStringLiteral("MM/dd/yyyy"),       QStringLiteral("MM-dd-yyyy"),
        QStringLiteral("MMMM dd,yyyy"),     QStringLiteral("yyyy-MM-dd"),
        QStringLiteral("dd.MM.yyyy hh:mm:ss"), QStringLiteral("MM-dd-yyyy hh:mm:ss aaa"),
        QStringLiteral("MM/dd/yy hh:mm aaa"), QStringLiteral("yyyy.MM.dd hh:mm:ss"),
        QStringLiteral("hh:mm:ss"),         QStringLiteral("hh:mm:ss aaa")};
    return formats;
}

const QStringList& CustomStampLeftToolbar::userInformationKeys()
{
    // The position of a key is the index that userInformationValue switches on, and the key itself
    // is also what gets translated for the menu. Reordering the list means reordering the switch.
    static const QStringList keys{QStringLiteral("Name"), QStringLiteral("Login Name"), QStringLiteral("Email Address"),
                                  QStringLiteral("Organization Name")};
    return keys;
}

QString CustomStampLeftToolbar::userInformationValue(int index, const QString& fallback)
{
    QString value;
    switch (index) {
    case 0: {
        // A name kept in the settings goes first; the user's full name fills in when there is
        // none.
        value = orlo::SettingsStore::standard().value(QStringLiteral("SKUserName")).toString();
        if (value.isEmpty())
            value = ZQTools::fullUserName();
        break;
    }
    case 1: value = ZQTools::fullUserName(); break;
    case 2: value = ZQProfileInfo::sharedInstance().email(); break;
    case 3: value = ZQProfileInfo::sharedInstance().OrganizeName(); break;
    // Reached for an index outside 0 … 3, such as the -1 that indexOf gives for an item it does
    // not find.
    default: value = fallback; break;
    }
    // An empty value becomes a single blank, so callers get a text with at least one character.
    return value.isEmpty() ? QStringLiteral(" ") : value;
}

CustomStampLeftToolbar::CustomStampLeftToolbar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(132);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(6);
    // Entry i belongs to CSToolbarType(i + 1), here and in reloadData. The menus also count on
    // items[2] being the date and items[3] the user information, so the order is tied to the
    // enumeration.
    static const char* const titles[] = {"Select", "Text", "Date", "User Information", "Image", "Stamp"};
    // The app's toolbar drawings of the same tools; the user information has none.
    static const char* const icons[] = {"toolbar_Tools_select", "markup_text", "fill_date", nullptr, "edit_image",
                                        "markup_stamp"};
    for (int i = 0; i < 6; ++i) {
        items[size_t(i)] = toolButton(this, componentButtonType::textGrayOpacity, text(titles[i]), 116);
        if (icons[i]) {
            // A tool without a drawing, or whose drawing cannot be found, shows its title alone.
            if (const std::optional<QImage> icon = ZQToolbarImages::named(QString::fromLatin1(icons[i]))) {
                items[size_t(i)]->properties()->showLeftIcon = true;
                items[size_t(i)]->properties()->icon = icon;
                items[size_t(i)]->reloadData();
            }
        }
        items[size_t(i)]->setFixedHeight(32);
        // Copied into the lambda, so that each button reports its own tool.
        const auto kind = CSToolbarType(i + 1);
        items[size_t(i)]->setTarget(this, [this, kind](ComponentButton*) { sidebarItemClicked(kind); });
        column->addWidget(items[size_t(i)]);
    }
    column->addStretch();
    // The items are made once and kept, because selections are later recognised by comparing these
    // pointers. The formats are shown untranslated, as the text is also the pattern.
    for (const QString& format : dateFormats())
        m_dateItems.append(menuItem(format, format));
    // The title is translated while the identifier keeps the plain key.
    for (const QString& key : userInformationKeys())
        m_idItems.append(menuItem(text(key.toLatin1().constData()), key));
    updateTextsAndColors();
    reloadData();
}

CustomStampLeftToolbar::~CustomStampLeftToolbar()
{
    // Both menus are made without a parent on first use, so they are deleted here; a null pointer
    // does no harm.
    delete dateGroup;
    delete idGroup;
}

void CustomStampLeftToolbar::updateTextsAndColors()
{
    fillWithThemeColor(this, QStringLiteral("colorBg/layout-middle"));
    // The texts are changed in the existing items, so lastIDItem and the lookups by pointer stay
    // valid. Items and keys have the same order.
    for (int i = 0; i < m_idItems.size(); ++i)
        m_idItems[i]->text = text(userInformationKeys()[i].toLatin1().constData());
}

void CustomStampLeftToolbar::reloadData()
{
    for (int i = 0; i < 6; ++i) {
        // Position i stands for tool i + 1, so at most one button is pressed: type 3 presses
        // items[2].
        items[size_t(i)]->properties()->state =
            int64_t(toolbarType) == i + 1 ? ComponentState::pressed : ComponentState::normal;
        items[size_t(i)]->reloadData();
    }
}

void CustomStampLeftToolbar::showMenu(ComponentGroup* group, ComponentButton* item)
{
    // While the toolbar is hidden no menu opens, but the caller's change of tool still counts.
    if (!isVisible())
        return;
    // Beside the item: the list's left edge just right of it, its top 77 points above the
    // item's bottom (kept on the screen by the list). Without a reference view the list takes
    // the point, in its window's coordinates, for its bottom left corner.
    QWidget* over = item->window();
    // For an item whose bottom is at 120 and the date menu of height 386, the point lies at 120 -
    // 77 + 386 = 429, the menu's bottom, which puts its top at 43.
    const QPointF corner = item->mapTo(over, QPointF(item->width() + 4, item->height()));
    group->showWithPoint(QPointF(corner.x(), corner.y() - 77 + group->height()), nullptr, std::nullopt, over);
}

void CustomStampLeftToolbar::sidebarItemClicked(CSToolbarType kind)
{
    // Keeps the tool that was active before the click; it has to be read before the switch
    // overwrites toolbarType.
    originalType = toolbarType;
    switch (kind) {
    case CSToolbarType::arrow:
    case CSToolbarType::text:
    case CSToolbarType::image:
    // These tools need no value, so they go on to clickHandle below with an empty text. Date and
    // user information return earlier and report through componentGroupDidSelect.
    case CSToolbarType::stamp: toolbarType = kind; break;
    case CSToolbarType::date: {
        toolbarType = CSToolbarType::date;
        if (!lastDateItem)
            lastDateItem = m_dateItems.first();
        // The click applies the last used format at once, before the menu opens, so the user has a
        // date without choosing. On the first click there is no menu yet and null is passed, which
        // componentGroupDidSelect accepts.
        componentGroupDidSelect(dateGroup ? dateGroup.data() : nullptr, lastDateItem);
        if (!dateGroup) {
            dateGroup = new ComponentGroup;
                dateGroup->clickedAutoHide = true;
            dateGroup->groupDelegate = this;
            dateGroup->setGeometry(0, 0, 184, 386);
        }
        // Marks the one item that is the last used format. The call above has set lastDateItem, so
        // the mark is up to date.
        for (const auto& entry : m_dateItems)
            entry->itemSelected = entry == lastDateItem;
        dateGroup->updateGroupInfo(m_dateItems, false);
        showMenu(dateGroup, items[2]);
        return;
    }
    case CSToolbarType::people: {
        toolbarType = CSToolbarType::people;
        reloadData();
        // Cleared before the menu opens, so that componentGroupDidDismiss can tell whether
        // something was chosen this time. Unlike the date, no value is reported until then.
        lastIDItem = nullptr;
        if (!idGroup) {
            idGroup = new ComponentGroup;
                idGroup->clickedAutoHide = true;
            idGroup->groupDelegate = this;
            idGroup->setGeometry(0, 0, 144, 152);
        }
        idGroup->updateGroupInfo(m_idItems, false);
        showMenu(idGroup, items[3]);
        return;
    }
    case CSToolbarType::none: return;
    }
    if (clickHandle)
        clickHandle(this, toolbarType, QString());
    reloadData();
}

void CustomStampLeftToolbar::componentGroupDidShow(ComponentGroup* group)
{
    if (!group || group != dateGroup)
        return;
    if (!lastDateItem)
        lastDateItem = m_dateItems.first();
    // When the date menu reports that it is shown, the last format is applied with a null group,
    // as for the item's own click.
    componentGroupDidSelect(nullptr, lastDateItem);
}

void CustomStampLeftToolbar::componentGroupDidSelect(ComponentGroup* group, std::shared_ptr<ComponentMenuitemProperty> item)
{
    if (!item)
        return;
    // The date item's own click applies its format without the menu (group null).
    if (m_dateItems.contains(item) && (!group || group == dateGroup)) {
        // The chosen format is applied to the time from ZQStampManager::now(), so the same item
        // gives a new text on each use.
        const QString value = ZQDateFormatter::stringFromDate(ZQStampManager::now(), item->text);
        // Tool, buttons and last item are set before clickHandle runs, so a handler that looks at
        // the toolbar finds the new state.
        toolbarType = CSToolbarType::date;
        reloadData();
        lastDateItem = item;
        if (clickHandle)
            clickHandle(this, CSToolbarType::date, value);
    } else if (m_idItems.contains(item) && (!group || group == idGroup)) {
        // The position in the menu is the index of the key; the item's text is passed as the
        // fallback.
        const QString value = userInformationValue(int(m_idItems.indexOf(item)), item->text);
        // Remembered before clickHandle runs, so that the closing of the menu is not taken for a
        // cancelled choice.
        lastIDItem = item;
        toolbarType = CSToolbarType::people;
        reloadData();
        if (clickHandle)
            clickHandle(this, CSToolbarType::people, value);
    }
}

void CustomStampLeftToolbar::componentGroupDidDismiss(ComponentGroup* group)
{
    // A user information menu closed without a choice returns the bar to the arrow tool. After a
    // choice, or for the date menu, the tool stays.
    if (group != idGroup || lastIDItem)
        return;
    toolbarType = CSToolbarType::arrow;
    reloadData();
}

// --- the right pane ---

CustomStampRightToolbar::CustomStampRightToolbar(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(280);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    titleLabel = new QLabel(text("Stamp"), this);
    column->addWidget(titleLabel);
    emptyInfoView = new QLabel(text("No Properties"), this);
    emptyInfoView->setAlignment(Qt::AlignCenter);
    column->addWidget(emptyInfoView, 1);
    infoScrollView = new QScrollArea(this);
    infoScrollView->setFrameShape(QFrame::NoFrame);
    infoScrollView->setWidgetResizable(true);
    column->addWidget(infoScrollView, 1);
    // Both property views live as long as the pane. They start as its hidden children and move
    // into the scroll area when reloadData needs them.
    textPropertyView = new CSTextPropertyView(this);
    imagePropertyView = new CSImagePropertyView(this);
    textPropertyView->hide();
    imagePropertyView->hide();
    // Both calls use the labels and property views, so they come after all of these are made.
    updateTextsAndColors();
    reloadData();
}

void CustomStampRightToolbar::updateTextsAndColors()
{
    fillWithThemeColor(this, QStringLiteral("colorBg/layout-middle"));
    ComponentLibrary* theme = ComponentLibrary::shared();
    titleLabel->setFont(theme->font(QStringLiteral("mac/body-m-bold")));
    emptyInfoView->setText(text("No Properties"));
    // For the image view this renews title and menu in one go; the text view gets its labels here
    // and its menus from reloadData.
    imagePropertyView->setupProperty();
    textPropertyView->updateTextsAndColors();
}

void CustomStampRightToolbar::reloadData()
{
    // Handed on at each reload and before the early return, so both views follow a changed or
    // cleared pdfView even when no element is chosen.
    textPropertyView->pdfView = pdfView;
    imagePropertyView->pdfView = pdfView;
    // Starts from the empty state; the lines after the return replace it when there is an element.
    emptyInfoView->show();
    infoScrollView->hide();
    titleLabel->setText(text("Stamp"));
    if (!_currentAnnotation)
        return;
    emptyInfoView->hide();
    infoScrollView->show();
    QWidget* shown = nullptr;
    if (std::dynamic_pointer_cast<TPDFFreeTextAnnotation>(_currentAnnotation)) {
        textPropertyView->_currentAnnotation = _currentAnnotation;
        // The menus are filled before reloadData, which then sets the texts on show and the styles
        // that suit the element's font.
        textPropertyView->setupProperty();
        textPropertyView->reloadData();
        shown = textPropertyView;
        titleLabel->setText(text("Text"));
    } else if (std::dynamic_pointer_cast<TPDFStampAnnotation>(_currentAnnotation)) {
        imagePropertyView->_currentAnnotation = _currentAnnotation;
        imagePropertyView->reloadData();
        shown = imagePropertyView;
        titleLabel->setText(text("Image"));
    }
    // When the right view is already in place it stays, so a reload during editing does not take
    // the controls out and put them back.
    if (shown && infoScrollView->widget() != shown) {
        // QScrollArea::setWidget deletes the widget it replaces. The old view is therefore taken
        // out first and given back to the pane, which keeps it for the next element of its kind.
        if (QWidget* previous = infoScrollView->takeWidget()) {
            previous->hide();
            previous->setParent(this);
        }
        // setWidget makes the scroll area the view's parent. A widget added to a visible scroll
        // area does not appear by itself, hence the show after it.
        infoScrollView->setWidget(shown);
        shown->show();
    }
    // Scrolls back to the top left, whatever position the last element was left at.
    infoScrollView->ensureVisible(0, 0);
}
