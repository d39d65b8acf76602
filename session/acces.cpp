/*
 * Answers whether an option may run and keeps the matching entries of the shared task registry.
 * The option tests ask the rights catalogue first, then ReserveTache, which compares the patterns
 * with the entries held and registers the key in the same call. Releases rebuild the key text and
 * remove that entry, so both sides must form it identically. The registry object also carries
 * per-test settings, prepared just before a reservation and cleared after it. The rest answers for
 * window buttons and passes text fields of the users' store through the scrambler.
 */
#include "session/acces.h"

#include "company/reservations.h"
#include "company/taches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/variant.h"
#include "session/droits.h"
#include "session/versions.h"

namespace session {

namespace {

const QString kTitreDroit = QStringLiteral("Droit d'accès");
const QString kTitreRefus = QStringLiteral("Accès refusé");

// Read afresh at each call. The releases obey the flag too, so an entry registered before it was
// set stays in the registry if its release comes while it is set.
bool suspendus()
{
    return company::controleDroits().SansControleDroits;
}

// The registry test options hold for one test only.
void videOptionsTest()
{
    // The registry object outlives the call, so a setting left here would also exempt an entry
    // from the next, unrelated test.
    company::RegistreTaches& r = company::registre();
    r.TacheIgnoree.clear();
    r.IgnorePostePropre = false;
}

// The entry left out of a test: none in a company folder's own task file, else the caller's,
// else this workstation's use of the company.
void prepareEntreeIgnoree()
{
    // Must run before each ReserveTache. A caller that wants another entry ignored sets
    // TacheIgnoree beforehand; it is kept here unless the context is secondary.
    company::RegistreTaches& r = company::registre();
    if (r.contexteSecondaire())
        r.TacheIgnoree.clear();
    else if (r.TacheIgnoree.isEmpty())
        r.TacheIgnoree = QString::number(option::SocieteUtilisee);
}

const Brouilleur& brouilleurDroits()
{
    // Built once, on first use, and shared by both directions. Fields already stored were
    // scrambled with this key, so another key would no longer read them back.
    static const Brouilleur b(QByteArrayLiteral("Qd8%mRw2"));
    return b;
}

} // namespace

// The sign is tested first, so zero and negative numbers never reach the catalogue. An exclusive
// option 12 gives "X 12", an ordinary one "12", and -1 stays "-1".
QString CleOption(int numero)
{
    const QString cle = QString::number(numero);
    return numero > 0 && droit(numero).Exclusive ? QStringLiteral("X ") + cle : cle;
}

bool OptionDisponible(int numero)
{
    try {
        const DroitOption& d = droit(numero);
        return !d.Refusee && d.NbBlocages <= 0;
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("IA")));
        return false;
    }
}

bool VerifDroit(int numero, const QString& motifs)
{
    if (suspendus()) return true;
    bool accorde = false;
    try {
        if (!OptionDisponible(numero)) {
            // The block count alone picks the text: an option both refused and blocked is told as
            // unavailable for now.
            core::MsgBoite(droit(numero).NbBlocages != 0
                    ? QStringLiteral("!#L'accès à cette option n'est pas@autorisé pour l'instant.")
                    : QStringLiteral("!#L'accès à cette option ne@vous est pas autorisé."),
                kTitreDroit);
        } else {
            accorde = VerifAccesPoste(numero, motifs);
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("IAM")));
        accorde = false;
    }
    // VerifAccesPoste clears these itself, but a refusal by the catalogue never gets that far.
    videOptionsTest();
    return accorde;
}

bool VerifAccesPoste(int numero, const QString& motifs)
{
    if (suspendus()) return true;
    bool accorde = false;
    try {
        const QString cle = CleOption(numero);
        prepareEntreeIgnoree();
        // An empty pattern list falls back to the exclusive test; it does not mean "no test". An
        // empty answer means the key is now registered.
        const QString conflit = company::registre().ReserveTache(cle, motifs.isEmpty() ? MotifExclusives : motifs);
        if (conflit.isEmpty()) {
            accorde = true;
        } else {
            const QString description = company::DescriptionTache(conflit);
            // A conflict without a description still refuses, only without a box.
            if (!description.isEmpty()) core::MsgBoite(QStringLiteral("i#") + description, kTitreRefus);
        }
    } catch (const vb::Erreur&) {
        // A registry that cannot be read must not let an exclusive option run beside others:
        // the check refuses, journaled and told as any error.
        core::GereErreur(ContexteDroits(QStringLiteral("AT")));
        accorde = false;
    }
    videOptionsTest();
    return accorde;
}

