#pragma once

#include "core/document/VTQRemovedPageEdits.h"
#include "core/document/VTQSignatureValues.h"
#include "core/document/VTQStandardSecurity.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
struct FPDF_FILEWRITE;
class VTQPDFCrypt;

// Serialises a document into a sink: a complete file, or the update section to append to the
// file the document was read from. Objects are printed by the engine itself (plain decimals,
// generation numbers kept), strings and streams encrypted by the engine's own security handler.
// A complete file holds only the objects its trailer reaches and keeps the shape of its source:
// when the source packed objects into object streams, so does the rewrite (with a
// cross-reference stream), unless a version below 1.5 was asked for or the document declares
// one, which readers of PDF 1.4 must be able to read. A complete file of a signed document
// leaves the signature values out (VTQSignatureValueEdits); an update keeps them.
class VTQPDFCreator {
public:
    VTQPDFCreator(pdf_document* document, FPDF_FILEWRITE* sink);
    ~VTQPDFCreator();
    VTQPDFCreator(const VTQPDFCreator&) = delete;
    VTQPDFCreator& operator=(const VTQPDFCreator&) = delete;

    void SetNewCrypt(VTQPDFCrypt* crypt) { m_newCrypt = crypt; }
    // The output carries no encryption, whatever the source or the crypt settings hold.
    void RemoveSecurity();
    // A complete file packs its objects into object streams whatever its source did (not below
    // version 1.5).
    void PackObjects() { m_forcePack = true; }
    // 10 to 17 (version 1.0 to 1.7); anything else is refused.
    bool SetFileVersion(int version);

    // The security the source file is encrypted with (its key), kept by a full rewrite and used
    // by an incremental update.
    void SetSourceSecurity(const VTQSecurity& security) { m_sourceSecurity = security; }
    // Where the file the update is appended to ends now: its size, its last cross-reference
    // offset and whether that is a stream.
    void SetIncrementalBase(int64_t size, int64_t startxref, bool xrefIsStream);
    // The objects that updates appended to that file since the document was read carry, each with
    // what the last of them wrote (UpdatedObjects; empty: not known). An update leaves out a
    // changed object that holds what the file holds: what the last update carrying it wrote, else
    // what was read.
    void SetObjectsInUpdates(std::map<int, std::string> carried) { m_inUpdates = std::move(carried); }

    // Object `num` is the signature dictionary being signed. It is written on its own, never in an
    // object stream, with its other entries first and then, in this fixed layout,
    // "/ByteRange[ 2147483647 2147483647 2147483647 2147483647]/Contents<" `contentsBytes` zero
    // bytes in hex ">"; /Contents is never encrypted.
    void SetSignatureDict(int num, int64_t contentsBytes);
    // Where "/ByteRange" of that dictionary starts in the finished file; -1 when it was not written.
    int64_t SignatureDictOffset() const { return m_signatureOffset; }
    // The layout's lengths: the key with its array, and the key /Contents.
    static constexpr int kByteRangeLength = 56;
    static constexpr int kContentsKeyLength = 9;

    // Bit 0 set: incremental. True when the whole output was handed to the sink.
    bool Create(uint32_t flags);
    // Whether an update made now would carry anything: a change that stands, a deletion, or a new
    // object the document refers to. Nothing is written; the sink may be null.
    bool UpdateCarriesChanges();
    bool Continue() { return m_stage == 100; }

    // The security the last run encrypted with; null when it wrote no encryption.
    const VTQSecurity* GetCryptoHandler() const { return m_security.active() ? &m_security : nullptr; }

    int64_t BytesWritten() const;
    // The objects the last update carried, deleted ones included, with what it wrote of each.
    const std::map<int, std::string>& UpdatedObjects() const { return m_carried; }
    // The position, counted from the start of the finished file, of the cross-reference data written.
    int64_t XrefPosition() const { return m_xrefStart + m_savedOffset; }

