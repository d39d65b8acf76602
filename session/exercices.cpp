/*
 * Keeps the rows of Exercices matched to the fiscal dates of the company record, and copies those
 * dates, with the currency settings, into the shared state of the open company.
 * SynchroniseExercices drives the first part: it sees to the table, reads the dates of DefSte,
 * gives an empty table one row for the earlier years, then passes year N and year N+1 to
 * EnregistreExercice. That method looks for a row by flag and by dates before it leaves, corrects,
 * reuses or adds one. The helpers work on one open recordset and come back to a row through the
 * bookmark taken when it was found.
 */
#include "session/exercices.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "session/schema_session.h"

#include <functional>
#include <optional>

namespace session {

namespace {

    const QString kTableExercices = QStringLiteral("Exercices");
    const QString kContexte = QStringLiteral("Erreur REDRG");

    struct Annee
    {
        QByteArray bookmark;
        vb::Variant debut;
        vb::Variant fin;
    };

    bool estDate(const vb::Variant& v) { return !v.isEmpty() && !v.isNull(); }

    // Two missing dates count as the same, a missing one and a real one as different. CDate is
    // reached only when both hold a value.
    bool memesDates(const vb::Variant& a, const vb::Variant& b)
    {
        if (!estDate(a) || !estDate(b)) return estDate(a) == estDate(b);
        return vb::CDate(a) == vb::CDate(b);
    }

    // The period [debut, fin] meets the row's.
    bool chevauche(const Annee& a, const vb::Variant& debut, const vb::Variant& fin)
    {
        // A period that lacks a bound overlaps nothing, so it can't lead to the correction of a
        // row in place.
        if (!estDate(a.debut) || !estDate(a.fin) || !estDate(debut) || !estDate(fin)) return false;
        // Both bounds are included. Against a row for 01/01/2023 to 31/12/2023, new dates
        // 01/01/2023 to 30/06/2024 overlap, while 01/01/2024 to 31/12/2024 do not, since they
        // start after the row ends.
        return vb::CDate(debut) <= vb::CDate(a.fin) && vb::CDate(fin) >= vb::CDate(a.debut);
    }

    Annee lue(dao::Recordset& rs)
    {
        return { rs.Bookmark(), core::ValeurChamp(rs, QStringLiteral("DateDeb")),
            core::ValeurChamp(rs, QStringLiteral("DateFin")) };
    }

    // The row flagged so, and the row of those dates.
    std::optional<Annee> chercheExercice(
        dao::Recordset& rs, const std::function<bool(dao::Recordset&)>& condition)
    {
        // MoveFirst needs a row to go to, so an empty table is answered before it.
        if (rs.RecordCount() == 0) return std::nullopt;
        rs.MoveFirst();
        while (!rs.Eof()) {
            // The first match wins, and its dates are copied out with the bookmark because a later
            // search moves the recordset elsewhere.
            if (condition(rs)) return lue(rs);
            rs.MoveNext();
        }
        return std::nullopt;
    }

    // Expects Edit or AddNew to have been called on the row. Both flags are written each time, so
    // a row that goes from N+1 to N gains one flag and loses the other in the same save.
    void ecritExercice(
        dao::Recordset& rs, const vb::Variant& debut, const vb::Variant& fin, bool estN, bool estN1)
    {
        rs(QStringLiteral("DateDeb")).setValue(estDate(debut) ? debut : vb::Variant(vb::Null));
        rs(QStringLiteral("DateFin")).setValue(estDate(fin) ? fin : vb::Variant(vb::Null));
        rs(QStringLiteral("ExerciceN")).setValue(estN);
        rs(QStringLiteral("ExerciceN1")).setValue(estN1);
        // A failed save becomes an error, which takes EnregistreExercice to its handler instead of
        // going on as if the row were written.
        if (core::MajEnregistrement(rs) != core::StatutOk) vb::leveErreur(3197);
    }

