/*
 * Brings a work database back in line with a model database and moves rows between databases,
 * logging through the shared ContexteReorganisation. VerifieStructure opens the model read-only,
 * hands its tables one by one to verifieTable, fills Nulls in exhaustive mode, then lets
 * CopieRelations replace the relations if needed. CopieVersModele goes the other way: it copies
 * the model file and has TraitementCopie pour the rows into it, by grouped insert or through
 * CopieLigneALigne. Further entry points look for over-long texts, read tables through, purge
 * temporary tables and stamp the Access version.
 */
#include "maintenance/structurereorg.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "lists/utilitaires.h"
#include "platform/dao/controle.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/win/chemins.h"
#include "platform/win/fichiers.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

namespace maintenance {

namespace {

    // Either sign is enough: the system attribute, or a name starting with MSys in any letter
    // case. Tables caught here stay out of the loops that work from tablesUtilisateur.
    bool systeme(const dao::TableDef& t)
    {
        return (t.Attributes() & dao::dbSystemObject) != 0 || t.Name().startsWith(QLatin1String("MSys"), Qt::CaseInsensitive);
    }

    // The names are copied into a list, so a caller may delete, rename or rebuild tables while
    // looping without shifting the collection under its own index.
    QStringList tablesUtilisateur(const dao::Database& db)
    {
        QStringList noms;
        const dao::TableDefs tables = db.tableDefs();
        for (int i = 0; i < tables.Count(); ++i) {
            const dao::TableDef t = tables(i);
            if (!systeme(t)) noms.append(t.Name());
        }
        return noms;
    }

    // These are the two types for which AllowZeroLength is handled and a default value is quoted.
    bool estTexte(int type)
    {
        return type == dao::dbText || type == dao::dbMemo;
    }

    // NomClair, QORFormat and Priorite of the model's field given to the field.
    void copieProprietes(dao::Database& db, const QString& table, const dao::Field& modele, const dao::Field& champ, bool toutes)
    {
        // An empty read means the model has nothing to give, and the field keeps what it has. The
        // field must already belong to a saved table, because DAO accepts custom properties on
        // saved objects; callers append it first.
        for (const char* nom : { "NomClair", "QORFormat" }) {
            const vb::Variant v = core::LitPropriete(modele.properties(), QString::fromLatin1(nom));
            if (!v.isEmpty()) core::EcritProprieteChamp(champ, QString::fromLatin1(nom), dao::dbText, v);
        }
        // The flag toutes is set by reconstruitTable alone, where the field is brand new and would
        // otherwise lose these properties. The other calls leave FormatSaisie and Supplement
        // untouched.
        if (toutes)
            for (const char* nom : { "FormatSaisie" }) {
                const vb::Variant v = core::LitPropriete(modele.properties(), QString::fromLatin1(nom));
                if (!v.isEmpty()) core::EcritProprieteChamp(champ, QString::fromLatin1(nom), dao::dbText, v);
            }
        if (toutes) {
            const vb::Variant v = core::LitPropriete(modele.properties(), QStringLiteral("Supplement"));
            if (!v.isEmpty()) core::EcritProprieteChamp(champ, QStringLiteral("Supplement"), dao::dbBoolean, v);
        }
        const vb::Variant p = core::LitPropriete(modele.properties(), QStringLiteral("Priorite"));
        if (!p.isEmpty()) {
            // Three flags: a model value of 8 or more gives all three.
            int reste = vb::CLng(p);
            QList<int> niveaux;
            // The value is taken apart from the highest power down, and prepending keeps the
            // levels in rising order. A value of 5 takes 4 (level 2), leaves 1, skips 2 and takes
            // 1 (level 0), giving 0 and 2.
            for (const int puissance : { 4, 2, 1 }) {
                if (reste >= puissance) {
                    niveaux.prepend(puissance == 4 ? 2 : puissance == 2 ? 1 : 0);
                    reste -= puissance;
                }
            }
            // A model value of 0 yields no level, so the zero is written directly instead of going
            // through AffectePriorites.
            if (niveaux.isEmpty()) core::EcritProprieteChamp(champ, QStringLiteral("Priorite"), dao::dbInteger, 0);
            else lists::AffectePriorites(db, table, champ.Name(), niveaux);
        }
    }

    // The field is built but not attached: the caller appends it to the table's fields, and
    // copieProprietes comes after that. Type, size and attributes are set now because DAO does not
    // let them be changed freely on a saved field.
    dao::Field creeChamp(const dao::TableDef& t, const dao::Field& modele)
    {
        dao::Field f = t.CreateField(modele.Name(), modele.Type(), modele.Size());
        f.setAttributes(modele.Attributes());
        f.setDefaultValue(modele.DefaultValue());
        f.setRequired(modele.Required());
        if (estTexte(modele.Type())) f.setAllowZeroLength(modele.AllowZeroLength());
        return f;
    }

    // The text serves twice: as the definition handed to setFields, and as the value verifieTable
    // compares, so that field order and sort direction both count. "+A;-B" and "+B;-A" are
    // different indexes.
    QString champsIndex(const dao::Index& i)
    {
        QStringList champs;
        const dao::Fields f = i.fields();
        for (int k = 0; k < f.Count(); ++k)
            champs << ((f(k).Attributes() & dao::dbDescending) ? u'-' : u'+') + f(k).Name();
        return champs.join(u';');
    }

    // Everything is set before Append, since DAO freezes the definition of an index once it
    // belongs to a table. Errors, such as duplicates found while the index is built, are left to
    // creeIndex.
    void ajouteIndex(const dao::TableDef& t, const QString& nom, const QString& champs, bool primaire, bool unique, bool ignoreNulls)
    {
        dao::Index i = t.CreateIndex(nom);
        i.setFields(champs);
        i.setPrimary(primaire);
        i.setUnique(unique);
        i.setIgnoreNulls(ignoreNulls);
        t.indexes().Append(i);
    }

