/*
 * Builds a sheet of toggles from a document's annotations and turns the toggles into a stored,
 * reported filter. reloadData walks the annotations into four sorted, duplicate-free lists, sizes
 * the sheet and has makeItem create an item for each entry. Clicks change the select lists through
 * the toggle methods; applyButtonAction writes those lists to the settings store, then passes
 * types, colours and authors to applyFilterCallback. Offered and chosen lists are separate, and
 * makeItem compares them to mark an item as chosen, so viewDidLoad has to read the stored choices,
 * with listView set, before the items are made.
 */
#include "annotations/list/ZQNoteOutlineFilterViewController.h"

#include "annotations/list/TPDFAnnotationListLookups.h"
#include "annotations/list/ZQAnnotationListImages.h"
#include "annotations/list/ZQAnnotationReplyIndex.h"
#include "annotations/list/ZQNoteColorCollectionViewItem.h"
#include "annotations/list/ZQNoteFilterCollevtionViewItem.h"
#include "annotations/list/ZQNoteFilterStateCollevtionViewItem.h"
#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "annotations/list/ZQNoteTypeCollectionViewItem.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/ZQContainerViews.h"

#include "cards/ComponentCSelector.h"
#include "controls/ComponentButton.h"
#include "theme/ComponentLibrary.h"

#include "annotations/TPDFAnnotation.h"
#include "annotations/TPDFLineAnnotation.h"
#include "annotations/TPDFLinkAnnotation.h"
#include "annotations/TPDFSignatureAnnotation.h"
#include "document/TPDFDocument.h"
#include "view/TPDFView.h"

#include <QFontMetricsF>
#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Sizes of the sheet, in points.
constexpr int kItemsPerRow = 8;
// Eight items take 8 * 32 + 7 * kItemSpacing = 284 of the collection's width of 316, and a ninth
// would end at 320. The rows counted by gridHeight therefore match the rows placed by layOutGroup;
// item size, spacing, margins and kItemsPerRow have to change together.
constexpr qreal kItemRow = 32;
constexpr qreal kRowGap = 8;
constexpr qreal kGridChrome = 40;
// The height of one full row, 32 + 40, so a grid keeps its size from no items up to eight.
constexpr qreal kEmptyGrid = 72;
constexpr qreal kAuthorStart = 24;
constexpr qreal kAuthorWrap = 8;
constexpr qreal kAuthorChrome = 40;
// Equals one line of names: kAuthorStart + kAuthorChrome.
constexpr qreal kEmptyAuthors = 64;
constexpr qreal kFixedParts = 172;
constexpr qreal kSheetWidth = 360;
constexpr qreal kGreatestHeight = 564;
constexpr qreal kGroupMargin = 16;
// The sheet's scroller takes room of its own beside the groups.
constexpr qreal kScrollerRoom = 12;
constexpr qreal kItemSpacing = 4;
// An author item is its name and this much room for the tag's padding.
constexpr qreal kAuthorItemPadding = 28;
constexpr qreal kAuthorItemHeight = 24;

// Part rows count as whole ones and the gap is added only between rows: 9 items make 2 rows, so 32
// * 2 + 40 + 8 * 1 = 112.
qreal gridHeight(qsizetype count)
{
    // Zero rows would bring in a negative gap and give 40 - 8 = 32.
    if (count <= 0)
        return kEmptyGrid;
    // The count becomes a qreal before the division; an integer division would drop the part row
    // before ceil could round it up.
    const qreal rows = std::ceil(qreal(count) / kItemsPerRow);
    return kItemRow * rows + kGridChrome + kRowGap * (rows - 1);
}

// Entries with equal keys keep the order in which they were met in the document. The key is
// computed afresh for both sides of each comparison, so it has to give the same result every time
// for the same entry.
template <class T, class Key>
void stableSortBy(QList<T>& list, Key key)
{
    std::stable_sort(list.begin(), list.end(), [&](const T& a, const T& b) { return key(a) < key(b); });
}

// The text is a localisation key, translated here. A missing state counts as normal.
std::shared_ptr<ComponentButtonProperty> buttonProperty(componentButtonType type, std::optional<ComponentState> state,
                                                        const QString& text)
{
    return std::make_shared<ComponentButtonProperty>(type, ComponentSize::s, state.value_or(ComponentState::normal),
                                                     false, false, false, false, appLocalizedString(text),
                                                     std::nullopt, false, QString());
}

}  // namespace

