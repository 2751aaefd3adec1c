// The custom stamp editor over its own canvas document: what is enabled when, the element kinds
// and the canvas tool state they set, date and user-information texts, zoom, the text and image
// property views, the template sheet, and Add Stamp's cropped picture.

#include "StampsTestSupport.h"

#include "tools/ZQProfileInfo.h"
#include "pdfview/TPDFListView.h"
#include "pdfview/ZQCropTools.h"
#include "view/TPDFScrollView.h"
#include "fonts/TPDFFont.h"
#include "annotations/stamps/TPDFListStampAnnotation.h"
#include "stamps/ZQCustomStampLists.h"
#include "stamps/ZQCustomStampPropertyViews.h"
#include "stamps/ZQCustomStampWindowController.h"
#include "tools/ZQDateFormatter.h"
#include "annotations/stamps/ZQStampManager.h"
#include "annotations/palettes/ZQAnnotationPropertiesColorManager.h"

#include "annotations/TPDFFreeTextAnnotation.h"
#include "document/TPDFDocument.h"
#include "menus/ComponentGroup.h"
#include "menus/ComponentMenuitemProperty.h"
#include "page/TPDFPage.h"

#include <QApplication>
#include <QProcess>
#include <QWheelEvent>

#include <gtest/gtest.h>

using stamptest::TemporaryHome;

namespace {

// An editor in its own temporary home, with helpers that put elements on its page. home comes
// before editor because members are built in order and destroyed in reverse, so the editor lives
// entirely within it. results collects what the editor reports when it finishes: a code, and a
// picture if there is one.
struct EditorFixture {
    TemporaryHome home;
    CustomStampWindowController editor;
    std::vector<std::pair<int, std::optional<QImage>>> results;

    EditorFixture()
    {
        editor.window();
        editor.clickHandle = [this](CustomStampWindowController*, int result, const std::optional<QImage>& image) {
            results.emplace_back(result, image);
        };
    }
    // The clock belongs to the stamp manager, not to the editor, so one injected by a test would
    // otherwise stay for the tests after it. Doing this here also covers a test that stops at a
    // failed ASSERT.
    ~EditorFixture() { ZQStampManager::setClock({}); }
    TPDFListView& canvas() { return *editor.pdfView; }
    std::shared_ptr<TPDFPage> page() { return editor.document->pageAtIndex(0); }
    // Adds the text directly to the canvas instead of through the text tool. The toolbars are then
    // brought up to date by hand with refreshSelectionState().
    std::shared_ptr<TPDFFreeTextAnnotation> addText(const QString& contents, const QRectF& bounds)
    {
        auto text = std::make_shared<TPDFFreeTextAnnotation>();
        EXPECT_TRUE(text->initWithDocument(editor.document));
        text->setBounds(bounds);
        text->setContents(contents);
        canvas().addAnnotation(text, page());
        editor.refreshSelectionState();
        return text;
    }
    // Returns the new stamp, or null if the page's last annotation is of another kind. The checks
    // in here do not end the test, so callers have to test the result before using it.
    std::shared_ptr<TPDFListStampAnnotation> addImage(const QString& path, const QPointF& at)
    {
        // As the image kind and the template sheet leave it: the stamp tool armed, then a click.
        canvas().setToolMode(4);
        canvas().setAnnotationType(12);
        EXPECT_TRUE(editor.armImageStamp(path));
        EXPECT_TRUE(canvas().placeArmedStampAtPagePoint(at, page()));
        // The stamp just placed is taken to be the last in the page's list. The list itself can be
        // null, so that is checked first.
        auto made = page()->annotations() && !page()->annotations()->empty()
                        ? std::dynamic_pointer_cast<TPDFListStampAnnotation>(page()->annotations()->back())
                        : nullptr;
        EXPECT_TRUE(made);
        editor.refreshSelectionState();
        return made;
    }
    bool disabled(ComponentButton* button) const { return button->properties()->isDisabled; }
    size_t elementCount() { return page()->annotations() ? page()->annotations()->size() : 0; }
};

// The name has to be one of the app's templates: the path is optional and is used here without a
// check.
QString templateOf(const char* name) { return *CSStampListWindowController::templatePath(QString::fromLatin1(name)); }

}  // namespace

