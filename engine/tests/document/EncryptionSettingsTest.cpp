/*
 * Checks how encryption settings turn into what a PDF stores, without saving a file. The first
 * test fills a VTQPDFCrypt directly, prints the dictionary it generates and searches the text for
 * entries. The second goes through the setters of VTQPDFDocument and reads the result back from
 * GetCrypt, then checks how a permission word is adjusted for writing. Its steps share one
 * document, so later expectations build on earlier calls.
 */
#include "core/document/VTQEngineContext.h"
#include "core/document/VTQPDFCrypt.h"
#include "core/document/VTQPDFDocument.h"

#include <gtest/gtest.h>

#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

namespace {

// Prints in MuPDF's tight form, which drops spaces that aren't needed; the expected strings, such
// as "/CFM/V2", rely on that spacing. A MuPDF error gives an empty string, which then fails the
// checks for entries that must be present.
std::string printed(pdf_obj* obj)
{
    fz_context* ctx = vtq::ctx();
    std::string text;
    fz_buffer* buffer = nullptr;
    fz_output* out = nullptr;
    fz_try(ctx) {
        buffer = fz_new_buffer(ctx, 256);
        out = fz_new_output_with_buffer(ctx, buffer);
        pdf_print_obj(ctx, out, obj, 1, 1);
        // The output has to be closed before its buffer is read, so that nothing is still pending.
        fz_close_output(ctx, out);
        text = fz_string_from_buffer(ctx, buffer);
    }
    fz_always(ctx) {
        fz_drop_output(ctx, out);
        fz_drop_buffer(ctx, buffer);
    }
    fz_catch(ctx) {
        text.clear();
    }
    return text;
}

TEST(EncryptionSettingsTest, DictionaryFollowsTheSettings)
{
    struct Case {
        const char* name;
        int algorithm;
        bool attachments;
        bool metadata;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Lengths come in two units: the crypt filter counts bytes (16, 32), the encryption dictionary
    // bits (128, 256). /EncryptMetadata is expected to be left out when metadata is encrypted, as
    // true is the format's default. With attachments only, ordinary streams and strings go through
    // Identity and just /EFF names the real filter.
    const std::vector<Case> cases = {
        {"rc4", 0, false, true,
         {"/CFM/V2", "/V 4", "/R 4", "/Length 128", "/StmF/StdCF", "/StrF/StdCF", "/AuthEvent/DocOpen", "/Filter/Standard"},
         {"/EncryptMetadata", "/EFF"}},
        {"aes128", 1, false, true, {"/CFM/AESV2", "/Length 16", "/V 4", "/R 4"}, {"/EncryptMetadata"}},
        {"aes256 attachments", 2, true, true,
         {"/CFM/AESV3", "/Length 32", "/V 5", "/R 6", "/Length 256", "/AuthEvent/EFOpen", "/EFF/StdCF",
          "/StmF/Identity", "/StrF/Identity"},
         {}},
        {"clear metadata", 1, false, false, {"/EncryptMetadata false"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VTQPDFCrypt crypt;
        crypt.algorithm = c.algorithm;
        crypt.attachmentsOnly = c.attachments;
        crypt.encryptMetadata = c.metadata;
        pdf_obj* dict = crypt.GenerateEncryptDict(vtq::ctx(), nullptr);
        ASSERT_NE(dict, nullptr);
        const std::string text = printed(dict);
        for (const auto& p : c.present)
            EXPECT_NE(text.find(p), std::string::npos) << p << " in " << text;
        for (const auto& a : c.absent)
            EXPECT_EQ(text.find(a), std::string::npos) << a << " in " << text;
        // The caller owns the generated dictionary and has to drop it.
        pdf_drop_obj(vtq::ctx(), dict);
    }
}

TEST(EncryptionSettingsTest, PermissionWordsAndSetters)
{
    VTQPDFDocument doc;
    EXPECT_FALSE(doc.GetCrypt().HasPassword());
    EXPECT_EQ(doc.GetCrypt().permissions, 0);
    EXPECT_TRUE(doc.GetCrypt().encryptMetadata);

    struct Case {
        const char* name;
        _VTQPDFDocumentPermissionsInfo info;
        uint32_t word;
    };
    _VTQPDFDocumentPermissionsInfo all, noPrint, noCopy, none;
    noPrint.allowsPrinting = 0;
    noCopy.allowsCopying = 0;
    none = {0, 0, 0, 0, 0, 0, 0};
    // Printing clears 0x4. Copying clears 0x210, the copy bit 0x10 together with the accessibility
    // bit 0x200. Denying everything clears 0xF3C, which leaves 0xFFFFF0C3. The printing bit is set
    // again in the "no copying" word, so a call must replace the earlier word rather than narrow
    // it.
    for (const Case& c : {Case{"all", all, 0xFFFFFFFFu}, Case{"no printing", noPrint, 0xFFFFFFFBu},
                          Case{"no copying", noCopy, 0xFFFFFDEFu}, Case{"none", none, 0xFFFFF0C3u}}) {
        doc.SetPermissionsInfo(c.info);
        EXPECT_EQ(static_cast<uint32_t>(doc.GetCrypt().permissions), c.word) << c.name;
    }

    // Empty and null passwords are ignored rather than clearing the one already set;
    // ClearPasswords is the way to remove them.
    doc.SetUserPassword("secret");
    doc.SetUserPassword("");
    doc.SetUserPassword(nullptr);
    EXPECT_EQ(doc.GetCrypt().userPassword, "secret");
    doc.SetOwnerPassword("boss");
    EXPECT_TRUE(doc.GetCrypt().HasPassword());
    doc.ClearPasswords();
    EXPECT_FALSE(doc.GetCrypt().HasPassword());

    // A value outside the enum falls back to 0, and so does None below, even after AES-256 was
    // chosen.
    doc.SetEncryptAlgorithm(static_cast<_VTQPDFDocumentEncryptAlgo>(7));
    EXPECT_EQ(doc.GetCrypt().algorithm, 0);
    doc.SetEncryptAlgorithm(VTQPDFDocumentEncryptAlgoAES256);
    EXPECT_EQ(doc.GetCrypt().algorithm, 2);
    doc.SetEncryptAlgorithm(VTQPDFDocumentEncryptAlgoNone);
    EXPECT_EQ(doc.GetCrypt().algorithm, 0);
    doc.SetEncryptType(VTQPDFDocumentEncryptAttachments);
    EXPECT_EQ(doc.GetCrypt().attachmentsOnly, 1);
    doc.SetEncryptMetadata(false);
    EXPECT_FALSE(doc.GetCrypt().encryptMetadata);

    // Whatever the word, it is written with the reserved bits as the format wants them; a word
    // never set is written as "everything denied".
    VTQPDFCrypt fresh;
    EXPECT_EQ(static_cast<uint32_t>(fresh.EffectivePermissions()), 0xFFFFF0C0u);
    // The three masks below cover all 32 bits between them: 0x3 must be clear, 0xFFFFF0C0 set, and
    // 0xF3C carried over from the word. For example, 0xFFFFFDEF is written as 0xFFFFFDEC.
    for (uint32_t word : {0xFFFFFFFFu, 0x00000003u, 0x00000F3Cu, 0xFFFFFDEFu}) {
        fresh.permissions = static_cast<int32_t>(word);
        const uint32_t written = static_cast<uint32_t>(fresh.EffectivePermissions());
        EXPECT_EQ(written & 0x3u, 0u) << std::hex << word;
        EXPECT_EQ(written & 0xFFFFF0C0u, 0xFFFFF0C0u) << std::hex << word;
        EXPECT_EQ(written & 0xF3Cu, word & 0xF3Cu) << std::hex << word;
    }
}

}  // namespace
