/*
 * Describes the home screen's quick tools and keeps the user's choice of them in the settings
 * store. A fixed table gives each tool's texts, image and new mark, while the manager holds two
 * lists of raw tool numbers and the collapsed flag. Construction loads all three, writing a
 * default for an entry that is absent; the setters change the member first and then the store, so
 * the getters answer from memory. A store changed from elsewhere shows up after another load().
 */
#include "home/ZQNHomeQuickToolManager.h"

#include "platform/SettingsStore.h"
#include "shell/AppLocalizedString.h"

#include <QStringList>
#include <QVariantList>

namespace {

struct ToolRow {
    HomeQuickToolType type;
    const char* title;
    const char* subtitle;
    const char* image;
    bool isNew;
};

// quickToolMode() indexes this table with the raw value, so the rows must stand in enum order
// without gaps: raw 4 has to find the convert row. A new tool goes in at the position of its
// number.
constexpr ToolRow kTools[] = {
    {HomeQuickToolType::batch, "Batch", "Batch convert, compress, secure, watermark PDFs", "ZQNImageNameQuickToolBatch", true},
    {HomeQuickToolType::merge, "Merge", "Combine multiple documents into a new PDF file", "ZQNImageNameQuickToolMerge", false},
    {HomeQuickToolType::imageToPDF, "Image To PDF", "Convert JPEG/JPG/PNG/TIFF/BMP/PSD files to PDFs",
     "ZQNImageNameQuickToolImageToPDF", false},
    {HomeQuickToolType::ocr, "OCR", "Recognize text from images or scanned PDF with OCR", "ZQNImageNameQuickToolOCR", false},
    {HomeQuickToolType::convert, "Convert", "Convert PDFs to Word/HTML/TXT/JPEG/PNG files", "ZQNImageNameQuickToolConvert", true},
    {HomeQuickToolType::pdfToWord, "PDF To Word", "Convert PDFs to Word without losing fonts or formatting.",
     "ZQNImageNameQuickToolToWord", false},
    {HomeQuickToolType::pdfToExcel, "PDF To Excel", "Turn PDF table into a formatted Excel file", "ZQNImageNameQuickToolToExcel",
     false},
    {HomeQuickToolType::compress, "Compress", "Reduce files size to make sure you can easily send them by email",
     "ZQNImageNameQuickToolCompress", false},
    {HomeQuickToolType::pdfToPPT, "PDF To PPT", "Turn your PDF into a formatted PPT file that you can edit",
     "ZQNImageNameQuickToolToPPT", false},
    {HomeQuickToolType::security, "Security", "Batch encrypt PDF documents", "ZQNImageNameQuickToolSecurity", false},
    {HomeQuickToolType::compare, "Compare", "Compare the differences between two files", "ZQNImageNameQuickToolCompare", false},
    {HomeQuickToolType::watermark, "Watermark", "Protect PDFs with image/text watermarks from plagiarism",
     "ZQNImageNameQuickToolWater", false},
    {HomeQuickToolType::insertPage, "Insert Page", "Inserting pages into an existing PDF", "ZQNImageNameQuickToolInsert", false},
    {HomeQuickToolType::extract, "Extract", "Extract selected pages as a new PDF or images.", "ZQNImageNameQuickToolExtra", false},
    {HomeQuickToolType::digitalSignature, "Digital Signature", "Sign documents with a digital ID",
     "ZQNImageNameQuickToolDigitalSignature", false},
    {HomeQuickToolType::print, "Print", "Powerful PDF printer allows to print PDF from any computer without much hassle",
     "ZQNImageNameQuickToolPrint", true},
    {HomeQuickToolType::sign, "Sign", "Fill in and sign documents", "ZQNImageNameQuickToolSign", true},
};

// The store keeps a list of numbers; a single number and a text of numbers separated by commas
// read as lists too, which is how an INI file gives back lists of one element.
std::optional<QList<int>> integersOf(const QVariant& value)
{
    // Every accepted shape is first brought to a list of variants, then turned into numbers in one
    // loop.
    QVariantList items;
    if (value.typeId() == QMetaType::QVariantList)
        items = value.toList();
    else if (value.typeId() == QMetaType::QStringList)
        for (const QString& text : value.toStringList())
            items.append(text);
    else if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return std::nullopt;
        // The text "0, 3,5" gives three parts and, trimmed, the numbers 0, 3 and 5.
        for (const QString& part : text.split(QLatin1Char(',')))
            items.append(part.trimmed());
    } else if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong)
        items.append(value);
    else
        return std::nullopt;
    QList<int> numbers;
    for (const QVariant& item : items) {
        bool ok = false;
        const int number = item.typeId() == QMetaType::QString ? item.toString().trimmed().toInt(&ok, 10) : item.toInt(&ok);
        // One bad element rejects the whole value instead of being dropped: "3,x" and "4,,5" both
        // give nullopt, which loadList() turns into an empty list.
        if (!ok)
            return std::nullopt;
        numbers.append(number);
    }
    return numbers;
}

}  // namespace

