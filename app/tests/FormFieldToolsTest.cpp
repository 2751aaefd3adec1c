#include "AnnotationTestSupport.h"

#include "annotations/TPDFButtonWidgetAnnotation.h"
#include "annotations/TPDFChoiceWidgetAnnotation.h"
#include "annotations/TPDFTextWidgetAnnotation.h"
#include "annotations/extensions/TPDFAnnotationBulkSetters.h"
#include "annotations/widgets/ButtonWidgetTools.h"
#include "annotations/widgets/ChoiceWidgetTools.h"
#include "annotations/widgets/TextWidgetTools.h"
#include "annotations/widgets/WidgetTools.h"
#include "navigation/TPDFAction.h"
#include "annotations/drawing/TPDFListViewGeometry.h"
#include "preferences/UserDefaults.h"

#include <gtest/gtest.h>

namespace {

using Ext = TPDFAnnotationExtension;
using List = WidgetTools::List;

struct Redraws : TPDFAnnotationRedrawing {
    int count = 0;
    void setNeedsDisplayMultiAnnotations(const List&) override { ++count; }
};

// Every key the form tools read, so that each test starts from empty settings.
QStringList formKeys()
{
    QStringList keys;
    for (const char* p : {"borderColor", "fontColor", "backgroundColor", "fontName", "fontStyle", "fontSize",
                          "lineStyle", "lineWidth", "dashPattern", "alignment"}) {
        keys << ChoiceWidgetTools::defaultKey(p, true) << ChoiceWidgetTools::defaultKey(p, false)
             << TextWidgetTools::defaultKey(p);
        for (int kind = 0; kind < 3; ++kind)
            keys << ButtonWidgetTools::defaultKey(p, kind);
    }
    for (int kind = 0; kind < 3; ++kind)
        keys << ButtonWidgetTools::defaultKey("checked", kind) << ButtonWidgetTools::defaultKey("checkStyle", kind);
    keys << "SKAnnotationActionButtonWidgetFontNameKey" << "CAnnotationChoiceButtonWidgetFontStyleKey"
         << "SKAnnotationActionButtonWidgetFontSizeKey" << "CAnnotationActionButtonWidgetActionTypeKey";
    keys.removeAll(QString());
    return keys;
}

class FormFieldTools : public ::testing::Test {
protected:
    void SetUp() override
    {
        annotest::clearKeys(formKeys());
        document = annotest::documentWithPage();
        document->insertPage(QSizeF(612, 792), 1);
    }
    void TearDown() override { annotest::clearKeys(formKeys()); }

    std::shared_ptr<TPDFPage> page(int index) { return document->pageAtIndex(index); }

    std::shared_ptr<TPDFChoiceWidgetAnnotation> choice(bool list, const QString& name, int pageIndex = 0)
    {
        auto field = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {50, 50 + 40.0 * placed++, 100, 30}, list);
        page(pageIndex)->addAnnotation(field);
        if (!name.isNull())
            field->setFieldName(name);
        return field;
    }
    std::shared_ptr<TPDFButtonWidgetAnnotation> button(int64_t kind, const QString& name, int pageIndex = 0,
                                                       const QString& exportValue = QString())
    {
        auto made = ButtonWidgetTools::initWithPDFListViewNoteWith(document, {300, 50 + 40.0 * placed++, 20, 20}, kind);
        page(pageIndex)->addAnnotation(made);
        if (!name.isNull())
            made->setFieldName(name);
        if (!exportValue.isNull())
            made->setButtonWidgetStateString(exportValue);
        return made;
    }
    std::shared_ptr<TPDFTextWidgetAnnotation> text(const QString& name, int pageIndex = 0)
    {
        auto field = TextWidgetTools::initWithZQNoteBounds({400, 50 + 40.0 * placed++, 100, 20}, document);
        page(pageIndex)->addAnnotation(field);
        if (!name.isNull())
            field->setFieldName(name);
        return field;
    }
    static QStringList names(const List& fields)
    {
        QStringList out;
        for (const auto& f : fields)
            out << static_cast<TPDFWidgetAnnotation&>(*f).fieldName();
        return out;
    }

