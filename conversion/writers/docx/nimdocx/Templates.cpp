/*
 * Holds the fixed XML from which a package is put together: content types, relationships,
 * document, settings, styles, theme, header and footer, each kept as a ready string. The strings
 * are assembled once during static initialisation from shared pieces, with Declare turning lists
 * of prefixes into namespace declarations. BuildPresetLibrary works differently: it parses the
 * empty numbering frame into the caller's pugixml document and appends 17 abstract numberings of
 * nine levels each through NewAbstract and AppendLevel. Since the strings read one another while
 * being initialised, their order in the source matters.
 */
#include "conversion/writers/docx/nimdocx/Templates.h"

#include <functional>
#include <map>
#include <tuple>
#include <sstream>
#include <vector>

#include "conversion/writers/docx/nimdocx/XmlUtil.h"

namespace nimdocx::templates {

namespace {

// The map is a function-local static, so it is built on first use and is ready while the string
// constants below are being initialised. A prefix has to be listed here before a prefix set can
// name it.
const std::map<std::string, std::string>& Namespaces()
{
    static const std::map<std::string, std::string> uris = {
        {"wpc", "http://schemas.microsoft.com/office/word/2010/wordprocessingCanvas"},
        {"cx", "http://schemas.microsoft.com/office/drawing/2014/chartex"},
        {"cx1", "http://schemas.microsoft.com/office/drawing/2015/9/8/chartex"},
        {"cx2", "http://schemas.microsoft.com/office/drawing/2015/10/21/chartex"},
        {"cx3", "http://schemas.microsoft.com/office/drawing/2016/5/9/chartex"},
        {"cx4", "http://schemas.microsoft.com/office/drawing/2016/5/10/chartex"},
        {"cx5", "http://schemas.microsoft.com/office/drawing/2016/5/11/chartex"},
        {"cx6", "http://schemas.microsoft.com/office/drawing/2016/5/12/chartex"},
        {"cx7", "http://schemas.microsoft.com/office/drawing/2016/5/13/chartex"},
        {"cx8", "http://schemas.microsoft.com/office/drawing/2016/5/14/chartex"},
        {"mc", "http://schemas.openxmlformats.org/markup-compatibility/2006"},
        {"aink", "http://schemas.microsoft.com/office/drawing/2016/ink"},
        {"am3d", "http://schemas.microsoft.com/office/drawing/2017/model3d"},
        {"o", "urn:schemas-microsoft-com:office:office"},
        {"oel", "http://schemas.microsoft.com/office/2019/extlst"},
        {"r", "http://schemas.openxmlformats.org/officeDocument/2006/relationships"},
        {"m", "http://schemas.openxmlformats.org/officeDocument/2006/math"},
        {"v", "urn:schemas-microsoft-com:vml"},
        {"wp14", "http://schemas.microsoft.com/office/word/2010/wordprocessingDrawing"},
        {"wp", "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing"},
        {"w10", "urn:schemas-microsoft-com:office:word"},
        {"w", "http://schemas.openxmlformats.org/wordprocessingml/2006/main"},
        {"w14", "http://schemas.microsoft.com/office/word/2010/wordml"},
        {"w15", "http://schemas.microsoft.com/office/word/2012/wordml"},
        {"w16cex", "http://schemas.microsoft.com/office/word/2018/wordml/cex"},
        {"w16cid", "http://schemas.microsoft.com/office/word/2016/wordml/cid"},
        {"w16", "http://schemas.microsoft.com/office/word/2018/wordml"},
        {"w16du", "http://schemas.microsoft.com/office/word/2023/wordml/word16du"},
        {"w16sdtdh", "http://schemas.microsoft.com/office/word/2020/wordml/sdtdatahash"},
        {"w16se", "http://schemas.microsoft.com/office/word/2015/wordml/symex"},
        {"wpg", "http://schemas.microsoft.com/office/word/2010/wordprocessingGroup"},
        {"wpi", "http://schemas.microsoft.com/office/word/2010/wordprocessingInk"},
        {"wne", "http://schemas.microsoft.com/office/word/2006/wordml"},
        {"wps", "http://schemas.microsoft.com/office/word/2010/wordprocessingShape"},
        {"sl", "http://schemas.openxmlformats.org/schemaLibrary/2006/main"},
    };
    return uris;
}

// Turns a space-separated list such as "r w" into one xmlns attribute per prefix. Each attribute
// begins with a space, so the result can follow the element name directly. For an unlisted prefix
// at() throws, and since the calls run during static initialisation, that would terminate the
// program at start-up.
std::string Declare(const std::string& prefixes)
{
    std::istringstream in(prefixes);
    std::string prefix;
    std::string out;
    while (in >> prefix)
        out += " xmlns:" + prefix + "=\"" + Namespaces().at(prefix) + "\"";
    return out;
}

// These constants come first because variables of one source file are initialised in the order of
// their definition, and kDocument and the later strings read them while being built.
const std::string kDeclaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
const std::string kWordSet = "wpc cx cx1 cx2 cx3 cx4 cx5 cx6 cx7 cx8 mc aink am3d o oel r m v wp14 wp w10 w w14 w15 "
                             "w16cex w16cid w16 w16sdtdh w16se wpg wpi wne wps";
// The same prefixes as kWordSet with w16du added; kFooter uses this set too.
const std::string kNumberingSet = "wpc cx cx1 cx2 cx3 cx4 cx5 cx6 cx7 cx8 mc aink am3d o oel r m v wp14 wp w10 w w14 "
                                  "w15 w16cex w16cid w16 w16du w16sdtdh w16se wpg wpi wne wps";
// A prefix named in mc:Ignorable must also be declared on the same element, so w16du appears both
// here and in kNumberingSet. Readers that do not know one of these namespaces then skip its markup
// instead of rejecting the part.
const std::string kNumberingIgnorable = R"( mc:Ignorable="w14 w15 w16se w16cid w16 w16cex w16sdtdh w16du wp14")";
const std::string kRelationshipsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
// Ends in a slash so that a type name can be appended, as in kRel + "footer". kRelationshipBase is
// the same base without the slash.
const std::string kRel = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A header or footer needs at least one block element. This empty paragraph has an exact line
// height of 1 twip and no spacing, so it takes up almost no room.
const std::string kPartParagraph =
    R"(<w:p><w:pPr><w:spacing w:lineRule="exact" w:line="1" w:before="0" w:after="0"/></w:pPr></w:p>)";

// The two Default entries go by file extension, while an Override gives the type of one particular
// part and wins over them. An .xml part missing from the list would count as plain
// application/xml, so the names here have to match the paths in the package.
std::string ContentTypes()
{
    const std::string wml = "application/vnd.openxmlformats-officedocument.wordprocessingml.";
    std::string text = kDeclaration + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)";
    text += R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml" />)";
    text += R"(<Default Extension="xml" ContentType="application/xml" />)";
    const std::vector<std::pair<std::string, std::string>> overrides = {
        {"/word/document.xml", wml + "document.main+xml"},
        {"/word/numbering.xml", wml + "numbering+xml"},
        {"/word/styles.xml", wml + "styles+xml"},
        {"/word/settings.xml", wml + "settings+xml"},
        {"/word/webSettings.xml", wml + "webSettings+xml"},
        {"/word/fontTable.xml", wml + "fontTable+xml"},
        {"/word/theme/theme1.xml", "application/vnd.openxmlformats-officedocument.theme+xml"},
        {"/docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml"},
        {"/docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml"},
        {"/word/footer1.xml", wml + "footer+xml"},
        {"/word/header1.xml", wml + "header+xml"},
    };
    for (const auto& [part, type] : overrides)
        text += "<Override PartName=\"" + part + "\" ContentType=\"" + type + "\" />";
    return text + "</Types>";
}

// Assembles the theme in the order the schema fixes: colours, fonts, then formats, with small
// lambdas for the repeated elements. Shapes refer to the colours by name, such as accent1, and to
// the formats by position, so renaming or reordering entries changes how existing shapes look.
std::string Theme()
{
    std::string scripts;
    // Each entry has a script code, the face for majorFont and the face for minorFont, so both
    // font lists come from one table. Arab, for instance, gets Times New Roman in the first and
    // Arial in the second.
    const std::vector<std::tuple<const char*, const char*, const char*>> faces = {
        {"Jpan", "ＭＳ ゴシック", "ＭＳ 明朝"}, {"Hang", "맑은 고딕", "맑은 고딕"}, {"Hans", "宋体", "宋体"},
        {"Hant", "新細明體", "新細明體"}, {"Arab", "Times New Roman", "Arial"}, {"Hebr", "Times New Roman", "Arial"},
        {"Thai", "Angsana New", "Cordia New"}, {"Ethi", "Nyala", "Nyala"}, {"Beng", "Vrinda", "Vrinda"},
        {"Gujr", "Shruti", "Shruti"}, {"Khmr", "MoolBoran", "DaunPenh"}, {"Knda", "Tunga", "Tunga"},
        {"Guru", "Raavi", "Raavi"}, {"Cans", "Euphemia", "Euphemia"}, {"Cher", "Plantagenet Cherokee", "Plantagenet Cherokee"},
        {"Yiii", "Microsoft Yi Baiti", "Microsoft Yi Baiti"}, {"Tibt", "Microsoft Himalaya", "Microsoft Himalaya"},
        {"Thaa", "MV Boli", "MV Boli"}, {"Deva", "Mangal", "Mangal"}, {"Telu", "Gautami", "Gautami"},
        {"Taml", "Latha", "Latha"}, {"Syrc", "Estrangelo Edessa", "Estrangelo Edessa"}, {"Orya", "Kalinga", "Kalinga"},
        {"Mlym", "Kartika", "Kartika"}, {"Laoo", "DokChampa", "DokChampa"}, {"Sinh", "Iskoola Pota", "Iskoola Pota"},
        {"Mong", "Mongolian Baiti", "Mongolian Baiti"}, {"Viet", "Times New Roman", "Arial"},
        {"Uigh", "Microsoft Uighur", "Microsoft Uighur"},
    };
    // The empty ea and cs faces name no font of their own, which leaves the choice to the entries
    // per script that follow.
    auto font = [&](const char* element, const char* latin, bool major) {
        std::string text = std::string("<a:") + element + "><a:latin typeface=\"" + latin +
                           "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/>";
        for (const auto& [script, majorFace, minorFace] : faces)
            text += std::string("<a:font script=\"") + script + "\" typeface=\"" + (major ? majorFace : minorFace) + "\"/>";
        return text + "</a:" + element + ">";
    };
    auto colour = [](const char* name, const std::string& inner) {
        return std::string("<a:") + name + ">" + inner + "</a:" + name + ">";
    };
    auto rgb = [](const char* value) { return std::string("<a:srgbClr val=\"") + value + "\"/>"; };
    std::string text = kDeclaration +
                       R"(<a:theme xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" name="Office 主题">)"
                       R"(<a:themeElements><a:clrScheme name="Office">)";
    // Text and background take system colours, with lastClr as the last known value for readers
    // that cannot ask the system. The schema expects the twelve colours in exactly this order.
    text += colour("dk1", R"(<a:sysClr val="windowText" lastClr="000000"/>)");
    text += colour("lt1", R"(<a:sysClr val="window" lastClr="FFFFFF"/>)");
    text += colour("dk2", rgb("1F497D")) + colour("lt2", rgb("EEECE1")) + colour("accent1", rgb("4F81BD")) +
            colour("accent2", rgb("C0504D")) + colour("accent3", rgb("9BBB59")) + colour("accent4", rgb("8064A2")) +
            colour("accent5", rgb("4BACC6")) + colour("accent6", rgb("F79646")) + colour("hlink", rgb("0000FF")) +
            colour("folHlink", rgb("800080"));
    text += R"(</a:clrScheme><a:fontScheme name="Office">)" + font("majorFont", "Cambria", true) +
            font("minorFont", "Calibri", false) + "</a:fontScheme>";
    // The name phClr stands for the colour of the object that uses the style, so one definition
    // serves each accent colour; mods then tints, shades or saturates it.
    auto ph = [](const std::string& mods) { return R"(<a:schemeClr val="phClr">)" + mods + "</a:schemeClr>"; };
    // Positions count in thousandths of a percent: 35000 lies at 35 percent of the gradient.
    auto gs = [&](const char* pos, const std::string& mods) {
        return std::string("<a:gs pos=\"") + pos + "\">" + ph(mods) + "</a:gs>";
    };
    // The schema demands at least three entries in each of the four style lists. This one has a
    // solid fill and two gradients, and removing an entry would make the theme invalid.
    text += R"(<a:fmtScheme name="Office"><a:fillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
    // Angles count in 60000ths of a degree, so 16200000 is 270 degrees and the gradient runs from
    // bottom to top.
    text += R"(<a:gradFill rotWithShape="1"><a:gsLst>)" +
            gs("0", R"(<a:tint val="50000"/><a:satMod val="300000"/>)") +
            gs("35000", R"(<a:tint val="37000"/><a:satMod val="300000"/>)") +
            gs("100000", R"(<a:tint val="15000"/><a:satMod val="350000"/>)") +
            R"(</a:gsLst><a:lin ang="16200000" scaled="1"/></a:gradFill>)";
    text += R"(<a:gradFill rotWithShape="1"><a:gsLst>)" +
            gs("0", R"(<a:shade val="51000"/><a:satMod val="130000"/>)") +
            gs("80000", R"(<a:shade val="93000"/><a:satMod val="130000"/>)") +
            gs("100000", R"(<a:shade val="94000"/><a:satMod val="135000"/>)") +
            R"(</a:gsLst><a:lin ang="16200000" scaled="0"/></a:gradFill></a:fillStyleLst><a:lnStyleLst>)";
    // Line widths are in EMU, 12700 to the point: 9525 is 0.75 pt, and the loop below adds 2 pt
    // and 3 pt. Style references count from 1, so the default lnRefIdx of 1 in ShapeStyle picks
    // this thin line.
    text += R"(<a:ln w="9525" cap="flat" cmpd="sng" algn="ctr"><a:solidFill>)" +
            ph(R"(<a:shade val="95000"/><a:satMod val="105000"/>)") + R"(</a:solidFill><a:prstDash val="solid"/></a:ln>)";
    for (const char* width : {"25400", "38100"})
        text += std::string("<a:ln w=\"") + width +
                R"(" cap="flat" cmpd="sng" algn="ctr"><a:solidFill><a:schemeClr val="phClr"/></a:solidFill><a:prstDash val="solid"/></a:ln>)";
    // The shadows differ only in distance and opacity. The direction 5400000 is 90 degrees, which
    // points straight down.
    auto shadow = [](const char* dist, const char* alpha) {
        return std::string(R"(<a:effectLst><a:outerShdw blurRad="40000" dist=")") + dist +
               R"(" dir="5400000" rotWithShape="0"><a:srgbClr val="000000"><a:alpha val=")" + alpha +
               R"("/></a:srgbClr></a:outerShdw></a:effectLst>)";
    };
    text += "</a:lnStyleLst><a:effectStyleLst><a:effectStyle>" + shadow("20000", "38000") + "</a:effectStyle>";
    text += "<a:effectStyle>" + shadow("23000", "35000") + "</a:effectStyle>";
    // The third effect repeats the shadow of the second and adds a lit bevel.
    text += "<a:effectStyle>" + shadow("23000", "35000") +
            R"(<a:scene3d><a:camera prst="orthographicFront"><a:rot lat="0" lon="0" rev="0"/></a:camera>)"
            R"(<a:lightRig rig="threePt" dir="t"><a:rot lat="0" lon="0" rev="1200000"/></a:lightRig></a:scene3d>)"
            R"(<a:sp3d><a:bevelT w="63500" h="25400"/></a:sp3d></a:effectStyle></a:effectStyleLst>)";
    // Background fills follow the same pattern of one solid fill and two gradients, but these
    // gradients spread along a circular path instead of a line.
    text += R"(<a:bgFillStyleLst><a:solidFill><a:schemeClr val="phClr"/></a:solidFill>)";
    text += R"(<a:gradFill rotWithShape="1"><a:gsLst>)" +
            gs("0", R"(<a:tint val="40000"/><a:satMod val="350000"/>)") +
            gs("40000", R"(<a:tint val="45000"/><a:shade val="99000"/><a:satMod val="350000"/>)") +
            gs("100000", R"(<a:shade val="20000"/><a:satMod val="255000"/>)") +
            R"(</a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="-80000" r="50000" b="180000"/></a:path></a:gradFill>)";
    text += R"(<a:gradFill rotWithShape="1"><a:gsLst>)" +
            gs("0", R"(<a:tint val="80000"/><a:satMod val="300000"/>)") +
            gs("100000", R"(<a:shade val="30000"/><a:satMod val="200000"/>)") +
            R"(</a:gsLst><a:path path="circle"><a:fillToRect l="50000" t="50000" r="50000" b="50000"/></a:path></a:gradFill>)";
    text += "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
    return text;
}

}  // namespace