    // Up to three attempts: the index as the model has it; the same again after an existing
    // primary index was made plain; and, when duplicates stand in the way, a plain index under the
    // model's name.
    void creeIndex(ContexteReorganisation& c, const dao::TableDef& t, const dao::Index& modele)
    {
        const QString champs = champsIndex(modele);
        try {
            try {
                ajouteIndex(t, modele.Name(), champs, modele.Primary(), modele.Unique(), modele.IgnoreNulls());
            } catch (const vb::Erreur& e) {
                // Other errors go on to the outer handler, which is also where a failure of the
                // second attempt ends up.
                if (e.numero() != 3283) throw;
                // Another primary index stands: it becomes a plain one of the same fields.
                dao::Indexes index = t.indexes();
                // Walking down is needed because each primary index found is deleted and appended
                // again at the end; the positions still to visit do not move.
                for (int k = index.Count() - 1; k >= 0; --k) {
                    const dao::Index i = index(k);
                    if (!i.Primary()) continue;
                    // Name, field list and uniqueness are read before Delete, as the index object
                    // cannot be relied on afterwards.
                    const QString nom = i.Name(), liste = champsIndex(i);
                    const bool unique = i.Unique();
                    index.Delete(nom);
                    ajouteIndex(t, nom, liste, false, unique, false);
                }
                ajouteIndex(t, modele.Name(), champs, modele.Primary(), modele.Unique(), modele.IgnoreNulls());
            }
            c.ecrit(QStringLiteral("          L'index %1.%2' a bien été créé.").arg(t.Name(), modele.Name()), true);
        } catch (const vb::Erreur& e) {
            if (e.numero() != 3022) return;
            QString texte = QStringLiteral("i#Caractéristiques incorrectes :@@Table   : '%1'@Index : '%2'@@Cet index déclaré primaire ou "
                                           "unique ne peut être créé@correctement car des doublons sont présents dans la table.")
                                .arg(t.Name(), modele.Name());
            // The text is laid out with @ as line separator; in the journal each one becomes a
            // full stop and a space.
            c.ecrit(QStringLiteral("#ERR# ") + texte.replace(u'@', QStringLiteral(". ")));
            try {
                // Neither primary nor unique, this index accepts the duplicates. It still differs
                // from the model, so the next complete check will drop it and try the real one
                // again.
                ajouteIndex(t, modele.Name(), champs, false, false, modele.IgnoreNulls());
            } catch (const vb::Erreur&) {
            }
        }
    }

    // The table made again on the model's fields, in one transaction: a failure leaves it as
    // it was. A Null stays Null where the field allows it; every text cut is reported.
    bool reconstruitTable(ContexteReorganisation& c, dao::Database& db, const dao::TableDef& modele)
    {
        const QString nom = modele.Name();
        // The new table is built beside the old one under this name; one left there from before
        // would make the creation fail and is deleted first.
        const QString temp = QStringLiteral("Temp_") + nom;
        // Remembers the field being copied so that the error line can name it.
        QString champEnCours;
        dao::Transaction transaction(dao::DBEngine().Workspaces(0));
        try {
            if (db.tableDefs().contains(temp)) db.tableDefs().Delete(temp);
            dao::TableDef t = db.CreateTableDef(temp);
            const dao::Fields mf = modele.fields();
            for (int k = 0; k < mf.Count(); ++k)
                t.fields().Append(creeChamp(t, mf(k)));
            // The table has to be saved before its fields can receive custom properties and before
            // a recordset can be opened on it. No index is created here: verifieTable makes them
            // afterwards.
            db.tableDefs().Append(t);
            const dao::TableDef ancienne = db.tableDefs()(nom);
            const dao::TableDef nouvelle = db.tableDefs()(temp);
            // The table's own NomClair is carried over, not the model's, so a description changed
            // locally survives the rebuild. The field properties below do come from the model.
            const vb::Variant nomClair
                = core::LitPropriete(ancienne.properties(), QStringLiteral("NomClair"));
            if (!nomClair.isEmpty()) core::EcritProprieteTable(nouvelle, QStringLiteral("NomClair"), dao::dbText, nomClair);
            for (int k = 0; k < mf.Count(); ++k)
                copieProprietes(db, temp, mf(k), nouvelle.fields()(mf(k).Name()), true);
            dao::Recordset de = db.OpenRecordset(nom, dao::dbOpenTable);
            dao::Recordset vers = db.OpenRecordset(temp, dao::dbOpenTable);
            const dao::Fields fde = de.fields();
            while (!de.Eof()) {
                vers.AddNew();
                // The value of the first field identifies the record in the messages about cut
                // texts.
                const vb::Variant cle = fde.Count() ? fde(0).Value() : vb::Variant();
                for (int k = 0; k < fde.Count(); ++k) {
                    const QString champ = fde(k).Name();
                    // Fields are matched by name, not by position. A column that the model does
                    // not have disappears here together with its values.
                    if (!vers.fields().contains(champ)) continue;
                    champEnCours = champ;
                    dao::Field f = vers(champ);
                    vb::Variant v = fde(k).Value();
                    // A required field refuses Null, which would stop the whole rebuild at Update.
                    // Text and memo fields get an empty string, other types 0.
                    if (v.isNull() && f.Required())
                        v = estTexte(f.Type()) ? vb::Variant(QString()) : vb::Variant(0);
                    if (f.Type() == dao::dbText && !v.isNull() && f.Size() > 0) {
                        const QString s = vb::CStr(v);
                        // A text of 12 characters going into a field of 10 is logged with its
                        // record and keeps its first 10. Without the cut, one over-long value
                        // would undo the rebuild of the table.
                        if (s.size() > f.Size()) {
                            c.ecrit(QStringLiteral("#ALERT# Table %1, champ '%2' : texte coupé à %3 caractères (%4)")
                                        .arg(nom, champ)
                                        .arg(f.Size())
                                        .arg(cle.isNull() ? QString() : vb::CStr(cle)));
                            v = vb::Variant(s.left(f.Size()));
                        }
                    }
                    f.setValue(v);
                }
                // Cleared so that an error raised by Update is not blamed on the last field
                // copied.
                champEnCours.clear();
                vers.Update();
                de.MoveNext();
            }
            // Both recordsets must be closed before the swap, because the engine refuses to delete
            // or rename a table that is open.
            de.Close();
            vers.Close();
            db.tableDefs().Delete(nom);
            db.tableDefs()(temp).setName(nom);
            transaction.valide();
            return true;
        } catch (const vb::Erreur&) {
            // The rollback also removes the temporary table, and the error line names the field if
            // one was being copied.
            transaction.annule();
            c.ecrit(QStringLiteral("#ERR# Table : %1, le champ '%2' n'est pas correct.").arg(nom, champEnCours));
            return false;
        }
    }

