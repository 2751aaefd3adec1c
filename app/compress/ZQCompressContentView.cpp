/*
 * Shows four compression levels as radios with a size label each, and keeps the current model, the
 * radio that is on and the flags of levels already chosen in step. A click runs chooseType, which
 * replaces the model, marks the level and calls selectTypeAction; the host supplies the estimate
 * through setEstimatedSize, which fills the label. The settings sheet works on the same model, and
 * its Done action clears Custom's flag and estimate, so that choosing Custom again counts as a
 * first choice.
 */
#include "compress/ZQCompressContentView.h"

#include "compress/ZQCompressSettingViewController.h"
#include "platform/SettingsStore.h"
#include "shell/ZQAppStringsAndEvents.h"
#include "widgets/base/ZQSheet.h"

#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
struct Level {
    ZQCompressModelsType type;
    const char* title;
    const char* subtitle;
};
constexpr Level kLevels[] = {
    {ZQCompressModelsType::hight, "High Quality", "High resolution, larger file size"},
    {ZQCompressModelsType::medium, "Medium Quality", "Recommended"},
    {ZQCompressModelsType::low, "Low Quality", "Lower resolution, smallest file size"},
    {ZQCompressModelsType::custom, "Custom", nullptr},
};
constexpr char kEstimateColor[] = "#2fa44f";
constexpr char kSourceColor[] = "#8a8f98";
}  // namespace

// Returns a reference so that callers can set the flag in place. Custom, and a value outside the
// enum, end at the custom flag, so there is a flag to refer to for any input.
bool& CompressButtonClickFlags::operator[](ZQCompressModelsType type)
{
    switch (type) {
    case ZQCompressModelsType::hight:
        return hightButtonClickFlags;
    case ZQCompressModelsType::medium:
        return medioButtonClickFlags;
    case ZQCompressModelsType::low:
        return lowButtonClickFlags;
    case ZQCompressModelsType::custom:
        break;
    }
    return customButtonClickFlags;
}

QString ZQCompressContentView::fileSizeString(double bytes)
{
    // The value starts in K, so 1048576 of them make one G. 512 bytes give 0.5 K; 1572864 bytes
    // give 1536 K, which becomes 1.5 M.
    double value = bytes / 1024;
    QString unit = QStringLiteral("K");
    if (value >= 1048576) {
        value /= 1048576;
        unit = QStringLiteral("G");
    } else if (value >= 1024) {
        value /= 1024;
        unit = QStringLiteral("M");
    }
    return QLocale().toString(value, 'f', 1) + QLatin1Char(' ') + unit;
}

