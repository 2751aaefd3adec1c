/*
 * Shows the "What's New" guide: a window holding a page with a list of features on the left and
 * the chosen feature's picture and text on the right. The window controller builds the page in
 * setType, shows an empty window and, one event-loop turn later, resizes it around the page.
 * Within the multi-feature page, currentNameKEY is the single record of what is selected. Name
 * clicks and the arrows change that key and then refresh through updateSelection and
 * updateContent, so both must follow any change to it.
 */
#include "userfeedback/ZQFunctionGuide.h"

#include "userfeedback/ZQGuideImages.h"

#include "shell/AppLocalizedString.h"
#include "tools/ZQAppearance.h"
#include "tools/ZQTools.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QUrl>

namespace {

using ZQGuideLook::namedFont;
using ZQGuideLook::setTextColor;

// Keeps the alpha, which a style sheet reads from the first two digits: white at 0.2 gives
// "#33ffffff".
QString rgb(const QColor& color) { return color.name(QColor::HexArgb); }

// The rule is bound to the object name so that child widgets do not inherit the background. The
// view therefore needs a name before this is called, and any style sheet it had is replaced. Plain
// QWidgets paint such a background only with WA_StyledBackground set.
void fillView(QWidget* view, const QColor& color, int radius = 0)
{
    view->setAttribute(Qt::WA_StyledBackground, true);
    view->setStyleSheet(QStringLiteral("#%1 { background: %2; border-radius: %3px; }")
                            .arg(view->objectName(), rgb(color), QString::number(radius)));
}

QWidget* namedView(QWidget* parent, const char* name)
{
    auto* view = new QWidget(parent);
    view->setObjectName(QString::fromLatin1(name));
    return view;
}

QIcon iconNamed(const char* name) { return QIcon(QPixmap::fromImage(ZQGuideImages::named(QString::fromLatin1(name)))); }

}  // namespace

// --- name item ---

ZQFunctionGuideNameItemView::ZQFunctionGuideNameItemView(QWidget* parent) : QWidget(parent)
{
    // Created first so that it lies beneath the icon and the name.
    contendView = namedView(this, "contendView");
    iconImg = new QLabel(this);
    iconImg->setScaledContents(true);
    nameLabel = new QLabel(this);
    setupUI();
}

void ZQFunctionGuideNameItemView::setupUI()
{
    nameLabel->setFont(namedFont(QStringLiteral("SFProText-Semibold"), 14));
    updateUI();
}

// Reads isSelected, so whoever changes that flag must call this afterwards. An unselected item
// gets the same tint at zero alpha, which leaves it without a visible background.
void ZQFunctionGuideNameItemView::updateUI()
{
    const bool dark = ZQAppearance::isDarkMode();
    setTextColor(nameLabel, dark ? QColor(200, 201, 204) : QColor(66, 70, 77));
    // The current feature stands on a light tint, so the list says which page is shown.
    QColor tint = ZQAppearance::ZQColor_Interactive_M0();
    tint.setAlphaF(isSelected ? 0.12f : 0.0f);
    fillView(contendView, tint, 4);
    iconImg->setPixmap(QPixmap::fromImage(ZQGuideImages::named(QStringLiteral("whatNewItemNormal"))));
}

// The map keeps the untranslated name and the lookup happens here, so setting the same map again
// after a change of language renews the label. Without a "name" entry the old text stays.
void ZQFunctionGuideNameItemView::setInfoDict(QMap<QString, QString> info)
{
    m_infoDict = std::move(info);
    const auto name = m_infoDict.constFind(QStringLiteral("name"));
    if (name != m_infoDict.constEnd())
        nameLabel->setText(appLocalizedString(*name));
}

// The handler runs inside this item's own mouse press, so it must not delete the item, as
// rebuilding the name list would.
void ZQFunctionGuideNameItemView::clickAction()
{
    if (clickHandle)
        clickHandle(this);
}

void ZQFunctionGuideNameItemView::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        clickAction();
}