    std::shared_ptr<TPDFDocument> document;
    int placed = 0;
    Redraws view;
};

}  // namespace

// --- names ---

TEST_F(FormFieldTools, DefaultNamesAreFreeInTheWholeForm)
{
    choice(true, "List Box1");
    choice(true, "List Box3");
    auto onSecond = choice(true, QString(), 1);
    // The first page's names count on the second: one name would be one field.
    EXPECT_EQ(ChoiceWidgetTools::getValidNameInPage(*onSecond, page(1)), "List Box2");
    // A field of another kind holds its name too.
    text("List Box2");
    EXPECT_EQ(ChoiceWidgetTools::getValidNameInPage(*onSecond, page(1)), "List Box4");
    auto combo = choice(false, QString());
    EXPECT_EQ(ChoiceWidgetTools::getValidNameInPage(*combo, page(0)), "Combo Box1");
    EXPECT_EQ(ChoiceWidgetTools::getValidNameInPage(*combo, nullptr), "Combo Box");
    EXPECT_EQ(ChoiceWidgetTools::getValidNameInPage(*onSecond, nullptr), "List Box");

    auto check = button(2, QString());
    button(0, "Check Box1", 1);
    EXPECT_EQ(ButtonWidgetTools::getValidNameInPage(*check, page(0)), "Check Box2");
    EXPECT_EQ(ButtonWidgetTools::getValidNameInPage(*check, nullptr), "Check Box");
    auto push = button(0, QString());
    EXPECT_EQ(ButtonWidgetTools::getValidNameInPage(*push, page(0)), "Button1");

    EXPECT_EQ(TextWidgetTools::getValidNameInPage(nullptr), "Text");
    text("Text1");
    button(2, "Text3", 1);
    EXPECT_EQ(TextWidgetTools::getValidNameInPage(page(0)), "Text2");

    EXPECT_EQ(ButtonWidgetTools::baseName(7), "");
    EXPECT_EQ(ButtonWidgetTools::baseName(1), "Radio");
}

TEST_F(FormFieldTools, RadioExportValuesAreNewInTheirGroup)
{
    button(1, "Group2", 0, "Radio1");
    button(1, "Group2", 1, "Radio2");
    button(1, "Group1", 0, "Radio1");
    auto made = button(1, QString());
    EXPECT_EQ(ButtonWidgetTools::getValidFieldNameInPage(*made, page(0), "Group2"), "Radio3");
    EXPECT_EQ(ButtonWidgetTools::getValidFieldNameInPage(*made, page(0), "Group3"), "Radio1");
    // Without a view the group is Group1.
    EXPECT_EQ(ButtonWidgetTools::getValidNameInPage(*made, page(0)), "Radio2");
    EXPECT_EQ(ButtonWidgetTools::getValidNameInPage(*made, nullptr), "Radio");
}

TEST_F(FormFieldTools, RenamesStayUniqueAcrossPages)
{
    struct Case {
        const char* what;
        std::vector<int> pages;          // one field to rename on each
        std::vector<QString> others;     // fields already on page 0
        QStringList expected;
    };
    const Case cases[] = {
        {"two of one page", {0, 0}, {}, {"N", "N#1"}},
        {"N#1 taken", {0, 0}, {"N#1"}, {"N", "N#2"}},
        {"one on each page", {0, 1}, {}, {"N", "N#1"}},
        {"N taken elsewhere", {1}, {"N"}, {"N#1"}},
    };
    for (const Case& c : cases) {
        SetUp();
        SCOPED_TRACE(c.what);
        for (const QString& other : c.others)
            choice(true, other);
        List fields;
        for (int p : c.pages)
            fields.push_back(choice(true, "old", p));
        ChoiceWidgetTools::updateFieldName(fields, QStringLiteral("N"), &view);
        EXPECT_EQ(names(fields), c.expected);
    }
}

