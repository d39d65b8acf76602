/*
 * Runs the reorganisation of a company's databases: closes them, copies them if asked, repairs,
 * checks and compacts the working files, puts these in place of the real ones and reopens
 * everything. Each database is a BaseReorganisee whose `travail` is the file worked on: equal to
 * `reel` without a copy, otherwise a temporary file in the company folder. LanceReorganisation
 * drives the steps and passes them one context holding the options, window, services, report and
 * result. The steps report failure by their return value or by a vb::Erreur, and each way out
 * reopens the databases and tells the window.
 */
#include "maintenance/reorganisation.h"

#include "company/liencomptable.h"
#include "company/lienfinancier.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "dialogs/calendrier.h"
#include "fax/fax.h"
#include "maintenance/structurereorg.h"
#include "platform/dao/dao.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"
#include "platform/win/renommage.h"
#include "session/rensgen.h"
#include "session/versions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cmath>
#include <functional>
#include <unistd.h>

namespace maintenance {

namespace {

    const QString kEnCours = QStringLiteral("Réorganisation en cours ...");
    const QString kPrefixeRestes = QStringLiteral("~VZR");
    // The mark a run holds in the company folder while it works there.
    const QString kMarqueRun = QStringLiteral("Reorganisation.encours");
    const QString kContexteEndommagee
        = QStringLiteral(" (Base de données endommagée)@@Veuillez sortir du logiciel puis tenter@une nouvelle réorganisation.");
    const QString kContexteUtilisee = QStringLiteral(" (La base de données est en cours d'utilisation par une autre application)@@"
                                                     "Veuillez quitter les applications en cours puis tenter@une nouvelle réorganisation.");

    QString linux(const QString& chemin)
    {
        // Paths are held in their Windows form throughout and converted only where Qt or the
        // system opens the file.
        return win::cheminLinux(chemin);
    }

    bool existe(const QString& chemin)
    {
        // An empty path and a folder both count as absent. The steps use this test to pass over a
        // database the company does not have.
        return !chemin.isEmpty() && QFileInfo(linux(chemin)).isFile();
    }

    QString dossierDe(const QString& chemin)
    {
        // The final backslash is kept, so a file name can be added directly; a path without one
        // gives an empty text.
        const int i = chemin.lastIndexOf(u'\\');
        return i < 0 ? QString() : chemin.left(i + 1);
    }

    // The journal files of a closed database go: its last commits into the file first.
    void videJournaux(const QString& chemin)
    {
        // Commits may still sit in the "-wal" file; they must be in the database itself before it
        // is copied, measured or replaced.
        dao::DBEngine().videJournal(chemin);
        const QString reel = linux(chemin);
        const QFileInfo wal(reel + QStringLiteral("-wal"));
        // Only an empty journal is deleted: one with content still holds commits that the database
        // file lacks.
        if (wal.exists() && wal.size() == 0) QFile::remove(wal.filePath());
        if (!wal.exists()) QFile::remove(reel + QStringLiteral("-shm"));
    }

    // The file `nouveau` takes the place of `cible` by one rename (a copy written aside then
    // renamed when the two are not on one file system). Raises 3356 when the target is held.
    void remplaceFichier(const QString& nouveau, const QString& cible)
    {
        videJournaux(cible);
        const QString de = linux(nouveau);
        const QString vers = linux(cible);
        // A journal still present after the emptying means that the target is in use or has
        // commits pending. Replacing the file now would leave that old journal beside a new
        // database.
        if (QFileInfo::exists(vers + QStringLiteral("-wal"))) vb::leveErreur(3356, {}, cible);
        if (win::renomme(de, vers)) return;
        // A full disk is told apart as 61, which ErreurPlaceDisque recognises; any other failure
        // is given as a file in use.
        if (!win::CopyFile(nouveau, cible, false)) vb::leveErreur(errno == ENOSPC ? 61 : 3356, {}, cible);
        QFile::remove(de);
    }