// At a width of 200 the tint runs from 8 to 192 and the name from 40 to 192, so their right edges
// meet. The lower bound of 0 keeps a very narrow item from getting a negative width.
void ZQFunctionGuideNameItemView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    contendView->setGeometry(rect().adjusted(8, 2, -8, -2));
    iconImg->setGeometry(16, (height() - 16) / 2, 16, 16);
    nameLabel->setGeometry(40, 0, std::max(0, width() - 48), height());
}

// --- multi-feature page ---

ZQFunctionGuideMultiController::ZQFunctionGuideMultiController(QWidget* parent) : ZQWindowContentBaseView(parent) {}

// Each page is a map of strings. "key" identifies it for the selection, while "name" and
// "infoTitle" are stored untranslated and looked up when shown. The AI description is put together
// from four separately translated lines.
QList<ZQFunctionGuideMultiController::Page> ZQFunctionGuideMultiController::defaultPages()
{
    const QStringList aiLines = {
        QStringLiteral("• AI Summarize with a deep understanding of document"),
        QStringLiteral("• AI Translate your document without leaving a PDF"),
        QStringLiteral("• Check grammar, fix spelling errors to ensure a professional file"),
        QStringLiteral("• Rewrite your PDF to enhance style and polish content")};
    QStringList aiText;
    for (const QString& line : aiLines)
        aiText << appLocalizedString(line);
    return {
        {{QStringLiteral("name"), QStringLiteral("Measuring Tools")},
         {QStringLiteral("key"), MeasureInfoKey},
         {QStringLiteral("infoTitle"), QStringLiteral("Easily Annotate Dimensional Data on PDFs")},
         {QStringLiteral("imageName"), QStringLiteral("ZQImageNameWhatNewMeasure")},
         {QStringLiteral("description"),
          appLocalizedString(QStringLiteral(
              "The measuring tool allows users to measure distance, perimeter, area and angle accurately, making it an "
              "ideal solution for the construction industry to annotate dimensional data on PDFs."))}},
        {{QStringLiteral("name"), QStringLiteral("AI Tools")},
         {QStringLiteral("key"), AIInfoKey},
         {QStringLiteral("infoTitle"), QStringLiteral("Experience the Power of PDF AI Tools")},
         {QStringLiteral("imageName"), QStringLiteral("whatNew_AIGuide")},
         {QStringLiteral("description"), aiText.join(QLatin1Char('\n'))}}};
}

