#include "pages/ZQMarkPropertyPanels.h"

#include "controls/ComponentButton.h"
#include "document/TPDFDocument.h"
#include "fonts/TPDFFont.h"
#include "page/TPDFPage.h"
#include "platform/DocumentController.h"
#include "shell/ZQAppStandIns.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQLocalNumbers.h"
#include "tools/ZQPageUnits.h"
#include "tools/marks/ZQMarkPreview.h"
#include "pages/ZQWatermarkSaveWindow.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QGridLayout>
#include <QScrollArea>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int kPanelWidth = 264;
constexpr int kLengthLimitMm = 1000;
const QStringList kFontSizes = {QStringLiteral("6"),  QStringLiteral("8"),  QStringLiteral("10"), QStringLiteral("12"),
                                QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                                QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
                                QStringLiteral("30"), QStringLiteral("32"), QStringLiteral("34"), QStringLiteral("36"),
                                QStringLiteral("40"), QStringLiteral("48"), QStringLiteral("64"), QStringLiteral("80"),
                                QStringLiteral("96"), QStringLiteral("112")};

void alert(const QString& message, const QString& informative, const QStringList& buttons,
           std::function<void(int)> answer = {})
{
    zqMarkAlert(true, message, informative, buttons, std::move(answer));
}

void showUnreadableFile(const QString& path)
{
    alert(QStringLiteral("The file \"%1\" could not be opened.").arg(QFileInfo(path).fileName()),
          QStringLiteral("It may be damaged or use a file format that OrloPDF doesn’t recognize."),
          {QStringLiteral("Cancel")});
}

void templateSaveFailure()
{
    alert(appLocalizedString(QStringLiteral("The template could not be saved.")),
          appLocalizedString(QStringLiteral("Your changes are kept. Check that the template folder can be written and try again.")),
          {appLocalizedString(QStringLiteral("OK"))});
}

QComboBox* numberSelect(QWidget* parent, const QStringList& items, const QString& unit, const QString& allowed)
{
    auto* box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (const QString& item : items)
        box->addItem(item + unit);
    box->lineEdit()->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[") + QRegularExpression::escape(allowed) + QStringLiteral("]*")), box));
    return box;
}

QSpinBox* lengthInput(QWidget* parent, int minimum)
{
    auto* input = new QSpinBox(parent);
    input->setRange(minimum, kLengthLimitMm);
    return input;
}

QWidget* rowOf(QWidget* parent, std::initializer_list<QWidget*> parts)
{
    auto* line = new QWidget(parent);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* part : parts)
        layout->addWidget(part, 1);
    return line;
}

QLabel* caption(QWidget* parent, const QString& key)
{
    return new QLabel(appLocalizedString(key), parent);
}

// The colours a mark's colour list offers; the last entry asks for any colour.
const QList<QColor>& paletteColours()
{
    static const QList<QColor> colours = {QColor(128, 128, 128), QColor(0, 0, 0), QColor(227, 58, 58),
                                          QColor(38, 110, 230), QColor(247, 247, 247)};
    return colours;
}

QComboBox* colourList(QWidget* parent)
{
    auto* box = new QComboBox(parent);
    for (const QColor& colour : paletteColours()) {
        QPixmap swatch(14, 14);
        swatch.fill(colour);
        box->addItem(QIcon(swatch), colour.name(), colour);
    }
    box->addItem(appLocalizedString(QStringLiteral("Custom…")));
    return box;
}

void showListColour(QComboBox* box, const QColor& colour)
{
    const QSignalBlocker quiet(box);
    const QColor opaque(colour.red(), colour.green(), colour.blue());
    int found = -1;
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).value<QColor>() == opaque)
            found = i;
    if (found < 0) {
        QPixmap swatch(14, 14);
        swatch.fill(opaque);
        box->insertItem(box->count() - 1, QIcon(swatch), opaque.name(), opaque);
        found = box->count() - 2;
    }
    box->setCurrentIndex(found);
}

// The colour chosen in the list: a swatch, or one picked in the colour window.
std::optional<QColor> chosenListColour(QComboBox* box, int index, const QColor& current)
{
    if (index < 0)
        return std::nullopt;
    const QVariant data = box->itemData(index);
    if (data.isValid())
        return data.value<QColor>();
    const QColor picked = QColorDialog::getColor(current, box->window());
    return picked.isValid() ? std::optional<QColor>(picked) : std::nullopt;
}

