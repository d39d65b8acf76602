/*
 * Loads and saves the list of civilities held in the Civilite table of the open company's
 * database, creating the table when it is missing. Saving compares the lines as they were read
 * with the lines as edited and writes only the differences, so rows changed meanwhile by another
 * workstation are not overwritten. The removals and additions run in one TransactionPoste and are
 * undone together on failure. Once they are committed, the function set by
 * installeRemplitCivilites is called to refill what shows the list.
 */
#include "company/civilites.h"

#include "company/schema_societe.h"

#include "company/transaction.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/vb/erreur.h"

namespace company {

namespace {

    const QString kTableCivilite = QStringLiteral("Civilite");
    const QString kChamp = QStringLiteral("Libelle");
    constexpr int LongueurCivilite = 15;
    constexpr int ErrObjetIntrouvable = 3011;
    constexpr int ErrTableIntrouvable = 3078;

    // A static inside a function is built on first use, so the function can be installed at any
    // point of the start-up. It stays empty until then, and callers must test it before calling.
    std::function<void()>& remplitCivilites()
    {
        static std::function<void()> f;
        return f;
    }

    // Used both for creating a missing table and for the declared company structure, so the two
    // cannot drift apart. The index bears the name of its column, and ouvreTable opens the table
    // on it.
    core::schema::Table tableCivilite()
    {
        core::schema::Table t(kTableCivilite, QStringLiteral("company"));
        t.champs = { core::schema::texte(QStringLiteral("Civilite"), LongueurCivilite).videPermis(),
            core::schema::texte(kChamp, LongueurCivilite).videPermis() };
        t.index = { core::schema::indexSur(kChamp, kChamp) };
        return t;
    }

    dao::Recordset ouvreTable()
    {
        dao::Database& db = core::base().DbDossier;
        dao::Recordset rs;
        try {
            rs = core::OuvreRecordsetTable(db, kTableCivilite, dao::dbOpenTable, kChamp);
        } catch (const vb::Erreur& e) {
            // Only a missing table leads to its creation; another error, such as a locked
            // database, goes on to the caller.
            if (e.numero() != ErrObjetIntrouvable && e.numero() != ErrTableIntrouvable) throw;
            core::schema::CreeTable(db, tableCivilite());
            rs = core::OuvreRecordsetTable(db, kTableCivilite, dao::dbOpenTable, kChamp);
        }
        // Optimistic locking in DAO: a row is locked while it is being updated, not from the start
        // of its editing.
        rs.setLockEdits(false);
        return rs;
    }

    // Positions the recordset on the row holding exactly that text; the index compares without
    // regard to case, so the rows it finds equal are looked at one by one.
    bool trouveExacte(dao::Recordset& rs, const QString& civilite)
    {
        if (!core::ChercheCle(rs, QStringLiteral("="), { civilite })) return false;
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString t = core::TexteOuVide(rs(kChamp).Value());
            if (t == civilite) return true;
            // Rows equal but for case stand together in the index, so the first different text
            // ends the search. Looking for "Mme" in "MME", "Mme", "Mr" passes the first and stops
            // on the second; looking for "mme" gives up at "Mr".
            if (t.compare(civilite, Qt::CaseInsensitive) != 0) return false;
        }
        return false;
    }

    QStringList nonVides(const QStringList& lignes)
    {
        QStringList r;
        for (const QString& l : lignes)
            if (!l.trimmed().isEmpty()) r.append(l);
        return r;
    }

    // What `a` holds that `b` does not, each text counted as often as it stands.
    QStringList sauf(QStringList a, const QStringList& b)
    {
        // removeOne takes out a single occurrence: "M.", "M.", "Mme" without "M." leaves "M.",
        // "Mme".
        for (const QString& t : b) a.removeOne(t);
        return a;
    }

} // namespace

QStringList ChargeCivilites()
{
    QStringList r;
    dao::Recordset rs = ouvreTable();
    // MoveFirst raises an error on an empty recordset, hence the test first.
    if (!core::VerifTableVide(rs))
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
            r.append(core::TexteOuVide(rs(kChamp).Value()));
    core::FermeRecordset(rs);
    return r;
}

bool CiviliteUnique(const QStringList& lignes, int ligne)
{
    if (ligne < 0 || ligne >= lignes.size()) return true;
    const QString t = lignes[ligne];
    if (t.trimmed().isEmpty()) return true;
    // The comparison respects case, as trouveExacte does: "Mme" and "MME" may stand side by side.
    // Blank lines count as unique because they are not saved.
    return lignes.count(t) <= 1;
}

QString MessageDoublon(const QString& civilite)
{
    return QStringLiteral("i#La civilité '") + civilite + QStringLiteral("' est déjà présente.");
}

bool EnregistreCivilites(const QStringList& lues, const QStringList& lignes)
{
    const QStringList finales = nonVides(lignes);
    // If "M.", "Mme" were read and the lines are now "M.", "Dr" and a blank, then "Mme" is
    // removed, "Dr" is added and the row "M." is not touched.
    const QStringList retirees = sauf(nonVides(lues), finales);
    const QStringList ajoutees = sauf(finales, nonVides(lues));
    TransactionPoste transaction;
    if (!transaction.debutee()) return false;
    bool ecrit = true;
    try {
        dao::Recordset rs = ouvreTable();
        for (const QString& t : retirees) {
            if (!trouveExacte(rs, t)) continue; // another workstation took it out already
            if (core::SupprimeEnregistrement(rs) != core::StatutOk) {
                ecrit = false;
                break;
            }
        }
        // `ecrit` in the condition skips the additions after a failed removal and stops at the
        // first addition that fails.
        for (int i = 0; ecrit && i < ajoutees.size(); ++i) {
            if (trouveExacte(rs, ajoutees[i])) continue; // another workstation added it meanwhile
            rs.AddNew();
            rs(kChamp) = ajoutees[i];
            ecrit = core::MajEnregistrement(rs) == core::StatutOk;
        }
        core::FermeRecordset(rs);
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Civilités (MC)"));
        ecrit = false;
    }
    if (!ecrit) {
        transaction.annule();
        return false;
    }
    if (!transaction.valide()) return false;
    // Called only after the commit, so that a refill reads the saved rows; calling an empty
    // std::function would throw.
    if (remplitCivilites()) remplitCivilites()();
    return true;
}

void installeRemplitCivilites(std::function<void()> remplit)
{
    remplitCivilites() = std::move(remplit);
}

namespace schema {
    void declareStructureSociete(core::schema::Registre& r)
    {
        r.declare(core::schema::BaseDossier, tableCivilite());
        declareDefSte(r);
    }
} // namespace schema

} // namespace company
