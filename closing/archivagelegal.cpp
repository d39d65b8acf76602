/*
 * Makes one encrypted zip of a company's files for a period, records it in SysArchiveL, and
 * answers what has been archived, refused or left pending against the linked accounting.
 * installeMoteurArchivage puts the engine behind ArchivageLegal; its CreeArchivePeriode then
 * checks the request, stages extra files beside the final zip, closes the company, compresses,
 * reopens it and writes the session row. A mark in the data folder carries the working path, which
 * RepriseArchivages reads later to clear an interrupted run. The helpers take the company, data
 * folder and workstation from the program's global state, so a company must be open for most
 * calls.
 */
#include "closing/archivagelegal.h"

#include "company/archivezip.h"
#include "company/reservations.h"
#include "company/societes.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/codepage/codepage.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/numeroserreur.h"
#include "platform/vb/operations.h"
#include "platform/win/chemins.h"
#include "platform/win/renommage.h"
#include "platform/win/systeme.h"
#include "platform/xml/document.h"
#include "platform/xml/xslt.h"
#include "print/documentxml.h"
#include "session/commandes.h"
#include "session/editionslegales.h"
#include "session/societe.h"
#include "session/versions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace closing {

namespace {

    const QString kTitreProgression = QStringLiteral("Archivage des données");
    QString TitreArchive()
    {
        return QStringLiteral("Archivage des données");
    }
    const QString kCreation = QStringLiteral("Création de l'archive en cours...");
    // Taking and releasing the reservation must name the same option number, hence one constant
    // for both.
    constexpr int kOptionArchivage = 145;

    // Strips final backslashes but keeps the one of a drive root: "C:\Data\\" becomes "C:\Data",
    // while "C:\" stays, as "C:" alone no longer names the root folder.
    QString sansAntislashFinal(QString c)
    {
        while (c.size() > 1 && c.endsWith(QLatin1Char('\\')) && !(c.size() == 3 && c.at(1) == QLatin1Char(':')))
            c.chop(1);
        return c;
    }

    // The data folder's parent folder name, and the data folder's own name.
    QString nomParentDonnees()
    {
        QString d = sansAntislashFinal(core::programme().RepDonnees);
        // A drive root kept its backslash above and loses it here, so "C:\" leaves no separator to
        // cut at and the answer is "".
        if (d.endsWith(QLatin1Char('\\'))) d.chop(1);
        const qsizetype coupe = d.lastIndexOf(QLatin1Char('\\'));
        if (coupe <= 0) return {};
        // With "C:\Compta\Data\" the cut gives "C:\Compta" and the answer "Compta". With "C:\Data"
        // the parent is "C:", which niveauSur refuses because of its colon, so
        // RepertoireArchiveSession leaves that level out.
        const QString parent = d.left(coupe);
        return DernierRepertoire(parent + QLatin1Char('\\'));
    }

    // The last level of the data folder in upper case, as it appears in archive paths:
    // "C:\Compta\Data" gives "DATA".
    QString nomDonnees()
    {
        QString d = core::programme().RepDonnees.trimmed();
        if (!d.endsWith(QLatin1Char('\\'))) d += QLatin1Char('\\');
        return DernierRepertoire(d).toUpper();
    }

    // A folder level that stays where it is put.
    bool niveauSur(const QString& n)
    {
        // "." and ".." would make the path stay in place or climb out of the archive folder, and
        // an empty name would drop a level.
        if (n.isEmpty() || n == QLatin1String(".") || n == QLatin1String("..")) return false;
        // Either kind of slash would add a level. The other characters are those Windows does not
        // accept in a file name, control characters included; spaces and accented letters pass.
        for (const QChar c : n)
            if (c < QChar(32) || c == QLatin1Char('\\') || c == QLatin1Char('/') || c == QLatin1Char(':')
                || c == QLatin1Char('*') || c == QLatin1Char('?') || c == QLatin1Char('"') || c == QLatin1Char('<')
                || c == QLatin1Char('>') || c == QLatin1Char('|'))
                return false;
        return true;
    }

    // "\\" + this computer's name: the unit of a data folder shared from here.
    bool estCetOrdinateur(const QString& unite)
    {
        return unite == QStringLiteral("\\\\") + win::GetComputerName();
    }

    // Read afresh from the open company at each call. It names the zip, the mark and the last
    // level of the archive folder.
    QString code()
    {
        return core::dossier().CodeDossier.trimmed();
    }

    // Start of the line that CreeArchivePeriode writes in the mark and RepriseArchivages looks
    // for; both sides must keep the same text.
    const QString kCleDossierArchive = QStringLiteral("Dossier=");

    // The mark of a run archiving that company, in the data folder (Linux path).
    QString marqueArchivage(const QString& code)
    {
        // RepriseArchivages finds these files by their ending and takes the company code back from
        // what stands before the first dot, so the shape of this name is part of the recovery.
        return win::cheminLinux(core::programme().RepDonnees) + u'/' + code
            + QStringLiteral(".archivage.encours");
    }

    // What a run stopped before its end left in the folder of its archive: its staging folder and
    // the zip it was writing.
    void retireRestesArchivage(const QString& lRepertoire, const QString& nom)
    {
        // The folder must come with its final separator, since names are put straight behind it.
        // For company ABC this is ".ARCH_ABC.zip.encours", the name CreeArchivePeriode gives its
        // staging folder.
        QDir(lRepertoire + QStringLiteral(".") + nom + QStringLiteral(".encours")).removeRecursively();
        // The pattern asks for ".tmp" after the zip's name, so a finished "ARCH_ABC.zip" from an
        // earlier run does not match and is kept. Hidden and system entries are included so that
        // odd leftovers, such as broken links, are found too.
        for (const QFileInfo& f : QDir(lRepertoire)
                                      .entryInfoList({ nom + QStringLiteral(".tmp*") },
                                          QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot))
            QFile::remove(f.filePath());
    }

    // RepriseArchivages builds the same name by hand from the mark's file name, as it works
    // without the company being open. Change both together.
    QString nomZip()
    {
        return QStringLiteral("ARCH_") + code() + QStringLiteral(".zip");
    }

