/*
 * Stores finished editions in a database file with three tables: the format and program that wrote
 * it, the parameter sets, and the editions with their recorded pages. An edition points to its set
 * through NumeroParam and several may share one, so storing first looks for an identical set and
 * deleting drops a set only when no edition uses it. VerifieBibliotheque reduces a library to one
 * state, which archiving and restoring judge differently: an empty library may be filled but not
 * restored from. Engine errors are caught here and become a message or a state, never an exception
 * for the caller.
 */
#include "print/bibliotheque.h"

#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "platform/dao/dao.h"
#include "platform/dao/fichier.h"
#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "platform/vb/dates.h"
#include "platform/win/chemins.h"
#include "print/modele.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace print {

namespace {
    const QString TitreArchivage = QStringLiteral("Archivage d'édition(s)");
    const QString TitreRestauration = QStringLiteral("Restauration d'édition(s)");
    // The section name earlier versions read the settings from.
    const QString AncienneSectionSvg = QStringLiteral("SvgEdition ");
    // A library is a database of the data engine: beyond this size it is not one of ours.
    constexpr qint64 TailleMaxBibliotheque = 2LL * 1024 * 1024 * 1024;

    // These names are also written out inside SQL texts further down, so a table renamed here must
    // be renamed there too.
    const QString InitEdt = QStringLiteral("InitEdt");
    const QString ParamEdt = QStringLiteral("ParamEdt");
    const QString Editions = QStringLiteral("Editions");

    void erreurInattendue(const vb::Erreur& e)
    {
        core::MsgBoite(QStringLiteral("!#Problème durant l'archivage/restauration (") + e.description() + QLatin1Char(')'),
            QStringLiteral("Archivage/restauration d'édition(s)"));
    }

    // Max over an empty table gives Null, which becomes 0, so the first row receives number 1.
    // Callers add 1 to the result, and the answer holds only while no one else can write to the
    // table.
    int maximum(dao::Database& db, const QString& table)
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Max(Numero) AS M FROM ") + table);
        const vb::Variant v = rs(QStringLiteral("M")).Value();
        rs.Close();
        return v.isNull() ? 0 : static_cast<int>(vb::CDbl(v));
    }

    long compteLignes(dao::Database& db, const QString& table)
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) AS N FROM ") + table);
        const long n = static_cast<long>(vb::CDbl(rs(QStringLiteral("N")).Value()));
        rs.Close();
        return n;
    }

    // A long binary no longer than the limit; false when it is longer.
    bool octetsBornes(dao::Recordset& rs, const QString& champ, qsizetype limite, QByteArray& octets)
    {
        // The field's size is read before its value, so a binary over the limit is refused without
        // being brought into memory. On refusal octets keeps its former content, and the caller
        // must act on the result.
        dao::Field f = rs(champ);
        const qint64 taille = f.FieldSize();
        if (taille < 0 || taille > limite) return false;
        octets = f.Value().octetsBrut();
        return true;
    }

    // Reads the current row, so the caller tests Eof first. The recorded pages are not touched,
    // which lets the list query leave that column out.
    EditionArchivee litEdition(dao::Recordset& rs)
    {
        const auto texte = [&rs](const char* c) { return vb::CStr(rs(QString::fromLatin1(c)).Value()); };
        EditionArchivee e;
        e.numero = static_cast<int>(vb::CDbl(rs(QStringLiteral("Numero")).Value()));
        e.titre = texte("Titre");
        const vb::Variant d = rs(QStringLiteral("Date")).Value();
        // A date is stored as a number of days, the fraction being the time: 2.5 is noon on 1
        // January 1900. A Null leaves the date invalid and does not turn it into day 0.
        if (!d.isNull()) e.date = vb::versQDateTime(vb::DateVB(vb::CDbl(d)));
        e.nomParam = texte("NomParam");
        e.numeroParam = static_cast<int>(vb::CDbl(rs(QStringLiteral("NumeroParam")).Value()));
        e.imprDriver = texte("ImprDriver");
        e.imprNom = texte("ImprNom");
        e.imprPort = texte("ImprPort");
        return e;
    }
} // namespace

