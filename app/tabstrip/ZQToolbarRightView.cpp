/*
 * Builds the controls once, then shows or hides the home tools and places everything by hand,
 * without a Qt layout. setHomeToolsShown fixes the view's width and relayout places the controls
 * from left to right inside it, so the two must add up the same distances. Clicks go to the
 * delegate, which is read when the click happens and may therefore be set or cleared after
 * construction.
 */
#include "tabstrip/ZQToolbarRightView.h"

#include "members/ZQAccountButton.h"
#include "shell/AppLocalizedString.h"
#include "tabstrip/HBTabStripView.h"
#include "widgets/ZQContainerViews.h"

#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

constexpr int kGap = 6;
constexpr int kButton = 26;
constexpr int kSearchWidth = 140;
constexpr int kSortWidth = 104;

}  // namespace

ZQToolbarRightView::ZQToolbarRightView(QWidget* parent)
    : QWidget(parent), m_userInfoButton(new ZQAccountButton(this))
{
    const auto toolButton = [this](const QString& text, const char* tip) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setToolTip(appLocalizedString(QString::fromLatin1(tip)));
        button->setAutoRaise(true);
        return button;
    };
    homeRefreshButton = toolButton(QStringLiteral("⟳"), "Refresh");
    homeUploadButton = toolButton(QStringLiteral("+"), "Add File");
    homeRightSearchField = new QLineEdit(this);
    homeRightSearchField->setObjectName(QStringLiteral("homeRightSearchField"));
    homeRightSearchField->setPlaceholderText(appLocalizedString(QStringLiteral("Search")));
    sortPopUpButton = new QComboBox(this);
    // The entries must stay in the order of SortOrder: index 0 is lastOpened, index 1 is byName.
    for (const char* entry : {"Last Opened", "Name"})
        sortPopUpButton->addItem(appLocalizedString(QString::fromLatin1(entry)));
    filterPopUpButton = new QComboBox(this);
    for (const char* entry : {"All Files", "PDF Files", "Other Files"})
        filterPopUpButton->addItem(appLocalizedString(QString::fromLatin1(entry)));
    pdfRightSegmentedBox = new ZQSegmentedBox(this);
    pdfRightSegmentedBox->hide();
    connect(m_userInfoButton, &ZQAccountButton::clicked, this, [this] { userInfoButtonAction(m_userInfoButton); });
    connect(homeRefreshButton, &QToolButton::clicked, this, [this] {
        if (delete_)
            delete_->homeRefreshButtonAction(homeRefreshButton);
    });
    connect(homeUploadButton, &QToolButton::clicked, this, [this] {
        if (delete_)
            delete_->homeUploadButtonAction(homeUploadButton);
    });
    // QComboBox emits activated when the user chooses an entry, even the current one, but not when
    // code changes the index, so setting the pop-up from code does not reach the delegate.
    connect(sortPopUpButton, &QComboBox::activated, this, [this] {
        if (delete_)
            delete_->homeMenuSortAction(sortPopUpButton);
    });
    connect(filterPopUpButton, &QComboBox::activated, this, [this] {
        if (delete_)
            delete_->homeMenuFilterAction(filterPopUpButton);
    });
    // Comes last because it touches all the tools made above; it also gives the view its first
    // size.
    setHomeToolsShown(false);
}

ZQToolbarRightView::~ZQToolbarRightView()
{
    removeNotification();
}

void ZQToolbarRightView::setHomeToolsShown(bool shown)
{
    m_homeTools = shown;
    for (QWidget* tool : std::initializer_list<QWidget*>{homeRefreshButton, homeUploadButton, homeRightSearchField,
                                                         sortPopUpButton, filterPopUpButton})
        tool->setVisible(shown);
    // The sum follows relayout step by step. With the default distances it is
    // 26+6+140+6+104+6+96+6+26+6 = 422, which is the x where the account button's strip begins. A
    // tool added there needs its width and gap here too.
    const int tools = kButton + kGap + kSearchWidth + kGap + kSortWidth + filterPopUpButtonLeft + filterPopUpButtonWidth
                      + kGap + kButton + kGap;
    resize(ZQAccountButton::kStripWidth + (shown ? tools : 0), HBTabStripView::kDefaultHeight);
    // Needed besides resizeEvent: Qt sends no resize event when the size stays the same, and
    // delays it while the view is hidden.
    relayout();
    showClearButtonIfShown();
}

// The clear button's icon is looked up in the desktop's icon themes (some milliseconds): the
// field gets it once it is on the screen. Every window makes its home tab's view with the tools,
// and a launch with a document keeps that view hidden until the home tab is chosen.
void ZQToolbarRightView::showClearButtonIfShown()
{
    // Either condition can be the last to come true, so both setHomeToolsShown and showEvent call
    // this.
    if (m_homeTools && isVisible())
        homeRightSearchField->setClearButtonEnabled(true);
}

void ZQToolbarRightView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    showClearButtonIfShown();
}

void ZQToolbarRightView::relayout()
{
    const int h = height();
    const auto place = [h](QWidget* widget, int x, int width) {
        // At least kButton high, but at least 8 pixels less than the view. In a view 40 high, a
        // control whose hint is 30 gets 30 and sits at y = 5.
        const int height = std::min(h - 8, std::max(widget->sizeHint().height(), kButton));
        widget->setGeometry(x, (h - height) / 2, width, height);
        return x + width;
    };
    int x = 0;
    if (m_homeTools) {
        x = place(homeRefreshButton, x, kButton) + kGap;
        x = place(homeRightSearchField, x, kSearchWidth) + kGap;
        x = place(sortPopUpButton, x, kSortWidth) + filterPopUpButtonLeft;
        x = place(filterPopUpButton, x, filterPopUpButtonWidth) + kGap;
        x = place(homeUploadButton, x, kButton) + kGap;
    }
    pdfRightSegmentedBox->setGeometry(x, 0, 0, h);
    // Centres the button in its strip, which starts at 0 without the home tools.
    m_userInfoButton->move(x + (ZQAccountButton::kStripWidth - ZQAccountButton::kSize) / 2, (h - ZQAccountButton::kSize) / 2);
}

void ZQToolbarRightView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ZQToolbarRightView::userInfoButtonAction(QWidget* sender)
{
    if (delete_)
        delete_->userInfoButtonAction(sender);
}

void ZQToolbarRightView::addNotification()
{
    m_observers.clear();
}

void ZQToolbarRightView::removeNotification()
{
    m_observers.clear();
}
