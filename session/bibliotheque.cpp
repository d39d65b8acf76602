/*
 * Moves parameter sets between the company's edition database and a library file. Exporte reads
 * one set from DbParam, creates the library or checks an existing one, then writes the set, its
 * description and the Init row. Importe works in two stages: it reads and checks the whole library
 * and closes it, then names, numbers and writes the sets inside one transaction. Both go through
 * litEnsembles and ecritEnsemble, which carry a row as a list of field names and values. The
 * virtual members let a derived class supply descriptions, further checks and its own numbering.
 */
#include "session/bibliotheque.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/schema.h"
#include "core/servicesecran.h"
#include "core/valeurs.h"
#include "dialogs/saisie.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "print/parametrages.h"
#include "session/editions.h"
#include "session/versions.h"

#include <algorithm>
#include <QFile>
#include <QFileInfo>

namespace session {

namespace {

    const QString kTitreExport = QStringLiteral("Export de paramétrage");
    const QString kTitreImport = QStringLiteral("Import de paramétrage(s)");
    // The callers compare the answer with 1, which stands for the first button, "Oui".
    const QString kOuiNon = QStringLiteral("+&Oui;-&Non");
    const QString kNonValide = QStringLiteral("!#Ce paramétrage n'est pas un fichier valide !@Impossible d'effectuer l'import.");

    // The tables of a library: the sets, who wrote them, their descriptions.
    core::schema::Base structureBibliotheque()
    {
        using namespace core::schema;
        Registre r;
        // Param is taken from the structure the print module declares instead of being described
        // again, so a library row keeps the same fields and index as a company row. The
        // declaration has to register Param under BaseEditions, since the lookup below is
        // dereferenced unchecked.
        print::declareStructureParam(r);
        Base b;
        b.fichier = QStringLiteral("bibliotheque");
        b.tables << *r.table(BaseEditions, QStringLiteral("Param"));
        Table init(QStringLiteral("Init"), QStringLiteral("session"));
        init.champs = { texte(QStringLiteral("Version"), 20).videPermis(), texte(QStringLiteral("Logiciel"), 50).videPermis() };
        b.tables << init;
        Table descriptifs(QStringLiteral("Descriptifs"), QStringLiteral("session"));
        descriptifs.champs = { champ(QStringLiteral("NumParam"), dao::dbInteger),
            champ(QStringLiteral("Descriptif"), dao::dbMemo).videPermis() };
        b.tables << descriptifs;
        return b;
    }

    // Gives the first field of the first row. Null means either no row or a Null field, which lets
    // callers use it both to fetch a value and to test that a row exists.
    vb::Variant premiere(dao::Database& db, const QString& sql)
    {
        dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
        const vb::Variant v = rs.Eof() ? vb::Variant(vb::Null) : rs.fields()(0).Value();
        rs.Close();
        return v;
    }

    // An empty result means that Init has no row, while a row with a blank version gives "0".
    // Importe relies on the difference: it turns the first away as lacking its initialisation data
    // and lets the second go on to the version check. Without a row, `logiciel` keeps the value
    // the caller gave it.
    QString versionBibliotheque(dao::Database& db, QString& logiciel)
    {
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT Version, Logiciel FROM Init"), dao::dbOpenSnapshot);
        if (rs.Eof()) {
            rs.Close();
            return QString();
        }
        const QString version = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Version")));
        logiciel = vb::CStr(core::ValeurChamp(rs, QStringLiteral("Logiciel")));
        rs.Close();
        return version.isEmpty() ? QStringLiteral("0") : version;
    }

    // A library of a newer program may hold what this one cannot run.
    bool versionCompatible(const QString& version)
    {
        // Versions are compared by value, not as text; an older or equal library passes.
        return ValeurVersion(version) <= ValeurVersion(BibliothequeParametrages::VersionBibliotheque());
    }