// The same description creates new libraries and judges existing ones in VerifieBibliotheque. A
// table or field added here would therefore make every library already written without it count as
// damaged.
core::schema::Base StructureBibliotheque()
{
    using namespace core::schema;
    Base b;
    b.fichier = NomBibliotheque;
    // An archive is one long binary of tens of megabytes: in pages of 64 KB it takes a sixteenth
    // of the pages, each written and chained once.
    b.optionsCreation = dao::dbPages64Ko;
    Table init(InitEdt, QStringLiteral("print"));
    init.champs = { texte(QStringLiteral("Version"), 10).videPermis(), texte(QStringLiteral("Logiciel"), 50).videPermis() };
    Table param(ParamEdt, QStringLiteral("print"));
    param.champs = { texte(QStringLiteral("TypParam"), 50).videPermis(), champ(QStringLiteral("NumParam"), dao::dbLong),
        texte(QStringLiteral("NomParam"), 50).videPermis(), texte(QStringLiteral("Version"), 10).videPermis(),
        champ(QStringLiteral("Data"), dao::dbLongBinary), champ(QStringLiteral("Numero"), dao::dbLong) };
    // TypParam and NumParam do not identify a row: once a parameter set has been modified, its old
    // and new contents stand side by side under the same pair. Numero is what tells them apart and
    // what the editions refer to.
    param.index = { indexSur(QStringLiteral("TypNum"), QStringLiteral("TypParam;NumParam")),
        indexSur(QStringLiteral("Numero"), QStringLiteral("Numero"), true, true) };
    Table editions(Editions, QStringLiteral("print"));
    editions.champs = { champ(QStringLiteral("Numero"), dao::dbLong), texte(QStringLiteral("Titre"), 255).videPermis(),
        champ(QStringLiteral("Date"), dao::dbDate), texte(QStringLiteral("NomParam"), 50).videPermis(),
        champ(QStringLiteral("NumeroParam"), dao::dbLong), texte(QStringLiteral("ImprDriver"), 255).videPermis(),
        texte(QStringLiteral("ImprNom"), 255).videPermis(), texte(QStringLiteral("ImprPort"), 255).videPermis(),
        champ(QStringLiteral("Fichier"), dao::dbLongBinary) };
    // NumeroParam holds a ParamEdt.Numero. The functions below maintain that link themselves, when
    // they store an edition and when they delete one.
    editions.index = { indexSur(QStringLiteral("Numero"), QStringLiteral("Numero"), true, true),
        indexSur(QStringLiteral("NumeroParam"), QStringLiteral("NumeroParam")),
        indexSur(QStringLiteral("NomParamDate"), QStringLiteral("NomParam;Date")) };
    b.tables = { init, param, editions };
    return b;
}

QString LitReglageBibliotheque(const QString& cle)
{
    // The current section wins. A value found only under the old name is moved on its first
    // reading, so later readings stop here.
    const QString valeur = core::LitIniAux(SectionSvgEdition, cle);
    if (!valeur.isEmpty()) return valeur;
    const QString ancienne = core::LitIniAux(AncienneSectionSvg, cle);
    if (!ancienne.isEmpty()) {
        // The value is written in its new place before the old one is emptied, so an interruption
        // between the two cannot lose it.
        core::EcritIniAux(SectionSvgEdition, cle, vb::Variant(ancienne));
        core::EcritIniAux(AncienneSectionSvg, cle, vb::Variant(QString()));
    }
    return ancienne;
}

void EcritReglageBibliotheque(const QString& cle, const QString& valeur)
{
    core::EcritIniAux(SectionSvgEdition, cle, vb::Variant(valeur));
}

bool ExtensionFae(const QString& chemin)
{
    // The file name is isolated first because Qt on Linux does not take a backslash as a
    // separator. Case is ignored: "X.FAE" passes, "x.fae.bak" does not.
    return QFileInfo(win::nomDuFichier(chemin)).suffix().compare(ExtensionBibliotheque, Qt::CaseInsensitive) == 0;
}

bool RedemandeBibliotheque()
{
    // Any answer other than 1 counts as giving up and ends the caller's loop.
    return core::MsgBoite(QStringLiteral("!#La bibliothèque d'archivage/restauration d'édition(s)@doit être de type Fae "
                                         "! Renouveler la sélection ?"),
               QStringLiteral("Sélection bibliothèque d'archivage/restauration d'édition(s)"),
               QStringLiteral("+&Oui;-&Non"))
        == 1;
}

