/*
 * Fills a side panel with two promoted lists, a row of small cards and a column of entries, and
 * with a card that offers to make the application the default PDF viewer. The lists come from an
 * installed provider or else from the advertisement data, and reloadData rebuilds them from
 * scratch before laying the panel out. It then starts a query for the default viewer, and the card
 * appears once the answer says it is needed. Such queries run on the thread pool and their answers
 * return to the GUI thread, with m_pendingQueries counting those still open. Pictures may also
 * arrive late, so their callbacks check that the control still exists.
 */
#include "home/ZQHomeRecommondView.h"

#include "home/ZQHomeTheme.h"
#include "cards/ComponentCSelector.h"
#include "cards/ComponentCSelectorProperty.h"
#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "feedback/ComponentMessage.h"
#include "inputs/ComponentDividerProperty.h"
#include "navigation/ComponentDivider.h"
#include "navigation/ComponentNavBarItem.h"
#include "platform/SettingsStore.h"
#include "preferences/SettingsManager.h"
#include "promotions/ZQAdvertisementImage.h"
#include "promotions/ZQAdvertisementManager.h"
#include "shell/AppLocalizedString.h"
#include "shell/ZQLaunchIdle.h"
#include "theme/ComponentLibrary.h"
#include "tools/ZQTools.h"
#include "widgets/CustomAlertView.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QPointer>
#include <QThreadPool>

#include <algorithm>

namespace {

// One provider serves all panels. While it is empty, reloadData uses promotionContent. Installing
// one does not refresh panels that already exist; they use it at their next reloadData.
std::function<std::optional<ZQHomeRecommondContent>()>& contentProvider()
{
    static std::function<std::optional<ZQHomeRecommondContent>()> provider;
    return provider;
}

// Runs `work` on the pool and hands its answer to `done` on the GUI thread while `owner` lives.
template <typename T>
void offGuiThread(QObject* owner, std::function<T()> work, std::function<void(T)> done)
{
    QPointer<QObject> alive = owner;
    // `work` runs on a pool thread and so must not touch widgets or the owner. `done` runs later
    // from the event loop, or not at all when the owner has gone, so nothing outside the owner may
    // depend on it being called.
    QThreadPool::globalInstance()->start([alive, work = std::move(work), done = std::move(done)] {
        const T answer = work();
        // The owner may go while the answer is on its way: it is asked after on the GUI thread
        // only, and the answer goes through the application object, which stays.
        QMetaObject::invokeMethod(qApp, [alive, done, answer] {
            if (alive)
                done(answer);
        }, Qt::QueuedConnection);
    });
}

void openLink(const QVariant& data)
{
    const QString link = data.toString();
    if (link.isEmpty())
        return;
    const QUrl url(link);
    // A bare host name parses as a valid relative URL, so validity alone is not enough; a link
    // without a scheme is dropped silently.
    if (url.isValid() && !url.scheme().isEmpty())
        ZQTools::openURLWithUrl(url);
}

}  // namespace

void ZQHomeRecommondView::setContentProvider(std::function<std::optional<ZQHomeRecommondContent>()> provider)
{
    contentProvider() = std::move(provider);
}

namespace {

std::optional<ZQHomeRecommondSection> sectionOf(const std::optional<ZQAdvertisementItem>& slot)
{
    // A missing slot and a slot without a content list both give no section. An empty list still
    // gives a section with a name, and reloadData tests for that case itself.
    if (!slot || !slot->content)
        return std::nullopt;
    ZQHomeRecommondSection section;
    section.name = ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(slot->name);
    for (const std::shared_ptr<ZQAdvertisementItemInfo>& entry : *slot->content) {
        if (!entry)
            continue;
        // The values are matched to the item's fields by position alone, so this order and the
        // order of the fields must change together. A missing version becomes an empty string.
        section.content.append({ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(entry->name),
                                ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(entry->tooltip),
                                ZQAdvertisementModelTransition::transitionLanguageWithLangeuage(entry->linkURL),
                                entry->version.value_or(QString()),
                                ZQAdvertisementModelTransition::transitionImagePathWithImage(entry->image, false),
                                ZQAdvertisementModelTransition::transitionImagePathWithImage(entry->image, true)});
    }
    return section;
}

// Loads the picture at `address` (at once when cached) into the control's property through
// `store`, and draws the control again when it arrives later.
template <typename Control, typename Store>
void loadPicture(Control* control, const QString& address, Store store)
{
    if (address.isEmpty())
        return;
    QPointer<Control> alive = control;
    // The callback serves a picture that comes later. It writes into the record the control has at
    // that time and redraws, since the caller finished long ago. A failed load, seen as a null
    // image, leaves the control as it is.
    const QImage now = ZQAdvertisementImage::imageWithURLWithUrl(QUrl(address), [alive, store](const QImage& image) {
        if (!alive || image.isNull())
            return;
        store(*alive->properties(), image);
        alive->reloadData();
    });
    // No redraw happens here, so the caller has to call reloadData after its last loadPicture. It
    // must also have called setProperties before, because the record is dereferenced.
    if (!now.isNull())
        store(*control->properties(), now);
}

}  // namespace

