#pragma once

// Detached PKCS#7 signatures over a data stream (the signed byte ranges of a PDF) and RFC 3161
// time stamps asked of a time-stamp server through the host's HTTP hook.

#include <openssl/bio.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509.h>

#include <string>

// The time-stamp server that signatures made with a stored digital ID ask; empty (the default)
// signs without a time stamp. Process-wide, set by the host.
void SetTimestampServerUrl(const std::string& url);
std::string GetTimestampServerUrl();

// A detached PKCS#7 signed-data with SHA-256 and no signed attributes, carrying the signer's
// certificate and then `extra` in order. With a URL the signer gets a time-stamp token over its
// signature value as an unsigned attribute when the server answers with one. The DER comes from
// OPENSSL_malloc (the caller frees it with OPENSSL_free); null on any failure.
unsigned char* SignByPkcs7(X509* cert, EVP_PKEY* key, STACK_OF(X509)* extra, BIO* data, int* length,
                           const char* timestampUrl);

// The server's answer to a SHA-256 time-stamp request over the data read from `data`, or, without
// a reader, over the 32 bytes given as 64 hex digits. Null without an HTTP hook, without an
// answer, or when no request could be made. Free with TS_RESP_free.
TS_RESP* Gernate_timestamp(const char* url, BIO* data, const char* hexDigest);
// Attaches the response's token to the signer as its only unsigned attribute; 0 done, -1 when an
// argument is missing or the response holds no token.
int vtq_add_timestamp_attritube(PKCS7_SIGNER_INFO* signer, TS_RESP* response);

// The certificate, key and further certificates of a PKCS#12 file: its MAC must verify with no
// password or with `password`, and the bags must open with `password`. False leaves nothing to
// free.
bool OpenPkcs12Identity(const char* path, const char* password, X509** cert, EVP_PKEY** key,
                        STACK_OF(X509)** extra);
