// The NSS side of the digital IDs' database, built as the module "OrloNss" that ZQNssDatabase
// loads the first time a database is read or written (signatures/digitalid/ZQNssDatabase.h).

#include "signatures/digitalid/ZQNssDatabase.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>

// NSS names a field "slots", which Qt makes a keyword.
#pragma push_macro("slots")
#undef slots
#include <cert.h>
#include <ciferfam.h>
#include <nss.h>
#include <p12.h>
#include <p12plcy.h>
#include <pk11pub.h>
#include <prerror.h>
#include <secerr.h>
#include <secport.h>
#pragma pop_macro("slots")

#include <functional>
#include <optional>

namespace {
// The three backend operations each hold this lock from before the database opens until after it
// closes, so one NSS session ends before the next begins.
QMutex& nssMutex()
{
    static QMutex mutex;
    return mutex;
}

// Says why through `error`, when the caller asks for it.
void tell(QString* error, const QString& message)
{
    if (error)
        *error = message;
}

// Says why and answers nothing.
std::nullopt_t failure(QString* error, const QString& message)
{
    tell(error, message);
    return std::nullopt;
}

// Reads the calling thread's last NSS error, so it must run before another NSS call overwrites
// that. A code without a name is shown as its number, in the form "what (code)".
QString nssError(const char* what)
{
    const PRErrorCode code = PORT_GetError();
    const char* text = PR_ErrorToName(code);
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(what), text ? QString::fromLatin1(text) : QString::number(code));
}

// The PKCS#12 encoder turns passwords into UCS-2 through this; NSS's own conversion from UTF-8
// already gives network byte order.
PRBool PR_CALLBACK ucs2Conversion(PRBool toUnicode, unsigned char* in, unsigned int inLength, unsigned char* out,
                                  unsigned int maxOutLength, unsigned int* outLength, PRBool /*swapBytes*/)
{
    return PORT_UCS2_UTF8Conversion(toUnicode, in, inLength, out, maxOutLength, outLength);
}

// One open database, closed when it goes; the PKCS#12 ciphers enabled.
class OpenDatabase {
public:
    // Failure is reported by leaving slot() null, which callers test before anything else. The
    // destructor still cleans up whatever was reached.
    OpenDatabase(const QString& folder, bool writable, QString* error)
    {
        // The "sql:" prefix selects NSS's SQLite format for the certificate and key files in the
        // folder.
        const QByteArray config = "sql:" + QFile::encodeName(folder);
        // Without `writable` the database is opened read-only, which is enough for listing and
        // exporting; importing has to ask for write access.
        const PRUint32 flags = NSS_INIT_NOROOTINIT | NSS_INIT_OPTIMIZESPACE | (writable ? 0 : NSS_INIT_READONLY);
        m_context = NSS_InitContext(config.constData(), "", "", "", nullptr, flags);
        if (!m_context) {
            tell(error, nssError("The NSS database does not open"));
            return;
        }
        // NSS leaves PKCS#12 ciphers off until they are enabled. The old RC2, RC4 and DES ones are
        // needed to read files written by older programs.
        for (long cipher : {PKCS12_RC2_CBC_40, PKCS12_RC2_CBC_128, PKCS12_RC4_40, PKCS12_RC4_128, PKCS12_DES_56,
                            PKCS12_DES_EDE3_168, PKCS12_AES_CBC_128, PKCS12_AES_CBC_192, PKCS12_AES_CBC_256})
            SEC_PKCS12EnableCipher(cipher, PR_TRUE);
        // This setting is global to NSS. The export path relies on it, because it hands its
        // password over as UTF-8.
        PORT_SetUCS2_ASCIIConversionFunction(ucs2Conversion);
        // The returned slot is a reference that this object owns and must free before the context
        // is shut down.
        m_slot = PK11_GetInternalKeySlot();
        // A database with a password of its own is not opened without it.
        if (m_slot && PK11_NeedLogin(m_slot) && !PK11_IsLoggedIn(m_slot, nullptr)
            && PK11_CheckUserPassword(m_slot, "") != SECSuccess) {
            // The context stays open here and is closed by the destructor; dropping the slot is
            // what marks the database as unusable.
            tell(error, QStringLiteral("The NSS database is protected by a password"));
            PK11_FreeSlot(m_slot);
            m_slot = nullptr;
        }
    }
    // The slot goes first: a reference still held would keep NSS from shutting down completely.
    ~OpenDatabase()
    {
        if (m_slot)
            PK11_FreeSlot(m_slot);
        if (m_context)
            NSS_ShutdownContext(m_context);
    }
    // A copy would free the same slot and context a second time.
    OpenDatabase(const OpenDatabase&) = delete;
    OpenDatabase& operator=(const OpenDatabase&) = delete;

    // Lent, not handed over: the pointer is valid only while this object lives, and is null when
    // opening failed.
    PK11SlotInfo* slot() const { return m_slot; }

private:
    NSSInitContext* m_context = nullptr;
    PK11SlotInfo* m_slot = nullptr;
};

