/*
 * Turns the parts of an on-screen edition's query into Jet SQL and opens the table that keeps its
 * display contexts. RelationsRequete and RelationsBase bring two sources of links to one form;
 * AjouteJointures uses it to add to a FROM clause the tables an expression names, relying on
 * TablesReferencees to tell which are named and which are already present. LitteralSQL writes a
 * criterion for the type of its field, and NomClairChamp finds a column's readable title. The
 * table definitions at the end serve both the registry of structures and the creation of
 * SysContextes on demand.
 */
#include "editions/requeteecran.h"
#include "editions/editionecran.h"

#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/variant.h"

namespace editions {

namespace {

    // Brackets a name once: "Plan" becomes "[Plan]", a name that already starts with a bracket is
    // only trimmed, and a blank one stays empty.
    QString crochets(const QString& nom)
    {
        const QString n = nom.trimmed();
        if (n.isEmpty() || n.startsWith(u'[')) return n;
        return u'[' + n + u']';
    }

    QString sansCrochets(const QString& nom)
    {
        QString n = nom.trimmed();
        if (n.startsWith(u'[')) n.remove(0, 1);
        if (n.endsWith(u']')) n.chop(1);
        return n;
    }

    // Whole-name test, case ignored. The list must keep a blank on both sides of each name, its
    // ends included, since the blanks and brackets are what stop [Plan] from matching [PlanTiers].
    bool contient(const QString& liste, const QString& table)
    {
        return liste.toUpper().contains(u' ' + crochets(table).toUpper() + u' ');
    }

    // Adds a bracketed name to a list held as " [A] ; [B] " without its enclosing blanks.
    void ajouteNomCrochete(QString& liste, const QString& nom, const QString& separateur)
    {
        // The caller's list has no outer blanks, so they are lent to it for the test; the
        // separator must bring its own blanks for later tests to find the name.
        const QString n = crochets(nom);
        if (n.isEmpty() || contient(u' ' + liste + u' ', n)) return;
        if (!liste.isEmpty()) liste += separateur;
        liste += n;
    }

    // The text without its sub-queries.
    QString sansSousRequetes(QString texte)
    {
        // Each pass removes one sub-query and searches again, so nested ones go too. "T.A IN
        // (SELECT B.X FROM B)" keeps only "T.A IN ", and B is not taken for a table to join.
        for (;;) {
            const QString haut = texte.toUpper();
            int pos = haut.indexOf(QLatin1String(" SELECT "));
            if (pos < 0) pos = haut.indexOf(QLatin1String("(SELECT "));
            if (pos < 0) return texte;
            const int ouvre = texte.lastIndexOf(u'(', pos);
            // A SELECT with no bracket before it has no start to match, so the text is cut from
            // there on.
            if (ouvre < 0) {
                texte = texte.left(pos);
                continue;
            }
            int niveau = 0;
            // When the bracket is never closed, the removal runs to the end of the text.
            int fin = texte.size() - 1;
            for (int i = ouvre; i < texte.size(); ++i) {
                if (texte.at(i) == u'(') ++niveau;
                else if (texte.at(i) == u')' && --niveau == 0) {
                    fin = i;
                    break;
                }
            }
            texte.remove(ouvre, fin - ouvre + 1);
        }
    }

    // The ON clause of a relation, one bracketed equality per pair of fields. A relation whose
    // name holds "_RelationCP" compares the main field with the first two characters of the
    // foreign one.
    QString condition(const RelationJointure& r)
    {
        const bool codePostal = r.nom.contains(QLatin1String("_RelationCP"));
        QStringList termes;
        for (const auto& [champ, etranger] : r.champs) {
            const QString gauche = NomQualifie(r.table, champ);
            const QString droite = NomQualifie(r.tableEtrangere, etranger);
            if (codePostal) termes << u'(' + gauche + QLatin1String(" = LEFT(") + droite + QLatin1String(",2))");
            else termes << u'(' + gauche + QLatin1String(" = ") + droite + u')';
        }
        // A single equality loses its outer brackets: "([A].[X] = [B].[Y])" becomes "[A].[X] =
        // [B].[Y]". Several keep theirs around the AND.
        if (termes.size() == 1) return termes.first().mid(1, termes.first().size() - 2);
        return termes.join(QLatin1String(" AND "));
    }

