// Sorting on one column: a short memory grid by insertion in memory, a longer one through a
// temporary table whose index gives the order, a recordset grid by its host.
//
// The temporary tables live in a database of this workstation's own (in the temp folder), not
// in the shared company database: a sort never changes the company's structure under the other
// workstations, and a crash leaves nothing there.

#include "grid/interne.h"
#include "grid/scroll.h"

#include "core/identiteposte.h"
#include "core/modbase.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "platform/dao/transaction.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/operations.h"
#include "platform/win/fichiers.h"
#include "platform/win/machine.h"

#include <QCoreApplication>
#include <algorithm>

namespace grid {

namespace {
    // TriScroll is the entry point and chooses the way to sort. Both in-memory ways first work out
    // an order of row numbers from one key per row, then move the rows of m_table into a new table
    // in that order, so a row's cells stay together. Rows count from 1 and slot 0 is not used for
    // data. The temporary database is created at the first sort that needs it and kept for later
    // ones, while its table is deleted after each sort.
    const QString ChampLigne = QStringLiteral("NumLigne");
    const QString ChampCle = QStringLiteral("Champs");
    const QString ChampType = QStringLiteral("Type");
    // These two letters lead the index, so in ascending order rows with data come before empty
    // ones whatever their keys.
    const QString AvecDonnees = QStringLiteral("A");
    const QString Vide = QStringLiteral("B");
    // Must not exceed the size typeCle gives a text key, or longer texts would not fit the field.
    constexpr int LongueurCleTexte = 50;

    // The sort key's field, by the column's input type.
    void typeCle(int typeSaisie, int& type, int& taille)
    {
        switch (typeSaisie) {
        case types::Nombre: type = dao::dbDouble, taille = 8; break;
        case types::Date: type = dao::dbDate, taille = 8; break;
        case types::Texte: type = dao::dbText, taille = 50; break;
        case types::Code: type = dao::dbText, taille = 15; break;
        default: type = dao::dbText, taille = 5; break;
        }
    }

    // Keys of the insertion sort.
    struct Cle
    {
        // Empty rows keep this default key; triInsertion places them after the filled ones and
        // does not compare them.
        int type = 0;
        vb::Variant valeur;
    };