QString VerifAccesPosteContexte(int numero, const QString& valeur, const QList<int>& autres)
{
    if (suspendus()) return {};
    QString description;
    try {
        // The key takes the bare number even when the option is exclusive. Option 12 on value "A"
        // with others 15 and 18 registers "12=A" and tests "12=A", "15=A" and "18=A", separated by
        // tabs.
        const QString cle = QString::number(numero) + QLatin1Char('=') + valeur;
        QString motifs = cle;
        for (int o : autres)
            motifs += QLatin1Char('\t') + QString::number(o) + QLatin1Char('=') + valeur;
        prepareEntreeIgnoree();
        const QString conflit = company::registre().ReserveTache(cle, motifs);
        if (!conflit.isEmpty()) description = company::DescriptionTache(conflit);
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("ATP")));
        description.clear();
    }
    videOptionsTest();
    return description;
}

QString TacheEnConflit(const QStringList& valeurs)
{
    QString description;
    try {
        const QString motifs = valeurs.join(QLatin1Char('\t'));
        prepareEntreeIgnoree();
        // The empty key is what makes this a pure test: there is nothing to register, only
        // patterns to compare, one per value.
        const QString conflit = company::registre().ReserveTache(QString(), motifs);
        if (!conflit.isEmpty()) description = company::DescriptionTache(conflit);
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("VT")));
        description.clear();
    }
    videOptionsTest();
    return description;
}

void LibereOption(int numero)
{
    if (suspendus()) return;
    try {
        // CleOption reads the catalogue again, so the option must be as exclusive now as when it
        // was registered; otherwise the key differs and the entry is not matched.
        company::registre().EnleveTache(CleOption(numero));
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("ET")));
    }
}

void LibereOptionContexte(int numero, const QString& valeur)
{
    if (suspendus()) return;
    try {
        // Same form as in VerifAccesPosteContexte, without the "X " prefix; CleOption would give
        // another key for an exclusive option.
        company::registre().EnleveTache(QString::number(numero) + QLatin1Char('=') + valeur);
    } catch (const vb::Erreur&) {
    }
}

void LibereOptionsContexte(int numero, const QStringList& valeurs)
{
    if (suspendus() || valeurs.isEmpty()) return;
    QStringList taches;
    // Option 12 with values "A" and "B" gives "12=A" and "12=B", removed together by one call.
    for (const QString& v : valeurs)
        taches << QString::number(numero) + QLatin1Char('=') + v;
    try {
        company::registre().EnleveTaches(taches);
    } catch (const vb::Erreur&) {
    }
}

bool BoutonAutorise(const QString& type, int index)
{
    try {
        const int requise = OptionBouton(type, index);
        // A required option of 0 means the button depends on none, and the user's rights are not
        // consulted.
        return requise == 0 || OptionAutorisee(requise);
    } catch (const vb::Erreur&) {
        return true;
    }
}

QString CrypteDroit(const QString& texte)
{
    try {
        return brouilleurDroits().brouille(texte);
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("CD")));
        return {};
    }
}

QString DecrypteDroit(const QString& texte)
{
    try {
        return brouilleurDroits().debrouille(texte);
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("DD")));
        return {};
    }
}

void EcritChampCrypte(dao::Recordset& rs, const QString& champ, const QVariant& texte)
{
    try {
        // Null and blank texts are stored as an empty text without passing through the scrambler,
        // and outer spaces are lost. Only the field is set: opening the record for edit and
        // updating it belong to the caller.
        const QString t = texte.isNull() ? QString() : texte.toString().trimmed();
        rs(champ).setValue(t.isEmpty() ? t : CrypteDroit(t));
    } catch (const vb::Erreur&) {
        core::GereErreur(ContexteDroits(QStringLiteral("PC")));
    }
}

QString LitChampCrypte(const dao::Recordset& rs, const QString& champ)
{
    // The field is read outside any handler, so an unknown field name raises to the caller, while
    // a text that cannot be unscrambled reads as empty.
    const vb::Variant v = rs(champ).Value();
    if (v.isNull()) return {};
    return DecrypteDroit(vb::CStr(v));
}

} // namespace session