    // The types for which LitteralSQL leaves an empty value empty, dates included; the others take
    // "0".
    bool estTexte(int type)
    {
        return type == dao::dbDate || type == dao::dbText || type == dao::dbMemo;
    }

} // namespace

Relations RelationsRequete(const session::ParamEdEcran& param)
{
    Relations liste;
    for (const session::RelationEdEcran& r : param.Relations) {
        RelationJointure j;
        j.nom = r.table + u'_' + r.tableEtrangere;
        const QStringList champs = r.champs.split(u'.');
        const QStringList etrangers = r.champsEtrangers.split(u'.');
        // Fields pair up by position: "A.B" with "X.Y" gives A = X and B = Y. Pairing stops at the
        // shorter list or at the first empty name, and a relation left without a pair is dropped.
        for (int i = 0; i < champs.size() && i < etrangers.size(); ++i) {
            if (champs[i].isEmpty() || etrangers[i].isEmpty()) break;
            j.champs.append({ champs[i], etrangers[i] });
        }
        if (j.champs.isEmpty()) continue;
        // The name is built from the two tables, so a second relation between the same tables, in
        // the same direction, is ignored and the first one is kept.
        bool deja = false;
        for (const RelationJointure& autre : liste)
            deja = deja || autre.nom.compare(j.nom, Qt::CaseInsensitive) == 0;
        j.table = r.table;
        j.tableEtrangere = r.tableEtrangere;
        if (!deja) liste.append(j);
    }
    return liste;
}

// The database's own relations, in their stored order. That order counts, because AjouteJointures
// takes the first relation that fits.
Relations RelationsBase(const dao::Database& db)
{
    Relations liste;
    const dao::Relations relations = db.relations();
    for (int i = 0; i < relations.Count(); ++i) {
        const dao::Relation r = relations(i);
        RelationJointure j { r.Name(), r.Table(), r.ForeignTable(), {} };
        const dao::Fields champs = r.fields();
        for (int k = 0; k < champs.Count(); ++k)
            j.champs.append({ champs(k).Name(), champs(k).ForeignName() });
        liste.append(j);
    }
    return liste;
}

// Lists the tables a text names as " [A] ; [B] ", the form contient expects, or "" when there are
// none. For a FROM clause the names before the first JOIN are read as a comma list; in both modes
// every name before a dot is then added, which is how joined tables are found through their ON
// conditions.
QString TablesReferencees(const QString& texteSource, bool clauseFrom)
{
    // The added blank lets a keyword at the very end of the text match, since keywords are
    // searched with a blank on each side.
    QString texte = texteSource + u' ';
    QString liste;
    if (clauseFrom) {
        QString tete = texte;
        const QString haut = texte.toUpper();
        if (const int j = haut.indexOf(QLatin1String(" JOIN ")); j >= 0) {
            // Keeps the blank before JOIN so that " LEFT " still matches: "[A] LEFT JOIN [B]"
            // gives "[A] LEFT ", then "[A]".
            tete = texte.left(j + 1);
            const QString hautTete = tete.toUpper();
            for (const char* mot : { " LEFT ", " INNER ", " RIGHT " }) {
                if (const int p = hautTete.indexOf(QLatin1String(mot)); p >= 0) {
                    tete = tete.left(p);
                    break;
                }
            }
        }
        for (const QString& element : tete.split(u',')) {
            const QString e = element.trimmed();
            if (!e.isEmpty()) ajouteNomCrochete(liste, e, QStringLiteral(" ; "));
        }
    } else {
        // The tables of a sub-query belong to its own FROM and must not be joined to the outer
        // one.
        texte = sansSousRequetes(texte);
    }
    for (int point = texte.indexOf(u'.'); point >= 0; point = texte.indexOf(u'.', point + 1)) {
        if (point == 0) continue;
        QString nom;
        // A bracketed name may hold blanks, so it is read back to its opening bracket; a bare one
        // stops at a blank, an opening bracket, a comma or an equals sign.
        // "SUM(Ecritures.Montant)" gives Ecritures.
        if (texte.at(point - 1) == u']') {
            const int debut = texte.lastIndexOf(u'[', point - 1);
            if (debut < 0) continue;
            nom = texte.mid(debut, point - debut);
        } else {
            int debut = point - 1;
            while (debut >= 0 && !QStringLiteral(" (,=").contains(texte.at(debut))) --debut;
            nom = texte.mid(debut + 1, point - debut - 1);
        }
        // A digit first means the dot is taken for a decimal point: 1.5 names no table.
        if (nom.isEmpty() || nom.at(0).isDigit()) continue;
        ajouteNomCrochete(liste, nom, QStringLiteral(" ; "));
    }
    return liste.isEmpty() ? QString() : u' ' + liste + u' ';
}

// Extends the FROM clause in place with a LEFT JOIN for each table the expression names and the
// clause lacks, so rows without a match are kept. Only a direct relation with a table already
// present is used; when there is none, the clause stays as it was.
void AjouteJointures(const QString& expression, QString& from, const Relations& relations)
{
    const QString tables = TablesReferencees(expression, false);
    for (const QString& element : tables.split(u';')) {
        const QString t = element.trimmed();
        if (t.isEmpty()) continue;
        QString queue;
        // A GROUP BY tail is set aside so that the join lands before it, and is put back at the
        // end of the turn even when nothing was joined.
        if (const int g = from.toUpper().indexOf(QLatin1String(" GROUP BY ")); g >= 0) {
            queue = from.mid(g);
            from = from.left(g);
        }
        // Read again for each table, because one joined in an earlier turn can be the anchor of
        // the next.
        const QString presentes = TablesReferencees(from, true);
        if (!contient(presentes, t)) {
            const RelationJointure* trouvee = nullptr;
            QString ancre;
            for (const RelationJointure& r : relations) {
                // A relation serves in both directions; the anchor is whichever of its two tables
                // is already in the clause.
                if (crochets(r.tableEtrangere).toUpper() == t.toUpper() && contient(presentes, r.table)) {
                    ancre = crochets(r.table);
                } else if (crochets(r.table).toUpper() == t.toUpper() && contient(presentes, r.tableEtrangere)) {
                    ancre = crochets(r.tableEtrangere);
                } else {
                    continue;
                }
                trouvee = &r;
                break;
            }
            if (trouvee) {
                // Jet wants earlier joins in brackets before another is added. "[A]" alone becomes
                // "[A] LEFT JOIN [B] ON ...", and a third table then gives "( [A] LEFT JOIN [B] ON
                // ... ) LEFT JOIN [C] ON ...".
                if (from.trimmed().compare(ancre, Qt::CaseInsensitive) != 0)
                    from = QLatin1String("( ") + from + QLatin1String(" )");
                from += QLatin1String(" LEFT JOIN ") + t + QLatin1String(" ON ") + condition(*trouvee);
            }
        }
        from += queue;
    }
}

// Turns a month-first SQL date into day-first text and returns any text not enclosed in # as it
// is.
QString DateSQLEnTexte(const QString& texte)
{
    if (texte.size() < 2 || !texte.startsWith(u'#') || !texte.endsWith(u'#')) return texte;
    const QString dedans = texte.mid(1, texte.size() - 2);
    // Works by position, so month and day need two digits each: "12/31/2008" gives "31/" + "12/" +
    // "2008".
    return dedans.mid(3, 3) + dedans.left(3) + dedans.mid(6);
}

// Brackets the characters Jet's LIKE treats as special, so that they match themselves. The * is
// left alone and still works as a wildcard: "N#1*" becomes "N[#]1*".
QString EchappeLike(const QString& texte)
{
    QString resultat;
    resultat.reserve(texte.size() * 2);
    for (const QChar c : texte) {
        if (QStringLiteral("[]?#!").contains(c)) resultat += u'[' + QString(c) + u']';
        else resultat += c;
    }
    return resultat;
}

// Joins the two names with a dot, both bracketed; when one is blank the other is returned alone.
QString NomQualifie(const QString& table, const QString& champ)
{
    const QString t = crochets(table);
    const QString c = crochets(champ);
    if (!t.isEmpty() && !c.isEmpty()) return t + u'.' + c;
    return t.isEmpty() ? c : t;
}

// Writes a criterion as a literal of the field's type. An empty result means that no literal could
// be made, either because a conversion raised an error or because the type is not handled; an
// empty text criterion gives a pair of quotes instead.
QString LitteralSQL(const QString& critere, int typeChamp, const QString& operateur)
{
    QString valeur = DateSQLEnTexte(critere);
    if (valeur.isEmpty() && !estTexte(typeChamp)) valeur = QStringLiteral("0");
    try {
        const vb::Variant nombre(core::ValNum(valeur));
        switch (typeChamp) {
        case dao::dbBoolean:
            return vb::CBool(vb::Variant(valeur)) ? QStringLiteral("-1") : QStringLiteral("0");
        case dao::dbByte:
            return core::NumTexte(vb::Variant(vb::CByte(nombre)));
        case dao::dbInteger:
            return core::NumTexte(vb::Variant(vb::CInt(nombre)));
        case dao::dbLong:
            return core::NumTexte(vb::Variant(vb::CLng(nombre)));
        case dao::dbCurrency:
            return core::NumTexte(vb::Variant(vb::CCur(nombre)));
        case dao::dbSingle:
            // Widening a single shows its binary remainder, 0.1 becoming 0.10000000149; rounding
            // to 6 places brings 0.1 back.
            return core::NumTexte(vb::Variant(core::Arrondi(static_cast<double>(vb::CSng(nombre)), 6)));
        case dao::dbDouble:
            return jetsql::sqlNombre(core::ValNum(valeur));
        case dao::dbDate:
            if (valeur.isEmpty() || valeur.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
                return QStringLiteral("NULL");
            return jetsql::sqlDate(vb::CDate(vb::Variant(valeur)));
        case dao::dbText:
        case dao::dbMemo: {
            // Built from the criterion itself, not from valeur, so a text that looks like
            // #12/31/2008# is not turned into a day-first date. Wildcard escaping applies to LIKE
            // alone.
            const QString texte
                = operateur.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0 ? EchappeLike(critere) : critere;
            // A text holding a double quote is written between single quotes, each one doubled,
            // so that it reads back unchanged.
            if (!texte.contains(u'"') && !texte.contains(QChar(0))) return u'"' + texte + u'"';
            return jetsql::sqlTexte(texte);
        }
        default:
            return QString();
        }
    } catch (const vb::Erreur&) {
        return QString();
    }
}

// The readable title of a "table.field" reference. A reference without a dot gives "", and a field
// whose NomClair cannot be read gives its own name.
QString NomClairChamp(const dao::Database& db, const QString& tablePrincipale, const QString& reference)
{
    const int point = reference.indexOf(u'.');
    if (point < 0) return QString();
    const QString table = sansCrochets(reference.left(point));
    const QString champ = sansCrochets(reference.mid(point + 1));
    QString nom;
    try {
        nom = vb::CStr(db.tableDefs()(table).fields()(champ).properties()(QStringLiteral("NomClair")).Value()).trimmed();
    } catch (const vb::Erreur&) {
        return champ;
    }
    // A field from another table is followed by that table's title in brackets. If the title
    // cannot be read, the error comes before anything is appended and the field's title stands
    // alone.
    if (table.compare(sansCrochets(tablePrincipale), Qt::CaseInsensitive) != 0) {
        try {
            nom += QLatin1String(" (")
                + vb::CStr(db.tableDefs()(table).properties()(QStringLiteral("NomClair")).Value())
                + u')';
        } catch (const vb::Erreur&) {
        }
    }
    return nom;
}

namespace {

    core::schema::Table tableContextes()
    {
        using namespace core::schema;
        Table t(QStringLiteral("SysContextes"), QStringLiteral("editions"));
        t.champs = {
            texte(QStringLiteral("Type"), 30).obligatoire().parDefaut(QStringLiteral("\"\"")),
            champ(QStringLiteral("Id"), dao::dbLong).obligatoire().parDefaut(QStringLiteral("0")),
            texte(QStringLiteral("Nom"), 50).obligatoire().parDefaut(QStringLiteral("\"\"")),
            champ(QStringLiteral("Defaut"), dao::dbBoolean).obligatoire(),
            champ(QStringLiteral("Contexte"), dao::dbLongBinary).obligatoire(),
        };
        t.index = {
            indexSur(QStringLiteral("Type"), QStringLiteral("Type")),
            indexSur(QStringLiteral("TypeNom"), QStringLiteral("Type;Nom"), true, true),
            indexSur(QStringLiteral("TypeDef"), QStringLiteral("Type;Defaut")),
            indexSur(QStringLiteral("TypeId"), QStringLiteral("Type;Id"), false, true),
        };
        // The contexts the program ships, in every new company and in an older one when the table
        // comes: the analytic statement's dynamic edition ("ANABIL") grouped by analytic post, then
        // by account, with its debits and credits beside the labels.
        ContexteEdEcran anaBil;
        anaBil.groupes = { QStringLiteral("Code"), QStringLiteral("Compte") };
        anaBil.masquees = { QStringLiteral("NumEcr"), QStringLiteral("Lig"), QStringLiteral("Montant"), QStringLiteral("Sens"),
            QStringLiteral("Signe") };
        // The analytic journal, ledger and statistics ("ANAJOUR") by post then account, the
        // analytic balance ("ANABAL") by post.
        ContexteEdEcran anaJour;
        anaJour.groupes = { QStringLiteral("Code"), QStringLiteral("Compte") };
        anaJour.masquees = { QStringLiteral("Numero"), QStringLiteral("NumEcr"), QStringLiteral("Lig"), QStringLiteral("Montant"),
            QStringLiteral("Sens"), QStringLiteral("Signe"), QStringLiteral("DateDerModif") };
        ContexteEdEcran anaBal;
        anaBal.groupes = { QStringLiteral("Code") };
        // The values follow the order of t.champs: Type, Id, Nom, Defaut, Contexte. Each shipped
        // context is number 1 of its type and its default, so a field added to the table needs a
        // value here too.
        const auto ligne = [](const QString& type, const ContexteEdEcran& c) {
            return QList<vb::Variant> { vb::Variant(type), vb::Variant(std::int32_t(1)), vb::Variant(QStringLiteral("Standard")),
                vb::Variant(true), vb::Variant(c.serialise()) };
        };
        t.lignes = { ligne(QStringLiteral("ANABIL"), anaBil), ligne(QStringLiteral("ANAJOUR"), anaJour),
            ligne(QStringLiteral("ANABAL"), anaBal) };
        return t;
    }

    // Unlike SysContextes, this table is declared without starting rows. Its Nom holds 60
    // characters, the same limit FrmSauvDonnees sets on its name field.
    core::schema::Table tableEditions()
    {
        using namespace core::schema;
        Table t(QStringLiteral("SysEditions"), QStringLiteral("editions"));
        t.champs = {
            texte(QStringLiteral("Type"), 120).obligatoire(),
            texte(QStringLiteral("Nom"), 60).obligatoire(),
            champ(QStringLiteral("Defaut"), dao::dbBoolean),
            champ(QStringLiteral("Valeurs"), dao::dbMemo).videPermis(),
            champ(QStringLiteral("Tags"), dao::dbMemo).videPermis(),
        };
        t.index = {
            indexSur(QStringLiteral("TypeNom"), QStringLiteral("Type;Nom"), true, true),
            indexSur(QStringLiteral("TypeDef"), QStringLiteral("Type;Defaut")),
        };
        return t;
    }

} // namespace

// Opens the table and, if that fails, creates it from the definition used by the registry and
// tries once more. A second failure returns a default-constructed Recordset instead of raising, so
// the caller has to test what it gets.
dao::Recordset OuvreSysContextes(dao::Database& db)
{
    try {
        return core::OuvreRecordsetTable(db, QStringLiteral("SysContextes"));
    } catch (const vb::Erreur&) {
    }
    try {
        core::schema::CreeTable(db, tableContextes());
        return core::OuvreRecordsetTable(db, QStringLiteral("SysContextes"));
    } catch (const vb::Erreur&) {
        return {};
    }
}

// Registers both tables as part of the BaseDossier structure.
void declareStructureEditions(core::schema::Registre& r)
{
    r.declare(core::schema::BaseDossier, tableContextes());
    r.declare(core::schema::BaseDossier, tableEditions());
}

} // namespace editions