    // Returns -1, 0 or 1. The type of a decides alone, as the keys compared in one sort come from
    // the same column.
    int compareCles(const Cle& a, const Cle& b)
    {
        if (a.type == types::Nombre) {
            const double x = a.valeur.reelBrut(), y = b.valeur.reelBrut();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (a.type == types::Date) {
            // An empty date counts as 0 instead of failing in the conversion.
            const double x = a.valeur.isEmpty() ? 0 : vb::CDbl(a.valeur), y = b.valeur.isEmpty() ? 0 : vb::CDbl(b.valeur);
            const double jours = x - y;
            return jours < 0 ? -1 : jours > 0 ? 1 : 0;
        }
        try {
            const auto r = vb::Compare(a.valeur, b.valeur, vb::vbTextCompare);
            // A comparison without a result, as with Null, counts as equal.
            return r.value_or(0);
        } catch (const vb::Erreur&) {
            return QString::compare(vb::CStr(a.valeur), vb::CStr(b.valeur), Qt::CaseInsensitive);
        }
    }
} // namespace

// Only columns with a width and a place in the table count: a row whose sole content is in a
// column of width 0 is treated as empty.
bool Scroll::ligneVide(int ligne)
{
    for (const auto& c : m_colonnes) {
        if (c->Largeur == 0 || c->Corres < 1) continue;
        if (!core::EstVide(cellule(ligne, c->Corres))) return false;
    }
    return true;
}

void Scroll::TriScroll(std::optional<int> position, std::optional<int> ordre)
{
    // Without a position, the column last noted by the mouse is sorted.
    const int n = position.value_or(m_numColSurvol);
    const auto c = colonne(n);
    if (m_curMaxLigne == 1 || n == 0 || !c || !m_donneesPresentes) return;
    const QString statut = core::TexteStatut();
    const int pointeur = m_ecran->pointeurEcran();
    m_ecran->pointeurEcran(pointeurs::Sablier);
    core::AfficheStatut(QStringLiteral("Tri en cours ..."));
    // Only the value 1 asks for descending order; a missing one means ascending.
    bool croissant = ordre.value_or(0) != 1;
    if (recordset()) {
        try {
            m_hote->TriScroll(m_nomScroll, c->Identifiant, c->Champ, croissant);
        } catch (const vb::Erreur&) {
        }
        if (m_ecran->saisieDisponible()) m_ecran->focusSaisie();
    } else if (memoire()) {
        if (m_curMaxLigne > LignesTriMemoire)
            triTable(*c, croissant);
        else
            triInsertion(*c, croissant);
        Refresh();
    }
    // The host is told after each kind of sort. Its error is swallowed so that the pointer and
    // status text saved above are still put back.
    try {
        m_hote->AvertirTriScroll(m_nomScroll, c->Identifiant);
    } catch (const vb::Erreur&) {
    }
    m_ecran->pointeurEcran(pointeur);
    core::AfficheStatut(statut);
}

// ---------------------------------------------------------------- the temporary table

dao::Database Scroll::baseDeTri()
{
    if (!m_baseTri.isNothing()) return m_baseTri;
    // Workstation letter, process number and this object's address keep two grids or two running
    // programs apart: letter P, process 4120 and address 55d0a8 give VzTriP_4120_55d0a8.mdb.
    m_cheminTri = win::GetTempPath() + QStringLiteral("VzTri") + core::identitePoste().Lettre() + QLatin1Char('_')
        + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_')
        + QString::number(reinterpret_cast<quintptr>(this), 16) + QStringLiteral(".mdb");
    // CreateDatabase refuses an existing file, so a leftover of the same name goes first.
    win::DeleteFile(m_cheminTri);
    m_wsTri = dao::DBEngine().CreateWorkspace(QStringLiteral("Tri"));
    m_baseTri = m_wsTri.CreateDatabase(m_cheminTri);
    return m_baseTri;
}

// The first field is added before the table is appended, because DAO does not accept a table
// without fields.
void Scroll::CreeTable(const QString& nom, const QString& champ, int type, int taille)
{
    dao::Database b = baseDeTri();
    dao::TableDef t = b.CreateTableDef(nom);
    t.fields().Append(core::ChampParDefaut(t, champ, type, taille));
    b.tableDefs().Append(t);
}

void Scroll::CreeField(const QString& table, const QString& nom, int type, int taille)
{
    dao::TableDef t = baseDeTri().tableDefs()(table);
    dao::Field f = core::ChampParDefaut(t, nom, type, taille);
    // Empty rows are stored without a key, which a required field would refuse.
    f.setRequired(false);
    t.fields().Append(f);
}

// The fields are given in order of weight, separated by semicolons. triTable passes 0 for both
// flags, since several rows may share a key or have none.
void Scroll::CreeIndex(const QString& table, const QString& nom, const QString& champs, int primaire, int unique)
{
    dao::TableDef t = baseDeTri().tableDefs()(table);
    dao::Index i = t.CreateIndex(nom);
    i.setFields(champs);
    i.setPrimary(primaire != 0);
    i.setUnique(unique != 0);
    t.indexes().Append(i);
}

void Scroll::triTable(const Colonne& c, bool croissant)
{
    const QString nom = m_typeParametrage + core::identitePoste().Lettre();
    dao::Database b;
    try {
        b = baseDeTri();
    } catch (const vb::Erreur&) {
        // Without a sort database the rows simply keep their order.
        return;
    }
    try {
        if (b.tableDefs().contains(nom)) b.tableDefs().Delete(nom);
    } catch (const vb::Erreur&) {
    }
    int type = 0, taille = 0;
    typeCle(c.TypeSaisie(), type, taille);
    // An error here is not reported at once: a table left incomplete makes the opening or the
    // choice of index below fail, and that returns before m_table is touched.
    try {
        CreeTable(nom, ChampLigne, dao::dbLong, 8);
        CreeField(nom, ChampCle, type, taille);
        CreeField(nom, ChampType, dao::dbText, 1);
        CreeIndex(nom, ChampCle, QStringLiteral("Type;Champs"), 0, 0);
    } catch (const vb::Erreur&) {
    }
    dao::Recordset rs;
    try {
        // An index can be chosen by name only on a table-type recordset.
        rs = b.OpenRecordset(nom, dao::dbOpenTable);
        rs.setLockEdits(false);
        rs.setIndex(ChampCle);
    } catch (const vb::Erreur&) {
        core::FermeRecordset(rs);
        return;
    }
    try {
        dao::Transaction transaction(m_wsTri);
        for (int l = 1; l <= m_curMaxLigne; ++l) {
            rs.AddNew();
            if (ligneVide(l)) {
                rs(ChampType) = Vide;
            } else {
                rs(ChampType) = AvecDonnees;
                const vb::Variant v = cellule(l, c.Corres);
                // Text is cut to the field's size, so texts alike in their first 50 characters
                // count as equal. Other empty values leave the key unset.
                if (c.TypeSaisie() == types::Texte)
                    rs(ChampCle) = vb::CStr(core::SansNull(v)).left(LongueurCleTexte);
                else if (!core::EstVide(v))
                    rs(ChampCle) = v;
            }
            rs(ChampLigne) = l;
            core::MajEnregistrement(rs);
        }
        transaction.valide();
    } catch (const vb::Erreur&) {
        // A failed fill leaves nothing of itself in the sort table.
    }
    try {
        // The records added; none when the table is empty.
        if (rs.RecordCount() > 0) {
            QVector<QVector<vb::Variant>> copie = std::move(m_table);
            const int largeur = copie.isEmpty() ? 1 : copie[0].size();
            // One slot more than m_maxLigne lets rows be indexed from 1; those after the last one
            // copied stay blank but keep the former width.
            m_table = QVector<QVector<vb::Variant>>(m_maxLigne + 1, QVector<vb::Variant>(largeur));
            m_donneesPresentes = true;
            int k = 0;
            if (croissant) {
                // Walking the index gives the old row numbers in sorted order. Each number was
                // stored once, so its row can be moved out instead of copied.
                for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext())
                    m_table[++k] = std::move(copie[vb::CLng(rs(ChampLigne).Value())]);
            } else {
                for (rs.MoveLast(); !rs.Bof(); rs.MovePrevious())
                    m_table[++k] = std::move(copie[vb::CLng(rs(ChampLigne).Value())]);
            }
            m_curMaxLigne = k;
        }
    } catch (const vb::Erreur&) {
    }
    // The recordset is closed first, as a table still open cannot be deleted.
    core::FermeRecordset(rs);
    try {
        b.tableDefs().Delete(nom);
    } catch (const vb::Erreur&) {
    }
}

// ---------------------------------------------------------------- insertion in memory

void Scroll::triInsertion(const Colonne& c, bool croissant)
{
    QList<int> lignes;
    QList<Cle> cles;
    int avecDonnees = 0;
    // Going from the last row to the first, with each row placed before its equals, keeps equal
    // rows in their former order. Keys 5, 3, 5 in rows 1 to 3 give the ascending order 2, 1, 3.
    for (int l = m_curMaxLigne; l >= 1; --l) {
        if (ligneVide(l)) {
            lignes.append(l);
            cles.append(Cle {});
            continue;
        }
        const vb::Variant v = cellule(l, c.Corres);
        // The value is converted once per row, so that compareCles receives keys of one kind.
        Cle k { c.TypeSaisie(), {} };
        if (c.TypeSaisie() == types::Nombre)
            k.valeur = core::ValNum(v);
        else if (c.TypeSaisie() == types::Texte)
            k.valeur = vb::CStr(core::SansNull(v));
        else if (c.TypeSaisie() == types::Date)
            k.valeur = core::DateSiecle(v);
        else
            k.valeur = core::SansNull(v);
        // Unless a filled row has to come after it, the row goes behind the last filled one and
        // still ahead of the empty ones.
        int position = avecDonnees;
        for (int i = 0; i < avecDonnees; ++i) {
            const int r = compareCles(cles[i], k);
            if (croissant ? r >= 0 : r <= 0) {
                position = i;
                break;
            }
        }
        lignes.insert(position, l);
        cles.insert(position, k);
        ++avecDonnees;
    }
    QVector<QVector<vb::Variant>> copie = std::move(m_table);
    const int largeur = copie.isEmpty() ? 1 : copie[0].size();
    m_table = QVector<QVector<vb::Variant>>(m_maxLigne + 1, QVector<vb::Variant>(largeur));
    m_donneesPresentes = true;
    m_curMaxLigne = 0;
    // Each old row number occurs once in lignes, so moving the rows loses none, and m_curMaxLigne
    // is counted back up to its former value.
    for (const int l : lignes) m_table[++m_curMaxLigne] = std::move(copie[l]);
}

} // namespace grid