    // `condition` is appended to the WHERE clause as it stands, so it must be empty or begin with
    // " AND ". The order by NumParam is also the order in which Importe hands out new numbers.
    QList<EnsembleBibliotheque> litEnsembles(dao::Database& db, const QString& type, const QString& condition)
    {
        QList<EnsembleBibliotheque> t;
        dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Param WHERE TypParam = ") + jetsql::sqlTexte(type)
                + condition + QStringLiteral(" ORDER BY NumParam"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            EnsembleBibliotheque e;
            e.numero = vb::CInt(core::ValeurChamp(rs, QStringLiteral("NumParam")));
            e.nom = vb::CStr(core::ValeurChamp(rs, QStringLiteral("NomParam")));
            // The whole row is kept by field name, key fields and NomParam included, so
            // ecritEnsemble can copy fields this code knows nothing about.
            for (int i = 0; i < rs.fields().Count(); ++i)
                e.valeurs.append({ rs.fields()(i).Name(), rs.fields()(i).Value() });
            t << e;
            rs.MoveNext();
        }
        rs.Close();
        return t;
    }

    void ecritEnsemble(dao::Database& db, const QString& type, const EnsembleBibliotheque& e, int numero)
    {
        dao::Recordset rs = core::OuvreRecordsetTable(db, QStringLiteral("Param"), dao::dbOpenTable, QStringLiteral("TypNum"));
        rs.setLockEdits(false);
        // A set already stored under this type and number is overwritten in place; otherwise a row
        // is added.
        if (core::ChercheCle(rs, QStringLiteral("="), { type, numero })) rs.Edit();
        else rs.AddNew();
        // Fields the target table lacks are skipped, so a row from a slightly different structure
        // can still be copied.
        for (const auto& [nom, v] : e.valeurs)
            if (rs.fields().contains(nom)) rs(nom).setValue(v);
        // The keys are set after the copy because the copied values include the source's own
        // number. A set numbered 3 in the library and given 7 on import would otherwise be stored
        // as 3.
        rs(QStringLiteral("TypParam")).setValue(type);
        rs(QStringLiteral("NumParam")).setValue(numero);
        const int statut = core::MajEnregistrement(rs, true);
        core::FermeRecordset(rs);
        // A failed update is reported as a status, not as an error; raising one here takes the
        // callers to their catch block, so Importe never reaches the validation of its
        // transaction.
        if (statut != core::StatutOk) vb::leveErreur(3197);
    }

    // A set whose name the company (or an earlier set of the same library) already has is
    // named anew by the user through "Enregistrer sous..."; false when he gives up.
    bool nommeEnsembles(QList<EnsembleBibliotheque>& ensembles, QStringList pris)
    {
        for (EnsembleBibliotheque& e : ensembles) {
            // Names are compared without case or outer spaces: " bilan " clashes with "Bilan".
            const auto prisDeja = [&pris](const QString& nom) {
                return std::any_of(pris.cbegin(), pris.cend(),
                    [&nom](const QString& p) { return p.trimmed().compare(nom.trimmed(), Qt::CaseInsensitive) == 0; });
            };
            // The question returns until the name is free or the user gives up. Giving up on one
            // set abandons the whole import, before anything has been written.
            while (prisDeja(e.nom)) {
                dialogs::DemandeSaisie d;
                d.legende = QStringLiteral("Enregistrer sous...");
                d.libelle = QStringLiteral("Nom du paramétrage");
                d.texte = QStringLiteral("\"Nouveau Paramétrage\"");
                if (!core::ecran().OuvreFenetre(d, core::OuvertureModale) || !d.valide) return false;
                QString nom = d.texte.trimmed();
                // The proposed text is itself between quotes, so one surrounding pair is removed:
                // "Bilan" typed with its quotes becomes Bilan. The length test keeps a single
                // quote character from counting as both ends.
                if (nom.size() >= 2 && nom.startsWith(u'"') && nom.endsWith(u'"')) nom = nom.mid(1, nom.size() - 2).trimmed();
                if (nom.isEmpty() || nom.size() > 50 || prisDeja(nom)) {
                    core::MsgBoite(QStringLiteral("!#Impossible d'utiliser ce nom..."), QStringLiteral("Erreur"));
                    continue;
                }
                e.nom = nom;
                // The row is written from `valeurs`, not from `nom`, so the new name has to go
                // into the NomParam value as well.
                for (auto& [champ, v] : e.valeurs)
                    if (champ.compare(QLatin1String("NomParam"), Qt::CaseInsensitive) == 0) v = vb::Variant(nom);
            }
            // The accepted name counts as taken for the sets that follow; `pris` is passed by
            // value, so the caller's list does not change.
            pris.append(e.nom);
        }
        return true;
    }