    // The company closed while its files are read, opened again however the run ends.
    class SocieteFermee
    {
    public:
        // Closing in the constructor and opening in the destructor covers early returns and
        // exceptions alike. The destructor swallows the error of a failed opening because an
        // exception leaving a destructor would end the program.
        SocieteFermee() { company::servicesSociete().FermeDossier(); }
        ~SocieteFermee()
        {
            try {
                company::servicesSociete().OuvreSte();
            } catch (const vb::Erreur&) {
            }
        }
    };

    // The company for this workstation alone while it is read.
    class Exclusivite
    {
    public:
        // ReserveSocieteLibre answers with a text, and an empty one means that the reservation was
        // obtained.
        Exclusivite()
        {
            // Said by the run as its locked files, in one box.
            m_prise = company::ReserveSocieteLibre(kOptionArchivage, true).isEmpty();
        }
        ~Exclusivite()
        {
            // A reservation that was refused is not this object's to release.
            if (!m_prise) return;
            try {
                company::LibereOptionExclusive(kOptionArchivage);
            } catch (const vb::Erreur&) {
            }
        }
        bool prise() const { return m_prise; }

    private:
        bool m_prise = false;
    };

    // Collects what ArchiveEditionsLegales reports about the files it produces, so that
    // CreeArchivePeriode can both zip them and list them in the descriptor.
    class Descripteur : public session::DescripteurArchive
    {
    public:
        QList<FichierArchive> fichiers;
        void AjouteFichierArchive(const QString& nom, double tailleKo, const QDateTime& modification) override
        {
            fichiers.append({ nom, tailleKo, modification });
        }
    };

    void rejette(const QString& message)
    {
        core::MsgBoite(message, TitreArchivageImpossible);
    }

    // Jet keeps no empty text in these fields: nothing is Null.
    void texte(dao::Recordset& rs, const QString& champ, const QString& valeur)
    {
        rs(champ).setValue(valeur.isEmpty() ? vb::Variant(vb::Null) : vb::Variant(valeur));
    }

    // Fields of the session row.
    void ecritSession(const DemandeArchive& d, const QString& dossier, const QString& repertoire,
        const QDateTime& date, const QString& contenu)
    {
        dao::Database& db = core::base().DbDossier;
        // Company name and session together identify the row. Archiving the same period again, or
        // one refused earlier under that name, rewrites its row instead of adding a second.
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM SysArchiveL WHERE Dossier = ")
                + jetsql::sqlTexte(dossier) + QStringLiteral(" AND Session = ") + jetsql::sqlTexte(d.cle.trimmed()),
            dao::dbOpenDynaset);
        if (rs.Eof())
            rs.AddNew();
        else
            rs.Edit();
        texte(rs, QStringLiteral("Dossier"), dossier);
        texte(rs, QStringLiteral("Session"), d.cle.trimmed());
        texte(rs, QStringLiteral("Chemin"), repertoire.trimmed());
        rs(QStringLiteral("DateArchive")).setValue(vb::Variant(vb::depuisQDateTime(date)));
        // The label is cut to 50 characters and the user below to 8; the descriptor stored in
        // Contenu keeps both whole.
        texte(rs, QStringLiteral("LibelPeriode"), d.libelle.left(50));
        rs(QStringLiteral("DebPer")).setValue(vb::Variant(d.debut));
        rs(QStringLiteral("FinPer")).setValue(vb::Variant(d.fin));
        texte(rs, QStringLiteral("PostePhysiq"), core::programme().NumPoste.left(2));
        texte(rs, QStringLiteral("UtilDroit"), session::session().UtilisateurCourant.left(8));
        texte(rs, QStringLiteral("Contenu"), contenu);
        texte(rs, QStringLiteral("Type"), d.type.left(1));
        rs(QStringLiteral("Realise")).setValue(vb::Variant(true));
        // Becomes Null, which clears the question that EnregistreRefusArchivage may have left in
        // this row when the session was first refused.
        texte(rs, QStringLiteral("Avertissement"), QString());
        rs.Update();
        rs.Close();
    }

    // Records the unit and company name in the single row of SysArchiveE. The row is edited when
    // it exists, so its other fields keep their values. It is written before the archive is made,
    // and a run that fails later leaves the new values in place.
    void ecritEntete(const QString& unite, const QString& dossier)
    {
        dao::Database& db = core::base().DbDossier;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM SysArchiveE"), dao::dbOpenDynaset);
        if (rs.Eof())
            rs.AddNew();
        else
            rs.Edit();
        texte(rs, QStringLiteral("Chemin"), unite.left(255));
        texte(rs, QStringLiteral("Dossier"), dossier.left(20));
        rs.Update();
        rs.Close();
    }

    // The engine is built on the first call and lives until the program ends, so the pointer given
    // to installeArchivageLegal stays valid.
    ArchivageLegal* moteur()
    {
        static MoteurArchivage m;
        return &m;
    }

} // namespace

// Gives a unit one spelling, so that it can be compared and used as the start of a path: "c:/"
// becomes "C:", "D:\Archives\" becomes "D:\Archives" and "\\srv\" becomes "\\srv". A text ending
// in two backslashes keeps them. Applying it twice changes nothing more, which lets callers pass
// units already normalised.
QString NormaliseUnite(const QString& unite)
{
    QString u = unite.trimmed();
    u.replace(QLatin1Char('/'), QLatin1Char('\\'));
    if (u.size() == 3 && u.at(1) == QLatin1Char(':') && u.endsWith(QLatin1Char('\\'))) u.chop(1);
    if (u.size() == 2 && u.at(1) == QLatin1Char(':')) u = u.toUpper();
    while (u.size() > 3 && u.endsWith(QLatin1Char('\\')) && !u.endsWith(QLatin1String("\\\\"))) u.chop(1);
    return u;
}