EtatBibliotheque VerifieBibliotheque(const QString& chemin, QString* detail)
{
    const QFileInfo info(win::cheminLinux(chemin));
    // A missing or oversized file is dismissed before the data engine opens it, with detail left
    // as it was.
    if (!info.isFile() || info.size() > TailleMaxBibliotheque) return EtatBibliotheque::Endommagee;
    try {
        dao::Database db = core::OuvreBase(chemin, false, true);
        const QList<core::schema::Ecart> ecarts = core::schema::CompareStructure(db, StructureBibliotheque());
        // Only differences that would break the reads count: a missing table, or a missing or
        // different field. Any other kind is passed over, and the first that counts ends the
        // check. detail then names it, as "Editions.Titre" for a field.
        for (const core::schema::Ecart& e : ecarts) {
            if (e.genre != core::schema::Ecart::TableManquante && e.genre != core::schema::Ecart::ChampManquant
                && e.genre != core::schema::Ecart::ChampDifferent)
                continue;
            if (detail) *detail = e.table + (e.objet.isEmpty() ? QString() : QLatin1Char('.') + e.objet);
            db.Close();
            return EtatBibliotheque::Endommagee;
        }
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Version, Logiciel FROM InitEdt"));
        if (rs.Eof()) {
            rs.Close();
            db.Close();
            return EtatBibliotheque::SansInit;
        }
        const QString version = vb::CStr(rs(QStringLiteral("Version")).Value());
        const QString logiciel = vb::CStr(rs(QStringLiteral("Logiciel")).Value());
        rs.Close();
        EtatBibliotheque etat = EtatBibliotheque::Ok;
        // The order matters, as only the first mismatch is reported. Version and program come
        // before the counts, so SansEdition and SansParam also tell that both are right;
        // AccepteArchives relies on this when it lets those two through.
        if (version != VersionBibliotheque)
            etat = EtatBibliotheque::Version;
        else if (logiciel != LogicielBibliotheque)
            etat = EtatBibliotheque::Logiciel;
        else if (compteLignes(db, Editions) == 0)
            etat = EtatBibliotheque::SansEdition;
        else if (compteLignes(db, ParamEdt) == 0)
            etat = EtatBibliotheque::SansParam;
        db.Close();
        return etat;
    } catch (const vb::Erreur& e) {
        // An engine error at any point, on opening as on reading, gives Endommagee, with its text
        // in detail for the message.
        if (detail) *detail = e.description();
        return EtatBibliotheque::Endommagee;
    }
}

QString MessageRestauration(EtatBibliotheque etat, const QString& detail)
{
    switch (etat) {
    case EtatBibliotheque::Ok:
        return {};
    case EtatBibliotheque::Endommagee:
        // Only this message shows the detail, since this is the state that VerifieBibliotheque
        // gives one for.
        return QStringLiteral("!#La bibliothèque sélectionnée est endommagée ou n'est pas une bibliothèque d'éditions@"
                              "archivées : elle ne peut être lue.")
            + (detail.isEmpty() ? QString() : QStringLiteral("@@(") + detail + QLatin1Char(')'));
    case EtatBibliotheque::SansInit:
        return QStringLiteral("!#Les informations d'initialisation sont absentes@la restauration d'édition est impossible !");
    case EtatBibliotheque::Version:
        return QStringLiteral("!#La version des éditions archivées n'est pas compatible@avec la version en cours du "
                              "logiciel !@Impossible d'effectuer la restauration.");
    case EtatBibliotheque::Logiciel:
        return QStringLiteral("!#Ces éditions n'ont pas été archivées par ce logiciel !@Impossible d'effectuer la "
                              "restauration.");
    case EtatBibliotheque::SansEdition:
        return QStringLiteral("!#La bibliothèque sélectionnée ne comprend pas@d'édition à restaurer !");
    case EtatBibliotheque::SansParam:
        return QStringLiteral("!#La bibliothèque sélectionnée ne comprend pas@les informations relatives aux "
                              "paramétrages des éditions@à restaurer !@Impossible d'effectuer la restauration.");
    }
    return {};
}

bool AccepteArchives(const QString& chemin)
{
    // A library that does not exist yet is accepted, because ArchiveDansBibliotheque creates it.
    if (!QFile::exists(win::cheminLinux(chemin))) return true;
    QString detail;
    const EtatBibliotheque etat = VerifieBibliotheque(chemin, &detail);
    if (etat == EtatBibliotheque::Endommagee) {
        core::MsgBoite(MessageRestauration(etat, detail), TitreArchivage);
        return false;
    }
    if (etat == EtatBibliotheque::Version) {
        core::MsgBoite(QStringLiteral("!#La bibliothèque d'archivage des éditions comprend des versions@ de "
                                      "paramétrages non compatibles !@Impossible d'effectuer l'archivage."),
            TitreArchivage);
        return false;
    }
    if (etat == EtatBibliotheque::Logiciel) {
        core::MsgBoite(QStringLiteral("!#La bibliothèque d'archivage des éditions comprend déjà des@archives "
                                      "d'un autre logiciel !@Impossible d'effectuer l'archivage."),
            TitreArchivage);
        return false;
    }
    // SansInit, SansEdition and SansParam are accepted along with Ok. The first is completed by
    // the next archive, which writes the missing row; the others describe a library that is new or
    // has been emptied.
    return true;
}