TEST_F(FormFieldTools, RenamesOfEveryKind)
{
    const List texts{text("a"), text("b")};
    TextWidgetTools::updateFieldName(texts, QStringLiteral("Name"), &view);
    EXPECT_EQ(names(texts), (QStringList{"Name", "Name#1"}));
    TextWidgetTools::updateFieldName({texts[0]}, QStringLiteral("Name"), &view);
    EXPECT_EQ(names(texts), (QStringList{"Name", "Name#1"})) << "its own name stays";

    const List checks{button(2, "x"), button(2, "y", 1)};
    ButtonWidgetTools::updateFieldName(checks, QStringLiteral("N"), &view);
    EXPECT_EQ(names(checks), (QStringList{"N", "N#1"}));

    // Radio buttons take the name as it is: it names their group.
    const List radios{button(1, "Group1", 0, "Radio1"), button(1, "Group1", 0, "Radio2"), button(1, "G", 1, "Radio1")};
    ButtonWidgetTools::updateFieldName(radios, QStringLiteral("N"), &view);
    EXPECT_EQ(names(radios), (QStringList{"N", "N", "N"}));

    // Nothing without a name or a view.
    const int before = view.count;
    ChoiceWidgetTools::updateFieldName(checks, std::nullopt, &view);
    ButtonWidgetTools::updateFieldName(checks, QStringLiteral("Z"), nullptr);
    TextWidgetTools::updateFieldName(texts, QStringLiteral("Z"), nullptr);
    EXPECT_EQ(names(checks), (QStringList{"N", "N#1"}));
    EXPECT_EQ(names(texts), (QStringList{"Name", "Name#1"}));
    EXPECT_EQ(view.count, before);

    // A field on no page keeps its name.
    auto loose = ChoiceWidgetTools::initWithPDFListViewNoteWith(document, {0, 0, 50, 20}, true);
    loose->setFieldName("loose");
    ChoiceWidgetTools::updateFieldName({loose}, QStringLiteral("N"), &view);
    EXPECT_EQ(loose->fieldName(), "loose");
}

TEST_F(FormFieldTools, ExportValuesStayUniqueOnTheirPage)
{
    const List radios{button(1, "Group1", 0, "a"), button(1, "Group2", 0, "b")};
    ButtonWidgetTools::updateExportValue(radios, QStringLiteral("Yes"), &view);
    EXPECT_EQ(static_cast<TPDFButtonWidgetAnnotation&>(*radios[0]).buttonWidgetStateString(), "Yes");
    EXPECT_EQ(static_cast<TPDFButtonWidgetAnnotation&>(*radios[1]).buttonWidgetStateString(), "Yes#1");
    ButtonWidgetTools::updateExportValue(radios, std::nullopt, &view);
    EXPECT_EQ(static_cast<TPDFButtonWidgetAnnotation&>(*radios[1]).buttonWidgetStateString(), "Yes#1");
}

// --- visibility ---

TEST_F(FormFieldTools, VisibilityIndexAndFlags)
{
    struct Row {
        int64_t index;
        bool display, print;
    };
    const Row rows[] = {{0, true, true}, {1, false, false}, {2, true, false}, {3, false, true}};
    auto field = text("v");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        TextWidgetTools::updateVisibility({field}, row.index, &view);
        EXPECT_EQ(field->shouldDisplay(), row.display);
        EXPECT_EQ(field->shouldPrint(), row.print);
        EXPECT_EQ(WidgetTools::visibilityIndex(*field), row.index);
    }
    const int before = view.count;
    ChoiceWidgetTools::updateVisibility({field}, 4, &view);
    EXPECT_EQ(WidgetTools::visibilityIndex(*field), 3) << "another index changes nothing";
    EXPECT_EQ(view.count, before + 1) << "but redraws";
    ButtonWidgetTools::updateVisibility({field}, 0, nullptr);
    EXPECT_EQ(WidgetTools::visibilityIndex(*field), 3);
}