// These are plain pointers to literals, so unlike the strings around them they are already valid
// before dynamic initialisation runs.
const char* const kRelationshipBase = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kDrawingMain = "http://schemas.openxmlformats.org/drawingml/2006/main";
const char* const kDrawingPicture = "http://schemas.openxmlformats.org/drawingml/2006/picture";
const char* const kWordprocessingDrawing = "http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing";
const char* const kWordprocessingShape = "http://schemas.microsoft.com/office/word/2010/wordprocessingShape";

// An A4 page of 11906 by 16838 twips, with margins of 1 inch above and below and 1.25 inches at
// the sides. The body holds just w:sectPr, which has to stay its last child, so content must be
// inserted before it.
const std::string kDocument =
    kDeclaration + "<w:document" + Declare(kWordSet) +
    R"( mc:Ignorable="w14 w15 w16se w16cid w16 w16cex w16sdtdh wp14"><w:body><w:sectPr>)"
    R"(<w:pgSz w:w="11906" w:h="16838"/>)"
    R"(<w:pgMar w:top="1440" w:right="1800" w:bottom="1440" w:left="1800" w:header="851" w:footer="992" w:gutter="0"/>)"
    R"(<w:cols w:space="425"/><w:type w:val="continuous"/></w:sectPr></w:body></w:document>)";