    QStringList nomsChamps(const dao::TableDef& t)
    {
        QStringList noms;
        const dao::Fields f = t.fields();
        for (int k = 0; k < f.Count(); ++k)
            noms << f(k).Name();
        return noms;
    }

    // Each field added to an existing table goes to its model field's position, the fields
    // from there moving one place up, in the order they were added: one rebuild of the table
    // for them all. A rebuild that fails leaves the table as it was, the fields at its end.
    void placeChampsAjoutes(ContexteReorganisation& c, dao::Database& db, const QString& nom,
        const QList<QPair<QString, int>>& ajoutes)
    {
        const dao::TableDef t = db.tableDefs()(nom);
        const QStringList actuels = nomsChamps(t);
        // The added fields are taken out first, so that the insertions below work on the older
        // fields alone, in their present order.
        QStringList ordre = actuels;
        for (const auto& [champ, position] : ajoutes)
            ordre.removeAll(champ);
        // With fields A, B, C and the additions X at 1 and Y at 3, the order goes A X B C, then A
        // X B Y C. The bound keeps a position beyond the end of a shorter table at its end.
        for (const auto& [champ, position] : ajoutes)
            ordre.insert(qBound(0, position, static_cast<int>(ordre.size())), champ);
        // When the fields already stand where they belong, for instance because the model has them
        // last, the table is not rebuilt.
        if (ordre == actuels) return;
        try {
            t.OrdonneChamps(ordre);
        } catch (const vb::Erreur& e) {
            c.ecrit(QStringLiteral("#ERR# Table : %1, les champs ajoutés restent en fin de table (%2 %3)")
                        .arg(nom)
                        .arg(e.numero())
                        .arg(e.description()));
        }
    }

    // These are the differences that call for a rebuild: type, text size and the auto-number
    // attribute. Default, required and zero length can be changed on the existing field, and
    // verifieTable does so.
    bool differe(const dao::Field& a, const dao::Field& b)
    {
        return a.Type() != b.Type() || (a.Type() == dao::dbText && a.Size() != b.Size())
            || (a.Attributes() & dao::dbAutoIncrField) != (b.Attributes() & dao::dbAutoIncrField);
    }

