#include "pages/ZQPageTextEditModes.h"

#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "fonts/TPDFFont.h"
#include "pages/ZQPageTextMarks.h"
#include "pages/ZQWatermarkSaveWindow.h"
#include "pdfview/TPDFListView.h"
#include "preferences/UserDefaults.h"
#include "shell/ZQAppStandIns.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQPageUnits.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kMarginLimitMm = 353;  // about 1000 points
constexpr int kStartLimit = 100000;
constexpr int kCardWidth = 232;
constexpr int kRowHeight = 24;
constexpr int kRowGap = 8;

// The picker cell of each position, in position order: row 1 is the top row.
constexpr std::array<QPoint, 6> kCells = {QPoint(1, 0), QPoint(1, 1), QPoint(1, 2),
                                          QPoint(0, 0), QPoint(0, 1), QPoint(0, 2)};

int positionIndex(int row, int column)
{
    if (row < 0 || row > 1 || column < 0 || column > 2)
        return -1;
    return (row == 1 ? 0 : 3) + column;
}

QString* textAt(ZQPageTextsModel& model, int index)
{
    QString* texts[] = {&model.topLeftString,    &model.topCenterString,    &model.topRightString,
                        &model.bottomLeftString, &model.bottomCenterString, &model.bottomRightString};
    return index >= 0 && index < 6 ? texts[index] : nullptr;
}

QSpinBox* numberInput(QWidget* parent, int minimum, int maximum)
{
    auto* input = new QSpinBox(parent);
    input->setRange(minimum, maximum);
    return input;
}

QLabel* fieldLabel(QWidget* parent, const QString& key)
{
    auto* label = new QLabel(appLocalizedString(key) + QStringLiteral(":"), parent);
    label->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-s-regular")));
    return label;
}

// The first chosen page, from a string of zero-based indexes joined by ","; none when empty.
std::optional<int64_t> firstPage(const QString& pages)
{
    std::optional<int64_t> first;
    for (const QString& item : pages.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int64_t page = item.trimmed().toLongLong(&ok);
        if (ok && (!first || page < *first))
            first = page;
    }
    return first;
}

}  // namespace

// --- the panel ---

ZQPageTextsPropertyPanel::ZQPageTextsPropertyPanel(const QString& addTitle, QWidget* parent)
    : ZQMarkPropertyPanel(parent), m_addTitle(addTitle)
{
    buildChrome(QString());
}