// The first page of the PDF, drawn at four times its size (2000 pixels at most), at the
// page's size in points.
QImage firstPageImage(const std::shared_ptr<TPDFDocument>& document)
{
    const auto page = document ? document->pageAtIndex(0) : nullptr;
    if (!page)
        return {};
    const QSizeF size = page->bounds().size();
    if (size.isEmpty())
        return {};
    QSizeF thumb = size * 4;
    const double longer = std::max(thumb.width(), thumb.height());
    if (longer > 2000)
        thumb *= 2000 / longer;
    const QImage image = page->thumbnailOfSize(thumb);
    if (image.isNull())
        return {};
    return image.scaled(size.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

void zqMarkAlert(bool critical, const QString& message, const QString& informative, const QStringList& buttons,
                 std::function<void(int)> answer)
{
    orlo::AlertRequest request;
    request.style = critical ? orlo::AlertRequest::Style::Critical : orlo::AlertRequest::Style::Warning;
    request.message = message;
    request.informativeText = informative;
    request.buttons = buttons;
    orlo::DocumentController::shared().prompts().runAlert(nullptr, request, [answer = std::move(answer)](int chosen) {
        if (answer)
            answer(chosen);
    });
}

// --- the shared rows ---

QComboBox* ZQMarkPropertyPanel::makeFontSizeSelect(QWidget* parent)
{
    return numberSelect(parent, kFontSizes, QStringLiteral(" pt"), QStringLiteral("0123456789 pt"));
}

QComboBox* ZQMarkPropertyPanel::colourSelect(QWidget* parent) { return colourList(parent); }

void ZQMarkPropertyPanel::showColour(QComboBox* box, const QColor& colour) { showListColour(box, colour); }

std::optional<QColor> ZQMarkPropertyPanel::chosenColour(QComboBox* box, int index, const QColor& current)
{
    return chosenListColour(box, index, current);
}

QWidget* ZQMarkPropertyPanel::row(QWidget* parent, std::initializer_list<QWidget*> parts) { return rowOf(parent, parts); }

void ZQMarkPropertyPanel::showTemplateSaveFailure() { templateSaveFailure(); }

ZQMarkPropertyPanel::ZQMarkPropertyPanel(QWidget* parent) : QWidget(parent)
{
    setFixedWidth(kPanelWidth + 16);
}

int ZQMarkPropertyPanel::millimetreText(double points)
{
    return int(std::lround(ZQPageUnits::pointsToMillimetres(points)));
}

double ZQMarkPropertyPanel::numberIn(const QString& text, const QString& unit)
{
    QString digits = text;
    for (const QChar c : unit)
        digits.remove(c);
    digits = digits.trimmed();
    if (const auto local = localNumberFromText(digits))
        return *local;
    bool ok = false;
    const double value = digits.toDouble(&ok);
    return ok ? value : 0;
}

void ZQMarkPropertyPanel::setComboText(QComboBox* box, const QString& text)
{
    const QSignalBlocker quiet(box);
    const int found = box->findText(text);
    if (found >= 0)
        box->setCurrentIndex(found);
    box->setEditText(text);
}

QWidget* ZQMarkPropertyPanel::blockTitle(const QString& key, bool millimetres)
{
    auto* label = new QLabel(appLocalizedString(key) + (millimetres ? QStringLiteral(" (mm) ") : QString()), this);
    label->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-s-medium")));
    return label;
}

void ZQMarkPropertyPanel::buildChrome(const QString& firstTabTitle)
{
    setObjectName(QStringLiteral("markPropertyPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#markPropertyPanel { background: %1; }")
                      .arg(ComponentLibrary::shared()
                               ->getComponentColorFromKey(QStringLiteral("colorBg/layout-middle"))
                               .name(QColor::HexArgb)));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    const auto iconButton = [this](const QString& text) {
        auto* button = new ComponentButton(this);
        button->setProperties(std::make_shared<ComponentButtonProperty>(
            componentButtonType::textGray, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
            appLocalizedString(text), std::nullopt, false, QString()));
        button->setFixedHeight(24);
        return button;
    };
    m_leftTopButton = iconButton(QStringLiteral("Back"));
    m_titleLabel = new QLabel(this);
    m_titleLabel->setFont(ComponentLibrary::shared()->font(QStringLiteral("mac/body-m-bold")));
    m_templateButton = iconButton(QStringLiteral("Templates"));
    header->addWidget(m_leftTopButton);
    header->addWidget(m_titleLabel, 1);
    header->addWidget(m_templateButton);
    column->addLayout(header);
    m_leftTopButton->setTarget(this, [this](ComponentButton*) { handleBack(); });
    m_templateButton->setTarget(this, [this](ComponentButton*) { templateClicked(); });

    m_firstTab = new QPushButton(appLocalizedString(firstTabTitle), this);
    m_fileTab = new QPushButton(appLocalizedString(QStringLiteral("File")), this);
    auto* tabs = new QButtonGroup(this);
    for (QPushButton* tab : {m_firstTab, m_fileTab}) {
        tab->setCheckable(true);
        tabs->addButton(tab);
    }
    m_tabsRow = row(this, {m_firstTab, m_fileTab});
    column->addWidget(m_tabsRow);
    // A panel of texts only has no choice between a text and a file.
    m_hasTabs = !firstTabTitle.isEmpty();
    m_tabsRow->setVisible(m_hasTabs);
    connect(m_firstTab, &QPushButton::clicked, this, [this] { typeChosen(false); });
    connect(m_fileTab, &QPushButton::clicked, this, [this] { typeChosen(true); });

    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    auto* content = new QWidget(m_scroll);
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(8);
    m_scroll->setWidget(content);
    column->addWidget(m_scroll, 1);

    m_saveBar = new QWidget(this);
    auto* saveRow = new QHBoxLayout(m_saveBar);
    saveRow->setContentsMargins(0, 8, 0, 0);
    m_saveButton = new ComponentButton(m_saveBar);
    m_saveButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::default_, ComponentSize::m, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Save as Template")), std::nullopt, false, QString()));
    m_saveButton->setFixedHeight(32);
    saveRow->addWidget(m_saveButton);
    m_saveButton->setTarget(this, [this](ComponentButton*) { showSaveAsTemplateWindow(); });
    column->addWidget(m_saveBar);
}

void ZQMarkPropertyPanel::addFileBlock()
{
    m_fileBlock = new QWidget(this);
    auto* layout = new QHBoxLayout(m_fileBlock);
    layout->setContentsMargins(0, 0, 0, 0);
    m_fileInput = new QLineEdit(m_fileBlock);
    m_fileInput->setReadOnly(true);
    m_fileInput->setPlaceholderText(appLocalizedString(QStringLiteral("Select File")));
    auto* choose = new QToolButton(m_fileBlock);
    choose->setText(QStringLiteral("…"));
    choose->setToolTip(appLocalizedString(QStringLiteral("Select File")));
    layout->addWidget(m_fileInput, 1);
    layout->addWidget(choose);
    connect(choose, &QToolButton::clicked, this, [this] { chooseURLAction(); });
    m_body->addWidget(m_fileBlock);
}

void ZQMarkPropertyPanel::addAppearanceBlock(QWidget* extraRow)
{
    m_body->addWidget(blockTitle(QStringLiteral("Appearance")));
    m_rotate = numberSelect(this, {QStringLiteral("0"), QStringLiteral("45"), QStringLiteral("-45"), QStringLiteral("90"),
                                   QStringLiteral("-90")},
                            QStringLiteral("°"), QStringLiteral("0123456789°-"));
    m_rotate->setToolTip(appLocalizedString(QStringLiteral("Rotate")));
    m_opacity = numberSelect(this, {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100")},
                             QStringLiteral("%"), QStringLiteral("0123456789%"));
    m_opacity->setToolTip(appLocalizedString(QStringLiteral("Opacity")));
    m_body->addWidget(row(this, {m_rotate, m_opacity}));
    m_scaleCheck = new QCheckBox(appLocalizedString(QStringLiteral("Scale")), this);
    m_scale = numberSelect(this, {QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("75"), QStringLiteral("100"),
                                  QStringLiteral("125"), QStringLiteral("150"), QStringLiteral("200")},
                           QStringLiteral("%"), QStringLiteral("0123456789%"));
    m_body->addWidget(row(this, {m_scaleCheck, m_scale}));
    if (extraRow)
        m_body->addWidget(extraRow);

    const auto wire = [this](QComboBox* box, const QString& unit, double divisor, double* Fields::*field) {
        const auto write = [this, box, unit, divisor, field](const QString& text) {
            if (m_loading)
                return;
            Fields f = fields();
            if (double* target = f.*field)
                *target = numberIn(text, unit) / divisor;
            reportChange();
            (void)box;
        };
        connect(box, &QComboBox::activated, this, [box, write](int index) { write(box->itemText(index)); });
        connect(box->lineEdit(), &QLineEdit::editingFinished, this, [box, write] { write(box->currentText()); });
    };
    wire(m_rotate, QStringLiteral("°"), 1, &Fields::rotation);
    wire(m_opacity, QStringLiteral("%"), 100, &Fields::opacity);
    wire(m_scale, QStringLiteral("%"), 100, &Fields::scale);
    connect(m_scaleCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (m_loading)
            return;
        *fields().isScale = on;
        if (on)
            scaleTurnedOn();
        reportChange();
    });
}

void ZQMarkPropertyPanel::addPositionBlock(QWidget* extraRow)
{
    m_body->addWidget(blockTitle(QStringLiteral("Position"), true));
    m_position = new ComponentCPosition(this);
    m_position->setFixedSize(72, 72);
    m_position->setProperties(std::make_shared<ComponentCPositionProperty>(3, 3, false, false, 1, 1));
    m_position->delegate = this;
    m_x = lengthInput(this, -kLengthLimitMm);
    m_y = lengthInput(this, -kLengthLimitMm);
    auto* numbers = new QWidget(this);
    auto* grid = new QGridLayout(numbers);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("X"), numbers), 0, 0);
    grid->addWidget(m_x, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Y"), numbers), 1, 0);
    grid->addWidget(m_y, 1, 1);
    m_body->addWidget(row(this, {m_position, numbers}));
    if (extraRow)
        m_body->addWidget(extraRow);
    const auto wire = [this](QSpinBox* input, double* Fields::*field) {
        connect(input, &QSpinBox::valueChanged, this, [this, field](int millimetres) {
            if (m_loading)
                return;
            *(fields().*field) = ZQPageUnits::millimetresToPoints(millimetres);
            reportChange();
        });
    };
    wire(m_x, &Fields::x);
    wire(m_y, &Fields::y);
}

void ZQMarkPropertyPanel::componentCPositionDidChoose(ComponentCPosition*, int row, int column)
{
    if (m_loading)
        return;
    positionToFields(row, column);
    reportChange();
}

void ZQMarkPropertyPanel::positionToFields(int row, int column)
{
    Fields f = fields();
    if (row >= 0 && row <= 2)
        *f.vertical = 2 - row;
    if (column >= 0 && column <= 2)
        *f.horizontal = column;
}

void ZQMarkPropertyPanel::reportChange()
{
    reloadData();
    didUpdate();
}

void ZQMarkPropertyPanel::reloadHeader(const QString& addTitle)
{
    const bool editing = editSubType == ZQPDFEditSubModeType::edit;
    m_titleLabel->setText(appLocalizedString(editing ? QStringLiteral("Edit Template") : addTitle));
    m_leftTopButton->setVisible(editing);
    m_tabsRow->setVisible(m_hasTabs && !editing);
    m_saveBar->setVisible(!editing);
    m_templateButton->properties()->buttonText = appLocalizedString(editing ? QStringLiteral("Save") : QStringLiteral("Templates"));
    m_templateButton->properties()->isDisabled = editing && !templateChanged();
    m_templateButton->setToolTip(appLocalizedString(editing ? QStringLiteral("Save") : QStringLiteral("Templates")));
    m_templateButton->reloadData();
}

void ZQMarkPropertyPanel::reloadShared(bool fileType, bool positionDisabled)
{
    Fields f = fields();
    m_firstTab->setChecked(!fileType);
    m_fileTab->setChecked(fileType);
    m_fileBlock->setVisible(fileType);
    m_fileInput->setText(f.imagePath->value_or(QString()));
    m_fileInput->setCursorPosition(0);
    setComboText(m_rotate, localNumberText(std::round(*f.rotation), 0) + QStringLiteral("°"));
    if (*f.opacity > 1)
        *f.opacity = 1;
    setComboText(m_opacity, localNumberText(std::round(*f.opacity * 100), 0) + QLatin1Char('%'));
    m_scaleCheck->setChecked(*f.isScale);
    m_scale->setEnabled(*f.isScale);
    setComboText(m_scale, localNumberText(std::round(*f.scale * 100), 0) + QLatin1Char('%'));
    {
        const QSignalBlocker quietX(m_x), quietY(m_y);
        m_x->setValue(millimetreText(*f.x));
        m_y->setValue(millimetreText(*f.y));
    }
    const int64_t vertical = *f.vertical;
    const int rowChosen = vertical == 0 ? 2 : vertical == 1 ? 1 : 0;
    const int columnChosen = *f.horizontal >= 0 && *f.horizontal <= 2 ? int(*f.horizontal) : 0;
    auto properties = m_position->properties();
    properties->selRow = rowChosen;
    properties->selColumn = columnChosen;
    properties->isDisabled = positionDisabled;
    m_position->isDisabledClear = positionDisabled;
    m_position->setEnabled(!positionDisabled);
    m_position->reloadData();
}

void ZQMarkPropertyPanel::setSaveEnabled(bool enabled)
{
    m_saveButton->properties()->isDisabled = !enabled;
    m_saveButton->reloadData();
}

void ZQMarkPropertyPanel::fetchPageRangeIntoModel()
{
    Fields f = fields();
    const std::optional<QVariantMap> info = fetchPageRangeInfo();
    if (!info) {
        *f.pageRangeType = 1;
        *f.pageRangeString = std::nullopt;
        return;
    }
    const QVariant type = info->value(QStringLiteral("pageRangeType"));
    if (!type.canConvert<qlonglong>() || type.typeId() == QMetaType::QString)
        return;
    *f.pageRangeType = type.toLongLong();
    if (*f.pageRangeType == 4) {
        const QVariant text = info->value(QStringLiteral("pageRangeString"));
        if (text.typeId() == QMetaType::QString)
            *f.pageRangeString = text.toString();
    } else {
        *f.pageRangeString = std::nullopt;
    }
}

void ZQMarkPropertyPanel::updatePageRangeInfo()
{
    if (editSubType != ZQPDFEditSubModeType::edit)
        return;
    fetchPageRangeIntoModel();
    reloadData();
}

void ZQMarkPropertyPanel::showSaveTemplateAlert(std::function<void(int)> completion)
{
    if (!window() || !isVisible())
        return;
    alert(appLocalizedString(QStringLiteral("Save template changes?")),
          appLocalizedString(QStringLiteral("Do you want to apply the changes to the template? If not, the changes will be lost.")),
          {appLocalizedString(QStringLiteral("Save")), appLocalizedString(QStringLiteral("Cancel"))},
          [completion = std::move(completion)](int index) {
              if (completion)
                  completion(index == 0 ? 1000 : 1001);
          });
}

void ZQMarkPropertyPanel::handleBack()
{
    if (originalDataDict && templateChanged()) {
        QPointer<ZQMarkPropertyPanel> alive = this;
        showSaveTemplateAlert([alive](int response) {
            if (!alive)
                return;
            if (response == 1000)
                alive->saveTemplateAction();
            else
                alive->discardTemplateChanges();
        });
        return;
    }
    backClicked();
}

void ZQMarkPropertyPanel::chooseURLAction()
{
    orlo::FilePanelRequest request;
    request.allowedExtensions = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("pdf")};
    QPointer<ZQMarkPropertyPanel> alive = this;
    orlo::DocumentController::shared().prompts().runOpenPanel(request, [alive](std::optional<QStringList> chosen) {
        if (alive && chosen && !chosen->isEmpty())
            alive->importChosenFile(chosen->first());
    });
}