    void ecritDescriptif(dao::Database& db, const QString& table, int numero, const QString& texte)
    {
        // Deleting first makes the write a replacement and works equally when the number had no
        // description.
        db.Execute(QStringLiteral("DELETE * FROM ") + table + QStringLiteral(" WHERE NumParam = ") + QString::number(numero),
            dao::dbFailOnError);
        db.Execute(QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (NumParam, Descriptif) VALUES (")
                + QString::number(numero) + QStringLiteral(", ") + jetsql::sqlTexte(texte) + u')',
            dao::dbFailOnError);
    }

    // Shows an error raised during an export or while an import is writing. Errors met while
    // reading a library to import give kNonValide instead.
    void probleme(const QString& texte)
    {
        core::MsgBoite(QStringLiteral("!#Problème durant l'Import/Export (") + texte + u')',
            QStringLiteral("Import/Export de paramétrage"));
    }

} // namespace

// The first field of that name wins, whatever its case. A missing field looks the same as a Null
// one, so EnsembleValide turns both away.
vb::Variant EnsembleBibliotheque::valeur(const QString& champ) const
{
    for (const auto& [nom, v] : valeurs)
        if (nom.compare(champ, Qt::CaseInsensitive) == 0) return v;
    return vb::Variant(vb::Null);
}

BibliothequeParametrages::BibliothequeParametrages(const QString& type, const QString& extension)
    : m_type(type)
    , m_extension(extension)
{
}

QString BibliothequeParametrages::NomPropose() const
{
    return QStringLiteral("PrmExp.") + m_extension;
}

QString BibliothequeParametrages::Filtre() const
{
    return QStringLiteral("Fichiers ") + m_extension + QStringLiteral("|*.") + m_extension;
}

QString BibliothequeParametrages::TitreDialogue(bool exporter)
{
    return exporter ? QStringLiteral("Sélection/création de la bibliothèque de paramétrage(s)")
                    : QStringLiteral("Sélection de la bibliothèque de paramétrage(s)");
}

// True means the file is refused; `recommencer` then tells whether the user wants to choose
// another. Only the last suffix counts, without case: for "tbx", essai.TBX passes and
// essai.tbx.bak does not.
bool BibliothequeParametrages::RefuseExtension(const QString& fichier, bool& recommencer) const
{
    recommencer = false;
    if (QFileInfo(fichier).suffix().compare(m_extension, Qt::CaseInsensitive) == 0) return false;
    recommencer = core::MsgBoite(QStringLiteral("!#La bibliothèque de paramétrage(s) doit être de type@") + m_extension
                          + QStringLiteral(" ! Renouveler la sélection ?"),
                      QStringLiteral("Sélection Bibliothèque Import/Export"), kOuiNon)
        == 1;
    return true;
}

QString BibliothequeParametrages::VersionBibliotheque()
{
    return QString::number(VersionParam(QString()));
}

QString BibliothequeParametrages::LogicielBibliotheque()
{
    return core::programme().NomApplication;
}

// By default a set has no description, and Exporte then stores an empty one.
QString BibliothequeParametrages::Descriptif(int numero) const
{
    (void)numero;
    return {};
}

// By default the description read from the library is dropped on import; a type that keeps
// descriptions overrides this together with Descriptif.
void BibliothequeParametrages::EcritDescriptif(int numero, const QString& texte)
{
    (void)numero;
    (void)texte;
}

bool BibliothequeParametrages::EnsembleValide(const EnsembleBibliotheque& e) const
{
    const vb::Variant donnees = e.valeur(QStringLiteral("Data"));
    return !e.nom.trimmed().isEmpty() && !donnees.isNull() && !donnees.isEmpty();
}

// Called once the library is closed and before names are asked for. When it answers false, Importe
// returns without a message, so an override has to tell the user why.
bool BibliothequeParametrages::ConfirmeImport(
    const QString& fichier, const QString& logiciel, const QString& version, const QList<EnsembleBibliotheque>& ensembles)
{
    (void)fichier;
    (void)logiciel;
    (void)version;
    (void)ensembles;
    return true;
}

// Takes the lowest free number above the previous one, so the imported sets keep their order and
// gaps further down are not revisited. With 1, 2 and 4 taken, the first set gets 3 and the next 5.
// NumParam is a 16-bit integer, hence the limit of 32767.
int BibliothequeParametrages::NumeroImport(int precedent, const QList<int>& pris) const
{
    for (int n = std::max(1, precedent + 1); n <= 32767; ++n)
        if (!pris.contains(n)) return n;
    return 0;
}

bool BibliothequeParametrages::Exporte(int numero, const QString& fichier)
{
    try {
        OuvreParamEdition();
        const QList<EnsembleBibliotheque> ensembles = litEnsembles(
            core::base().DbParam, m_type, QStringLiteral(" AND NumParam = ") + QString::number(numero));
        if (ensembles.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Le paramétrage courant a été supprimé !@Impossible d'effectuer l'export."), kTitreExport);
            return false;
        }
        EnsembleBibliotheque e = ensembles.first();
        e.descriptif = Descriptif(numero);

        // The converted path serves the Qt file calls only; CreeBase and OpenDatabase receive the
        // path as it was given.
        const QString local = win::cheminLinux(fichier);
        bool nouvelle = !QFileInfo::exists(local);
        // Answering "Non" does not cancel the export: the existing library is kept and the set is
        // added to it, after the checks below.
        if (!nouvelle
            && core::MsgBoite(QStringLiteral("i#Ce fichier existe déjà. Voulez-vous l'ecraser?"), kTitreExport, kOuiNon) == 1) {
            QFile::remove(local);
            nouvelle = true;
        }
        if (nouvelle) core::schema::CreeBase(fichier, structureBibliotheque());
        dao::Database bib = dao::DBEngine().OpenDatabase(fichier);
        // A library just created is empty and needs no checks. In an existing one the version
        // comes first, then the software, and only when both pass is the user asked about a set
        // with the same type and number. A blank software name is accepted here, as the Init row
        // is rewritten further down.
        if (!nouvelle) {
            QString logiciel;
            const QString version = versionBibliotheque(bib, logiciel);
            QString refus;
            if (!versionCompatible(version))
                refus = QStringLiteral("!#La bibliothèque sélectionnée comprend des versions@ de paramétrages non compatibles "
                                       "!@Impossible d'effectuer l'export.");
            else if (!logiciel.isEmpty() && logiciel != LogicielBibliotheque())
                refus = QStringLiteral("!#La bibliothèque sélectionnée comprend des  paramétrages@d'un autre logiciel "
                                       "!@Impossible d'effectuer l'export.");
            else if (!vb::Variant(premiere(bib, QStringLiteral("SELECT NumParam FROM Param WHERE TypParam = ")
                                                    + jetsql::sqlTexte(m_type) + QStringLiteral(" AND NumParam = ")
                                                    + QString::number(numero)))
                            .isNull()
                && core::MsgBoite(QStringLiteral("!#Ce paramétrage existe déjà !@Écraser ?"), kTitreExport, kOuiNon) != 1) {
                bib.Close();
                return false;
            }
            if (!refus.isEmpty()) {
                bib.Close();
                core::MsgBoite(refus, kTitreExport);
                return false;
            }
        }
        ecritEnsemble(bib, m_type, e, numero);
        ecritDescriptif(bib, QStringLiteral("Descriptifs"), numero, e.descriptif);
        // Init keeps a single row. Rewriting it marks the library with this program's version,
        // even when it was created by an older one.
        bib.Execute(QStringLiteral("DELETE * FROM Init"), dao::dbFailOnError);
        bib.Execute(QStringLiteral("INSERT INTO Init (Version, Logiciel) VALUES (") + jetsql::sqlTexte(VersionBibliotheque())
                + QStringLiteral(", ") + jetsql::sqlTexte(LogicielBibliotheque()) + u')',
            dao::dbFailOnError);
        bib.Close();
        core::MsgBoite(QStringLiteral("i#Paramétrage exporté avec succès."), kTitreExport);
        return true;
    } catch (const vb::Erreur& e) {
        probleme(e.description());
        return false;
    }
}

QList<int> BibliothequeParametrages::Importe(const QString& fichier)
{
    dao::Database bib;
    QList<EnsembleBibliotheque> ensembles;
    QString version;
    QString logiciel;
    try {
        // The library is opened read-only, as an import never writes to it.
        bib = dao::DBEngine().OpenDatabase(fichier, false, true);
    } catch (const vb::Erreur&) {
        core::MsgBoite(kNonValide, kTitreImport);
        return {};
    }
    try {
        const bool init = bib.tableDefs().contains(QStringLiteral("Init"));
        if (init) version = versionBibliotheque(bib, logiciel);
        QString refus;
        if (!init || version.isEmpty())
            refus = QStringLiteral("!#Les informations d'initialisation sont absentes@l'import de paramétrage est impossible !");
        else if (!versionCompatible(version))
            refus = QStringLiteral("!#La version de ces paramétrages n'est pas compatible !@Impossible d'effectuer l'import.");
        else if (logiciel != LogicielBibliotheque())
            refus = QStringLiteral("!#Ces paramétrages ne sont pas exportés par ce logiciel !@Impossible d'effectuer l'import.");
        if (refus.isEmpty()) {
            ensembles = litEnsembles(bib, m_type, QString());
            if (ensembles.isEmpty())
                refus = QStringLiteral("!#La base sélectionnée de comprend pas@de paramétrage(s) à importer !");
        }
        // The list is still empty if an earlier check refused the library. One invalid set refuses
        // them all, so a library comes in whole or not at all; the first reason found is the one
        // shown.
        for (EnsembleBibliotheque& e : ensembles) {
            if (!EnsembleValide(e) && refus.isEmpty()) refus = kNonValide;
            // A library without this table is still accepted, and its sets then have empty
            // descriptions.
            if (bib.tableDefs().contains(QStringLiteral("Descriptifs"))) {
                const vb::Variant d = premiere(bib, QStringLiteral("SELECT Descriptif FROM Descriptifs WHERE NumParam = ") + QString::number(e.numero));
                e.descriptif = d.isNull() ? QString() : vb::CStr(d);
            }
        }
        // The library is closed before any message or dialog; from here on the import works from
        // the sets in memory.
        bib.Close();
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, kTitreImport);
            return {};
        }
    } catch (const vb::Erreur&) {
        bib.Close();
        core::MsgBoite(kNonValide, kTitreImport);
        return {};
    }