// PKCS#12 decoding takes the password as big-endian UCS-2 ending in a zero character.
QByteArray ucs2Password(const QString& password)
{
    // Each UTF-16 unit gives its high byte and then its low byte: "Ab" becomes 00 41 00 62,
    // followed by 00 00. An empty password becomes just the two zero bytes.
    QByteArray made;
    for (const QChar c : password) {
        made.append(char(c.unicode() >> 8));
        made.append(char(c.unicode() & 0xff));
    }
    made.append('\0');
    made.append('\0');
    return made;
}

// The item points into `bytes` without copying, so the array must outlive it and must not be
// resized meanwhile. The non-const data() call also detaches the array, so NSS never works on a
// shared buffer.
SECItem itemOf(QByteArray& bytes)
{
    return SECItem{siBuffer, reinterpret_cast<unsigned char*>(bytes.data()), unsigned(bytes.size())};
}

// A nickname for an imported ID that has none or whose nickname is taken.
SECItem* PR_CALLBACK collisionNickname(SECItem* oldNickname, PRBool* cancel, void* arg)
{
    auto* cert = static_cast<CERTCertificate*>(arg);
    if (!cancel || !cert)
        return nullptr;
    *cancel = PR_FALSE;
    // The new name is derived from the certificate itself, and the returned string belongs to this
    // function until it is handed on.
    char* nick = CERT_MakeCANickname(cert);
    if (!nick)
        return nullptr;
    const auto length = unsigned(PORT_Strlen(nick));
    // Proposing the very name that was refused would settle nothing, so the callback reports an
    // error instead.
    if (oldNickname && oldNickname->data && oldNickname->len == length
        && PORT_Strncmp(reinterpret_cast<const char*>(oldNickname->data), nick, length) == 0) {
        PORT_Free(nick);
        PORT_SetError(SEC_ERROR_IO);
        return nullptr;
    }
    // The item takes over `nick` instead of copying it, which is why the string is not freed on
    // this path.
    SECItem* made = PORT_ZNew(SECItem);
    made->type = siAsciiString;
    made->data = reinterpret_cast<unsigned char*>(nick);
    made->len = length;
    return made;
}

// The encoder delivers its output in pieces; `arg` is the byte array that exportPKCS12 passes
// along to collect them.
void PR_CALLBACK appendOutput(void* arg, const char* buf, unsigned long len)
{
    static_cast<QByteArray*>(arg)->append(buf, qsizetype(len));
}

// Destroys an NSS object on every way out.
struct Finally {
    std::function<void()> run;
    ~Finally()
    {
        if (run)
            run();
    }
};

// Holds no state between calls: each method takes the lock, opens the database and lets scope exit
// undo both. The lock is declared before the database, so the database is closed while the lock is
// still held.
class NssBackend final : public ZQNssBackend {
public:
    // A certificate counts as an identity when its private key can be found too, so plain
    // authority certificates are left out. An empty list also results when the database does not
    // open; `error` tells the two apart where a reason was given.
    QList<ZQNssIdentity> identities(const QString& folder, QString* error) override
    {
        QList<ZQNssIdentity> found;
        QMutexLocker lock(&nssMutex());
        OpenDatabase db(folder, false, error);
        if (!db.slot())
            return found;
        CERTCertList* list = PK11_ListCertsInSlot(db.slot());
        if (!list)
            return found;
        for (CERTCertListNode* node = CERT_LIST_HEAD(list); !CERT_LIST_END(node, list); node = CERT_LIST_NEXT(node)) {
            SECKEYPrivateKey* key = PK11_FindKeyByAnyCert(node->cert, nullptr);
            if (!key)
                continue;
            // The key was fetched just to prove that it exists, and its reference has to be
            // released.
            SECKEY_DestroyPrivateKey(key);
            const SECItem& der = node->cert->derCert;
            // Name and DER bytes are copied, because the list that owns them is destroyed below.
            found.append({QString::fromUtf8(node->cert->nickname),
                          QByteArray(reinterpret_cast<const char*>(der.data), qsizetype(der.len))});
        }
        CERT_DestroyCertList(list);
        return found;
    }