void ZQMarkPropertyPanel::importChosenFile(const QString& path)
{
    Fields f = fields();
    if (path.isEmpty() || f.imageFolder.isEmpty())
        return;
    const QFileInfo chosen(path);
    const QString folder = QDir(f.imageFolder).filePath(f.folderTag);
    QDir().mkpath(folder);
    const QString target = QDir(folder).filePath(chosen.completeBaseName() + QStringLiteral(".png"));
    if (chosen.suffix().toLower() == QLatin1String("pdf")) {
        const auto document = TPDFDocument::createWithURL(path);
        if (document->pageCount() == 0 || document->isEncrypted() || document->isLocked()) {
            alert(appLocalizedString(QStringLiteral("Cannot select encrypted files. Please try again.")), QString(),
                  {appLocalizedString(QStringLiteral("OK"))});
            return;
        }
        const QImage image = firstPageImage(document);
        if (image.isNull() || !ZQMarkPreview::writePng(image, target) || !QFileInfo::exists(target))
            return;
    } else {
        QImageReader reader(path);
        if (reader.read().isNull()) {
            showUnreadableFile(path);
            return;
        }
        // The picture goes into the template's folder as it is; one there of the same name is
        // replaced, and a copy that fails keeps the picture the mark had.
        if (QFileInfo(target).canonicalFilePath() != chosen.canonicalFilePath()) {
            const QString staging = target + QStringLiteral(".part");
            QFile::remove(staging);
            if (!QFile::copy(path, staging)) {
                showUnreadableFile(path);
                return;
            }
            QFile::remove(target);
            if (!QFile::rename(staging, target)) {
                QFile::remove(staging);
                showUnreadableFile(path);
                return;
            }
        }
    }
    *f.imagePath = target;
    didUpdate();
    reloadData();
}

