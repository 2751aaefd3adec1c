/*
 * Shows a file's name and size with a choice of compression levels, and passes the user's choices
 * to its owner through callbacks. The content view holds the model and the chosen level; this
 * widget forwards to it and keeps only the document URL. Setting a URL restores the last used
 * level and queues one compressSelectAction for it, while later choices arrive through
 * selectTypeAction. The level is stored only when Compress is pressed, so trying levels or
 * cancelling does not change what the next window starts with.
 */
#include "compress/ZQCompressView.h"

#include "shell/ZQAppStringsAndEvents.h"

#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

ZQCompressView::ZQCompressView(QWidget* parent)
    : QWidget(parent)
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
    m_contentView = new ZQCompressContentView(this);
    m_contentView->setIsShowCompressSize(true);
    layout->addWidget(m_contentView);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancelButton = new QPushButton(this);
    m_compressButton = new QPushButton(this);
    // Keeps Cancel from becoming the default button if the view is placed in a dialog, where
    // Return belongs to Compress.
    m_cancelButton->setAutoDefault(false);
    // Return presses it, also from a field (the window is no dialog with a default button).
    m_compressButton->setShortcut(QKeySequence(Qt::Key_Return));
    m_cancelButton->setShortcut(QKeySequence(Qt::Key_Escape));
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_compressButton);
    layout->addLayout(buttons);

    // The callback is looked up at each choice, so the owner may set or replace it after
    // construction. A choice without a model is not passed on.
    m_contentView->selectTypeAction = [this](const std::shared_ptr<ZQCompressSettingModel>& model, bool firstChoice) {
        if (compressSelectAction && model)
            compressSelectAction(this, *model, firstChoice);
    };
    connect(m_compressButton, &QPushButton::clicked, this, &ZQCompressView::compressButtonAction);
    connect(m_cancelButton, &QPushButton::clicked, this, &ZQCompressView::cancelButtonAction);
    updateUILanguage();
}

// Sets only the translated texts; the name and size labels come from the file and are filled in
// reloadData.
void ZQCompressView::updateUILanguage()
{
    m_compressTitleLabel->setText(appLocalizedString(QStringLiteral("Compress")));
    m_modesLabel->setText(appLocalizedString(QStringLiteral("Compression Options")));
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
    // The level last used is chosen again, as a first choice: its trial starts once this has
    // returned.
    const ZQCompressModelsType saved = ZQCompressSettingModel::savedModelsType();
    // Building the model applies the level's preset, and for the custom level reads the stored
    // custom settings. A fresh object is made on each reload, so edits to the previous one are not
    // carried over.
    m_contentView->setModel(std::make_shared<ZQCompressSettingModel>(saved));
    m_contentView->setOriginalFilePath(m_documentURL);
    m_contentView->markChosen(saved);
    QPointer<ZQCompressView> self = this;
    // A zero timer fires on a later turn of the event loop, so an owner that sets
    // compressSelectAction right after setDocumentURL is still called. Each reload queues its own
    // call.
    QTimer::singleShot(0, this, [self, saved] {
        if (!self || !self->compressSelectAction)
            return;
        // Reads the model when the timer fires, not when it was queued, so a model replaced in
        // between is the one reported.
        self->compressSelectAction(self, self->model(), false);
    });
    // With no URL or no file on disk the labels keep their text, but the level has been restored
    // and the call above is already queued.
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
    m_contentView->chooseType(level);
}

// Asked of the content view each time, so there is no second copy of the choice to keep in step.
ZQCompressModelsType ZQCompressView::selectedLevel() const
{
    return m_contentView->selectedType();
}

void ZQCompressView::setEstimatedSize(ZQCompressModelsType level, std::optional<int64_t> bytes)
{
    m_contentView->setEstimatedSize(level, bytes);
}

void ZQCompressView::compressButtonAction()
{
    // Without an action the press does nothing, and the level is not remembered either.
    if (!compressAction)
        return;
    // Stored before the callback, so the choice is kept whatever the owner does next, such as
    // closing this window.
    ZQCompressSettingModel::saveModelsType(selectedLevel());
    compressAction(this, model());
}

void ZQCompressView::cancelButtonAction()
{
    if (cancelAction)
        cancelAction(this);
}