ZQNoteOutlineFilterViewController::ZQNoteOutlineFilterViewController(QObject* parent) : ZQNBaseViewController(parent) {}

ZQNoteOutlineFilterViewController::~ZQNoteOutlineFilterViewController() = default;

QString ZQNoteOutlineFilterViewController::stateIconName(int64_t state)
{
    switch (state) {
    case 0: return QStringLiteral("ZQNImageNameBotaNoteMarkSelected");
    case 1: return QStringLiteral("ZQNImageNameBotaNoteMarkup");
    case 2: return QStringLiteral("ZQNImageNameBotaNoteStateAccepted");
    case 3: return QStringLiteral("ZQNImageNameBotaNoteStateRejected");
    case 4: return QStringLiteral("ZQNImageNameBotaNoteStateCancelled");
    case 5: return QStringLiteral("ZQNImageNameBotaNoteStateCompleted");
    case 6: return QStringLiteral("ZQNImageNameBotaNoteStateNone");
    default: return {};
    }
}

// Empty without a list view, without a document, or for a document that has no URL; the choices
// are then read and written under the bare stems.
std::optional<QString> ZQNoteOutlineFilterViewController::documentPath() const
{
    const auto document = listView ? listView->document() : nullptr;
    return document ? document->documentURL() : std::nullopt;
}

QLabel* ZQNoteOutlineFilterViewController::newLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFixedHeight(20);
    return label;
}

// The caption and collection are handed back through the references, which are the caller's
// members. The widgets belong to their Qt parents, so those members only watch them.
QWidget* ZQNoteOutlineFilterViewController::newGroup(QWidget* parent, QPointer<QLabel>& caption,
                                                     QPointer<QWidget>& collection)
{
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(kGroupMargin, 8, kGroupMargin, 8);
    column->setSpacing(4);
    caption = newLabel(box);
    column->addWidget(caption);
    collection = new QWidget(box);
    // 360 - 2 * 16 - 12 = 316. Fixing the width makes it valid at once, before any layout pass has
    // run; layOutGroup and updateViewHeight read it while the sheet may still be hidden.
    collection->setFixedWidth(int(kSheetWidth - 2 * kGroupMargin - kScrollerRoom));
    column->addWidget(collection, 1);
    return box;
}

void ZQNoteOutlineFilterViewController::initContentView()
{
    QWidget* root = view();
    root->setFixedWidth(int(kSheetWidth));
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 12, 0, 12);
    column->setSpacing(0);
    titleLabel = newLabel(root);
    titleLabel->setContentsMargins(int(kGroupMargin), 0, 0, 0);
    column->addWidget(titleLabel);
    mainScrollView = new ZQScrollView(root);
    mainScrollView->setFrameShape(QFrame::NoFrame);
    // Lets the groups widget follow the width of the scroller, while the fixed heights of the
    // boxes decide when it has to scroll.
    mainScrollView->setWidgetResizable(true);
    mainScrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* groups = new QWidget(mainScrollView);
    auto* groupColumn = new QVBoxLayout(groups);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(0);
    typeBGView = newGroup(groups, typeLabel, typeCollectionView);
    colorBGView = newGroup(groups, colorLabel, colorCollectionView);
    authorBGView = newGroup(groups, authorLabel, authorCollectionView);
    // The same widget under a second name, so the width that updateViewHeight measures against is
    // the one the author items are laid out in.
    authorView = authorCollectionView;
    stateBGView = newGroup(groups, stateLabel, stateCollectionView);
    for (QWidget* box : {typeBGView.data(), colorBGView.data(), authorBGView.data(), stateBGView.data()})
        groupColumn->addWidget(box);
    // Takes up spare height, so that the boxes stay together at the top.
    groupColumn->addStretch(1);
    mainScrollView->setWidget(groups);
    column->addWidget(mainScrollView, 1);
    auto* buttons = new QHBoxLayout();
    buttons->setContentsMargins(int(kGroupMargin), 8, int(kGroupMargin), 0);
    clearComponentButton = new ComponentButton(root);
    cancelComponentButton = new ComponentButton(root);
    applyButton = new ComponentButton(root);
    buttons->addWidget(clearComponentButton);
    buttons->addStretch(1);
    buttons->addWidget(cancelComponentButton);
    buttons->addWidget(applyButton);
    column->addLayout(buttons);

    // The buttons take the width of their texts, and the height of their size.
    for (ComponentButton* button : {applyButton.data(), cancelComponentButton.data(), clearComponentButton.data()})
        button->widthConstraint = 0;
    // Properties go in before anything reads them back: updateUILanguage dereferences properties()
    // on all three buttons.
    applyButton->setProperties(buttonProperty(componentButtonType::primary, ComponentState::normal, "Apply"));
    applyButton->configProperty(true);
    applyButton->setTarget(this, [this](ComponentButton*) { applyButtonAction(); });
    cancelComponentButton->setProperties(buttonProperty(componentButtonType::default_, std::nullopt, "Cancel"));
    cancelComponentButton->configProperty(true);
    cancelComponentButton->setTarget(this, [this](ComponentButton*) { cancelButtonAction(); });
    clearComponentButton->setProperties(buttonProperty(componentButtonType::textPrimary, ComponentState::normal, "Clear"));
    clearComponentButton->setTarget(this, [this](ComponentButton*) { clearButtonAction(); });

    auto* library = ComponentLibrary::shared();
    titleLabel->setFont(library->getFontFromKey("mac/body-m-medium"));
    for (QLabel* caption : {typeLabel.data(), colorLabel.data(), authorLabel.data(), stateLabel.data()})
        caption->setFont(library->getFontFromKey("mac/body-s-medium"));
}

void ZQNoteOutlineFilterViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    // The path comes from listView, so a sheet loaded without one would show the choices kept
    // under the bare stems. From here on the four select lists hold a value, if only an empty
    // list.
    const ZQNoteOutlineFilterChoices stored = ZQNoteOutlineFilterChoices::read(documentPath());
    selectTypeArray = stored.types;
    selectColorArray = stored.colors;
    selectAuthorArray = stored.authors;
    selectStateArray = stored.states;
}

void ZQNoteOutlineFilterViewController::updateUILanguage()
{
    // The title label stands for the whole content: initContentView makes it first, and until then
    // there is nothing to put text on.
    if (!titleLabel)
        return;
    titleLabel->setText(appLocalizedString("Filter Annotation"));
    typeLabel->setText(appLocalizedString("Type"));
    colorLabel->setText(appLocalizedString("Color"));
    authorLabel->setText(appLocalizedString("Author"));
    stateLabel->setText(appLocalizedString("Status"));
    const std::pair<ComponentButton*, const char*> buttons[] = {
        {clearComponentButton, "Clear"}, {cancelComponentButton, "Cancel"}, {applyButton, "Apply"}};
    for (const auto& [button, key] : buttons) {
        button->properties()->buttonText = appLocalizedString(key);
        button->configProperty(true);
        const auto& info = button->properties()->propertyInfo;
        // The button's own height is rounded up so that a fractional one is not cut off; 24 is
        // used when there is no property info or its height is not positive.
        button->setFixedHeight(info && info->viewHeight > 0 ? qCeil(info->viewHeight) : 24);
    }
}

void ZQNoteOutlineFilterViewController::updateUIThemeColor()
{
    if (!titleLabel)
        return;
    auto* library = ComponentLibrary::shared();
    auto textColour = [](QLabel* label, const QColor& colour) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colour);
        label->setPalette(palette);
    };
    textColour(titleLabel, library->getComponentColorFromKey("colorText/1"));
    for (QLabel* caption : {typeLabel.data(), colorLabel.data(), authorLabel.data(), stateLabel.data()})
        textColour(caption, library->getComponentColorFromKey("colorText/2"));
    const QColor ground = library->getComponentColorFromKey("colorBg/popup");
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, ground);
    view()->setPalette(palette);
    // A child widget does not paint its Window colour by itself; without this the colour set above
    // would show only while the sheet is a window of its own.
    view()->setAutoFillBackground(true);
}

// --- the offered lists and the sheet's size ---

