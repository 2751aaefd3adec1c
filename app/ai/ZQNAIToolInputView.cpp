#include "ai/ZQNAIToolInputView.h"

#include "ai/AIChatView.h"

#include "widgets/CustomAlertView.h"

#include "shell/AppLocalizedString.h"
#include "shell/ZQServerConfig.h"
#include "tools/ZQAppearance.h"

#include "theme/ComponentLibrary.h"

#include "platform/MainQueue.h"

#include "account/NetworkChecker.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetricsF>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QJsonValue>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QTcpSocket>
#include <QTimer>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <QTextBoundaryFinder>

#include <limits>

namespace {

bool isPdf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(5) == "%PDF-";
}

// Connects to the host within the time limit; answers on the GUI thread.
void probeHost(QObject* context, const std::pair<QString, quint16>& target, std::function<void(bool)> done)
{
    auto* socket = new QTcpSocket(context);
    auto finished = std::make_shared<bool>(false);
    auto finish = [socket, finished, done](bool reachable) {
        if (*finished)
            return;
        *finished = true;
        socket->abort();
        socket->deleteLater();
        done(reachable);
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [finish] { finish(true); });
    QObject::connect(socket, &QTcpSocket::errorOccurred, socket, [finish] { finish(false); });
    QTimer::singleShot(ZQNAIToolInputView::kProbeTimeoutMs, socket, [finish] { finish(false); });
    socket->connectToHost(target.first, target.second);
}

}  // namespace

QStringList ZQNAIToolInputView::sourceLanguages()
{
    QStringList list = targetLanguages();
    list.prepend(QStringLiteral("Automatic"));
    return list;
}

QStringList ZQNAIToolInputView::targetLanguages()
{
    return {QStringLiteral("English"),    QStringLiteral("Simplified Chinese"), QStringLiteral("Traditional Chinese"),
            QStringLiteral("Japanese"),   QStringLiteral("Korean"),             QStringLiteral("French"),
            QStringLiteral("Spanish"),    QStringLiteral("Italian"),            QStringLiteral("German"),
            QStringLiteral("Portuguese"), QStringLiteral("Russian"),            QStringLiteral("Vietnamese"),
            QStringLiteral("Thai"),       QStringLiteral("Arabic"),             QStringLiteral("Greek"),
            QStringLiteral("Bulgarian"),  QStringLiteral("Finnish"),            QStringLiteral("Slovene"),
            QStringLiteral("Dutch"),      QStringLiteral("Czech"),              QStringLiteral("Swedish"),
            QStringLiteral("Polish"),     QStringLiteral("Danish"),             QStringLiteral("Romanian"),
            QStringLiteral("Hungarian")};
}

std::optional<std::pair<QString, quint16>> ZQNAIToolInputView::probeTarget()
{
    const QString value = ZQServerConfig::probeHost();
    if (value.isEmpty())
        return std::nullopt;
    // A host, an IPv4 address or a bracketed IPv6 one, with an optional port; nothing more.
    const QUrl url(QStringLiteral("//") + value, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || !url.path().isEmpty()
        || url.hasQuery() || url.hasFragment() || url.port() == 0)
        return std::nullopt;
    return std::pair{url.host(), url.port() > 0 ? quint16(url.port()) : kProbePort};
}

void ZQNAIToolInputView::checkNetwork(QObject* context, std::function<void(bool)> done)
{
    if (NetworkChecker::reachability() == std::optional<bool>(false)) {
        done(false);
        return;
    }
    const std::optional<std::pair<QString, quint16>> target = probeTarget();
    if (!target) {
        done(true);
        return;
    }
    probeHost(context, *target, std::move(done));
}

