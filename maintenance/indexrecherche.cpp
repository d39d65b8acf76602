/*
 * Manages the indexes that carry a mark of their own, a custom boolean property on the index.
 * TablesOffertes and ChampsIndex::DeTable read the database into plain lists; a ChampsIndex is
 * then edited in memory by ajoute and enleve, and the database changes when EnregistreIndex writes
 * the result back. The same mark is checked again before a replacement or a deletion. Equivalent
 * indexes are found by comparing text keys, which one helper builds for both the stored indexes
 * and the edited rows.
 */
#include "maintenance/indexrecherche.h"

#include "platform/dao/transaction.h"
#include "platform/vb/erreur.h"

#include <algorithm>

namespace maintenance {

namespace {

    // The big tables, compared with their case as the list holds it.
    const QString GrandesTables = QStringLiteral("\\@\\Ecritures\\@\\EcrEnt\\@\\HEcritures\\@\\HEcrEnt\\@\\Plancp\\@\\PlanTiers\\@\\Ecrana\\@\\");
    constexpr int TableLiee = 0x40000000;
    const QString Supplement = QStringLiteral("Supplement");
    const QString NomClair = QStringLiteral("NomClair");

    // A custom property's value, errors ignored: the empty Variant when it cannot be read.
    vb::Variant proprieteSansErreur(const dao::Properties& p, const QString& nom)
    {
        // DAO raises an error for a custom property that was never created, so a missing property
        // ends here as an empty value rather than as a failure.
        try {
            return p(nom).Value();
        } catch (const vb::Erreur&) {
            return {};
        }
    }

    bool marque(const dao::Properties& p)
    {
        // A property that is missing, Null or not convertible to a boolean counts as no mark, so
        // that a doubtful index is treated as one of the program's own.
        const vb::Variant v = proprieteSansErreur(p, Supplement);
        if (vb::IsEmpty(v) || vb::IsNull(v)) return false;
        try {
            return vb::CBool(v);
        } catch (const vb::Erreur&) {
            return false;
        }
    }

    QString texteOuVideSansErreur(const vb::Variant& v)
    {
        if (vb::IsEmpty(v) || vb::IsNull(v)) return {};
        try {
            return vb::CStr(v);
        } catch (const vb::Erreur&) {
            return {};
        }
    }

    QString cleChamp(const QString& nom, bool descendant)
    {
        // The name is put in capitals because names are compared without their case; "Vrai" stands
        // for descending. An ascending field "Date" gives "DATE//Faux//".
        return nom.toUpper() + QStringLiteral("//") + (descendant ? QStringLiteral("Vrai") : QStringLiteral("Faux"))
            + QStringLiteral("//");
    }

    ResultatIndex resultatRefuse(ResultatIndex::Etat etat, const QString& message, const QString& titre = {})
    {
        ResultatIndex r;
        r.etat = etat;
        r.message = message;
        r.titre = titre;
        return r;
    }

} // namespace

bool TableOfferte(const QString& nom, int attributs, bool supplement, const QString& nomClair)
{
    if (nom.toUpper().startsWith(QLatin1String("SYS"))) return false;
    if ((attributs & dao::dbSystemObject) != 0) return false;
    if (attributs == TableLiee) return false;
    if (nomClair.trimmed().isEmpty()) return false;
    // The separators are searched with the name, so that part of a name does not match: "Ecr" is
    // looked for as "\@\Ecr\@\" and is not found, although "EcrEnt" is in the list.
    return GrandesTables.contains(QStringLiteral("\\@\\") + nom + QStringLiteral("\\@\\"), Qt::CaseSensitive)
        || supplement;
}

QList<TableIndexable> TablesOffertes(const dao::Database& db)
{
    QList<TableIndexable> tables;
    const dao::TableDefs defs = db.tableDefs();
    for (int i = 0; i < defs.Count(); ++i) {
        // The try is inside the loop, so that one unreadable table costs its own entry and the
        // others are still listed. The position kept is the rank among all the tables of the
        // database, not among the offered ones.
        try {
            const dao::TableDef t = defs(i);
            const dao::Properties p = t.properties();
            const QString nomClair = texteOuVideSansErreur(proprieteSansErreur(p, NomClair)).trimmed();
            if (TableOfferte(t.Name(), t.Attributes(), marque(p), nomClair))
                tables.append({ t.Name(), nomClair, i });
        } catch (const vb::Erreur&) {
            // A table whose definition cannot be read is not offered.
        }
    }
    return tables;
}

QStringList IndexUtilisateur(const dao::TableDef& table)
{
    QStringList noms;
    const dao::Indexes indexes = table.indexes();
    for (int i = 0; i < indexes.Count(); ++i) {
        const dao::Index x = indexes(i);
        if (marque(x.properties())) noms << x.Name();
    }
    return noms;
}

bool ModificationOfferte(int nombreIndex)
{
    return nombreIndex >= 1 && nombreIndex <= 10;
}

QString CleIndex(const dao::Index& index)
{
    QString cle;
    const dao::Fields champs = index.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs(i);
        // The order of the fields counts: A then B and B then A give different keys. Whether the
        // index is unique or primary does not enter the key.
        cle += cleChamp(f.Name(), (f.Attributes() & dao::dbDescending) != 0);
    }
    return cle;
}