// --- the watermark panel ---

ZQNWatermarkPropertyController::ZQNWatermarkPropertyController(QWidget* parent) : ZQMarkPropertyPanel(parent)
{
    watermarkData = ZQWatermarkManager::manager().defaultWatermarkData;
    buildChrome(QStringLiteral("Text"));

    m_textBlock = new QWidget(this);
    auto* text = new QVBoxLayout(m_textBlock);
    text->setContentsMargins(0, 0, 0, 0);
    m_text = new QPlainTextEdit(m_textBlock);
    m_text->setPlaceholderText(appLocalizedString(QStringLiteral("Please enter...")));
    m_text->setFixedHeight(72);
    m_fontName = new QComboBox(m_textBlock);
    m_fontName->addItems(TPDFFont::familyNames());
    m_fontStyle = new QComboBox(m_textBlock);
    m_fontSize = numberSelect(m_textBlock, kFontSizes, QStringLiteral(" pt"), QStringLiteral("0123456789 pt"));
    m_color = colourSelect(m_textBlock);
    text->addWidget(m_text);
    text->addWidget(m_fontName);
    text->addWidget(row(m_textBlock, {m_fontStyle, m_fontSize}));
    text->addWidget(m_color);
    body()->addWidget(m_textBlock);
    addFileBlock();

    m_front = new QRadioButton(appLocalizedString(QStringLiteral("In front of text")), this);
    m_behind = new QRadioButton(appLocalizedString(QStringLiteral("Behind text")), this);
    addAppearanceBlock(row(this, {m_front, m_behind}));

    m_tile = new QCheckBox(appLocalizedString(QStringLiteral("Tile")), this);
    m_tileH = lengthInput(this, 0);
    m_tileV = lengthInput(this, 0);
    m_tileH->setToolTip(appLocalizedString(QStringLiteral("Horizontal spacing")));
    m_tileV->setToolTip(appLocalizedString(QStringLiteral("Vertical spacing")));
    addPositionBlock(row(this, {m_tile, m_tileH, m_tileV}));
    body()->addStretch();

    connect(m_text, &QPlainTextEdit::textChanged, this, [this] {
        if (m_loading || !watermarkData)
            return;
        watermarkData->text = m_text->toPlainText();
        if (editSubType == ZQPDFEditSubModeType::edit)
            reloadHeader(QStringLiteral("Add Watermark"));
        setSaveEnabled(!m_text->toPlainText().isEmpty());
        didUpdate();
    });
    connect(m_fontName, &QComboBox::activated, this, [this](int index) {
        watermarkData->fontName = index >= 0 ? m_fontName->itemText(index) : QStringLiteral("Helvetica");
        watermarkData->fontStyle = std::nullopt;
        reportChange();
    });
    connect(m_fontStyle, &QComboBox::activated, this, [this](int index) {
        watermarkData->fontStyle = index >= 0 ? std::optional<QString>(m_fontStyle->itemText(index)) : std::nullopt;
        reportChange();
    });
    connect(m_fontSize, &QComboBox::activated, this, [this](int index) { writeFontSize(m_fontSize->itemText(index)); });
    connect(m_fontSize->lineEdit(), &QLineEdit::editingFinished, this, [this] { writeFontSize(m_fontSize->currentText()); });
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        if (const auto colour = chosenColour(m_color, index, watermarkData->textColor))
            watermarkData->textColor = *colour;
        reportChange();
    });
    connect(m_front, &QRadioButton::clicked, this, [this] {
        watermarkData->isFront = true;
        reportChange();
    });
    connect(m_behind, &QRadioButton::clicked, this, [this] {
        watermarkData->isFront = false;
        reportChange();
    });
    connect(m_tile, &QCheckBox::clicked, this, [this](bool on) {
        watermarkData->isTilePage = on;
        if (on)
            watermarkData->isScale = false;
        reportChange();
    });
    const auto wireSpacing = [this](QSpinBox* input, double ZQWatermarkModel::*field) {
        connect(input, &QSpinBox::valueChanged, this, [this, field](int millimetres) {
            if (m_loading)
                return;
            (*watermarkData).*field = ZQPageUnits::millimetresToPoints(millimetres);
            reportChange();
        });
    };
    wireSpacing(m_tileH, &ZQWatermarkModel::horizontalSpacing);
    wireSpacing(m_tileV, &ZQWatermarkModel::verticalSpacing);
    reloadData();
}