std::optional<ZQHomeRecommondContent> ZQHomeRecommondView::promotionContent()
{
    // The local shared pointer keeps the data alive while both sections are converted. Either
    // section may be absent without affecting the other.
    const std::shared_ptr<ZQAdvertisementInfo> info = ZQAdvertisementManager::manager().info;
    if (!info || !info->recommondContent)
        return std::nullopt;
    return ZQHomeRecommondContent{sectionOf(info->recommondContent->recommondContentPaxilo),
                                  sectionOf(info->recommondContent->recommondContentOther)};
}

ZQHomeRecommondView::ZQHomeRecommondView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ZQHomeRecommondView"));
    dividerView = new ComponentDivider(this);
    productsBGView = new QWidget(this);
    productsLabel = new QLabel(productsBGView);
    othersBGView = new QWidget(this);
    othersLabel = new QLabel(othersBGView);
    defaultInfoView = new QWidget(this);
    defaultInfoView->setObjectName(QStringLiteral("defaultInfoView"));
    defaultInfoLabel = new QLabel(defaultInfoView);
    defaultInfoLabel->setWordWrap(true);
    defaultInfoButton = new ComponentButton(defaultInfoView);
    defaultInfoButton->setObjectName(QStringLiteral("defaultInfoButton"));
    defaultInfoButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::secondary, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Set as Default")), std::nullopt, false, QString()));
    setupUI();
    // This also makes the first fill, since it ends in reloadData, so the child widgets must all
    // exist by now.
    updateUIThemeColor();
    m_hooks.observe(this, [this] { updateUIThemeColor(); }, [this] { updateUILanguage(); });
}

void ZQHomeRecommondView::setupUI()
{
    const QFont font = ComponentLibrary::shared()->getFontFromKey(QStringLiteral("mac/body-s-medium"));
    productsLabel->setFont(font);
    othersLabel->setFont(font);
    // The card stays hidden until a query has answered, so it does not flash up where the
    // application is already the default.
    defaultInfoView->hide();
    defaultInfoButton->setTarget(this, [this](ComponentButton*) { setDefaultAppAction(); });
}

void ZQHomeRecommondView::updateUILanguage()
{
    // setupUI hides the default-viewer card, and the query started by reloadData brings it back,
    // if still needed, with its text in the new language.
    setupUI();
    reloadData();
}

void ZQHomeRecommondView::updateUIThemeColor()
{
    setHomeLabelColor(productsLabel, "colorText/2");
    setHomeLabelColor(othersLabel, "colorText/2");
    reloadData();
}

