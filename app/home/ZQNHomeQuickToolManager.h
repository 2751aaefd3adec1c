#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace orlo {
class SettingsStore;
}

// The quick tools of the home screen; the raw values are what the settings store keeps.
enum class HomeQuickToolType : int {
    batch = 0, merge = 1, imageToPDF = 2, ocr = 3, convert = 4, pdfToWord = 5, pdfToExcel = 6, compress = 7,
    pdfToPPT = 8, security = 9, compare = 10, watermark = 11, insertPage = 12, extract = 13,
    digitalSignature = 14, print = 15, sign = 16,
};
std::optional<HomeQuickToolType> homeQuickToolTypeFromRaw(int raw);
QList<HomeQuickToolType> homeQuickToolAllCases();

// One tool as the cards show it; built fresh for every display.
class ZQNHomeQuickToolMode {
public:
    QString toolImageName;
    QString toolTitle;
    QString toolSubtitle;
    HomeQuickToolType quickToolType = HomeQuickToolType::batch;
    bool isNewState = false;
};

// The shown tools in their order, the full list the chooser offers and the collapsed state of the
// panel, each written through to the settings store as soon as it is assigned.
class ZQNHomeQuickToolManager {
public:
    static inline const QString kShownKey = QStringLiteral("zqnHomeQucikToolsItemArrayKey");
    static inline const QString kFullKey = QStringLiteral("zqnHomeQucikToolsFullItemsArrayKey");
    static inline const QString kCollapseKey = QStringLiteral("quickToolsCollapseKey");

    static ZQNHomeQuickToolManager& shared();
    // A manager over another store (tests read the lists back through a fresh one).
    explicit ZQNHomeQuickToolManager(orlo::SettingsStore& store);

    static QList<int> defaultShownList();
    static QList<int> defaultFullList();
    static ZQNHomeQuickToolMode quickToolMode(HomeQuickToolType type);

    const QList<int>& quickToolsItemMutableArray() const { return m_shown; }
    void setQuickToolsItemMutableArray(const QList<int>& values);
    const QList<int>& fullToolsItemMutableArray() const { return m_full; }
    void setFullToolsItemMutableArray(const QList<int>& values);
    bool collapseTools() const { return m_collapse; }
    void setCollapseTools(bool collapse);

    // Reads the three entries again (after the store changed under the manager).
    void load();

private:
    QList<int> loadList(const QString& key, const QList<int>& defaults);
    void storeList(const QString& key, const QList<int>& values);

    orlo::SettingsStore& m_store;
    QList<int> m_shown;
    QList<int> m_full;
    bool m_collapse = false;
};
