/*
 * Checks the base shared by the sidebar panes that carry a search header, and the filter choices
 * stored for each document. The pane tests follow the header from its creation on first use,
 * through its colouring on the GUI thread, to the bookmark search it drives. The filter test
 * writes choices under a path and reads them back through ZQBotaTools. Several tests go through
 * the one standard settings store, so values written there outlast the test that wrote them.
 */
#include "SidebarTestSupport.h"

#include "annotations/list/ZQNoteOutlineFilterChoices.h"
#include "search/ZQBotaSearchViewController.h"
#include "widgets/ZQNBotaSearchViews.h"
#include "sidebar/ZQBookMarkViewController.h"
#include "sidebar/ZQBotaTools.h"
#include "search/ZQNBotaBaseViewController.h"
#include "sidebar/ZQOutlineViewController.h"

#include "controls/ComponentButton.h"
#include "controls/ComponentButtonProperty.h"
#include "platform/NotificationCenter.h"
#include "platform/SettingsStore.h"
#include "theme/ComponentLibrary.h"

#include <thread>

using sidebartest::drain;

namespace {

QColor token(const char* key) { return ComponentLibrary::shared()->getComponentColorFromKey(QString::fromLatin1(key)); }

// A palette colour is not painted unless the widget fills its background. An invalid colour is
// returned in that case, so comparing with a theme colour fails.
QColor fill(const QWidget* view) { return view->autoFillBackground() ? view->palette().color(QPalette::Window) : QColor(); }

// Writes a raw value under the key the real choices use, going round
// ZQNoteOutlineFilterChoices::write, so that a test can plant content of the wrong kind.
void store(const QString& stem, const QString& path, const QVariant& value)
{
    orlo::SettingsStore::standard().setValue(ZQNoteOutlineFilterChoices::fullKey(stem, path), value);
}

}  // namespace

TEST(SidebarPaneBase, ButtonAndHeaderAreMadeOnceOnFirstUse)
{
    ZQNBotaBaseViewController pane;
    // Has to come before headerSearchView_(), because that call makes the header.
    EXPECT_FALSE(pane.hasHeaderSearchView());
    ComponentButton* button = pane.searchButton_();
    EXPECT_EQ(pane.searchButton_(), button);
    const auto properties = button->properties();
    ASSERT_TRUE(properties);
    EXPECT_EQ(properties->type, componentButtonType::textGray);
    EXPECT_EQ(properties->size, ComponentSize::xxs);
    EXPECT_TRUE(properties->onlyIcon);
    EXPECT_FALSE(properties->keepPressState);
    EXPECT_FALSE(properties->buttonText.has_value());

    ZQNBotaHeaderSearchView* header = pane.headerSearchView_();
    EXPECT_EQ(pane.headerSearchView_(), header);
    EXPECT_EQ(header->parentWidget(), &pane);
    EXPECT_TRUE(header->isHidden());
}

TEST(SidebarPaneBase, ThemeColoursTheHeaderAndItsLineOnTheGuiThread)
{
    ZQNBotaBaseViewController pane;
    pane.updateUIThemeColor();
    ZQNBotaHeaderSearchView* header = pane.headerSearchView_();
    EXPECT_EQ(fill(header), token("colorBg/layout-middle"));
    EXPECT_EQ(fill(header->bottomLine), token("colorPrimary/border1"));

    // A call from another thread leaves the work to the GUI thread.
    QPalette odd = header->palette();
    // Magenta serves as a marker: while it is still there, no recolouring has taken place.
    odd.setColor(QPalette::Window, Qt::magenta);
    header->setPalette(odd);
    // The thread is joined before the check, so the call has already returned. Magenta still in
    // place shows that the work was only queued, and the theme colour after drain() shows that it
    // then ran.
    std::thread([&pane] { pane.updateUIThemeColor(); }).join();
    EXPECT_EQ(fill(header), QColor(Qt::magenta));
    drain();
    EXPECT_EQ(fill(header), token("colorBg/layout-middle"));
}

// Every pane that carries a search header stands on the base: its header is the base's, it is
// coloured at once and recoloured by an appearance change posted from any thread.
TEST(SidebarPaneBase, PanesShareTheBaseHeaderAndFollowTheTheme)
{
    ZQBookMarkViewController bookmarks;
    ZQOutlineViewController outline;
    ZQBotaSearchViewController search;
    for (ZQNBotaBaseViewController* pane : std::initializer_list<ZQNBotaBaseViewController*>{&bookmarks, &outline, &search}) {
        SCOPED_TRACE(pane->metaObject()->className());
        ASSERT_TRUE(pane->hasHeaderSearchView());
        ZQNBotaHeaderSearchView* header = pane->headerSearchView_();
        // Nothing has asked for a recolouring yet, so this colour was set while the pane was being
        // made.
        EXPECT_EQ(fill(header), token("colorBg/layout-middle"));
        QPalette odd = header->palette();
        odd.setColor(QPalette::Window, Qt::magenta);
        header->setPalette(odd);
    }
    EXPECT_EQ(bookmarks.searchInput(), bookmarks.headerSearchView_()->input_);
    EXPECT_EQ(outline.searchInput(), outline.headerSearchView_()->input_);

    // One notice posted from another thread has to reach all three panes. Their markers are
    // replaced only after the GUI thread has handled its events.
    std::thread([] {
        orlo::NotificationCenter::defaultCenter().post(QStringLiteral("APPAppearanceChangedNotificationName"));
    }).join();
    drain();
    for (ZQNBotaBaseViewController* pane : std::initializer_list<ZQNBotaBaseViewController*>{&bookmarks, &outline, &search})
        EXPECT_EQ(fill(pane->headerSearchView_()), token("colorBg/layout-middle")) << pane->metaObject()->className();
}

