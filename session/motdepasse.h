#pragma once
// Users' passwords are kept as a salted slow hash (PBKDF2 with HMAC-SHA-256), never in a form
// that gives them back. The stored text reads "pbkdf2-sha256$<iterations>$<salt>$<hash>", salt
// and hash in base 64. A password stored by older versions in the scrambled form is still
// recognised once, so that the caller replaces it by its hash.

#include <QByteArray>
#include <QString>

namespace session {

// The stored form of a password, with a new random salt.
QString EmpreinteMotDePasse(const QString& motDePasse);

struct ControleMotDePasse
{
    bool accepte = false;
    // The stored text was the old scrambled form: store EmpreinteMotDePasse instead.
    bool aRemplacer = false;
};
// Checks a typed password against what the users' store holds (a hash, or the old scrambled form).
ControleMotDePasse VerifieMotDePasse(const QString& stocke, const QString& motDePasse);

// PBKDF2-HMAC-SHA-256 (RFC 8018), exposed for its test vectors.
QByteArray Pbkdf2Sha256(const QByteArray& motDePasse, const QByteArray& sel, int iterations, int longueur);

} // namespace session