const std::string kSettings =
    kDeclaration + "<w:settings" + Declare("mc o r m v w10 w w14 w15 w16cex w16cid w16 w16sdtdh w16se sl") +
    R"( mc:Ignorable="w14 w15 w16se w16cid w16 w16cex w16sdtdh"><w:defaultTabStop w:val="0"/><w:compat>)"
    R"(<w:compatSetting w:name="compatibilityMode" w:uri="http://schemas.microsoft.com/office/word" w:val="14"/>)"
    R"(</w:compat></w:settings>)";

// Holds document defaults and no named styles. Font sizes are in half-points, so 22 is 11 pt, and
// a line of 240 with the auto rule is single spacing. The theme font minorHAnsi resolves to the
// Latin face of minorFont in kTheme, which is Calibri.
const std::string kStyles =
    kDeclaration + "<w:styles" + Declare("r w") +
    R"(><w:docDefaults><w:rPrDefault><w:rPr>)"
    R"(<w:rFonts w:cstheme="minorBidi" w:hAnsiTheme="minorHAnsi" w:eastAsiaTheme="minorHAnsi" w:asciiTheme="minorHAnsi"/>)"
    R"(<w:sz w:val="22"/><w:szCs w:val="22"/><w:lang w:val="en-US" w:bidi="ar-SA" w:eastAsia="en-US"/>)"
    R"(</w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:widowControl w:val="0"/><w:autoSpaceDE w:val="0"/>)"
    R"(<w:autoSpaceDN w:val="0"/><w:spacing w:lineRule="auto" w:line="240" w:before="0" w:after="0"/>)"
    R"(<w:ind w:left="0" w:right="0"/><w:jc w:val="left"/></w:pPr></w:pPrDefault></w:docDefaults></w:styles>)";