    // One table of the model; true when the relations must be made again.
    bool verifieTable(ContexteReorganisation& c, dao::Database& db, const dao::TableDef& mt, int& progression)
    {
        // Without either option, what is missing is created and existing fields and indexes are
        // not compared with the model.
        const bool complet = c.options.exhaustif || c.options.forceTest;
        const QString nom = mt.Name();
        bool relations = false;
        if (!db.tableDefs().contains(nom)) {
            c.ecrit(QStringLiteral("#ALERT# - Table non trouvée : création"), true);
            dao::TableDef t = db.CreateTableDef(nom);
            const dao::Fields mf = mt.fields();
            for (int k = 0; k < mf.Count(); ++k) {
                c.ecrit(QStringLiteral("#ALERT# - Champ '%1' non trouvé : création").arg(mf(k).Name()), true);
                t.fields().Append(creeChamp(t, mf(k)));
            }
            core::AjouteTable(db, t, true);
            const dao::TableDef nouvelle = db.tableDefs()(nom);
            // The properties wait until the table has been added to the database, as they are
            // written to its saved fields.
            for (int k = 0; k < mf.Count(); ++k)
                copieProprietes(db, nom, mf(k), nouvelle.fields()(mf(k).Name()), false);
            progression += mf.Count();
        } else {
            // Two lists put work off until the field loop is done: the Nulls to fill, with their
            // SQL default, and the added fields still to be put in place.
            QList<QPair<QString, QString>> aRemplir;
            QList<QPair<QString, int>> ajoutes;
            bool reconstruite = false;
            const dao::Fields mf = mt.fields();
            for (int k = 0; k < mf.Count(); ++k) {
                const dao::Field m = mf(k);
                // Fetched again on each turn, since a rebuild replaces the table and an object
                // taken earlier would refer to the deleted one.
                dao::TableDef t = db.tableDefs()(nom);
                if (!t.fields().contains(m.Name())) {
                    c.ecrit(QStringLiteral("#ALERT# - Champ '%1' non trouvé : création").arg(m.Name()), true);
                    try {
                        t.fields().Append(creeChamp(t, m));
                        ajoutes.append({ m.Name(), m.OrdinalPosition() });
                        // Existing records hold Null in a field that has just been added, so a
                        // required one is put down for filling with its default.
                        if (m.Required()) aRemplir.append({ m.Name(), DefautSql(m) });
                        copieProprietes(db, nom, m, t.fields()(m.Name()), false);
                    } catch (const vb::Erreur& e) {
                        c.ecrit(QStringLiteral("#ERR# Table : %1, le champ '%2' n'est pas correct.").arg(nom, m.Name()));
                    }
                } else if (complet) {
                    dao::Field f = t.fields()(m.Name());
                    // One rebuild puts right all differing fields of the table at once, so it is
                    // tried a single time. The flag also prevents an endless loop, because the
                    // scan starts again after it and may meet a difference that remains.
                    if (differe(f, m) && !reconstruite) {
                        reconstruite = true;
                        relations = true;
                        reconstruitTable(c, db, mt);
                        // The loop's increment brings k back to 0, so that the fields are checked
                        // again on the table as it now is.
                        k = -1;
                        continue;
                    }
                    if (f.DefaultValue() != m.DefaultValue()) f.setDefaultValue(m.DefaultValue());
                    if (f.Required() != m.Required()) {
                        f.setRequired(m.Required());
                        // Making a field required does not change the records already stored, so
                        // their Nulls are filled below.
                        if (m.Required()) aRemplir.append({ m.Name(), DefautSql(m) });
                    }
                    if (estTexte(m.Type()) && f.AllowZeroLength() != m.AllowZeroLength())
                        f.setAllowZeroLength(m.AllowZeroLength());
                    copieProprietes(db, nom, m, f, false);
                }
                ++progression;
                c.ecran.Progression(c.elements, progression);
            }
            // A rebuilt table already has its fields in the model's order and needs no second
            // rearrangement.
            if (!ajoutes.isEmpty() && !reconstruite) placeChampsAjoutes(c, db, nom, ajoutes);
            for (const auto& [champ, defaut] : aRemplir) {
                try {
                    // Each field is filled by its own statement and a failure is logged, so one
                    // bad default does not keep the others from being filled. The condition leaves
                    // existing values alone.
                    db.Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3 WHERE ISNULL([%2])").arg(nom, champ, defaut), dao::dbFailOnError);
                } catch (const vb::Erreur& e) {
                    c.ecrit(QStringLiteral("#ERR# Table : %1, le champ '%2' n'est pas correct.").arg(nom, champ));
                }
            }
        }
        // The indexes come after the fields, since an index needs its fields and a rebuilt table
        // starts with none. The table is fetched again because it may have been replaced or
        // rearranged above.
        const dao::TableDef t = db.tableDefs()(nom);
        const dao::Indexes mi = mt.indexes();
        for (int k = 0; k < mi.Count(); ++k) {
            const dao::Index m = mi(k);
            if (!t.indexes().contains(m.Name())) {
                c.ecrit(QStringLiteral("#ALERT# - index '%1.%2' non trouvé : Tentative de création").arg(nom, m.Name()), true);
                creeIndex(c, t, m);
            } else if (complet) {
                const dao::Index i = t.indexes()(m.Name());
                // An index cannot be altered once saved, so one that differs in fields, order,
                // direction, uniqueness or primary status is dropped and made again.
                if (champsIndex(i) != champsIndex(m) || i.Unique() != m.Unique() || i.Primary() != m.Primary()) {
                    try {
                        t.indexes().Delete(m.Name());
                    } catch (const vb::Erreur&) {
                    }
                    creeIndex(c, t, m);
                }
            }
            ++progression;
        }
        const vb::Variant nomClair = core::LitPropriete(mt.properties(), QStringLiteral("NomClair"));
        if (!nomClair.isEmpty()) {
            const vb::Variant actuel = core::LitPropriete(t.properties(), QStringLiteral("NomClair"));
            // An existing description is replaced in complete mode only; otherwise the model fills
            // in a missing one.
            if (actuel.isEmpty() || (complet && vb::CStr(actuel) != vb::CStr(nomClair)))
                core::EcritProprieteTable(t, QStringLiteral("NomClair"), dao::dbText, nomClair);
        }
        return relations;
    }

} // namespace

// Gives the field's default as a literal to paste into an UPDATE. An empty default becomes 0, or
// '' for text and memo, so that the statement has a value to write in place of Null.
QString DefautSql(const dao::Field& champ)
{
    QString d = champ.DefaultValue();
    if (!estTexte(champ.Type())) return d.isEmpty() ? QStringLiteral("0") : d;
    if (d.isEmpty() || d == QLatin1String("\"\"")) return QStringLiteral("''");
    // Defaults are stored with double quotes or bare: "abc" and abc both come out as 'abc'. A lone
    // quote both starts and ends with one, so the size test adds the second and gives ''.
    d.replace(u'"', u'\'');
    if (!d.startsWith(u'\'')) d.prepend(u'\'');
    if (!d.endsWith(u'\'') || d.size() == 1) d.append(u'\'');
    return d;
}

// Raises 3163 when a text stored in the file is longer than its field allows, and returns quietly
// otherwise. It opens the file read-only; VerifieEnregistrements is what repairs such records.
void ControleLongueurs(const QString& chemin)
{
    dao::Database db = dao::DBEngine().OpenDatabase(chemin, false, true);
    {
        // The error is raised from inside the loop, so the closing is tied to the scope and
        // happens on either way out.
        const auto ferme = qScopeGuard([&] { db.Close(); });
        for (const QString& table : tablesUtilisateur(db)) {
            const dao::Fields f = db.tableDefs()(table).fields();
            QStringList conditions;
            // One condition per sized text field, joined by OR, lets a single count cover the
            // table. A Null has a Null length, which fails the comparison, so it is not counted.
            for (int k = 0; k < f.Count(); ++k)
                if (f(k).Type() == dao::dbText && f(k).Size() > 0)
                    conditions << QStringLiteral("LEN([%1]) > %2").arg(f(k).Name()).arg(f(k).Size());
            if (conditions.isEmpty()) continue;
            dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE %2").arg(table, conditions.join(QStringLiteral(" OR "))), dao::dbOpenSnapshot);
            const long n = rs.Eof() ? 0 : vb::CLng(rs(0).Value());
            rs.Close();
            if (n > 0) vb::leveErreur(3163);
        }
    }
}

// Expects the database already open, with chemin as its path: the path is used to find the model
// of the same file name and for display. A missing or refused model ends the check before the
// database is touched.
void VerifieStructure(ContexteReorganisation& c, const QString& chemin, dao::Database& db, const QString& libelle)
{
    const QString nomFichier = QFileInfo(win::cheminLinux(chemin)).fileName();
    const QString modeleChemin = core::CheminParent(chemin) + nomFichier;
    c.ecran.Progression(c.elements, 0);
    if (!core::FichierExiste(modeleChemin)) {
        core::MsgBoite(QStringLiteral("!#Base de données du logiciel inexistante !"), QStringLiteral("Erreur"));
        return;
    }
    // The model is checked before the engine opens it, and the reason for a refusal goes to the
    // journal.
    const QString refus = dao::ControleBase(modeleChemin);
    if (!refus.isEmpty()) {
        c.ecrit(QStringLiteral("#ERR# Base modèle refusée : ") + refus);
        return;
    }
    dao::Database modele = dao::DBEngine().OpenDatabase(modeleChemin, false, true);
    c.ecran.AfficheAvancement(QStringLiteral("Vérification ") + libelle, chemin);
    c.journal.SousTitre(QStringLiteral("Vérification ") + libelle);
    bool relations = false;
    int progression = 0;
    for (const QString& table : tablesUtilisateur(modele)) {
        // An error stays within its table: it is logged with its number and the next table
        // follows.
        try {
            relations |= verifieTable(c, db, modele.tableDefs()(table), progression);
        } catch (const vb::Erreur& e) {
            c.ecrit(QStringLiteral("#ERR# Table : %1 (%2 %3)").arg(table).arg(e.numero()).arg(e.description()));
        }
    }
    // This pass goes through the database's own tables, so it also covers those the model does not
    // have.
    if (c.options.exhaustif) {
        c.ecran.AfficheStatut(QStringLiteral("Vérification des enregistrements nuls (le traitement peut durer plusieurs minutes) ..."));
        c.ecran.AfficheAvancement(QStringLiteral("Vérification des enregistrements nuls"), QString());
        c.journal.SousTitre(QStringLiteral("Vérification des enregistrements nuls"));
        const QStringList tables = tablesUtilisateur(db);
        for (int n = 0; n < tables.size(); ++n) {
            const dao::Fields f = db.tableDefs()(tables[n]).fields();
            for (int k = 0; k < f.Count(); ++k) {
                if (!f(k).Required()) continue;
                try {
                    dao::Recordset rs = db.OpenRecordset(
                        QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE ISNULL([%2])").arg(tables[n], f(k).Name()), dao::dbOpenSnapshot);
                    const long nuls = rs.Eof() ? 0 : vb::CLng(rs(0).Value());
                    rs.Close();
                    if (nuls == 0) continue;
                    // One line is written per Null record, so a field with 40 Nulls gives 40
                    // identical lines in the journal.
                    for (long i = 0; i < nuls; ++i)
                        c.ecrit(QStringLiteral("Champ nul rencontré :'%1.%2'... champ mis à jour !").arg(tables[n], f(k).Name()));
                    db.Execute(QStringLiteral("UPDATE [%1] SET [%2] = %3 WHERE ISNULL([%2])").arg(tables[n], f(k).Name(), DefautSql(f(k))),
                        dao::dbFailOnError);
                } catch (const vb::Erreur& e) {
                    c.ecrit(QStringLiteral("#ERR# Table : %1, le champ '%2' n'est pas correct.").arg(tables[n], f(k).Name()));
                }
            }
            c.ecran.Progression(static_cast<int>(tables.size()), n + 1);
        }
        relations = true;
    }
    // A rebuild deletes the old table and puts a new one in its place, and the exhaustive pass
    // asks for the relations as well. They are copied last, once tables, indexes and required
    // values are settled.
    if (relations) {
        c.ecran.AfficheStatut(QStringLiteral("Vérification des relations entre les tables ..."));
        CopieRelations(c, modele, db);
    }
    c.ecran.AfficheStatut(QStringLiteral("Fermeture de la base modèle en cours..."));
    modele.Close();
    c.ecran.Progression(100, 100);
    c.ecran.AfficheStatut(QStringLiteral("Réorganisation en cours ..."));
}

// The relations of the database are replaced as a whole by the model's, not compared one by one.
// With the option off nothing is touched and the result is still true.
bool CopieRelations(ContexteReorganisation& c, const dao::Database& modele, dao::Database& db)
{
    if (!c.options.verifRelation) return true;
    c.ecran.AfficheAvancement(QStringLiteral("Vérification des relations"), QString());
    c.journal.SousTitre(QStringLiteral("Vérification des relations"));
    dao::Transaction transaction(dao::DBEngine().Workspaces(0));
    try {
        dao::Relations anciennes = db.relations();
        // Deleting from the end keeps the remaining positions valid while the collection shrinks.
        for (int k = anciennes.Count() - 1; k >= 0; --k)
            anciennes.Delete(anciennes(k).Name());
        const dao::Relations rm = modele.relations();
        for (int k = 0; k < rm.Count(); ++k) {
            const dao::Relation m = rm(k);
            dao::Relation r = db.CreateRelation(m.Name(), m.Table(), m.ForeignTable(), m.Attributes());
            const dao::Fields fm = m.fields();
            for (int i = 0; i < fm.Count(); ++i) {
                dao::Field f = r.CreateField(fm(i).Name());
                // A relation's field pairs two names: its own in the main table, and ForeignName
                // in the related one. The pairs must be complete before the relation is appended,
                // which is when the engine checks it.
                f.setForeignName(fm(i).ForeignName());
                r.fields().Append(f);
            }
            db.relations().Append(r);
        }
        transaction.valide();
        return true;
    } catch (const vb::Erreur& e) {
        // A relation that cannot be created, for instance because records break it, brings back
        // the former set, deletions included.
        transaction.annule();
        c.ecrit(QStringLiteral("#ERR# Relations non recopiées (%1 %2)").arg(e.numero()).arg(e.description()));
        return false;
    }
}

// Repairs the over-long texts behind error 3163, after asking the user. True means at least one
// record was cut or deleted; a refusal, an error or a search that finds nothing gives false.
bool VerifieEnregistrements(ContexteReorganisation& c, const QString& chemin)
{
    if (core::MsgBoite(QStringLiteral("!#Une erreur (Réf 3163) a été détectée dans le fichier@en cours de vérification.@@Cette erreur est "
                                      "dûe à la présence d'un ou plusieurs@enregistrements non valides car ils occupent une place@plus "
                                      "importante que celle prévue par la table à laquelle@ils appartiennent.@@Une vérification de tout le "
                                      "fichier est nécessaire@afin de corriger les enregistrements défectueux.@@Souhaitez-vous lancer la "
                                      "vérification ?"),
            QStringLiteral("Compactage impossible"), QStringLiteral("&Oui;+-&Non"))
        != 1)
        return false;
    int corriges = 0, supprimes = 0;
    bool premiere = true;
    try {
        dao::Database db = dao::DBEngine().OpenDatabase(chemin);
        for (const QString& table : tablesUtilisateur(db)) {
            c.ecran.AfficheStatut(QStringLiteral("Vérification des enregistrements de la table : ") + table);
            dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
            const dao::Fields f = rs.fields();
            // A table with more than 101 fields ends the whole check. Corrections made in the
            // tables before it remain, since no transaction surrounds the loop.
            if (f.Count() > 101) {
                rs.Close();
                db.Close();
                return false;
            }
            while (!rs.Eof()) {
                bool defectueux = false;
                for (int k = 0; k < f.Count(); ++k)
                    if (f(k).Type() == dao::dbText && f(k).Size() > 0 && vb::CStr(f(k).Value()).size() > f(k).Size()) defectueux = true;
                if (defectueux) {
                    if (premiere) c.ecrit(QStringLiteral("ERREUR 3163 : Réorganisation fichier ") + chemin, true);
                    premiere = false;
                    c.ecrit(QStringLiteral("       Enregistrement défectueux : Table ") + table, true);
                    // The full record is logged before any change, so the journal keeps the
                    // complete text of what is about to be cut or deleted.
                    for (int k = 0; k < f.Count(); ++k)
                        c.ecrit(QStringLiteral("          ") + f(k).Name() + QStringLiteral(" : ") + vb::CStr(f(k).Value()), true);
                    // Cutting the texts to their field size is tried first; deletion is the last
                    // resort, for a record that cannot be saved even so.
                    try {
                        rs.Edit();
                        for (int k = 0; k < f.Count(); ++k) {
                            dao::Field champ = f(k);
                            if (champ.Type() == dao::dbText && champ.Size() > 0) {
                                const QString s = vb::CStr(champ.Value());
                                if (s.size() > champ.Size()) champ.setValue(vb::Variant(s.left(champ.Size())));
                            }
                        }
                        rs.Update();
                        ++corriges;
                    } catch (const vb::Erreur&) {
                        // The pending edit has to be dropped before the record can be deleted.
                        rs.CancelUpdate();
                        rs.Delete();
                        ++supprimes;
                    }
                }
                // This also steps off a deleted record, which DAO leaves as the current one until
                // the next move.
                rs.MoveNext();
            }
            rs.Close();
        }
        db.Close();
    } catch (const vb::Erreur&) {
        c.ecran.AfficheStatut(QStringLiteral("Vérification terminée."));
        return false;
    }
    c.ecran.AfficheStatut(QStringLiteral("Vérification terminée."));
    // Nothing over-long was found, so the trouble lies elsewhere: the user is told that this
    // module cannot compact the file.
    if (corriges + supprimes == 0) {
        core::MsgBoite(QStringLiteral("!#La vérification n'a détecté aucun@enregistrement défectueux.@@Le fichier vérifié est endommagé et ne@peut "
                                      "pas être compacté par ce module."),
            QStringLiteral("Vérification terminée"));
        return false;
    }
    QString message = QStringLiteral("i#La vérification a été effectuée avec succès :");
    if (corriges == 1) message += QStringLiteral("@1 enregistrement défectueux a été corrigé.");
    else if (corriges > 1) message += QStringLiteral("@%1 enregistrements défectueux ont été corrigés.").arg(corriges);
    if (supprimes == 1) message += QStringLiteral("@1 enregistrement défectueux a été supprimé.");
    else if (supprimes > 1) message += QStringLiteral("@%1 enregistrements défectueux ont été supprimés.").arg(supprimes);
    message += QStringLiteral("@@Consultez le journal d'analyse pour connaître@le détail des enregistrements concernés.");
    core::MsgBoite(message, QStringLiteral("Vérification terminée"), QStringLiteral("Continuer"));
    // Drops the "i#" prefix, splits at @ and skips the heading. With 3 records corrected and none
    // deleted, the journal gets "3 enregistrements défectueux ont été corrigés."
    c.ecrit(message.mid(2).split(u'@', Qt::SkipEmptyParts).mid(1).value(0));
    return true;
}

// Walks through the records without using them, just to see whether the engine can read them. The
// result is the number of the error that stopped the walk; 0 stands for a table read to its end as
// well as for one that could not be opened.
int LectureEnregMove(const dao::Database& db, const QString& table)
{
    dao::Recordset rs;
    try {
        // The cast is needed because OpenRecordset is not a const method, while the callers hold
        // the database as const.
        rs = const_cast<dao::Database&>(db).OpenRecordset(table, dao::dbOpenTable);
    } catch (const vb::Erreur&) {
        return 0;
    }
    int erreur = 0;
    try {
        while (!rs.Eof())
            rs.MoveNext();
    } catch (const vb::Erreur& e) {
        erreur = e.numero();
    }
    rs.Close();
    return erreur;
}

// All tables are read even after a failure, so the journal lists each unreadable one with its
// error. With the option off the answer is true without any reading.
bool LectureTable(ContexteReorganisation& c, const dao::Database& db)
{
    if (!c.options.verificationsPrimaires) return true;
    c.journal.SousTitre(QStringLiteral("Lecture des enregistrements"));
    bool ok = true;
    for (const QString& table : tablesUtilisateur(db)) {
        const int n = LectureEnregMove(db, table);
        if (n) {
            c.ecrit(QStringLiteral("Lecture de table %1 %2 %3").arg(table).arg(n).arg(vb::Erreur::descriptionStandard(n)));
            ok = false;
        }
    }
    return ok;
}

// Fills a fresh copy of the model, copie_reorg.mdb, in the folder of chemin, and leaves it there
// for the caller. False can mean a refused model, a failed file copy or a table that
// TraitementCopie did not carry over as a group.
bool CopieVersModele(ContexteReorganisation& c, const dao::Database& db, const QString& chemin)
{
    const QString copie = core::CheminSansFichier(chemin) + QStringLiteral("copie_reorg.mdb");
    const QString refus = dao::ControleBase(c.options.baseModele);
    if (!refus.isEmpty()) {
        c.ecrit(QStringLiteral("#ERR# Base modèle refusée : ") + refus);
        return false;
    }
    // A copy left from an earlier run is removed, so that the rows go into a new image of the
    // model.
    QFile::remove(win::cheminLinux(copie));
    if (!win::CopyFile(c.options.baseModele, copie, false)) return false;
    dao::Database destination = dao::DBEngine().OpenDatabase(copie);
    const bool r = TraitementCopie(c, db, destination);
    destination.Close();
    return r;
}

// The slow way, for tables the grouped insert cannot handle: a record that fails is logged and
// passed over, and the rest still go in. Nothing is returned; the caller compares the record
// counts.
void CopieLigneALigne(ContexteReorganisation& c, const dao::Database& source, dao::Database& destination, const QString& table)
{
    try {
        dao::Recordset de = const_cast<dao::Database&>(source).OpenRecordset(table, dao::dbOpenTable);
        dao::Recordset vers = destination.OpenRecordset(table, dao::dbOpenTable);
        while (!de.Eof()) {
            QString ligne;
            try {
                vers.AddNew();
                const dao::Fields f = de.fields();
                for (int k = 0; k < f.Count(); ++k) {
                    // The text is extended before the value is set, so the message for a failed
                    // record shows its fields up to and including the one that stopped it.
                    ligne += f(k).Name() + u':' + vb::CStr(f(k).Value()) + u';';
                    if (vers.fields().contains(f(k).Name())) vers(f(k).Name()).setValue(f(k).Value());
                }
                vers.Update();
            } catch (const vb::Erreur&) {
                try {
                    // The unfinished record is abandoned before the next AddNew. If the failure
                    // came before there was one, the cancel may itself raise an error, which is
                    // ignored.
                    vers.CancelUpdate();
                } catch (const vb::Erreur&) {
                }
                c.ecrit(QStringLiteral("   Table : %1, Enregistrement non mis à jour.\r\n   --->%2").arg(table, ligne));
            }
            // Placed outside the inner handler so that a failed record is stepped over too;
            // otherwise the loop would stay on it for good.
            de.MoveNext();
        }
        de.Close();
        vers.Close();
    } catch (const vb::Erreur&) {
    }
}

namespace {

    // The descriptions of the source's fields given to the copy's fields that have none.
    void copieDescriptions(const dao::Database& source, dao::Database& destination, const QString& table)
    {
        const dao::Fields de = source.tableDefs()(table).fields();
        const dao::Fields vers = destination.tableDefs()(table).fields();
        const struct
        {
            const char* nom;
            int type;
        } descriptions[] = { { "NomClair", dao::dbText }, { "QORFormat", dao::dbText },
            { "Supplement", dao::dbBoolean }, { "FormatSaisie", dao::dbText } };
        for (int k = 0; k < vers.Count(); ++k) {
            const dao::Field champ = vers(k);
            // The destination comes from the model and may have fields that the source never had;
            // those keep the model's descriptions.
            if (!de.contains(champ.Name())) continue;
            const dao::Field origine = de(champ.Name());
            for (const auto& d : descriptions) {
                const QString nom = QString::fromLatin1(d.nom);
                const vb::Variant v = core::LitPropriete(origine.properties(), nom);
                // The model's description wins wherever it has one; the source fills the gaps.
                if (!v.isEmpty() && core::LitPropriete(champ.properties(), nom).isEmpty())
                    core::EcritProprieteChamp(champ, nom, d.type, v);
            }
        }
    }

} // namespace

// True requires that each user table of the source went through the grouped insert with equal
// counts before and after. Other outcomes are logged and make it false, but the remaining tables
// are still copied.
bool TraitementCopie(ContexteReorganisation& c, const dao::Database& source, dao::Database& destination)
{
    bool resultat = true;
    c.journal.SousTitre(QStringLiteral("Copie des enregistrements"));
    c.ecran.AfficheAvancement(QStringLiteral("Copie des enregistrements"), QStringLiteral("Veuillez patienter..."));
    const auto compte = [](const dao::Database& db, const QString& table) {
        dao::Recordset rs = const_cast<dao::Database&>(db).OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table), dao::dbOpenSnapshot);
        const long n = rs.Eof() ? 0 : vb::CLng(rs(0).Value());
        rs.Close();
        return n;
    };
    for (const QString& table : tablesUtilisateur(source)) {
        // A source table unknown to the model is reported and its rows are not copied: no table is
        // created here.
        if (!destination.tableDefs().contains(table)) {
            c.ecrit(QStringLiteral("#ERR# Erreur :3265 %1 %2").arg(vb::Erreur::descriptionStandard(3265), table));
            resultat = false;
            continue;
        }
        try {
            c.ecran.AfficheStatut(QStringLiteral("Tentative de copie table ") + table);
            // The model may come with rows of its own; they are removed so that they neither
            // collide with the copied ones nor distort the count.
            destination.Execute(QStringLiteral("DELETE * FROM [%1]").arg(table));
            const long a = compte(source, table);
            if (!c.options.ligneALigne) {
                bool groupee = false;
                try {
                    // The statement runs in the source, and its IN clause names the destination
                    // file. A source field missing from the destination makes it fail. With
                    // dbFailOnError a failure is rolled back, so the row-by-row copy starts from
                    // an empty table.
                    const_cast<dao::Database&>(source).Execute(
                        QStringLiteral("INSERT INTO [%1] IN %2 SELECT * FROM [%1]")
                            .arg(table, jetsql::sqlTexte(destination.Name())),
                        dao::dbFailOnError);
                    groupee = true;
                } catch (const vb::Erreur& e) {
                    c.ecrit(QStringLiteral("#ERR# Erreur :%1 %2\r\n       Table : %3 impossible de faire une "
                                           "copie groupée des enregistrements.")
                                .arg(e.numero())
                                .arg(e.description(), table));
                }
                if (groupee) {
                    const long b = compte(destination, table);
                    // The insert carries values, not custom properties, so the field descriptions
                    // are completed separately.
                    copieDescriptions(source, destination, table);
                    c.ecrit(QStringLiteral("%1Table : %2 Copie de %3/%4 enregistrements")
                                .arg(b != a ? QStringLiteral("**** ") : QString(), table)
                                .arg(b)
                                .arg(a));
                    // Rows missing from the copy are no success, whatever the statement said.
                    if (b != a) resultat = false;
                    continue;
                }
            }
            c.ecrit(QStringLiteral("       Table : %1 : tentative de copie séquentielle.").arg(table));
            // Reached when the option asks for it or when the grouped insert failed. Fields
            // unknown to the destination are skipped here instead of stopping the copy.
            CopieLigneALigne(c, source, destination, table);
            c.ecrit(compte(destination, table) == a ? QStringLiteral("       Tentative réussie.")
                                                    : QStringLiteral("       Tentative échouée."));
            // Going row by row counts as no full success, even when the counts match.
            resultat = false;
        } catch (const vb::Erreur& e) {
            c.ecrit(QStringLiteral("#ERR# Erreur :%1 %2").arg(e.numero()).arg(e.description()));
            resultat = false;
        }
    }
    c.ecran.AfficheStatut(QString());
    return resultat;
}

