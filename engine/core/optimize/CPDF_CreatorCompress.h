#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

typedef struct fz_context fz_context;
typedef struct pdf_document pdf_document;
typedef struct pdf_obj pdf_obj;
typedef struct pdf_crypt pdf_crypt;
struct FPDF_FILEWRITE;

// The writer of the optimised save: a complete file whose objects are, as far as allowed, packed
// into object streams, with one cross-reference stream that addresses packed objects by stream
// and index. The document itself is not changed: which objects go into which object stream is
// handed over as a plan, and the object streams are made while writing.
class CPDF_CreatorCompress {
public:
    CPDF_CreatorCompress(pdf_document* document, FPDF_FILEWRITE* sink);
    ~CPDF_CreatorCompress();
    CPDF_CreatorCompress(const CPDF_CreatorCompress&) = delete;
    CPDF_CreatorCompress& operator=(const CPDF_CreatorCompress&) = delete;

    // The output carries no encryption, whatever the source holds.
    void RemoveSecurity();
    // 10 to 17 (version 1.0 to 1.7); anything else is refused. The header never names a
    // version below 1.5, which cross-reference streams need.
    bool SetFileVersion(int version);
    // The security the output is encrypted with: the source file's, or none.
    pdf_crypt* GetCryptoHandler() const;

    // Each list is one object stream, its objects in ascending number. Objects that may not live
    // in an object stream (CanPack) and numbers listed twice are written as objects of their own.
    void SetObjectStreams(std::vector<std::vector<uint32_t>> streams);
    // Whether object `num` may be packed: an object in use with generation 0 that is neither a
    // stream nor the encryption dictionary.
    static bool CanPack(pdf_document* document, uint32_t num);

    // Flags 0 or 2 write the whole file; bit 0 (an update) is not offered and fails.
    // True when the whole output was handed to the sink.
    bool Create(uint32_t flags);
    bool Continue() const { return m_stage == 100; }

    int64_t BytesWritten() const;
    // After Create: the object numbers given to the object streams and to the cross-reference stream.
    const std::vector<uint32_t>& ObjectStreamNumbers() const { return m_objStmNums; }
    uint32_t XrefStreamNumber() const { return m_xrefNum; }

private:
    class Archive;
    struct Entry {
        char type = 0;           // 1 at a position, 2 packed; 0 not listed
        int64_t position = 0;    // type 1
        uint32_t stream = 0;     // type 2
        uint32_t index = 0;      // type 2
        int generation = 0;      // type 1
    };

    bool run();
    bool writeHeader();
    bool writeObjects();
    bool writeOldObject(uint32_t num);
    bool writeObjectStreams();
    bool writeObjectStream(size_t index);
    bool writeXrefStream();
    void initID();
    bool writeIndirect(uint32_t num, int gen, const std::string& dict, const std::string& streamData, bool isStream);

    pdf_document* m_document = nullptr;
    fz_context* m_ctx = nullptr;
    std::unique_ptr<Archive> m_archive;
    pdf_crypt* m_crypt = nullptr;  // borrowed from the document; null when removed
    bool m_securityRemoved = false;
    uint32_t m_encryptNum = 0;
    int32_t m_fileVersion = 0;
    int32_t m_stage = -1;
    uint32_t m_lastObjNum = 0;
    uint32_t m_xrefNum = 0;
    int64_t m_xrefStart = 0;
    std::vector<std::vector<uint32_t>> m_plan;
    std::vector<std::vector<uint32_t>> m_streams;  // the plan as it is written
    std::vector<uint32_t> m_objStmNums;
    std::map<uint32_t, Entry> m_entries;
    std::string m_id0;
    std::string m_id1;
    bool m_writeID = true;
};