// --- defaults ---

TEST_F(FormFieldTools, ToolDefaultsFromEmptyStoredAndMistypedSettings)
{
    struct Row {
        const char* what;
        QString key;
        QVariant stored;                         // a valid value of the key's kind
        std::function<QVariant()> read;
        QVariant fallback, expected;
    };
    using namespace ChoiceWidgetTools;
    const QColor red(255, 0, 0);
    const std::vector<Row> rows = {
        {"list border", defaultKey("borderColor", true), "#FF0000FF", [] { return QVariant(defaultBorderColor(true)); },
         QColor(0, 0, 0, 0), red},
        {"combo text", defaultKey("fontColor", false), "#FF0000FF", [] { return QVariant(defaultFontColor(false)); },
         QColor(0, 0, 0), red},
        {"list fill", defaultKey("backgroundColor", true), "#FF0000FF",
         [] { return QVariant(defaultBackgroundColor(true)); }, QColor(255, 255, 255), red},
        {"combo family", defaultKey("fontName", false), "Times", [] { return QVariant(defaultFontName(false)); },
         "Helvetica", "Times"},
        {"list style", defaultKey("fontStyle", true), "Bold", [] { return QVariant(defaultFontStyle(true)); }, "Regular",
         "Bold"},
        {"combo size", defaultKey("fontSize", false), 18.5, [] { return QVariant(defaultFontSize(false)); }, 12.0, 18.5},
        {"list line style", defaultKey("lineStyle", true), 1, [] { return QVariant(qlonglong(defaultLineStyle(true))); },
         qlonglong(0), qlonglong(1)},
        {"combo width", defaultKey("lineWidth", false), 4, [] { return QVariant(defaultLineWidth(false)); }, 2.0, 4.0},
        {"push border", ButtonWidgetTools::defaultKey("borderColor", 0), "#FF0000FF",
         [] { return QVariant(ButtonWidgetTools::defaultBorderColor(0)); }, QColor(0, 0, 0, 0), red},
        {"radio border", ButtonWidgetTools::defaultKey("borderColor", 1), "#FF0000FF",
         [] { return QVariant(ButtonWidgetTools::defaultBorderColor(1)); }, QColor(0, 0, 0), red},
        {"check checked", ButtonWidgetTools::defaultKey("checked", 2), true,
         [] { return QVariant(ButtonWidgetTools::defaultChecked(2)); }, false, true},
        {"radio style", ButtonWidgetTools::defaultKey("checkStyle", 1), 3,
         [] { return QVariant(qlonglong(ButtonWidgetTools::defaultCheckStyle(1))); }, qlonglong(1), qlonglong(3)},
        {"check style", ButtonWidgetTools::defaultKey("checkStyle", 2), 3,
         [] { return QVariant(qlonglong(ButtonWidgetTools::defaultCheckStyle(2))); }, qlonglong(0), qlonglong(3)},
        {"button size", "SKAnnotationActionButtonWidgetFontSizeKey", 9,
         [] { return QVariant(ButtonWidgetTools::defaultFontSize()); }, 12.0, 9.0},
        {"text fill", TextWidgetTools::defaultKey("backgroundColor"), "#FF0000FF",
         [] { return QVariant(TextWidgetTools::defaultBackgroundColor()); }, QColor(0, 0, 0, 0), red},
        {"text alignment", "SKAnnotationTextWidgetAlignmenKey", 2,
         [] { return QVariant(qlonglong(TextWidgetTools::defaultAlignment())); }, qlonglong(0), qlonglong(2)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        annotest::store().remove(row.key);
        EXPECT_EQ(row.read(), row.fallback) << "empty";
        annotest::store().setValue(row.key, row.stored);
        EXPECT_EQ(row.read(), row.expected) << "stored";
        // A list is of no scalar kind; a colour key holding a number is no hex text.
        annotest::store().setValue(row.key, QVariantList{1, 2});
        EXPECT_EQ(row.read(), row.fallback) << "mistyped";
        annotest::store().remove(row.key);
    }
    // Kinds that keep no such default.
    EXPECT_EQ(ButtonWidgetTools::defaultCheckStyle(0), -1);
    EXPECT_EQ(ButtonWidgetTools::defaultFontColor(7), QColor(0, 0, 0, 0));
    EXPECT_FALSE(ButtonWidgetTools::defaultChecked(0));
    EXPECT_EQ(ButtonWidgetTools::defaultBorder(7), (TPDFBorder{0, 2, std::vector<double>{5}}));
}

TEST_F(FormFieldTools, DashPatternsAndBorders)
{
    const QString key = ChoiceWidgetTools::defaultKey("dashPattern", true);
    EXPECT_EQ(ChoiceWidgetTools::defaultBorder(true), (TPDFBorder{0, 2, std::vector<double>{1}}));
    setUserDefaultsArray({}, key);
    EXPECT_EQ(ChoiceWidgetTools::defaultDashPattern(true), std::vector<double>{1}) << "empty";
    setUserDefaultsArray({3, "x"}, key);
    EXPECT_EQ(ChoiceWidgetTools::defaultDashPattern(true), std::vector<double>{1}) << "not all numbers";
    ChoiceWidgetTools::saveDefaultDash(true, 4);
    ChoiceWidgetTools::saveDefaultLineStyle(1, true);
    ChoiceWidgetTools::saveDefaultLineWidth(true, 3);
    annotest::reopenStore(formKeys());
    EXPECT_EQ(ChoiceWidgetTools::defaultBorder(true), (TPDFBorder{1, 3, std::vector<double>{4}}));
    EXPECT_EQ(ChoiceWidgetTools::defaultBorder(false), (TPDFBorder{0, 2, std::vector<double>{1}}));

    EXPECT_EQ(ButtonWidgetTools::defaultBorder(2), (TPDFBorder{0, 2, std::vector<double>{5}}));
    ButtonWidgetTools::saveDefaultDash(2, 6);
    ButtonWidgetTools::saveDefaultDash(7, 9);
    EXPECT_EQ(ButtonWidgetTools::defaultDashPattern(2), std::vector<double>{6});
    TextWidgetTools::saveDefaultDash(2);
    EXPECT_EQ(TextWidgetTools::defaultBorder(), (TPDFBorder{0, 2, std::vector<double>{2}}));
}

TEST_F(FormFieldTools, NewFieldsTakeTheToolDefaults)
{
    annotest::store().setValue(ChoiceWidgetTools::defaultKey("fontSize", false), 18);
    annotest::store().setValue(ChoiceWidgetTools::defaultKey("backgroundColor", false), "#00FF00FF");
    auto combo = choice(false, QString());
    EXPECT_NE(combo->fontSize(), 18) << "the kit's own size stays";
    EXPECT_EQ(combo->backgroundColor(), QColor(0, 255, 0));
    EXPECT_EQ(combo->cFont()->familyName(), "Helvetica");
    EXPECT_EQ(combo->border(), (TPDFBorder{0, 2, std::vector<double>{1}}));

    auto field = text(QString());
    EXPECT_EQ(field->fieldName(), "Text");
    EXPECT_EQ(field->stringValue(), "");
    EXPECT_FALSE(field->isMultiline());
    EXPECT_EQ(field->fontSize(), 12);
    EXPECT_EQ(field->cFont()->styleName(), "Regular");
    EXPECT_EQ(field->fontColor(), QColor(0, 0, 0));
    EXPECT_EQ(field->alignment(), 0);

    annotest::store().setValue(ButtonWidgetTools::defaultKey("checked", 2), true);
    auto check = button(2, QString());
    EXPECT_EQ(check->state(), 1);
    EXPECT_EQ(check->widgetCheckStyle(), 0);
    EXPECT_EQ(check->borderColor(), QColor(0, 0, 0));
}

TEST_F(FormFieldTools, PushButtonActionsFollowTheStoredType)
{
    struct Row {
        QVariant stored;
        std::optional<QString> caption;
        std::optional<QString> url;
        bool print;
    };
    const Row rows[] = {
        {QVariant(), "Submit", "mailto:", false},
        {0, "Submit", "mailto:", false},
        {1, std::nullopt, "https://", false},
        {2, std::nullopt, std::nullopt, true},
        {3, std::nullopt, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored.toString().toStdString());
        if (row.stored.isValid())
            ButtonWidgetTools::saveDefaultActionType(row.stored.toLongLong());
        else
            annotest::store().remove("CAnnotationActionButtonWidgetActionTypeKey");
        auto push = button(0, "b");
        EXPECT_EQ(push->caption().value_or(QString()), row.caption.value_or(QString()));
        const auto* url = dynamic_cast<const TPDFURLAction*>(push->action().get());
        EXPECT_EQ(url ? url->url() : std::nullopt, row.url);
        const auto* named = dynamic_cast<const TPDFNamedAction*>(push->action().get());
        EXPECT_EQ(named && named->name() == TPDFNamedActionPrint, row.print);
    }
}

TEST_F(FormFieldTools, CopyOfAButton)
{
    auto source = button(2, "src");
    source->setState(1);
    source->setFontColor(QColor(255, 0, 0));
    source->setBackgroundColor(QColor(0, 0, 255));
    auto copied = ButtonWidgetTools::copy(*source);
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->controlType(), 2);
    EXPECT_EQ(copied->bounds(), source->bounds());
    EXPECT_EQ(copied->state(), 0) << "the checked default is off";
    EXPECT_EQ(copied->fontColor(), QColor(255, 0, 0));
    EXPECT_EQ(copied->backgroundColor(), QColor(0, 0, 255));
    EXPECT_NE(copied->fieldName(), "src");
    auto loose = ButtonWidgetTools::initWithPDFListViewNoteWith(document, {0, 0, 20, 20}, 2);
    EXPECT_FALSE(ButtonWidgetTools::copy(*loose)) << "on no page";
}