void EffaceTablesTemporaires(ContexteReorganisation& c, dao::Database& db)
{
    c.journal.SousTitre(QStringLiteral("Purge des tables temporaires"));
    const QString maitre = core::programme().RepDonnees + QStringLiteral("VUREZO.MDB");
    QStringList tablesMaitre;
    try {
        if (core::FichierExiste(maitre)) {
            dao::Database m = dao::DBEngine().OpenDatabase(maitre, false, true);
            tablesMaitre = tablesUtilisateur(m);
            m.Close();
        }
    } catch (const vb::Erreur&) {
        // Without the master every work table is kept: nothing is deleted on a guess.
        return;
    }
    for (const QString& table : tablesUtilisateur(db)) {
        // The prefix is compared in capitals, so "TmpVentes" and "TMPVENTES" are both candidates
        // for the purge.
        if (!table.toUpper().startsWith(QLatin1String("TMP"))) continue;
        c.ecrit(QStringLiteral("Purge table ") + table);
        // A temporary table that the master also has belongs to the program's structure and is
        // kept; the names are compared without regard to case.
        if (tablesMaitre.contains(table, Qt::CaseInsensitive)) continue;
        core::SupprimeTable(db, table, true);
    }
}

// Counts fields plus indexes, the same units by which verifieTable advances its progress: a table
// of 12 fields and 3 indexes adds 15.
int NombreElementsBase(const QString& chemin)
{
    int n = 0;
    dao::Database db = dao::DBEngine().OpenDatabase(chemin, false, true);
    for (const QString& table : tablesUtilisateur(db)) {
        try {
            const dao::TableDef t = db.tableDefs()(table);
            n += t.fields().Count() + t.indexes().Count();
        } catch (const vb::Erreur& e) {
            // A table that raises 3110 is left out of the count. For other errors the database is
            // closed before the error goes on to the caller.
            if (e.numero() != 3110) {
                db.Close();
                throw;
            }
        }
    }
    db.Close();
    return n;
}