// Creates the widgets at fixed positions; the other methods use them without null checks, so this
// has to run first. The 720 wide page splits into a 200 wide name column and a 520 wide
// description, where margins of 24 leave 472 for picture and text.
void ZQFunctionGuideMultiController::initContentView()
{
    setFixedSize(720, 460);
    contendView = namedView(this, "contendView");
    contendView->setGeometry(rect());
    titleInfoView = namedView(contendView, "titleInfoView");
    titleInfoView->setGeometry(0, 0, 200, height());
    titleLabel = new QLabel(titleInfoView);
    titleLabel->setGeometry(16, 20, 176, 32);
    typeNameView = namedView(titleInfoView, "typeNameView");
    descriptionBGView = namedView(contendView, "descriptionBGView");
    descriptionBGView->setGeometry(200, 0, width() - 200, height());
    iconImage = new QLabel(descriptionBGView);
    iconImage->setScaledContents(true);
    iconImage->setAlignment(Qt::AlignCenter);
    iconImage->setGeometry(24, 24, 472, 240);
    // Made after the picture so that they lie on top of it: the picture spans 24 to 496, and the
    // arrows stand at its two edges, 24 to 52 and 468 to 496.
    previousButton = new QPushButton(descriptionBGView);
    nextButton = new QPushButton(descriptionBGView);
    for (QPushButton* arrow : {previousButton, nextButton}) {
        arrow->setFlat(true);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setIconSize(QSize(24, 24));
        arrow->setCursor(Qt::PointingHandCursor);
    }
    previousButton->setGeometry(24, 132, 28, 28);
    nextButton->setGeometry(468, 132, 28, 28);
    desLabel = new QLabel(descriptionBGView);
    desLabel->setGeometry(24, 280, 472, 24);
    desSubLabel = new QLabel(descriptionBGView);
    desSubLabel->setWordWrap(true);
    desSubLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    desSubLabel->setGeometry(24, 310, 472, 88);
    getStartBox = namedView(descriptionBGView, "getStartBox");
    getStartBox->setGeometry(24, 408, 160, 36);
    getStartLabel = new QLabel(getStartBox);
    getStartLabel->setAlignment(Qt::AlignCenter);
    getStartLabel->setGeometry(getStartBox->rect());
    // Lies over the label and the coloured box and has no text of its own; it takes the clicks and
    // draws the hover shade.
    getStartButton = new QPushButton(getStartBox);
    getStartButton->setObjectName(QStringLiteral("getStartButton"));
    getStartButton->setFlat(true);
    getStartButton->setGeometry(getStartBox->rect());
    getStartButton->setCursor(Qt::PointingHandCursor);
    learnButton = new QPushButton(descriptionBGView);
    learnButton->setObjectName(QStringLiteral("learnButton"));
    learnButton->setFlat(true);
    learnButton->setCursor(Qt::PointingHandCursor);
    learnButton->setGeometry(200, 408, 120, 36);
    connect(getStartButton, &QPushButton::clicked, this, [this] { getStartAction(); });
    connect(learnButton, &QPushButton::clicked, this, [this] { learnMoreAction(); });
    connect(previousButton, &QPushButton::clicked, this, [this] { previousAction(); });
    connect(nextButton, &QPushButton::clicked, this, [this] { nextAction(); });
}

void ZQFunctionGuideMultiController::setup()
{
    namesArr = defaultPages();
    currentNameKEY = namesArr.isEmpty() ? QString() : namesArr.first().value(QStringLiteral("key"));
    buildNameList();
    previousButton->setIcon(iconNamed("ZQImageNameGuidePreviousIcon"));
    nextButton->setIcon(iconNamed("ZQImageNameGuideNextIcon"));
    titleLabel->setFont(namedFont(QStringLiteral("SFProText-Heavy"), 20));
    for (QWidget* view : {static_cast<QWidget*>(getStartLabel), static_cast<QWidget*>(learnButton),
                          static_cast<QWidget*>(desLabel)})
        view->setFont(namedFont(QStringLiteral("SFProText-Semibold"), 14));
    desSubLabel->setFont(namedFont(QStringLiteral("SFProText-Regular"), 14));
    ZQWindowContentBaseView::setup();
    // Set after the base setup, so that a call of updateUIThemeColor during it still colours the
    // page at once instead of after the delay.
    m_loaded = true;
}

// Selects the first of the new pages. With an empty list the key becomes empty, the names and
// arrows disappear, and the description keeps its last content because updateContent finds no
// page.
void ZQFunctionGuideMultiController::setPages(QList<Page> pages)
{
    namesArr = std::move(pages);
    currentNameKEY = namesArr.isEmpty() ? QString() : namesArr.first().value(QStringLiteral("key"));
    buildNameList();
}

// The children of typeNameView are themselves the list, so there is no second record to keep in
// step.
QList<ZQFunctionGuideNameItemView*> ZQFunctionGuideMultiController::nameItems() const
{
    return typeNameView->findChildren<ZQFunctionGuideNameItemView*>(QString(), Qt::FindDirectChildrenOnly);
}

