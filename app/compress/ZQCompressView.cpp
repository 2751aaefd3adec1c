#include "compress/ZQCompressView.h"

#include "shell/ZQAppStandIns.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
struct Level {
    ZQCompressModelsType type;
    const char* title;
};
constexpr Level kLevels[] = {
    {ZQCompressModelsType::hight, "High Quality"},
    {ZQCompressModelsType::medium, "Medium Quality"},
    {ZQCompressModelsType::low, "Low Quality"},
    {ZQCompressModelsType::custom, "Custom Settings"},
};
}  // namespace

QString ZQCompressView::fileSizeString(double bytes)
{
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

ZQCompressView::ZQCompressView(QWidget* parent)
    : QWidget(parent), m_model(std::make_unique<ZQCompressSettingModel>(ZQCompressModelsType::medium))
{
    setObjectName(QStringLiteral("ZQCompressView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 20);
    m_compressTitleLabel = new QLabel(this);
    QFont title = m_compressTitleLabel->font();
    title.setBold(true);
    m_compressTitleLabel->setFont(title);
    layout->addWidget(m_compressTitleLabel);
    m_titleLabel = new QLabel(this);
    m_sizeLabel = new QLabel(this);
    layout->addWidget(m_titleLabel);
    layout->addWidget(m_sizeLabel);
    m_modesLabel = new QLabel(this);
    layout->addWidget(m_modesLabel);
    auto* grid = new QGridLayout;
    m_group = new QButtonGroup(this);
    int row = 0;
    for (const Level& level : kLevels) {
        auto* button = new QRadioButton(this);
        auto* size = new QLabel(this);
        size->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_levels.insert(level.type, button);
        m_sizes.insert(level.type, size);
        m_group->addButton(button, int(level.type));
        grid->addWidget(button, row, 0);
        grid->addWidget(size, row, 1);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(this);
    m_compressButton = new QPushButton(this);
    m_cancelButton->setAutoDefault(false);
    // Return presses it, also from a field (the window is no dialog with a default button).
    m_compressButton->setShortcut(QKeySequence(Qt::Key_Return));
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_compressButton);
    layout->addLayout(buttons);

    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { selectLevel(ZQCompressModelsType(id)); });
    connect(m_compressButton, &QPushButton::clicked, this, &ZQCompressView::compressButtonAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQCompressView::cancelButtonAction);
    updateUILanguage();
}

void ZQCompressView::updateUILanguage()
{
    m_compressTitleLabel->setText(appLocalizedString(QStringLiteral("Compress")));
    m_modesLabel->setText(appLocalizedString(QStringLiteral("Compression Options")));
    for (const Level& level : kLevels)
        m_levels.value(level.type)->setText(appLocalizedString(QString::fromLatin1(level.title)));
    m_compressButton->setText(appLocalizedString(QStringLiteral("Compress")));
    m_cancelButton->setText(appLocalizedString(QStringLiteral("Cancel")));
}

void ZQCompressView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        updateUILanguage();
}

void ZQCompressView::setDocumentURL(const std::optional<QString>& url)
{
    m_documentURL = url;
    reloadData();
}

void ZQCompressView::reloadData()
{
    const ZQCompressModelsType saved = ZQCompressSettingModel::savedModelsType();
    m_model = std::make_unique<ZQCompressSettingModel>(saved);
    m_levels.value(saved)->setChecked(true);
    // The trial of the level starts once this has returned.
    QPointer<ZQCompressView> self = this;
    QTimer::singleShot(0, this, [self] {
        if (self && self->compressSelectAction)
            self->compressSelectAction(self, *self->m_model);
    });
    if (!m_documentURL)
        return;
    const QFileInfo file(*m_documentURL);
    if (!file.exists())
        return;
    m_sizeLabel->setText(fileSizeString(double(file.size())));
    m_titleLabel->setText(file.fileName());
}

void ZQCompressView::selectLevel(ZQCompressModelsType level)
{
    m_model = std::make_unique<ZQCompressSettingModel>(level);
    m_levels.value(level)->setChecked(true);
    if (compressSelectAction)
        compressSelectAction(this, *m_model);
}

ZQCompressModelsType ZQCompressView::selectedLevel() const
{
    const int id = m_group->checkedId();
    return id >= 0 && id <= 3 ? ZQCompressModelsType(id) : ZQCompressModelsType::medium;
}

void ZQCompressView::setEstimatedSize(ZQCompressModelsType level, std::optional<int64_t> bytes)
{
    if (QLabel* label = m_sizes.value(level))
        label->setText(bytes ? fileSizeString(double(*bytes)) : QString());
}

void ZQCompressView::compressButtonAction()
{
    if (!compressAction)
        return;
    ZQCompressSettingModel::saveModelsType(m_model->modelsType);
    compressAction(this, *m_model);
}

void ZQCompressView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
}