void ZQNWatermarkPropertyController::writeFontSize(const QString& text)
{
    if (m_loading)
        return;
    watermarkData->fontSize = std::min(numberIn(text, QStringLiteral(" pt")), kLargestTypedFontSize);
    reportChange();
}

ZQMarkPropertyPanel::Fields ZQNWatermarkPropertyController::fields()
{
    ZQWatermarkModel& m = *watermarkData;
    return {&m.rotation, &m.opacity, &m.isScale, &m.scale, &m.verticalPosition, &m.horizontalPosition, &m.tx, &m.ty,
            &m.imagePath, m.tag, ZQWatermarkManager::manager().watermarkImageFolder(), &m.pageRangeType,
            &m.pageRangeString};
}

void ZQNWatermarkPropertyController::reloadData()
{
    if (!watermarkData)
        return;
    m_loading = true;
    ZQWatermarkModel& m = *watermarkData;
    reloadHeader(QStringLiteral("Add Watermark"));
    const bool file = m.watermarkType == 1;
    m_textBlock->setVisible(!file);
    if (m_text->toPlainText() != m.text.value_or(QString()))
        m_text->setPlainText(m.text.value_or(QString()));
    {
        const QSignalBlocker quiet(m_fontName);
        const int family = m_fontName->findText(m.fontName);
        if (family >= 0)
            m_fontName->setCurrentIndex(family);
    }
    {
        const QSignalBlocker quiet(m_fontStyle);
        m_fontStyle->clear();
        const QStringList styles = TPDFFont::fontNamesForFamilyName(m.fontName);
        m_fontStyle->addItems(styles);
        if (m.fontStyle && styles.contains(*m.fontStyle))
            m_fontStyle->setCurrentText(*m.fontStyle);
        else if (!m.fontStyle)
            m.fontStyle = styles.isEmpty() ? std::nullopt : std::optional<QString>(styles.first());
    }
    if (m.isScale)
        m.isTilePage = false;
    setComboText(m_fontSize, localNumberText(std::round(m.fontSize), 0) + QStringLiteral(" pt"));
    m_fontSize->setEnabled(!m.isScale);
    showColour(m_color, m.textColor);
    m_front->setChecked(m.isFront);
    m_behind->setChecked(!m.isFront);
    m_tile->setChecked(m.isTilePage);
    m_tileH->setValue(millimetreText(m.horizontalSpacing));
    m_tileV->setValue(millimetreText(m.verticalSpacing));
    m_tileH->setEnabled(m.isTilePage);
    m_tileV->setEnabled(m.isTilePage);
    reloadShared(file, m.isTilePage);
    const bool batchOrEdit = editSubType == ZQPDFEditSubModeType::edit;
    saveBar()->setVisible(!batchOrEdit);
    setSaveEnabled(file ? m.imagePath.has_value() : !(m.text && m.text->isEmpty()));
    m_loading = false;
}