    if (!ConfirmeImport(fichier, logiciel, version, ensembles)) return {};

    QList<int> numeros;
    try {
        OuvreParamEdition();
        dao::Database& prm = core::base().DbParam;
        QStringList noms;
        QList<int> pris;
        // Only names and numbers of the same type are collected, so a set of another type may
        // share either without a clash.
        for (const EnsembleBibliotheque& e : litEnsembles(prm, m_type, QString())) {
            noms.append(e.nom);
            pris.append(e.numero);
        }
        if (!nommeEnsembles(ensembles, noms)) return {};
        // The transaction begins after the last naming dialog, so it is never held open while the
        // user types.
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        int numero = 0;
        for (const EnsembleBibliotheque& e : ensembles) {
            // Each number is passed back as `precedent` for the next set and added to `pris`. A
            // result of 0 raises an error, which stops the import before the transaction is
            // validated.
            numero = NumeroImport(numero, pris);
            if (numero <= 0) vb::leveErreur(vb::ErrDepassement, QStringLiteral("plus aucun numéro de paramétrage libre"));
            ecritEnsemble(prm, m_type, e, numero);
            EcritDescriptif(numero, e.descriptif);
            pris.append(numero);
            numeros.append(numero);
        }
        transaction.valide();
    } catch (const vb::Erreur& e) {
        probleme(e.description());
        // Returns an empty list, not `numeros`, which may already hold numbers given out before
        // the error.
        return {};
    }
    core::MsgBoite(QStringLiteral("i#Paramétrage(s) importé(s) avec succès."), kTitreImport);
    return numeros;
}

} // namespace session