// Bases whose AccessVersion property reads exactly "07.53" are left alone; the others are
// compacted and then stamped with it. An error affects its own base, and the loop goes on to the
// next.
void VerifieVersionAccess(ContexteReorganisation& c, QList<BaseReorganisee>& bases)
{
    c.ecrit(QStringLiteral("  Début Vérification version ACCESS ") + bases.value(BaseCedex).libelle, true);
    for (BaseReorganisee& b : bases) {
        if (b.travail.isEmpty() || !core::FichierExiste(b.travail)) continue;
        try {
            dao::Database db = dao::DBEngine().OpenDatabase(b.travail);
            const vb::Variant v = core::LitPropriete(db.properties(), QStringLiteral("AccessVersion"));
            // The database is closed before Compactage, which works on the file, while v keeps the
            // old value for the choice made below.
            db.Close();
            if (!v.isEmpty() && vb::CStr(v) == QLatin1String("07.53")) continue;
            // Without a successful compacting the stamp is not written, so the base is taken up
            // again at the next call.
            if (!Compactage(c, b, true)) continue;
            db = dao::DBEngine().OpenDatabase(b.travail);
            // DAO cannot assign a custom property that does not exist: it is created when the
            // first read came back empty, and changed otherwise.
            if (v.isEmpty()) db.properties().Append(db.CreateProperty(QStringLiteral("AccessVersion"), dao::dbText, vb::Variant(QStringLiteral("07.53"))));
            else db.properties()(QStringLiteral("AccessVersion")).setValue(vb::Variant(QStringLiteral("07.53")));
            db.Close();
        } catch (const vb::Erreur&) {
        }
    }
}

} // namespace maintenance