int ZQNAIToolInputView::textBoxHeight(const QString& text, const QFont& font, int width, int margin)
{
    const QFontMetricsF metrics(font);
    const qreal lineWidth = std::max(1, width - 2 * margin);
    qreal height = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        // Every paragraph takes a line, an empty one too.
        const QRectF bounds = metrics.boundingRect(QRectF(0, 0, lineWidth, std::numeric_limits<float>::max()),
                                                   Qt::TextWordWrap | Qt::TextWrapAnywhere,
                                                   paragraph.isEmpty() ? QStringLiteral(" ") : paragraph);
        height += std::max(bounds.height(), metrics.lineSpacing());
    }
    const int measured = int(std::ceil(height)) + 2 * margin;
    return std::clamp(measured, kMinTextHeight, kMaxTextHeight);
}

void ZQNAIToolInputView::refreshStringSize()
{
    // The frame and the document's margin around the text, as the text edit draws them.
    const int margin = m_text->frameWidth() + int(std::ceil(m_text->document()->documentMargin()));
    const int height = textBoxHeight(text(), m_text->font(), m_text->width(), margin);
    if (m_text->height() != height || m_text->maximumHeight() != height)
        m_text->setFixedHeight(height);
}

qsizetype ZQNAIToolInputView::characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

void ZQNAIToolInputView::limitText(QPlainTextEdit* edit)
{
    QString current = edit->toPlainText();
    if (current.size() <= kMaxCharacters)
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, current);
    qsizetype cut = 0;
    for (int counted = 0; counted < kMaxCharacters; ++counted) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return;
        cut = next;
    }
    if (cut >= current.size())
        return;
    current.truncate(cut);
    edit->setPlainText(current);
    edit->moveCursor(QTextCursor::End);
}

QString ZQNAIToolInputView::fileRefusal(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !isPdf(path))
        return appLocalizedString(QStringLiteral("Please choose a PDF file."));
    if (info.size() > kMaxFileBytes)
        return appLocalizedString(QStringLiteral("Please upload a file smaller than 10M."));
    return {};
}