    void verifieLibre(const QString& chemin)
    {
        // The exclusive opening is the whole test: it raises an error when someone else has the
        // database open, and nothing is read.
        dao::Database db = dao::DBEngine().OpenDatabase(chemin, true);
        db.Close();
    }

} // namespace

EtatReorganisation& etatReorganisation()
{
    return core::processus().etat<EtatReorganisation>();
}

QString ContexteReorganisation::ecrit(const QString& texte, bool date)
{
    journal.Ecrit(texte, date);
    // Lines with these prefixes are also gathered in the result, so that the caller has the alerts
    // without reading the report again. The text is returned unchanged.
    if (texte.startsWith(QLatin1String("#ERR#")) || texte.startsWith(QLatin1String("#ALERT#"))) resultat.alertes.append(texte);
    return texte;
}

bool ErreurPlaceDisque(int numero)
{
    // The numbers treated as a lack of disk space. They decide the message shown and whether
    // `placeInsuffisante` is set; 61 is also the number the file copies here give for a full disk.
    switch (numero) {
    case 61:
    case 3026:
    case 3183:
    case 3469:
    case 3472:
    case 3559:
    case 3569:
    case 3575:
        return true;
    default:
        return false;
    }
}

QList<BaseReorganisee> ListeBases(const QString& dossierSociete, const QString& dossierDonnees)
{
    // The order of the returned list is a contract: callers index it with BaseParam,
    // BasePrincipale and the like, and numeroBase repeats it. The first three files are in the
    // company folder, the last two in the data folder shared by the companies.
    const QString soc = core::AvecAntislash(dossierSociete);
    const QString don = core::AvecAntislash(dossierDonnees);
    const auto base = [](const QString& dossier, const char* nom, const char* libelle) {
        BaseReorganisee b;
        b.reel = dossier + QString::fromUtf8(nom);
        // The name the file has on disk, whatever the case asked.
        const QFileInfo info(linux(b.reel));
        if (info.isFile()) b.reel = dossier + info.fileName();
        // Equal paths mean "no copy"; RestaureBases relies on this to know what to leave alone.
        b.travail = b.reel;
        b.libelle = QString::fromUtf8(libelle);
        return b;
    };
    return { base(soc, "PrmEdt.mdb", "base des paramétrages d'éditions"), base(soc, "Date.mdb", "base du calendrier"),
        base(soc, "VUREZO.mdb", "base de données principale"), base(don, "Fax.mdb", "base du gestionnaire de télécopies"),
        base(don, "Cedex.mdb", "base des codes postaux") };
}

QString NomFichierTemporaire(const QString& dossier, const QString& prefixe)
{
    static std::atomic<unsigned> compteur { 0 };
    for (;;) {
        // For process 0x1234 and prefix "DB" the first name ends in "~VZRDB1234-1.tmp". The
        // process number separates two programs on one machine, the counter two calls in one
        // program. The name is only checked, not reserved: the caller creates the file.
        const QString nom = core::AvecAntislash(dossier) + kPrefixeRestes + prefixe.left(3) + QString::number(::getpid(), 16)
            + u'-' + QString::number(++compteur, 16) + QStringLiteral(".tmp");
        if (!QFileInfo::exists(linux(nom))) return nom;
    }
}

int RepriseReorganisations(const QString& dossierDonnees)
{
    // Cleans up after runs that were cut short: each company folder that still holds temporary
    // files or a run's mark is emptied of them. Returns the number of folders treated.
    int n = 0;
    const QDir donnees(linux(core::AvecAntislash(dossierDonnees)));
    for (const QString& nom : donnees.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QDir d(donnees.filePath(nom));
        if (d.entryList({ kPrefixeRestes + u'*', u'.' + kPrefixeRestes + u'*', kMarqueRun },
                 QDir::Files | QDir::Hidden)
                .isEmpty())
            continue;
        const std::optional<win::MarqueTravail> marque
            = win::MarqueTravail::prend(d.filePath(kMarqueRun), false);
        // The mark could not be taken, so a run may still be working there and its copies must
        // stay.
        if (!marque) continue;
        EffaceRestes(win::cheminWindows(d.path()));
        ++n;
    }
    return n;
}

void EffaceRestes(const QString& dossier)
{
    QDir d(linux(core::AvecAntislash(dossier)));
    // The second pattern finds the same names behind a leading dot, which the listing shows only
    // with QDir::Hidden. The run's mark matches neither pattern and stays.
    const QStringList noms = d.entryList({ kPrefixeRestes + u'*', u'.' + kPrefixeRestes + u'*' }, QDir::Files | QDir::Hidden);
    for (const QString& nom : noms)
        d.remove(nom);
}

// ---------------------------------------------------------------- safety copies

int SauvegardeBases(ContexteReorganisation& c, QList<BaseReorganisee>& bases)
{
    // Copies each existing database and makes the copy its working file. Returns 0 when all went
    // well, 2 for a lack of space, 3 for a file in use and 1 for another error; after a failure
    // the copies already made are dropped and `travail` points to the real files again.
    c.journal.SousTitre(QStringLiteral("Sauvegarde des bases de données"));
    c.ecran.Progression(static_cast<int>(bases.size()) - 1, 0);
    // All the copies go to the company folder, those of the two shared databases included.
    const QString dossier = core::dossier().RepDossier;
    for (int i = 0; i < bases.size(); ++i) {
        BaseReorganisee& b = bases[i];
        if (!existe(b.reel)) continue;
        c.ecran.AfficheAvancement(QStringLiteral("Sauvegarde ") + b.libelle, b.reel);
        c.ecrit(QStringLiteral("  Début Sauvegarde ") + b.reel, true);
        int erreur = 0;
        try {
            // Called inside the try, so that an error raised by the service is handled like a
            // failed copy.
            c.services.Etape(QStringLiteral("sauvegarde %1").arg(i));
            videJournaux(b.reel);
            const QFileInfo info(linux(b.reel));
            // Size and date are taken after the journals are emptied, which can change both, and
            // before the copy. RestaureBases compares them later to find a database altered in the
            // meantime.
            b.taille = info.size();
            b.modification = info.lastModified();
            const QString copie = NomFichierTemporaire(dossier, QStringLiteral("DB"));
            // The system error becomes a Visual Basic number: 61 for a full disk, 70 for a busy or
            // refused file, 75 for the rest. The copy becomes the working file only on success; an
            // incomplete one is left to EffaceRestes at the end of the run.
            if (!win::CopyFile(b.reel, copie, true)) erreur = errno == ENOSPC ? 61 : (errno == EBUSY || errno == EACCES ? 70 : 75);
            else b.travail = copie;
        } catch (const vb::Erreur& e) {
            erreur = e.numero();
        }
        if (erreur) {
            c.ecrit(QStringLiteral("  Erreur %1 - Sauvegarde %2").arg(erreur).arg(b.reel), true);
            int resultat = 1;
            if (ErreurPlaceDisque(erreur)) {
                c.ecrit(QStringLiteral("#ERR# Espace disque insuffisant pour sauvegarder les données."), true);
                core::MsgBoite(QStringLiteral("!#L'espace disque est insuffisant pour éxécuter@ la réorganisation des données!@@Traitement annulé."),
                    QStringLiteral("Utilitaire de réorganisation de bases de données"));
                resultat = 2;
            } else if (erreur == 70 || erreur == 3356) {
                c.ecrit(QStringLiteral("#ERR# Le fichier est déjà ouvert par une autre application."), true);
                core::MsgBoite(QStringLiteral("!#Le fichier est déjà ouvert par une autre application.@@Fermez tous les logiciels ouverts "
                                              "sur votre poste, puis relancez une réorganisation.@@Traitement annulé."));
                resultat = 3;
            } else {
                core::GereErreur(QStringLiteral("Utilitaire de réorganisation de bases de données"), erreur, vb::Erreur::descriptionStandard(erreur));
            }
            RestaureBases(c, bases, false);
            return resultat;
        }
        c.ecrit(QStringLiteral("  Fin Sauvegarde ") + b.reel, true);
        c.ecran.Progression(static_cast<int>(bases.size()) - 1, i);
    }
    return 0;
}

int RestaureBases(ContexteReorganisation& c, QList<BaseReorganisee>& bases, bool restaurer)
{
    // With `restaurer` true, puts the working copies in place of the real databases; with false,
    // only drops them. Returns 0, 1 for a refusal or an error, 2 for a lack of space; a call that
    // only drops the copies returns 0.
    c.journal.SousTitre(QStringLiteral("Restauration des bases de données"));
    c.ecran.AfficheAvancement(QStringLiteral("Restauration des bases de données"), QString());
    int resultat = 0;
    if (restaurer) {
        // Every real database must be as it was copied and free before any is replaced, so that
        // a refusal replaces none.
        for (int i = 0; i < bases.size() && resultat == 0; ++i) {
            const BaseReorganisee& b = bases[i];
            // Passes over databases without a copy, those no step has worked on and those whose
            // copy is gone: there is nothing to put back for them.
            if (b.travail == b.reel || !b.traitee || !existe(b.travail)) continue;
            try {
                verifieLibre(b.reel);
                // Commits made by another program since the copy may still be in the journal;
                // bringing them into the file makes them show in its size and date.
                videJournaux(b.reel);
                const QFileInfo info(linux(b.reel));
                // A change since the copy is missing from the reorganised file and would be lost
                // by the replacement, hence the refusal.
                if (info.size() != b.taille || info.lastModified() != b.modification) vb::leveErreur(3356, {}, b.reel);
            } catch (const vb::Erreur& e) {
                c.ecrit(QStringLiteral("  Erreur %1 - Restauration %2").arg(e.numero()).arg(b.reel), true);
                c.ecrit(QStringLiteral("#ERR# La base de données est en cours d'utilisation par une autre application !"));
                c.resultat.derniereErreur = e.numero();
                resultat = 1;
            }
        }
    }
    for (int i = 0; i < bases.size(); ++i) {
        BaseReorganisee& b = bases[i];
        if (b.travail.isEmpty() || b.travail == b.reel) continue;
        c.ecran.AfficheAvancement(QStringLiteral("Restauration ") + b.libelle, b.reel);
        c.ecrit(QStringLiteral("  Début Restauration ") + b.reel, true);
        // After an error no further database is replaced, but the loop goes on so that the
        // remaining copies are deleted too.
        if (restaurer && resultat == 0 && b.traitee) {
            try {
                c.services.Etape(QStringLiteral("remplacement %1").arg(i));
                remplaceFichier(b.travail, b.reel);
            } catch (const vb::Erreur& e) {
                c.ecrit(QStringLiteral("  Erreur %1 - Restauration %2").arg(e.numero()).arg(b.reel), true);
                c.resultat.derniereErreur = e.numero();
                if (ErreurPlaceDisque(e.numero())) {
                    c.ecrit(QStringLiteral("#ERR# Espace disque insuffisant pour restaurer les données."), true);
                    core::MsgBoite(QStringLiteral("!#Espace disque Insuffisant!@@Réorganisation annulée."),
                        QStringLiteral("Utilitaire de réorganisation de bases de données"));
                    resultat = 2;
                } else {
                    core::GereErreur(QStringLiteral("Utilitaire de réorganisation de bases de données"), e.numero(), e.description());
                    resultat = 1;
                }
            }
        }
        // After a replacement the working file has already gone and this finds nothing; in the
        // other cases it deletes the copy.
        QFile::remove(linux(b.travail));
        QFile::remove(linux(b.travail) + QStringLiteral("-wal"));
        QFile::remove(linux(b.travail) + QStringLiteral("-shm"));
        c.ecrit(QStringLiteral("  Fin Restauration ") + b.reel, true);
        // Marks the database as having no copy any more, so that a second call passes over it.
        b.travail = b.reel;
    }
    return restaurer ? resultat : 0;
}

// ---------------------------------------------------------------- repair and compaction

namespace {