    // Clears one flag and leaves the dates alone. The recordset ends up on this old row, so the
    // caller has to move to its target, or call AddNew, afterwards.
    void retireDrapeau(dao::Recordset& rs, const Annee& a, const QString& drapeau)
    {
        rs.setBookmark(a.bookmark);
        rs.Edit();
        rs(drapeau).setValue(false);
        if (core::MajEnregistrement(rs) != core::StatutOk) vb::leveErreur(3197);
    }

} // namespace

void CreeTableExercices()
{
    try {
        dao::Database& db = core::base().DbDossier;
        // An existing table is left as it is, so calling this at each synchronisation is harmless
        // to its rows.
        if (db.tableDefs().contains(kTableExercices)) return;
        core::schema::Registre r;
        declareStructureSession(r);
        const core::schema::Table* t = r.table(core::schema::BaseDossier, kTableExercices);
        dao::TableDef td = core::schema::CreeTableDef(db, *t);
        // The properties are applied to a table already in the database, hence only after the
        // append succeeded.
        if (core::AjouteTable(db, td) == core::StatutOk) core::schema::AppliqueProprietes(db, *t);
    } catch (const vb::Erreur& e) {
        core::GereErreur(QStringLiteral("Erreur CTE"), e.numero(), e.description());
    }
}

void EnregistreExercice(const vb::Variant& debut, const vb::Variant& fin, bool estN, bool estN1)
{
    // One row can't be the current year and the next at once, so such a call writes nothing.
    if (estN && estN1) return;
    try {
        dao::Recordset rs
            = core::OuvreRecordsetTable(core::base().DbDossier, kTableExercices, dao::dbOpenTable);
        // With LockEdits off, DAO locks the data during Update and not from Edit onwards.
        rs.setLockEdits(false);
        auto deCesDates = [&](dao::Recordset& r) {
            return memesDates(core::ValeurChamp(r, QStringLiteral("DateDeb")), debut)
                && memesDates(core::ValeurChamp(r, QStringLiteral("DateFin")), fin);
        };
        if (!estN && !estN1) {
            // An earlier year: one row, whatever the number of runs.
            if (!chercheExercice(rs, deCesDates)) {
                rs.AddNew();
                ecritExercice(rs, debut, fin, false, false);
            }
            core::FermeRecordset(rs);
            return;
        }
        const QString drapeau = estN ? QStringLiteral("ExerciceN") : QStringLiteral("ExerciceN1");
        const std::optional<Annee> marquee = chercheExercice(
            rs, [&](dao::Recordset& r) { return vb::CBool(core::ValeurChamp(r, drapeau)); });
        if (marquee) {
            // An empty date is no change: the row keeps its dates.
            const bool inchangee = (!estDate(debut) || memesDates(marquee->debut, debut))
                && (!estDate(fin) || memesDates(marquee->fin, fin));
            if (inchangee) {
                core::FermeRecordset(rs);
                return;
            }
        }
        // The search by dates comes before the overlap test. In a carry-forward from 2023 to 2024,
        // the N flag is on the 2023 row and the 2024 row already exists as N+1: the flag leaves
        // 2023 and the 2024 row is reused, with no second row for that year.
        const std::optional<Annee> memeAnnee = chercheExercice(rs, deCesDates);
        if (memeAnnee) {
            if (marquee && marquee->bookmark != memeAnnee->bookmark) retireDrapeau(rs, *marquee, drapeau);
            rs.setBookmark(memeAnnee->bookmark);
            rs.Edit();
        } else if (marquee && chevauche(*marquee, debut, fin)) {
            // The dates of that year were corrected.
            rs.setBookmark(marquee->bookmark);
            rs.Edit();
        } else {
            // A new year: the row that had the flag keeps its year.
            if (marquee) retireDrapeau(rs, *marquee, drapeau);
            rs.AddNew();
        }
        // Each of the three branches above leaves an Edit or an AddNew pending, which this call
        // fills and saves.
        ecritExercice(rs, debut, fin, estN, estN1);
        core::FermeRecordset(rs);
    } catch (const vb::Erreur& e) {
        core::GereErreur(kContexte, e.numero(), e.description());
    }
}

void SynchroniseExercices()
{
    // Comes first because the count below queries Exercices.
    CreeTableExercices();
    vb::Variant debutN, finN, debutN1, finN1;
    try {
        dao::Recordset ste = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("DefSte"), dao::dbOpenTable);
        if (!core::EstVideDebut(ste)) {
            debutN = core::ValeurChamp(ste, QStringLiteral("DatDebN"));
            finN = core::ValeurChamp(ste, QStringLiteral("DatFinN"));
            debutN1 = core::ValeurChamp(ste, QStringLiteral("DatDebN+1"));
            finN1 = core::ValeurChamp(ste, QStringLiteral("DatFinN+1"));
        }
        core::FermeRecordset(ste);
        const vb::Variant lignes = core::ValeurRequete(QStringLiteral("SELECT Count(*) FROM Exercices"));
        const bool historique = core::base().DbDossier.tableDefs().contains(QStringLiteral("HEcritures"));
        // Runs only while the table is empty. With N starting on 01/01/2024 and the earliest
        // history line on 15/03/2022, a single row covers 15/03/2022 to 31/12/2023, even though
        // that is more than one year.
        if (vb::CLng(lignes) == 0 && estDate(debutN) && historique) {
            // The earlier years, from the earliest line of history.
            const vb::Variant premiere = core::ValeurRequete(QStringLiteral("SELECT Min([Date]) FROM HEcritures"));
            if (estDate(premiere))
                EnregistreExercice(premiere, vb::Variant(vb::DateAdd(QStringLiteral("d"), -1, debutN)), false, false);
        }
    } catch (const vb::Erreur& e) {
        // When GereErreur returns zero, the work goes on with whatever dates were read before the
        // error.
        if (core::GereErreur(kContexte, e.numero(), e.description())) return;
    }
    // A company record not filled in yet has no fiscal year to record.
    if (!estDate(debutN)) return;
    EnregistreExercice(debutN, finN, true, false);
    EnregistreExercice(debutN1, finN1, false, true);
}

void ChargeDatesDossier()
{
    core::DossierOuvert& d = core::dossier();
    dao::Recordset ste = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("DefSte"), dao::dbOpenTable);
    // With no company record, the values already in the shared state stay as they were.
    if (!core::EstVideDebut(ste)) {
        const QString monnaie = vb::CStr(core::ValeurChamp(ste, QStringLiteral("Monnaie"))).trimmed().toUpper();
        // " f " gives "F"; a value other than F, blank included, gives "E".
        d.MonnaieDossier = monnaie == QLatin1String("F") ? QStringLiteral("F") : QStringLiteral("E");
        d.NbDecimalesDossier = vb::CInt(core::ValeurChamp(ste, QStringLiteral("NbreDec")));
        d.DateDebutN = core::ValeurChamp(ste, QStringLiteral("DatDebN"));
        d.DateFinN = core::ValeurChamp(ste, QStringLiteral("DatFinN"));
        d.DateDebutN1 = core::ValeurChamp(ste, QStringLiteral("DatDebN+1"));
        d.DateFinN1 = core::ValeurChamp(ste, QStringLiteral("DatFinN+1"));
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = estDate(d.DateFinN1) ? d.DateFinN1 : d.DateFinN;
    }
    core::FermeRecordset(ste);
}

} // namespace session