// --- bulk setters and their defaults ---

TEST_F(FormFieldTools, BulkSettersStoreTheirDefaults)
{
    const List lists{choice(true, "a"), choice(true, "b")};
    ChoiceWidgetTools::updateFont(lists, TPDFFont(QStringLiteral("Times"), std::nullopt), &view, true);
    EXPECT_EQ(ChoiceWidgetTools::defaultFontName(true), "Times");
    EXPECT_EQ(ChoiceWidgetTools::defaultFontStyle(true), "Regular") << "a font without a style stores none";
    ChoiceWidgetTools::updateFontSize(lists, &view, true, 15);
    EXPECT_EQ(static_cast<TPDFChoiceWidgetAnnotation&>(*lists[1]).fontSize(), 15);
    EXPECT_EQ(ChoiceWidgetTools::defaultFontSize(true), 15);
    EXPECT_EQ(ChoiceWidgetTools::defaultFontSize(false), 12);
    ChoiceWidgetTools::updateFontSize(lists, nullptr, true, 20);
    EXPECT_EQ(ChoiceWidgetTools::defaultFontSize(true), 15) << "no view, no default";

    const List texts{text("t")};
    TextWidgetTools::updateBorderColor(texts, QColor(1, 2, 3), &view);
    EXPECT_EQ(TextWidgetTools::defaultBorderColor(), QColor(1, 2, 3));
    TextWidgetTools::updateAlignment(texts, 2, &view);
    EXPECT_EQ(TextWidgetTools::defaultAlignment(), 2);
    TextWidgetTools::updateFont(texts, TPDFFont(QStringLiteral("Courier"), QStringLiteral("Bold")), &view);
    EXPECT_EQ(TextWidgetTools::defaultFont().styleName(), "Bold");

    const List pushes{button(0, "p")};
    ButtonWidgetTools::updateState(pushes, true, &view, 0);
    ButtonWidgetTools::updateCheckStyle(pushes, 2, &view, 0);
    EXPECT_FALSE(annotest::store().contains(ButtonWidgetTools::defaultKey("checked", 2)));
    const List checks{button(2, "c")};
    ButtonWidgetTools::updateState(checks, true, &view, 2);
    ButtonWidgetTools::updateCheckStyle(checks, 5, &view, 2);
    EXPECT_TRUE(ButtonWidgetTools::defaultChecked(2));
    EXPECT_EQ(ButtonWidgetTools::defaultCheckStyle(2), 5);
    EXPECT_EQ(static_cast<TPDFButtonWidgetAnnotation&>(*checks[0]).widgetCheckStyle(), 5);
}