namespace {
    // The library opened alone in a workspace of its own, waiting as any opening does while
    // another workstation holds it. Alone, the file keeps its rollback journal: the pages an
    // archive adds at its end are written once, where a shared write-ahead log writes them twice.
    dao::Database ouvreSeule(dao::Workspace& espace, const QString& chemin)
    {
        // The starting instant is handed to AttenteVerrou on each failure, so the wait is measured
        // from the first attempt and not from the latest.
        double debut = core::InstantAttente();
        // The pause doubles up to a ceiling: 10, 20, 40, 80, 160, then 250 each time. A short lock
        // is passed quickly and a long one does not keep the file under constant attempts.
        for (int pause = 10;; pause = std::min(2 * pause, 250)) {
            try {
                return espace.OpenDatabase(chemin, true);
            } catch (const vb::Erreur& e) {
                // Only a lock is worth waiting for. Any other error, or a refusal to wait longer,
                // is thrown on to the caller.
                if (!core::EstErreurVerrou(e.numero()) || !core::AttenteVerrou(debut, e.description())) throw;
            }
            core::PauseAttente(pause);
        }
    }

    // The parameter set's number in the library: the one already there (the same type, number
    // and content is the same set), or a new row.
    int numeroParametrage(dao::Database& db, const ParametrageArchive& parametrage)
    {
        dao::Recordset param = db.OpenRecordset(ParamEdt, dao::dbOpenTable);
        for (; !param.Eof(); param.MoveNext()) {
            // The content is compared last, so the long binary is read only for rows whose type
            // and number already match. Name and version are not compared: a set that was merely
            // renamed reuses the existing row, which keeps its first name.
            if (vb::CStr(param(QStringLiteral("TypParam")).Value()) == parametrage.type
                && static_cast<int>(vb::CDbl(param(QStringLiteral("NumParam")).Value())) == parametrage.numero
                && param(QStringLiteral("Data")).Value().octetsBrut() == parametrage.donnees) {
                const int numero = static_cast<int>(vb::CDbl(param(QStringLiteral("Numero")).Value()));
                param.Close();
                return numero;
            }
        }
        // With rows 1, 2 and 5 the new number is 6, and gaps are not filled. If 5 is deleted
        // first, the new number is 3, so a number identifies a row only as long as that row
        // exists. The library is open for this workstation alone, so no other can take the same
        // number meanwhile.
        const int numero = maximum(db, ParamEdt) + 1;
        param.AddNew();
        param(QStringLiteral("TypParam")) = vb::Variant(parametrage.type);
        param(QStringLiteral("NumParam")) = vb::Variant(parametrage.numero);
        param(QStringLiteral("NomParam")) = vb::Variant(parametrage.nom);
        param(QStringLiteral("Version")) = vb::Variant(parametrage.version);
        param(QStringLiteral("Data")) = vb::Variant(parametrage.donnees);
        param(QStringLiteral("Numero")) = vb::Variant(numero);
        param.Update();
        param.Close();
        return numero;
    }
} // namespace