void ZQPageTextsPropertyPanel::buildBlocks(QWidget* displayRows)
{
    body()->addWidget(blockTitle(QStringLiteral("Font")));
    m_fontName = new QComboBox(this);
    m_fontName->addItems(TPDFFont::familyNames());
    m_fontSize = makeFontSizeSelect(this);
    m_colour = colourSelect(this);
    body()->addWidget(m_fontName);
    body()->addWidget(row(this, {m_fontSize, m_colour}));

    body()->addWidget(blockTitle(QStringLiteral("Margin"), true));
    const char* sides[] = {"Left", "Top", "Right", "Bottom"};
    auto* margins = new QWidget(this);
    auto* grid = new QGridLayout(margins);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int side = 0; side < 4; ++side) {
        m_margins[size_t(side)] = numberInput(margins, 0, kMarginLimitMm);
        m_margins[size_t(side)]->setToolTip(appLocalizedString(QString::fromLatin1(sides[side])));
        grid->addWidget(new QLabel(appLocalizedString(QString::fromLatin1(sides[side])), margins), side / 2, (side % 2) * 2);
        grid->addWidget(m_margins[size_t(side)], side / 2, (side % 2) * 2 + 1);
    }
    body()->addWidget(margins);

    body()->addWidget(blockTitle(QStringLiteral("Display")));
    if (displayRows)
        body()->addWidget(displayRows);
    m_start = numberInput(this, 1, kStartLimit);
    body()->addWidget(row(this, {fieldLabel(this, QStringLiteral("Start Page Number")), m_start}));

    auto* layoutTitle = new QWidget(this);
    auto* titleRow = new QHBoxLayout(layoutTitle);
    titleRow->setContentsMargins(0, 0, 0, 0);
    titleRow->addWidget(blockTitle(QStringLiteral("Layout & Content")), 1);
    m_insert = new QToolButton(layoutTitle);
    m_insert->setText(QStringLiteral("+"));
    m_insert->setToolTip(appLocalizedString(QStringLiteral("Insert")));
    titleRow->addWidget(m_insert);
    body()->addWidget(layoutTitle);
    m_layoutPosition = new ComponentCPosition(this);
    m_layoutPosition->setFixedSize(kRowHeight * 8 + 56, 64);
    m_layoutPosition->setProperties(std::make_shared<ComponentCPositionProperty>(2, 3, true, false, -1, -1));
    m_layoutPosition->delegate = this;
    body()->addWidget(m_layoutPosition);
    m_text = new QPlainTextEdit(this);
    m_text->setFixedHeight(72);
    body()->addWidget(m_text);
    body()->addStretch();

    connect(m_fontName, &QComboBox::activated, this, [this](int index) {
        if (m_loading)
            return;
        pageTextsModel()->fontName = index >= 0 ? m_fontName->itemText(index) : QString();
        reportChange();
    });
    connect(m_fontSize, &QComboBox::activated, this, [this](int index) { writeFontSize(m_fontSize->itemText(index), false); });
    connect(m_fontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { writeFontSize(m_fontSize->currentText(), true); });
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        if (m_loading)
            return;
        const auto model = pageTextsModel();
        if (const auto colour = chosenColour(m_colour, index, model->color)) {
            model->color = *colour;
            colourChosen(*colour);
        }
        reportChange();
    });
    int64_t ZQPageTextsModel::*marginFields[] = {&ZQPageTextsModel::leftMargin, &ZQPageTextsModel::topMargin,
                                                 &ZQPageTextsModel::rightMargin, &ZQPageTextsModel::bottomMargin};
    for (int side = 0; side < 4; ++side)
        connect(m_margins[size_t(side)], &QSpinBox::valueChanged, this, [this, field = marginFields[side]](int millimetres) {
            if (m_loading)
                return;
            (*pageTextsModel()).*field = std::llround(ZQPageUnits::millimetresToPoints(millimetres));
            reportChange();
        });
    connect(m_start, &QSpinBox::valueChanged, this, [this](int start) {
        if (m_loading)
            return;
        pageTextsModel()->startString = QString::number(start);
        reportChange();
    });
    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading)
            return;
        QString* text = positionText(positionSelRow, positionSelColumn);
        if (!text)
            return;
        *text = m_text->toPlainText();
        // No full reload while typing: the text box keeps its cursor.
        refreshPositionTexts();
        refreshButtons();
        didUpdate();
    });
    connect(m_insert, &QToolButton::clicked, this, [this] { insertClicked(); });
}

QString* ZQPageTextsPropertyPanel::positionText(int row, int column) const
{
    const auto model = pageTextsModel();
    return model ? textAt(*model, positionIndex(row, column)) : nullptr;
}

bool ZQPageTextsPropertyPanel::hasAnyText() const
{
    const auto model = pageTextsModel();
    if (!model)
        return false;
    const auto texts = model->positionTexts();
    return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
}

void ZQPageTextsPropertyPanel::writeFontSize(const QString& text, bool typed)
{
    if (m_loading || text.trimmed().isEmpty())
        return;
    const double size = numberIn(text, QStringLiteral(" pt"));
    pageTextsModel()->fontsize = typed ? std::min(size, kLargestTypedFontSize) : size;
    reportChange();
}

