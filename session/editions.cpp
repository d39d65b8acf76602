/*
 * Copies, renames and tests the rows of Param by type code and number, through the handles shared
 * in core::base(). Rows to copy or move are first loaded whole into memory from a snapshot, then
 * written through the table recordset, so that the writes cannot disturb the list being walked.
 * DeriveCodeEdition carries the work of PrepareCodeEdition, CompleteCodeEdition and
 * LieRubriquesFrancs. A number already taken under the target code is skipped, so repeating a
 * derivation adds no second row for it.
 */
#include "session/editions.h"
#include "session/versions.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "core/schema.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"

#include <QList>
#include <QPair>

namespace session {

namespace {

    const QString kTypNum = QStringLiteral("TypNum");

    // Opens whatever is still closed before handing out the shared recordset. Callers therefore
    // share one current record, and a search made by one moves it for the others.
    dao::Recordset& modeles()
    {
        OuvreParamEdition();
        return core::base().RsParam;
    }

    // A hit also makes the found row the current record, which RenommeCodeEdition needs before its
    // Edit.
    bool existe(dao::Recordset& rs, const QString& type, int numero)
    {
        return core::ChercheCle(rs, QStringLiteral("="), { type, numero });
    }

    // One row held in memory with its field names, because the source and the company's table may
    // not have the same columns.
    struct Modele
    {
        QList<QPair<QString, vb::Variant>> valeurs; // field, value
        int numero() const
        {
            for (const auto& [nom, v] : valeurs)
                if (nom.compare(QLatin1String("NumParam"), Qt::CaseInsensitive) == 0) return vb::CInt(v);
            // A row without a NumParam field counts as number 0.
            return 0;
        }
    };

    // The rows of a type, each field's value by position.
    QList<Modele> litModeles(dao::Database& db, const QString& type)
    {
        QList<Modele> t;
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT * FROM Param WHERE TypParam = ") + jetsql::sqlTexte(type) + QStringLiteral(" ORDER BY NumParam"),
            dao::dbOpenSnapshot);
        while (!rs.Eof()) {
            Modele m;
            for (int i = 0; i < rs.fields().Count(); ++i)
                m.valeurs.append({ rs.fields()(i).Name(), rs.fields()(i).Value() });
            t << m;
            rs.MoveNext();
        }
        rs.Close();
        return t;
    }

    // With numbers 1, 2 and 3 under ancien and 2 already under nouveau, rows 1 and 3 are added and
    // the existing 2 is untouched. An update that does not return StatutOk ends the copy, and the
    // rows added before it stay.
    void copieModeles(dao::Database& source, const QString& ancien, const QString& nouveau)
    {
        const QList<Modele> rows = litModeles(source, ancien);
        dao::Recordset& rs = modeles();
        for (const Modele& m : rows) {
            if (existe(rs, nouveau, m.numero())) continue;
            rs.AddNew();
            for (const auto& [nom, v] : m.valeurs) {
                // A field the company's table lacks is left out.
                if (rs.fields().contains(nom)) rs(nom).setValue(v);
            }
            // Must follow the field loop, which has just written the source row's own type into
            // this field.
            rs(QStringLiteral("TypParam")).setValue(nouveau);
            if (core::MajEnregistrement(rs) != core::StatutOk) return;
        }
    }

} // namespace

void OuvreParamEdition()
{
    core::EtatBase& b = core::base();
    // Each handle is tested on its own, so a repeated call opens only what is missing and leaves
    // the open recordsets as they are.
    if (b.DbParam.isNothing())
        b.DbParam = core::OuvreBase(core::dossier().RepDossier + core::schema::BaseEditions);
    if (b.RsParam.isNothing()) {
        b.RsParam = core::OuvreRecordsetTable(b.DbParam, QStringLiteral("Param"), dao::dbOpenTable, kTypNum);
        b.RsParam.setLockEdits(false);
    }
    if (b.RsParam2.isNothing()) {
        b.RsParam2 = core::OuvreRecordsetTable(b.DbParam, QStringLiteral("Param"), dao::dbOpenTable, kTypNum);
        b.RsParam2.setLockEdits(false);
    }
}

void DeriveCodeEdition(const QString& ancien, const QString& nouveau)
{
    OuvreParamEdition();
    if (!nouveau.isEmpty()) {
        copieModeles(core::base().DbParam, ancien, nouveau);
        return;
    }
    const QString maitre = core::programme().RepDonnees + core::schema::BaseEditions;
    dao::Database db = core::OuvreBase(maitre, false, true);
    // The code is the same on both sides here: the rows come from the master and go to the
    // company's table, where only the missing numbers are added.
    copieModeles(db, ancien, ancien);
    db.Close();
}

void CopieRubriques(const QString& source, const QString& destination)
{
    OuvreParamEdition();
    dao::Database& db = core::base().DbParam;
    if (litModeles(db, source).isEmpty()) return;
    // Clearing comes first because copieModeles skips the numbers already present and would
    // otherwise leave old rows among the copied ones.
    db.Execute(QStringLiteral("DELETE FROM Param WHERE TypParam = ") + jetsql::sqlTexte(destination), dao::dbFailOnError);
    copieModeles(db, source, destination);
}

void PrepareCodeEdition(const QString& ancien, const QString& nouveau)
{
    OuvreParamEdition();
    // A Count(*) query gives one row even when nothing matches, so its first field is read without
    // an Eof test.
    const vb::Variant n = core::base().DbParam.OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM Param WHERE TypParam = ") + jetsql::sqlTexte(nouveau), dao::dbOpenSnapshot)
                              .fields()(0)
                              .Value();
    if (vb::CLng(n) == 0) DeriveCodeEdition(ancien, nouveau);
}

void CompleteCodeEdition(const QString& ancien, const QString& nouveau)
{
    DeriveCodeEdition(ancien, nouveau);
}

void RenommeCodeEdition(const QString& ancien, const QString& nouveau)
{
    OuvreParamEdition();
    const QList<Modele> rows = litModeles(core::base().DbParam, ancien);
    dao::Recordset& rs = modeles();
    for (const Modele& m : rows) {
        const int numero = m.numero();
        // The order of the two searches matters: the one on ancien comes last and leaves its row
        // current, so that Edit changes that row. It also passes over a row that has gone since
        // the list was read.
        if (existe(rs, nouveau, numero) || !existe(rs, ancien, numero)) continue;
        rs.Edit();
        rs(QStringLiteral("TypParam")).setValue(nouveau);
        if (core::MajEnregistrement(rs) != core::StatutOk) return;
    }
}

bool ExisteParametrageEdition(const QString& code, int numero)
{
    // Opening the database is inside the try as well, so a company whose edition database cannot
    // be opened answers false.
    try {
        return existe(modeles(), code, numero);
    } catch (const vb::Erreur&) {
        return false;
    }
}

void LieRubriquesFrancs()
{
    const QString code = core::dossier().CodeDossier;
    if (VersionParam(code) >= 21002) return;
    OuvreParamEdition();
    for (const auto& [franc, rubriques] : { std::pair { "ED_BILAN_STDFRS", "BILAN" }, std::pair { "ED_COMPTERESULT_STDFRS", "RESCOMPT" },
             std::pair { "ED_SIG_STDFRS", "SIG" }, std::pair { "ED_CAFDETAIL_STDFRS", "CAF" } })
        DeriveCodeEdition(QString::fromLatin1(franc), QString::fromLatin1(rubriques));
    // Written after the four derivations, so an error thrown by one of them leaves the version
    // below 21002 and the next call goes through them again.
    EcritVersionParam(code);
}

} // namespace session