void ZQFunctionGuideMultiController::buildNameList()
{
    // Deleted at once rather than with deleteLater, since nameItems would otherwise still find the
    // old items when the selection is updated below. For that reason this must not be called from
    // an item's click.
    qDeleteAll(nameItems());
    const int count = int(namesArr.size());
    nameHeightConst = kNameHeight * count;
    typeNameView->setGeometry(0, 72, titleInfoView->width(), nameHeightConst);
    for (int i = 0; i < count; ++i) {
        auto* item = new ZQFunctionGuideNameItemView(typeNameView);
        // Counted from the top: the first page's name stands first.
        item->setGeometry(0, kNameHeight * i, typeNameView->width(), kNameHeight);
        item->setInfoDict(namesArr[i]);
        // The name's click handler takes the key from the clicked item's map rather than its
        // position.
        item->clickHandle = [self = QPointer<ZQFunctionGuideMultiController>(this)](ZQFunctionGuideNameItemView* sender) {
            if (!self)
                return;
            self->currentNameKEY = sender->infoDict().value(QStringLiteral("key"));
            self->updateSelection();
            self->updateContent();
        };
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        item->show();
    }
    previousButton->setHidden(count < 2);
    nextButton->setHidden(count < 2);
    updateSelection();
    updateContent();
}

// Returns the first page with the current key, or -1 when there is none. Keys must be unique: if
// pages 0 and 1 shared one, moving on from page 0 would find page 0 again.
int ZQFunctionGuideMultiController::currentIndex() const
{
    for (int i = 0; i < namesArr.size(); ++i)
        if (namesArr[i].value(QStringLiteral("key")) == currentNameKEY)
            return i;
    return -1;
}

// Marks the item whose key matches and clears the others. The feedback button shows for the AI
// page and hides for the measuring page; a page with another key leaves it as it was.
void ZQFunctionGuideMultiController::updateSelection()
{
    for (ZQFunctionGuideNameItemView* item : nameItems()) {
        item->isSelected = item->infoDict().value(QStringLiteral("key")) == currentNameKEY;
        item->updateUI();
    }
    if (currentNameKEY == AIInfoKey)
        learnButton->show();
    else if (currentNameKEY == MeasureInfoKey)
        learnButton->hide();
}

// Both arrows are enabled first and then switched off at the ends. With two pages, index 0
// disables the left arrow and index 1 the right one; a single page disables both. If the key
// matches no page, the texts and picture stay unchanged.
void ZQFunctionGuideMultiController::updateContent()
{
    previousButton->setEnabled(true);
    nextButton->setEnabled(true);
    const int index = currentIndex();
    if (index < 0)
        return;
    const Page& page = namesArr[index];
    desLabel->setText(appLocalizedString(page.value(QStringLiteral("infoTitle"))));
    desSubLabel->setText(appLocalizedString(page.value(QStringLiteral("description"))));
    iconImage->setPixmap(QPixmap::fromImage(ZQGuideImages::named(page.value(QStringLiteral("imageName")))));
    if (index == 0)
        previousButton->setEnabled(false);
    if (index == namesArr.size() - 1)
        nextButton->setEnabled(false);
}

// An index outside the list keeps the current page and merely refreshes it; previousAction and
// nextAction pass -1 for that when there is nowhere to go.
void ZQFunctionGuideMultiController::setCurrent(int index)
{
    if (index >= 0 && index < namesArr.size())
        currentNameKEY = namesArr[index].value(QStringLiteral("key"));
    updateSelection();
    updateContent();
}

void ZQFunctionGuideMultiController::previousAction()
{
    const int index = currentIndex();
    setCurrent(index > 0 ? index - 1 : -1);
}

// With two pages, index 0 moves to 1, while at index 1 the test 1 + 1 < 2 fails and the page
// stays.
void ZQFunctionGuideMultiController::nextAction()
{
    const int index = currentIndex();
    setCurrent(index >= 0 && index + 1 < namesArr.size() ? index + 1 : -1);
}

void ZQFunctionGuideMultiController::getStartAction()
{
    if (clickHandle)
        clickHandle();
}

// The address passes through the translation lookup, so a language can supply its own form.
void ZQFunctionGuideMultiController::learnMoreAction()
{
    ZQTools::openURLWithUrl(QUrl(appLocalizedString(kFeedbackFormAddress)));
}