TEST(CustomStampEditorTest, ANewEditorShowsTheEmptyPageWithItsCommandsDisabled)
{
    EditorFixture f;
    ASSERT_EQ(f.editor.document->pageCount(), 1u);
    EXPECT_EQ(f.page()->boundsForBox(kTPDFDisplayBoxMediaBox).size(), QSizeF(424, 424));
    EXPECT_DOUBLE_EQ(f.canvas().scaleFactor(), 1);
    EXPECT_EQ(f.canvas().isCustomStampType(), "1");
    // The toolbar's text has to agree with the scale factor of 1 from the start, before any zoom
    // command.
    EXPECT_EQ(f.editor.topToolbar->zoomText(), "100%");
    EXPECT_TRUE(f.disabled(f.editor.addStampButton));
    EXPECT_TRUE(f.disabled(f.editor.topToolbar->clearButton));
    EXPECT_TRUE(f.disabled(f.editor.topToolbar->cropWhiteButton));
    EXPECT_TRUE(f.disabled(f.editor.topToolbar->deleteButton));
    EXPECT_EQ(f.editor.leftToolbar->toolbarType, CSToolbarType::arrow);
    // The element kinds show the app's drawings of the same tools; the user information has none.
    for (size_t i = 0; i < f.editor.leftToolbar->items.size(); ++i) {
        const auto& item = *f.editor.leftToolbar->items[i]->properties();
        EXPECT_EQ(item.showLeftIcon && item.icon && !item.icon->isNull(), i != 3) << i;
    }
}

TEST(CustomStampEditorTest, AnElementEnablesTheCommandsAndClearDisablesThemAgain)
{
    EditorFixture f;
    f.addText("Paid", {100, 200, 120, 30});
    EXPECT_FALSE(f.disabled(f.editor.addStampButton));
    EXPECT_FALSE(f.disabled(f.editor.topToolbar->clearButton));
    EXPECT_FALSE(f.disabled(f.editor.topToolbar->cropWhiteButton));
    // No refreshSelectionState() follows: clearing has to update the buttons on its own.
    f.editor.topToolbarClear();
    EXPECT_EQ(f.elementCount(), 0u);
    EXPECT_TRUE(f.disabled(f.editor.addStampButton));
    EXPECT_TRUE(f.disabled(f.editor.topToolbar->clearButton));
}

TEST(CustomStampEditorTest, DeleteRemovesTheSelectedImageElement)
{
    EditorFixture f;
    const auto image = f.addImage(templateOf("rect(red)"), {200, 200});
    ASSERT_TRUE(image);
    // Selecting on the canvas and refreshing the editor are two steps here; the second one enables
    // Delete and gives the right toolbar the title of the selected kind.
    f.canvas().updateActiveAnnotations({image});
    f.editor.refreshSelectionState();
    EXPECT_FALSE(f.disabled(f.editor.topToolbar->deleteButton));
    EXPECT_EQ(f.editor.rightToolbar->titleLabel->text(), "Image");
    f.editor.topToolbarDelete();
    EXPECT_EQ(f.elementCount(), 0u);
    EXPECT_TRUE(f.disabled(f.editor.topToolbar->deleteButton));
    EXPECT_TRUE(f.disabled(f.editor.addStampButton));
}