ZQNAIToolInputView::ZQNAIToolInputView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aiToolInput"));
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);

    auto* header = new QHBoxLayout;
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("aiToolHeader"));
    m_header->setAttribute(Qt::WA_StyledBackground);
    m_header->setCursor(Qt::PointingHandCursor);
    m_header->installEventFilter(this);
    auto* tool = new QHBoxLayout(m_header);
    tool->setContentsMargins(6, 2, 6, 2);
    tool->setSpacing(4);
    m_icon = new QLabel(m_header);
    m_icon->setFixedSize(14, 14);
    m_title = new QLabel(m_header);
    m_arrow = new QLabel(QStringLiteral("▾"), m_header);
    for (QLabel* label : {m_icon, m_title, m_arrow}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        tool->addWidget(label);
    }
    header->addWidget(m_header);
    header->addStretch();
    m_textButton = new QPushButton(appLocalizedString(QStringLiteral("Text")), this);
    m_fileButton = new QPushButton(appLocalizedString(QStringLiteral("File")), this);
    for (QPushButton* button : {m_textButton, m_fileButton}) {
        button->setCheckable(true);
        button->setFlat(true);
        header->addWidget(button);
    }
    connect(m_textButton, &QPushButton::clicked, this, [this] { setTextMode(true); });
    connect(m_fileButton, &QPushButton::clicked, this, [this] { setTextMode(false); });
    column->addLayout(header);

    m_languageRow = new QWidget(this);
    auto* languages = new QHBoxLayout(m_languageRow);
    languages->setContentsMargins(0, 0, 0, 0);
    m_from = new QComboBox(m_languageRow);
    m_from->addItems(sourceLanguages());
    m_to = new QComboBox(m_languageRow);
    m_to->addItems(targetLanguages());
    languages->addWidget(m_from, 1);
    languages->addWidget(new QLabel(QStringLiteral("→"), m_languageRow));
    languages->addWidget(m_to, 1);
    column->addWidget(m_languageRow);

    m_fileCard = new QWidget(this);
    m_fileCard->setObjectName(QStringLiteral("aiFileCard"));
    m_fileCard->setAttribute(Qt::WA_StyledBackground);
    m_fileCard->installEventFilter(this);
    auto* card = new QHBoxLayout(m_fileCard);
    card->setContentsMargins(8, 6, 8, 6);
    auto* cardText = new QVBoxLayout;
    m_fileName = new QLabel(m_fileCard);
    m_fileFacts = new QLabel(m_fileCard);
    cardText->addWidget(m_fileName);
    cardText->addWidget(m_fileFacts);
    card->addLayout(cardText, 1);
    auto* remove = new QPushButton(QStringLiteral("×"), m_fileCard);
    remove->setFlat(true);
    remove->setToolTip(appLocalizedString(QStringLiteral("Remove")));
    connect(remove, &QPushButton::clicked, this, &ZQNAIToolInputView::clearFile);
    card->addWidget(remove);
    column->addWidget(m_fileCard);

    m_fileRow = new QWidget(this);
    auto* fileButtons = new QHBoxLayout(m_fileRow);
    fileButtons->setContentsMargins(0, 0, 0, 0);
    m_currentFile = new QPushButton(appLocalizedString(QStringLiteral("Current File")), m_fileRow);
    m_chooseFile = new QPushButton(appLocalizedString(QStringLiteral("Choose File...")), m_fileRow);
    fileButtons->addWidget(m_currentFile);
    fileButtons->addWidget(m_chooseFile);
    connect(m_currentFile, &QPushButton::clicked, this, [this] {
        if (chooseCurrentFileHandle)
            chooseCurrentFileHandle(this);
    });
    connect(m_chooseFile, &QPushButton::clicked, this, [this] {
        if (chooseFileHandle)
            chooseFileHandle(this);
    });
    column->addWidget(m_fileRow);

    m_text = new QPlainTextEdit(this);
    m_text->setPlaceholderText(appLocalizedString(QStringLiteral("Within 2000 characters.")));
    m_text->setFixedHeight(kMinTextHeight);
    m_text->installEventFilter(this);
    connect(m_text, &QPlainTextEdit::textChanged, this, &ZQNAIToolInputView::textDidChange);
    column->addWidget(m_text);

    m_tip = new QLabel(this);
    m_tip->setWordWrap(true);
    m_tip->hide();
    m_tipTimer.setSingleShot(true);
    connect(&m_tipTimer, &QTimer::timeout, m_tip, &QLabel::hide);
    column->addWidget(m_tip);

    auto* footer = new QHBoxLayout;
    m_counter = new QLabel(this);
    footer->addWidget(m_counter);
    footer->addStretch();
    m_send = new QPushButton(appLocalizedString(QStringLiteral("Send")), this);
    m_send->setDefault(true);
    connect(m_send, &QPushButton::clicked, this, &ZQNAIToolInputView::sendButtonClick);
    footer->addWidget(m_send);
    column->addLayout(footer);

    refreshUIs();
}

void ZQNAIToolInputView::setType(AIConfigType type)
{
    if (m_type == type)
        return;
    m_type = type;
    m_text->clear();
    refreshUIs();
}

QString ZQNAIToolInputView::text() const
{
    return m_text->toPlainText();
}

void ZQNAIToolInputView::setText(const QString& text)
{
    m_text->setPlainText(text);
}

bool ZQNAIToolInputView::takeFile(const QString& path)
{
    if (const QString refusal = fileRefusal(path); !refusal.isEmpty()) {
        showTip(refusal);
        return false;
    }
    m_tip->hide();
    m_filePath = path;
    refreshUIs();
    return true;
}

void ZQNAIToolInputView::clearFile()
{
    m_filePath.clear();
    refreshUIs();
}

void ZQNAIToolInputView::setTextMode(bool textMode)
{
    m_textMode = textMode;
    refreshUIs();
}

QString ZQNAIToolInputView::fromLanguage() const
{
    return m_from->currentText();
}

QString ZQNAIToolInputView::toLanguage() const
{
    return m_to->currentText();
}

void ZQNAIToolInputView::setLanguages(const QString& from, const QString& to)
{
    if (const int index = m_from->findText(from); index >= 0)
        m_from->setCurrentIndex(index);
    if (const int index = m_to->findText(to); index >= 0)
        m_to->setCurrentIndex(index);
}