bool ZQNWatermarkPropertyController::templateChanged() const
{
    return watermarkData && originalDataDict && ZQWatermarkManager::differsFromTemplate(*watermarkData, *originalDataDict);
}

void ZQNWatermarkPropertyController::didUpdate()
{
    if (delegate)
        delegate->watermarkPropertyControllerDidUpdate(this);
}

std::optional<QVariantMap> ZQNWatermarkPropertyController::fetchPageRangeInfo()
{
    return delegate ? delegate->fetchCurrentWatermarkPageRangeInfo(this) : std::nullopt;
}

void ZQNWatermarkPropertyController::typeChosen(bool file)
{
    const int64_t type = file ? 1 : 0;
    if (watermarkData->watermarkType != type && delegate)
        delegate->watermarkPropertyControllerDidRemoveWatermark(this, type);
    watermarkData->watermarkType = type;
    reportChange();
}

void ZQNWatermarkPropertyController::scaleTurnedOn()
{
    watermarkData->isTilePage = false;
}

void ZQNWatermarkPropertyController::backClicked()
{
    if (delegate)
        delegate->watermarkPropertyControllerCancelTemplateEdit(this);
}

void ZQNWatermarkPropertyController::templateClicked()
{
    if (editSubType == ZQPDFEditSubModeType::edit) {
        saveTemplateAction();
        return;
    }
    ZQWatermarkModel& m = *watermarkData;
    if (m.watermarkType == 1 && m.imagePath) {
        m.text = std::nullopt;
    } else {
        m.watermarkType = 0;
        m.imagePath = std::nullopt;
    }
    if (delegate)
        delegate->watermarkPropertyControllerDidChangetoTemplate(this);
}

