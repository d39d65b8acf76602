/*
 * Gives the computer identifier a two-digit number and a login record that other workstations can
 * read. ConnectePoste leads: it reads the identifier, turns away one already standing in
 * LOGUTIL.DAT, then lets EnregistrePoste find or allot the number and write the record. The
 * record's place comes from the registry letter, so the letter has to be taken first; without it
 * no record is written. The number is kept in core::programme().NumPoste, while the files are read
 * again at each lookup.
 */
#include "company/poste.h"
#include "core/processus.h"

#include "company/taches.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "platform/codepage/codepage.h"
#include "platform/win/chemins.h"
#include "platform/win/fichierpartage.h"
#include "platform/win/machine.h"

#include <QFile>

namespace company {

namespace {

    // Bytes per record of LOGUTIL.DAT. Records follow each other without a separator, so writing,
    // reading and searching all depend on this one length.
    constexpr int TailleLogUtil = 20;

    QString fichierIdentifiant()
    {
        return win::GetSystemDirectory() + QStringLiteral("\\VUREZO.dat");
    }
    QString fichierLogUtil()
    {
        return core::programme().RepDonnees + QStringLiteral("LOGUTIL.DAT");
    }
    const QString Reseau = QStringLiteral("Réseau");
    QString cleNumero(int n)
    {
        return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    }

    // The line is put in capitals before the search, so `nom` must be in capitals and the value
    // comes back in capitals. It runs to the next "/" or the end: "prog /ut:Bureau 2 /x" gives
    // "BUREAU 2".
    QString valeurSwitch(const QString& ligne, const QString& nom)
    {
        const QString l = ligne.trimmed().toUpper();
        const int i = l.indexOf(nom);
        if (i < 0) return {};
        const int debut = i + nom.size();
        const int fin = l.indexOf(QLatin1Char('/'), debut);
        return l.mid(debut, fin < 0 ? -1 : fin - debut).trimmed();
    }

    // The record of a slot (1-based), written through a handle of our own that is closed at once.
    void ecritLogUtil(int numero, const QString& identifiant)
    {
        if (numero < 1) return;
        const win::HANDLE h = win::OuvreFichierPartage(fichierLogUtil());
        if (h == win::INVALID_HANDLE_VALUE) return;
        // The position counts from 1: slot 3 starts at 20 * 2 + 1 = 41, the offset 40 that
        // LitLogUtil reads. Padding with truncation keeps the text at 20 characters, so it does
        // not run into the next slot; an empty identifier blanks the record.
        win::EcritOctets(h, qint64(TailleLogUtil) * (numero - 1) + 1,
            codepage::toCp1252(identifiant.leftJustified(TailleLogUtil, QLatin1Char(' '), true)));
        win::FermeFichier(h);
    }

