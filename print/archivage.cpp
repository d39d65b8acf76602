/*
 * Runs two interactive jobs around an edition library: one produces an edition into a temporary
 * page file and stores it, the other brings stored pages back into such a file and replays them.
 * Both settle the library first and return false at the first refusal, before any page is produced
 * or replayed. They share the engine state given by etat(): archiving swaps its own page file in
 * and then puts the preview's back, while the replay runs between DebutImpression and
 * FinImpression. Each flow removes its temporary file once the work is over, whether or not it
 * succeeded.
 */
#include "print/archivage.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "print/bibliotheque.h"
#include "print/etat.h"
#include "print/fichierpages.h"
#include "print/impression.h"
#include "print/imprimante.h"
#include "print/modele.h"
#include "print/textebrut.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace print {

namespace {
    const QString TitreArchivage = QStringLiteral("Archivage d'édition(s)");
    const QString TitreRestauration = QStringLiteral("Restauration d'édition(s)");

    bool dossierExiste(const QString& dossier)
    {
        return QFileInfo(win::cheminLinux(dossier)).isDir();
    }

    // A folder that already ends with either separator gets no second one, and an empty folder
    // gives the bare file name.
    QString joint(const QString& dossier, const QString& fichier)
    {
        if (dossier.isEmpty() || dossier.endsWith(u'\\') || dossier.endsWith(u'/')) return dossier + fichier;
        return dossier + u'\\' + fichier;
    }

    // The library proposed for an archive: "SauveEdt.Fae" in the company's archive folder. The
    // preferences keep there either the folder or the library itself; without a setting, the
    // company's folder. Empty (with the message) when the folder cannot be reached.
    QString bibliothequeProposee()
    {
        QString reglage = LitReglageBibliotheque(QStringLiteral("CheminSvgDefaut")).trimmed();
        QString dossier = reglage;
        QString fichier = NomBibliotheque;
        // A setting that names a library is split after its last separator: "D:\Arch\Mes.Fae"
        // gives the folder "D:\Arch\" and the file "Mes.Fae". With no separator the folder is
        // empty, the whole setting is the file name, and the fallback below supplies the folder.
        if (ExtensionFae(reglage)) {
            const qsizetype separateur = std::max(reglage.lastIndexOf(u'\\'), reglage.lastIndexOf(u'/'));
            dossier = separateur >= 0 ? reglage.left(separateur + 1) : QString();
            fichier = reglage.mid(separateur + 1);
        }
        if (dossier.isEmpty()) dossier = core::dossier().RepDossier.isEmpty() ? core::programme().RepDonnees : core::dossier().RepDossier;
        if (dossierExiste(dossier)) return joint(dossier, fichier);
        // A network path gets its own message, since the remote machine may simply be switched
        // off.
        if (dossier.startsWith(QLatin1String("\\\\")))
            core::MsgBoite(QStringLiteral("!Le chemin UNC spécifié dans votre ste.ini n'est pas valide.@@Veuillez corriger "
                                          "celui-ci ou allumer la machine distante si celle-ci est éteinte afin de pouvoir "
                                          "archiver une édition."));
        else
            core::MsgBoite(QStringLiteral("!#Le chemin de la bibliothèque spécifiée est invalide !@Veuillez le modifier dans "
                                          "les préférences."),
                TitreArchivage);
        return {};
    }

    // The file dialog until a ".Fae" is chosen; false when the user gives up.
    bool choisitBibliotheque(QString& chemin, const QString& titre)
    {
        for (;;) {
            // chemin serves both ways: it holds the proposal on entry and the choice on return, so
            // a refused choice is passed to the next dialog.
            if (!etat().services().DemandeBibliotheque(chemin, titre)) return false;
            if (ExtensionFae(chemin)) return true;
            if (!RedemandeBibliotheque()) return false;
        }
    }

