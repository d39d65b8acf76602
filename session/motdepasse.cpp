#include "session/motdepasse.h"

#include "session/acces.h"

#include "core/journal.h"

#include <QRandomGenerator>
#include <QStringList>

#include <openssl/evp.h>

namespace session {

namespace {

const QString kPrefixe = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 120000;
constexpr int kLongueurSel = 16;
constexpr int kLongueurEmpreinte = 32;
// What a stored hash may say and still be checked: below, it proves nothing; above, one check
// would hold the workstation for minutes.
constexpr int kIterationsMin = 1000;
constexpr int kIterationsMax = 10000000;
constexpr int kLongueurSelMin = 8;
constexpr int kLongueurEmpreinteMin = 16;
constexpr int kLongueurEmpreinteMax = 64;
constexpr auto kBase64 = QByteArray::Base64Encoding | QByteArray::OmitTrailingEquals;

// Compares without stopping at the first difference, so that the time says nothing.
bool egalesEnTempsConstant(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

} // namespace

QByteArray Pbkdf2Sha256(const QByteArray& motDePasse, const QByteArray& sel, int iterations, int longueur)
{
    // OpenSSL's derivation keeps the HMAC's padded key states from one round to the next, where
    // a round of Qt's HMAC hashes them again: the login waits a third as long for the same count.
    QByteArray resultat(longueur, '\0');
    if (PKCS5_PBKDF2_HMAC(motDePasse.constData(), int(motDePasse.size()),
            reinterpret_cast<const unsigned char*>(sel.constData()), int(sel.size()), iterations, EVP_sha256(),
            longueur, reinterpret_cast<unsigned char*>(resultat.data()))
        != 1)
        return {};
    return resultat;
}

QString EmpreinteMotDePasse(const QString& motDePasse)
{
    QByteArray sel(kLongueurSel, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(sel.data()), kLongueurSel / 4);
    const QByteArray empreinte = Pbkdf2Sha256(motDePasse.toUtf8(), sel, kIterations, kLongueurEmpreinte);
    return kPrefixe + QLatin1Char('$') + QString::number(kIterations) + QLatin1Char('$')
        + QString::fromLatin1(sel.toBase64(kBase64)) + QLatin1Char('$')
        + QString::fromLatin1(empreinte.toBase64(kBase64));
}

ControleMotDePasse VerifieMotDePasse(const QString& stocke, const QString& motDePasse)
{
    if (stocke.startsWith(kPrefixe + QLatin1Char('$'))) {
        // A stored value that no hashing of ours wrote (no salt, no hash, a count that accepts
        // anything or keeps the check busy for minutes) refuses every password.
        const QStringList parties = stocke.split(QLatin1Char('$'));
        bool ok = parties.size() == 4;
        const int iterations = ok ? parties.at(1).toInt(&ok) : 0;
        const QByteArray sel = ok ? QByteArray::fromBase64(parties.at(2).toLatin1(), kBase64) : QByteArray();
        const QByteArray attendue = ok ? QByteArray::fromBase64(parties.at(3).toLatin1(), kBase64) : QByteArray();
        if (!ok || iterations < kIterationsMin || iterations > kIterationsMax || sel.size() < kLongueurSelMin
            || attendue.size() < kLongueurEmpreinteMin || attendue.size() > kLongueurEmpreinteMax) {
            core::EcritJournal(QStringLiteral("Mot de passe enregistré illisible : connexion refusée"));
            return {};
        }
        const QByteArray calculee = Pbkdf2Sha256(motDePasse.toUtf8(), sel, iterations, int(attendue.size()));
        return { egalesEnTempsConstant(calculee, attendue), false };
    }
    // The old form: the scrambled text of the password itself.
    const bool accepte = DecrypteDroit(stocke) == motDePasse;
    return { accepte, accepte };
}

} // namespace session
