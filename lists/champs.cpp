/*
 * Fills a list of fields to choose from, and turns a chosen line into a field reference and a
 * label. NomTable fills it from table definitions or from the predefined parameters, Recordset
 * from the columns of an open query; each call replaces the previous lines. NomTable also sets the
 * table under which labels are looked up, so it comes before Recordset when that table matters.
 * Both pass source fields through the same priority test. ColonneDeReference goes the other way,
 * from a reference to a column number.
 */
#include "lists/champs.h"

#include "core/modbase.h"
#include "lists/parametres.h"
#include "lists/requete.h"
#include "platform/dao/constantes.h"
#include "platform/vb/erreur.h"
#include "print/affichage.h"

namespace lists {

bool ListeChamps::retenu(const QString& table, const QString& champ) const
{
    // A negative level turns the test off, so RTF fields are kept too.
    if (DefPriorite < 0) return true;
    try {
        const dao::Field f = Db.tableDefs()(table).fields()(champ);
        if (print::FormatChamp(f) == QLatin1String("{RTF}")) return false;
        // 7 sets bits 0, 1 and 2, one per level.
        int valeur = 7;
        try {
            valeur = vb::CInt(f.properties()(QStringLiteral("Priorite")).Value());
        } catch (const vb::Erreur&) {
            // No priority declared: every level.
        }
        // Priorite 5 has bits 0 and 2, so the field is kept at levels 0 and 2 and dropped at 1.
        // Above level 2 no field is kept.
        return DefPriorite <= 2 && (valeur & (1 << DefPriorite)) != 0;
    } catch (const vb::Erreur&) {
        // A table or field that cannot be read is left out rather than reported.
        return false;
    }
}

void ListeChamps::NomTable(const QString& nom, const QStringList& tablesSupl)
{
    m_table = nom;
    m_lignes.clear();
    m_parametres = nom == ParametresPredefinis;
    if (m_parametres) {
        const QString chemin = CheminParametresPredefinis();
        if (chemin.isEmpty()) return;
        try {
            dao::Database base = core::OuvreBase(chemin, false, true);
            dao::Recordset rs = base.OpenRecordset(
                QStringLiteral("SELECT Code, Nom FROM ") + TableParametres + QStringLiteral(" ORDER BY ID"),
                dao::dbOpenSnapshot);
            for (; !rs.Eof(); rs.MoveNext()) {
                const QString code = vb::CStr(rs(0).Value());
                const vb::Variant n = rs(1).Value();
                // Code and name are joined by a tab, which Choix relies on to get the code back.
                // -1 means that the line matches no recordset column.
                m_lignes << LigneChamp { code + u'\t' + (n.isNull() ? QString() : vb::CStr(n)), -1, code };
            }
            core::FermeRecordset(rs);
            base.Close(); // frees the engine's read locks at once
        } catch (const vb::Erreur&) {
        }
        return;
    }
    QStringList tables { nom };
    tables << tablesSupl;
    for (const QString& t : tables) {
        if (t.trimmed().isEmpty()) continue;
        // The try is inside the loop, so a table that fails does not keep the next ones from being
        // listed.
        try {
            const dao::Fields champs = Db.tableDefs()(t).fields();
            for (int i = 0; i < champs.Count(); ++i) {
                const QString champ = champs(i).Name();
                if (!retenu(t, champ)) continue;
                const QString ref = NomComplet(t, champ);
                // The label is looked up under the main table, even for a field of an additional
                // one; without a label, table.field is shown.
                QString libelle = LibelleChamp(Db, nom, ref);
                if (libelle.isEmpty()) libelle = t + u'.' + champ;
                m_lignes << LigneChamp { libelle, -1, ref };
            }
        } catch (const vb::Erreur&) {
        }
    }
}

void ListeChamps::Recordset(const dao::Recordset& rs)
{
    m_lignes.clear();
    // Otherwise Choix would still treat the lines as parameter codes.
    m_parametres = false;
    try {
        const dao::Fields champs = rs.fields();
        for (int i = 0; i < champs.Count(); ++i) {
            const dao::Field f = champs(i);
            const bool calcule = ExpressionColonne(Sql, i);
            const QString table = calcule ? QString() : f.SourceTable();
            if (table.isEmpty()) {
                // A computed column has no field to search or to test for priority, so it is
                // listed only when neither is asked for, under its own name.
                if (flagChercher || DefPriorite >= 0) continue;
                m_lignes << LigneChamp { f.Name(), i, f.Name() };
                continue;
            }
            if (!retenu(table, f.SourceField())) continue;
            const QString ref = NomComplet(table, f.SourceField());
            QString libelle = LibelleChamp(Db, m_table, ref);
            if (libelle.isEmpty()) libelle = table + u'.' + f.SourceField();
            // The index is the column's place in the recordset, not in this list, which may have
            // skipped some.
            m_lignes << LigneChamp { libelle, i, ref };
        }
    } catch (const vb::Erreur&) {
    }
    // The flag serves for one call only and is cleared even after an error.
    flagChercher = false;
}

void ListeChamps::SupprChampClair(const QString& reference)
{
    // Goes backwards so that a removal does not shift the lines still to be tested.
    for (int i = int(m_lignes.size()) - 1; i >= 0; --i)
        if (m_lignes.at(i).reference.compare(reference, Qt::CaseInsensitive) == 0) m_lignes.removeAt(i);
}

void ListeChamps::retire(int ligne)
{
    if (ligne >= 0 && ligne < m_lignes.size()) m_lignes.removeAt(ligne);
}

bool ListeChamps::Choix(int ligne, QString& reference, QString& libelle) const
{
    // The two outputs are left untouched when the line does not exist.
    if (ligne < 0 || ligne >= m_lignes.size()) return false;
    const LigneChamp& l = m_lignes.at(ligne);
    if (m_parametres) {
        // The code before the tab is put in brackets: a line with code ABC gives [ABC], as
        // reference and label alike.
        reference = u'[' + l.libelle.section(u'\t', 0, 0).trimmed() + u']';
        libelle = reference;
        return true;
    }
    reference = l.reference;
    // A line from a recordset whose reference equals its label is a computed column: no label is
    // looked up and its name is used.
    libelle = l.index >= 0 && reference == l.libelle ? QString() : LibelleChamp(Db, m_table, reference);
    if (libelle.isEmpty()) libelle = l.libelle;
    return true;
}

int ColonneDeReference(const dao::Recordset& rs, const QString& reference)
{
    if (reference.isEmpty()) return -1;
    try {
        const dao::Fields champs = rs.fields();
        // Source fields are compared across all columns before names are tried, so a column that
        // merely bears the name cannot win over the real field. The second pass finds computed
        // columns.
        for (int i = 0; i < champs.Count(); ++i) {
            const dao::Field f = champs(i);
            if (!f.SourceTable().isEmpty()
                && NomComplet(f.SourceTable(), f.SourceField()).compare(reference, Qt::CaseInsensitive) == 0)
                return i;
        }
        for (int i = 0; i < champs.Count(); ++i)
            if (champs(i).Name().compare(reference, Qt::CaseInsensitive) == 0) return i;
    } catch (const vb::Erreur&) {
    }
    // Also the answer when the recordset cannot be read.
    return -1;
}

} // namespace lists