// Returns the reason why the unit cannot be used, or "" when it can. It may create a folder on the
// way, so it is more than a test.
QString RefusUnite(const QString& unite)
{
    const QString u = NormaliseUnite(unite);
    if (u.isEmpty()) return QStringLiteral("Veuillez indiquer l'unité d'archivage.");
    // Accepted without looking at the disk: a bare server name is no folder, and
    // CreeArchivePeriode makes the share below it when missing.
    if (estCetOrdinateur(u)) return {};
    // Has to come before the existence test, or the default folder in the user's documents would
    // be refused the first time it is used.
    CreeDossierArchivesVurezo(u);
    // A bare "C:" needs its backslash to name the root of the drive.
    const QFileInfo i(win::cheminLinux(u.size() == 2 ? u + QLatin1Char('\\') : u));
    if (!i.exists() || !i.isDir()) return QStringLiteral("L'unité d'archivage « %1 » n'existe pas.").arg(u);
    return {};
}

// Builds the final folder of one archive, with its last backslash. Unit "D:", data folder
// "C:\Compta\Data\", name DOSS01, session M200803 and company ABC give
// "D:\Compta\ARCHIVES\DOSS01\M200803\DATA\ABC\". The result is "" when the name or session cannot
// form a folder level. The company code is not checked here; CreeArchivePeriode does that itself.
QString RepertoireArchiveSession(const QString& unite, const QString& dossier, const QString& session)
{
    const QString nom = dossier.trimmed();
    const QString cle = session.trimmed();
    if (!niveauSur(nom) || !niveauSur(cle)) return {};
    QString r = NormaliseUnite(unite);
    if (!r.endsWith(QLatin1Char('\\'))) r += QLatin1Char('\\');
    const QString parent = nomParentDonnees();
    // Unlike the name and session, an unusable parent only drops its level, as happens for a data
    // folder placed directly under a drive.
    if (niveauSur(parent)) r += parent + QLatin1Char('\\');
    r += QStringLiteral("ARCHIVES\\") + nom + QLatin1Char('\\') + cle + QLatin1Char('\\');
    const QString donnees = nomDonnees();
    if (niveauSur(donnees)) r += donnees + QLatin1Char('\\');
    return r + code() + QLatin1Char('\\');
}

// The folder above the company names, on the recorded unit: "D:" and a data folder
// "C:\Compta\Data" give "D:\Compta\ARCHIVES".
QString RacineArchives()
{
    QString r = CheminArchive();
    if (!r.endsWith(QLatin1Char('\\'))) r += QLatin1Char('\\');
    return r + nomParentDonnees() + QStringLiteral("\\ARCHIVES");
}

// One final backslash is ignored, so "C:\a\b\" and "C:\a\b" both give "b". A text without a
// backslash comes back whole, because lastIndexOf returns -1 and the cut starts at 0.
QString DernierRepertoire(const QString& chemin)
{
    QString c = chemin.trimmed();
    if (c.isEmpty()) return {};
    if (c.endsWith(QLatin1Char('\\'))) c.chop(1);
    return c.mid(c.lastIndexOf(QLatin1Char('\\')) + 1);
}

// Counts refused rows as well as realised ones, so a refusal recorded under this name also makes
// the session known. pourChaqueSessionEnAttente relies on that to decide what is still pending.
bool SessionArchiveConnue(const QString& dossier, const QString& session)
{
    if (!core::TableExiste(QStringLiteral("SysArchiveL"))) return false;
    return core::ValNum(core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM SysArchiveL WHERE Dossier = ")
               + jetsql::sqlTexte(dossier.trimmed()) + QStringLiteral(" AND Session = ")
               + jetsql::sqlTexte(session.trimmed())))
        > 0;
}

bool SessionArchiveRealisee(const QString& dossier, const QString& session)
{
    return PeriodeDejaArchivee(dossier.trimmed(), session.trimmed());
}

// "Last" follows Compteur, not the date or the period. ProposeArchivage compares this value before
// and after the wizard to learn whether an archive was made.
QString DerniereSessionArchivee()
{
    if (!core::TableExiste(QStringLiteral("SysArchiveL"))) return {};
    const vb::Variant v = core::ValeurRequete(
        QStringLiteral("SELECT TOP 1 Session FROM SysArchiveL WHERE Realise <> 0 ORDER BY Compteur DESC"));
    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v);
}

// Empty when the table does not exist. As in DerniereSessionArchivee, the row with the highest
// Compteur wins, even if another one has a later date.
vb::Variant DateDernierArchivage()
{
    if (!core::TableExiste(QStringLiteral("SysArchiveL"))) return {};
    return core::ValeurRequete(
        QStringLiteral("SELECT TOP 1 DateArchive FROM SysArchiveL WHERE Realise <> 0 ORDER BY Compteur DESC"));
}

// Monthly archives are left out, so this is the last day covered by a longer period such as a
// fiscal or calendar year. MAX over no rows gives Null, while a missing table gives an empty
// value; callers have to expect both.
vb::Variant FinDernierArchivage()
{
    if (!core::TableExiste(QStringLiteral("SysArchiveL"))) return {};
    return core::ValeurRequete(
        QStringLiteral("SELECT MAX(FINPER) AS FINARCHIVE FROM SysArchiveL A WHERE Realise <> 0 AND Type <> 'M'"));
}

// Turns the result code of the compression into a sentence, "" for success. CreeArchivePeriode
// also uses 310 itself when it cannot create a folder. A code not listed is shown as a number.
QString MessageErreurArchivage(int code)
{
    const QString annule = QStringLiteral(" L'archivage est annulé.");
    switch (code) {
    case 0: return {};
    case 40: return QStringLiteral("Certains fichiers n'ont pu être décompressés.") + annule;
    case 100:
    case 110: return QStringLiteral("Fichier introuvable ou corrompu.") + annule;
    case 150: return QStringLiteral("Le disque est plein.") + annule;
    case 190: return QStringLiteral("Procédure interrompue par l'utilisateur.") + annule;
    case 290: return QStringLiteral("Erreur de lecture.") + annule;
    case 300: return QStringLiteral("Erreur d'écriture.") + annule;
    case 310: return QStringLiteral("Impossible de créer le fichier de sauvegarde sur cette unité.") + annule;
    case 400:
        return QStringLiteral("Un ou plusieurs fichiers d'archivage sont verrouillés.") + annule
            + QStringLiteral("@@Fermez les logiciels ouverts sur votre poste et relancez l'archivage.");
    case 420: return QStringLiteral("Le disque inséré n'est pas le bon.") + annule;
    case 430: return QStringLiteral("Opération illegale(multidisk bad call).") + annule;
    default: return QStringLiteral("Erreur: %1.").arg(code) + annule;
    }
}