TEST_F(FormFieldTools, ItemsKeepTheirExportValues)
{
    auto list = choice(true, "l");
    ChoiceWidgetTools::Items items;
    for (const auto& [value, string] : {std::pair{"v1", "One"}, {"v2", "Two"}})
        items.push_back(std::make_shared<TPDFChoiceWidgetItem>(TPDFChoiceWidgetItem{QString(value), QString(string)}));
    ChoiceWidgetTools::updateItems({list}, items, 1, &view);
    ASSERT_TRUE(list->items() && list->items()->size() == 2);
    EXPECT_EQ(list->items()->at(0)->value, "v1");
    EXPECT_EQ(list->items()->at(1)->string, "Two");
    EXPECT_EQ(list->selectItemAtIndex(), 1);

    ChoiceWidgetTools::updateChoices({list}, {"A", "B", "C"}, &view);
    EXPECT_EQ(list->choices(), (std::vector<QString>{"A", "B", "C"}));
    EXPECT_EQ(list->selectItemAtIndex(), 1) << "the index stays";
}

// --- comparisons ---

TEST_F(FormFieldTools, ComparisonsOfASelection)
{
    auto a = text("a"), b = text("b");
    EXPECT_FALSE(WidgetTools::fieldNamesDiffer({a}));
    EXPECT_FALSE(WidgetTools::fieldNamesDiffer({a, a}));
    EXPECT_TRUE(WidgetTools::fieldNamesDiffer({a, b}));
    EXPECT_FALSE(WidgetTools::visibilitiesDiffer({a, b}));
    b->setShouldPrint(false);
    EXPECT_TRUE(WidgetTools::visibilitiesDiffer({a, b}));

    a->setBorderColor(std::nullopt);
    b->setBorderColor(std::nullopt);
    EXPECT_FALSE(WidgetTools::borderColorsDiffer({a, b})) << "both absent";
    b->setBorderColor(QColor(0, 0, 0));
    EXPECT_TRUE(WidgetTools::borderColorsDiffer({a, b})) << "one absent";
    EXPECT_FALSE(WidgetTools::fontColorsDiffer({a, b}));

    a->setStringValue("x");
    EXPECT_TRUE(TextWidgetTools::stringValuesDiffer({a, b}));
    b->setIsMultiline(true);
    EXPECT_TRUE(TextWidgetTools::multilineDiffers({a, b}));
    EXPECT_FALSE(TextWidgetTools::scrollFlagDiffers({a, b}));

    auto web = button(0, "w"), secure = button(0, "s"), mail = button(0, "m");
    web->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("http://a")));
    secure->setAction(std::make_shared<TPDFURLAction>(QStringLiteral("https://b")));
    EXPECT_FALSE(ButtonWidgetTools::actionKindsDiffer({web, secure}));
    EXPECT_TRUE(ButtonWidgetTools::actionKindsDiffer({web, mail}));
    EXPECT_FALSE(ButtonWidgetTools::captionsDiffer({web, secure}));
    auto on = button(2, "on"), off = button(2, "off");
    on->setState(1);
    EXPECT_TRUE(ButtonWidgetTools::statesDiffer({on, off}));
    EXPECT_FALSE(ButtonWidgetTools::checkStylesDiffer({on, off}));
}