    // The step error handling: false when the run stops; `reessaie` when the rows were
    // corrected and the step may run once more.
    bool erreurEtape(ContexteReorganisation& c, const vb::Erreur& e, const BaseReorganisee& b, bool premiere, bool& reessaie)
    {
        // Sorts an error of the repair or the compaction: 3163 may be corrected and tried again, a
        // lack of space sets `placeInsuffisante`, 3356 and 3051 mean a database in use, and the
        // rest is reported as damage. The caller goes round its loop again only on true, which is
        // returned for 3163 alone.
        reessaie = false;
        c.resultat.derniereErreur = e.numero();
        if (e.numero() == 3163) {
            c.ecrit(QStringLiteral("#ERR# Erreur 3163 ! Tentative de réparation ..."));
            // The rows are corrected once per step. If 3163 comes back on the second try,
            // `premiere` is false and the run stops instead of looping.
            if (premiere && VerifieEnregistrements(c, b.travail)) {
                c.ecrit(QStringLiteral("Tentative de réparation réussie !"));
                c.ecran.AfficheStatut(kEnCours);
                reessaie = true;
            }
            return reessaie;
        }
        if (ErreurPlaceDisque(e.numero())) {
            c.ecrit(QStringLiteral("#ERR# Espace disque insuffisant ! Veuillez libérer de la place sur votre disque dur !"));
            c.resultat.placeInsuffisante = true;
            return false;
        }
        if (e.numero() == 3356 || e.numero() == 3051) {
            c.ecrit(QStringLiteral("#ERR# La base de données est en cours d'utilisation par une autre application !"));
            core::GereErreur(kContexteUtilisee, e.numero(), e.description());
            return false;
        }
        c.ecrit(QStringLiteral("#ERR# Base de données endommagée (") + e.description() + u')');
        core::GereErreur(kContexteEndommagee, e.numero(), e.description());
        return false;
    }