void ZQFunctionGuideMultiController::updateUILanguage()
{
    titleLabel->setText(appLocalizedString(QStringLiteral("What‘s New")));
    getStartLabel->setText(appLocalizedString(QStringLiteral("Experience Now")));
    learnButton->setText(appLocalizedString(QStringLiteral("Feedback")));
    learnButton->setToolTip(learnButton->text());
    // Giving each item its own map again makes it look its name up in the new language; the
    // argument is taken by value, so it is copied before the item's map is replaced.
    for (ZQFunctionGuideNameItemView* item : nameItems())
        item->setInfoDict(item->infoDict());
    updateContent();
}

void ZQFunctionGuideMultiController::updateUIThemeColor()
{
    // The first colouring comes at once; a later change of appearance is followed 0.3 s later.
    if (!m_loaded) {
        applyColors();
        return;
    }
    // The appearance is read when the timer fires, so after several quick changes the last one
    // wins. Having the page as context drops the call if the page is deleted first.
    QTimer::singleShot(kThemeDelayMs, this, [this] { applyColors(); });
}

// Colours everything from the appearance at this moment. The start box is 36 high, so half its
// height, 18, rounds its ends fully; the hover shade over it uses the same radius to stay within
// that shape.
void ZQFunctionGuideMultiController::applyColors()
{
    const bool dark = ZQAppearance::isDarkMode();
    fillView(titleInfoView, dark ? QColor(14, 17, 20) : QColor(249, 249, 252));
    fillView(descriptionBGView, dark ? QColor(40, 40, 40) : QColor(Qt::white));
    setTextColor(titleLabel, dark ? QColor(Qt::white) : QColor(0, 33, 67));
    setTextColor(desLabel, dark ? QColor(Qt::white) : QColor(14, 17, 20));
    setTextColor(desSubLabel, dark ? QColor(200, 201, 204) : QColor(14, 17, 20));
    fillView(getStartBox, dark ? QColor(34, 122, 255) : QColor(73, 130, 230), getStartBox->height() / 2);
    setTextColor(getStartLabel, ZQAppearance::ZQColor_Layout_W0());
    QColor hover(Qt::white);
    hover.setAlphaF(0.2f);
    getStartButton->setStyleSheet(
        QStringLiteral("#getStartButton { background: transparent; border: none; border-radius: %1px; }"
                       "#getStartButton:hover { background: %2; }")
            .arg(QString::number(getStartBox->height() / 2), rgb(hover)));
    learnButton->setStyleSheet(QStringLiteral("#learnButton { background: transparent; border: none; color: %1; }"
                                              "#learnButton:hover { color: %2; }")
                                   .arg(rgb(ZQAppearance::ZQColor_Interactive_M0()),
                                        rgb(ZQAppearance::ZQColor_Interactive_M1())));
    for (ZQFunctionGuideNameItemView* item : nameItems())
        item->updateUI();
}

// --- single-feature page ---

ZQFunctionGuideSingleController::ZQFunctionGuideSingleController(QWidget* parent) : QWidget(parent)
{
    setFixedSize(480, 360);
}

// --- window ---

ZQFunctionGuideWindowController::ZQFunctionGuideWindowController() = default;

// A page that was never shown has no parent and would not go with the window, so the pages are
// deleted explicitly. Shown pages are children of the window's frame; deleting them first detaches
// them, and the pointers turn null by themselves, so nothing is deleted twice.
ZQFunctionGuideWindowController::~ZQFunctionGuideWindowController()
{
    delete m_multi.data();
    delete m_single.data();
    delete m_window.data();
}