    // The job's parameter set as stored in Param; false (with the message) when it is gone.
    bool parametrageCourant(const TravailImpression& travail, ParametrageArchive& p)
    {
        const QString message = QStringLiteral("!#Le paramétrage courant de l'édition a été supprimé !@Impossible "
                                               "d'effectuer l'archivage.");
        dao::Database& db = core::base().DbParam;
        int numero = travail.NumEdition;
        try {
            if (db.isNothing() || !ChercheParametrage(db, travail.TypeEdition, numero)) {
                core::MsgBoite(message, TitreArchivage);
                return false;
            }
            dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
            const bool trouve = core::ChercheCle(rs, QStringLiteral("="), { vb::Variant(travail.TypeEdition), vb::Variant(numero) });
            if (trouve) {
                p.type = vb::CStr(rs(QStringLiteral("TypParam")).Value());
                p.numero = numero;
                p.nom = vb::CStr(rs(QStringLiteral("NomParam")).Value());
                p.version = vb::CStr(rs(QStringLiteral("Version")).Value());
                dao::Field data = rs(QStringLiteral("Data"));
                // The size is tested before the value is read, so an oversized model is never
                // loaded. donnees then stays empty and ends in the same message as a missing row,
                // which requires p to arrive with empty donnees.
                const qint64 taille = data.FieldSize();
                if (taille >= 0 && taille <= TailleMaxModele) p.donnees = data.Value().octetsBrut();
            }
            rs.Close();
            if (!trouve || p.donnees.isEmpty()) {
                core::MsgBoite(message, TitreArchivage);
                return false;
            }
            return true;
        } catch (const vb::Erreur& e) {
            core::MsgBoite(QStringLiteral("!#Problème durant l'archivage/restauration (") + e.description() + u')',
                QStringLiteral("Archivage/restauration d'édition(s)"));
            return false;
        }
    }

    // The job's edition produced into a page file of its own, the page file of a preview still
    // on the screen kept aside meanwhile. The number of pages produced, -1 when the job failed.
    int produitPages(TravailImpression travail, const QString& fichier, Imprimante& imprimante)
    {
        Etat& e = etat();
        // Pages and FichierPages describe the same file and are swapped and restored together.
        // Nothing between here and the restoration returns early, even when the new file does not
        // open. travail is a copy, so the change of ModeSortie below stays out of the caller's
        // job.
        std::unique_ptr<FichierPages> apercu = std::move(e.Pages);
        const QString cheminApercu = e.FichierPages;
        e.Pages = std::make_unique<FichierPages>(fichier);
        e.FichierPages = fichier;
        int pages = -1;
        if (e.Pages->ouvert()) {
            travail.ModeSortie = QString(sortie::Archive);
            const bool produit = ProduitEdition(travail);
            // The printer is read once the edition has been produced: the kept one if there is
            // one, else the current one. It is recorded with the archive so that a replay can look
            // for it again.
            imprimante = e.ImprimanteGardee.vide() ? e.Courante : e.ImprimanteGardee;
            // EditionVide is tested before the page count, so an empty edition gives 0 whatever
            // the file holds; a failed production leaves -1.
            if (produit) pages = e.EditionVide ? 0 : e.Pages->pages();
        }
        // The file is closed before returning, because the caller then measures it on disk and
        // loads it into the library.
        e.Pages->ferme();
        e.Pages = std::move(apercu);
        e.FichierPages = cheminApercu;
        return pages;
    }

    // The restored edition on the output chosen: its parameter set loaded, its pages replayed by
    // each copy, the archived script never run.
    bool rejoue(const DemandeEditionArchivee& choix, const ParametrageArchive& p, const EditionArchivee& archive,
        const QString& fichier)
    {
        ModeleEdition modele;
        // The model is decoded before the job starts, so an unreadable one leaves the engine state
        // untouched.
        if (!LitDonneesModele(p.donnees, p.version.trimmed().toInt(), modele)) {
            core::MsgBoite(QStringLiteral("!#L'édition archivée n'est pas compatible avec le moteur d'édition actuel.@Vous "
                                          "avez la possibilité de regénérer cette archive afin de permettre sa "
                                          "consultation ultérieure."),
                TitreRestauration);
            return false;
        }
        Etat& e = etat();
        TravailImpression t;
        t.TypeEdition = p.type;
        t.NumEdition = p.numero;
        t.Titre = archive.titre;
        // Any output other than "I" goes to the screen. The bounds below correct the window's
        // figures: 0 copies becomes 1, 150 becomes 99, and a first page of -3 becomes 1.
        t.ModeSortie = choix.typeSortie == QLatin1String("I") ? QStringLiteral("I") : QStringLiteral("E");
        t.Exemplaires = std::clamp(choix.exemplaires, 1, 99);
        t.PageDebut = std::max(1, choix.pageDebut);
        t.FichierRestaure = fichier;
        t.SansScript = true;
        // The printer the edition was made for, when this computer still has it.
        if (t.ModeSortie == QLatin1String("I") && !archive.imprNom.isEmpty()) {
            const Imprimante archivee = ImprimanteNommee(archive.imprNom + u',' + archive.imprPort);
            if (!archivee.vide()) e.Courante = archivee;
        }
        // The flag has to be read before DebutImpression, which may change it. If another job was
        // already running, the function leaves without calling FinImpression, since it has no job
        // of its own to end.
        const bool autreEnCours = e.ImpressionEnCours;
        const int debut = DebutImpression(t);
        if (autreEnCours) return false;
        bool complet = false;
        if (debut == 0) {
            ChargeModeleEdition(modele);
            if (PrepareSortieTexte()) {
                // An interruption stops the loop before the next copy. It is tested again after
                // the loop, because one that comes during the last copy lets the loop end
                // normally.
                for (int n = 1; n <= e.Travail.Exemplaires && !e.InterruptionImpression; ++n) {
                    e.ExemplaireCourant = n;
                    ImprimeExemplaire();
                }
                complet = !e.InterruptionImpression;
            }
        }
        // The job is ended even when its start was refused or the text output was not ready.
        // EchecSortie is read only afterwards, so a failure recorded while ending also makes the
        // replay fail.
        FinImpression();
        return complet && !e.EchecSortie;
    }
} // namespace