    // Decodes and verifies the data, resolves nickname clashes, imports, and then searches the
    // database for the certificate that has a key. The result is the nickname under which
    // exportPKCS12 can find the ID.
    std::optional<QString> importPKCS12(const QString& folder, const QByteArray& data, const QString& password,
                                        QString* error) override
    {
        QMutexLocker lock(&nssMutex());
        OpenDatabase db(folder, true, error);
        if (!db.slot())
            return std::nullopt;
        QByteArray pw = ucs2Password(password);
        SECItem pwItem = itemOf(pw);
        // The decoder reads the password until it is finished.
        Finally wipe{[&pw] { pw.fill('\0'); }};
        SEC_PKCS12DecoderContext* decoder =
            SEC_PKCS12DecoderStart(&pwItem, db.slot(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        if (!decoder)
            return failure(error, nssError("The PKCS#12 data cannot be read"));
        // Locals are destroyed in reverse order: the decoder finishes, then the password is wiped,
        // then the database closes and the lock is released.
        Finally finish{[decoder] { SEC_PKCS12DecoderFinish(decoder); }};
        // The decoder wants a non-const pointer, so it gets a copy and the caller's data stays
        // untouched.
        QByteArray bytes = data;
        // The update parses the data; the verification checks its integrity code against the
        // password. Nothing has been written to the database yet.
        if (SEC_PKCS12DecoderUpdate(decoder, reinterpret_cast<unsigned char*>(bytes.data()), unsigned(bytes.size()))
                != SECSuccess
            || SEC_PKCS12DecoderVerify(decoder) != SECSuccess) {
            // The error code is read at once, since a later NSS call could replace it.
            const bool badPassword = PORT_GetError() == SEC_ERROR_BAD_PASSWORD;
            return failure(error, badPassword ? QStringLiteral("The password is wrong")
                                              : nssError("The PKCS#12 data is damaged"));
        }
        // Validation must come before the import: it is the step that finds nickname clashes and
        // calls collisionNickname.
        if (SEC_PKCS12DecoderValidateBags(decoder, collisionNickname) != SECSuccess
            || SEC_PKCS12DecoderImportBags(decoder) != SECSuccess)
            return failure(error, nssError("The digital ID cannot be imported"));
        // The nickname of the ID: the imported certificate the database now has a key for.
        QString nickname;
        if (CERTCertList* certs = SEC_PKCS12DecoderGetCerts(decoder)) {
            for (CERTCertListNode* node = CERT_LIST_HEAD(certs); !CERT_LIST_END(node, certs); node = CERT_LIST_NEXT(node)) {
                // The decoder's certificate is looked up again by its DER bytes, because the
                // stored copy carries the nickname that was finally given.
                CERTCertificate* stored = CERT_FindCertByDERCert(CERT_GetDefaultCertDB(), &node->cert->derCert);
                if (!stored)
                    continue;
                // Certificates of the issuing chain usually have no key here and are passed over.
                if (SECKEYPrivateKey* key = PK11_FindKeyByAnyCert(stored, nullptr)) {
                    SECKEY_DestroyPrivateKey(key);
                    if (stored->nickname)
                        nickname = QString::fromUtf8(stored->nickname);
                }
                CERT_DestroyCertificate(stored);
                if (!nickname.isEmpty())
                    break;
            }
            CERT_DestroyCertList(certs);
        }
        if (nickname.isEmpty())
            return failure(error, QStringLiteral("The PKCS#12 data holds no digital ID"));
        return nickname;
    }

    // Finds the certificate by nickname and encodes it with its key. The certificate, the context
    // and the password are released on each return by the guards.
    std::optional<QByteArray> exportPKCS12(const QString& folder, const QString& nickname, const QString& password,
                                           QString* error) override
    {
        QMutexLocker lock(&nssMutex());
        OpenDatabase db(folder, false, error);
        if (!db.slot())
            return std::nullopt;
        CERTCertificate* cert = PK11_FindCertFromNickname(nickname.toUtf8().constData(), nullptr);
        if (!cert)
            return failure(error, QStringLiteral("No digital ID \"%1\" in the NSS database").arg(nickname));
        Finally dropCert{[cert] { CERT_DestroyCertificate(cert); }};
        // The context is made for the slot the certificate came from, where its private key is
        // looked for.
        SEC_PKCS12ExportContext* context = SEC_PKCS12CreateExportContext(nullptr, nullptr, cert->slot, nullptr);
        if (!context)
            return failure(error, nssError("The digital ID cannot be exported"));
        Finally dropContext{[context] { SEC_PKCS12DestroyExportContext(context); }};
        // UTF-8 is right here, unlike in the import: the encoder converts the password through
        // ucs2Conversion.
        QByteArray pw = password.toUtf8();
        SECItem pwItem = itemOf(pw);
        Finally wipe{[&pw] { pw.fill('\0'); }};
        // This safe needs no encryption of its own, because the key placed in it is itself
        // encrypted with the password below. Both safes belong to the context and are freed with
        // it.
        SEC_PKCS12SafeInfo* keySafe = SEC_PKCS12CreateUnencryptedSafe(context);
        SEC_PKCS12SafeInfo* certSafe = SEC_PKCS12CreatePasswordPrivSafe(context, &pwItem, SEC_OID_AES_256_CBC);
        QByteArray out;
        // The password also protects the integrity of the whole file, with SHA-256. The two safes
        // are checked for null before they are used.
        if (SEC_PKCS12AddPasswordIntegrity(context, &pwItem, SEC_OID_SHA256) != SECSuccess || !keySafe || !certSafe
            || SEC_PKCS12AddCertAndKey(context, certSafe, nullptr, cert, CERT_GetDefaultCertDB(), keySafe, nullptr,
                                       PR_TRUE, &pwItem, SEC_OID_AES_256_CBC)
                   != SECSuccess
            || SEC_PKCS12Encode(context, appendOutput, &out) != SECSuccess)
            return failure(error, nssError("The digital ID cannot be exported"));
        return out;
    }
};

}  // namespace

// C linkage keeps the symbol name unmangled, so that it can be looked up by name in the loaded
// module. The caller owns the returned object.
extern "C" Q_DECL_EXPORT ZQNssBackend* orloCreateNssBackend()
{
    return new NssBackend;
}