    // The engine's test for a changed object: its own mark, or that of a direct array or
    // dictionary inside it. References are judged by their own mark, never followed.
    static bool ObjectIsDirty(pdf_obj* object);
    // Whether object `num` of the document is new or changed since it was read from the file.
    static bool ObjectChanged(pdf_document* document, int num);

private:
    class Archive;
    // The object to write for `num`: the document's, or what replaces it in the output (a
    // reference the caller drops either way).
    pdf_obj* objectToWrite(int num);
    // Whether an update leaves changed object `num` out: the file it is appended to holds it as
    // the document does now, since it was read so and no update carried it since.
    bool standsAsRead(int num, int gen) const;

    bool run();
    bool writeHeader();
    bool writeObjects();
    bool writeObject(int num, int gen, pdf_obj* object, bool isEncryptDict);
    bool writeXrefAndTrailer();
    bool sourceHasObjectStreams() const;
    bool packObject(uint32_t num, pdf_obj* object);
    bool flushPacked();
    void initID();
    bool setUpEncryption();
    void planStoreOnce();
    void planReachable();
    void planEdits();
    // Whether a node of the page tree changed in this session.
    bool pageTreeChanged() const;
    // The entries of object `num` that this file writes otherwise; null when none.
    const std::vector<const VTQEntryEdit*>* editsOf(int num) const;

    pdf_document* m_document = nullptr;
    fz_context* m_ctx = nullptr;
    std::unique_ptr<Archive> m_archive;
    VTQPDFCrypt* m_newCrypt = nullptr;
    VTQSecurity m_sourceSecurity;
    VTQSecurity m_security;           // in force for this run
    pdf_obj* m_encryptDict = nullptr;  // in force for this run (owned reference)
    int m_encryptNum = 0;              // its object number in the output, 0 when direct
    int m_sourceEncryptNum = 0;
    int m_sourceEncryptGen = 0;
    bool m_keepSourceEncrypt = false;
    bool m_securityRemoved = false;
    bool m_incremental = false;
    int32_t m_fileVersion = 0;
    int64_t m_savedOffset = 0;
    int64_t m_baseStartxref = 0;
    bool m_baseXrefIsStream = false;
    bool m_haveBase = false;
    int32_t m_stage = -1;
    uint32_t m_lastObjNum = 0;
    int64_t m_xrefStart = 0;
    std::map<uint32_t, std::pair<int64_t, int>> m_objectOffsets;  // number -> (position, generation)
    std::vector<uint32_t> m_newObjNums;
    bool m_packObjects = false;
    bool m_forcePack = false;
    std::map<uint32_t, std::pair<uint32_t, uint32_t>> m_packed;  // number -> (object stream, index)
    std::vector<std::pair<uint32_t, std::string>> m_pending;     // printed, not yet in a stream
    int m_signatureNum = 0;
    int64_t m_signatureBytes = 0;
    int64_t m_signatureOffset = -1;
    // Objects made in this session that the output stores once (number -> the equal one kept),
    // and objects made or changed in it that an update leaves out because nothing refers to them
    // any more; the document itself keeps them.
    std::map<int, int> m_sameAs;
    std::set<int> m_leftOut;
    std::map<int, std::string> m_inUpdates;
    std::map<int, std::string> m_carried;
    // What a complete file carries, by object number: what the trailer reaches.
    std::vector<bool> m_reached;
    // The objects of the fonts built whole for page content as the output holds them: cut.
    std::unique_ptr<class VTQWholeFaceCuts> m_cuts;
    std::vector<VTQEntryEdit> m_edits;
    std::map<int, std::vector<const VTQEntryEdit*>> m_editsByObject;
    // What leads to pages out of the tree, and those pages: left out.
    VTQRemovedPageEdits m_removed;
    std::set<int> m_gone;
    std::string m_id0;
    std::string m_id1;
};

// One 20-byte entry of a cross-reference table; false when the offset does not fit its ten digits.
bool VTQFormatXrefEntry(int64_t offset, int generation, char type, char out[21]);

// How hard zlib searches for matches. A save packs at the default level, which gives files a few
// per cent larger than the best in a fraction of the time (the best level takes seconds per
// megabyte of pictures); the optimizer, whose task is the smallest file, at the best.
enum class VTQDeflateEffort { Default, Best };

// `data` compressed with zlib (FlateDecode); false when MuPDF fails.
bool VTQDeflate(const std::string& data, std::string& out, VTQDeflateEffort effort);