QString ZQNoteOutlineFilterViewController::colorHexString(const QColor& color)
{
    // An invalid colour takes the text of black, and so sorts along with it.
    if (!color.isValid())
        return QStringLiteral("#000000");
    const QColor rgb = color.toRgb();
    // Clamped first, so that a component outside 0 to 1 cannot overflow two digits, then cut down
    // to a whole number: 0.5 * 255 = 127.5 becomes 127, written 7F.
    auto channel = [](float value) { return int(std::clamp(value, 0.0f, 1.0f) * 255); };
    // Two padded digits per channel in one letter case make the order of the texts the numeric
    // order by red, then green, then blue, which reloadData relies on for sorting.
    return QStringLiteral("#%1%2%3")
        .arg(channel(rgb.redF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.greenF()), 2, 16, QLatin1Char('0'))
        .arg(channel(rgb.blueF()), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// The rectangle is practically endless in width, so a long name is measured on one line.
// sizeForItem and updateViewHeight both use this measure and add the same 28 to it, here as
// kAuthorItemPadding and there as 20 + 8.
qreal ZQNoteOutlineFilterViewController::authorTextWidth(const QString& name)
{
    QFont font;
    font.setPointSizeF(11);
    return QFontMetricsF(font).boundingRect(QRectF(0, 0, std::numeric_limits<float>::max(), 20), 0, name).width();
}

// One pass collects the distinct values, then each list is sorted. Sizes and items come last
// because both are derived from the finished lists.
void ZQNoteOutlineFilterViewController::reloadData(
    const std::optional<std::vector<std::shared_ptr<TPDFAnnotation>>>& notesArray)
{
    _notesArray = notesArray;
    QList<QColor> colors;
    QStringList types, authors;
    QList<int64_t> states;
    ZQAnnotationReplyIndex replies;
    for (const auto& annotation : notesArray.value_or(std::vector<std::shared_ptr<TPDFAnnotation>>{})) {
        // Null entries and links add nothing to any of the four lists.
        if (!annotation || dynamic_cast<const TPDFLinkAnnotation*>(annotation.get()))
            continue;
        QString type = annotation->type();
        // Several kinds share the one type "Measure": polylines, polygons and, further down, lines
        // that carry a measurement. A plain line keeps its own type.
        if (type == QLatin1String("Polyline") || type == QLatin1String("Polygon"))
            type = QStringLiteral("Measure");
        // Equality of QColor takes alpha and colour model into account, so two colours with the
        // same hex text can both be offered.
        if (const auto color = annotation->color(); color && !colors.contains(*color))
            colors.append(*color);
        if (const auto* line = dynamic_cast<const TPDFLineAnnotation*>(annotation.get()); line && line->isMeasure())
            type = QStringLiteral("Measure");
        else if (dynamic_cast<const TPDFSignatureAnnotation*>(annotation.get()))
            type = QStringLiteral("SKNSignatureString");
        // Only the type is held back for an image or an empty type; the colour, states and author
        // of that annotation are still offered.
        if (!type.isEmpty() && type != QLatin1String("Image") && !types.contains(type))
            types.append(type);
        // One annotation can add two entries, its review state and its marked state, which share a
        // single list.
        for (const int64_t state : {replies.reviewState(*annotation), replies.markedState(*annotation)})
            if (!states.contains(state))
                states.append(state);
        // A missing name is an entry too: the empty string is offered once and sorted behind the
        // others.
        if (const QString author = annotation->userName(); !authors.contains(author))
            authors.append(author);
    }
    // States are ranked by their place in kStateOrder, not by number: 5, 0, 2, 1 become 1, 0, 2,
    // 5. A state that is not listed gets rank 8 and goes to the end.
    stableSortBy(states, [](int64_t s) { return kStateOrder.indexOf(s) < 0 ? kStateOrder.size() : kStateOrder.indexOf(s); });
    stateArray_ = states;
    QHash<QString, qsizetype> rank;
    for (qsizetype i = 0; i < kTypeOrder.size(); ++i)
        rank.insert(kTypeOrder[i], i);
    // Types missing from kTypeOrder share the rank after its last entry and so follow the known
    // ones in the order they were met.
    stableSortBy(types, [&](const QString& t) { return rank.value(t, kTypeOrder.size()); });
    _typeMutableArray = types;
    // By the first character alone; names without one last.
    stableSortBy(authors, [](const QString& a) {
        // The leading 1 or 0 decides before the character does. Characters compare by UTF-16 code,
        // so "Z" comes before "a", and names with the same first character stay in document order.
        return a.isEmpty() ? std::pair<int, ushort>(1, 0) : std::pair<int, ushort>(0, a.at(0).unicode());
    });
    _authorMutableArray = authors;
    stableSortBy(colors, [](const QColor& c) { return colorHexString(c); });
    _colorMutableArray = colors;
    updateViewHeight();
    // The groups show their items at once: the sheet is shown right after.
    for (const Group group : {Group::author, Group::color, Group::type, Group::state})
        reloadGroup(group);
}

// Needs the offered lists, but not the items. With one row in each grid and one line of authors
// the sheet becomes 72 + 72 + 64 + 72 + 172 = 452 high.
void ZQNoteOutlineFilterViewController::updateViewHeight()
{
    const qreal typeHeight = _typeMutableArray ? gridHeight(_typeMutableArray->size()) : kEmptyGrid;
    const qreal colorHeight = gridHeight(_colorMutableArray ? _colorMutableArray->size() : 0);
    const qreal stateHeight = gridHeight(stateArray_.size());
    qreal authorHeight = kEmptyAuthors;
    if (_authorMutableArray && !_authorMutableArray->isEmpty()) {
        authorHeight = kAuthorStart;
        qreal lineWidth = 0;
        const qreal available = authorView ? authorView->width() : 0;
        for (const QString& author : *_authorMutableArray) {
            lineWidth += authorTextWidth(author) + 20 + 8;
            if (lineWidth > available) {
                authorHeight += kAuthorWrap;
                lineWidth = 0;
            }
        }
        authorHeight += kAuthorChrome;
    }
    const std::pair<QWidget*, qreal> boxes[] = {
        {typeBGView, typeHeight}, {colorBGView, colorHeight}, {authorBGView, authorHeight}, {stateBGView, stateHeight}};
    for (const auto& [box, height] : boxes)
        if (box)
            box->setFixedHeight(int(height));
    // The boxes keep their full heights and only the sheet is capped, so the rest is reached by
    // scrolling. With 14 types, 20 colours, one line of authors and one row of states the sum is
    // 112 + 152 + 64 + 72 + 172 = 572, and the sheet stays at 564.
    const qreal sheetHeight =
        std::min(typeHeight + kFixedParts + colorHeight + authorHeight + stateHeight, kGreatestHeight);
    view()->resize(int(kSheetWidth), int(sheetHeight));
}

// --- the groups ---

QWidget* ZQNoteOutlineFilterViewController::collectionView(Group group) const
{
    switch (group) {
    case Group::author: return authorCollectionView;
    case Group::color: return colorCollectionView;
    case Group::type: return typeCollectionView;
    case Group::state: return stateCollectionView;
    }
    return nullptr;
}

int ZQNoteOutlineFilterViewController::numberOfItems(Group group) const
{
    switch (group) {
    case Group::author: return _authorMutableArray ? int(_authorMutableArray->size()) : 0;
    case Group::color: return _colorMutableArray ? int(_colorMutableArray->size()) : 0;
    case Group::type: return _typeMutableArray ? int(_typeMutableArray->size()) : 0;
    case Group::state: return int(stateArray_.size());
    }
    return 0;
}

// The index has to be below numberOfItems(group); for authors it is used on the list without a
// check.
QSizeF ZQNoteOutlineFilterViewController::sizeForItem(Group group, int index) const
{
    if (group == Group::author)
        return {authorTextWidth(_authorMutableArray->at(index)) + kAuthorItemPadding, kAuthorItemHeight};
    return {kItemRow, kItemRow};
}

// Creates the item as a child of the group's collection and marks it from the select lists as they
// are now. Later changes to those lists do not reach an existing item, which is why
// clearButtonAction has to rebuild the groups.
QWidget* ZQNoteOutlineFilterViewController::makeItem(Group group, int index)
{
    QWidget* parent = collectionView(group);
    // The callbacks hold a guarded pointer: once the controller is gone it reads null and a click
    // does nothing.
    QPointer<ZQNoteOutlineFilterViewController> weak(this);
    const QSizeF size = sizeForItem(group, index);
    QWidget* made = nullptr;
    switch (group) {
    case Group::author: {
        auto* item = new ZQNoteFilterCollevtionViewItem(parent);
        item->resize(size.toSize());
        const QString name = _authorMutableArray->at(index);
        item->config(name, selectAuthorArray && selectAuthorArray->contains(name));
        item->authorClickCallback = [weak](const QString& clicked) {
            // The list is looked up at the time of the click, so the callback works on the current
            // choice even if the list was replaced after the item was made.
            if (weak)
                weak->toggleString(clicked, weak->selectAuthorArray);
        };
        made = item;
        break;
    }
    case Group::color: {
        auto* item = new ZQNoteColorCollectionViewItem(parent);
        const QColor color = _colorMutableArray->at(index);
        item->updateColor(color, selectColorArray && selectColorArray->contains(color));
        item->colorClickCallback = [weak](const QColor& clicked) {
            if (weak)
                weak->toggleColor(clicked);
        };
        made = item;
        break;
    }
    case Group::type: {
        auto* item = new ZQNoteTypeCollectionViewItem(parent);
        const QString type = _typeMutableArray->at(index);
        item->setTypeString(type);
        // The pressed look is the chosen mark. It is set here only once; on later clicks the item
        // flips it itself.
        item->typeButton->properties()->state = selectTypeArray && selectTypeArray->contains(type)
                                                    ? ComponentState::pressed
                                                    : ComponentState::normal;
        item->typeButton->reloadData();
        item->typeClickCallback = [weak](const QString& clicked) {
            if (weak)
                weak->toggleString(clicked, weak->selectTypeArray);
        };
        made = item;
        break;
    }
    case Group::state: {
        auto* item = new ZQNoteFilterStateCollevtionViewItem(parent);
        const int64_t state = stateArray_.at(index);
        item->setSelected(selectStateArray && selectStateArray->contains(state));
        // Carries the index, not the state. toggleState looks it up in stateArray_ and ignores an
        // index that is out of range.
        item->selectCallback = [weak, index](bool) {
            if (weak)
                weak->toggleState(index);
        };
        // A state without an icon, such as 7, still gets an item that can be toggled; its button
        // just has no image.
        const QString icon = stateIconName(state);
        item->stateButton->properties()->iconImage =
            icon.isEmpty() ? std::nullopt : ZQAnnotationListImages::named(icon);
        item->stateButton->reloadData();
        made = item;
        break;
    }
    }
    made->resize(size.toSize());
    // Qt keeps a child hidden if it is added while its parent is already visible, so items made on
    // a reload would not appear without this.
    made->show();
    return made;
}

QWidget* ZQNoteOutlineFilterViewController::itemAt(Group group, int index) const
{
    const auto& items = m_items[size_t(group)];
    return index >= 0 && size_t(index) < items.size() ? items[size_t(index)].data() : nullptr;
}

// Old items are removed even when the group has no collection view. An entry whose widget was
// already destroyed reads null, and deleting null does nothing.
void ZQNoteOutlineFilterViewController::reloadGroup(Group group)
{
    auto& items = m_items[size_t(group)];
    for (const auto& item : items)
        delete item.data();
    items.clear();
    if (!collectionView(group))
        return;
    for (int i = 0; i < numberOfItems(group); ++i)
        items.emplace_back(makeItem(group, i));
    layOutGroup(group);
}

// Places the items from left to right and wraps by their actual sizes. The collection view has to
// exist; reloadGroup checks that before calling.
void ZQNoteOutlineFilterViewController::layOutGroup(Group group)
{
    QWidget* container = collectionView(group);
    const qreal available = container->width();
    qreal x = 0, y = 0, rowHeight = 0;
    for (const auto& item : m_items[size_t(group)]) {
        if (!item)
            continue;
        const QSize size = item->size();
        // The test for x > 0 keeps an item wider than the collection on the row it starts, instead
        // of leaving an empty row above it. Nine grid items of 32 wrap once: the ninth lands at x
        // = 0, y = 32 + 4 = 36.
        if (x > 0 && x + size.width() > available) {
            x = 0;
            y += rowHeight + kItemSpacing;
            rowHeight = 0;
        }
        item->move(int(x), int(y));
        x += size.width() + kItemSpacing;
        rowHeight = std::max<qreal>(rowHeight, size.height());
    }
    // The bottom edge of the last row, 36 + 32 = 68 for those nine items; an empty group gives 0.
    container->setMinimumHeight(int(y + rowHeight));
}

// --- choosing ---

void ZQNoteOutlineFilterViewController::toggleString(const QString& name, std::optional<QStringList>& list)
{
    if (!list)
        list = QStringList();
    if (const qsizetype at = list->indexOf(name); at >= 0)
        list->removeAt(at);
    else
        list->append(name);
}

void ZQNoteOutlineFilterViewController::toggleColor(const QColor& color)
{
    if (!selectColorArray)
        selectColorArray = QList<QColor>();
    // Matches by exact QColor equality, alpha included, just as makeItem does when it marks a
    // colour as chosen.
    if (const qsizetype at = selectColorArray->indexOf(color); at >= 0)
        selectColorArray->removeAt(at);
    else
        selectColorArray->append(color);
}

void ZQNoteOutlineFilterViewController::toggleState(int index)
{
    if (index < 0 || index >= stateArray_.size())
        return;
    const int64_t state = stateArray_.at(index);
    if (!selectStateArray)
        selectStateArray = QList<int64_t>();
    if (const qsizetype at = selectStateArray->indexOf(state); at >= 0)
        selectStateArray->removeAt(at);
    else
        selectStateArray->append(state);
    reloadGroup(Group::state);
}

void ZQNoteOutlineFilterViewController::showBelow(QWidget* anchor)
{
    QWidget* sheet = view();
    // Changing the window flags hides a widget, so show() has to come after this. The move comes
    // in between, so the sheet opens in its final place.
    sheet->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    if (anchor)
        sheet->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    sheet->show();
}

// Stores the bare choice first and widens the lists afterwards. With types Highlight and Note
// offered and only an author chosen, the store gets an empty type list, while the callback gets
// both types, that author and false.
void ZQNoteOutlineFilterViewController::applyButtonAction()
{
    ZQNoteOutlineFilterChoices chosen;
    chosen.types = selectTypeArray.value_or(QStringList{});
    chosen.colors = selectColorArray.value_or(QList<QColor>{});
    chosen.authors = selectAuthorArray.value_or(QStringList{});
    chosen.states = selectStateArray.value_or(QList<int64_t>{});
    chosen.write(documentPath());
    // Taken from the copy in chosen before the empty lists are filled below; afterwards the select
    // lists no longer tell a choice from the default.
    const bool nothingChosen = chosen.types.isEmpty() && chosen.colors.isEmpty() && chosen.authors.isEmpty();
    if (chosen.types.isEmpty())
        selectTypeArray = _typeMutableArray.value_or(QStringList{});
    if (chosen.colors.isEmpty())
        selectColorArray = _colorMutableArray.value_or(QList<QColor>{});
    if (chosen.authors.isEmpty())
        selectAuthorArray = _authorMutableArray.value_or(QStringList{});
    // The states are filled in as well but are not an argument of the callback; what was chosen of
    // them is in the store written above.
    if (chosen.states.isEmpty())
        selectStateArray = stateArray_;
    if (applyFilterCallback)
        applyFilterCallback(*selectTypeArray, *selectColorArray, *selectAuthorArray, nothingChosen);
}

// The items took their chosen look when they were made, so emptying the lists is not enough and
// all four groups are built again.
void ZQNoteOutlineFilterViewController::clearButtonAction()
{
    selectTypeArray = QStringList();
    selectColorArray = QList<QColor>();
    selectAuthorArray = QStringList();
    if (selectStateArray)
        selectStateArray->clear();
    for (const Group group : {Group::author, Group::color, Group::type, Group::state})
        reloadGroup(group);
}

// The select lists stay as they are and nothing is stored. The sheet does not hide itself here;
// that is left to the callback.
void ZQNoteOutlineFilterViewController::cancelButtonAction()
{
    if (cancelCallback)
        cancelCallback(true);
}