// --- the page view's answers ---

TEST_F(FormFieldTools, UndoKeySetsAreSharedPerKind)
{
    auto t = text("t");
    auto c = choice(true, "c");
    auto b = button(2, "b");
    const QStringList textKeys = Ext::extensionFor(*t).keysForValuesToObserveForUndo(*t);
    EXPECT_TRUE(textKeys.contains("stringValue"));
    EXPECT_TRUE(textKeys.contains("fontColor"));
    EXPECT_TRUE(textKeys.contains("bounds"));
    EXPECT_EQ(Ext::extensionFor(*text("u")).keysForValuesToObserveForUndo(*t), textKeys);
    const QStringList choiceKeys = Ext::extensionFor(*c).keysForValuesToObserveForUndo(*c);
    EXPECT_TRUE(choiceKeys.contains("items") && choiceKeys.contains("selectItemAtIndex"));
    EXPECT_FALSE(choiceKeys.contains("stringValue"));
    const QStringList buttonKeys = Ext::extensionFor(*b).keysForValuesToObserveForUndo(*b);
    EXPECT_TRUE(buttonKeys.contains("state") && buttonKeys.contains("name") && buttonKeys.contains("backgroundColor"));

    TPDFButtonWidgetAnnotationExtension::set_bw_keys(QStringList{"only"});
    EXPECT_EQ(Ext::extensionFor(*b).keysForValuesToObserveForUndo(*b), QStringList{"only"});
    TPDFButtonWidgetAnnotationExtension::set_bw_keys(std::nullopt);
    EXPECT_EQ(Ext::extensionFor(*b).keysForValuesToObserveForUndo(*b), buttonKeys);

    for (const auto& field : List{t, c, b}) {
        const Ext& ext = Ext::extensionFor(*field);
        EXPECT_TRUE(ext.isForm(*field) && ext.isMovable(*field) && ext.isResizable(*field));
    }
}

