/*
 * Builds action and destination dictionaries from PDF text and checks what the wrappers read from
 * them and write into them. The action type comes first: it decides which accessors apply, and a
 * setter used on the wrong type returns false. Named destinations are looked up through the
 * document's catalog, so GetDest needs the document as well as the action. Text getters report the
 * size they need, terminator included, and fill the caller's buffer when it is large enough.
 * Several tests feed self-referring or very deep structures, for which reading must still end.
 */
#include "NavigationFixture.h"

#include "core/navigation/VTQPDFAction.h"
#include "core/navigation/VTQPDFDestination.h"

#include <cstdlib>
#include <cstring>

namespace {

// Asks for the size first and then fetches the path. The size counts the terminator, so an empty
// path needs 1 byte and 0 means there is no path at all; \"(none)\" keeps the two apart. The
// terminator is cut off again at the end.
std::string filePath(const VTQPDFAction& action)
{
    const unsigned long needed = action.GetFilePath(nullptr, 0);
    if (needed == 0)
        return "(none)";
    std::string buffer(needed, '\0');
    EXPECT_EQ(action.GetFilePath(buffer.data(), needed), needed);
    return buffer.substr(0, needed - 1);
}

}  // namespace

TEST(ActionTest, TypeIsReadFromTheSubtypeName)
{
    TestDocument t;
    struct Case { const char* dict; VTQPDFActionType type; };
    // A missing /Type is accepted, but one other than /Action makes the type unknown. The subtype
    // has to be a name: the string (GoTo) does not count.
    const Case cases[] = {
        {"<< /Type /Action /S /GoTo >>", VTQPDFActionType_GoTo},
        {"<< /S /Launch >>", VTQPDFActionType_Launch},
        {"<< /S /GoTo3DView >>", VTQPDFActionType_GoTo3DView},
        {"<< /Type /Link /S /GoTo >>", VTQPDFActionType_Unknown},
        {"<< /S /RichMediaExecute >>", VTQPDFActionType_Unknown},
        {"<< /S (GoTo) >>", VTQPDFActionType_Unknown},
        {"<< /Type /Action >>", VTQPDFActionType_Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VTQPDFAction(t.parse(c.dict)).GetType(), c.type) << c.dict;
    // An action without a dictionary is None, which differs from Unknown, the answer for a
    // dictionary whose type cannot be told.
    EXPECT_EQ(VTQPDFAction::Empty().GetType(), VTQPDFActionType_None);
}

TEST(ActionTest, NewActionIsDetachedAndTypeSetterIsGuarded)
{
    TestDocument t;
    VTQPDFAction action;
    ASSERT_TRUE(action.IsValid());
    EXPECT_EQ(t.print(action.GetDict()), "<</Type/Action>>");
    EXPECT_EQ(action.GetType(), VTQPDFActionType_Unknown);
    // Values on both sides of the accepted range are refused: 0 below it, 19 and 255 above it.
    for (uint32_t bad : {0u, 19u, 255u})
        EXPECT_FALSE(action.SetType(static_cast<VTQPDFActionType>(bad)));
    EXPECT_TRUE(action.SetType(VTQPDFActionType_URI));
    // A refused type must leave the earlier one in place, which the printed dictionary confirms.
    EXPECT_FALSE(action.SetType(static_cast<VTQPDFActionType>(19)));
    EXPECT_EQ(t.print(action.GetDict()), "<</Type/Action/S/URI>>");
    EXPECT_FALSE(VTQPDFAction::Empty().SetType(VTQPDFActionType_GoTo));
}

TEST(ActionTest, DestinationIsSharedAndOnlyGoToTakesOne)
{
    TestDocument t(2);
    VTQPDFDestination dest(t.ptr(), 1, _VTQ_POINT{10, 20}, 1.5f);
    ASSERT_TRUE(dest.IsValid());

    VTQPDFAction uri(t.parse("<< /S /URI /URI (http://a) >>"));
    // The refusal has to come before anything is stored, so no /D may appear.
    EXPECT_FALSE(uri.SetDest(dest));
    EXPECT_EQ(t.at(uri.GetDict(), "D"), nullptr);

    VTQPDFAction go(t.parse("<< /S /GoTo >>"));
    ASSERT_TRUE(go.SetDest(dest));
    // Comparing pointers shows that the action holds the same array and not a copy of it.
    EXPECT_EQ(pdf_dict_get(t.ctx(), go.GetDict(), PDF_NAME(D)), dest.GetDest());
    // Index 2 is the x coordinate in [page /XYZ x y zoom]. Changing it from 10 to 99 through the
    // destination must be visible through the action. The array takes over the new number.
    pdf_array_put_drop(t.ctx(), dest.GetDest(), 2, pdf_new_real(t.ctx(), 99));
    EXPECT_EQ(go.GetDest(t.ptr()).GetPoint().x, 99);
    EXPECT_EQ(go.GetDest(t.ptr()).GetPageIndex(t.ptr()), 1);
}

TEST(ActionTest, DestinationOfGoToKindsWithNamedDestinations)
{
    TestDocument t(3);
    const std::string page2 = std::to_string(t.num(t.page(2))) + " 0 R";
    const std::string page1 = std::to_string(t.num(t.page(1))) + " 0 R";
    // A name tree whose kids refer to each other must still end the lookup.
    pdf_obj* kid = t.add("<< /Names [(chap) [" + page2 + " /Fit]] >>");
    // The node must exist before its object number can be put into its own /Kids, so it is added
    // first and rewritten here.
    t.update(kid, "<< /Names [(chap) [" + page2 + " /Fit]] /Kids [" + std::to_string(t.num(kid)) + " 0 R] >>");
    pdf_obj* tree = t.add("<< /Kids [" + std::to_string(t.num(kid)) + " 0 R] >>");
    pdf_obj* names = t.parse("<< >>");
    pdf_dict_put(t.ctx(), names, PDF_NAME(Dests), tree);
    // Names are stored in two places: \"chap\" in the name tree and \"old\" in the catalog's
    // /Dests dictionary, where the array sits under /D of another dictionary.
    t.setCatalog("Names", names);
    t.setCatalog("Dests", t.parse("<< /old << /D [" + page1 + " /XYZ 0 0 0] >> >>"));

    // A page of -2 marks a case with no valid destination. It cannot be -1, since GetPageIndex
    // itself returns that when it finds no page.
    struct Case { std::string action; int page; };
    // The name tree is searched for a string and for a name alike. The GoToR case is looked up in
    // the document passed in, although /F names another file. The missing name forces the search
    // through the node that lists itself as a kid.
    const Case cases[] = {
        {"<< /S /GoTo /D [" + page1 + " /Fit] >>", 1},
        {"<< /S /GoTo /D (chap) >>", 2},
        {"<< /S /GoToE /D /chap >>", 2},
        {"<< /S /GoToR /D /old /F (other.pdf) >>", 1},
        {"<< /S /GoTo /D (missing) >>", -2},
        {"<< /S /URI /D [" + page1 + " /Fit] >>", -2},
    };
    for (const Case& c : cases) {
        const VTQPDFDestination dest = VTQPDFAction(t.parse(c.action)).GetDest(t.ptr());
        if (c.page == -2)
            EXPECT_FALSE(dest.IsValid()) << c.action;
        else
            EXPECT_EQ(dest.GetPageIndex(t.ptr()), c.page) << c.action;
    }
    // Even an explicit page array gives no destination without a document.
    EXPECT_FALSE(VTQPDFAction(t.parse(cases[0].action)).GetDest(nullptr).IsValid());

    // A name tree nested far deeper than any real one ends the lookup without an answer.
    TestDocument deep(1);
    pdf_obj* node = deep.add("<< /Names [(deep) [0 /Fit]] >>");
    // Each round wraps the previous node in a new parent, so the last one is the root and the name
    // lies 5000 levels below it. The name does exist, so an invalid result means that the search
    // gave up because of the depth.
    for (int i = 0; i < 5000; ++i)
        node = deep.add("<< /Kids [" + std::to_string(deep.num(node)) + " 0 R] >>");
    pdf_obj* deepNames = deep.parse("<< >>");
    pdf_dict_put(deep.ctx(), deepNames, PDF_NAME(Dests), node);
    deep.setCatalog("Names", deepNames);
    EXPECT_FALSE(VTQPDFAction(deep.parse("<< /S /GoTo /D (deep) >>")).GetDest(deep.ptr()).IsValid());
}

TEST(ActionTest, FilePaths)
{
    TestDocument t;
    struct Case { const char* action; const char* path; };
    // In a file specification /UF wins over /F: FEFF00E9 is one accented letter, two bytes in
    // UTF-8. A Launch action falls back on /Win, but a GoToR ignores it and yields an empty path,
    // whereas a URI action has no path at all. The four backslashes reach the PDF parser as two,
    // which it reads as one.
    const Case cases[] = {
        {"<< /S /Launch /F (a.pdf) >>", "a.pdf"},
        {"<< /S /Launch /F << /Type /Filespec /UF <FEFF00E9> /F (e) >> >>", "\xC3\xA9"},
        {"<< /S /Launch /Win << /F (C:\\\\x.exe) >> >>", "C:\\x.exe"},
        {"<< /S /GoToR /F << /Unix (/tmp/b.pdf) >> >>", "/tmp/b.pdf"},
        {"<< /S /GoToR /Win << /F (ignored) >> >>", ""},
        {"<< /S /URI /F (a.pdf) >>", "(none)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(filePath(VTQPDFAction(t.parse(c.action))), c.path) << c.action;
    EXPECT_EQ(filePath(VTQPDFAction::Empty()), "(none)");

    // A buffer one byte short is left alone.
    VTQPDFAction launch(t.parse("<< /S /Launch /F (abc) >>"));
    char small[3] = {'x', 'x', 'x'};
    // Three letters and the terminator need 4 bytes. The needed size is returned even though
    // nothing was copied.
    EXPECT_EQ(launch.GetFilePath(small, 3), 4u);
    EXPECT_EQ(small[0], 'x');
}

TEST(ActionTest, SetFilePathWritesWhereItIsReadBack)
{
    TestDocument t;
    const auto path = utf16(u"D:\\\u00e9t\u00e9\\\u4e2d.pdf");
    VTQPDFAction launch(t.parse("<< /S /Launch /Win << /F (old) /P (x) >> >>"));
    ASSERT_TRUE(launch.SetFilePath(path.data(), path.size()));
    // The new path goes into /Win because that is where this action keeps its file. The dictionary
    // ends up with /F alone, so the old /P is gone too. The text is stored as big-endian UTF-16
    // behind the mark FEFF.
    EXPECT_EQ(t.print(t.at(launch.GetDict(), "Win")),
              "<</F<FEFF0044003A005C00E9007400E9005C4E2D002E007000640066>>>");
    EXPECT_EQ(filePath(launch), "D:\\\xC3\xA9t\xC3\xA9\\\xE4\xB8\xAD.pdf");

    VTQPDFAction remote(t.parse("<< /S /GoToR /D [0 /Fit] >>"));
    const auto name = utf16(u"b.pdf");
    ASSERT_TRUE(remote.SetFilePath(name.data(), name.size()));
    EXPECT_EQ(filePath(remote), "b.pdf");

    VTQPDFAction uri(t.parse("<< /S /URI >>"));
    // An action type without a file refuses the path and must not gain a /Win dictionary on the
    // way.
    EXPECT_FALSE(uri.SetFilePath(name.data(), name.size()));
    EXPECT_EQ(t.at(uri.GetDict(), "Win"), nullptr);
}

TEST(ActionTest, UriUrlNamedHideAndFlags)
{
    TestDocument t;
    VTQPDFAction uri(t.parse("<< /S /URI /URI (http://x.org/a) >>"));
    EXPECT_EQ(uri.GetURIPath(), "http://x.org/a");
    EXPECT_TRUE(uri.SetURIPath("https://y.org"));
    EXPECT_EQ(uri.GetURIPath(), "https://y.org");
    EXPECT_FALSE(VTQPDFAction(t.parse("<< /S /GoTo >>")).SetURIPath("x"));
    EXPECT_EQ(VTQPDFAction::Empty().GetURIPath(), "");

    VTQPDFAction submit(t.parse("<< /S /SubmitForm /F (a.pdf) >>"));
    // A plain string under /F is not taken as a URL. SetURL replaces it with a dictionary that
    // holds the address in its own /F, the form GetURL reads.
    EXPECT_EQ(submit.GetURL(), "");
    EXPECT_TRUE(submit.SetURL("http://s.org/post"));
    EXPECT_EQ(t.print(t.at(submit.GetDict(), "F")), "<</F(http://s.org/post)>>");
    EXPECT_EQ(submit.GetURL(), "http://s.org/post");
    EXPECT_FALSE(VTQPDFAction::Empty().SetURL("x"));

    VTQPDFAction named(t.parse("<< /S /Named /N /NextPage >>"));
    EXPECT_EQ(named.GetNamedAction(), "NextPage");
    // The action name is read from a name or a string, but it is written as a name.
    EXPECT_EQ(VTQPDFAction(t.parse("<< /S /Named /N (Print) >>")).GetNamedAction(), "Print");
    EXPECT_TRUE(named.SetNamedAction("FirstPage"));
    EXPECT_EQ(t.print(t.at(named.GetDict(), "N")), "/FirstPage");
    EXPECT_FALSE(uri.SetNamedAction("FirstPage"));

    bool hide = false;
    VTQPDFAction hideAction(t.parse("<< /S /Hide /T (f) >>"));
    // The return value tells whether the status could be read; the status itself comes back
    // through the pointer. Without an /H entry it is true, and the variable starts as false so
    // that the default shows.
    ASSERT_TRUE(hideAction.GetHideStatus(&hide));
    EXPECT_TRUE(hide);
    EXPECT_TRUE(hideAction.SetHideStatus(false));
    ASSERT_TRUE(hideAction.GetHideStatus(&hide));
    EXPECT_FALSE(hide);
    EXPECT_FALSE(hideAction.GetHideStatus(nullptr));

    // Starts at a value other than 0, so the default of an action without /Flags is seen to be
    // written.
    unsigned int flags = 7;
    VTQPDFAction reset(t.parse("<< /S /ResetForm >>"));
    ASSERT_TRUE(reset.GetFlags(&flags));
    EXPECT_EQ(flags, 0u);
    EXPECT_TRUE(reset.SetFlags(4));
    ASSERT_TRUE(reset.GetFlags(&flags));
    EXPECT_EQ(flags, 4u);
    EXPECT_FALSE(VTQPDFAction::Empty().GetFlags(&flags));
}

TEST(ActionTest, JavaScriptFromStringOrStream)
{
    TestDocument t;
    VTQPDFAction ab(t.parse("<< /S /JavaScript /JS (ab) >>"));
    unsigned short small[2] = {1, 1};
    // The buffer size counts 16-bit units but the result counts bytes. \"ab\" and its terminator
    // are 3 units, so the result is 6; room for 2 units is too little and the buffer stays as it
    // was.
    EXPECT_EQ(ab.GetJavaScript(small, 2), 6);
    EXPECT_EQ(small[0], 1);
    unsigned short buffer[3];
    EXPECT_EQ(ab.GetJavaScript(buffer, 3), 6);
    EXPECT_EQ(buffer[0], 'a');
    EXPECT_EQ(buffer[1], 'b');
    EXPECT_EQ(buffer[2], 0);

    pdf_obj* stream = t.addStream("<< >>", "app.alert(1);");
    pdf_obj* action = t.parse("<< /S /JavaScript >>");
    pdf_dict_put(t.ctx(), action, PDF_NAME(JS), stream);
    // The script in the stream has 13 characters, so with the terminator it needs 14 * 2 = 28
    // bytes. A null buffer just asks for the size.
    EXPECT_EQ(VTQPDFAction(action).GetJavaScript(nullptr, 0), 28);
    EXPECT_EQ(VTQPDFAction::Empty().GetJavaScript(buffer, 3), 0);
}

TEST(ActionTest, SubActionsIncludingOnesThatReferToThemselves)
{
    TestDocument t;
    unsigned long count = 9;
    VTQPDFAction one(t.parse("<< /S /URI /Next << /S /Named /N /Print >> >>"));
    // A single dictionary under /Next counts as a list of one, so index 1 is already past its end.
    ASSERT_TRUE(one.GetSubActionsCount(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(one.GetSubAction(0).GetType(), VTQPDFActionType_Named);
    EXPECT_FALSE(one.GetSubAction(1).IsValid());

    // The count is the length of the array, including the number 5. Asking for that entry gives an
    // invalid action, so callers must check each one they fetch.
    VTQPDFAction list(t.parse("<< /S /URI /Next [<< /S /GoTo >> 5 << /S /Hide >>] >>"));
    ASSERT_TRUE(list.GetSubActionsCount(&count));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(list.GetSubAction(2).GetType(), VTQPDFActionType_Hide);
    EXPECT_FALSE(list.GetSubAction(1).IsValid());
    EXPECT_FALSE(list.GetSubAction(3).IsValid());

    // An action whose /Next is itself: reading it goes one step, it does not loop.
    pdf_obj* self = t.add("<< /S /URI >>");
    pdf_dict_put(t.ctx(), pdf_resolve_indirect(t.ctx(), self), PDF_NAME(Next), self);
    VTQPDFAction looping(self);
    ASSERT_TRUE(looping.GetSubActionsCount(&count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(looping.GetSubAction(0).GetSubAction(0).GetType(), VTQPDFActionType_URI);

    EXPECT_TRUE(VTQPDFAction::Empty().GetSubAction(0).IsValid());
    EXPECT_FALSE(VTQPDFAction::Empty().GetSubActionsCount(&count));
}

TEST(ActionTest, FieldsListAsUtf16Records)
{
    TestDocument t;
    pdf_obj* field = t.add("<< /T (f) >>");
    pdf_obj* action = t.parse("<< /S /ResetForm >>");
    pdf_obj* fields = pdf_dict_put_array(t.ctx(), action, PDF_NAME(Fields), 4);
    // The _drop calls hand over a newly made object, while the plain push makes the array take its
    // own reference to the field.
    pdf_array_push_drop(t.ctx(), fields, pdf_new_string(t.ctx(), "name1", 5));
    pdf_array_push(t.ctx(), fields, field);
    pdf_array_push_drop(t.ctx(), fields, pdf_new_name(t.ctx(), "n2"));
    pdf_array_push_drop(t.ctx(), fields, pdf_new_string(t.ctx(), "\xFE\xFF\x4E\x2D", 4));

    std::vector<_VTQ_WSTR*> records = VTQPDFAction(action).GetFields();
    ASSERT_EQ(records.size(), 4u);
    // Lengths are in bytes and include the terminator: \"name1\" is (5 + 1) * 2 = 12. The field
    // dictionary yields an empty text of 2 bytes but keeps its place in the list. The last string
    // is one UTF-16 character, so it takes 4.
    const int lengths[] = {12, 2, 6, 4};
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i]->len, lengths[i]) << i;
        // The last 16-bit unit is the terminator: for a length of 12 it is at index 12 / 2 - 1 =
        // 5.
        EXPECT_EQ(records[i]->str[records[i]->len / 2 - 1], 0) << i;
    }
    EXPECT_EQ(records[0]->str[0], 'n');
    EXPECT_EQ(records[3]->str[0], 0x4E2D);
    // The caller owns the records. The text and the record are separate allocations, and the text
    // is freed first because its pointer lives in the record.
    for (_VTQ_WSTR* r : records) {
        std::free(r->str);
        std::free(r);
    }
    EXPECT_TRUE(VTQPDFAction(t.parse("<< /S /ResetForm >>")).GetFields().empty());
}

TEST(DestinationTest, BuildingAndReadingLocations)
{
    TestDocument t(2);
    EXPECT_FALSE(VTQPDFDestination(t.ptr(), 3, _VTQ_POINT{0, 0}, 0).IsValid());
    EXPECT_FALSE(VTQPDFDestination(t.ptr(), -1, _VTQ_POINT{0, 0}, 0).IsValid());
    EXPECT_FALSE(VTQPDFDestination(nullptr, 0, _VTQ_POINT{0, 0}, 0).IsValid());

    VTQPDFDestination built(t.ptr(), 1, _VTQ_POINT{72, 700.5f}, 2);
    ASSERT_TRUE(built.IsValid());
    // The array itself is a direct object, while the page inside it is stored as a reference.
    EXPECT_FALSE(pdf_is_indirect(t.ctx(), built.GetDest()));
    EXPECT_EQ(t.print(built.GetDest()), "[" + std::to_string(t.num(t.page(1))) + " 0 R/XYZ 72 700.5 2]");
    EXPECT_EQ(built.GetPageIndex(t.ptr()), 1);
    EXPECT_EQ(built.GetPageIndex(nullptr), -1);

    const std::string page = std::to_string(t.num(t.page(0))) + " 0 R";
    struct Case { std::string array; float x, y, zoom; int index; };
    // A missing coordinate reads as -1 and a missing zoom as 0. A null y or an array without the
    // zoom entry makes both coordinates -1, but a null x leaves y intact. A plain number in place
    // of the page is its index, and a page dictionary that is not part of the document gives -1.
    const Case cases[] = {
        {"[" + page + " /XYZ 100 700 1.25]", 100, 700, 1.25f, 0},
        {"[" + page + " /XYZ 100 null 0]", -1, -1, 0, 0},
        {"[" + page + " /XYZ null 700 0]", -1, 700, 0, 0},
        {"[" + page + " /XYZ 0 0 0]", 0, 0, 0, 0},
        {"[" + page + " /XYZ 100 700]", -1, -1, 0, 0},
        {"[" + page + " /Fit]", -1, -1, 0, 0},
        {"[1 /XYZ 5 6 0]", 5, 6, 0, 1},
        {"[<< /Type /Page >> /Fit]", -1, -1, 0, -1},
        {"[]", -1, -1, 0, -1},
    };
    for (const Case& c : cases) {
        VTQPDFDestination dest(t.parse(c.array));
        EXPECT_EQ(dest.GetPoint().x, c.x) << c.array;
        EXPECT_EQ(dest.GetPoint().y, c.y) << c.array;
        EXPECT_EQ(dest.GetZoom(), c.zoom) << c.array;
        EXPECT_EQ(dest.GetPageIndex(t.ptr()), c.index) << c.array;
    }
    // Without an array the getters return the same defaults as for a location that cannot be read.
    VTQPDFDestination empty;
    EXPECT_EQ(empty.GetPoint().x, -1);
    EXPECT_EQ(empty.GetZoom(), 0);
    EXPECT_EQ(empty.GetDest(), nullptr);
}