// Builds the XML that describes the archive: when and by whom it was made, the period, the
// scrambled password, and each file with its size and last change. The caller uses the same text
// for Archive.xml and for the session row.
QString TexteDescripteurArchive(const QDateTime& date, const QString& libelle, const vb::Variant& debut,
    const vb::Variant& fin, const QList<FichierArchive>& fichiers, const QString& motDePasse)
{
    qorxml::Document doc;
    doc.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1252\"?><ARCHIVE/>"));
    qorxml::Element racine = doc.Root();
    racine.AppendChild(QStringLiteral("DATEARCHIVE")).SetText(date.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    racine.AppendChild(QStringLiteral("PERIODE")).SetText(libelle);
    // The two kinds of date pattern differ: in vb::Format "mm" is the month, whereas Qt's toString
    // needs "MM", its "mm" being minutes.
    racine.AppendChild(QStringLiteral("DEBPER")).SetText(vb::Format(debut, QStringLiteral("dd/mm/yyyy")));
    racine.AppendChild(QStringLiteral("FINPER")).SetText(vb::Format(fin, QStringLiteral("dd/mm/yyyy")));
    racine.AppendChild(QStringLiteral("POSTEPHY")).SetText(core::programme().NumPoste.left(2));
    racine.AppendChild(QStringLiteral("UTILDROIT")).SetText(session::session().UtilisateurCourant);
    // Scrambled as the company keeps it: the descriptor is also the session row's content.
    racine.AppendChild(QStringLiteral("PASSWD")).SetText(session::CrypteTexte(motDePasse));
    qorxml::Element contenu = racine.AppendChild(QStringLiteral("CONTENU"));
    for (const FichierArchive& f : fichiers) {
        qorxml::Element e = contenu.AppendChild(QStringLiteral("FICHIER"));
        e.SetAttribute(QStringLiteral("NOM"), f.nom);
        // The cast drops any fraction: 12.7 is written as 12.
        e.SetAttribute(QStringLiteral("TAILLE"), QString::number(static_cast<qint64>(f.tailleKo)));
        e.SetAttribute(QStringLiteral("DERMODIF"), f.modification.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    }
    return doc.Xml();
}

// Returns true once both the zip and its session row are written. The checks come first, each with
// its own message; from the mark on, failures go through echec, which undoes the files of this
// run. An answer of false without a message means that the user stopped it.
bool MoteurArchivage::CreeArchivePeriode(const DemandeArchive& d, HoteProgression& hote)
{
    const QString motDePasse = session::MotDePasseArchive();
    if (motDePasse.isEmpty()) {
        rejette(MessageSansMotDePasse);
        // The window lets the user set the password, but this run ends here: the archiving has to
        // be started again afterwards.
        session::OuvreFenetreParNom(QStringLiteral("frmArchivePassWD"));
        return false;
    }
    const QString unite = NormaliseUnite(d.chemin);
    if (const QString refus = RefusUnite(unite); !refus.isEmpty()) {
        rejette(QStringLiteral("i#") + refus);
        return false;
    }
    const QString dossier = d.dossier.trimmed();
    const QString repertoire = RepertoireArchiveSession(unite, dossier, d.cle);
    // The code is tested separately because RepertoireArchiveSession appends it unchecked, and it
    // also goes into the zip's name and the mark's.
    if (repertoire.isEmpty() || code().isEmpty() || !niveauSur(code())) {
        rejette(QStringLiteral("i#Le nom d'archive « %1 » ou la session « %2 » ne peut pas former un dossier.")
                    .arg(dossier, d.cle.trimmed()));
        return false;
    }

    core::AfficheStatut(kCreation);
    core::SablierEcran sablier;
    const QString lRepertoire = win::cheminLinux(repertoire);
    // Staging lies inside the final folder, under a name retireRestesArchivage can rebuild. It
    // receives the legal editions and Archive.xml before they are zipped.
    const QString lEncours = lRepertoire + QStringLiteral(".") + nomZip() + QStringLiteral(".encours");
    // The run's mark in the data folder names where it works: a start of the program after a kill
    // finds it there and clears what the run left on the archive unit.
    std::optional<win::MarqueTravail> marque = win::MarqueTravail::prend(marqueArchivage(code()), true);
    // Written in Windows-1252, as RepriseArchivages decodes it, with the final backslash that its
    // cleaning needs. When the mark cannot be taken, the run goes on without one.
    if (marque) marque->ecrit(codepage::toCp1252(kCleDossierArchive + repertoire + QStringLiteral("\r\n")));
    // Set when this run creates the last folder level, so that a failure does not try to remove a
    // folder that was there before.
    bool dossierCree = false;
    bool progressionOuverte = false;

    // Whatever stops the run: nothing of it is left, an earlier archive stays as it was.
    auto echec = [&](const QString& message) {
        // FinProgress is called only if the progress was started and not yet ended.
        if (progressionOuverte) hote.FinProgress();
        core::AfficheStatut(QString());
        QDir(lEncours).removeRecursively();
        QFile::remove(lRepertoire + nomZip() + QStringLiteral(".tmp"));
        // rmdir removes an empty folder only, so anything that remains inside keeps it. The levels
        // above it stay even when this run made them.
        if (dossierCree) QDir().rmdir(lRepertoire);
        // An empty message is used for a stop by the user and for errors that the caller reports
        // itself.
        if (!message.isEmpty()) rejette(message);
        return false;
    };

    try {
        // Set before SetProgress, so that a stop answered by that very call still ends the
        // progress.
        progressionOuverte = true;
        if (!hote.SetProgress(5, kCreation)) return echec({});
        CreeTablesArchive();
        ecritEntete(d.chemin.trimmed(), dossier);
        // Taken once, so that the descriptor and the session row carry the same moment.
        const QDateTime date = QDateTime::currentDateTime().addMSecs(-QDateTime::currentDateTime().time().msec());

        // The folder, level by level; a link on the way is never followed.
        {
            const QString lUnite = win::cheminLinux(unite.size() == 2 ? unite + QLatin1Char('\\') : unite);
            QString chemin = lUnite;
            // The unit's length can be cut off because it is already normalised and the path was
            // built from that same spelling. With "D:" in front, the rest reads
            // "Compta\ARCHIVES\DOSS01\M200803\DATA\ABC": six levels to walk.
            const QString reste = repertoire.mid(unite.size()).section(QLatin1Char('\\'), 0, -1, QString::SectionSkipEmpty);
            // Under a server, the first level is a share: a link to where it is mounted is how a
            // share is reached. This computer's own is made when missing; another server's must be
            // there (else the next level cannot be made).
            const bool serveur = unite.startsWith(QStringLiteral("\\\\"));
            bool premier = true;
            for (const QString& niveau : reste.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
                chemin = QDir(chemin).filePath(niveau);
                const QFileInfo i(chemin);
                const bool partage = serveur && premier;
                premier = false;
                if (partage) {
                    // mkpath rather than mkdir, since the folder standing for the server may be
                    // missing as well.
                    if (!i.exists() && estCetOrdinateur(unite)) QDir().mkpath(chemin);
                    continue;
                }
                // Tested before isDir, which looks through a link at its target and would accept a
                // link to a folder.
                if (i.isSymLink())
                    return echec(QStringLiteral("i#Le dossier d'archive « %1 » est un lien : il n'est pas suivi. "
                                                "L'archivage est annulé.")
                            .arg(niveau));
                if (i.exists() && !i.isDir())
                    return echec(QStringLiteral("i#« %1 » n'est pas un dossier. L'archivage est annulé.").arg(niveau));
                if (!i.exists()) {
                    if (!QDir().mkdir(chemin)) return echec(QStringLiteral("i#") + MessageErreurArchivage(310));
                    // cleanPath removes the final separator of lRepertoire, which the walked path
                    // does not have; without it the two would never match and the folder would
                    // stay behind after a failure.
                    if (chemin == QDir::cleanPath(lRepertoire)) dossierCree = true;
                }
            }
        }
        // What a run stopped before its end left is not part of this one (links of those names
        // removed, never followed).
        retireRestesArchivage(lRepertoire, nomZip());
        if (!QDir().mkdir(lEncours)) return echec(QStringLiteral("i#") + MessageErreurArchivage(310));

        if (!hote.DoProgress(kTitreProgression, QStringLiteral("Archivages complémentaires"))) return echec({});
        Descripteur editions;
        // Runs while the company is still open, before the reservation and the closing below. The
        // files land in the staging folder and their names in editions.
        session::ArchiveEditionsLegales(
            win::cheminWindows(lEncours) + QLatin1Char('\\'), d.type, vb::Variant(d.debut), vb::Variant(d.fin), editions);

        if (!hote.DoProgress(kTitreProgression, QStringLiteral("Fermeture du dossier"))) return echec({});
        // Lives until the end of the try block, so the reservation also covers the reopening and
        // the writing of the session row.
        Exclusivite exclusivite;
        if (!exclusivite.prise()) return echec(MessageFichiersVerrouilles);
        company::ResultatZip resultat;
        // Declared outside the block because the session row, written after the reopening, needs
        // the same text.
        QString contenu;
        {
            // Closed, the company's files are whole and its engine's working files gone.
            SocieteFermee fermee;
            QList<FichierArchive> fichiers;
            QList<company::FichierZip> aZipper;
            // The company's folder, and the code used by nomZip below, are read after the closing,
            // so FermeDossier must leave the company's record filled in.
            const QString lSociete = win::cheminLinux(core::dossier().RepDossier);
            // Takes the files lying directly in the folder, in name order. Sub-folders, hidden
            // files and links are not archived.
            for (const QFileInfo& f : QDir(lSociete).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
                if (f.isSymLink() || !f.isFile()) continue;
                aZipper.append({ f.absoluteFilePath(), f.fileName() });
                fichiers.append({ f.fileName(), static_cast<double>(session::TailleKo(f.size())), f.lastModified() });
            }
            // These are read from the staging folder but stored in the zip under their plain
            // names, next to the company's own files.
            for (const FichierArchive& f : editions.fichiers) {
                aZipper.append({ QDir(lEncours).filePath(f.nom), f.nom });
                fichiers.append(f);
            }
            contenu = TexteDescripteurArchive(
                date, d.libelle, vb::Variant(d.debut), vb::Variant(d.fin), fichiers, motDePasse);
            {
                qorxml::Document doc;
                doc.LoadXml(contenu);
                doc.Save(QDir(lEncours).filePath(QStringLiteral("Archive.xml")));
            }
            // Added after the descriptor is built, so Archive.xml is in the zip but does not list
            // itself.
            aZipper.append({ QDir(lEncours).filePath(QStringLiteral("Archive.xml")), QStringLiteral("Archive.xml") });
            // The last point where the user can stop the run without losing work: the compression
            // below does not ask again.
            if (!hote.DoProgress(kTitreProgression, QStringLiteral("Compression des fichiers"))) return echec({});
            // The callback passes the percentage on and returns true each time, so a stop asked by
            // the user does not reach the compression.
            resultat = company::EcritArchiveZipChiffree(aZipper, repertoire + nomZip(), motDePasse,
                [&hote](const QString&, int pourcentage) {
                    hote.AvanceCompression(pourcentage);
                    return true;
                });
        }
        // Once the archive is whole, a stop asked meanwhile no longer undoes it.
        if (resultat.ok()) hote.DoProgress(kTitreProgression, QStringLiteral("Réouverture du dossier"));
        // Tested after the inner block, so the company is open again before the message box waits
        // for the user.
        if (!resultat.ok()) return echec(QStringLiteral("i#") + MessageErreurArchivage(resultat.code));
        QDir(lEncours).removeRecursively();
        hote.FinProgress();
        // An error raised by ecritSession would otherwise make echec end the progress a second
        // time.
        progressionOuverte = false;

        // Comes last because it needs the company's database open and must not announce an archive
        // before the zip is complete.
        ecritSession(d, dossier, repertoire, date, contenu);
        core::AfficheStatut(QString());
        return true;
    } catch (const vb::Erreur& e) {
        const int n = e.numero();
        // Jet's 3026 and VB's 61 both report a full disk. VB's 70, permission denied, is shown
        // below as locked files. By now the company is open again and the reservation released, as
        // the objects holding them were destroyed on the way here.
        if (n == 3026 || n == 61)
            return echec(QStringLiteral("iL'espace disque est insuffisant. L'archivage est annulé."));
        if (n == 70) return echec(MessageFichiersVerrouilles);
        // Cleans up without a message, as the box below shows the error's own description under
        // another title.
        echec({});
        core::MsgBoite(QStringLiteral("!#") + e.description(), core::programme().TitreApplication + QStringLiteral(" (Archivage)"));
        return false;
    }
}

namespace {

    // The class names are those used in kXsl, and the pictures are the files
    // EcritHistoriqueArchives writes to the same folder. Renaming one side breaks the page's look
    // without any error.
    const char* const kCss = R"(body { font-family: Verdana; margin: 0px; }
.titretableau { width: 100%; border: 0px; padding: 0px; background-image: url(Rapport_Degrade.bmp); }
.titrecontour { line-height: 1; background-color: #A0B0FF; font-family: Verdana, Arial, Helvetica; font-size: 10pt; padding: 4px; }
.titrenom { line-height: 2.5; text-align: center; background-image: url(Rapport_Titre.bmp); background-color: #FFFFFF; font-family: Verdana; font-size: 16px; font-weight: bold; color: #000078; }
.CelluleEntete { font-family: Verdana; font-size: 10px; font-weight: bold; color: #FFFFFF; background-image: url(Rapport_Bandeau.bmp); }
.CelluleNormal { font-family: Verdana; font-size: 9px; color: #000078; background-color: #E0F0FF; }
)";

    // Headings come from the column names in the XML, which are the aliases of the SQL query, and
    // cells follow in the same order; a new column in the query needs no change here. Keep this
    // text in plain ASCII: it declares ISO-8859-1 but is written byte for byte from the source.
    const char* const kXsl = R"(<?xml version="1.0" encoding="ISO-8859-1"?>
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
<xsl:output method="html" encoding="UTF-8"/>
<xsl:template match="/">
<html><head><title>Historique des archivages</title><link rel="stylesheet" type="text/css" href="HistoArchi.css"/></head>
<body>
<table class="titretableau" cellspacing="0" cellpadding="0">
<tr><td class="titrecontour">&#160;</td></tr>
<tr><td class="titrenom">Historique des archivages</td></tr>
<tr><td class="titrecontour">&#160;</td></tr>
</table>
<table><tr><td>&#160;</td></tr></table>
<table width="100%" cellspacing="1">
<tr><xsl:for-each select="*/COLUMNS/COLUMN"><th class="CelluleEntete"><xsl:value-of select="@NAME"/></th></xsl:for-each></tr>
<xsl:for-each select="*/DATA/ROWS/ROW"><tr><xsl:for-each select="C"><td class="CelluleNormal"><xsl:value-of select="."/></td></xsl:for-each></tr></xsl:for-each>
</table>
</body></html>
</xsl:template>
</xsl:stylesheet>
)";

    // A picture of our own: a 24-bit BMP, `largeur` x `hauteur`, a vertical blend from one colour
    // to the other.
    QByteArray degrade(int largeur, int hauteur, quint32 haut, quint32 bas)
    {
        // A BMP row is padded to a multiple of 4 bytes: 5 pixels take 15 bytes and become 16, 8
        // pixels take 24 and stay.
        const int ligne = (largeur * 3 + 3) & ~3;
        const int taille = 54 + ligne * hauteur;
        QByteArray b(taille, '\0');
        // Writes the lowest n bytes of v, the low byte first, as BMP headers require.
        auto mot = [&](int pos, quint32 v, int n) {
            for (int i = 0; i < n; ++i) b[pos + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        b[0] = 'B';
        b[1] = 'M';
        mot(2, static_cast<quint32>(taille), 4);
        // The pixels start after the 14-byte file header and the 40-byte information header.
        // Fields not written here stay 0, which for the compression field means none.
        mot(10, 54, 4);
        mot(14, 40, 4);
        mot(18, static_cast<quint32>(largeur), 4);
        mot(22, static_cast<quint32>(hauteur), 4);
        mot(26, 1, 2);
        mot(28, 24, 2);
        mot(34, static_cast<quint32>(ligne * hauteur), 4);
        // The last row stored is the top of the picture: there t is 0 and the colour is haut,
        // while at y = 0 it is 1 and the colour is bas. A height of 1 takes haut and avoids
        // dividing by zero.
        for (int y = 0; y < hauteur; ++y) {
            // Rows run bottom up.
            const double t = hauteur > 1 ? double(hauteur - 1 - y) / (hauteur - 1) : 0;
            auto canal = [&](int decalage) {
                // With 255 at the top and 200 at the bottom, halfway gives 227.5, cut to 227.
                const int a = (haut >> decalage) & 0xFF, z = (bas >> decalage) & 0xFF;
                // The blend lands in 0-255, past what a (signed) char holds: it goes through an int,
                // whose low byte is the channel.
                return static_cast<char>(static_cast<int>(a + (z - a) * t));
            };
            for (int x = 0; x < largeur; ++x) {
                const int p = 54 + y * ligne + x * 3;
                // Pixels are stored blue, green, red, while the colours are given as 0xRRGGBB; the
                // low byte therefore goes first.
                b[p] = canal(0);
                b[p + 1] = canal(8);
                b[p + 2] = canal(16);
            }
        }
        return b;
    }

    // A short write counts as a failure, just like a file that cannot be opened.
    bool ecritOctets(const QString& chemin, const QByteArray& octets)
    {
        QFile f(chemin);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(octets) == octets.size();
    }

} // namespace

// Writes the history as an HTML page with its style sheet and pictures into the given folder and
// returns the page's path. With no rows it tells the user and returns "" without writing a file. A
// style sheet or picture that cannot be written raises an error.
QString EcritHistoriqueArchives(const QString& dossier)
{
    CreeTablesArchive();
    // The name comes from the current workstation's entry in the settings, so the same value
    // appears on each line of the report, whichever workstation made the archive.
    const QString poste = core::LitIni(QStringLiteral("Réseau"), core::programme().NumPoste).trimmed();
    // The workstation's name is a parameter: whatever it holds stays a value.
    dao::QueryDef q = core::base().DbDossier.CreateQueryDef(QString(),
        QStringLiteral("PARAMETERS NomPoste Text(255); "
                       "SELECT FORMAT(A.DATEARCHIVE, 'DD-MM-YYYY') AS [Date archive], A.DOSSIER as Dossier, "
                       "A.SESSION as Session, FORMAT(A.DEBPER, 'DD-MM-YYYY') & '/' & FORMAT(A.FINPER, 'DD-MM-YYYY') "
                       "AS [Période], IIF(A.TYPE='M', 'Mensuel', IIF(A.TYPE='E', 'Exercice', 'Annuel')) as Type, "
                       "IIF(A.Realise, 'Réalisé', 'Refusé') AS Etat, A.CHEMIN AS Chemin, [NomPoste] AS Poste "
                       "FROM SysArchiveL A ORDER BY FINPER"));
    q.setParameter(QStringLiteral("NomPoste"), vb::Variant(poste));
    dao::Recordset rs = q.OpenRecordset(dao::dbOpenSnapshot);
    if (rs.Eof()) {
        rs.Close();
        core::MsgBoite(MessageAucunHistorique);
        return {};
    }
    qorxml::Document doc = print::DocumentXMLRecordset(rs);
    rs.Close();
    const QDir d(dossier);
    doc.Save(d.filePath(QStringLiteral("HistoArchi.xml")));
    const bool ok = ecritOctets(d.filePath(QStringLiteral("HistoArchi.xsl")), QByteArray(kXsl))
        && ecritOctets(d.filePath(QStringLiteral("HistoArchi.css")), QByteArray(kCss))
        && ecritOctets(d.filePath(QStringLiteral("Rapport_Bandeau.bmp")), degrade(8, 24, 0x3050C8, 0x101060))
        && ecritOctets(d.filePath(QStringLiteral("Rapport_Titre.bmp")), degrade(8, 40, 0xFFFFFF, 0xC8D8FF))
        && ecritOctets(d.filePath(QStringLiteral("Rapport_Degrade.bmp")), degrade(8, 64, 0xA0B0FF, 0xFFFFFF));
    if (!ok)
        vb::leveErreur(
            vb::ErrAccesFichier, QStringLiteral("Le rapport ne peut pas être écrit dans ") + dossier);
    const QString html = d.filePath(QStringLiteral("HistoArchi.html"));
    // Works from the two files just saved, so it has to come last. The page refers to its style
    // sheet by bare name and must stay in this folder to keep its look.
    qorxml::QorXSLTransform(d.filePath(QStringLiteral("HistoArchi.xml")), d.filePath(QStringLiteral("HistoArchi.xsl")), html);
    return html;
}

namespace {

    // Reads a field as trimmed text, with Null as "", the reverse of what texte does when writing;
    // CStr does not accept Null.
    QString champ(dao::Recordset& rs, const QString& nom)
    {
        const vb::Variant v = rs(nom).Value();
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
    }

    // The realised rows of the accounting whose session is not known here, in creation order.
    template <typename F> void pourChaqueSessionEnAttente(dao::Database& compta, F&& f)
    {
        const QString nom = NomDossierArchive();
        // The handler also catches errors raised inside f. The walk then ends early, and what f
        // gathered until that point stays with the caller.
        try {
            dao::Recordset rs = compta.OpenRecordset(
                QStringLiteral("SELECT * FROM SysArchiveL WHERE Realise <> 0 ORDER BY Compteur"), dao::dbOpenSnapshot);
            while (!rs.Eof()) {
                if (!SessionArchiveConnue(nom, champ(rs, QStringLiteral("Session")))) f(rs);
                rs.MoveNext();
            }
            rs.Close();
        } catch (const vb::Erreur&) {
            // An accounting table that cannot be read holds nothing pending.
        }
    }

    // Reads one field of the archive header, "" when it is Null or cannot be read. The field name
    // goes into the SQL as it is, so pass fixed names, not data.
    QString entete(dao::Database& db, const QString& nom)
    {
        try {
            const vb::Variant v = db.OpenRecordset(QStringLiteral("SELECT TOP 1 ") + nom + QStringLiteral(" FROM SysArchiveE"),
                                        dao::dbOpenSnapshot)(nom)
                                      .Value();
            return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
        } catch (const vb::Erreur&) {
            return {};
        }
    }

} // namespace

QString SessionsEnAttente(dao::Database& compta)
{
    QStringList l;
    pourChaqueSessionEnAttente(compta, [&](dao::Recordset& rs) { l << champ(rs, QStringLiteral("Session")); });
    return l.join(QLatin1Char(';'));
}

// Notes here that the user declined the accounting's pending sessions: one row each, with Realise
// false and the question that was asked.
void EnregistreRefusArchivage(dao::Database& compta, const QString& question)
{
    CreeTablesArchive();
    const QString dossier = entete(compta, QStringLiteral("Dossier"));
    QString racine = entete(compta, QStringLiteral("Chemin"));
    // The accounting's own unit comes first; this company's is used when the accounting records
    // none.
    if (racine.isEmpty()) racine = CheminArchive();
    if (!racine.endsWith(QLatin1Char('\\'))) racine += QLatin1Char('\\');
    racine += nomParentDonnees() + QStringLiteral("\\ARCHIVES");
    struct Refus
    {
        QString session, libelle, type;
        vb::Variant debut, fin;
    };
    // Collected before any row is added, because deciding what is pending reads the same
    // SysArchiveL table that is filled below.
    QList<Refus> refus;
    pourChaqueSessionEnAttente(compta, [&](dao::Recordset& rs) {
        refus.append({ champ(rs, QStringLiteral("Session")), champ(rs, QStringLiteral("LibelPeriode")),
            champ(rs, QStringLiteral("Type")), rs(QStringLiteral("DebPer")).Value(), rs(QStringLiteral("FinPer")).Value() });
    });
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SysArchiveL"), dao::dbOpenDynaset);
    for (const Refus& r : refus) {
        rs.AddNew();
        texte(rs, QStringLiteral("Dossier"), dossier);
        texte(rs, QStringLiteral("Session"), r.session);
        texte(rs, QStringLiteral("LibelPeriode"), r.libelle);
        texte(rs, QStringLiteral("Type"), r.type);
        rs(QStringLiteral("DebPer")).setValue(r.debut);
        rs(QStringLiteral("FinPer")).setValue(r.fin);
        // The folder the archive would have had, in the same layout as RepertoireArchiveSession.
        // Nothing is created on disk.
        texte(rs, QStringLiteral("Chemin"),
            QString(racine + QLatin1Char('\\') + dossier + QLatin1Char('\\') + r.session + QLatin1Char('\\') + nomDonnees()
                + QLatin1Char('\\') + code() + QLatin1Char('\\'))
                .left(255));
        rs(QStringLiteral("DateArchive")).setValue(vb::Variant(vb::depuisQDateTime(QDateTime::currentDateTime())));
        texte(rs, QStringLiteral("PostePhysiq"), core::programme().NumPoste.left(2));
        texte(rs, QStringLiteral("UtilDroit"), session::session().UtilisateurCourant.left(8));
        // Keeps the row out of the queries on the last archive, which ask for Realise, while
        // SessionArchiveConnue still counts it.
        rs(QStringLiteral("Realise")).setValue(vb::Variant(false));
        texte(rs, QStringLiteral("Avertissement"), question.left(255));
        rs.Update();
    }
    rs.Close();
}

// Returns 1 when a new archive was made, 2 when the user refused, and 3 when it was put off or the
// wizard ended without a new archive.
int ProposeArchivage(const QString& cheminCompta, const QString& question, dao::Database* compta)
{
    CreeTablesArchive();
    const QString q = question.isEmpty()
        ? QStringLiteral("?#Voulez-vous réaliser un archivage de vos données en relation avec les archives réalisées en "
                         "comptabilité ?")
        : question;
    const int bouton = core::MsgBoite(q, TitreArchive(), QStringLiteral("+&Oui;&Non;-&Plus tard"));
    if (bouton == 1) {
        // The wizard gives no result back, so success is read from a change in the last archived
        // session. This relies on the window being finished when the call returns.
        const QString avant = DerniereSessionArchivee();
        session::OuvreFenetreParNom(QStringLiteral("LanceArchivage"), { cheminCompta });
        return DerniereSessionArchivee() != avant ? 1 : 3;
    }
    if (bouton == 2) {
        // Without the accounting's database there is no list of sessions to record, and the
        // refusal leaves no trace.
        if (compta) EnregistreRefusArchivage(*compta, q);
        return 2;
    }
    return 3;
}

// Returns 0 when there is nothing to ask, 1 when an archive was made and 2 when the user refused
// or put it off: the 3 of ProposeArchivage is folded into 2.
int VerifieSessionsComptabilite(const QString& cheminCompta)
{
    CreeTablesArchive();
    if (cheminCompta.trimmed().isEmpty()) return 0;
    core::SablierEcran sablier;
    dao::Database compta;
    try {
        compta = dao::DBEngine().OpenDatabase(win::cheminLinux(cheminCompta.trimmed()));
    } catch (const vb::Erreur&) {
        // An accounting file that cannot be opened counts as having nothing pending, so the caller
        // is not held up by it.
        return 0;
    }
    int resultat = 0;
    if (!SessionsEnAttente(compta).isEmpty())
        resultat = ProposeArchivage(cheminCompta,
                       QStringLiteral("?#Une ou plusieurs sessions d'archivage existent dans le logiciel de comptabilité lié "
                                      "à votre dossier, souhaitez vous réaliser un archivage de vos données "
                                      "correspondantes ?"),
                       &compta)
                == 1
            ? 1
            : 2;
    // Closed only now because ProposeArchivage may still read the pending sessions from it to
    // record a refusal.
    compta.Close();
    return resultat;
}

// To be called before the first archiving; until then the default behind archivageLegal() answers.
void installeMoteurArchivage()
{
    installeArchivageLegal(moteur());
}

// Clears what interrupted runs left behind and returns the number of marks taken over, including
// those without a usable path line.
int RepriseArchivages(const QString& dossierDonnees)
{
    int n = 0;
    const QDir donnees(win::cheminLinux(dossierDonnees));
    for (const QString& nom :
        donnees.entryList({ QStringLiteral("*.archivage.encours") }, QDir::Files | QDir::Hidden)) {
        // "ABC.archivage.encours" gives ABC, hence "ARCH_ABC.zip" below and its two kinds of
        // leftovers.
        const QString codeSociete = nom.left(nom.indexOf(u'.'));
        const std::optional<win::MarqueTravail> marque
            = win::MarqueTravail::prend(donnees.filePath(nom), false);
        // A mark that cannot be taken is passed over, and the files it points to are left
        // untouched.
        if (!marque) continue;
        // Reading stops at 4096 bytes, which bounds the work if the file holds something else. The
        // lines end as CreeArchivePeriode wrote them.
        for (const QString& ligne :
            codepage::fromCp1252(marque->lit().left(4096)).split(QStringLiteral("\r\n"))) {
            if (!ligne.startsWith(kCleDossierArchive)) continue;
            const QString lRepertoire = win::cheminLinux(ligne.mid(kCleDossierArchive.size()));
            const QString nomArchive = QStringLiteral("ARCH_") + codeSociete + QStringLiteral(".zip");
            retireRestesArchivage(lRepertoire, nomArchive);
            // The session's folder the run made stays only when it holds something.
            QDir().rmdir(lRepertoire);
        }
        ++n;
    }
    return n;
}

} // namespace closing