AIToolInput ZQNAIToolInputView::input() const
{
    AIToolInput input;
    input.type = m_type;
    input.text = text();
    input.filePath = m_filePath;
    input.fromLanguage = fromLanguage();
    input.toLanguage = toLanguage();
    input.textMode = m_type != AIConfigType::translate || m_textMode;
    return input;
}

void ZQNAIToolInputView::textDidChange()
{
    if (m_cutting)
        return;
    m_cutting = true;
    limitText(m_text);
    m_cutting = false;
    refreshStringSize();
    refreshUIs();
}

void ZQNAIToolInputView::showTip(const QString& text)
{
    m_tip->setText(text);
    m_tip->show();
    m_tipTimer.start(kTipMs);
}

void ZQNAIToolInputView::refreshUIs()
{
    const bool usesFile = m_type == AIConfigType::summarize || (m_type == AIConfigType::translate && !m_textMode);
    const bool usesText = m_type != AIConfigType::none && !usesFile;
    m_textButton->setVisible(m_type == AIConfigType::translate);
    m_fileButton->setVisible(m_type == AIConfigType::translate);
    m_textButton->setChecked(m_textMode);
    m_fileButton->setChecked(!m_textMode);
    m_languageRow->setVisible(m_type == AIConfigType::translate);
    m_fileRow->setVisible(usesFile);
    m_fileCard->setVisible(usesFile && !m_filePath.isEmpty());
    m_text->setVisible(usesText);
    m_counter->setVisible(usesText);
    m_currentFile->setEnabled(!AIChatInfoManager::defaultManager().currentFilePath().isEmpty());
    if (!m_filePath.isEmpty()) {
        m_fileName->setText(QFileInfo(m_filePath).fileName());
        const std::optional<AIFileFacts> facts = aiFileFacts(m_filePath);
        m_fileFacts->setText(facts ? aiFileFactsText(*facts) : QString());
    }
    const qsizetype count = characterCount(text());
    m_counter->setText(QString::number(count) + QStringLiteral("/2000"));
    m_send->setEnabled(!m_checking && (usesFile ? !m_filePath.isEmpty() : count > 0 && usesText));
    refreshColors();
}

QColor ZQNAIToolInputView::headerColor(AIConfigType type)
{
    ComponentLibrary* library = ComponentLibrary::shared();
    switch (type) {
    case AIConfigType::summarize:
        return library->getComponentColorFromKey(QStringLiteral("colorAi/lakeBlue"));
    case AIConfigType::rewrite:
        return library->getComponentColorFromKey(QStringLiteral("colorAi/red"));
    case AIConfigType::proofread:
        return QColor(48, 145, 255);
    case AIConfigType::translate:
        return library->getComponentColorFromKey(QStringLiteral("colorAi/orange"));
    case AIConfigType::deepThink:
        return library->getComponentColorFromKey(QStringLiteral("colorAi/purple"));
    case AIConfigType::none:
        break;
    }
    return QColor(Qt::transparent);
}

QColor ZQNAIToolInputView::borderColor(AIConfigType type)
{
    if (type == AIConfigType::summarize || type == AIConfigType::none)
        return ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorBorder/3-default"));
    return headerColor(type);
}