void ZQHomeRecommondView::reloadData()
{
    // The old controls are deleted at once, not with deleteLater, because layoutParts counts the
    // direct children at the end of this call. With two old and two new entries it would otherwise
    // reserve 28 + 4 * 44 = 204 instead of 116.
    for (ComponentCSelector* card : productsBGView->findChildren<ComponentCSelector*>(Qt::FindDirectChildrenOnly))
        delete card;
    for (ComponentNavBarItem* item : othersBGView->findChildren<ComponentNavBarItem*>(Qt::FindDirectChildrenOnly))
        delete item;
    const std::optional<ZQHomeRecommondContent> content = contentProvider() ? contentProvider()() : promotionContent();
    productsBGView->hide();
    othersBGView->hide();
    // Without products the second list moves up to 24, where the products would be. With them it
    // starts at 100: their area runs from 24 to 84, and 16 are left free.
    othersTopConst = 24;
    if (content && content->products && !content->products->content.isEmpty()) {
        productsBGView->show();
        othersTopConst = 100;
        productsLabel->setText(content->products->name);
        int x = 0;
        for (const ZQHomeRecommondItem& item : content->products->content) {
            // A skipped item leaves no hole, because x moves on only for cards that are made. They
            // stand at 0, 73, 146 and so on, each 61 wide with a gap of 12.
            if (item.version == kSkippedVersion)
                continue;
            auto* card = new ComponentCSelector(productsBGView);
            card->setGeometry(x, 28, 61, 24);
            card->setBoxWidth(61);
            x += 73;
            // The record must be set before the two loadPicture calls write into it, and the
            // reloadData after them draws whichever pictures were already cached.
            card->setProperties(std::make_shared<ComponentCSelectorProperty>(ComponentSize::s, ComponentState::normal,
                                                                             true, std::nullopt, std::nullopt,
                                                                             std::nullopt, QString()));
            loadPicture(card, item.imageURL, [](ComponentCSelectorProperty& p, const QImage& i) { p.iconImage = i; });
            loadPicture(card, item.hoverImageURL, [](ComponentCSelectorProperty& p, const QImage& i) { p.icon_hov_Image = i; });
            card->setToolTip(item.tooltip);
            card->reloadData();
            card->customData = item.linkURL;
            card->setTarget(this, [this](ComponentCSelector* sender) { productsItemClick(sender); });
            card->show();
        }
    }
    if (content && content->others && !content->others->content.isEmpty()) {
        othersBGView->show();
        othersLabel->setText(content->others->name);
        // The entries start under the title at 28 and are 36 high with a gap of 8, so the second
        // is at 72. layoutParts computes the area's height from the same 28 and 44.
        int y = 28;
        for (const ZQHomeRecommondItem& entry : content->others->content) {
            auto* item = new ComponentNavBarItem(othersBGView);
            // The container may not have its final width yet; layoutParts below sets the width of
            // every entry again.
            item->setGeometry(0, y, othersBGView->width(), 36);
            item->setProperties(std::make_shared<ComponentNavbarItemProperty>(ComponentState::normal, entry.name,
                                                                              std::nullopt, std::nullopt,
                                                                              std::nullopt, false, false));
            loadPicture(item, entry.imageURL, [](ComponentNavbarItemProperty& p, const QImage& i) { p.iconImage = i; });
            loadPicture(item, entry.hoverImageURL, [](ComponentNavbarItemProperty& p, const QImage& i) { p.icon_hov_Image = i; });
            item->setToolTip(entry.tooltip);
            item->reloadData();
            item->customData = entry.linkURL;
            item->setTarget(this, [this](ComponentNavBarItem* sender) { othersItemClick(sender); });
            item->show();
            y += 44;
        }
    }
    layoutParts();
    reloadDefaultInfoView();
}

void ZQHomeRecommondView::reloadDefaultInfoView()
{
    // Counted before the wait for idle, so the query is pending from the moment it is asked for.
    // Each reloadData starts its own query, so several can be open at once, which is why this is a
    // counter and not a flag.
    ++m_pendingQueries;
    // The desktop's answer comes from xdg-mime, some dozens of processes: a launch that opens a
    // document asks once its first page is on the screen.
    ZQLaunchIdle::run(this, [this] {
        offGuiThread<bool>(this, [] { return ZQTools::isDefaultPDFReader(); }, [this](bool isDefault) {
            --m_pendingQueries;
            applyDefaultState(isDefault);
        });
    });
}

// Called on the GUI thread with a query's answer. If the card is needed, its style, texts and
// button record are made anew, so they follow the theme and language in force when the answer
// arrives.
void ZQHomeRecommondView::applyDefaultState(bool isDefault)
{
    if (isDefault) {
        defaultInfoView->hide();
        return;
    }
    ComponentLibrary* library = ComponentLibrary::shared();
    const std::optional<QJsonValue> radius = library->getComponentValueFromKey(QStringLiteral("radius/m"));
    // A radius that is missing or not a number falls back to 8.
    const qreal corner = radius && radius->isDouble() ? radius->toDouble() : 8;
    // The selector names the card itself, which keeps the border off the label and button inside
    // it. The colour is written with its alpha, so a translucent border stays translucent.
    defaultInfoView->setStyleSheet(QStringLiteral("#defaultInfoView { border: 1px solid %1; border-radius: %2px; }")
                                       .arg(homeTokenColor("colorPrimary/border2").name(QColor::HexArgb), QString::number(corner)));
    defaultInfoLabel->setText(appLocalizedString(QStringLiteral("Set as default PDF document viewer")));
    defaultInfoLabel->setFont(library->getFontFromKey(QStringLiteral("mac/body-s-medium")));
    setHomeLabelColor(defaultInfoLabel, "colorText/2");
    defaultInfoButton->setProperties(std::make_shared<ComponentButtonProperty>(
        componentButtonType::secondary, ComponentSize::xxs, ComponentState::normal, false, false, false, false,
        appLocalizedString(QStringLiteral("Set as Default")), std::nullopt, false, QString()));
    // The button takes the width its record worked out for the text, rounded up so that nothing is
    // cut, but at least 102: a width of 110.2 gives 111. Without propertyInfo it is 102.
    const qreal resolved = defaultInfoButton->properties()->propertyInfo ? defaultInfoButton->properties()->propertyInfo->viewWidth : 0;
    defaultInfoButton->setFixedSize(int(std::ceil(std::max<qreal>(102, resolved))), 24);
    defaultInfoView->show();
    // Must follow setFixedSize, because layoutParts uses the button's height to place it at the
    // card's foot.
    layoutParts();
}

