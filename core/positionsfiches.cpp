/*
 * Keeps one row per window and workstation in SysPositFiches and fits a stored place to the
 * current screen. Reading and writing find the row through the same query, so both cut the key
 * alike. Engine errors end here: a failed read returns false and a failed write goes unreported.
 * PositionSurEcran touches no database and is applied by the caller.
 */
#include "core/positionsfiches.h"

#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"

#include <algorithm>

namespace core {

namespace {

    // The cuts at 50 and 10 characters match the column sizes of declareStructurePositionsFiches
    // and the values EcritPositionFiche stores; if they differed, a long name would never find its
    // row again. Names alike in their first 50 characters share a row.
    QString requete(const QString& fiche, const QString& poste)
    {
        return QStringLiteral("SELECT * FROM SysPositFiches WHERE Fiche = ") + jetsql::sqlTexte(fiche.left(50))
            + QStringLiteral(" AND PosteFiche = ") + jetsql::sqlTexte(poste.left(10));
    }

    int entier(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        return v.isNull() ? 0 : int(vb::CLng(v));
    }

} // namespace

// Use p only when the result is true: without a row it is left as it was, and a read failing
// midway may have filled part of it.
bool LitPositionFiche(const dao::Database& db, const QString& fiche, const QString& poste, PositionFiche& p)
{
    if (db.isNothing() || fiche.isEmpty()) return false;
    try {
        dao::Recordset rs = const_cast<dao::Database&>(db).OpenRecordset(requete(fiche, poste), dao::dbOpenSnapshot);
        const bool trouve = !rs.Eof();
        if (trouve) {
            p.left = entier(rs, QStringLiteral("Left"));
            p.top = entier(rs, QStringLiteral("Top"));
            p.width = entier(rs, QStringLiteral("Width"));
            p.height = entier(rs, QStringLiteral("Height"));
        }
        rs.Close();
        return trouve;
    } catch (const vb::Erreur&) {
        return false;
    }
}

void EcritPositionFiche(dao::Database& db, const QString& fiche, const QString& poste, const PositionFiche& p)
{
    if (db.isNothing() || fiche.isEmpty()) return;
    try {
        dao::Recordset rs = db.OpenRecordset(requete(fiche, poste), dao::dbOpenDynaset);
        // The key is written only for a new row; an existing one was found by it.
        if (rs.Eof()) {
            rs.AddNew();
            rs(QStringLiteral("Fiche")) = vb::Variant(fiche.left(50));
            rs(QStringLiteral("PosteFiche")) = vb::Variant(poste.left(10));
        } else {
            rs.Edit();
        }
        rs(QStringLiteral("Left")) = vb::Variant(qint32(p.left));
        rs(QStringLiteral("Top")) = vb::Variant(qint32(p.top));
        rs(QStringLiteral("Width")) = vb::Variant(qint32(p.width));
        rs(QStringLiteral("Height")) = vb::Variant(qint32(p.height));
        rs.Update();
        rs.Close();
    } catch (const vb::Erreur&) {
        // A place that cannot be written is not remembered.
    }
}

PositionFiche PositionSurEcran(const PositionFiche& p, int largeurEcran, int hauteurEcran)
{
    PositionFiche r = p;
    if (largeurEcran <= 0 || hauteurEcran <= 0) return r;
    // The size is reduced before the position, whose limit depends on it: on a screen 15000 wide,
    // a window 6000 wide at 12000 comes back to 9000.
    if (r.width > largeurEcran) r.width = largeurEcran;
    if (r.height > hauteurEcran) r.height = hauteurEcran;
    r.left = std::clamp(r.left, 0, std::max(0, largeurEcran - std::max(r.width, 0)));
    r.top = std::clamp(r.top, 0, std::max(0, hauteurEcran - std::max(r.height, 0)));
    return r;
}

void declareStructurePositionsFiches(schema::Registre& r)
{
    using namespace schema;
    Table positions(QStringLiteral("SysPositFiches"), QStringLiteral("core"));
    positions.champs = {
        texte(QStringLiteral("Fiche"), 50).obligatoire(),
        texte(QStringLiteral("PosteFiche"), 10).videPermis(),
        champ(QStringLiteral("Left"), dao::dbLong),
        champ(QStringLiteral("Top"), dao::dbLong),
        champ(QStringLiteral("Width"), dao::dbLong),
        champ(QStringLiteral("Height"), dao::dbLong),
    };
    positions.index
        = { indexSur(QStringLiteral("FichePoste"), QStringLiteral("Fiche;PosteFiche"), true, true) };
    r.declare(BaseDossier, positions);
}

} // namespace core