// Uses one controller for the whole run. setType makes a fresh page at each call, so the guide
// opens at its first feature again, and it must come before showWindow, which relies on the stored
// type to find the page.
ZQFunctionGuideWindowController& ZQFunctionGuideWindowController::showAIToolsGuide()
{
    static ZQFunctionGuideWindowController* shared = new ZQFunctionGuideWindowController;
    shared->setType(int64_t(ZQGuideInfoType::functionGuideMulti));
    shared->showWindow();
    setDidShowFor(int64_t(ZQGuideInfoType::multiAIGuide));
    shared->window()->raise();
    shared->window()->activateWindow();
    return *shared;
}

// Builds the window and its frame at first use, and again if the window has been deleted, since
// m_window then reads as null. The title is translated at that moment.
QWidget* ZQFunctionGuideWindowController::window()
{
    if (!m_window) {
        auto* window = new QWidget(nullptr, Qt::Window);
        window->setWindowTitle(appLocalizedString(QStringLiteral("What‘s New")));
        window->resize(480, 360);
        m_box = new QFrame(window);
        m_box->setFrameShape(QFrame::NoFrame);
        m_box->setGeometry(window->rect());
        m_window = window;
    }
    return m_window;
}

// Replaces the page of the given type, even one now on screen, so it must not be called from that
// page's own handlers. Other values are just stored, and showPage then adds nothing to the window.
void ZQFunctionGuideWindowController::setType(int64_t type)
{
    m_type = type;
    if (ZQGuideInfoType(type) == ZQGuideInfoType::functionGuideMulti) {
        delete m_multi.data();
        m_multi = ZQWindowContentBaseView::create<ZQFunctionGuideMultiController>();
        // "Experience Now" closes the guide, whichever feature is shown.
        m_multi->clickHandle = [this] { close(); };
    } else if (ZQGuideInfoType(type) == ZQGuideInfoType::functionGuideSingle) {
        delete m_single.data();
        m_single = new ZQFunctionGuideSingleController;
    }
}

void ZQFunctionGuideWindowController::showWindow()
{
    QWidget* shown = window();
    shown->show();
    // Done after show and with the frame geometry, so that the title bar counts when the window is
    // centred in the screen's usable area.
    if (const QScreen* screen = shown->screen() ? shown->screen() : QGuiApplication::primaryScreen()) {
        QRect frame = shown->frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        shown->move(frame.topLeft());
    }
    // The page is put in once control is back in the event loop; the window as context cancels
    // this if it is deleted before then.
    QTimer::singleShot(0, shown, [this] { showPage(); });
}

void ZQFunctionGuideWindowController::showPage()
{
    QWidget* page = nullptr;
    if (ZQGuideInfoType(m_type) == ZQGuideInfoType::functionGuideMulti)
        page = m_multi;
    else if (ZQGuideInfoType(m_type) == ZQGuideInfoType::functionGuideSingle)
        page = m_single;
    if (!page)
        return;
    fitWindow(page);
}

// Takes a window at x 720 and 480 wide to a page 720 wide as x = 720 - 240 / 2 = 600, so the
// centre remains at 960.
void ZQFunctionGuideWindowController::fitWindow(QWidget* view)
{
    QWidget* shown = window();
    // The geometry without the frame, matching what setGeometry expects; using the outer frame
    // would shift the window by its title bar.
    const QRect frame = shown->geometry();
    const QSize size = view->size();
    // The top edge and the horizontal centre stay where they are.
    const QRect fitted(frame.x() - (size.width() - frame.width()) / 2, frame.y(), size.width(), size.height());
    shown->setGeometry(fitted);
    m_box->setGeometry(0, 0, size.width(), size.height());
    // Another page in the frame is hidden, not deleted, because the controller still holds it.
    for (QWidget* old : m_box->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (old != view)
            old->hide();
    // From here the frame owns the page. Changing a widget's parent hides it, which is why it is
    // shown again below.
    view->setParent(m_box);
    view->move(0, 0);
    view->show();
}

// Works on m_window directly, so closing a guide that was never opened does not build a window.
// Closing hides the window and keeps it for the next showing.
void ZQFunctionGuideWindowController::close()
{
    if (m_window)
        m_window->close();
}