void ZQNAIToolInputView::refreshColors()
{
    const bool dark = ZQAppearance::isDarkMode();
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    const bool chosen = m_type != AIConfigType::none;
    m_title->setText(chosen ? aiToolTitle(m_type) : appLocalizedString(QStringLiteral("Select the AI tool")));
    ComponentLibrary* library = ComponentLibrary::shared();
    const QColor white = library->getComponentColorFromKey(QStringLiteral("colorText/white1"));
    const QColor titleColour = chosen ? white : library->getComponentColorFromKey(QStringLiteral("colorText/1"));
    for (QLabel* label : {m_title, m_arrow}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, titleColour);
        label->setPalette(palette);
    }
    m_icon->setVisible(chosen);
    if (chosen) {
        // The tool's mark in white: a four-pointed spark.
        QPixmap mark(QSize(14, 14) * devicePixelRatioF());
        mark.setDevicePixelRatio(devicePixelRatioF());
        mark.fill(Qt::transparent);
        QPainter painter(&mark);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(white);
        painter.drawPolygon(QPolygonF({QPointF(7, 1), QPointF(8.5, 5.5), QPointF(13, 7), QPointF(8.5, 8.5), QPointF(7, 13),
                                       QPointF(5.5, 8.5), QPointF(1, 7), QPointF(5.5, 5.5)}));
        painter.end();
        m_icon->setPixmap(mark);
    }
    const QColor headerFill = chosen ? headerColor(m_type) : QColor(Qt::transparent);
    const bool full = characterCount(text()) >= kMaxCharacters;
    QPalette counter = m_counter->palette();
    counter.setColor(QPalette::WindowText, full ? (dark ? QColor(255, 107, 107) : QColor(222, 40, 40))
                                                : (dark ? QColor(255, 255, 255, 77) : QColor(0, 0, 0, 77)));
    m_counter->setPalette(counter);
    const QString border = borderColor(m_type).name(QColor::HexArgb);
    const QString fill = library->getComponentColorFromKey(QStringLiteral("colorBg/popup")).name(QColor::HexArgb);
    const QString sheet = QStringLiteral("#aiToolInput { border: 1px solid %1; border-radius: 8px; background: %2; }"
                                         "#aiToolHeader { border-radius: 4px; background: %4; }"
                                         "#aiFileCard { border-radius: 6px; background: %3; }")
                              .arg(border, fill,
                                   library->getComponentColorFromKey(QStringLiteral("colorAi/purple-light")).name(QColor::HexArgb),
                                   headerFill.name(QColor::HexArgb));
    if (styleSheet() != sheet)
        setStyleSheet(sheet);
    QPalette tip = m_tip->palette();
    tip.setColor(QPalette::WindowText, dark ? QColor(251, 166, 0) : QColor(180, 110, 0));
    m_tip->setPalette(tip);
}

bool ZQNAIToolInputView::eventFilter(QObject* watched, QEvent* event)
{
    // A new width wraps the text anew.
    if (watched == m_text && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->oldSize().width() != static_cast<QResizeEvent*>(event)->size().width())
        refreshStringSize();
    // Each layout of the card draws its gradient border anew, once the layout has settled.
    if (watched == m_fileCard && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        QTimer::singleShot(0, this, [this] { refreshFileBorder(); });
    if (watched == m_header && event->type() == QEvent::MouseButtonRelease && clickTypeHandle) {
        clickTypeHandle(this);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ZQNAIToolInputView::refreshFileBorder()
{
    const ComponentLibrary* library = ComponentLibrary::shared();
    const std::optional<QJsonValue> radius = library->getComponentValueFromKey(QStringLiteral("radius/m"));
    ZQViewFeedback::setDesignGradientBorder(
        m_fileCard,
        {library->getComponentColorFromKey(QStringLiteral("colorAi/gradient-orange")),
         library->getComponentColorFromKey(QStringLiteral("colorAi/gradient-purple"))},
        1, radius && radius->isDouble() ? radius->toDouble() : 8);
}

void ZQNAIToolInputView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ThemeChange || event->type() == QEvent::ApplicationPaletteChange)
        refreshColors();
}

void ZQNAIToolInputView::sendButtonClick()
{
    if (m_checking)
        return;
    m_checking = true;
    QPointer<ZQNAIToolInputView> view(this);
    checkNetwork(this, [view](bool reachable) {
        if (!view)
            return;
        view->m_checking = false;
        view->sendAfterCheck(reachable);
    });
    if (m_checking)
        refreshUIs();
}

void ZQNAIToolInputView::sendAfterCheck(bool reachable)
{
    if (!reachable) {
        AIChatView::showMessage(appLocalizedString(QStringLiteral("Please make sure your internet connection is available.")));
        refreshUIs();
        emit sendFinished(false);
        return;
    }
    if (sendHandle) {
        sendHandle(this);
        m_text->clear();
    }
    refreshUIs();
    emit sendFinished(sendHandle != nullptr);
}