void ZQPageTextsPropertyPanel::reloadData()
{
    const auto model = pageTextsModel();
    if (!model)
        return;
    m_loading = true;
    reloadHeader(m_addTitle);
    if (isInBatchMode)
        saveBar()->hide();
    {
        const QSignalBlocker quiet(m_fontName);
        const int family = m_fontName->findText(model->fontName);
        m_fontName->setCurrentIndex(family);
        if (family < 0 && m_fontName->isEditable())
            m_fontName->setEditText(model->fontName);
    }
    setComboText(m_fontSize, localNumberText(std::round(model->fontsize), 0) + QStringLiteral(" pt"));
    showColour(m_colour, model->color);
    const int64_t margins[] = {model->leftMargin, model->topMargin, model->rightMargin, model->bottomMargin};
    for (int side = 0; side < 4; ++side) {
        const QSignalBlocker quiet(m_margins[size_t(side)]);
        m_margins[size_t(side)]->setValue(millimetreText(double(margins[side])));
    }
    {
        const QSignalBlocker quiet(m_start);
        bool ok = false;
        const int start = model->startString.toInt(&ok);
        m_start->setValue(ok ? start : 1);
    }
    reloadOwn();
    auto properties = m_layoutPosition->properties();
    properties->selRow = positionSelRow;
    properties->selColumn = positionSelColumn;
    m_layoutPosition->reloadData();
    const QString* text = positionText(positionSelRow, positionSelColumn);
    if (m_text->toPlainText() != (text ? *text : QString()))
        m_text->setPlainText(text ? *text : QString());
    m_text->setEnabled(text != nullptr);
    refreshPositionTexts();
    refreshButtons();
    m_loading = false;
}

void ZQPageTextsPropertyPanel::refreshPositionTexts()
{
    const auto model = pageTextsModel();
    const auto texts = model->positionTexts();
    for (size_t i = 0; i < kCells.size(); ++i)
        m_layoutPosition->setString(texts[i], kCells[i].x(), kCells[i].y());
}

void ZQPageTextsPropertyPanel::refreshButtons()
{
    const bool any = hasAnyText();
    setSaveEnabled(any);
    if (editSubType == ZQPDFEditSubModeType::edit) {
        templateButton()->properties()->isDisabled = !(any && templateChanged());
        templateButton()->reloadData();
    }
}

bool ZQPageTextsPropertyPanel::templateChanged() const
{
    return pageTextsModel() && originalDataDict && storeDiffers(*originalDataDict);
}

void ZQPageTextsPropertyPanel::componentCPositionDidChoose(ComponentCPosition*, int row, int column)
{
    if (m_loading || positionIndex(row, column) < 0)
        return;
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    positionSelRow = row;
    positionSelColumn = column;
    reportChange();
}

void ZQPageTextsPropertyPanel::appendToken(const QString& token)
{
    QString* text = positionText(positionSelRow, positionSelColumn);
    if (text && !token.isEmpty())
        *text += token;
    reportChange();
}

ZQMarkPropertyPanel::Fields ZQPageTextsPropertyPanel::fields()
{
    Fields f;
    if (const auto model = pageTextsModel()) {
        f.pageRangeType = &model->pageRangeType;
        f.pageRangeString = &model->pageRangeString;
    }
    return f;
}

void ZQPageTextsPropertyPanel::didUpdate()
{
    if (delegate)
        delegate->pageTextsPanelDidUpdate(this);
}

std::optional<QVariantMap> ZQPageTextsPropertyPanel::fetchPageRangeInfo()
{
    return delegate ? delegate->fetchCurrentPageRangeInfo(this) : std::nullopt;
}

void ZQPageTextsPropertyPanel::backClicked()
{
    if (delegate)
        delegate->pageTextsPanelCancelTemplateEdit(this);
}

void ZQPageTextsPropertyPanel::templateClicked()
{
    if (editSubType == ZQPDFEditSubModeType::edit) {
        saveTemplateAction();
        return;
    }
    if (delegate)
        delegate->pageTextsPanelDidChangetoTemplate(this);
}

void ZQPageTextsPropertyPanel::handleBack()
{
    // A template left without any text is put back as it was, without asking.
    if (!hasAnyText()) {
        discardTemplateChanges();
        return;
    }
    ZQMarkPropertyPanel::handleBack();
}

bool ZQPageTextsPropertyPanel::saveTemplateAction()
{
    fetchPageRangeIntoModel();
    if (!storeUpdate()) {
        showTemplateSaveFailure();
        return false;
    }
    originalDataDict = storeDictionary();
    if (delegate)
        delegate->pageTextsPanelFinishTemplateEdit(this);
    return true;
}