ZQCompressContentView::ZQCompressContentView(QWidget* parent)
    : QWidget(parent), m_model(std::make_shared<ZQCompressSettingModel>(ZQCompressModelsType::medium))
{
    setObjectName(QStringLiteral("ZQCompressContentView"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    int row = 0;
    // A plain level takes two grid rows, radio and description, so the first three fill rows 0 to
    // 5; Custom has its radio in row 6 and its spare button in row 7.
    for (const Level& level : kLevels) {
        auto* radio = new QRadioButton(this);
        // The chooser decides which radio is on, not the radios among themselves.
        radio->setAutoExclusive(false);
        auto* size = new QLabel(this);
        size->setTextFormat(Qt::RichText);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_radios.insert(level.type, radio);
        m_sizeLabels.insert(level.type, size);
        grid->addWidget(radio, row, 0);
        const ZQCompressModelsType type = level.type;
        if (type == ZQCompressModelsType::custom) {
            connect(radio, &QRadioButton::clicked, this, &ZQCompressContentView::customButtonAction);
            m_settingButton = new QPushButton(this);
            m_settingButton->setAutoDefault(false);
            // The button shares the custom row's size cell: a column of its own would narrow
            // every level's name.
            auto* cell = new QHBoxLayout;
            cell->setContentsMargins(0, 0, 0, 0);
            cell->addWidget(size, 1);
            cell->addWidget(m_settingButton);
            grid->addLayout(cell, row, 1);
            ++row;
            m_customSettingButton = new QPushButton(this);
            m_customSettingButton->setAutoDefault(false);
            m_customSettingButton->hide();
            grid->addWidget(m_customSettingButton, row, 0, Qt::AlignLeft);
        } else {
            grid->addWidget(size, row, 1);
            connect(radio, &QRadioButton::clicked, this, [this, type] { chooseType(type); });
            ++row;
            auto* sub = new QLabel(this);
            // A narrow column wraps the description instead of cutting it.
            sub->setWordWrap(true);
            QFont small = sub->font();
            small.setPointSizeF(small.pointSizeF() * 0.85);
            sub->setFont(small);
            sub->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(kSourceColor)));
            sub->setContentsMargins(24, 0, 0, 4);
            m_subLabels.insert(type, sub);
            grid->addWidget(sub, row, 0, 1, 2);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    connect(m_settingButton, &QPushButton::clicked, this, &ZQCompressContentView::settingButtonAction);
    connect(m_customSettingButton, &QPushButton::clicked, this, &ZQCompressContentView::settingButtonAction);
    updateUILanguage();
    reloadData();
}

ZQCompressContentView::~ZQCompressContentView()
{
    // The sheet gets the window, not this view, as its constructor argument, so the view has to
    // close it itself.
    closeSettingWindow();
}

void ZQCompressContentView::setModel(const std::shared_ptr<ZQCompressSettingModel>& model)
{
    // A null model is ignored: reloadData reads m_model without a check, so it must stay non-null.
    if (!model)
        return;
    m_model = model;
    reloadData();
}

void ZQCompressContentView::setIsDisable(bool disable)
{
    m_isDisable = disable;
    reloadData();
}

void ZQCompressContentView::setIsShowCompressSize(bool show)
{
    m_isShowCompressSize = show;
    updateSizeLabelsState();
}

void ZQCompressContentView::setOriginalFilePath(const std::optional<QString>& path)
{
    m_originalFilePath = path;
    updateUIFileLabelContent();
}

// Neither turns the radio on nor calls selectTypeAction. A later click on this level reports
// firstChoice as false, so the host has to supply the estimate without that signal.
void ZQCompressContentView::markChosen(ZQCompressModelsType type)
{
    m_flags[type] = true;
    updateSizeLabelsState();
    updateUIFileLabelContent();
}

void ZQCompressContentView::setEstimatedSize(ZQCompressModelsType level, std::optional<int64_t> bytes)
{
    // Stored even while sizes are off; updateUIFileLabelContent can show it later. An empty value
    // returns the level to the Calculating text.
    m_estimates.insert(level, bytes);
    if (m_isShowCompressSize && m_flags[level])
        updateSizeLabel(level, m_sizeLabels.value(level));
}

void ZQCompressContentView::chooseType(ZQCompressModelsType type)
{
    selectButton(type);
    m_model = std::make_shared<ZQCompressSettingModel>(type);
    reloadData();
    // Read before the flag is set, because the host receives it below. Without an earlier
    // markChosen, the first click on Low gives true and the second false.
    const bool first = !m_flags[type];
    if (first) {
        m_flags[type] = true;
        updateSizeLabelsState();
    }
    // The radio stays on even when the stored custom settings name another preset.
    selectButton(type);
    // Runs last, so the host finds the radio, model and flags already updated if it calls back
    // into the view, for example with setEstimatedSize.
    if (selectTypeAction)
        selectTypeAction(m_model, first);
}

void ZQCompressContentView::customButtonAction()
{
    chooseType(ZQCompressModelsType::custom);
    // Anything stored that is not a map counts as no settings. settingButtonAction chooses Custom
    // once more, so the host then gets a second report, with firstChoice false.
    if (orlo::SettingsStore::standard().value(ZQCompressSettingModel::kCustomSettingsKey).typeId() != QMetaType::QVariantMap)
        settingButtonAction();
}

void ZQCompressContentView::reloadData()
{
    selectButton(m_model->modelsType);
    for (QRadioButton* radio : std::as_const(m_radios))
        radio->setEnabled(!m_isDisable);
    m_settingButton->setEnabled(!m_isDisable);
}

void ZQCompressContentView::selectButton(ZQCompressModelsType type)
{
    m_selectedType = type;
    // setChecked does not emit clicked, so moving the radios from code does not start chooseType
    // again.
    for (auto it = m_radios.cbegin(); it != m_radios.cend(); ++it)
        it.value()->setChecked(it.key() == type);
    updateSizeLabelsState();
}

void ZQCompressContentView::updateSizeLabelsState()
{
    for (auto it = m_sizeLabels.cbegin(); it != m_sizeLabels.cend(); ++it) {
        it.value()->setVisible(m_flags[it.key()]);
        if (!m_isShowCompressSize)
            it.value()->clear();
    }
}

void ZQCompressContentView::updateUIFileLabelContent()
{
    if (!m_isShowCompressSize)
        return;
    for (const Level& level : kLevels)
        if (m_flags[level.type])
            updateSizeLabel(level.type, m_sizeLabels.value(level.type));
    if (endCallBack)
        endCallBack();
}

void ZQCompressContentView::updateSizeLabel(ZQCompressModelsType type, QLabel* label)
{
    if (!label)
        return;
    // Stays empty when there is no path or it does not name an existing file; the size is read
    // from disk again on each refresh.
    QString source;
    if (m_originalFilePath) {
        const QFileInfo file(*m_originalFilePath);
        if (file.isFile())
            source = fileSizeString(double(file.size()));
    }
    // A level with no entry gives the same empty optional as one whose copy is still being made.
    const std::optional<int64_t> estimate = m_estimates.value(type);
    if (!estimate) {
        label->setText(QStringLiteral("<span style=\"color:%1\">%2</span>")
                           .arg(QLatin1String(kEstimateColor), appLocalizedString(QStringLiteral("Calculating..."))
                                                                   .toHtmlEscaped()));
        return;
    }
    // The label renders rich text, hence the escaping. A source of 3145728 bytes with an estimate
    // of 1048576 reads 3.0 M, an arrow, then 1.0 M.
    label->setText(QStringLiteral("<span style=\"color:%1\">%2 \u2192 </span><span style=\"color:%3\">%4</span>")
                       .arg(QLatin1String(kSourceColor), source.toHtmlEscaped(), QLatin1String(kEstimateColor),
                            fileSizeString(double(*estimate)).toHtmlEscaped()));
}

void ZQCompressContentView::settingButtonAction()
{
    closeSettingWindow();
    QWidget* father = window();
    auto* sheet = new ZQCompressSettingViewController(father);
    m_settingController = sheet;
    m_faterWindow = father;
    // Has to come before setModel below: chooseType replaces m_model, and the sheet would
    // otherwise edit a model the chooser no longer holds.
    chooseType(ZQCompressModelsType::custom);
    // The sheet edits the chooser's own model: Cancel keeps the edits without storing them.
    sheet->setModel(m_model);
    sheet->checkSettingWarnings();
    QPointer<ZQCompressContentView> self = this;
    sheet->cancelAction = [self](ZQCompressSettingViewController*) {
        if (self)
            self->closeSettingWindow();
    };
    sheet->doneAction = [self](ZQCompressSettingViewController*) {
        if (!self)
            return;
        self->closeSettingWindow();
        // The settings changed: Custom counts as chosen for the first time, so its estimate is
        // made again from the stored settings.
        self->m_flags.customButtonClickFlags = false;
        self->m_estimates.remove(ZQCompressModelsType::custom);
        // The flag is off here, so Custom is skipped; chooseType then builds a new model, sets the
        // flag again and reports firstChoice as true.
        self->updateUIFileLabelContent();
        self->chooseType(ZQCompressModelsType::custom);
    };
    if (!father || father == sheet || !ZQSheet::beginSheet(father, sheet, {}))
        sheet->open();
}

void ZQCompressContentView::closeSettingWindow()
{
    ZQCompressSettingViewController* sheet = m_settingController;
    if (!sheet)
        return;
    // Cleared first, so a nested call finds nothing left to close.
    m_settingController = nullptr;
    if (m_faterWindow && ZQSheet::sheetParent(sheet) == m_faterWindow)
        ZQSheet::endSheet(m_faterWindow, sheet);
    sheet->hide();
    // cancelAction and doneAction belong to the sheet and are still running when they get here;
    // deleting it at once would destroy them in the middle of the call.
    sheet->deleteLater();
}

void ZQCompressContentView::updateUILanguage()
{
    for (const Level& level : kLevels) {
        m_radios.value(level.type)->setText(appLocalizedString(QString::fromLatin1(level.title)));
        if (QLabel* sub = m_subLabels.value(level.type); sub && level.subtitle)
            sub->setText(appLocalizedString(QString::fromLatin1(level.subtitle)));
    }
    m_settingButton->setText(appLocalizedString(QStringLiteral("Settings")));
    m_customSettingButton->setText(m_settingButton->text());
    updateUIFileLabelContent();
    fitSettingButton();
}

void ZQCompressContentView::fitSettingButton()
{
    // The widest level name sets the first column; the button follows the custom size.
    int names = 0;
    for (const QRadioButton* radio : std::as_const(m_radios))
        names = std::max(names, radio->sizeHint().width());
    // Room for the widest name, the button and the custom size, plus 18 pixels. With 120 + 70 + 90
    // + 18 = 298, a width of 280 brings in the spare button below, while exactly 298 still fits.
    const int needed = names + m_settingButton->sizeHint().width()
                       + m_sizeLabels.value(ZQCompressModelsType::custom)->sizeHint().width() + 18;
    const bool narrow = needed > width();
    m_settingButton->setVisible(!narrow);
    m_customSettingButton->setVisible(narrow);
}

void ZQCompressContentView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQCompressContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitSettingButton();
}
