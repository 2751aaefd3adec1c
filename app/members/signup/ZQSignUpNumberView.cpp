/*
 * Lets the user enter a phone number as a calling code, picked or typed in a select, and the
 * number itself in an input beside it. The rows offered are Qt's two-letter territories that also
 * appear in a built-in code table. The chosen region and its calling code are the shared state: a
 * picked row sets the region and rebuilds the menu, a typed code sets both directly, and a search
 * just filters the rows. The constructor creates the two fields but no country rows;
 * updateLanguage or resetData has to run to fill them.
 */
#include "members/signup/ZQSignUpNumberView.h"

#include "shell/AppLocalizedString.h"

#include "theme/ComponentLibrary.h"

#include <QLocale>
#include <QPointer>

#include <set>

namespace {

constexpr int kSelectWidth = 80;
constexpr int kFieldHeight = 28;

// Region, calling code; an empty code stands for regions without one.
const char* const kTable =
    "AC 247,AD 376,AE 971,AF 93,AG 1,AI 1,AL 355,AM 374,AO 244,AQ 672,AR 54,AS 1,AT 43,AU 61,AW 297,AX 358,AZ 994,"
    "BA 387,BB 1,BD 880,BE 32,BF 226,BG 359,BH 973,BI 257,BJ 229,BL 590,BM 1,BN 673,BO 591,BQ 599,BR 55,BS 1,BT 975,"
    "BV 47,BW 267,BY 375,BZ 501,CA 1,CC 61,CD 243,CF 236,CG 242,CH 41,CI 225,CK 682,CL 56,CM 237,CN 86,CO 57,CP ,"
    "CQ ,CR 506,CU 53,CV 238,CW 599,CX 61,CY 357,CZ 420,DE 49,DG 246,DJ 253,DK 45,DM 1,DO 1,DZ 213,EA 34,EC 593,"
    "EE 372,EG 20,EH 212,ER 291,ES 34,ET 251,FI 358,FJ 679,FK 500,FM 691,FO 298,FR 33,GA 241,GB 44,GD 1,GE 995,"
    "GF 594,GG 44,GH 233,GI 350,GL 299,GM 220,GN 224,GP 590,GQ 240,GR 30,GS 500,GT 502,GU 1,GW 245,GY 592,HK 852,"
    "HM 672,HN 504,HR 385,HT 509,HU 36,IC 34,ID 62,IE 353,IL 972,IM 44,IN 91,IO 246,IQ 964,IR 98,IS 354,IT 39,"
    "JE 44,JM 1,JO 962,JP 81,KE 254,KG 996,KH 855,KI 686,KM 269,KN 1,KP 850,KR 82,KW 965,KY 1,KZ 7,LA 856,LB 961,"
    "LC 1,LI 423,LK 94,LR 231,LS 266,LT 370,LU 352,LV 371,LY 218,MA 212,MC 377,MD 373,ME 382,MF 590,MG 261,MH 692,"
    "MK 389,ML 223,MM 95,MN 976,MO 853,MP 1,MQ 596,MR 222,MS 1,MT 356,MU 230,MV 960,MW 265,MX 52,MY 60,MZ 258,"
    "NA 264,NC 687,NE 227,NF 672,NG 234,NI 505,NL 31,NO 47,NP 977,NR 674,NU 683,NZ 64,OM 968,PA 507,QA 974,RE 262,"
    "RO 40,RS 381,RU 7,RW 250,SA 966,TA 290,TC 1,TD 235,TF 262,TG 228,TH 66,TJ 992,TK 690,TL 670,TM 993,TN 216,"
    "TO 676,TR 90,TT 1,TV 688,TW 886,TZ 255,UA 380,VA 39,VC 1,VE 58,VG 1,VI 1,VN 84,VU 678,WF 681,XK 383,YE 967,"
    "YT 262,ZA 27,ZM 260,ZW 263";

// A whole decimal number (optional sign, digits only); none otherwise. Empty reads as 0.
std::optional<long long> wholeNumber(const QString& text, bool emptyIsZero)
{
    if (text.isEmpty())
        return emptyIsZero ? std::optional<long long>(0) : std::nullopt;
    qsizetype i = (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-')) ? 1 : 0;
    // A lone sign is no number, and with at most 15 digits the conversion below cannot overflow.
    if (i == text.size() || text.size() - i > 15)
        return std::nullopt;
    for (qsizetype j = i; j < text.size(); ++j)
        if (text.at(j) < QLatin1Char('0') || text.at(j) > QLatin1Char('9'))
            return std::nullopt;
    const long long value = text.mid(i).toLongLong();
    return text.at(0) == QLatin1Char('-') ? -value : value;
}

// Empty both for a region without a code and for one that is not in the table; inTable tells the
// two apart.
QString tableCode(const QString& region)
{
    for (const auto& [code, digits] : ZQSignUpNumberView::callingCodes())
        if (code == region)
            return digits;
    return QString();
}

bool inTable(const QString& region)
{
    for (const auto& row : ZQSignUpNumberView::callingCodes())
        if (row.first == region)
            return true;
    return false;
}

}  // namespace

// Parsed once, on the first call; the returned reference stays valid for the rest of the program.
const QList<std::pair<QString, QString>>& ZQSignUpNumberView::callingCodes()
{
    static const QList<std::pair<QString, QString>> rows = [] {
        QList<std::pair<QString, QString>> out;
        for (const QString& row : QString::fromLatin1(kTable).split(QLatin1Char(','))) {
            const qsizetype space = row.indexOf(QLatin1Char(' '));
            out.append({row.left(space), row.mid(space + 1)});
        }
        return out;
    }();
    return rows;
}

const QStringList& ZQSignUpNumberView::isoRegionCodes()
{
    static const QStringList codes = [] {
        std::set<QString> found;
        // Starts at 1 because 0 is AnyTerritory. The test below drops numeric area codes such as
        // 001 for the world.
        for (int t = 1; t <= int(QLocale::LastTerritory); ++t) {
            const QString code = QLocale::territoryToCode(QLocale::Territory(t));
            if (code.size() == 2 && code.at(0).isLetter())
                found.insert(code);
        }
        // The set has removed duplicates and sorted the codes, and this order becomes the order of
        // the menu rows.
        return QStringList(found.begin(), found.end());
    }();
    return codes;
}

QString ZQSignUpNumberView::regionName(const QString& code)
{
    const QLocale::Territory territory = QLocale::codeToTerritory(code);
    if (territory == QLocale::AnyTerritory)
        return QString();
    // The name in the current language where the locale data has the pair, else in English.
    const QLocale named(QLocale().language(), territory);
    // QLocale falls back to another territory when it has no data for the pair, so the result must
    // be checked. With German as the language, AT gives the German name of Austria, but JP has no
    // German locale and gets the English "Japan".
    if (named.territory() == territory && named.language() == QLocale().language())
        return named.nativeTerritoryName();
    return QLocale::territoryToString(territory);
}

// Builds a new row on each call, so putting one in place also drops the state of the previous
// search field.
std::shared_ptr<ComponentMenuitemProperty> ZQSignUpNumberView::makeSearchRow()
{
    auto row = std::make_shared<ComponentMenuitemProperty>(MenuItemType::search, false, false, false, ComponentState::normal,
                                                           std::nullopt, std::nullopt, std::nullopt, QString(), QString(),
                                                           QVariant());
    row->searchProperty = std::make_shared<ComponentInputProperty>(
        ComponentSize::m, ComponentState::normal, false, QString(), true, false, false, false,
        appLocalizedString(QStringLiteral("Search")), ComponentLibrary::shared()->image(QStringLiteral("Sidebar_search")),
        QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false);
    return row;
}

// Compares numbers, not text: "+86", "86" and "086" all give CN. Where regions share a code the
// first table row wins, so 44 gives GB ahead of GG, IM and JE. Empty when the text is no number or
// no row matches.
QString ZQSignUpNumberView::regionForTypedCode(const QString& typed)
{
    QString digits = typed;
    digits.remove(QLatin1Char('+'));
    const std::optional<long long> number = wholeNumber(digits, false);
    if (!number)
        return QString();
    for (const auto& [code, calling] : callingCodes())
        if (wholeNumber(calling, true) == number)
            return code;
    return QString();
}

ZQSignUpNumberView::ZQSignUpNumberView(QWidget* parent) : QWidget(parent)
{
    resize(300, 40);
    numberSelect();
    numberTextF();
}

// Created on first use and reached through this accessor by the other methods, so they need not
// care which of them runs first. numberTextF works the same way.
ComponentSelect* ZQSignUpNumberView::numberSelect()
{
    if (!m_numberSelect) {
        m_numberSelect = new ComponentSelect(this);
        m_numberSelect->setObjectName(QStringLiteral("numberSelect"));
        m_numberSelect->setProperties(std::make_shared<ComponentSelectProperties>(
            ComponentSelectType::single, ComponentSize::xs, ComponentState::normal, false, false, false, std::nullopt,
            std::nullopt, true, QString(), std::nullopt, std::nullopt));
        // Brings picks, searches and typed text back to the componentSelect methods at the end.
        m_numberSelect->delegate = this;
        m_numberSelect->updateTopMenuitemProperty(makeSearchRow());
        m_numberSelect->updateEmpytString(appLocalizedString(QStringLiteral("No Data")));
        m_numberSelect->emptyViewHeight = 220;
    }
    return m_numberSelect;
}

ComponentInput* ZQSignUpNumberView::numberTextF()
{
    if (!m_numberTextF) {
        m_numberTextF = new ComponentInput(this);
        m_numberTextF->setObjectName(QStringLiteral("numberTextF"));
        m_numberTextF->setProperties(std::make_shared<ComponentInputProperty>(
            ComponentSize::xs, ComponentState::normal, false, QString(), false, false, false, false, std::nullopt,
            std::nullopt, QString(), ComponentTextAlignment::natural, true, std::nullopt, std::nullopt, false));
    }
    return m_numberTextF;
}

void ZQSignUpNumberView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Centred in a field's height; an input in its error state grows downwards by its tip line.
    const int top = (std::min(height(), 32) - kFieldHeight) / 2;
    // At the initial 300 by 40, top is (32 - 28) / 2 = 2: the select takes 80 by 28, and the input
    // starts at 88 with a width of 212 and a height of 40 - 4 = 36.
    numberSelect()->setGeometry(0, top, kSelectWidth, kFieldHeight);
    numberTextF()->setGeometry(kSelectWidth + 8, top, std::max(0, width() - kSelectWidth - 8),
                               std::max(kFieldHeight, height() - 2 * top));
}

