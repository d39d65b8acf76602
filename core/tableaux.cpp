/*
 * Fills, reads and grows tables of variants whose rows and cells are numbered from 1, while the
 * lists beneath count from 0. The query and recordset readers share ajouteLignes, which walks the
 * records and turns Null into empty text. Reading outside a table yields Empty, whereas writing
 * outside it grows the table.
 */
#include "core/tableaux.h"

#include "core/etat.h"
#include "core/modbase.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

namespace core {

namespace {

    vb::Variant valeurCellule(const vb::Variant& v)
    {
        return v.isNull() ? vb::Variant(QString()) : v;
    }

    void ajouteLignes(TableauVariant& t, dao::Recordset& rs, bool titres)
    {
        const dao::Fields champs = rs.fields();
        // The title row is added before any record is read, so an empty recordset still gives one
        // row.
        if (titres) {
            QList<vb::Variant> ligne;
            for (int i = 0; i < champs.Count(); ++i) ligne.append(vb::Variant(champs(i).Name()));
            t.append(ligne);
        }
        // Starts at the current record and leaves the recordset at its end; a caller that needs it
        // again must move it back.
        while (!rs.Eof()) {
            QList<vb::Variant> ligne;
            for (int i = 0; i < champs.Count(); ++i) ligne.append(valeurCellule(champs(i).Value()));
            t.append(ligne);
            rs.MoveNext();
        }
    }

} // namespace

void MetCellule(TableauVariant& tableau, int ligne, int cellule, const vb::Variant& valeur)
{
    // Checked before anything grows, so a refused index leaves the table unchanged. Cells added to
    // reach the target stay Empty, not empty text.
    if (ligne < 1 || cellule < 1) vb::leveErreur(vb::ErrIndiceHorsSelection);
    while (tableau.size() < ligne) tableau.append(QList<vb::Variant>());
    QList<vb::Variant>& l = tableau[ligne - 1];
    while (l.size() < cellule) l.append(vb::Variant());
    l[cellule - 1] = valeurCellule(valeur);
}

vb::Variant CelluleTableau(const TableauVariant& tableau, int ligne, int cellule)
{
    if (ligne < 1 || ligne > tableau.size()) return {};
    const QList<vb::Variant>& l = tableau[ligne - 1];
    if (cellule < 1 || cellule > l.size()) return {};
    return l[cellule - 1];
}

TableauVariant DecoupeTableau(const QString& texte, QChar separateur, int cellules)
{
    TableauVariant t;
    if (cellules < 1) return t;
    qsizetype debut = 0;
    bool trouve = true;
    // At least one row is always made, even from an empty text. With 2 cells, "a;b;c" gives (a, b)
    // then (c, c): after the last separator the start no longer moves, so the rest is repeated.
    // "a;b;" ends with a row of two empty texts.
    while (trouve) {
        QList<vb::Variant> ligne;
        for (int c = 0; c < cellules; ++c) {
            const qsizetype fin = texte.indexOf(separateur, debut);
            trouve = fin >= 0;
            if (trouve) {
                ligne.append(vb::Variant(texte.mid(debut, fin - debut)));
                debut = fin + 1;
            } else {
                ligne.append(vb::Variant(texte.mid(debut)));
            }
        }
        t.append(ligne);
    }
    return t;
}

TableauVariant TableauRequete(const QString& sql, bool titres, dao::Database* base)
{
    dao::Database& db = base ? *base : core::base().DbDossier;
    dao::Recordset rs = db.OpenRecordset(sql, dao::dbOpenSnapshot);
    TableauVariant t;
    ajouteLignes(t, rs, titres);
    rs.Close();
    return t;
}

TableauVariant RecordsetVersTableau(dao::Recordset& rs, bool titres)
{
    TableauVariant t;
    ajouteLignes(t, rs, titres);
    return t;
}

QString NomChampClair(const dao::Field& champ)
{
    const vb::Variant v = LitPropriete(champ.properties(), QStringLiteral("NomClair"));
    const QString nom = v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
    // A NomClair made only of spaces counts as missing, because it is trimmed before the test.
    return nom.isEmpty() ? champ.Name().trimmed() : nom;
}

} // namespace core