bool ArchiveEditionTravail(TravailImpression& travail)
{
    QString chemin = bibliothequeProposee();
    if (chemin.isEmpty() || !choisitBibliotheque(chemin, QStringLiteral("Bibliothèque d'archivage"))) return false;
    ParametrageArchive parametrage;
    // The parameter set is checked before the library, and the first refusal stops the chain, so
    // the user gets one message at most. Both tests come before the name is asked and before the
    // pages are produced, which is the long part.
    if (!parametrageCourant(travail, parametrage) || !AccepteArchives(chemin)) return false;
    // The title is cut to 30 characters only as a proposal; the name typed by the user is trimmed
    // and must not be empty.
    QString nom = travail.Titre.left(LongueurNomArchive);
    if (!etat().services().SaisieNomArchive(nom)) return false;
    nom = nom.trimmed();
    if (nom.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Un nom d'archivage est nécessaire..."), QStringLiteral("Erreur"));
        return false;
    }
    const QString fichier = NouveauFichierTemporaire(QStringLiteral("ED"), QStringLiteral("tmp"));
    if (fichier.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#NouvellePage : 75 (Erreur d'accès au fichier des pages)"), QStringLiteral("Erreur"));
        return false;
    }
    Imprimante imprimante;
    const int pages = produitPages(travail, fichier, imprimante);
    bool archive = false;
    // Zero pages is an edition with nothing to store and is told to the user here. With -1 nothing
    // is stored and no message is added.
    if (pages == 0) {
        core::MsgBoite(QStringLiteral("!#L'édition est vide !@Aucune information n'est à archiver."), TitreArchivage);
    } else if (pages > 0) {
        EditionArchivee edition;
        edition.titre = nom;
        edition.imprDriver = imprimante.Pilote;
        edition.imprNom = imprimante.Nom;
        edition.imprPort = imprimante.Port;
        // The library returns the new archive's number, which starts at 1, and 0 when it stored
        // nothing.
        archive = ArchiveDansBibliotheque(chemin, parametrage, edition, fichier) > 0;
    }
    QFile::remove(win::cheminLinux(fichier));
    return archive;
}

bool RestaureEditionTravail(TravailImpression& travail)
{
    (void)travail; // the kind "O" job only asks for the window; the replay is a job of its own
    // DernBaseSauvee is written by RestaureDeBibliotheque after a successful restoration, so the
    // library that last worked is proposed again.
    QString chemin = LitReglageBibliotheque(QStringLiteral("DernBaseSauvee")).trimmed();
    if (chemin.isEmpty()) chemin = joint(core::dossier().RepDossier.isEmpty() ? core::programme().RepDonnees : core::dossier().RepDossier, NomBibliotheque);
    if (!choisitBibliotheque(chemin, QStringLiteral("Bibliothèque de restauration"))) return false;
    QString detail;
    // The library is checked before the window opens, so the user does not choose from one that
    // cannot be restored.
    const EtatBibliotheque verifiee = VerifieBibliotheque(chemin, &detail);
    if (verifiee != EtatBibliotheque::Ok) {
        core::MsgBoite(MessageRestauration(verifiee, detail), TitreRestauration);
        return false;
    }
    DemandeEditionArchivee choix;
    choix.bibliotheque = chemin;
    if (!core::ecran().OuvreFenetre(choix, core::OuvertureNonModale) || !choix.valide) return false;
    const QString fichier = NouveauFichierTemporaire(QStringLiteral("ED"), QStringLiteral("tmp"));
    if (fichier.isEmpty()) return false;
    ParametrageArchive parametrage;
    EditionArchivee archive;
    bool rejouee = false;
    // The library comes from choix and not from chemin, as the window may have switched to another
    // one; RestaureDeBibliotheque checks it again for that reason. Nothing is replayed unless the
    // pages and their parameter set were both recovered.
    if (RestaureDeBibliotheque(choix.bibliotheque, choix.numero, fichier, parametrage, archive))
        rejouee = rejoue(choix, parametrage, archive, fichier);
    QFile::remove(win::cheminLinux(fichier));
    return rejouee;
}

} // namespace print