void ZQSignUpNumberView::updateLanguage()
{
    numberTextF()->properties()->placeholder = appLocalizedString(QStringLiteral("Your Phone Number"));
    numberTextF()->reloadData();
    numberSelect()->updateEmpytString(appLocalizedString(QStringLiteral("No Data")));
    // The row texts hold region names in the current language, so the menu is rebuilt; the chosen
    // region is kept.
    reloadCountryCodes();
}

void ZQSignUpNumberView::resetData()
{
    // Must come before reloadCountryCodes, which falls back to the region of the current locale
    // when no region is chosen.
    m_selectCode.clear();
    numberTextF()->properties()->text.clear();
    numberTextF()->reloadData();
    reloadCountryCodes();
}

// Brings the calling code, the menu rows and the shown text in line with m_selectCode. Call it
// after changing the region, except while the user is typing a code.
void ZQSignUpNumberView::reloadCountryCodes()
{
    if (m_selectCode.isEmpty()) {
        const QLocale::Territory territory = QLocale().territory();
        if (territory != QLocale::AnyTerritory)
            m_selectCode = QLocale::territoryToCode(territory);
    }
    // Position of the region among the menu rows. Regions outside the table are not counted,
    // because countryMenuItems leaves them out too; both loops must keep the same filter and
    // order, or another row would be selected.
    int index = -1;
    int counted = 0;
    for (const QString& code : isoRegionCodes()) {
        if (!inTable(code))
            continue;
        if (code == m_selectCode) {
            index = counted;
            break;
        }
        ++counted;
    }
    // A region without a calling code shows none rather than an arbitrary one.
    QString shown;
    if (index >= 0) {
        m_callingCode = tableCode(m_selectCode);
        shown = QStringLiteral("+") + m_callingCode;
    } else {
        m_callingCode.clear();
    }
    ComponentSelect* select = numberSelect();
    // New rows first, as the index refers to them.
    select->updateMenuItemsArr(countryMenuItems());
    if (index >= 0)
        select->selectItemAtIndex(index, false);
    // The box gets the short form, such as "+86", while the row's own text reads like "CN -
    // China(+86)".
    select->properties()->text = shown;
    select->reloadData();
    select->updateSelectionItemsArr({}, QString());
    select->resetText(shown);
}

