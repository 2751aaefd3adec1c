#!/bin/sh
# Makes the seeds of signature_verify_fuzzer in fuzz/signature-seeds from the tests' certificate
# authority (tests/support/make-test-pki.sh): detached CMS and PKCS#7 signatures over a few bytes
# by RSA and ECDSA signers, with the chain, without certificates and with two signers; a
# time-stamp token; and certificates in DER and PEM. Run again only to change the seeds.
set -eu
cd "$(dirname "$0")/.."
out=fuzz/signature-seeds
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sh tests/support/make-test-pki.sh "$work/pki" >/dev/null
pki=$work/pki
printf 'signed bytes of a document' > "$work/data"
mkdir -p "$out"
rm -f "$out"/*
sign() {  # sign NAME ARGS...: a detached CMS signature
    name=$1
    shift
    openssl cms -sign -binary -md sha256 -in "$work/data" -outform DER -out "$out/$name" "$@"
}
sign cms-rsa-chain.der -signer "$pki/good.pem" -inkey "$pki/good.key" -certfile "$pki/inter.pem"
sign cms-ec.der -signer "$pki/ec.pem" -inkey "$pki/ec.key"
sign cms-no-certificates.der -signer "$pki/good.pem" -inkey "$pki/good.key" -nocerts
sign cms-two-signers.der -signer "$pki/good.pem" -inkey "$pki/good.key" -signer "$pki/ec.pem" -inkey "$pki/ec.key"
openssl smime -sign -binary -md sha256 -in "$work/data" -signer "$pki/revoked.pem" -inkey "$pki/revoked.key" \
    -certfile "$pki/inter.pem" -outform DER -out "$out/pkcs7-revoked.der"
(cd "$pki" && openssl ts -query -data "$work/data" -sha256 -cert -out "$work/query.tsq" &&
    openssl ts -reply -config tsa.cnf -queryfile "$work/query.tsq" -token_out -out "$work/token.der" 2>/dev/null)
cp "$work/token.der" "$out/timestamp-token.der"
cp "$pki/good.der" "$out/certificate-good.der"
cp "$pki/bigserial.der" "$out/certificate-bigserial.der"
cp "$pki/ec.pem" "$out/certificate-ec.pem"
cp "$pki/plain.der" "$out/certificate-plain.der"
chmod 644 "$out"/*
ls -l "$out"
