#!/bin/sh
# Builds a small certificate authority in the folder given as the only argument:
#   RSA keys for root, inter and good, P-256 for the others.
#   root (self-signed), inter (CA, pathlen 0, signed by root), leaves signed by inter:
#   good (two OU, UTF-8 CN, AIA, CRL point, policy, key usage 0xC0), revoked, expired,
#   ec (ECDSA P-256), ocsp (serverAuth + OCSPSigning), bigserial (top bit of the serial set);
#   stranger (a self-signed CA of its own) with a responder of its own, plain (no extensions);
#   inter.crl (revoking "revoked"), index.txt for openssl ocsp, and PEM/DER copies;
#   tsa (P-256, critical timeStamping) with tsa.cnf for openssl ts -reply.
# Keys are unencrypted: they exist only inside the test's private folder.
set -eu
dir=$1
mkdir -p "$dir"
cd "$dir"
umask 077

cat > ca.cnf <<'CNF'
[ ca ]
default_ca = inter_ca
[ inter_ca ]
dir = .
database = index.txt
new_certs_dir = newcerts
serial = serial
crlnumber = crlnumber
default_md = sha256
default_crl_days = 30
policy = any
unique_subject = no
preserve = yes
email_in_dn = yes
copy_extensions = none
[ any ]
countryName = optional
stateOrProvinceName = optional
localityName = optional
organizationName = optional
organizationalUnitName = optional
commonName = supplied
emailAddress = optional
[ req ]
distinguished_name = dn
prompt = no
[ dn ]
CN = unused
[ v3_root ]
basicConstraints = critical,CA:true
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
[ v3_inter ]
basicConstraints = critical,CA:true,pathlen:0
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
[ v3_good ]
basicConstraints = CA:false
keyUsage = digitalSignature,nonRepudiation
extendedKeyUsage = emailProtection,clientAuth
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
authorityInfoAccess = OCSP;URI:http://127.0.0.1:9/ocsp,caIssuers;URI:http://127.0.0.1:9/inter.cer
crlDistributionPoints = URI:http://127.0.0.1:9/inter.crl
certificatePolicies = 1.3.6.1.4.1.55555.1.2,2.23.140.1.2.1
nsCertType = client,email
[ v3_leaf ]
basicConstraints = CA:false
keyUsage = digitalSignature
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
[ v3_tsa ]
basicConstraints = CA:false
keyUsage = critical,digitalSignature,nonRepudiation
extendedKeyUsage = critical,timeStamping
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
[ v3_ocsp ]
basicConstraints = CA:false
keyUsage = digitalSignature
extendedKeyUsage = serverAuth,OCSPSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid:always
CNF

mkdir -p newcerts
: > index.txt
echo 1000 > serial
echo 01 > crlnumber

key() { openssl genpkey -algorithm RSA -pkeyopt rsa_keygen_bits:2048 -out "$1.key" 2>/dev/null; }
# P-256 keys where the key type does not matter: they take a fraction of the time of RSA keys.
eckey() { openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-256 -out "$1.key" 2>/dev/null; }
sign() { # name subject extension [extra ca options]
    name=$1; subj=$2; ext=$3; shift 3
    openssl req -new -config ca.cnf -utf8 -key "$name.key" -subj "$subj" -out "$name.csr"
    openssl ca -batch -config ca.cnf -utf8 -notext -cert inter.pem -keyfile inter.key \
        -extfile ca.cnf -extensions "$ext" -in "$name.csr" -out "$name.pem" "$@" 2>/dev/null
}

key root
openssl req -x509 -new -config ca.cnf -key root.key -subj "/C=DE/O=Orlo Test/CN=Orlo Test Root" \
    -days 3650 -extensions v3_root -out root.pem
key inter
openssl req -new -config ca.cnf -key inter.key -subj "/C=DE/O=Orlo Test/CN=Orlo Test Intermediate" -out inter.csr
openssl x509 -req -in inter.csr -CA root.pem -CAkey root.key -set_serial 0x0100 -days 3000 \
    -extfile ca.cnf -extensions v3_inter -out inter.pem 2>/dev/null

key good
sign good "/C=DE/ST=Berlin/L=Berlin/O=Orlo Test/OU=Signing/OU=Quality/CN=Jürgen Grüße/emailAddress=jg@example.test" v3_good -days 365
eckey revoked
sign revoked "/CN=Revoked Leaf" v3_leaf -days 365
eckey expired
sign expired "/CN=Expired Leaf" v3_leaf -startdate 20200101000000Z -enddate 20210101000000Z
eckey ec
sign ec "/CN=EC Leaf" v3_leaf -days 365
eckey ocsp
sign ocsp "/CN=Orlo Test OCSP" v3_ocsp -days 365
eckey bigserial
echo 80FF00112233445566 > serial
sign bigserial "/CN=Big Serial" v3_leaf -days 365

eckey tsa
sign tsa "/O=Orlo Test/CN=Orlo Test TSA" v3_tsa -days 365

openssl ca -batch -config ca.cnf -cert inter.pem -keyfile inter.key -revoke revoked.pem 2>/dev/null
openssl ca -batch -config ca.cnf -cert inter.pem -keyfile inter.key -gencrl -out inter.crl 2>/dev/null

eckey stranger
openssl req -x509 -new -config ca.cnf -key stranger.key -subj "/CN=Stranger CA" -days 3650 \
    -extensions v3_root -out stranger.pem
# A certificate without any extension (version 1).
eckey plain
openssl req -new -config ca.cnf -key plain.key -subj "/CN=Plain" -out plain.csr
openssl x509 -req -in plain.csr -signkey plain.key -days 30 -out plain.pem 2>/dev/null

for c in root inter good revoked expired ec ocsp bigserial stranger plain tsa; do
    openssl x509 -in $c.pem -outform DER -out $c.der
done
openssl crl -in inter.crl -outform DER -out inter.crl.der
cat inter.pem root.pem > chain.pem

echo 01 > tsaserial
cat > tsa.cnf <<CNF
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
dir = $(pwd)
serial = \$dir/tsaserial
signer_cert = \$dir/tsa.pem
certs = \$dir/chain.pem
signer_key = \$dir/tsa.key
signer_digest = sha256
default_policy = 1.3.6.1.4.1.55555.7
digests = sha256
accuracy = secs:1
ordering = yes
tsa_name = yes
ess_cert_id_chain = no
ess_cert_id_alg = sha256
CNF