// A root element without children: BuildPresetLibrary parses it to get the namespaces in place and
// then fills it.
const std::string kNumberingFrame = kDeclaration + "<w:numbering" + Declare(kNumberingSet) + kNumberingIgnorable + "/>";

const std::string kTheme = Theme();

const std::string kContentTypes = ContentTypes();

// Targets are relative to the folder of document.xml, so footer1.xml is the /word/footer1.xml of
// kContentTypes. The ids rId1 to rId3 are taken here, and further relationships need different
// ones.
const std::string kDocumentRelationships =
    kDeclaration + "<Relationships xmlns=\"" + kRelationshipsNs + "\">" +
    "<Relationship Id=\"rId1\" Type=\"" + kRel + "footer\" Target=\"footer1.xml\" />" +
    "<Relationship Id=\"rId2\" Type=\"" + kRel + "settings\" Target=\"settings.xml\" />" +
    "<Relationship Id=\"rId3\" Type=\"" + kRel + "header\" Target=\"header1.xml\" />" + "</Relationships>";

// This is how a reader finds the main part. The target is relative to the package root, hence the
// word folder in it.
const std::string kPackageRelationships = kDeclaration + "<Relationships xmlns=\"" + kRelationshipsNs + "\">" +
                                          "<Relationship Id=\"rId1\" Type=\"" + kRel +
                                          "officeDocument\" Target=\"word/document.xml\"/></Relationships>";