TEST_F(FormFieldTools, ResizeHandleMasks)
{
    auto field = text("t");
    field->setBounds({100, 100, 80, 40});
    field->setBounds({100, 100, 80, 40});
    const Ext& ext = Ext::extensionFor(*field);
    struct Row {
        QPointF at;
        double scale;
        int64_t mask;
    };
    const Row rows[] = {
        {{100, 100}, 1, kTPDFResizeHandleMinX | kTPDFResizeHandleMinY},
        {{180, 140}, 1, kTPDFResizeHandleMaxX | kTPDFResizeHandleMaxY},
        {{140, 120}, 1, kTPDFResizeHandleBody},
        {{95, 95}, 1, kTPDFResizeHandleMinX | kTPDFResizeHandleMinY},
        {{95, 95}, 4, kTPDFResizeHandleNone},  // the tolerance shrinks with the zoom
        {{300, 300}, 1, kTPDFResizeHandleNone},
    };
    for (const Row& row : rows)
        EXPECT_EQ(ext.resizeHandleForPoint(*field, row.at, row.scale), row.mask) << row.at.x() << "," << row.scale;
}

TEST_F(FormFieldTools, PlaceholderLivesWithTheWidget)
{
    auto field = text("t");
    EXPECT_FALSE(WidgetTools::signTaskPlaceholderString(*field));
    WidgetTools::setSignTaskPlaceholderString(*field, QStringLiteral("Sign here"));
    EXPECT_EQ(WidgetTools::signTaskPlaceholderString(*field), "Sign here");
    EXPECT_FALSE(WidgetTools::signTaskPlaceholderString(*text("u")));
    WidgetTools::setSignTaskPlaceholderString(*field, std::nullopt);
    EXPECT_FALSE(WidgetTools::signTaskPlaceholderString(*field));
}