// Drives the bookmark search only through the shared header, by its text, its option code and its
// close action, and reads the result from the pane's data source.
TEST(SidebarPaneBase, BookmarkSearchFollowsTheSharedHeader)
{
    sidebartest::ViewedFile file(3);
    file.document->addBookmark("Chapter 1", 0);
    file.document->addBookmark("chapter 2", 1);
    ZQBookMarkViewController pane;
    // The handler needs the page view before reloadData, which reads the bookmarks of the document
    // shown there.
    pane.handdler().pdfView = &file.view;
    pane.reloadData();
    pane.show();
    auto& settings = orlo::SettingsStore::standard();
    // The option lives in the shared settings, so it gets a known value before the search and is
    // put back at the end for later tests.
    settings.setValue(ZQBookMarkViewController::kCaseSensitiveKey, false);

    pane.enterSearchMode();
    EXPECT_TRUE(pane.headerSearchView_()->isVisible());
    // Without case sensitivity "Ch" matches both "Chapter 1" and "chapter 2".
    pane.headerSearchView_()->input_->setText("Ch");
    EXPECT_EQ(pane.dataSource().size(), 2u);
    // The header's option menu stores the option and reports code 1.
    settings.setValue(ZQBookMarkViewController::kCaseSensitiveKey, true);
    // Storing the option does not search again by itself; code 1 does. "Ch" now matches only
    // "Chapter 1", so one row is left.
    pane.headerSearchView_()->itemClick(1, {});
    EXPECT_EQ(pane.dataSource().size(), 1u);
    // Its close button (code 2) leaves search mode and lists everything again.
    pane.headerSearchView_()->_closeAction();
    EXPECT_FALSE(pane.headerSearchView_()->isVisible());
    EXPECT_TRUE(pane.searchInput()->text().isEmpty());
    EXPECT_EQ(pane.dataSource().size(), 2u);
    settings.setValue(ZQBookMarkViewController::kCaseSensitiveKey, false);
}

// Covers a path with nothing stored, a full round trip, a path that extends another one, and
// stored values of the wrong kind.
TEST(SidebarPaneBase, FilterChoicesReadBackPerDocument)
{
    const QString path = QStringLiteral("/docs/a.pdf");
    const QString longer = QStringLiteral("/docs/a.pdf.bak");
    EXPECT_TRUE(ZQBotaTools::noteFilterTypes(QStringLiteral("/nothing.pdf")).isEmpty());
    EXPECT_TRUE(ZQBotaTools::noteFilterColors(QStringLiteral("/nothing.pdf")).isEmpty());
    EXPECT_TRUE(ZQBotaTools::noteFilterAuthors(QStringLiteral("/nothing.pdf")).isEmpty());
    EXPECT_TRUE(ZQBotaTools::noteFilterStates(QStringLiteral("/nothing.pdf")).isEmpty());

    ZQNoteOutlineFilterChoices choices;
    choices.types = {"Highlight", "Square"};
    choices.colors = {QColor(Qt::red)};
    choices.authors = {"Ana"};
    // Given out of numerical order on purpose: the states have to come back in the order written,
    // as {2, 0} and not sorted.
    choices.states = {2, 0};
    choices.write(path);
    EXPECT_EQ(ZQBotaTools::noteFilterTypes(path), (QStringList{"Highlight", "Square"}));
    EXPECT_EQ(ZQBotaTools::noteFilterColors(path), (QVariantList{QColor(Qt::red)}));
    EXPECT_EQ(ZQBotaTools::noteFilterAuthors(path), (QStringList{"Ana"}));
    EXPECT_EQ(ZQBotaTools::noteFilterStates(path), (QList<int64_t>{2, 0}));
    // A path that starts like another keeps a key of its own.
    EXPECT_TRUE(ZQBotaTools::noteFilterTypes(longer).isEmpty());

    struct Case {
        const char* what;
        QString stem;
        QVariant value;
    };
    // A value that is no list, or a list with entries of the wrong type, has to read as no choice
    // at all. The rows add up under the longer path: the second replaces the first under the type
    // key, and the others use keys of their own.
    const Case foreign[] = {
        {"a plain string", ZQNoteOutlineFilterChoices::kTypeKey, QStringLiteral("Highlight")},
        {"numbers as types", ZQNoteOutlineFilterChoices::kTypeKey,
         ZQNoteOutlineFilterChoices::encode({1, 2})},
        {"strings as states", ZQNoteOutlineFilterChoices::kStateKey,
         ZQNoteOutlineFilterChoices::encode({QStringLiteral("2")})},
        {"bytes that are no list", ZQNoteOutlineFilterChoices::kAuthorKey, QByteArray("not a list")},
    };
    for (const Case& c : foreign) {
        SCOPED_TRACE(c.what);
        store(c.stem, longer, c.value);
        EXPECT_TRUE(ZQBotaTools::noteFilterTypes(longer).isEmpty());
        EXPECT_TRUE(ZQBotaTools::noteFilterStates(longer).isEmpty());
        EXPECT_TRUE(ZQBotaTools::noteFilterAuthors(longer).isEmpty());
    }
    // Colours are read differently: both entries come back although neither was stored as a
    // colour, so a caller cannot assume that each QVariant holds a QColor.
    store(ZQNoteOutlineFilterChoices::kColorKey, longer, ZQNoteOutlineFilterChoices::encode({QStringLiteral("x"), 3}));
    EXPECT_EQ(ZQBotaTools::noteFilterColors(longer).size(), 2);
}