bool ZQNWatermarkPropertyController::saveTemplateAction()
{
    fetchPageRangeIntoModel();
    if (!ZQWatermarkManager::manager().updateTemplate(watermarkData)) {
        showTemplateSaveFailure();
        return false;
    }
    originalDataDict = ZQWatermarkManager::templateDictionary(*watermarkData);
    if (delegate)
        delegate->watermarkPropertyControllerSaveTemplateSuccess(this, watermarkData);
    return true;
}

void ZQNWatermarkPropertyController::discardTemplateChanges()
{
    if (originalDataDict) {
        ZQWatermarkManager::manager().restore(*watermarkData, *originalDataDict);
        ZQWatermarkManager::manager().updateTemplate(watermarkData);
    }
    if (delegate)
        delegate->watermarkPropertyControllerCancelTemplateEdit(this);
}

bool ZQNWatermarkPropertyController::addTemplate(const QString& name)
{
    fetchPageRangeIntoModel();
    watermarkData->watermarkName = name;
    if (!ZQWatermarkManager::manager().addTemplate(watermarkData))
        return false;
    if (delegate)
        delegate->watermarkPropertyControllerSaveTemplateSuccess(this, watermarkData);
    ZQWatermarkManager::manager().defaultWatermarkData = ZQWatermarkModel::defaultWDData();
    watermarkData = ZQWatermarkManager::manager().defaultWatermarkData;
    reloadData();
    return true;
}

void ZQNWatermarkPropertyController::showSaveAsTemplateWindow()
{
    auto* sheet = new ZQWatermarkSaveWindow(window());
    const ZQWatermarkModel& m = *watermarkData;
    sheet->nameValue = m.watermarkType == 1 ? (m.imagePath ? QFileInfo(*m.imagePath).fileName() : QString())
                                            : m.text.value_or(QString());
    QPointer<ZQNWatermarkPropertyController> alive = this;
    sheet->saveHandler = [alive](const std::optional<QString>& name) {
        QTimer::singleShot(0, qApp, [alive, name] {
            if (alive && alive->watermarkData)
                alive->addTemplate(name.value_or(QString()));
        });
    };
    sheet->beginSheet(appLocalizedString(QStringLiteral("Save as Template")));
}

// --- the background panel ---