    int numeroBase(const BaseReorganisee& b)
    {
        // The rank in ListeBases, used to name the steps handed to services.Etape; -1 for a file
        // not in the list.
        const QString nom = QFileInfo(linux(b.reel)).fileName().toUpper();
        const QStringList noms { QStringLiteral("PRMEDT.MDB"), QStringLiteral("DATE.MDB"), QStringLiteral("VUREZO.MDB"),
            QStringLiteral("FAX.MDB"), QStringLiteral("CEDEX.MDB") };
        return static_cast<int>(noms.indexOf(nom));
    }

} // namespace

bool Compactage(ContexteReorganisation& c, BaseReorganisee& b, bool conversion)
{
    // Nothing asked or no file to treat is a success, so the run goes on to the next database. The
    // compaction depends on the `reparation` option too.
    if (!c.options.reparation || !existe(b.travail)) return true;
    const QString mot = conversion ? QStringLiteral("Conversion ") : QStringLiteral("Compactage ");
    c.ecran.AfficheAvancement(mot + b.libelle, b.reel);
    c.journal.SousTitre(mot + b.libelle);
    c.ecran.Progression(100, c.options.etendu ? 40 : 70);
    // Created beside the working file, so that the replacement can be a simple rename.
    const QString cible = NomFichierTemporaire(dossierDe(b.travail), QStringLiteral("COM"));
    c.ecrit(QStringLiteral("  Début ") + mot + b.libelle, true);
    for (bool premiere = true;; premiere = false) {
        try {
            c.services.Etape(QStringLiteral("compactage %1").arg(numeroBase(b)));
            // Set before the work starts: it tells RestaureBases that this copy has to go back.
            b.traitee = true;
            ControleLongueurs(b.travail);
            dao::DBEngine().CompactDatabase(b.travail, cible, QStringLiteral(";LANGID=0x0409;CP=1252;COUNTRY=0"));
            // The working file is replaced only after the whole compaction succeeded; until then a
            // failure leaves it as it was.
            remplaceFichier(cible, b.travail);
            break;
        } catch (const vb::Erreur& e) {
            // CompactDatabase needs a target that does not exist, so the incomplete file must go
            // before the second try.
            QFile::remove(linux(cible));
            bool reessaie = false;
            if (!erreurEtape(c, e, b, premiere, reessaie)) return false;
        }
    }
    c.ecrit(QStringLiteral("  Fin ") + mot + b.libelle, true);
    c.ecran.Progression(100, 100);
    return true;
}

bool ReparationCompactage(ContexteReorganisation& c, BaseReorganisee& b, bool compacteAussi)
{
    if (!c.options.reparation || !existe(b.travail)) return true;
    c.ecran.AfficheAvancement(QStringLiteral("Réparation ") + b.libelle, b.reel);
    c.journal.SousTitre(QStringLiteral("Réparation ") + b.libelle);
    c.ecrit(QStringLiteral("  Début Réparation ") + b.libelle, true);
    c.ecran.Progression(100, 40);
    for (bool premiere = true;; premiere = false) {
        try {
            c.services.Etape(QStringLiteral("reparation %1").arg(numeroBase(b)));
            b.traitee = true;
            // Repairs the working file in place, which is the real database when no copy was made.
            dao::DBEngine().RepairDatabase(b.travail);
            break;
        } catch (const vb::Erreur& e) {
            bool reessaie = false;
            if (!erreurEtape(c, e, b, premiere, reessaie)) return false;
        }
    }
    c.ecrit(QStringLiteral("  Fin Réparation ") + b.libelle, true);
    // The extended run asks for the repair alone here, because it compacts later, after the
    // structure check.
    if (!compacteAussi) {
        c.ecran.Progression(100, 100);
        return true;
    }
    return Compactage(c, b);
}

// ---------------------------------------------------------------- services

void ServicesReorganisation::FermeBases()
{
    // Remembers whether the calendar was open, since RouvreBases must reopen it only in that case.
    // This has to be read before the closing below clears it.
    m_calendrierOuvert = !dialogs::etatCalendrier().base.isNothing();
    if (m_calendrierOuvert) core::FermeBase(dialogs::etatCalendrier().base);
    core::FermeBasesAux();
    core::FermeBaseCedex();
    fax::MiseEnVeilleFax();
    core::EtatBase& b = core::base();
    if (!b.DbDossier.isNothing()) core::FermeBase(b.DbDossier);
    company::FermeDossierFinancier();
    company::LibereFinancier();
    company::FermeDossierComptable();
    company::LibereComptable();
}

void ServicesReorganisation::MiseEnVeilleFax()
{
    fax::MiseEnVeilleFax();
}

void ServicesReorganisation::ReveilleFax()
{
    fax::ReveilleFax();
}

void ServicesReorganisation::RouvreBases()
{
    // Missing files are passed over, so a company without one of these databases can still be
    // reopened.
    const QList<BaseReorganisee> bases = ListeBases(core::dossier().RepDossier, core::programme().RepDonnees);
    core::EtatBase& b = core::base();
    if (existe(bases[BasePrincipale].reel)) b.DbDossier = core::OuvreBase(bases[BasePrincipale].reel);
    if (existe(bases[BaseParam].reel)) b.DbParam = core::OuvreBase(bases[BaseParam].reel);
    if (m_calendrierOuvert) dialogs::Ouvre();
    // Cleared so that another call without FermeBases before it does not open the calendar again.
    m_calendrierOuvert = false;
}

void ServicesReorganisation::MiseAJourVersions()
{
    const QString code = core::dossier().CodeDossier;
    // The versions are read before they are written, so that EcritVersionPrmAppli and
    // EcritVersionSocAppli receive the values from before the update. The settings version is
    // written only when the company is behind the program; the company version is written each
    // time.
    const qint32 prm = session::VersionParam(code);
    if (prm < session::VersionParam(QString())) {
        session::EcritVersionParam(code);
        session::EcritVersionPrmAppli(prm);
    }
    const qint32 soc = session::VersionSte(code);
    session::EcritVersionSte(code);
    session::EcritVersionSocAppli(soc);
}

void ServicesReorganisation::InitialiseDossier()
{
    session::ChargeDefSte();
}

// ---------------------------------------------------------------- the run

ResultatReorganisation LanceReorganisation(
    const OptionsReorganisation& options, EcranReorganisation& ecran, ServicesReorganisation& services)
{
    // Does the whole run for the open company. `enCours` is true from here and is cleared on both
    // ways out, just before ecran.Fin is called.
    EtatReorganisation& etat = etatReorganisation();
    ResultatReorganisation resultat;
    etat.enCours = true;
    ecran.AfficheStatut(kEnCours);
    const QString dossier = core::dossier().RepDossier;
    // A report already open is continued, not opened again.
    if (!etat.journal.ouvert()) etat.journal.Ouvre(dossier + QStringLiteral("Analyse.txt"));
    // The context shares `resultat` with this function: the alerts and error numbers the steps
    // record there are part of what is returned.
    ContexteReorganisation c { options, ecran, services, etat.journal, resultat };
    c.journal.Titre(QStringLiteral("Analyse de bases de données"));
    c.ecrit(QStringLiteral("Date : ") + vb::Format(vb::Variant(vb::Now()), QStringLiteral("dddd d mmm yyyy h:mm:ss")));
    // Held for the run: a start of the program elsewhere leaves this run's copies alone.
    const std::optional<win::MarqueTravail> marque
        = win::MarqueTravail::prend(QDir(linux(dossier)).filePath(kMarqueRun), true);
    // Removes the files an earlier run left behind. This must come before the safety copies, which
    // bear the same prefix and would be deleted too.
    EffaceRestes(dossier);
    QList<BaseReorganisee> bases = ListeBases(dossier, core::programme().RepDonnees);
    c.ecrit(QStringLiteral("Logiciel : VUREZO"));
    if (options.forceTest) {
        c.journal.SousTitre(QStringLiteral("Changement de version"));
        c.ecrit(QStringLiteral("Version logiciel : %1").arg(session::VersionSte(QString())));
        c.ecrit(QStringLiteral("Version dossier : %1").arg(session::VersionSte(core::dossier().CodeDossier)));
    }
    if (options.etendu) {
        // These are headings of the report; the closing itself is done by FermeBases below.
        c.journal.SousTitre(QStringLiteral("Fermeture base du gestionnaire de télécopies"));
        c.journal.SousTitre(QStringLiteral("Fermeture base des codes postaux"));
    }
    // The context handling: the company's databases reopened and the window closed.
    const auto horsContexte = [&](int numero) {
        core::MsgBoite(
            QStringLiteral(
                "!#La réorganisation ne peut s'effectuer@dans le contexte actuel.@@Veuillez sortir du "
                "logiciel, puis tenter@une nouvelle réorganisation."),
            QStringLiteral("Réorganisation"));
        // The run has already failed at this point, so an error while reopening is ignored and the
        // window still gets its end.
        try {
            services.RouvreBases();
            services.ReveilleFax();
        } catch (const vb::Erreur&) {
        }
        resultat.interrompu = true;
        resultat.contexte = true;
        resultat.derniereErreur = numero;
        etat.enCours = false;
        ecran.Fin(true, false);
        return resultat;
    };
    try {
        services.FermeBases();
    } catch (const vb::Erreur& e) {
        // When EtatDossier is 2, an error while closing does not stop the run; the same state
        // becomes 3 when the run succeeds.
        if (core::dossier().EtatDossier != 2) return horsContexte(e.numero());
    }
    c.journal.SousTitre(QStringLiteral("Fermeture du dossier financier"));

    bool interrompu = false;
    bool copies = false;
    if (options.securise) {
        const int r = SauvegardeBases(c, bases);
        if (r == 2) resultat.placeInsuffisante = true;
        interrompu = r != 0;
        // After a failure SauvegardeBases has already dropped its copies, so nothing is left to
        // undo.
        copies = r == 0;
    }
    // A statement of the run on one base that meets a row too long for its table (3163): the rows
    // checked, and the statement run again once they are corrected; false when the run stops.
    const auto reessaie3163 = [&](const BaseReorganisee& b, const std::function<void()>& instruction) {
        // The statement is run again from its beginning, so it must open its own database and bear
        // being repeated. A first 3163 leads to the correction of the rows and a second try; a
        // second 3163, like any other error, goes to the catch around the whole treatment.
        for (int essai = 0;; ++essai) {
            try {
                instruction();
                return true;
            } catch (const vb::Erreur& e) {
                if (e.numero() != 3163 || essai > 0) throw;
                resultat.derniereErreur = e.numero();
                c.ecrit(QStringLiteral("#ERR# Erreur %1 : tentative de réparation ...").arg(e.numero()));
                if (!VerifieEnregistrements(c, b.travail)) return false;
                c.ecrit(QStringLiteral("Tentative de réparation réussie !"));
                ecran.AfficheStatut(kEnCours);
            }
        }
    };
    bool contexte = false;
    try {
        if (!interrompu && options.etendu) {
            if (options.exhaustif) VerifieVersionAccess(c, bases);
            // The two shared databases are treated only in the extended run. Their structure is
            // not checked in this loop, so they are compacted straight after the repair.
            for (const int i : { int(BaseFax), int(BaseCedex) }) {
                BaseReorganisee& b = bases[i];
                if (!existe(b.travail)) continue;
                c.journal.SousTitre(QStringLiteral("Réorganisation ") + b.libelle);
                if (!ReparationCompactage(c, b, true)) {
                    interrompu = true;
                    break;
                }
                c.ecrit(QStringLiteral("Réouverture ") + b.libelle, true);
            }
        }
        for (const int i : { int(BaseParam), int(BaseCalendrier), int(BasePrincipale) }) {
            if (interrompu) break;
            BaseReorganisee& b = bases[i];
            if (!existe(b.travail)) continue;
            if (i != BaseParam) c.journal.SousTitre(QStringLiteral("Réorganisation ") + b.libelle);
            // The main database is read through before its repair, and copied to the model if
            // asked. This goes through reessaie3163 because its errors do not pass through
            // erreurEtape.
            if (i == BasePrincipale && !reessaie3163(b, [&] {
                    dao::Database db = dao::DBEngine().OpenDatabase(b.travail);
                    LectureTable(c, db);
                    if (options.copie && !options.baseModele.isEmpty()) CopieVersModele(c, db, b.reel);
                    db.Close();
                })) {
                interrompu = true;
                break;
            }
            // Without the extended option the compaction follows the repair at once. With it, the
            // structure is checked in between and the compaction comes last.
            if (!ReparationCompactage(c, b, !options.etendu)) {
                interrompu = true;
                break;
            }
            if (!options.etendu) continue;
            if (i == BaseParam) c.journal.SousTitre(QStringLiteral("Réorganisation ") + b.libelle);
            const bool structure = reessaie3163(b, [&] {
                // Counted inside the statement, so that a second try starts from the rows as
                // corrected.
                c.elements = NombreElementsBase(b.travail);
                c.ecran.AfficheAvancement(QStringLiteral("Réorganisation ") + b.libelle, b.reel);
                services.Etape(QStringLiteral("structure %1").arg(i));
                // Set here as well because ReparationCompactage does nothing when repair is not
                // asked for; without it a copy with a changed structure would not be put back.
                b.traitee = true;
                // The main database is checked in each extended run, the settings and the calendar
                // only in an exhaustive one.
                if (i == BasePrincipale) {
                    dao::Database db = dao::DBEngine().OpenDatabase(b.travail);
                    if (options.exhaustif || options.forceTest) EffaceTablesTemporaires(c, db);
                    VerifieStructure(c, b.reel, db, b.libelle);
                    // The database may already be Nothing when the check returns, hence the test
                    // before closing.
                    if (!db.isNothing()) db.Close();
                } else if (options.exhaustif) {
                    dao::Database db = dao::DBEngine().OpenDatabase(b.travail);
                    VerifieStructure(c, b.reel, db, b.libelle);
                    if (!db.isNothing()) db.Close();
                }
            });
            if (!structure) {
                interrompu = true;
                break;
            }
            if (!Compactage(c, b)) {
                interrompu = true;
                break;
            }
            c.ecrit(QStringLiteral("Réouverture ") + b.libelle, true);
        }
    } catch (const vb::Erreur& e) {
        // Catches what the steps did not handle themselves. An incorrect call, a type mismatch or
        // a database in use ends the run through horsContexte; a lack of space or damage follows
        // the ordinary interrupted path further down.
        resultat.derniereErreur = e.numero();
        if (e.numero() == vb::ErrAppelIncorrect || e.numero() == vb::ErrTypeIncompatible
            || e.numero() == 3356) {
            c.ecrit(QStringLiteral("#ERR# Erreur %1 : Erreur non déterminée !").arg(e.numero()));
            contexte = true;
        } else if (ErreurPlaceDisque(e.numero())) {
            c.ecrit(QStringLiteral("#ERR# Espace disque insuffisant ! Veuillez libérer de la place sur votre disque dur !"));
            resultat.placeInsuffisante = true;
        } else {
            c.ecrit(QStringLiteral("#ERR# Base de données endommagée !"));
            core::GereErreur(kContexteEndommagee, e.numero(), e.description());
        }
        interrompu = true;
    }
    if (contexte) {
        // The working copies go; the real databases stay as they were.
        if (copies) RestaureBases(c, bases, false);
        EffaceRestes(dossier);
        return horsContexte(resultat.derniereErreur);
    }

    // Only a run that got through each step puts its copies in place of the real databases.
    if (!interrompu && copies) {
        const int r = RestaureBases(c, bases, true);
        if (r == 2) resultat.placeInsuffisante = true;
        interrompu = r != 0;
        // RestaureBases has deleted the copies whatever its result, so the interrupted path below
        // must not drop them again.
        copies = false;
    }
    // By now the reorganised files are in place. An error while reopening or updating the versions
    // is therefore written to the report but does not turn the run into an interrupted one.
    if (!interrompu) {
        try {
            services.RouvreBases();
            if (options.etendu) services.ReveilleFax();
            c.journal.SousTitre(QStringLiteral("Réorganisation applicatif "));
            c.ecrit(QStringLiteral("  Début Réorganisation applicatif "), true);
            services.MiseAJourVersions();
            c.ecrit(QStringLiteral("  Fin Réorganisation applicatif "), true);
            c.journal.SousTitre(QStringLiteral("Initialisation du dossier"));
            c.ecrit(QStringLiteral("  Début Initialisation du dossier"), true);
            services.InitialiseDossier();
            c.ecrit(QStringLiteral("  Fin Initialisation du dossier"), true);
        } catch (const vb::Erreur& e) {
            c.ecrit(QStringLiteral("#ERR# Erreur %1 : %2").arg(e.numero()).arg(e.description()));
        }
        c.ecrit(QString());
        c.journal.Titre(QStringLiteral("Fin de l'analyse de bases de données"));
        c.ecrit(QString());
        c.ecrit(QString());
    }

    ecran.AfficheStatut(QString());
    if (interrompu) {
        c.ecrit(QStringLiteral("La réorganisation ne s'est pas terminée correctement !"));
        c.ecrit(QStringLiteral("Erreur %1").arg(resultat.derniereErreur));
        // `copies` is still true here only when a step failed before the restoration: the copies
        // are dropped and the real databases stay as they were.
        if (copies) RestaureBases(c, bases, false);
        if (resultat.placeInsuffisante) {
            ecran.AfficheAvancement(QStringLiteral("Procédure interrompue ! Libérer de la place sur votre disque dur."), QString());
            c.ecrit(QStringLiteral("#ERR# Procédure interrompue ! Libérer de la place sur votre disque dur."));
        } else {
            ecran.AfficheAvancement(QStringLiteral("Procédure interrompue !"), QString());
        }
        // The databases are reopened after a failure too, so that the program can go on with the
        // company; an error in doing so is ignored.
        try {
            services.RouvreBases();
            services.ReveilleFax();
        } catch (const vb::Erreur&) {
        }
    } else {
        if (core::dossier().EtatDossier == 2) core::dossier().EtatDossier = 3;
        ecran.AfficheAvancement(QStringLiteral("Procédure terminée."), QString());
        ecran.Progression(0, 0);
        // Set on success alone; an interrupted run leaves it as it was.
        etat.traite = true;
    }
    // Takes away what the steps could not delete themselves, such as a safety copy cut halfway.
    EffaceRestes(dossier);
    resultat.interrompu = interrompu;
    etat.enCours = false;
    ecran.Fin(interrompu, resultat.placeInsuffisante);
    return resultat;
}

// ---------------------------------------------------------------- folders

QString GetTailleDossier(QString& unite, const QString& code)
{
    // An empty code means the open company. Only the files directly in the folder are added up,
    // without its subfolders.
    const QString c = code.isEmpty() ? core::dossier().CodeDossier : code;
    const QDir d(linux(core::programme().RepDonnees + c + u'\\'));
    qint64 octets = 0;
    for (const QFileInfo& f : d.entryInfoList(QDir::Files | QDir::Hidden))
        octets += f.size();
    const qint64 ko = octets / 1024;
    // Up to 5120 Ko the size is given in Ko, beyond that in whole Mo rounded half to even: 5120
    // gives "5120" Ko, 5121 gives "5" Mo and 7680 (7.5) gives "8" Mo.
    if (ko > 5120) {
        unite = QStringLiteral("Mo");
        return QString::number(static_cast<qint64>(std::nearbyint(static_cast<double>(ko) / 1024.0)));
    }
    unite = QStringLiteral("Ko");
    return QString::number(ko);
}

QStringList ListeDossiersSociete(const QString& dossierDonnees)
{
    QStringList codes;
    const QDir d(linux(core::AvecAntislash(dossierDonnees)));
    for (const QString& nom : d.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A folder counts as a company when its name has no dot and it holds a "Ste.Dat" whose
        // first line is not blank.
        if (nom.contains(u'.')) continue;
        QFile f(d.filePath(nom) + QStringLiteral("/Ste.Dat"));
        QDir sous(d.filePath(nom));
        // The name filter ignores case, so "STE.DAT" is found as well; the file is then opened
        // under the name it has on disk.
        const QStringList trouves = sous.entryList({ QStringLiteral("Ste.Dat") }, QDir::Files);
        if (trouves.isEmpty()) continue;
        f.setFileName(sous.filePath(trouves.first()));
        if (!f.open(QIODevice::ReadOnly)) continue;
        // The length is limited, so that a file without line ends is not read whole.
        const QByteArray premiere = f.readLine(4096).trimmed();
        if (premiere.isEmpty()) continue;
        codes.append(nom);
    }
    return codes;
}

} // namespace maintenance
