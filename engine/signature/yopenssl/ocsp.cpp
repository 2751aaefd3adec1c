/*
 * Decides whether a certificate is good according to OCSP, from a response the caller passes in or
 * one fetched through the registered HTTP callback. A fetched response is first matched to its
 * request by nonce; OcspStatusOf then judges the certificate's entry. Failure to get a usable
 * answer is kept apart from an answer that is not good.
 */
#include "signature/yopenssl/openssl_verfy.h"

#include <openssl/err.h>

#include <cstdio>
#include <cstdlib>

namespace {

OCSP_RESPONSE* askResponder(OCSP_REQUEST* request, const char* url)
{
    callback_httpsend send = GetCallBack_HTTPsend();
    if (url == nullptr || send == nullptr)
        return nullptr;
    unsigned char* der = nullptr;
    const int length = i2d_OCSP_REQUEST(request, &der);
    if (length <= 0)
        return nullptr;
    long answerLength = 0;
    unsigned char* answer = send(der, "application/ocsp-request", 0, length, &answerLength, url);
    OPENSSL_free(der);
    if (answer == nullptr)
        return nullptr;
    // The decoder advances p, so answer keeps the address to release. It goes to free, so the
    // callback must allocate it with malloc.
    const unsigned char* p = answer;
    OCSP_RESPONSE* response = answerLength > 0 ? d2i_OCSP_RESPONSE(nullptr, &p, answerLength) : nullptr;
    std::free(answer);
    return response;
}

}  // namespace

int Verify_CertbyOCSP(X509* cert, X509* issuer, OCSP_RESPONSE** response, const char* url, bool* nonceMissing)
{
    if (nonceMissing != nullptr)
        *nonceMissing = false;
    if (cert == nullptr || issuer == nullptr)
        return kOcspNotGood;
    OCSP_CERTID* id = OCSP_cert_to_id(EVP_sha256(), cert, issuer);
    if (id == nullptr)
        return kOcspNoAnswer;
    // A response supplied by the caller skips the request, and with it the network.
    OCSP_RESPONSE* resp = response != nullptr ? *response : nullptr;
    OCSP_REQUEST* request = nullptr;
    if (resp == nullptr) {
        if (url == nullptr || GetCallBack_HTTPsend() == nullptr) {
            OCSP_CERTID_free(id);
            return kOcspNoAnswer;
        }
        request = OCSP_REQUEST_new();
        // The request takes ownership of the ID added to it, so it gets a copy; the original is
        // still needed for OcspStatusOf.
        OCSP_CERTID* requested = OCSP_CERTID_dup(id);
        if (request == nullptr || requested == nullptr || OCSP_request_add0_id(request, requested) == nullptr) {
            OCSP_CERTID_free(requested);
            OCSP_REQUEST_free(request);
            OCSP_CERTID_free(id);
            return kOcspNoAnswer;
        }
        // A nonce ties the answer to this request, so a recorded answer cannot be replayed.
        OCSP_request_add1_nonce(request, nullptr, 16);
        resp = askResponder(request, url);
        // From here the caller owns the fetched response and must release it.
        if (resp != nullptr && response != nullptr)
            *response = resp;
    }
    int result = kOcspNoAnswer;
    if (resp != nullptr) {
        const int status = OCSP_response_status(resp);
        // The status is only reported; without a basic response the result stays kOcspNotGood.
        if (status != OCSP_RESPONSE_STATUS_SUCCESSFUL)
            {
            std::fprintf(stdout, "Responder Error: %s (%d)\n", OCSP_response_status_str(status), status);
            std::fflush(stdout);
        }
        OCSP_BASICRESP* basic = OCSP_response_get1_basic(resp);
        result = kOcspNotGood;
        if (basic != nullptr) {
            // 2 is OpenSSL's value for a nonce absent on both sides, so a supplied response passes
            // this check.
            const int nonce = request != nullptr ? OCSP_check_nonce(request, basic) : 2;
            if (nonce == 0) {
                std::fprintf(stderr, "OCSP response nonce does not match the request\n");
                result = kOcspNoAnswer;
            } else {
                if (nonce == -1 && nonceMissing != nullptr)
                    *nonceMissing = true;
                const int certStatus = OcspStatusOf(basic, id, issuer);
                // A stale answer counts as no answer, not as a bad certificate.
                if (certStatus == kOcspStale)
                    result = kOcspNoAnswer;
                else
                    result = certStatus == V_OCSP_CERTSTATUS_GOOD ? kOcspGood : kOcspNotGood;
            }
            OCSP_BASICRESP_free(basic);
        }
        // Frees only a fetched response that was not handed over, which is when response is null.
        if (response == nullptr || *response != resp)
            OCSP_RESPONSE_free(resp);
    }
    ERR_clear_error();
    OCSP_REQUEST_free(request);
    OCSP_CERTID_free(id);
    return result;
}