const std::string kHeader = kDeclaration + "<w:hdr" + Declare("wpc mc o r m v wp14 wp w10 w w14 w15 wpg wpi wne wps") +
                            R"( mc:Ignorable="w14 w15 wp14">)" + kPartParagraph + "</w:hdr>";

const std::string kFooter = kDeclaration + "<w:ftr" + Declare(kNumberingSet) +
                            R"( mc:Ignorable="w14 w15 w16se w16cid w16 w16cex w16sdtdh wp14">)" + kPartParagraph +
                            "</w:ftr>";

const std::string kPartRelationships = kDeclaration + "<Relationships xmlns=\"" + kRelationshipsNs + "\"/>";

// The preset library, built element by element.
namespace {

// The values that vary between levels; AppendLevel writes them out and adds the run formatting
// through a callback.
struct LevelMarkup {
    const char* start;
    const char* numFmt;
    // A pattern in which %n is replaced by the current number of level n, counted from 1. It is a
    // string because multilevel patterns are put together at run time, whereas the pointer fields
    // refer to literals.
    std::string text;
    const char* jc;
    const char* tplc;  // null: none
    // Marks a level as prepared but not yet used in a document. The levels below the first are
    // marked this way in the hybrid presets 0 to 15.
    bool tentative;
};

// Appends one w:lvl with its children in the order the schema sets. The paragraph properties are
// left empty, so a caller can add to them later, as id 16 does. With withRunProperties false there
// is no w:rPr at all, whereas a callback that does nothing leaves an empty one; id 15 uses the
// first for its lower levels and the second for level 0.
void AppendLevel(pugi::xml_node abstract, int ilvl, const LevelMarkup& level, const std::function<void(pugi::xml_node)>& runProperties,
                 bool withRunProperties)
{
    pugi::xml_node lvl = abstract.append_child("w:lvl");
    lvl.append_attribute("w:ilvl").set_value(ilvl);
    if (level.tplc)
        lvl.append_attribute("w:tplc").set_value(level.tplc);
    if (level.tentative)
        lvl.append_attribute("w:tentative").set_value("1");
    lvl.append_child("w:start").append_attribute("w:val").set_value(level.start);
    lvl.append_child("w:numFmt").append_attribute("w:val").set_value(level.numFmt);
    lvl.append_child("w:lvlText").append_attribute("w:val").set_value(level.text.c_str());
    lvl.append_child("w:lvlJc").append_attribute("w:val").set_value(level.jc);
    lvl.append_child("w:pPr");
    if (withRunProperties)
        runProperties(lvl.append_child("w:rPr"));
}

// The bullets that use this are private-use code points, which show the intended symbol only in a
// matching symbol font, so both faces must name Wingdings.
void Wingdings(pugi::xml_node rPr)
{
    pugi::xml_node fonts = rPr.append_child("w:rFonts");
    fonts.append_attribute("w:ascii").set_value("Wingdings");
    fonts.append_attribute("w:hAnsi").set_value("Wingdings");
    fonts.append_attribute("w:hint").set_value("default");
}

void Black(pugi::xml_node rPr) { rPr.append_child("w:color").append_attribute("w:val").set_value("000000"); }

// A null tmpl, as for id 16, leaves out both w:tmpl and the restart attribute. The type and the
// template code are written here because they must come before the levels that AppendLevel adds.
pugi::xml_node NewAbstract(pugi::xml_node root, int id, const char* type, const char* tmpl)
{
    pugi::xml_node abstract = root.append_child("w:abstractNum");
    abstract.append_attribute("w:abstractNumId").set_value(id);
    if (tmpl)
        abstract.append_attribute("w15:restartNumberingAfterBreak").set_value("0");
    abstract.append_child("w:multiLevelType").append_attribute("w:val").set_value(type);
    if (tmpl)
        abstract.append_child("w:tmpl").append_attribute("w:val").set_value(tmpl);
    return abstract;
}

}  // namespace