void ZQHomeRecommondView::setDefaultAppAction()
{
    // The wish is set in memory at once, but it is written to the settings below only when the
    // system reports the change as made.
    SettingsManager::sharedInstance().defaultPDFViewer = true;
    // Both answers travel together because they can differ: the call may report success while
    // another viewer is still the default. The card and the message go by isDefault, the stored
    // setting by changed.
    struct Outcome {
        bool changed = false;
        bool isDefault = false;
    };
    ++m_pendingQueries;
    offGuiThread<Outcome>(
        this,
        [] {
            Outcome outcome;
            outcome.changed = ZQTools::setDefaultPDFReader(true);
            outcome.isDefault = ZQTools::isDefaultPDFReader();
            return outcome;
        },
        [this](Outcome outcome) {
            --m_pendingQueries;
            if (outcome.changed) {
                orlo::SettingsStore::standard().setValue(kDefaultViewerKey, SettingsManager::sharedInstance().defaultPDFViewer);
                orlo::SettingsStore::standard().synchronize();
            }
            applyDefaultState(outcome.isDefault);
            QWidget* content = window();
            if (outcome.isDefault && content)
                ZQNCustomAlertView::showComponentToast(ComponentMessageType::text,
                                                       appLocalizedString(QStringLiteral("Set successfully!")), content,
                                                       QPointF(content->width() / 2.0, content->height() / 2.0));
        });
}

// Puts all product cards back to normal, so none stays highlighted after its link was opened. With
// a null card it does just that.
void ZQHomeRecommondView::productsItemClick(ComponentCSelector* card)
{
    for (ComponentCSelector* each : productsBGView->findChildren<ComponentCSelector*>(Qt::FindDirectChildrenOnly)) {
        each->properties()->state = ComponentState::normal;
        each->reloadData();
    }
    if (card)
        openLink(card->customData);
}

void ZQHomeRecommondView::othersItemClick(ComponentNavBarItem* item)
{
    for (ComponentNavBarItem* each : othersBGView->findChildren<ComponentNavBarItem*>(Qt::FindDirectChildrenOnly)) {
        each->properties()->state = ComponentState::normal;
        each->reloadData();
    }
    if (item)
        openLink(item->customData);
}

void ZQHomeRecommondView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void ZQHomeRecommondView::layoutParts()
{
    const int width = this->width();
    dividerView->setGeometry(0, 0, width, 1);
    productsBGView->setGeometry(0, 24, width, 60);
    productsLabel->setGeometry(0, 0, width, 20);
    // The height follows the entries that exist, so this has to run after they are added or
    // removed. None gives 28, three give 28 + 3 * 44 = 160.
    const int othersCount = int(othersBGView->findChildren<ComponentNavBarItem*>(Qt::FindDirectChildrenOnly).size());
    othersBGView->setGeometry(0, othersTopConst, width, 28 + 44 * othersCount);
    othersLabel->setGeometry(0, 0, width, 20);
    for (ComponentNavBarItem* item : othersBGView->findChildren<ComponentNavBarItem*>(Qt::FindDirectChildrenOnly))
        item->resize(width, 36);
    // The default-viewer card sits at the panel's foot.
    const int cardHeight = 96;
    // At a panel height of 300 the card starts at 204. A panel lower than 96 keeps it at the top
    // instead of pushing it to a negative position.
    defaultInfoView->setGeometry(0, std::max(0, height() - cardHeight), width, cardHeight);
    defaultInfoLabel->setGeometry(12, 12, std::max(0, width - 24), 40);
    // With the button 24 high this gives 96 - 12 - 24 = 60. The label ends at 52, so 8 remain
    // between them.
    defaultInfoButton->move(12, cardHeight - 12 - defaultInfoButton->height());
}
