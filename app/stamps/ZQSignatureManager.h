#pragma once

#include "annotations/stamps/ZQSignature.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// The saved hand signatures, newest first, kept whole in "OrloPDF/NewSignatureList" of the
// user's documents folder and rewritten after every change; a list of the older app,
// "OrlqPDFEditorSignatureList", is read while the current one does not exist and is never
// written. The file is a versioned container of our own: a magic word, a version, and each record
// as its class name and its four keyed values. Main thread only.
class ZQSignatureManager {
public:
    using SignatureList = QList<std::shared_ptr<ZQSignature>>;

    static constexpr const char* kListFileName = "OrloPDF/NewSignatureList";
    static constexpr const char* kOlderListFileName = "OrlqPDFEditorSignatureList";
    // The record class name written, and the ones read beside it.
    static constexpr const char* kRecordClassName = "OrloPDF.ZQSignature";
    static constexpr const char* kPlainRecordClassName = "ZQSignature";
    static constexpr const char* kOlderRecordClassName = "OrloPDF_Editor.ZQSignature";
    static constexpr quint32 kFormatVersion = 1;

    // A store over that documents folder (none: nothing is read or written), loaded at once.
    explicit ZQSignatureManager(std::optional<QString> documentsFolder);

    // The one store of the process, over the user's documents folder, made on first use.
    static ZQSignatureManager& manager();

    const SignatureList& signatureList() const { return m_signatureList; }
    // Puts the record first and saves the list.
    void addSignature(const std::shared_ptr<ZQSignature>& signature);
    // Removes that very record (by identity) and saves the list, also when it was not there.
    void removeObject(const std::shared_ptr<ZQSignature>& signature);
    // Writes the whole list; false when it could not be written (the old file then stays).
    bool saveSingaturesToFile() const;
    // Empties the list and reads it from the files again.
    void loadAllSignatureList();

    std::optional<QString> listFilePath() const;
    std::optional<QString> olderListFilePath() const;

    // The container's bytes for a list, with records under that class name.
    static QByteArray encodeList(const SignatureList& list, const QString& className = kRecordClassName);
    // The records of a container; nullopt when it is no container of records.
    static std::optional<SignatureList> decodeList(const QByteArray& bytes);

private:
    std::optional<QString> m_documentsFolder;
    SignatureList m_signatureList;
};