ChampsIndex ChampsIndex::DeTable(const dao::TableDef& table, const QString& index)
{
    ChampsIndex c;
    const dao::Fields champs = table.fields();
    for (int i = 0; i < champs.Count(); ++i) {
        const dao::Field f = champs(i);
        // A memo field cannot be indexed by the engine, so it gets no row; a field without a
        // display name gets none either.
        if (f.Type() == dao::dbMemo) continue;
        const QString nomClair = texteOuVideSansErreur(proprieteSansErreur(f.properties(), NomClair));
        if (nomClair.isEmpty()) continue;
        c.m_lignes.append({ f.Name(), nomClair, 0, 0 });
    }
    if (index.isEmpty()) return c;
    const dao::Fields dansIndex = table.indexes()(index).fields();
    for (int i = 0; i < dansIndex.Count(); ++i) {
        const dao::Field f = dansIndex(i);
        for (auto& l : c.m_lignes)
            if (l.nom.compare(f.Name(), Qt::CaseInsensitive) == 0) {
                // Positions start at 1 because 0 means "not in the index".
                l.position = i + 1;
                l.direction = (f.Attributes() & dao::dbDescending) != 0 ? 2 : 1;
            }
    }
    return c;
}

QList<int> ChampsIndex::horsIndex() const
{
    QList<int> r;
    for (int i = 0; i < m_lignes.size(); ++i)
        if (m_lignes[i].position == 0) r << i;
    return r;
}

QList<int> ChampsIndex::dansIndex() const
{
    QList<int> r;
    // Searches for position 1, then 2, and so on, and stops at the first number no row holds. The
    // positions must therefore run without a gap: a row placed after a gap would not be returned.
    for (int p = 1;; ++p) {
        const auto it = std::find_if(m_lignes.cbegin(), m_lignes.cend(), [p](const ChampIndex& l) { return l.position == p; });
        if (it == m_lignes.cend()) break;
        r << static_cast<int>(it - m_lignes.cbegin());
    }
    return r;
}

void ChampsIndex::ajoute(const QList<int>& entreesHorsIndex, int direction)
{
    // The entries are ranks in this list, not row numbers, so the list is taken once before any
    // row changes. With rows A, B, C, D and B alone in the index, it holds rows 0, 2, 3; entries 2
    // and 0 are sorted, then A takes position 2 and D position 3.
    const QList<int> hors = horsIndex();
    int suivante = static_cast<int>(dansIndex().size()) + 1;
    QList<int> entrees = entreesHorsIndex;
    std::sort(entrees.begin(), entrees.end());
    for (int e : std::as_const(entrees)) {
        if (e < 0 || e >= hors.size()) continue;
        ChampIndex& l = m_lignes[hors[e]];
        // An entry given twice has already been placed the first time.
        if (l.position != 0) continue;
        l.position = suivante++;
        l.direction = direction;
    }
}

void ChampsIndex::enleve(const QList<int>& entreesIndex)
{
    // The entries are turned into rows before anything is removed, since each removal shifts the
    // positions. With A, B, C, D at 1 to 4 and entries 0 and 2: A goes and C moves to 2; C then
    // goes from 2 and D ends at 2, behind B at 1.
    const QList<int> dans = dansIndex();
    QList<int> lignes;
    for (int e : entreesIndex)
        if (e >= 0 && e < dans.size()) lignes << dans[e];
    for (int ligne : std::as_const(lignes)) {
        const int position = m_lignes[ligne].position;
        if (position == 0) continue;
        m_lignes[ligne].position = 0;
        m_lignes[ligne].direction = 0;
        for (auto& l : m_lignes)
            if (l.position > position) --l.position;
    }
}