int ArchiveDansBibliotheque(const QString& chemin, const ParametrageArchive& parametrage,
    const EditionArchivee& edition, const QString& fichierPages)
{
    // The page file goes from the disk into its row in pieces (tens of megabytes for a ledger):
    // never held in memory whole.
    const QFileInfo pages(win::cheminLinux(fichierPages));
    // An absent, empty or oversized page file is refused before the library is created or opened,
    // so a refusal leaves no new file behind.
    if (!pages.isFile() || pages.size() == 0 || pages.size() > TailleMaxEditionArchivee) {
        core::MsgBoite(QStringLiteral("!#L'édition est vide !@Aucune information n'est à archiver."), TitreArchivage);
        return 0;
    }
    // Both are declared outside the try block so that the handler can still close them.
    dao::Workspace espace;
    dao::Database db;
    try {
        // This must be noted before CreeBase, after which the file exists in every case.
        const bool nouvelle = !QFile::exists(win::cheminLinux(chemin));
        if (nouvelle)
            core::schema::CreeBase(chemin, StructureBibliotheque());
        else if (!AccepteArchives(chemin))
            return 0;
        espace = dao::DBEngine().CreateWorkspace(QStringLiteral("ArchivageEdition"));
        db = ouvreSeule(espace, chemin);
        // The archive whole or not at all: a workstation that dies in the middle leaves the
        // library as it was.
        dao::Transaction transaction(espace);
        if (nouvelle || compteLignes(db, InitEdt) == 0) {
            dao::Recordset init = db.OpenRecordset(InitEdt, dao::dbOpenTable);
            init.AddNew();
            init(QStringLiteral("Version")) = vb::Variant(VersionBibliotheque);
            init(QStringLiteral("Logiciel")) = vb::Variant(LogicielBibliotheque);
            init.Update();
            init.Close();
        }
        // The set's number is needed for the edition's NumeroParam, so the set is found or added
        // first. Both belong to one transaction, and a failed edition leaves no orphan set.
        const int numeroParam = numeroParametrage(db, parametrage);
        const int numero = maximum(db, Editions) + 1;
        dao::Recordset rs = db.OpenRecordset(Editions, dao::dbOpenTable);
        rs.AddNew();
        rs(QStringLiteral("Numero")) = vb::Variant(numero);
        // The cuts at 255 match the column lengths in StructureBibliotheque and must follow them
        // if they change.
        rs(QStringLiteral("Titre")) = vb::Variant(edition.titre.left(255));
        rs(QStringLiteral("Date")) = vb::Variant(vb::Now());
        rs(QStringLiteral("NomParam")) = vb::Variant(parametrage.nom);
        rs(QStringLiteral("NumeroParam")) = vb::Variant(numeroParam);
        rs(QStringLiteral("ImprDriver")) = vb::Variant(edition.imprDriver.left(255));
        rs(QStringLiteral("ImprNom")) = vb::Variant(edition.imprNom.left(255));
        rs(QStringLiteral("ImprPort")) = vb::Variant(edition.imprPort.left(255));
        // The pages are loaded into the row being added, hence between AddNew and Update.
        dao::ChargeFichier(rs(QStringLiteral("Fichier")), pages.absoluteFilePath());
        rs.Update();
        rs.Close();
        // Everything is kept from this call on; an error before it cancels the set, the edition
        // and the InitEdt row together. The database is closed afterwards, and its workspace last.
        transaction.valide();
        db.Close();
        espace.Close();
        return numero;
    } catch (const vb::Erreur& e) {
        // The archive's transaction was rolled back on leaving the block.
        try {
            // Closing may fail in its turn. That second error is dropped so that the user is told
            // the first, and the message comes after the closing so that the library is not held
            // while it is on the screen.
            if (!db.isNothing()) db.Close();
            if (!espace.isNothing()) espace.Close();
        } catch (const vb::Erreur&) {
        }
        erreurInattendue(e);
        return 0;
    }
}

QList<EditionArchivee> EditionsArchivees(const QString& chemin)
{
    // The list is declared outside the try block, so an error midway still returns the rows
    // already read, after the message.
    QList<EditionArchivee> l;
    try {
        dao::Database db = core::OuvreBase(chemin, false, true);
        // The columns are named one by one to leave out Fichier, which would bring in every
        // archive's pages just to show a list. Date is bracketed because it is also a function
        // name in this SQL. Numero settles the order of editions stored at the same instant,
        // latest first.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT Numero, Titre, [Date], NomParam, NumeroParam, ImprDriver, ImprNom, ImprPort FROM "
                           "Editions ORDER BY [Date] DESC, Numero DESC"));
        for (; !rs.Eof(); rs.MoveNext()) l << litEdition(rs);
        rs.Close();
        db.Close();
    } catch (const vb::Erreur& e) {
        erreurInattendue(e);
    }
    return l;
}

