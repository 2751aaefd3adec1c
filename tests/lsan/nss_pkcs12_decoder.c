/* NSS's PKCS#12 decoder, given data that ends before its content does, keeps the nested decoder
   it started for a bag: the decoder is finished and NSS shut down as the API asks. */
#include <nss.h>
#include <p12.h>
#include <p12plcy.h>
#include <pk11pub.h>
#include <secport.h>

#include <stdio.h>
#include <stdlib.h>

/* Adapts NSS's conversion function to the callback type that the PKCS#12 code expects. The
   callback has a byte-swap flag that the wrapped function does not take, so it is dropped. */
static PRBool ucs2(PRBool toUnicode, unsigned char* in, unsigned int inLength, unsigned char* out,
                   unsigned int maxOutLength, unsigned int* outLength, PRBool swapBytes)
{
    (void)swapBytes;
    return PORT_UCS2_UTF8Conversion(toUnicode, in, inLength, out, maxOutLength, outLength);
}

int main(void)
{
    /* mkdtemp() writes the chosen name over the X's, so this must be a writable array and not a
       pointer to a literal. */
    char folder[] = "/tmp/lsan-pkcs12-XXXXXX";
    if (!mkdtemp(folder))
        return 2;
    char command[1024];
    snprintf(command, sizeof command,
             "cd %s && openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=leak -days 1 -keyout key.pem -out cert.pem"
             " 2>/dev/null && openssl pkcs12 -export -inkey key.pem -in cert.pem -passout pass:pw -out id.p12",
             folder);
    if (system(command) != 0)
        return 2;
    char path[512];
    snprintf(path, sizeof path, "%s/id.p12", folder);
    FILE* file = fopen(path, "rb");
    unsigned char data[16384];
    const size_t length = file ? fread(data, 1, sizeof data, file) : 0;
    if (file)
        fclose(file);
    /* The bytes are in memory by now, so the folder can go before NSS starts. A file that could
       not be opened shows up as length 0, and set-up failures exit with 2. */
    snprintf(command, sizeof command, "rm -rf %s", folder);
    if (system(command) != 0 || length == 0)
        return 2;

    /* No certificate or module database is opened, so the run needs no NSS profile. */
    NSSInitContext* context = NSS_InitContext("", "", "", "", NULL,
                                              NSS_INIT_NOCERTDB | NSS_INIT_NOMODDB | NSS_INIT_READONLY | NSS_INIT_NOROOTINIT);
    if (!context)
        return 2;
    SEC_PKCS12EnableCipher(PKCS12_AES_CBC_256, PR_TRUE);
    PORT_SetUCS2_ASCIIConversionFunction(ucs2);
    PK11SlotInfo* slot = PK11_GetInternalKeySlot();
    /* "pw" as two-byte characters, high byte first, with a two-byte terminator: six bytes in all,
       matching the password given to openssl. */
    unsigned char password[] = {0, 'p', 0, 'w', 0, 0};
    SECItem item = {siBuffer, password, sizeof password};
    SEC_PKCS12DecoderContext* decoder = SEC_PKCS12DecoderStart(&item, slot, NULL, NULL, NULL, NULL, NULL, NULL);
    if (decoder) {
        /* Only the first half is fed, so the input stops partway through the structure. */
        SEC_PKCS12DecoderUpdate(decoder, data, (unsigned)(length / 2));
        SEC_PKCS12DecoderFinish(decoder);
    }
    PK11_FreeSlot(slot);
    NSS_ShutdownContext(context);
    return 0;
}