// Replaces what the library holds, so a repeated call gives the same definitions again. Ids 0 to
// 15 are positions in the heads table and id 16 is built separately at the end. Reordering the
// table would change which format an id stands for.
void BuildPresetLibrary(pugi::xml_document& library)
{
    library.reset();
    library.load_string(kNumberingFrame.c_str());
    pugi::xml_node root = library.child("w:numbering");
    // The first level of one preset. tmpl belongs to the definition as a whole, the other fields
    // to level 0. A null tplc, as for ids 13 and 14, leaves that attribute out.
    struct Head {
        const char* tmpl;
        const char* tplc;
        const char* numFmt;
        std::string text;
        const char* jc;
    };
    // Level 0 of ids 0 to 15.
    const std::vector<Head> heads = {
        {"8604E5B8", "04090005", "bullet", "\xEF\x81\xB5", "left"},        // U+F075
        {"6A163D7A", "04090019", "lowerLetter", "%1)", "left"},
        {"7D5231C0", "04090017", "chineseCountingThousand", "(%1)", "left"},
        {"ED94EB10", "04090001", "bullet", "\xEF\x81\xAC", "left"},        // U+F06C
        {"0E4E315E", "0409001B", "lowerRoman", "%1.", "right"},
        {"6D00F5F2", "04090009", "bullet", "\xEF\x83\xBC", "left"},        // U+F0FC
        {"A5B49EBC", "04090003", "bullet", "\xEF\x81\xAE", "left"},        // U+F06E
        {"920A37FC", "0409000F", "decimal", "%1.", "left"},
        {"9F0E84AC", "04090015", "upperLetter", "%1.", "left"},
        {"002E355A", "0409000D", "bullet", "\xEF\x82\xB2", "left"},        // U+F0B2
        {"7E2037B6", "04090013", "chineseCountingThousand", "%1\xE3\x80\x81", "left"},  // %1 U+3001
        {"DAF47278", "0409000B", "bullet", "\xEF\x83\x98", "left"},        // U+F0D8
        {"9406187A", "04090011", "decimal", "%1)", "left"},
        {"0409001D", nullptr, "decimal", "%1", "left"},
        {"0409001F", nullptr, "decimal", "%1.", "left"},
        {"37E4A822", "CAB8B188", "lowerLetter", "%1.", "left"},
    };
    // Bullets for the levels below the first, each with its template code. Levels 1, 2 and 3 take
    // U+F06E, U+F075 and U+F06C, and level 4 starts over with U+F06E.
    const std::vector<std::pair<std::string, const char*>> bulletCycle = {
        {"\xEF\x81\xAE", "04090003"}, {"\xEF\x81\xB5", "04090005"}, {"\xEF\x81\xAC", "04090001"}};
    for (int id = 0; id < 16; ++id) {
        const Head& head = heads[static_cast<size_t>(id)];
        // Ids 13 and 14 show the numbers of the levels above as well, as in 1.2.3; in the other
        // presets a level shows only its own number or bullet.
        const bool multilevel = id == 13 || id == 14;
        pugi::xml_node abstract = NewAbstract(root, id, multilevel ? "multilevel" : "hybridMultilevel", head.tmpl);
        const bool bullet = std::string(head.numFmt) == "bullet";
        // Id 15 keeps an empty w:rPr and id 0 gets Wingdings without a colour. The others are
        // black, with Wingdings added for bullets.
        auto headRun = [&](pugi::xml_node rPr) {
            if (id == 15)
                return;
            if (bullet)
                Wingdings(rPr);
            if (id != 0)
                Black(rPr);
        };
        AppendLevel(abstract, 0, {"1", head.numFmt, head.text, head.jc, head.tplc, false}, headRun, true);
        for (int ilvl = 1; ilvl < 9; ++ilvl) {
            if (bullet) {
                const auto& [symbol, tplc] = bulletCycle[static_cast<size_t>((ilvl - 1) % 3)];
                // The lambda takes id and ilvl by reference, which holds because AppendLevel calls
                // it before returning.
                auto run = [&](pugi::xml_node rPr) {
                    Wingdings(rPr);
                    // Id 0 has no colour until level 8, while the other bullet presets are black
                    // on each level.
                    if (id != 0 || ilvl == 8)
                        Black(rPr);
                };
                AppendLevel(abstract, ilvl, {"1", "bullet", symbol, "left", tplc, true}, run, true);
            } else if (multilevel) {
                // Joins the placeholders of the levels above and of this one. At ilvl 2 the text
                // becomes %1.%2.%3 for id 13, and id 14 closes it with another dot.
                std::string text;
                for (int k = 0; k <= ilvl; ++k)
                    text += (k ? "." : "") + ("%" + std::to_string(k + 1));
                if (id == 14)
                    text += ".";
                AppendLevel(abstract, ilvl, {"1", "decimal", text, "left", nullptr, false}, Black, true);
            } else {
                // Placeholders count from 1 while ilvl counts from 0, so level 1 has to show %2.
                const std::string n = std::to_string(ilvl + 1);
                const int kind = ilvl % 3;  // 1: letter, 2: roman, 0: decimal
                // Level 1 gives %2) in letters, level 2 gives %3. in roman numerals aligned right,
                // and level 3 gives %4. in decimals; level 4 returns to letters.
                const LevelMarkup markup = kind == 1   ? LevelMarkup{"1", "lowerLetter", "%" + n + ")", "left", "04090019", true}
                                       : kind == 2 ? LevelMarkup{"1", "lowerRoman", "%" + n + ".", "right", "0409001B", true}
                                                   : LevelMarkup{"1", "decimal", "%" + n + ".", "left", "0409000F", true};
                AppendLevel(abstract, ilvl, markup, Black, id != 15);
            }
        }
    }
    // Id 16: full-width parentheses around decimals, and U+2022 bullets below.
    pugi::xml_node abstract = NewAbstract(root, 16, "hybridMultilevel", nullptr);
    auto lang = [](pugi::xml_node rPr) {
        pugi::xml_node l = rPr.append_child("w:lang");
        l.append_attribute("w:val").set_value("en-US");
        l.append_attribute("w:eastAsia").set_value("zh-CN");
        l.append_attribute("w:bidi").set_value("ar-SA");
    };
    // Spells out the number's look in full, so it does not depend on the surrounding text: one
    // typeface for all scripts, bold and italic switched off, characters a twentieth of a point
    // closer together, and a size of 19 half-points, that is 9.5 pt.
    auto head16 = [&](pugi::xml_node rPr) {
        pugi::xml_node fonts = rPr.append_child("w:rFonts");
        fonts.append_attribute("w:hint").set_value("default");
        for (const char* name : {"w:ascii", "w:hAnsi", "w:eastAsia", "w:cs"})
            fonts.append_attribute(name).set_value("宋体");
        for (const char* name : {"w:b", "w:bCs", "w:i", "w:iCs"})
            rPr.append_child(name).append_attribute("w:val").set_value("0");
        rPr.append_child("w:spacing").append_attribute("w:val").set_value("-1");
        rPr.append_child("w:w").append_attribute("w:val").set_value("100");
        rPr.append_child("w:sz").append_attribute("w:val").set_value("19");
        rPr.append_child("w:szCs").append_attribute("w:val").set_value("19");
        lang(rPr);
    };
    // The escapes are the UTF-8 bytes of U+FF08 and U+FF09. The first group ends cleanly before
    // the placeholder because a percent sign is not a hex digit.
    AppendLevel(abstract, 0, {"1", "decimal", "\xEF\xBC\x88%1\xEF\xBC\x89", "left", nullptr, false}, head16, true);
    // AppendLevel left w:pPr empty, and child returns the first w:lvl, so this reaches level 0. It
    // has to come after that level has been appended.
    abstract.child("w:lvl").child("w:pPr").append_child("w:jc").append_attribute("w:val").set_value("left");
    // Sets a hint but no typeface, since U+2022 is an ordinary character that common text fonts
    // contain, unlike the Wingdings symbols above.
    auto bullet16 = [&](pugi::xml_node rPr) {
        rPr.append_child("w:rFonts").append_attribute("w:hint").set_value("default");
        lang(rPr);
    };
    // These levels start at 0 where the other presets use 1; a bullet never displays its start
    // value.
    for (int ilvl = 1; ilvl < 9; ++ilvl)
        AppendLevel(abstract, ilvl, {"0", "bullet", "\xE2\x80\xA2", "left", nullptr, false}, bullet16, true);
}

}  // namespace nimdocx::templates
