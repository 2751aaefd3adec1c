#pragma once

#include "signature/TPDFSignatureConfig.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>

// The kind of content an appearance draws beside its labelled lines.
enum class CDSignatureCustomType : int { text = 0, draw = 1, image = 2, none = 3 };

// One stored appearance of a digital signature: its name, its key in the list file, its kind
// and what the kit draws.
struct DSignatureAppearanceData {
    QString appearanceName;
    TPDFSignatureConfig signatureConfig;
    QString tag;
    CDSignatureCustomType drawType = CDSignatureCustomType::none;
    // The text was typed in the customisation, not taken from the digital ID.
    bool isInputDSignatureText = false;
};

using DSignatureAppearancePtr = std::shared_ptr<DSignatureAppearanceData>;

// The user's appearances in "CDSignaturesAppearance.plist" (pictures as PNG files beside it)
// and the record of the one used last in the settings store. Main thread.
class DSignatureApperanceManager {
public:
    static DSignatureApperanceManager& manager();

    QList<DSignatureAppearancePtr> signatures;

    static QString tagString();
    // Re-reads the list; makes and stores the default appearance, "Standard Text", when it is
    // empty.
    QList<DSignatureAppearancePtr> loadAllAppearances();
    // Writes the appearance under its tag, replacing an entry with the same tag.
    bool addAppearance(const DSignatureAppearancePtr& appearance);
    bool removeAppearance(const DSignatureAppearancePtr& appearance);
    static DSignatureAppearancePtr defaultAppearance();
    // The appearance used last; the default one when none was recorded.
    DSignatureAppearancePtr lastAppearance();
    void saveLastAppearance(const DSignatureAppearancePtr& appearance);

    static TPDFSignatureConfig signatureConfig(const QVariantMap& entry);
    static QVariantMap appearanceDictionary(const TPDFSignatureConfig& config);
    static QList<TPDFSignatureConfigItem> sortedConfigItems(const QList<TPDFSignatureConfigItem>& items);

private:
    static QVariantMap entryOf(const DSignatureAppearanceData& appearance);
    static DSignatureAppearancePtr appearanceOf(const QString& tag, const QVariantMap& entry);
    static QVariantMap readList();
    static bool writeList(const QVariantMap& root);
};