// Text, date and user information share the tool mode and annotation type 4 and 3, so only the
// mark tells the canvas which of them is meant.
TEST(CustomStampEditorTest, EachKindSetsTheCanvasToolState)
{
    struct Case {
        CSToolbarType kind;
        int64_t toolMode, annotationType;
        const char* mark;
    };
    const Case cases[] = {
        {CSToolbarType::text, 4, 3, "2"},   {CSToolbarType::date, 4, 3, "3"}, {CSToolbarType::people, 4, 3, "4"},
        {CSToolbarType::image, 4, 12, "5"}, {CSToolbarType::arrow, 4, 0, "1"},
    };
    EditorFixture f;
    // Replaces the file dialog, which would block the test; an empty path means that the user
    // cancelled. The image kind is still expected to set its tool state in that case.
    f.editor.chooseFile = [](QWidget*, const QStringList&) { return QString(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        f.editor.chooseKind(c.kind, QStringLiteral("value"));
        EXPECT_EQ(f.canvas().toolMode(), c.toolMode);
        EXPECT_EQ(f.canvas().annotationType(), c.annotationType);
        EXPECT_EQ(f.canvas().customStampAnnotationType(), c.mark);
    }
    // The value handed over with the kinds is still there after the arrow, the last kind chosen
    // above.
    EXPECT_EQ(f.canvas().customStampTextValue(), "value");
    // A cancelled open panel takes the left toolbar back to the arrow.
    f.editor.leftToolbar->toolbarType = CSToolbarType::image;
    f.editor.chooseKind(CSToolbarType::image, QString());
    EXPECT_EQ(f.editor.leftToolbar->toolbarType, CSToolbarType::arrow);
    // The template kind opens the sheet; confirming a template arms the stamp tool with it.
    f.editor.chooseKind(CSToolbarType::stamp, QString());
    EXPECT_EQ(f.canvas().customStampAnnotationType(), "6");
    auto* sheet = f.editor.findChild<CSStampListWindowController*>();
    ASSERT_TRUE(sheet);
    // Calls the sheet's handler directly with a template path, as a confirmed choice, so no row
    // has to be selected. Afterwards the annotation type is 12, as for an image, and the canvas
    // holds a stamp ready to place.
    sheet->clickHandle(sheet, true, templateOf("Circle2(red)"));
    EXPECT_EQ(f.canvas().annotationType(), 12);
    ASSERT_TRUE(f.canvas().addStampObject());
}

// The same PDF is tried plain and encrypted, so a refusal can only come from the encryption.
TEST(CustomStampEditorTest, AnEncryptedPDFGivesNoPicture)
{
    EditorFixture f;
    QTemporaryDir dir;
    const QString plain = dir.filePath("plain.pdf"), locked = dir.filePath("locked.pdf");
    {
        // These files live in their own block so that both are closed, and the copy fully written,
        // before qpdf reads it.
        QFile out(plain);
        QFile in(templateOf("Circle1(blue)"));
        ASSERT_TRUE(in.open(QIODevice::ReadOnly) && out.open(QIODevice::WriteOnly));
        out.write(in.readAll());
    }
    // The copy gets a user password, so it cannot be opened without one. This needs the qpdf
    // program on the path.
    ASSERT_EQ(QProcess::execute("qpdf", {"--encrypt", "u", "o", "256", "--", plain, locked}), 0);
    EXPECT_FALSE(CustomStampWindowController::imagePathForSource(plain).isEmpty());
    EXPECT_TRUE(CustomStampWindowController::imagePathForSource(locked).isEmpty());
    EXPECT_FALSE(f.editor.armImageStamp(locked));
    EXPECT_TRUE(CustomStampWindowController::allowedFileTypes().contains("pdf"));
    EXPECT_FALSE(CustomStampWindowController::allowedFileTypes().contains("psd"));
}

TEST(CustomStampEditorTest, UserInformationMenuDismissedOrEmptyValues)
{
    EditorFixture f;
    std::vector<std::pair<CSToolbarType, QString>> reports;
    CustomStampLeftToolbar& left = *f.editor.leftToolbar;
    // Takes the place of the handler on the toolbar, so choices end up in reports and can be
    // counted.
    left.clickHandle = [&](CustomStampLeftToolbar*, CSToolbarType kind, const QString& value) {
        reports.emplace_back(kind, value);
    };
    left.sidebarItemClicked(CSToolbarType::people);
    EXPECT_EQ(left.toolbarType, CSToolbarType::people);
    // Closing the menu without a choice goes back to the arrow and reports nothing.
    left.componentGroupDidDismiss(left.idGroup);
    EXPECT_EQ(left.toolbarType, CSToolbarType::arrow);
    EXPECT_TRUE(reports.empty());

    ZQProfileInfo::sharedInstance().setEmail(QString());
    left.sidebarItemClicked(CSToolbarType::people);
    // The third entry is the email, which was just emptied. A single space is reported instead of
    // an empty text.
    left.componentGroupDidSelect(left.idGroup, left.idItems()[2]);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0], std::make_pair(CSToolbarType::people, QStringLiteral(" ")));
    // The menu also closes after a choice; this time the kind has to stay selected.
    left.componentGroupDidDismiss(left.idGroup);
    EXPECT_EQ(left.toolbarType, CSToolbarType::people);
}