void ZQPageTextsPropertyPanel::discardTemplateChanges()
{
    if (originalDataDict) {
        storeRestore(*originalDataDict);
        if (!storeUpdate()) {
            showTemplateSaveFailure();
            reloadData();
            return;
        }
    }
    if (delegate)
        delegate->pageTextsPanelCancelTemplateEdit(this);
}

bool ZQPageTextsPropertyPanel::addTemplate(const QString& name)
{
    fetchPageRangeIntoModel();
    pageTextsModel()->name = name;
    if (!storeAdd()) {
        showTemplateSaveFailure();
        return false;
    }
    if (delegate)
        delegate->pageTextsPanelSaveTemplateSuccess(this, pageTextsModel());
    return true;
}

void ZQPageTextsPropertyPanel::showSaveAsTemplateWindow()
{
    auto* sheet = new ZQWatermarkSaveWindow(window());
    sheet->nameValue = storeNextName();
    QPointer<ZQPageTextsPropertyPanel> alive = this;
    sheet->saveHandler = [alive](const std::optional<QString>& name) {
        QTimer::singleShot(0, qApp, [alive, name] {
            if (alive && alive->pageTextsModel())
                alive->addTemplate(name.value_or(QString()));
        });
    };
    sheet->beginSheet(appLocalizedString(QStringLiteral("Save as Template")));
}

// --- header and footer ---

ZQHeaderPropertyController::ZQHeaderPropertyController(QWidget* parent)
    : ZQPageTextsPanelOf(QStringLiteral("Add Header & Footer"), parent)
{
    setObjectName(QStringLiteral("ZQHeaderPropertyController"));
    headerFooterModel = ZQHeaderFooterManager::manager().defaultHeaderFooter;
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    m_date = new QComboBox(rows);
    m_date->addItems(ZQPageTexts::dateFormats());
    m_page = new QComboBox(rows);
    m_page->addItems(ZQPageTexts::pageFormats());
    grid->addWidget(fieldLabel(rows, QStringLiteral("Date")), 0, 0);
    grid->addWidget(m_date, 0, 1);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Page")), 1, 0);
    grid->addWidget(m_page, 1, 1);
    buildBlocks(rows);
    layoutTextarea()->setPlaceholderText(appLocalizedString(
        QStringLiteral("Typing text here to customize header&footer, or click + button to insert Date/Page number.")));
    connect(m_date, &QComboBox::activated, this, [this](int index) {
        if (m_loading || index < 0)
            return;
        headerFooterModel->dateFormatString = m_date->itemText(index);
        reportChange();
    });
    connect(m_page, &QComboBox::activated, this, [this](int index) {
        if (m_loading || index < 0)
            return;
        headerFooterModel->pageFormatString = m_page->itemText(index);
        reportChange();
    });
    reloadData();
}

void ZQHeaderPropertyController::reloadOwn()
{
    for (auto [box, text] : {std::pair{m_date, headerFooterModel->dateFormatString},
                             std::pair{m_page, headerFooterModel->pageFormatString}}) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(box->findText(text));
    }
}

void ZQHeaderPropertyController::insertClicked()
{
    QMenu menu(this);
    menu.addAction(appLocalizedString(QStringLiteral("Insert Page Number")), this,
                   [this] { insertItem(QStringLiteral("InsertPageNumberKey")); });
    menu.addAction(appLocalizedString(QStringLiteral("Insert Date")), this,
                   [this] { insertItem(QStringLiteral("InsertDateKey")); });
    menu.exec(layoutInsertButton()->mapToGlobal(QPoint(0, layoutInsertButton()->height() + 4)));
}

void ZQHeaderPropertyController::insertItem(const QString& identifier)
{
    const QString format = identifier == QLatin1String("InsertPageNumberKey") ? m_page->currentText()
                           : identifier == QLatin1String("InsertDateKey")     ? m_date->currentText()
                                                                              : QString();
    appendToken(format.isEmpty() ? QString() : QStringLiteral("<<") + format + QStringLiteral(">>"));
}

// --- Bates ---