bool RestaureDeBibliotheque(const QString& chemin, int numero, const QString& fichierPages,
    ParametrageArchive& parametrage, EditionArchivee& edition)
{
    QString detail;
    // The state is checked here whatever the caller did before, as the library may have changed
    // since or be a different one.
    const EtatBibliotheque etat = VerifieBibliotheque(chemin, &detail);
    if (etat != EtatBibliotheque::Ok) {
        core::MsgBoite(MessageRestauration(etat, detail), TitreRestauration);
        return false;
    }
    try {
        dao::Database db = core::OuvreBase(chemin, false, true);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Editions WHERE Numero = ") + QString::number(numero));
        // The edition may have been deleted by someone else between the display of the list and
        // the choice.
        if (rs.Eof()) {
            rs.Close();
            db.Close();
            core::MsgBoite(QStringLiteral("!#Impossible de restaurer cette édition.@Elle a été supprimée !"), TitreRestauration);
            return false;
        }
        edition = litEdition(rs);
        QByteArray contenu;
        // The result is kept and judged further down, once the parameter set has been looked for
        // and the library closed. No message is therefore shown while the library is open, and a
        // missing set is reported ahead of unusable pages.
        const bool borne = octetsBornes(rs, QStringLiteral("Fichier"), TailleMaxEditionArchivee, contenu);
        rs.Close();
        dao::Recordset p = db.OpenRecordset(
            QStringLiteral("SELECT * FROM ParamEdt WHERE Numero = ") + QString::number(edition.numeroParam));
        const bool trouve = !p.Eof();
        if (trouve) {
            parametrage.type = vb::CStr(p(QStringLiteral("TypParam")).Value());
            parametrage.numero = static_cast<int>(vb::CDbl(p(QStringLiteral("NumParam")).Value()));
            parametrage.nom = vb::CStr(p(QStringLiteral("NomParam")).Value());
            parametrage.version = vb::CStr(p(QStringLiteral("Version")).Value());
            // An oversized model is emptied so that the test below treats it like an absent one.
            if (!octetsBornes(p, QStringLiteral("Data"), TailleMaxModele, parametrage.donnees)) parametrage.donnees.clear();
        }
        p.Close();
        db.Close();
        if (!trouve) {
            core::MsgBoite(QStringLiteral("!#Impossible de retrouver le paramétrage associé@à cette édition !"),
                TitreRestauration);
            return false;
        }
        // The pages and the model are needed together, so either one missing or too large refuses
        // the restoration. edition and parametrage may already be filled at this point, and the
        // caller must not use them after false.
        if (!borne || contenu.isEmpty() || parametrage.donnees.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#L'édition archivée n'est pas compatible avec le moteur d'édition actuel.@Vous "
                                          "avez la possibilité de regénérer cette archive afin de permettre sa "
                                          "consultation ultérieure."),
                TitreRestauration);
            return false;
        }
        // QSaveFile writes beside the target and replaces it only on commit, so a full disk cannot
        // leave half the pages under the final name. A failure here returns false without a
        // message.
        QSaveFile f(win::cheminLinux(fichierPages));
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.commit()) return false;
        // The library is remembered only once its pages are on disk, so one that failed is not
        // proposed next time.
        EcritReglageBibliotheque(QStringLiteral("DernBaseSauvee"), chemin);
        return true;
    } catch (const vb::Erreur& e) {
        erreurInattendue(e);
        return false;
    }
}

bool SupprimeEditionArchivee(const QString& chemin, int numero)
{
    try {
        dao::Database db = core::OuvreBase(chemin);
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT NumeroParam FROM Editions WHERE Numero = ") + QString::number(numero));
        // An edition already gone gives false with no message, unlike an engine error.
        if (rs.Eof()) {
            rs.Close();
            db.Close();
            return false;
        }
        // The set's number is read before the deletion, as the row that holds it is about to
        // disappear.
        const int numeroParam = static_cast<int>(vb::CDbl(rs(QStringLiteral("NumeroParam")).Value()));
        rs.Close();
        db.Execute(QStringLiteral("DELETE FROM Editions WHERE Numero = ") + QString::number(numero));
        dao::Recordset autres = db.OpenRecordset(
            QStringLiteral("SELECT Count(*) AS N FROM Editions WHERE NumeroParam = ") + QString::number(numeroParam));
        // The count is taken after the deletion, so it covers only the remaining editions. If 4
        // and 7 share set 2, deleting 4 leaves a count of 1 and the set stays; deleting 7 then
        // gives 0 and the set goes too.
        const bool utilise = vb::CDbl(autres(QStringLiteral("N")).Value()) > 0;
        autres.Close();
        if (!utilise) db.Execute(QStringLiteral("DELETE FROM ParamEdt WHERE Numero = ") + QString::number(numeroParam));
        db.Close();
        return true;
    } catch (const vb::Erreur& e) {
        erreurInattendue(e);
        return false;
    }
}

} // namespace print
