/*
 * Keeps the two blocks that login pages share, one for the left side and one with the other
 * sign-in providers, each made on first use and left for a page to place. setupUI gives them
 * fonts, colours and pictures when the view loads, and updateUILanguage fills in the texts. A
 * provider click arrives as a number, goes to one of three actions and leaves through
 * thirdLoginBlock, so the sign-in itself is up to whoever sets that block.
 */
#include "members/login/ZQLoginBaseViewController.h"

#include "members/login/ZQLoginLeftView.h"
#include "members/login/ZQOtherLoginView.h"
#include "platform/MainQueue.h"
#include "shell/AppLocalizedString.h"
#include "tools/ZQColorText.h"
#include "widgets/ZQAppFonts.h"

#include "theme/ComponentLibrary.h"

#include <QFontMetricsF>
#include <QLabel>

namespace {

void setLabelLook(QLabel* label, const QFont& font, const QColor& color)
{
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

// On the GUI thread at once; from another thread, queued there.
template <typename Work>
void onMainThread(Work work)
{
    // Queued work can run after the controller is gone, so the callers capture a weak pointer and
    // test it first.
    if (orlo::MainQueue::isMainThread())
        work();
    else
        orlo::MainQueue::async(work);
}

}  // namespace

ZQLoginBaseViewController::ZQLoginBaseViewController(QObject* parent) : ZQNBaseViewController(parent) {}

// Deletes just the blocks without a parent; a placed one belongs to its parent widget, which
// deletes it.
ZQLoginBaseViewController::~ZQLoginBaseViewController()
{
    // Blocks a page never placed belong to nobody else.
    for (QWidget* block : {static_cast<QWidget*>(m_leftView.data()), static_cast<QWidget*>(m_otherLoginView.data())})
        if (block && !block->parent())
            delete block;
}

// The block starts without a parent, so a page has to place it or the destructor frees it.
ZQLoginLeftView* ZQLoginBaseViewController::leftView()
{
    if (!m_leftView)
        m_leftView = new ZQLoginLeftView;
    return m_leftView;
}

// The click handler is set once, together with the block. It holds the controller weakly, because
// a block placed on a page may live longer than the controller.
ZQOtherLoginView* ZQLoginBaseViewController::otherLoginView()
{
    if (!m_otherLoginView) {
        m_otherLoginView = new ZQOtherLoginView;
        QPointer<ZQLoginBaseViewController> weak = this;
        m_otherLoginView->itemClick = [weak](int provider, const QVariantList&) {
            if (!weak)
                return;
            if (provider == 1)
                weak->gooleLoginAction();
            else if (provider == 2)
                weak->appleLoginAction();
            else if (provider == 3)
                weak->microLoginAction();
        };
    }
    return m_otherLoginView;
}

void ZQLoginBaseViewController::viewDidLoad()
{
    ZQNBaseViewController::viewDidLoad();
    setupUI();
}

void ZQLoginBaseViewController::setupUI()
{
    ZQLoginLeftView* left = leftView();
    const QColor navy = ZQColorText::zq_color(QStringLiteral("#001B6B"));
    setLabelLook(left->titleLabel, ZQAppFonts::SFProTextBoldFont(20), navy);
    ZQLoginLeftAdminConsoleView* console = left->adminConsoleView;
    setLabelLook(console->titleLabel, ZQAppFonts::SFProTextRegularFont(13), Qt::white);
    console->backGroundIv->setPixmap(zqLoginImage(QStringLiteral("ZQImageNameLoginLeftAdminConsoleBg")));
    const std::pair<ZQLoginLeftAdminConsoleItemView*, const char*> items[] = {
        {console->itemView1, "ZQImageNameLoginLeftAdminConsoleIcon"},
        {console->itemView2, "ZQImageNameLoginLeftTeamIcon"},
        {console->itemView3, "ZQImageNameLoginLeftLicenseIcon"},
        {console->itemView4, "ZQImageNameLoginLeftDeviceIcon"},
    };
    for (const auto& [item, image] : items) {
        item->iconIv->setPixmap(zqLoginImage(QString::fromLatin1(image)));
        setLabelLook(item->titleLabel, ZQAppFonts::SFProTextRegularFont(13), navy);
    }
    // The header's colour is the theme's at set-up; it stays when the appearance changes.
    setLabelLook(otherLoginView()->headerV->titleLabel, ZQAppFonts::SFProTextRegularFont(13),
                 ComponentLibrary::shared()->getComponentColorFromKey(QStringLiteral("colorText/3")));
}

void ZQLoginBaseViewController::updateUILanguage()
{
    QPointer<ZQLoginBaseViewController> weak = this;
    onMainThread([weak] {
        if (!weak)
            return;
        ZQLoginLeftAdminConsoleView* console = weak->leftView()->adminConsoleView;
        const QString title = appLocalizedString(QStringLiteral("Admin Console"));
        console->titleLabel->setText(title);
        // The width is measured with the same font that setupUI gives this label; a change to one
        // needs the same change to the other.
        console->updateTitleWidth(QFontMetricsF(ZQAppFonts::SFProTextRegularFont(13)).horizontalAdvance(title));
        console->itemView1->setTitle(appLocalizedString(QStringLiteral("Member Management")));
        console->itemView2->setTitle(appLocalizedString(QStringLiteral("Team Management")));
        console->itemView3->setTitle(appLocalizedString(QStringLiteral("License Management")));
        console->itemView4->setTitle(appLocalizedString(QStringLiteral("Device Management")));
        ZQOtherLoginHeaderView* header = weak->otherLoginView()->headerV;
        header->titleLabel->setText(appLocalizedString(QStringLiteral("or")));
        header->layoutParts();
    });
}

void ZQLoginBaseViewController::updateUIThemeColor()
{
    QPointer<ZQLoginBaseViewController> weak = this;
    onMainThread([weak] {
        if (weak)
            weak->leftView();
    });
}

// The block is read at each click, so it can be set after the view is built; while it is empty a
// click has no effect.
void ZQLoginBaseViewController::gooleLoginAction()
{
    if (thirdLoginBlock)
        thirdLoginBlock(thirdLoginType::google);
}

void ZQLoginBaseViewController::appleLoginAction()
{
    if (thirdLoginBlock)
        thirdLoginBlock(thirdLoginType::apple);
}

void ZQLoginBaseViewController::microLoginAction()
{
    if (thirdLoginBlock)
        thirdLoginBlock(thirdLoginType::microsoft);
}

// Puts the highlight in place of each %@ and makes its first occurrence bold. For "Agree to %@"
// and "Terms" the position is 9, so the bold part covers 9 to 13 and the rest starts at 14.
QString ZQLoginBaseViewController::makeAgreementText(const QString& format, const QString& highlight)
{
    QString text = format;
    text.replace(QStringLiteral("%@"), highlight);
    // An empty highlight would be found at 0 and give an empty bold part, so it counts as not
    // found.
    const qsizetype at = highlight.isEmpty() ? -1 : text.indexOf(highlight);
    // Each piece is escaped by itself, so signs such as & in a translation show as text while the
    // bold tags still work.
    QString html = at < 0 ? text.toHtmlEscaped()
                          : text.left(at).toHtmlEscaped() + QStringLiteral("<b>") + highlight.toHtmlEscaped()
                                + QStringLiteral("</b>") + text.mid(at + highlight.size()).toHtmlEscaped();
    return QStringLiteral("<span style=\"color:#011C55; font-size:13px;\">%1</span>").arg(html);
}