ZQBatesPropertyController::ZQBatesPropertyController(QWidget* parent)
    : ZQPageTextsPanelOf(QStringLiteral("Add Bates Numbers"), parent)
{
    setObjectName(QStringLiteral("ZQBatesPropertyController"));
    batesModel = ZQBatesManager::manager().defaultModel;
    auto* rows = new QWidget(this);
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    m_prefix = new QLineEdit(rows);
    m_suffix = new QLineEdit(rows);
    m_digits = numberInput(rows, 1, kMaxDigits);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Prefix")), 0, 0);
    grid->addWidget(m_prefix, 0, 1);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Suffix")), 1, 0);
    grid->addWidget(m_suffix, 1, 1);
    grid->addWidget(fieldLabel(rows, QStringLiteral("Number of Digits")), 2, 0);
    grid->addWidget(m_digits, 2, 1);
    buildBlocks(rows);
    layoutTextarea()->setPlaceholderText(
        appLocalizedString(QStringLiteral("Typing text here to customize Bates, or click + button to insert.")));
    // The prefix and suffix only shape the next token: the preview does not change.
    connect(m_prefix, &QLineEdit::textChanged, this, [this](const QString& text) { batesModel->prefixString = text; });
    connect(m_suffix, &QLineEdit::textChanged, this, [this](const QString& text) { batesModel->suffixString = text; });
    connect(m_digits, &QSpinBox::valueChanged, this, [this](int digits) {
        if (m_loading)
            return;
        batesModel->digits = digits;
        reportChange();
    });
    reloadData();
}

QString ZQBatesPropertyController::batesToken() const
{
    const QString prefix = m_prefix->text(), suffix = m_suffix->text();
    QString token = QStringLiteral("<<#") + m_digits->cleanText() + QLatin1Char('#') + startPageInput()->cleanText();
    if (!prefix.isEmpty())
        token += QLatin1Char('#') + prefix;
    else if (!suffix.isEmpty())
        token += QLatin1Char('#');
    if (!suffix.isEmpty())
        token += QLatin1Char('#') + suffix;
    return token + QStringLiteral(">>");
}

void ZQBatesPropertyController::insertClicked()
{
    batesModel->digits = m_digits->value();
    appendToken(batesToken());
}

void ZQBatesPropertyController::colourChosen(const QColor& colour)
{
    setUserDefaultsColor(colour, kDefaultColorKey);
}

void ZQBatesPropertyController::reloadOwn()
{
    if (m_prefix->text() != batesModel->prefixString)
        m_prefix->setText(batesModel->prefixString);
    if (m_suffix->text() != batesModel->suffixString)
        m_suffix->setText(batesModel->suffixString);
    const QSignalBlocker quiet(m_digits);
    m_digits->setValue(int(std::clamp<int64_t>(batesModel->digits, 1, kMaxDigits)));
}

// --- template cards and lists ---

QSize ZQPageTextsTemplateItem::itemSize(const ZQPageTextsModel* model)
{
    if (!model)
        return {kCardWidth, 56};
    const auto texts = model->positionTexts();
    const auto filled = std::count_if(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
    return {kCardWidth, int(48 + 32 * filled)};
}

ZQPageTextsTemplateItem::ZQPageTextsTemplateItem(const ZQPageTextsModel& model, QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pageTextsCard"));
    ComponentLibrary* theme = ComponentLibrary::shared();
    setStyleSheet(QStringLiteral("#pageTextsCard { border: 1px solid %1; border-radius: 4px; }")
                      .arg(theme->getComponentColorFromKey(QStringLiteral("colorBorder/divider")).name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 6, 8, 6);
    column->setSpacing(kRowGap);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(model.name, this);
    title->setFont(theme->font(QStringLiteral("mac/body-s-medium")));
    header->addWidget(title, 1);
    m_edit = new QToolButton(this);
    m_edit->setText(appLocalizedString(QStringLiteral("Edit")));
    m_edit->setToolTip(appLocalizedString(QStringLiteral("Edit")));
    m_delete = new QToolButton(this);
    m_delete->setText(appLocalizedString(QStringLiteral("Delete")));
    m_delete->setToolTip(appLocalizedString(QStringLiteral("Delete")));
    for (QToolButton* button : {m_edit, m_delete}) {
        button->setAutoRaise(true);
        button->setFixedHeight(20);
        header->addWidget(button);
    }
    column->addLayout(header);
    const auto texts = model.positionTexts();
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].isEmpty())
            continue;
        auto* line = new QWidget(this);
        line->setFixedHeight(kRowHeight);
        auto* picture = new ComponentCPosition(line);
        picture->setGeometry(0, 0, 48, kRowHeight);
        picture->setProperties(
            std::make_shared<ComponentCPositionProperty>(2, 3, true, true, kCells[i].x(), kCells[i].y()));
        picture->reloadData();
        auto* label = new QLabel(texts[i], line);
        label->setFont(theme->font(QStringLiteral("mac/body-s-regular")));
        label->setGeometry(56, 0, kCardWidth - 56 - 16, kRowHeight);
        column->addWidget(line);
        m_cells.push_back(kCells[i]);
        m_texts.push_back(texts[i]);
    }
    column->addStretch();
}