std::optional<HomeQuickToolType> homeQuickToolTypeFromRaw(int raw)
{
    // sign has the highest raw value, 16, and marks the upper end, so 17 and -1 give nullopt; a
    // tool added after it must move this bound.
    if (raw < 0 || raw > int(HomeQuickToolType::sign))
        return std::nullopt;
    return HomeQuickToolType(raw);
}

QList<HomeQuickToolType> homeQuickToolAllCases()
{
    QList<HomeQuickToolType> cases;
    for (const ToolRow& row : kTools)
        cases.append(row.type);
    return cases;
}

ZQNHomeQuickToolManager& ZQNHomeQuickToolManager::shared()
{
    // Built at the first call and not deleted, so the reference stays valid until the process
    // ends.
    static ZQNHomeQuickToolManager* manager = new ZQNHomeQuickToolManager(orlo::SettingsStore::standard());
    return *manager;
}

// The store is kept by reference and must outlive the manager.
ZQNHomeQuickToolManager::ZQNHomeQuickToolManager(orlo::SettingsStore& store) : m_store(store)
{
    load();
}

QList<int> ZQNHomeQuickToolManager::defaultShownList()
{
    return {0, 1, 2, 3, 4, 5, 6, 7};
}

QList<int> ZQNHomeQuickToolManager::defaultFullList()
{
    // Raw 14 and 16, digitalSignature and sign, are left out; the home view's quickToolAction()
    // does nothing for them either.
    return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15};
}

ZQNHomeQuickToolMode ZQNHomeQuickToolManager::quickToolMode(HomeQuickToolType type)
{
    ZQNHomeQuickToolMode mode;
    const ToolRow& row = kTools[int(type)];
    mode.toolImageName = QString::fromLatin1(row.image);
    // The table's English texts serve as the localisation keys, so the lookup happens on every
    // call and changing a text there changes the key.
    mode.toolTitle = appLocalizedString(QString::fromLatin1(row.title));
    mode.toolSubtitle = appLocalizedString(QString::fromLatin1(row.subtitle));
    mode.quickToolType = type;
    mode.isNewState = row.isNew;
    return mode;
}

void ZQNHomeQuickToolManager::load()
{
    m_shown = loadList(kShownKey, defaultShownList());
    m_collapse = false;
    if (m_store.contains(kCollapseKey)) {
        m_collapse = m_store.boolForKey(kCollapseKey);
    } else {
        m_store.setValue(kCollapseKey, QStringLiteral("0"));
        m_store.synchronize();
    }
    m_full = loadList(kFullKey, defaultFullList());
}

QList<int> ZQNHomeQuickToolManager::loadList(const QString& key, const QList<int>& defaults)
{
    // A stored entry wins even when it cannot be read; the defaults apply just when the key is
    // absent.
    if (m_store.contains(key)) {
        const QVariant value = m_store.value(key);
        // The marker of an empty list reads as an empty list, as does a value of another kind.
        return integersOf(value).value_or(QList<int>());
    }
    // Writing the defaults makes the entry present, so the next load takes the stored branch.
    storeList(key, defaults);
    return defaults;
}

void ZQNHomeQuickToolManager::storeList(const QString& key, const QList<int>& values)
{
    // An empty list is kept as an empty text so that it reads back empty rather than as absent.
    if (values.isEmpty()) {
        m_store.setValue(key, QString());
    } else {
        // The numbers go in as a QVariantList, the first shape integersOf() checks for.
        QVariantList items;
        for (int value : values)
            items.append(value);
        m_store.setValue(key, items);
    }
    m_store.synchronize();
}

void ZQNHomeQuickToolManager::setQuickToolsItemMutableArray(const QList<int>& values)
{
    m_shown = values;
    storeList(kShownKey, values);
}

void ZQNHomeQuickToolManager::setFullToolsItemMutableArray(const QList<int>& values)
{
    m_full = values;
    storeList(kFullKey, values);
}

void ZQNHomeQuickToolManager::setCollapseTools(bool collapse)
{
    m_collapse = collapse;
    m_store.setValue(kCollapseKey, collapse ? QStringLiteral("1") : QStringLiteral("0"));
    m_store.synchronize();
}