QString ChampsIndex::cle() const
{
    QString cle;
    for (int ligne : dansIndex())
        cle += cleChamp(m_lignes[ligne].nom, m_lignes[ligne].direction == 2);
    return cle;
}

bool CaractereNomIndex(QChar c)
{
    // The character is put in capitals before the search, so lower case letters pass while
    // accented ones are refused.
    static const QString permis = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ 0123456789");
    return permis.contains(c.toUpper());
}

bool NomIndexValide(const QString& nom)
{
    // The length is that of the name as typed, blanks at its ends included.
    return !nom.trimmed().isEmpty() && nom.size() <= LongueurNomIndex
        && std::all_of(nom.cbegin(), nom.cend(), CaractereNomIndex);
}

ResultatIndex EnregistreIndex(const dao::Database& db, const QString& table, const QString& nom,
    const ChampsIndex& champs, const QString& ancien, const EtapeIndex& etape)
{
    const auto passe = [&etape](const QString& nom) {
        if (etape) etape(nom);
    };
    // Tested before NomIndexValide, which also refuses an empty name, so that this case gets its
    // own message.
    if (nom.trimmed().isEmpty())
        return resultatRefuse(ResultatIndex::NomVide,
            QStringLiteral("!#Le nom de l'index doit être renseigné."), QStringLiteral("Contrôle de saisie"));
    if (!NomIndexValide(nom))
        return resultatRefuse(ResultatIndex::NomInvalide,
            QStringLiteral("!#Le nom de l'index ne peut contenir que des lettres, des chiffres et des blancs@"
                           "(%1 caractères au plus).")
                .arg(LongueurNomIndex),
            QStringLiteral("Contrôle de saisie"));
    try {
        const dao::TableDef td = db.tableDefs()(table);
        const QString cle = champs.cle();
        dao::Indexes indexes = td.indexes();
        for (int i = 0; i < indexes.Count(); ++i) {
            const dao::Index x = indexes(i);
            // The index being replaced is left out; otherwise changing its name alone would be
            // refused as equivalent to itself.
            if (!ancien.isEmpty() && x.Name().compare(ancien, Qt::CaseInsensitive) == 0) continue;
            if (!cle.isEmpty() && CleIndex(x) == cle)
                return resultatRefuse(ResultatIndex::Equivalent,
                    QStringLiteral(
                        "i#Un index équivalent intitulé '%1' existe@déjà pour ce type de recherche.")
                        .arg(x.Name()));
        }
        const QList<int> dans = champs.dansIndex();
        if (dans.isEmpty())
            return resultatRefuse(
                ResultatIndex::AucunChamp, QStringLiteral("!#L'index doit contenir au moins un champ."));

        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        if (!ancien.isEmpty()) {
            // Raised inside the try, so the caller receives it as a Refus result, not as an
            // exception.
            if (!marque(indexes(ancien).properties())) throw vb::Erreur(3265);
            // The old index goes first so that the new one may take the same name.
            indexes.Delete(ancien);
            passe(QStringLiteral("supprime"));
        }
        dao::Index neuf = td.CreateIndex(nom);
        neuf.setPrimary(false);
        neuf.setUnique(false);
        for (int ligne : dans) {
            const ChampIndex& l = champs.lignes()[ligne];
            dao::Field f = neuf.CreateField(l.nom);
            if (l.direction == 2) f.setAttributes(dao::dbDescending);
            neuf.fields().Append(f);
        }
        indexes.Append(neuf);
        passe(QStringLiteral("cree"));
        // DAO accepts a custom property on an index only once the index is appended to its table,
        // hence a separate step. Without the mark the index would no longer be listed or deletable
        // here.
        neuf.properties().Append(neuf.CreateProperty(Supplement, dao::dbBoolean, vb::Variant(true)));
        passe(QStringLiteral("marque"));
        transaction.valide();
        passe(QStringLiteral("valide"));
    } catch (const vb::Erreur& e) {
        return resultatRefuse(ResultatIndex::Refus, QStringLiteral("!#") + e.description());
    }
    return {};
}

void SupprimeIndex(const dao::Database& db, const QString& table, const QString& nom)
{
    dao::Indexes indexes = db.tableDefs()(table).indexes();
    // Unlike EnregistreIndex, errors reach the caller as exceptions, this refusal included.
    if (!marque(indexes(nom).properties())) throw vb::Erreur(3265);
    indexes.Delete(nom);
}

} // namespace maintenance