template <class Traits>
QWidget* ZQPageTextsTemplateListOf<Traits>::makeCard(int row)
{
    const Model model = this->at(row);
    if (!model)
        return nullptr;
    auto* card = new ZQPageTextsTemplateItem(*model);
    const QString tag = model->tag;
    // The row is found again by the tag: the list may have changed since the card was made.
    const auto rowOfTag = [this, tag] {
        for (int i = 0; i < this->templateCount(); ++i)
            if (this->templateTag(i) == tag)
                return i;
        return -1;
    };
    QObject::connect(card->editButton(), &QToolButton::clicked, this, [this, rowOfTag] { this->editTemplate(rowOfTag()); });
    QObject::connect(card->deleteButton(), &QToolButton::clicked, this,
                     [this, rowOfTag] { this->confirmDeleteTemplate(rowOfTag()); });
    return card;
}

template <class Traits>
void ZQPageTextsTemplateListOf<Traits>::tellSelectionChanged()
{
    QPointer<QWidget> alive = this;
    QTimer::singleShot(0, this, [this, alive] {
        if (alive && delegate)
            delegate->templateControllerDidSelectedChanged(this);
    });
}

template <class Traits>
void ZQPageTextsTemplateListOf<Traits>::tellAdd()
{
    if (delegate)
        delegate->templateControllerDidAddData(this);
}

template class ZQPageTextsTemplateListOf<ZQHeaderFooterListTraits>;
template class ZQPageTextsTemplateListOf<ZQBatesListTraits>;

ZQHFTemplateController::ZQHFTemplateController(QWidget* parent)
    : ZQPageTextsTemplateListOf({QStringLiteral("Click “+” below to add a custom header & footer template."),
                                 QStringLiteral("Add Header & Footer"),
                                 QStringLiteral("Are you sure you want to remove the header&footer?"),
                                 QStringLiteral("kHeaderFooterListDeleteNotiName"),
                                 QStringLiteral("kHeaderFooterListDeleteAllNotiName"), ZQHeaderFooterDatasUpdateNotiName},
                                parent)
{
    setObjectName(QStringLiteral("ZQHFTemplateController"));
}

ZQBatesTemplateController::ZQBatesTemplateController(QWidget* parent)
    : ZQPageTextsTemplateListOf({QStringLiteral("Click “+” below to add a custom Bates number"),
                                 QStringLiteral("Add Bates Numbers"), QStringLiteral("Are you sure you want to remove the Bates?"),
                                 QStringLiteral("kBatesListDeleteNotiName"), QStringLiteral("kBatesListDeleteAllNotiName"),
                                 ZQBatesDatasUpdateNotiName},
                                parent)
{
    setObjectName(QStringLiteral("ZQBatesTemplateController"));
}

// --- the edit modes ---

ZQPageTextsEditMode::ZQPageTextsEditMode(ZQPageTextsPropertyPanel* panel, ZQPageTextsTemplateList* list, QWidget* parent)
    : ZQMarkEditMode(parent), m_panel(panel), m_list(list)
{
    panel->setParent(panelArea());
    list->listView()->setParent(panelArea());
    panel->delegate = this;
    list->delegate = this;
    placeChildren(panel, list->listView());
    m_rebuild.setSingleShot(true);
    m_rebuild.setInterval(kRebuildDelayMs);
    connect(&m_rebuild, &QTimer::timeout, this, &ZQPageTextsEditMode::updatePreview);
}

