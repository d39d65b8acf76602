/*
 * Gathers the texts that present the program and the machine. LitInfoLogiciel finds the about
 * file, unscrambles its values, turns their marks into line breaks, tidies the version and finally
 * joins version, date and computer identifier into one display text. That order matters, since
 * each step works on the result of the one before. The remaining functions are independent helpers
 * that keep no state.
 */
#include "shell/apropos.h"

#include "company/poste.h"
#include "core/etat.h"
#include "core/ini.h"
#include "platform/vb/nombres.h"
#include "platform/vb/variant.h"
#include "platform/win/chemins.h"
#include "session/ressource.h"
#include "session/versions.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace shell {

namespace {

    const QString Section = QStringLiteral("Code");

    bool existe(const QString& cheminWindows)
    {
        return QFileInfo::exists(win::cheminLinux(cheminWindows));
    }

    // The about file to read: the data folder's, else the one the resource package is
    // delivered with; "" when there is none.
    QString fichierAPropos()
    {
        const QString donnees = core::programme().RepDonnees + FichierAPropos;
        // Both names are tested, but the plain one is returned in either case; the data folder
        // wins over the resource package, which is consulted only when it is open.
        if (existe(core::NomIniTxt(donnees)) || existe(donnees)) return donnees;
        if (!session::RessourceOuverte()) return {};
        const QString nom = session::LitCleRessource(CleAProposRessource, vb::Variant(QString())).trimmed();
        if (nom.isEmpty() || session::ExtraitFichierRessource(nom, QString()) == 0) return {};
        const QString extrait = session::DossierTravailRessource() + nom;
        return existe(extrait) ? extrait : QString();
    }

    QString litCode(const QString& fichier, const QString& cle)
    {
        QString valeur;
        core::LitProfil(Section, cle, QString(), valeur, 1000, fichier);
        // Unscrambling goes character by character, so an empty value stays empty.
        return session::DecrypteTexte(valeur);
    }

    // The last-write date of the program file: the running program's name in the program
    // folder, else "VUREZO" there; "" when neither exists.
    QString dateProgramme()
    {
        const QString dossier = core::programme().RepProgramme + QLatin1Char('\\');
        const QString nom = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QStringList candidats;
        if (!nom.isEmpty()) candidats << dossier + nom;
        candidats << dossier + QStringLiteral("VUREZO");
        for (const QString& candidat : candidats) {
            const QFileInfo fichier(win::cheminLinux(candidat));
            // isFile passes over a folder of the same name, and the search goes on to the next
            // candidate.
            if (fichier.isFile()) return fichier.lastModified().toString(QStringLiteral("dd/MM/yyyy"));
        }
        return {};
    }

    QString sautsDeLigne(QString texte)
    {
        return texte.replace(QLatin1Char('@'), QLatin1Char('\n'));
    }

} // namespace

QString NormaliseVersion(const QString& version)
{
    QString v = version;
    // "V8.0012" ends in "12", which is not zero, and becomes "V8.00 R12"; "8.00" ends in "00" and
    // is left whole. With "V8.00 12" the added " R" makes a double blank, which the last line
    // reduces to one.
    if (vb::Val(v.right(2)) != 0) v = v.left(v.size() - 2) + QStringLiteral(" R") + v.right(2);
    v = v.trimmed();
    if (!v.startsWith(QLatin1Char('V'))) v = QStringLiteral("Version ") + v;
    if (v.endsWith(QLatin1Char('.'))) v.chop(1);
    return v.replace(QStringLiteral("  "), QStringLiteral(" "));
}

void LitInfoLogiciel(InfoLogiciel& info)
{
    if (const QString fichier = fichierAPropos(); !fichier.isEmpty()) {
        info.Copyright = litCode(fichier, QStringLiteral("AC"));
        info.TexteDeLoi = litCode(fichier, QStringLiteral("AL"));
        info.Version = litCode(fichier, QStringLiteral("AV"));
        info.DateExe = dateProgramme();
        if (info.DateExe.isEmpty()) info.DateExe = litCode(fichier, QStringLiteral("AJ"));
        // A beta mark ("AA") is foreseen but no version is ever marked as one.
        info.Beta.clear();
        // The marks can be replaced only now: in the scrambled text an "@" may stand for another
        // character.
        info.DateExe = sautsDeLigne(info.DateExe);
        info.Version = sautsDeLigne(info.Version);
        info.Copyright = sautsDeLigne(info.Copyright);
        info.TexteDeLoi = sautsDeLigne(info.TexteDeLoi);
        info.Version = NormaliseVersion(info.Version);
    }
    // Outside the test above, so the computer's identifier is given even when there is no about
    // file.
    company::LitIdentifiant(info.IdentOrdi);
    info.IdentOrdiAff = QStringLiteral("Identifiant ordinateur : ") + info.IdentOrdi;
    info.VersionAff = info.Beta + info.Version + QStringLiteral(" du ") + info.DateExe + QLatin1Char('\n')
        + info.IdentOrdiAff;
}

QString VersionWindows(const win::VersionSysteme& systeme)
{
    return win::TexteVersion(systeme);
}

QString VersionWindows()
{
    return VersionWindows(win::GetVersionEx());
}

QString TexteAvantNul(const QString& texte)
{
    const qsizetype nul = texte.indexOf(QChar(0));
    return nul < 0 ? texte : texte.left(nul);
}

// The limit is strict: at 3000 ms the splash stays, at 3001 it goes if the main window is visible.
// While neither window is visible it stays, however long that takes.
bool FinSplash(bool autreFenetreVisible, qint64 msDepuisChargement, bool principaleVisible)
{
    return autreFenetreVisible || (msDepuisChargement > 3000 && principaleVisible);
}

} // namespace shell