TEST(CustomStampEditorTest, TheDateAndUserInformationMenusOpenBesideTheirItems)
{
    EditorFixture f;
    QWidget* sheet = f.editor.window();
    // The window is moved and shown because the menus are placed in screen coordinates, which are
    // compared with those of the items.
    sheet->move(240, 60);
    sheet->show();
    CustomStampLeftToolbar& left = *f.editor.leftToolbar;
    const struct {
        CSToolbarType kind;
        size_t item;
    } cases[] = {{CSToolbarType::date, 2}, {CSToolbarType::people, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        left.sidebarItemClicked(c.kind);
        ComponentGroup* menu = c.kind == CSToolbarType::date ? left.dateGroup.data() : left.idGroup.data();
        ASSERT_TRUE(menu && menu->isShown());
        const QRect shown = menu->globalFrame();
        const QWidget* item = left.items[c.item];
        const QRect beside(item->mapToGlobal(QPoint(0, 0)), item->size());
        // The menu has to start to the right of its item, less than 20 pixels away, and overlap it
        // in height. The exact position is left open.
        EXPECT_GT(shown.left(), beside.right());
        EXPECT_LT(shown.left(), beside.right() + 20);
        EXPECT_TRUE(shown.top() < beside.bottom() && shown.bottom() > beside.top())
            << "menu " << shown.top() << " to " << shown.bottom() << ", item " << beside.top() << " to " << beside.bottom();
        // Closes this menu before the next case opens the other one.
        menu->removeGroupView();
    }
    sheet->hide();
}

TEST(CustomStampEditorTest, DateElementsFollowTheChosenFormatOnAnInjectedClock)
{
    EditorFixture f;
    const QDateTime moment(QDate(2026, 3, 7), QTime(14, 5, 9));
    // The moment is copied into the function, so the clock does not depend on the local variable.
    // 14:05:09 also tells a 12-hour format from a 24-hour one.
    ZQStampManager::setClock([moment] { return moment; });
    std::vector<QString> values;
    CustomStampLeftToolbar& left = *f.editor.leftToolbar;
    left.clickHandle = [&](CustomStampLeftToolbar*, CSToolbarType kind, const QString& value) {
        if (kind == CSToolbarType::date)
            values.push_back(value);
    };
    ASSERT_EQ(CustomStampLeftToolbar::dateFormats().size(), 18);
    for (const auto& item : left.dateItems()) {
        values.clear();
        left.componentGroupDidSelect(left.dateGroup, item);
        ASSERT_EQ(values.size(), 1u);
        // The text of a menu entry is itself the date pattern, so formatting the moment with it
        // has to give exactly the reported value.
        EXPECT_EQ(values[0], ZQDateFormatter::stringFromDate(moment, item->text)) << item->text.toStdString();
    }
    // Spot checks of the patterns themselves.
    EXPECT_EQ(ZQDateFormatter::stringFromDate(moment, "yyyy-MM-dd", "en_US"), "2026-03-07");
    // hh counts to 12, so 14 becomes 02, and aaa adds the PM. The locale is named because the
    // system's own could write these differently.
    EXPECT_EQ(ZQDateFormatter::stringFromDate(moment, "hh:mm:ss aaa", "en_US"), "02:05:09 PM");

    // Clicking the date item twice reuses the last format.
    left.componentGroupDidSelect(left.dateGroup, left.dateItems()[11]);
    values.clear();
    left.sidebarItemClicked(CSToolbarType::date);
    left.sidebarItemClicked(CSToolbarType::date);
    // At least two reports, since each click is expected to give the value again; only the last
    // one is compared, with the pattern of entry 11.
    ASSERT_GE(values.size(), 2u);
    EXPECT_EQ(values.back(), "2026-03-07");
    EXPECT_EQ(left.lastDateItem, left.dateItems()[11]);
}

TEST(CustomStampEditorTest, ZoomStepsAndPresets)
{
    struct Step {
        float from;
        bool in;
        double to;
    };
    // The step depends on where the zoom starts: 3.0 still goes up by a quarter to 3.25, while
    // 3.05 goes up by a whole 1 to 4.05. Stepping down from 0.2 ends at 0 instead of at -0.05.
    const Step steps[] = {{3.0f, true, 3.25}, {3.05f, true, 4.05}, {5.0f, true, 5.4}, {0.2f, false, 0},
                          {1.0f, false, 0.75}, {4.0f, false, 3.6}, {12.0f, true, 13}};
    for (const Step& s : steps) {
        const double got = s.in ? CustomStampTopToolbar::zoomInScale(s.from) : CustomStampTopToolbar::zoomOutScale(s.from);
        // The scales are floats, and 3.05 has no exact one, so the results are compared with a
        // small tolerance.
        EXPECT_NEAR(got, s.to, 1e-5) << s.from;
    }
    EditorFixture f;
    CustomStampTopToolbar& top = *f.editor.topToolbar;
    // The unknown name at the end has to leave the canvas at 1, which the preset before it also
    // sets.
    const std::pair<const char*, double> presets[] = {{"ZQPDFToolbar_Zoom_200_Identifier", 2},
                                                      {"ZQPDFToolbar_Zoom_50_Identifier", 0.5},
                                                      {"ZQPDFToolbar_Zoom_ActualSize_Identifier", 1},
                                                      {"no such preset", 1}};
    for (const auto& [identifier, scale] : presets) {
        top.chooseZoomPreset(QString::fromLatin1(identifier));
        EXPECT_NEAR(f.canvas().scaleFactor(), scale, 1e-6) << identifier;
    }
    EXPECT_EQ(top.zoomText(), "100%");
    top.zoomIn();
    EXPECT_NEAR(f.canvas().scaleFactor(), 1.25, 1e-6);
    EXPECT_EQ(top.zoomText(), "125%");
}

TEST(CustomStampEditorTest, AltWheelZoomsTheCanvasAndAPlainWheelDoesNot)
{
    EditorFixture f;
    f.editor.window()->show();
    QWidget* target = f.canvas().documentView();
    const auto wheel = [&](Qt::KeyboardModifiers modifiers) {
        // An angle of 120 is one notch of an ordinary wheel; the pixel distance stays empty, as it
        // does for a mouse without fine scrolling.
        QWheelEvent event(QPointF(50, 50), target->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    };
    wheel(Qt::NoModifier);
    EXPECT_DOUBLE_EQ(f.canvas().scaleFactor(), 1);
    wheel(Qt::AltModifier);
    // Only a clear enlargement is asked for, not a certain factor.
    EXPECT_GT(f.canvas().scaleFactor(), 1.05);
}

TEST(CustomStampEditorTest, TextPropertyViewLimitsAndDefaults)
{
    EditorFixture f;
    const auto text = f.addText("Approved", {100, 200, 160, 30});
    f.canvas().updateActiveAnnotations({text});
    f.editor.refreshSelectionState();
    CSTextPropertyView& view = *f.editor.rightToolbar->textPropertyView;
    // Makes sure the view edits this text before anything is typed; otherwise the changes below
    // would prove nothing.
    ASSERT_EQ(view._currentAnnotation, text);
    EXPECT_EQ(f.editor.rightToolbar->titleLabel->text(), "Text");

    // The size is limited to 288, and the limited value, not the typed 500, is also stored as the
    // default.
    view.componentSelectTextDidEndEditingRemoveUnit(view.fontSizeSelect, "500");
    EXPECT_DOUBLE_EQ(text->fontSize(), 288);
    EXPECT_DOUBLE_EQ(stamptest::store().value("SKFreeTextNoteFontSize").toDouble(), 288);

    // Line widths are held between 1 and 18: 0 is raised, 30 is lowered and 4 passes unchanged.
    const std::pair<const char*, double> widths[] = {{"0", 1}, {"30", 18}, {"4", 4}};
    for (const auto& [typed, width] : widths) {
        view.componentSelectTextDidEndEditingRemoveUnit(view.lineWidthSelect, typed);
        EXPECT_DOUBLE_EQ(text->border().lineWidth, width) << typed;
    }
    view.componentSelectTextDidEndEditingRemoveUnit(view.opacitySelect, "150");
    EXPECT_DOUBLE_EQ(text->opacity(), 1);
    // The field is corrected too, so it shows the opacity in use rather than the typed 150.
    EXPECT_EQ(view.opacitySelect->properties()->text, "100%");

    view.chooseAlignment(2);
    EXPECT_EQ(text->alignment(), 2);
    EXPECT_EQ(stamptest::store().value("SKFreeTextNoteAlignment").toLongLong(), 2);
}

TEST(CustomStampEditorTest, TextPropertyViewStyleOfAFamilyWithoutStyles)
{
    EditorFixture f;
    const auto text = f.addText("Styled", {100, 200, 160, 30});
    f.canvas().updateActiveAnnotations({text});
    f.editor.refreshSelectionState();
    CSTextPropertyView& view = *f.editor.rightToolbar->textPropertyView;
    // Which fonts are installed differs between machines, so a family without listed styles is
    // looked for, and the test is skipped if there is none.
    QString bare;
    for (const QString& family : view.familyNames)
        if (TPDFFont::fontNamesForFamilyName(family).isEmpty())
            bare = family;
    if (bare.isEmpty())
        GTEST_SKIP() << "every installed family lists its styles";
    view.componentSelectDidSelectWithView(view.fontNameSelect,
                                          std::make_shared<ComponentMenuitemProperty>(
                                              MenuItemType::item, false, false, false, ComponentState::normal,
                                              std::nullopt, std::nullopt, std::nullopt, bare, bare, QVariant()));
    // Such a family still gets one entry to choose, Regular, so the style menu is not left empty.
    EXPECT_EQ(view.fontStyleSelect->properties()->text, "Regular");
    ASSERT_EQ(view.fontStyleSelect->menuitemPropertys.size(), 1);
}

TEST(CustomStampEditorTest, TextColourPalettesOfFourAndSevenColours)
{
    EditorFixture f;
    ZQAnnotationPropertiesColorManager& colors = ZQAnnotationPropertiesColorManager::manager();
    const QList<QColor> seven{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::magenta, Qt::yellow, Qt::gray};
    // Stored before the text is selected, because the view fills its row of colours from this
    // palette when it loads the text.
    colors.saveColors(seven, "ZQFreeTextPropertColorsKey");
    const auto text = f.addText("Approved", {100, 200, 160, 30});
    f.canvas().updateActiveAnnotations({text});
    f.editor.refreshSelectionState();
    CSTextPropertyView& view = *f.editor.rightToolbar->textPropertyView;
    ASSERT_EQ(view._currentAnnotation, text);
    // Compares plain colour values, since two QColor objects of the same colour can differ in how
    // they hold it.
    const auto rgba = [](const QList<QColor>& list) {
        QList<QRgb> values;
        for (const QColor& c : list)
            values.append(c.rgba());
        return values;
    };
    // A swatch chosen colours the text. The row then shows four swatches and the fifth colour as
    // the custom one (which shows the text's colour only when no swatch holds it).
    view.componentCColorDidChooseColor(view.fontColorGroup, QColor(Qt::green));
    EXPECT_EQ(text->fontColor()->rgba(), QColor(Qt::green).rgba());
    EXPECT_EQ(rgba(view.fontColorGroup->getAllItemColors()), rgba(seven.mid(0, 5)));
    colors.saveColors({Qt::black, Qt::white, Qt::red, Qt::blue}, "ZQFreeTextPropertColorsKey");
    view.reloadData();
    EXPECT_EQ(rgba(view.fontColorGroup->getAllItemColors()), rgba(seven.mid(0, 5))) << "a palette of four leaves the row";

    // A palette the colour panel changed is stored; the text keeps its colour.
    const QList<QColor> changed{Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::darkRed};
    view.componentCColorGroupColorsUpdates(view.fontColorGroup, changed);
    // Only the first five are compared; what the store keeps beyond them is left open.
    EXPECT_EQ(rgba(colors.storedColors("ZQFreeTextPropertColorsKey").mid(0, 5)), rgba(changed));
    EXPECT_EQ(text->fontColor()->rgba(), QColor(Qt::green).rgba());
}

TEST(CustomStampEditorTest, ImagePropertyViewOpacityAndUndo)
{
    EditorFixture f;
    const auto image = f.addImage(templateOf("right_arrow(green)"), {200, 200});
    ASSERT_TRUE(image);
    f.canvas().updateActiveAnnotations({image});
    f.editor.refreshSelectionState();
    CSImagePropertyView& view = *f.editor.rightToolbar->imagePropertyView;
    ASSERT_EQ(view._currentAnnotation, image);
    // Unlike a line width, an opacity of 0 is kept as typed; 150 is lowered to 1.
    const std::pair<const char*, double> typed[] = {{"150", 1}, {"0", 0}, {"60", 0.6}};
    for (const auto& [text, opacity] : typed) {
        view.componentSelectTextDidEndEditingRemoveUnit(view.colorOpacitySelect, text);
        EXPECT_NEAR(image->opacity(), opacity, 1e-9) << text;
    }
    // Each change its own undo step, as the event loop turns between the user's changes.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.colorOpacitySelect->properties()->text, "60%");
    // A preset from the menu arrives with its percent sign and an empty identifier, so the value
    // has to be read from the text. The slider has to follow as well.
    view.componentSelectDidSelectWithView(view.colorOpacitySelect,
                                          std::make_shared<ComponentMenuitemProperty>(
                                              MenuItemType::item, false, false, false, ComponentState::normal,
                                              std::nullopt, std::nullopt, std::nullopt, "25%", "", QVariant()));
    EXPECT_NEAR(image->opacity(), 0.25, 1e-9);
    EXPECT_NEAR(view.colorSlider->properties()->percent, 0.25, 1e-9);
    QCoreApplication::processEvents();
    // One step goes back to 0.6, the last typed value, because the event loop ran before and after
    // the menu's change.
    f.canvas().undoManager().undo();
    EXPECT_NEAR(image->opacity(), 0.6, 1e-9);
}

TEST(CustomStampEditorTest, TemplateSheetListsConfirmsAndCentres)
{
    TemporaryHome home;
    CSStampListWindowController sheet;
    sheet.window();
    ASSERT_EQ(sheet.imagePaths, CSStampListWindowController::templateNames());
    ASSERT_EQ(sheet.collectionView->count(), 25);
    EXPECT_EQ(sheet.collectionView->item(5)->text(), "Circle2(red)");
    EXPECT_TRUE(sheet.confirmButton->properties()->isDisabled);
    std::vector<std::pair<bool, std::optional<QString>>> reports;
    sheet.clickHandle = [&](CSStampListWindowController*, bool confirmed, const std::optional<QString>& path) {
        reports.emplace_back(confirmed, path);
    };
    // Confirming with no template selected has to report nothing.
    sheet.buttonAction(sheet.confirmButton);
    EXPECT_TRUE(reports.empty());
    // One row of each file type: the first template is a PDF and row 16 a PNG.
    for (const auto& [row, suffix] : {std::pair{0, ".pdf"}, std::pair{16, ".png"}}) {
        sheet.collectionView->setCurrentRow(row);
        EXPECT_FALSE(sheet.confirmButton->properties()->isDisabled);
        sheet.buttonAction(sheet.confirmButton);
        ASSERT_FALSE(reports.empty());
        EXPECT_TRUE(reports.back().first);
        EXPECT_TRUE(reports.back().second && reports.back().second->endsWith(suffix));
        EXPECT_TRUE(reports.back().second->contains(sheet.imagePaths[row]));
    }
    sheet.buttonAction(sheet.cancelButton);
    // Cancelling gives no path even though row 16 is still selected.
    EXPECT_EQ(reports.back(), std::make_pair(false, std::optional<QString>()));
    sheet.deselectAll();
    EXPECT_TRUE(sheet.confirmButton->properties()->isDisabled);
    EXPECT_DOUBLE_EQ(CSStampListWindowController::sectionInset(600), 38.5);
}

// Follows a finished stamp from the canvas to the reported picture, then undoes the crop and
// cancels, which gives a second report with the code 0 and no picture.
TEST(CustomStampEditorTest, AddStampReturnsFourTimesTheContentBox)
{
    EditorFixture f;
    f.addText("Checked", {60, 300, 140, 30});
    ASSERT_TRUE(f.addImage(templateOf("Circle1(green)"), {250, 150}));
    // Measured before addStamp(), which sets the page's crop box to this same area.
    const QRectF content = ZQCropTools::getPageForegroundBoxForCustomStamp(*f.page());
    const std::optional<QImage> image = f.editor.addStamp();
    ASSERT_TRUE(image);
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_EQ(f.results[0].first, 1);
    // Four pixels per point, rounded to whole pixels.
    EXPECT_EQ(image->size(), (content.size() * 4).toSize());
    EXPECT_EQ(f.page()->boundsForBox(kTPDFDisplayBoxCropBox), content);
    // The 10-point margin round the content is transparent, not white.
    EXPECT_EQ(qAlpha(image->pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(image->pixel(image->width() - 3, image->height() - 3)), 0);
    // Undo on the canvas puts the whole page back.
    f.canvas().undoManager().undo();
    // The crop made by addStamp() is an undo step of its own, and the page is 424 by 424 again.
    EXPECT_EQ(f.page()->boundsForBox(kTPDFDisplayBoxCropBox).size(), QSizeF(424, 424));

    f.editor.cancel();
    ASSERT_EQ(f.results.size(), 2u);
    EXPECT_EQ(f.results[1].first, 0);
    EXPECT_FALSE(f.results[1].second);
}