ZQPageTextsEditMode::~ZQPageTextsEditMode()
{
    m_panel->delegate = nullptr;
    m_list->delegate = nullptr;
}

std::shared_ptr<ZQPageTextsModel> ZQPageTextsEditMode::currentModel() const
{
    switch (editSubType) {
    case ZQPDFEditSubModeType::templates: return m_list->selectedPageTexts();
    case ZQPDFEditSubModeType::add:
    case ZQPDFEditSubModeType::edit: return m_panel->pageTextsModel();
    case ZQPDFEditSubModeType::none: break;
    }
    return nullptr;
}

void ZQPageTextsEditMode::showEditSubTypeView()
{
    QWidget* list = m_list->listView();
    m_panel->hide();
    list->hide();
    if (editSubType == ZQPDFEditSubModeType::templates) {
        m_panel->editSubType = editSubType;
        list->show();
    } else if (editSubType == ZQPDFEditSubModeType::add || editSubType == ZQPDFEditSubModeType::edit) {
        m_panel->editSubType = editSubType;
        m_panel->show();
    }
}

void ZQPageTextsEditMode::reloadEditMode()
{
    ZQEditDocumentController* preview = documentPreview();
    preview->pdfDocument = pdfDocument;
    preview->pdfViewCurrentIndex = pdfViewCurrentIndex;
    preview->refreshPreview();
    m_panel->totalPDFCount = totalPDFCount;
    switch (editSubType) {
    case ZQPDFEditSubModeType::add:
        setPanelModel(defaultModel());
        [[fallthrough]];
    case ZQPDFEditSubModeType::edit:
        m_panel->editSubType = editSubType;
        m_panel->reloadData();
        break;
    case ZQPDFEditSubModeType::templates: m_list->listView()->reloadData(); break;
    case ZQPDFEditSubModeType::none: break;
    }
    scheduleUpdate();
}

void ZQPageTextsEditMode::scheduleUpdate()
{
    m_rebuild.start();
}

bool ZQPageTextsEditMode::writeMarks(const std::shared_ptr<TPDFDocument>& document, const QString& pages) const
{
    const auto model = currentModel();
    const std::optional<int64_t> first = firstPage(pages);
    return model && first && ZQPageTextMarks::write(document, isBates(), *model, totalPDFCount, pages, *first);
}

void ZQPageTextsEditMode::updatePreview()
{
    m_rebuild.stop();
    ++m_rebuilds;
    if (!pdfDocument)
        return;
    TPDFListView* view = documentPreview()->pdfView();
    const int64_t shown = view->document() == pdfDocument ? view->currentPageIndex() : pdfViewCurrentIndex;
    const QString page = QString::number(shown);
    const bool onPage = validPageString && validPageString->split(QLatin1Char(',')).contains(page);
    const auto model = currentModel();
    // Only the page in view is marked, with the number Apply gives it; a page outside the
    // chosen range shows no mark, as Apply leaves it.
    if (!model || !onPage || !ZQPageTextMarks::write(pdfDocument, isBates(), *model, totalPDFCount, page,
                                                     firstPage(*validPageString).value_or(0)))
        ZQPageTextMarks::clear(pdfDocument, isBates());
    documentPreview()->redrawPreview();
}

bool ZQPageTextsEditMode::canApply() const
{
    const auto model = currentModel();
    if (!model)
        return false;
    const auto texts = model->positionTexts();
    return std::any_of(texts.begin(), texts.end(), [](const QString& t) { return !t.isEmpty(); });
}

void ZQPageTextsEditMode::pageRangeChanged()
{
    scheduleUpdate();
    m_panel->updatePageRangeInfo();
}

void ZQPageTextsEditMode::tellUpdated()
{
    if (delegate)
        delegate->pageTextsModeDidModelDataUpdated(this);
}

void ZQPageTextsEditMode::tellMode()
{
    if (delegate)
        delegate->pageTextsModeDidUpdateMode(this);
}