    QByteArray litToutLogUtil()
    {
        QFile f(win::cheminLinux(fichierLogUtil()));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

} // namespace

ServicesPoste& servicesPoste()
{
    return core::ServiceOuDefaut<ServicesPoste>();
}
void installeServicesPoste(ServicesPoste* services)
{
    core::processus().enregistre(services);
}

bool LitIdentifiant(QString& identifiant)
{
    identifiant.clear();
    QFile f(win::cheminLinux(fichierIdentifiant()));
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray ligne = f.readLine();
        while (ligne.endsWith('\n') || ligne.endsWith('\r'))
            ligne.chop(1);
        identifiant = codepage::fromCp1252(ligne);
    }
    // The switch counts only when the file cannot be read or its first line is empty.
    if (identifiant.isEmpty())
        identifiant = valeurSwitch(core::programme().LigneCommande, QStringLiteral("/UT:"));
    return !identifiant.isEmpty();
}

void EcritIdentifiant(const QString& identifiant)
{
    QFile f(win::cheminLinux(fichierIdentifiant()));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(codepage::toCp1252(identifiant) + "\r\n");
}

QString IdentifiantOrdinateur()
{
    QString id;
    LitIdentifiant(id);
    return id;
}

// Compares without regard to case or outer blanks over keys "00" to "60"; the lowest number wins
// on a duplicate. A blank identifier is refused first, since it would equal the first unused key.
QString NumeroPosteIdentifiant(const QString& identifiant)
{
    const QString cherche = identifiant.trimmed().toUpper();
    if (cherche.isEmpty()) return {};
    for (int n = 0; n <= 60; ++n)
        if (core::LitIni(Reseau, cleNumero(n)).trimmed().toUpper() == cherche) return cleNumero(n);
    return {};
}

QString PremierNumeroLibre()
{
    for (int n = 0; n <= 60; ++n)
        if (core::LitIni(Reseau, cleNumero(n)).trimmed().isEmpty()) return cleNumero(n);
    return {};
}

bool InitTache(int n)
{
    return registre().InitTache(n);
}

bool PrendLettrePoste()
{
    if (InitTache(60)) return true;
    if (registre().postesComplets())
        core::MsgBoite(QStringLiteral("!#Le nombre maximal de postes actifs est atteint.@Veuillez réessayer "
                                      "lorsqu'un autre poste aura quitté le logiciel."),
            QStringLiteral("Identification Ordinateur"));
    return false;
}

QString LettrePoste()
{
    return registre().LettrePoste();
}

bool EnregistrePoste(const QString& identifiant)
{
    QString numero = NumeroPosteIdentifiant(identifiant);
    // Only an identifier without a number writes the ini file and sets up a background; a known
    // one keeps its number. When all 61 keys are taken, NumPoste stays as it was.
    if (numero.isEmpty()) {
        numero = PremierNumeroLibre();
        if (numero.isEmpty()) return false;
        core::EcritIni(Reseau, numero, identifiant);
        servicesPoste().InitImageFond(numero);
    }
    core::programme().NumPoste = numero;
    const QString lettre = LettrePoste();
    // "A" has code 65, so it gives record 1, "B" record 2.
    if (!lettre.isEmpty()) ecritLogUtil(lettre.at(0).unicode() - 64, identifiant);
    return true;
}

QString MessageIdentifiantUtilise(const QString& identifiant)
{
    return QStringLiteral("i#L'identifiant \"") + identifiant
        + QStringLiteral("\" est déjà@utilisé sur un autre poste.");
}

bool NomDeConnexion(const QString& nom)
{
    return nom.size() >= 5 && nom.at(4) == QLatin1Char('_');
}

bool ConnectePoste(bool connecte)
{
    QString identifiant;
    if (LitIdentifiant(identifiant)) {
        if (!connecte) {
            core::programme().NumPoste = NumeroPosteIdentifiant(identifiant);
            return !core::programme().NumPoste.isEmpty();
        }
        // This test must come before EnregistrePoste, which writes this same identifier into the
        // log: afterwards it would find our own record.
        if (IdentifiantConnecte(identifiant)) {
            core::MsgBoite(
                MessageIdentifiantUtilise(identifiant), QStringLiteral("Identification Ordinateur"));
            return servicesPoste().InitUtil();
        }
    } else {
        core::programme().NumPoste = QStringLiteral("00");
        if (!connecte) return false;
        return servicesPoste().InitUtil();
    }
    if (!EnregistrePoste(identifiant)) return false;
    servicesPoste().ChargeBarreIcones();
    return true;
}

QString LitLogUtil(const QString& lettre)
{
    if (lettre.isEmpty()) return {};
    const int numero = lettre.at(0).unicode() - 64;
    if (numero < 1) return {};
    // A slot past the end of the file reads as empty text, like an erased one.
    return codepage::fromCp1252(litToutLogUtil().mid(TailleLogUtil * (numero - 1), TailleLogUtil)).trimmed();
}

bool IdentifiantConnecte(const QString& identifiant)
{
    const QByteArray tout = litToutLogUtil();
    const QString cherche = identifiant.trimmed();
    // Erased records are blanks and trim to nothing, so an empty identifier would match them.
    if (cherche.isEmpty()) return false;
    for (int i = 0; i + TailleLogUtil <= tout.size(); i += TailleLogUtil)
        if (codepage::fromCp1252(tout.mid(i, TailleLogUtil)).trimmed() == cherche) return true;
    return false;
}

// The letter locates the record, so this has to run while the letter is still held.
void EffaceLogUtil()
{
    const QString lettre = LettrePoste();
    if (!lettre.isEmpty()) ecritLogUtil(lettre.at(0).unicode() - 64, QString());
}

void LiberePoste()
{
    registre().LiberePoste();
}

} // namespace company