// The search text must already be in lower case, since just the row text is lowered here. For a
// row "CN - China(+86)" the searches "cn", "chi" and "+86" all match; an empty search keeps every
// row.
MenuItems ZQSignUpNumberView::countryMenuItems(const QString& search) const
{
    MenuItems items;
    for (const QString& code : isoRegionCodes()) {
        if (!inTable(code))
            continue;
        const QString text = QStringLiteral("%1 - %2(+%3)").arg(code, regionName(code), tableCode(code));
        if (!search.isEmpty() && !text.toLower().contains(search))
            continue;
        // The region code goes in as the identifier, which is how a pick is recognised even when a
        // search has shifted the rows.
        items.append(std::make_shared<ComponentMenuitemProperty>(MenuItemType::item, false, false, false,
                                                                 ComponentState::normal, std::nullopt, std::nullopt,
                                                                 std::nullopt, text, code, QVariant()));
    }
    return items;
}

void ZQSignUpNumberView::componentSelectDidSelectWithView(ComponentSelect*, std::shared_ptr<ComponentMenuitemProperty> item)
{
    // Without an item the region becomes empty, and the reload then takes the one of the current
    // locale.
    m_selectCode = item ? item->identifier : QString();
    reloadCountryCodes();
    // A fresh search row, so the last search does not linger after a pick.
    numberSelect()->updateTopMenuitemProperty(makeSearchRow());
}

void ZQSignUpNumberView::componentSelectSearchInputDidChangedWithView(ComponentSelect* select,
                                                                      std::shared_ptr<ComponentInputProperty> search)
{
    // Swaps the rows alone; region and calling code stay until a row is picked.
    select->refreshMenuItemsArrInVisible(countryMenuItems(search ? search->text.toLower() : QString()));
}

// Sets region and code without reloadCountryCodes, which would write its own text into the field
// being typed in. Text that matches no row changes nothing: on the way to "+852", "+8" and "+85"
// keep the former region, and the last digit switches to HK.
void ZQSignUpNumberView::componentSelectTextDidChange(ComponentSelect* select)
{
    const QString region = regionForTypedCode(select->inputField ? select->inputField->text() : QString());
    if (region.isEmpty())
        return;
    m_selectCode = region;
    m_callingCode = tableCode(region);
}
