/*
 * Keeps the display names of the paper sizes in the app's language. A name getter reads a slot in
 * one shared table and fills it on first read by translating the key at the same index. Creating
 * the shared tool registers an observer for the language-change notification, which refills every
 * slot. Until defaultManager has been called, a name already read keeps the language of its first
 * lookup.
 */
#include "tools/ZQTextEnumerations.h"

#include "platform/NotificationCenter.h"
#include "shell/ZQAppStringsAndEvents.h"

namespace {

// The order is the index into both the key table and the slots, so a new case needs its key at the
// same place: EnvelopeDL is 6, and key 6 is "Envelope DL".
enum PaperName { A3, A4, A5, B5, Envelope10, EnvelopeChoukei3, EnvelopeDL, JISB5, ROC16K, SuperBA3, Tabloid,
                 TabloidOversize, USLegal, USLetter };

// An empty optional means not looked up yet, which differs from a translation that is an empty
// text.
struct NameSlots {
    std::array<std::optional<QString>, 14> names;
};
NameSlots& nameSlots()
{
    static NameSlots held;
    return held;
}

QString paperName(PaperName which)
{
    std::optional<QString>& slot = nameSlots().names[size_t(which)];
    if (!slot)
        slot = appLocalizedString(QString::fromLatin1(ZQNPageSizeTool::paperNameKeys()[size_t(which)]));
    return *slot;
}

}  // namespace

// Kept behind a pointer so that the header needs no more than a forward declaration of the token.
struct ZQNPageSizeTool::Observation {
    orlo::ObserverToken token;
};

const std::array<const char*, 14>& ZQNPageSizeTool::paperNameKeys()
{
    static const std::array<const char*, 14> keys = {
        "A3", "A4", "A5", "B5", "Envelope #10", "Envelope Choukei 3", "Envelope DL", "JIS B5", "ROC 16K",
        "Super B/A3", "Tabloid", "Tabloid Oversize", "US Legal", "US Letter"};
    return keys;
}

ZQNPageSizeTool& ZQNPageSizeTool::defaultManager()
{
    static ZQNPageSizeTool* tool = new ZQNPageSizeTool;  // lives as long as the process
    return *tool;
}

ZQNPageSizeTool::ZQNPageSizeTool() : m_observation(new Observation)
{
    // The handler captures this, which stays valid because the shared tool is never deleted.
    m_observation->token = orlo::NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("APPLanguageChangedNotificationName"), nullptr,
        [this](const orlo::Notification&) { appLanguageChangedNoti(); });
}

ZQNPageSizeTool::~ZQNPageSizeTool()
{
    delete m_observation;
}

void ZQNPageSizeTool::appLanguageChangedNoti()
{
    // Slots not read before are filled as well, so later getters do no lookup.
    for (size_t i = 0; i < paperNameKeys().size(); ++i)
        nameSlots().names[i] = appLocalizedString(QString::fromLatin1(paperNameKeys()[i]));
}

QString ZQNPageSizeTool::a3Name() { return paperName(A3); }
QString ZQNPageSizeTool::a4Name() { return paperName(A4); }
QString ZQNPageSizeTool::a5Name() { return paperName(A5); }
QString ZQNPageSizeTool::b5Name() { return paperName(B5); }
QString ZQNPageSizeTool::envelope10Name() { return paperName(Envelope10); }
QString ZQNPageSizeTool::envelopeChoukei3Name() { return paperName(EnvelopeChoukei3); }
QString ZQNPageSizeTool::envelopeDLName() { return paperName(EnvelopeDL); }
QString ZQNPageSizeTool::jisB5Name() { return paperName(JISB5); }
QString ZQNPageSizeTool::roc16KName() { return paperName(ROC16K); }
QString ZQNPageSizeTool::superBA3Name() { return paperName(SuperBA3); }
QString ZQNPageSizeTool::tabloidName() { return paperName(Tabloid); }
QString ZQNPageSizeTool::tabloidOversizeName() { return paperName(TabloidOversize); }
QString ZQNPageSizeTool::usLegalName() { return paperName(USLegal); }
QString ZQNPageSizeTool::usLetterName() { return paperName(USLetter); }

QStringList ZQNPageSizeTool::paperSize()
{
    QStringList names;
    for (size_t i = 0; i < paperNameKeys().size(); ++i)
        names << paperName(PaperName(i));
    return names;
}