void ZQPageTextsEditMode::pageTextsPanelDidUpdate(ZQPageTextsPropertyPanel*)
{
    scheduleUpdate();
    tellUpdated();
}

void ZQPageTextsEditMode::pageTextsPanelDidChangetoTemplate(ZQPageTextsPropertyPanel*)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    m_list->selectPageTexts(nullptr);
    m_list->listView()->reloadData();
    scheduleUpdate();
    tellUpdated();
}

void ZQPageTextsEditMode::backToList(const std::shared_ptr<ZQPageTextsModel>& selected)
{
    editSubType = ZQPDFEditSubModeType::templates;
    showEditSubTypeView();
    tellMode();
    m_list->selectPageTexts(selected);
    m_list->listView()->reloadData();
    scheduleUpdate();
    tellUpdated();
}

void ZQPageTextsEditMode::pageTextsPanelSaveTemplateSuccess(ZQPageTextsPropertyPanel*,
                                                            const std::shared_ptr<ZQPageTextsModel>& model)
{
    showToast();
    backToList(model);
    resetDefaultModel();
    if (delegate)
        delegate->pageTextsModeDidSelectedChanged(this);
}

void ZQPageTextsEditMode::pageTextsPanelFinishTemplateEdit(ZQPageTextsPropertyPanel* panel)
{
    backToList(panel->pageTextsModel());
}

void ZQPageTextsEditMode::pageTextsPanelCancelTemplateEdit(ZQPageTextsPropertyPanel* panel)
{
    backToList(panel->pageTextsModel());
}

std::optional<QVariantMap> ZQPageTextsEditMode::fetchCurrentPageRangeInfo(ZQPageTextsPropertyPanel*)
{
    return delegate ? delegate->fetchCurrentPageRangeInfo(this) : std::nullopt;
}

void ZQPageTextsEditMode::templateControllerDidSelectedChanged(ZQPageTextsTemplateList*)
{
    scheduleUpdate();
    if (delegate)
        delegate->pageTextsModeDidSelectedChanged(this);
    tellUpdated();
}

void ZQPageTextsEditMode::templateControllerDidAddData(ZQPageTextsTemplateList*)
{
    editSubType = ZQPDFEditSubModeType::add;
    showEditSubTypeView();
    tellMode();
    m_panel->originalDataDict.reset();
    reloadEditMode();
    tellUpdated();
}

void ZQPageTextsEditMode::templateControllerDidEditData(ZQPageTextsTemplateList*, const std::shared_ptr<ZQPageTextsModel>& model)
{
    editSubType = ZQPDFEditSubModeType::edit;
    showEditSubTypeView();
    tellMode();
    setPanelModel(model);
    m_panel->originalDataDict = templateDictionary(*model);
    reloadEditMode();
    tellUpdated();
}

void ZQPageTextsEditMode::editControllerDidExitClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->pageTextsModeDidChooseExit(this);
}

void ZQPageTextsEditMode::editControllerDidApplyClicked(ZQEditDocumentController*)
{
    if (delegate)
        delegate->pageTextsModeDidChooseApply(this);
}

ZQHeaderFooterController::ZQHeaderFooterController(QWidget* parent) : ZQPageTextsEditModeOf(parent)
{
    setObjectName(QStringLiteral("ZQHeaderFooterController"));
}

std::shared_ptr<ZQBatesModel> ZQBatesModeTraits::newModel()
{
    auto model = std::make_shared<ZQBatesModel>();
    if (const auto colour = userDefaultsColor(ZQBatesPropertyController::kDefaultColorKey))
        model->color = *colour;
    return model;
}

ZQBatesController::ZQBatesController(QWidget* parent) : ZQPageTextsEditModeOf(parent)
{
    setObjectName(QStringLiteral("ZQBatesController"));
    // A numbering not begun yet starts in the colour last chosen.
    const auto texts = ZQBatesManager::manager().defaultModel->positionTexts();
    if (std::all_of(texts.begin(), texts.end(), [](const QString& t) { return t.isEmpty(); }))
        if (const auto colour = userDefaultsColor(ZQBatesPropertyController::kDefaultColorKey))
            ZQBatesManager::manager().defaultModel->color = *colour;
}