ZQBackgroundPropertyController::ZQBackgroundPropertyController(QWidget* parent) : ZQMarkPropertyPanel(parent)
{
    backgroundData = ZQBackgroundManager::manager().defaultModel;
    buildChrome(QStringLiteral("Color"));
    m_colorBlock = new QWidget(this);
    auto* colour = new QVBoxLayout(m_colorBlock);
    colour->setContentsMargins(0, 0, 0, 0);
    m_color = colourSelect(m_colorBlock);
    colour->addWidget(m_color);
    body()->addWidget(m_colorBlock);
    addFileBlock();
    addAppearanceBlock(nullptr);
    addPositionBlock(nullptr);
    body()->addStretch();
    connect(m_color, &QComboBox::activated, this, [this](int index) {
        if (const auto chosen = chosenColour(m_color, index, backgroundData->color.value_or(Qt::white)))
            backgroundData->color = *chosen;
        reportChange();
    });
    reloadData();
}

ZQMarkPropertyPanel::Fields ZQBackgroundPropertyController::fields()
{
    ZQBackgroundModel& m = *backgroundData;
    return {&m.rotation, &m.opacity, &m.isScale, &m.scale, &m.verticalMode, &m.horizontalMode, &m.horizontalSpace,
            &m.verticalSpace, &m.imagePath, m.backgroundID, ZQBackgroundManager::manager().kBackgroundImageFolder(),
            &m.pageRangeType, &m.pageRangeString};
}

void ZQBackgroundPropertyController::reloadData()
{
    if (!backgroundData)
        return;
    m_loading = true;
    ZQBackgroundModel& m = *backgroundData;
    reloadHeader(QStringLiteral("Add Background"));
    const bool file = m.type == 1;
    m_colorBlock->setVisible(!file);
    showColour(m_color, m.color.value_or(Qt::white));
    reloadShared(file, false);
    saveBar()->setVisible(editSubType != ZQPDFEditSubModeType::edit);
    setSaveEnabled(!file || m.imagePath.has_value());
    m_loading = false;
}

bool ZQBackgroundPropertyController::templateChanged() const
{
    return backgroundData && originalDataDict && ZQBackgroundManager::differsFromTemplate(*backgroundData, *originalDataDict);
}

void ZQBackgroundPropertyController::didUpdate()
{
    if (delegate)
        delegate->backgroundPropertyControllerDidUpdate(this);
}

std::optional<QVariantMap> ZQBackgroundPropertyController::fetchPageRangeInfo()
{
    return delegate ? delegate->fetchCurrentBackgroundPageRangeInfo(this) : std::nullopt;
}

void ZQBackgroundPropertyController::typeChosen(bool file)
{
    backgroundData->type = file ? 1 : 0;
    reportChange();
}

void ZQBackgroundPropertyController::backClicked()
{
    if (delegate)
        delegate->backgroundPropertyControllerCancelTemplateEdit(this);
}

void ZQBackgroundPropertyController::templateClicked()
{
    if (editSubType == ZQPDFEditSubModeType::edit) {
        saveTemplateAction();
        return;
    }
    if (delegate)
        delegate->backgroundPropertyControllerDidChangetoTemplate(this);
}

bool ZQBackgroundPropertyController::saveTemplateAction()
{
    fetchPageRangeIntoModel();
    if (!ZQBackgroundManager::manager().updateTemplate(backgroundData)) {
        showTemplateSaveFailure();
        return false;
    }
    originalDataDict = ZQBackgroundManager::templateDictionary(*backgroundData);
    if (delegate)
        delegate->backgroundPropertyControllerFinishTemplateEdit(this);
    return true;
}

void ZQBackgroundPropertyController::discardTemplateChanges()
{
    if (originalDataDict)
        ZQBackgroundManager::manager().restore(*backgroundData, *originalDataDict);
    if (delegate)
        delegate->backgroundPropertyControllerCancelTemplateEdit(this);
}

bool ZQBackgroundPropertyController::addTemplate(const QString& name)
{
    fetchPageRangeIntoModel();
    backgroundData->name = name;
    if (!ZQBackgroundManager::manager().addTemplate(backgroundData))
        return false;
    if (delegate)
        delegate->backgroundPropertyControllerSaveTemplateSuccess(this, backgroundData);
    return true;
}

void ZQBackgroundPropertyController::showSaveAsTemplateWindow()
{
    auto* sheet = new ZQWatermarkSaveWindow(window());
    sheet->nameValue = ZQBackgroundManager::manager().nextTemplateName();
    QPointer<ZQBackgroundPropertyController> alive = this;
    sheet->saveHandler = [alive](const std::optional<QString>& name) {
        QTimer::singleShot(0, qApp, [alive, name] {
            if (alive && alive->backgroundData)
                alive->addTemplate(name.value_or(QString()));
        });
    };
    sheet->beginSheet(appLocalizedString(QStringLiteral("Save as Template")));
}
