/*
 * Manages the account roots behind the VAT rubrics: reads and saves those of one rubric, fills an
 * empty master database from the delivered XML content, and upgrades roots that still match an
 * earlier delivery. LigneRubriqueTVA is keyed by a single text that CleRacines builds from form
 * and code, for the saved and the delivered roots alike. LitContenuRubriques turns the file into a
 * ContenuRubriques, which CompleteRubriquesMaitre writes to an empty database and
 * MetAJourRacinesLivrees compares with existing rows. That comparison uses texts made by
 * cleRacine, so a rubric whose roots were edited is left alone.
 */
#include "vat/rubriques.h"

#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/valeurs.h"
#include "platform/dao/dao.h"
#include "platform/dao/transaction.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/xml/document.h"
#include "vat/codes.h"
#include "vat/ecriture.h"
#include "vat/lecture.h"

#include <QFileInfo>
#include <QHash>

#include <utility>

namespace vat {

namespace {

    // A sign of the content file: "-1" is minus one, anything else plus one.
    int signe(const QString& t) { return t.trimmed() == u"-1" ? -1 : 1; }

    // An empty text counts as true, so a rubric whose VISIBLE is blank is visible; "0", "N" or an
    // unknown word gives false.
    bool vrai(const QString& t)
    {
        const QString v = t.trimmed().toUpper();
        return v.isEmpty() || v == u"1" || v == u"-1" || v == u"O" || v == u"OUI" || v == u"TRUE" || v == u"VRAI";
    }

    // One new row of the table per item, filled by `remplit`.
    template<typename T, typename F>
    void ajouteLignes(dao::Database& db, const QString& table, const QList<T>& items, F remplit)
    {
        // No transaction is opened here: whether the rows go in together with other writes is
        // decided by the caller. An empty list adds nothing.
        dao::Recordset rs = db.OpenRecordset(table, dao::dbOpenTable);
        for (const T& item : items) {
            rs.AddNew();
            remplit(rs, item);
            rs.Update();
        }
        rs.Close();
    }

} // namespace

// The root rows carry no form column, so the form is put into the key. A blank form or ImprimeCA3,
// in any letter case, gives the bare code; another form is trimmed, put in capitals and set before
// it, so " abc" with "HA" gives "ABCHA". Readers and writers of LigneRubriqueTVA must use this
// key, or they miss each other's rows.
QString CleRacines(const QString& imprime, const QString& code)
{
    const QString formulaire = imprime.trimmed();
    if (formulaire.isEmpty() || formulaire.compare(ImprimeCA3, Qt::CaseInsensitive) == 0) return code;
    return formulaire.toUpper() + code;
}

// Header and roots are read independently: `trouvee` speaks of the header alone, and a rubric
// without a header can still come back with roots. The stored codes are turned into the letters
// that EnregistreRacinesTVA turns back.
RubriqueTVA ChargeRubriqueTVA(const QString& code, const QString& imprime)
{
    RubriqueTVA r;
    r.imprime = imprime;
    r.code = code;
    dao::Database& db = core::base().DbDossier;
    dao::Recordset entete = core::OuvreRecordsetTable(db, QStringLiteral("EnteteRubrique"), std::nullopt, QStringLiteral("CodeRubrique"));
    // The key has two parts, the form first and then the code, because the same code may exist on
    // several forms.
    if (core::ChercheCle(entete, QStringLiteral("="), { imprime, code })) {
        r.trouvee = true;
        r.code = TexteChamp(entete, QStringLiteral("CodeRubrique"));
        r.libelle = TexteChamp(entete, QStringLiteral("Libelle"));
    }
    core::FermeRecordset(entete);
    dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT * FROM LigneRubriqueTVA WHERE CodeRubrique = ") + jetsql::sqlTexte(CleRacines(imprime, code)),
        dao::dbOpenSnapshot);
    while (!rs.Eof()) {
        LigneRacine l;
        l.racine = TexteChamp(rs, QStringLiteral("Racine"));
        l.typeTaux = CodeTypeTauxTVA(TexteChamp(rs, QStringLiteral("TypeTaux")));
        l.categorie = CodeTypeTVA(TexteChamp(rs, QStringLiteral("CategorieAV")));
        l.sens = CodeSensTVA(TexteChamp(rs, QStringLiteral("Sens")));
        // True is the subtracting mode "S", false the adding mode "A".
        l.modeCumul = vb::CBool(core::ValeurChamp(rs, QStringLiteral("ModeCumul"))) ? QStringLiteral("S") : QStringLiteral("A");
        r.lignes << l;
        rs.MoveNext();
    }
    core::FermeRecordset(rs);
    return r;
}

// Replaces all the roots of the rubric, so `lignes` must be the full list; an empty one leaves the
// rubric without roots. The header in EnteteRubrique is not touched.
bool EnregistreRacinesTVA(const QString& code, const QList<LigneRacine>& lignes, const QString& imprime)
{
    const QString cle = CleRacines(imprime, code);
    return EcritEnTransaction(QStringLiteral("Paramétrage Rubriques TVA (SAVE)"), [&] {
        core::ExecuteSQL(QStringLiteral("DELETE * FROM LigneRubriqueTVA WHERE CodeRubrique = ") + jetsql::sqlTexte(cle));
        dao::Recordset rs = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("LigneRubriqueTVA"));
        for (const LigneRacine& l : lignes) {
            // A line without a root is dropped without a message and does not fail the save.
            if (l.racine.trimmed().isEmpty()) continue;
            rs.AddNew();
            rs(QStringLiteral("CodeRubrique")) = cle;
            rs(QStringLiteral("Racine")) = l.racine.trimmed();
            // A letter without a code saves the code of "every" rather than nothing.
            const QString typeTaux = ValeurTypeTauxTVA(l.typeTaux);
            rs(QStringLiteral("TypeTaux")) = typeTaux.isEmpty() ? 9 : typeTaux.toInt();
            const QString categorie = ValeurTypeTVA(l.categorie);
            rs(QStringLiteral("CategorieAV")) = categorie.isEmpty() ? QStringLiteral("9") : categorie;
            rs(QStringLiteral("Sens")) = ValeurSensTVA(l.sens).toInt();
            // Anything other than "A", an empty text included, is saved as the subtracting mode.
            rs(QStringLiteral("ModeCumul")) = l.modeCumul != u"A";
            if (!StockeLigne(rs)) return false;
        }
        core::FermeRecordset(rs);
        return true;
    });
}

// Missing and oversized files are refused by exception before the parser sees them; a file of
// exactly the maximum size is accepted. A document without a root element gives an empty content,
// which CompleteRubriquesMaitre then declines to write.
ContenuRubriques LitContenuRubriques(const QString& fichier)
{
    const QFileInfo info(fichier);
    if (!info.isFile())
        throw vb::Erreur(vb::ErrFichierIntrouvable, QStringLiteral("Fichier introuvable : ") + fichier);
    if (info.size() > TailleMaxContenuRubriques)
        throw vb::Erreur(vb::ErrMemoireInsuffisante,
            QStringLiteral("Le fichier des rubriques de TVA est trop volumineux : ") + fichier);
    qorxml::Document doc;
    doc.Load(fichier);
    ContenuRubriques c;
    const qorxml::Element racine = doc.Root();
    if (!racine) return c;
    for (const qorxml::Element& imprime : racine.Children(QStringLiteral("IMPRIME"))) {
        const QString formulaire = imprime.GetAttribute(QStringLiteral("CODE")).trimmed();
        for (const qorxml::Element& rub : imprime.Children(QStringLiteral("RUBRIQUE"))) {
            RubriqueLivree r;
            r.imprime = formulaire;
            r.code = rub.GetAttribute(QStringLiteral("CODE")).trimmed();
            // Leaving here also skips the LIGNE and DEPENDANCE children, so no root or dependency
            // is kept for a rubric without a code.
            if (r.code.isEmpty()) continue;
            r.libelle = rub.GetAttribute(QStringLiteral("LIBELLE"));
            r.visible = vrai(rub.GetAttribute(QStringLiteral("VISIBLE")));
            r.type = rub.GetAttribute(QStringLiteral("TYPE")).trimmed();
            // A blank or non-numeric text gives 0, which the writing takes as "no length" and
            // leaves out of the row.
            r.longueur = rub.GetAttribute(QStringLiteral("LONGUEUR")).trimmed().toInt();
            r.condition = rub.GetAttribute(QStringLiteral("CONDITION")).trimmed();
            c.rubriques << r;
            for (const qorxml::Element& ligne : rub.Children(QStringLiteral("LIGNE"))) {
                RacineLivree l;
                // Keyed as the saving keys it, so delivered and edited roots of a rubric meet
                // under the same CodeRubrique.
                l.rubrique = CleRacines(formulaire, r.code);
                l.racine = ligne.GetAttribute(QStringLiteral("COMPTE")).trimmed();
                const QString typeTaux = ligne.GetAttribute(QStringLiteral("TYPETAUX")).trimmed();
                // A code that CodeTypeTauxTVA does not know becomes 9, the code of "every"; the
                // category below falls back to "9" in the same way.
                l.typeTaux = CodeTypeTauxTVA(typeTaux).isEmpty() ? 9 : typeTaux.toInt();
                const QString categorie = ligne.GetAttribute(QStringLiteral("CATEGORIEAV")).trimmed();
                l.categorie = CodeTypeTVA(categorie).isEmpty() ? QStringLiteral("9") : categorie;
                l.sens = signe(ligne.GetAttribute(QStringLiteral("SENS")));
                // TYPECUMUL is read like a sign: "-1" means subtract, while "1", a blank or any
                // other text means add.
                l.soustrait = signe(ligne.GetAttribute(QStringLiteral("TYPECUMUL"))) == -1;
                c.racines << l;
            }
            for (const qorxml::Element& dep : rub.Children(QStringLiteral("DEPENDANCE"))) {
                DependanceLivree d;
                // Dependencies hold form and code in separate fields on both sides, unlike the
                // roots, whose key joins them.
                d.imprime = formulaire;
                d.rubrique = r.code;
                d.imprimeParent = dep.GetAttribute(QStringLiteral("CODEIMPRIME")).trimmed();
                d.rubriqueParent = dep.GetAttribute(QStringLiteral("CODERUBRIQUE")).trimmed();
                d.sens = signe(dep.GetAttribute(QStringLiteral("SENS")));
                c.dependances << d;
            }
        }
    }
    return c;
}

// Fills the three rubric tables, and does so only when there is something to write and
// EnteteRubrique is empty. A single existing header is enough to return false, so a database
// already in use is never mixed with the delivered content.
bool CompleteRubriquesMaitre(dao::Database& db, const ContenuRubriques& contenu)
{
    if (contenu.rubriques.isEmpty()) return false;
    dao::Recordset n = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM EnteteRubrique"), dao::dbOpenSnapshot);
    const long existantes = vb::CLng(n(0).Value());
    n.Close();
    if (existantes > 0) return false;
    // Covers the three tables together. `valide` is reached after the last one, so an exception in
    // any of them leaves the transaction unconfirmed.
    dao::Transaction transaction(dao::DBEngine().Workspaces(0));
    ajouteLignes(db, QStringLiteral("EnteteRubrique"), contenu.rubriques, [](dao::Recordset& rs, const RubriqueLivree& r) {
        rs(QStringLiteral("CodeImprime")) = r.imprime;
        rs(QStringLiteral("CodeRubrique")) = r.code;
        rs(QStringLiteral("Libelle")) = r.libelle.left(255);
        rs(QStringLiteral("Visible")) = r.visible;
        rs(QStringLiteral("Type")) = r.type.left(10);
        // A length of 0 and an empty condition leave their columns unset.
        if (r.longueur > 0) rs(QStringLiteral("Longueur")) = r.longueur;
        if (!r.condition.isEmpty()) rs(QStringLiteral("Condition")) = r.condition.left(50);
    });
    ajouteLignes(db, QStringLiteral("LigneRubriqueTVA"), contenu.racines, [](dao::Recordset& rs, const RacineLivree& l) {
        rs(QStringLiteral("CodeRubrique")) = l.rubrique;
        rs(QStringLiteral("Racine")) = l.racine;
        rs(QStringLiteral("TypeTaux")) = l.typeTaux;
        rs(QStringLiteral("CategorieAV")) = l.categorie;
        rs(QStringLiteral("Sens")) = l.sens;
        rs(QStringLiteral("ModeCumul")) = l.soustrait;
    });
    ajouteLignes(db, QStringLiteral("DependanceRubrique"), contenu.dependances, [](dao::Recordset& rs, const DependanceLivree& d) {
        rs(QStringLiteral("CodeImprime")) = d.imprime;
        rs(QStringLiteral("CodeRubrique")) = d.rubrique;
        rs(QStringLiteral("CodeImprime_Parent")) = d.imprimeParent;
        rs(QStringLiteral("CodeRubrique_Parent")) = d.rubriqueParent;
        rs(QStringLiteral("Sens")) = d.sens;
    });
    transaction.valide();
    return true;
}

namespace {

    // A root of a rubric of the return as a comparable text.
    QString cleRacine(const QString& racine, int typeTaux, const QString& categorie, int sens, bool soustrait)
    {
        // The five fields are joined in a fixed order: root 4457, rate type 1, category "0", sign
        // -1, not subtracted gives "4457|1|0|-1|0". Stored, delivered and earlier roots are
        // compared as these texts, so all of them must be built here.
        return QStringLiteral("%1|%2|%3|%4|%5").arg(racine.trimmed()).arg(typeTaux).arg(categorie.trimmed()).arg(sens).arg(soustrait ? 1 : 0);
    }

    // The roots the delivery before this one gave the rubrics of the return (the supplier credit
    // notes of HA and HB included, which the upkeep adds to every company).
    const QHash<QString, QStringList>& racinesPrecedentes()
    {
        static const QHash<QString, QStringList> r = [] {
            QHash<QString, QStringList> h;
            // Each call adds two roots: one that adds with the given sign and its mirror that
            // subtracts with the opposite sign. The "GM" call below gives "4457|1|3|-1|0" and
            // "4457|1|3|1|1".
            const auto paire = [&](const char* rubrique, const char* racine, int typeTaux, const char* categorie, int sensAjoute) {
                const QString code = QString::fromLatin1(rubrique);
                h[code] << cleRacine(QString::fromLatin1(racine), typeTaux, QString::fromLatin1(categorie), sensAjoute, false)
                        << cleRacine(QString::fromLatin1(racine), typeTaux, QString::fromLatin1(categorie), -sensAjoute, true);
            };
            // Both account classes go to the same three rubrics, so each of these ends with four
            // roots: two classes, each with its pair.
            for (const char* racine : { "6", "2" }) {
                paire("CC", racine, 9, "2", 1);
                paire("FL", racine, 1, "2", 1);
                paire("FB", racine, 2, "2", 1);
            }
            for (const auto& [rubrique, typeTaux] : { std::pair { "GL", 1 }, std::pair { "GB", 2 } }) {
                paire(rubrique, "4457", typeTaux, "0", -1);
                paire(rubrique, "4452", typeTaux, "9", -1);
            }
            paire("GM", "4457", 1, "3", -1);
            paire("GN", "4457", 2, "3", -1);
            paire("GJ", "4452", 9, "9", -1);
            paire("HA", "44562", 9, "9", 1);
            paire("HB", "44566", 9, "9", 1);
            return h;
        }();
        return r;
    }

    // The roots of the exports and intra-community deliveries of the delivery before this one:
    // every class 7 account, the account's VAT kind sorting them.
    const QHash<QString, QStringList>& racinesExportParGenre()
    {
        // Written out rather than built in pairs because "DC" has a single root, without the
        // subtracting mirror that "DA" has. A mirror added here would stop the comparison from
        // recognising a stored "DC".
        static const QHash<QString, QStringList> r {
            { QStringLiteral("DA"),
                { cleRacine(QStringLiteral("7"), 9, QStringLiteral("4"), -1, false),
                    cleRacine(QStringLiteral("7"), 9, QStringLiteral("4"), 1, true) } },
            { QStringLiteral("DC"), { cleRacine(QStringLiteral("7"), 9, QStringLiteral("2"), -1, false) } },
        };
        return r;
    }

} // namespace

// The VAT kind and rate type given to accounts of the chart. 445200000 is the one row with a
// fourth text, the kind it had before, which lets the upkeep replace that value as well as a blank
// one.
const QList<ValeursTvaLivrees>& ComptesTvaLivres()
{
    static const QList<ValeursTvaLivrees> comptes = {
        { QStringLiteral("445200000"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("0") },
        { QStringLiteral("607200000"), QStringLiteral("2"), QStringLiteral("1"), QString() },
        { QStringLiteral("701000000"), QStringLiteral("0"), QStringLiteral("1"), QString() },
        { QStringLiteral("706000000"), QStringLiteral("0"), QStringLiteral("1"), QString() },
        { QStringLiteral("707000000"), QStringLiteral("0"), QStringLiteral("1"), QString() },
        { QStringLiteral("707100000"), QStringLiteral("0"), QStringLiteral("2"), QString() },
        { QStringLiteral("707200000"), QStringLiteral("4"), QStringLiteral("1"), QString() },
        { QStringLiteral("707300000"), QStringLiteral("2"), QStringLiteral("1"), QString() },
        { QStringLiteral("708500000"), QStringLiteral("0"), QStringLiteral("1"), QString() },
        { QStringLiteral("709000000"), QStringLiteral("0"), QStringLiteral("1"), QString() },
        { QStringLiteral("775000000"), QStringLiteral("0"), QStringLiteral("1"), QString() },
    };
    return comptes;
}

// The account must match in full: "707200000" finds its row, "7072" finds nothing.
std::optional<ValeursTvaLivrees> ValeursTvaLivreesDe(const QString& compte)
{
    for (const ValeursTvaLivrees& v : ComptesTvaLivres())
        if (v.compte == compte) return v;
    return std::nullopt;
}

// Pairs a VAT account with the root it is given in PlanTva; two accounts share the root 70.
const QList<RacineTvaLivree>& RacinesTvaLivrees()
{
    static const QList<RacineTvaLivree> racines = {
        { QStringLiteral("445200000"), QStringLiteral("6072") },
        { QStringLiteral("445710000"), QStringLiteral("70") },
        { QStringLiteral("445712000"), QStringLiteral("70") },
    };
    return racines;
}

// Replaces the roots of a rubric when the stored set is exactly what an earlier delivery gave, and
// returns the sorted codes of the rubrics replaced. With `depuisLivraisonPrecedente` false, only
// the two export rubrics can qualify and the accounts are not touched. No transaction is opened
// here, so a caller that wants all or nothing must hold one.
QStringList MetAJourRacinesLivrees(
    dao::Database& db, const ContenuRubriques& contenu, bool depuisLivraisonPrecedente)
{
    // The pointers refer to the elements of `contenu.racines`, which must stay unchanged until the
    // function returns.
    QHash<QString, QList<const RacineLivree*>> livrees;
    for (const RacineLivree& l : contenu.racines) livrees[l.rubrique] << &l;
    QHash<QString, QStringList> actuelles;
    {
        // The whole table is read once and the recordset closed before the first DELETE on it.
        dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT CodeRubrique, Racine, TypeTaux, CategorieAV, Sens, ModeCumul FROM LigneRubriqueTVA"),
            dao::dbOpenSnapshot);
        for (; !rs.Eof(); rs.MoveNext())
            actuelles[TexteChamp(rs, QStringLiteral("CodeRubrique"))]
                << cleRacine(TexteChamp(rs, QStringLiteral("Racine")),
                       static_cast<int>(vb::CLng(core::ValeurChamp(rs, QStringLiteral("TypeTaux")))),
                       TexteChamp(rs, QStringLiteral("CategorieAV")),
                       static_cast<int>(vb::CLng(core::ValeurChamp(rs, QStringLiteral("Sens")))),
                       vb::CBool(core::ValeurChamp(rs, QStringLiteral("ModeCumul"))));
        rs.Close();
    }
    QStringList remplacees;
    for (auto i = livrees.cbegin(); i != livrees.cend(); ++i) {
        // The roots an earlier delivery gave the rubric: the one before this one's, and (a
        // master database or a company of it) the exports taken by the accounts' VAT kind.
        QList<QStringList> avant;
        // For a rubric absent from the previous delivery, value() gives an empty list. That equals
        // the stored set when the database has no roots for it, so a newly delivered rubric
        // receives its roots, while one that already has some is kept.
        if (depuisLivraisonPrecedente) avant << racinesPrecedentes().value(i.key());
        if (racinesExportParGenre().contains(i.key())) avant << racinesExportParGenre().value(i.key());
        QStringList ont = actuelles.value(i.key());
        // Both sides are sorted, so the order of the rows does not matter. Their number does: one
        // root added, removed or entered twice makes the set differ and protects the rubric.
        ont.sort();
        bool commeLivree = false;
        for (QStringList& a : avant) {
            a.sort();
            commeLivree = commeLivree || a == ont;
        }
        if (!commeLivree) continue;
        QStringList apres;
        for (const RacineLivree* l : i.value()) apres << cleRacine(l->racine, l->typeTaux, l->categorie, l->sens, l->soustrait);
        apres.sort();
        // A rubric that already holds the delivered roots is neither rewritten nor reported.
        if (apres != ont) remplacees << i.key();
    }
    // The hash has no fixed order; sorting makes the order of the writes and of the returned list
    // repeatable.
    remplacees.sort();
    for (const QString& code : std::as_const(remplacees)) {
        // dbFailOnError makes a failed statement raise an error instead of passing unnoticed,
        // before the new roots are added.
        db.Execute(QStringLiteral("DELETE * FROM LigneRubriqueTVA WHERE CodeRubrique = ") + jetsql::sqlTexte(code), dao::dbFailOnError);
        QList<RacineLivree> lignes;
        for (const RacineLivree* l : livrees.value(code)) lignes << *l;
        ajouteLignes(db, QStringLiteral("LigneRubriqueTVA"), lignes, [](dao::Recordset& rs, const RacineLivree& l) {
            rs(QStringLiteral("CodeRubrique")) = l.rubrique;
            rs(QStringLiteral("Racine")) = l.racine;
            rs(QStringLiteral("TypeTaux")) = l.typeTaux;
            rs(QStringLiteral("CategorieAV")) = l.categorie;
            rs(QStringLiteral("Sens")) = l.sens;
            rs(QStringLiteral("ModeCumul")) = l.soustrait;
        });
    }
    if (!depuisLivraisonPrecedente) return remplacees;
    // The chart's accounts that still hold the kind delivered before.
    for (const ValeursTvaLivrees& v : ComptesTvaLivres()) {
        // An account is updated if its kind is still blank or equal to the earlier one. For
        // 445200000 the kinds accepted are Null, '' and '0'; a kind chosen by the user stays, and
        // its rate type with it.
        QString avant = QStringLiteral("TypeTVA IS NULL OR TypeTVA = ''");
        if (!v.categorieAvant.isEmpty()) avant += QStringLiteral(" OR TypeTVA = ") + jetsql::sqlTexte(v.categorieAvant);
        // The parentheses around %4 are needed: AND binds tighter than OR, and without them the
        // update would reach other accounts whose kind is blank.
        db.Execute(QStringLiteral("UPDATE PlanCP SET TypeTVA = %1, TvaTypeTaux = %2 WHERE Compte = %3 AND (%4)")
                       .arg(jetsql::sqlTexte(v.categorie), jetsql::sqlTexte(v.typeTaux), jetsql::sqlTexte(v.compte), avant),
            dao::dbFailOnError);
    }
    for (const RacineTvaLivree& r : RacinesTvaLivrees()) {
        const QString compte = jetsql::sqlTexte(r.compte);
        // Selecting from PlanCP means that an account missing from the chart gets no row. The
        // count of zero protects roots already present, and makes a second run add nothing.
        db.Execute(QStringLiteral("INSERT INTO PlanTva (Compte, Racine) SELECT Compte, %1 FROM PlanCP WHERE Compte = %2 "
                                  "AND (SELECT Count(*) FROM PlanTva WHERE PlanTva.Compte = %2) = 0")
                       .arg(jetsql::sqlTexte(r.racine), compte),
            dao::dbFailOnError);
    }
    return remplacees;
}

// Does nothing when the content file is absent. The first function tells whether the base needs
// filling and the second fills it; the XML is parsed inside the second, so a base already filled
// does not need a readable file. The overload called there repeats the count, which keeps it
// protected when used directly.
bool CompleteRubriquesMaitre(const QString& base, const QString& fichierContenu)
{
    if (!QFileInfo::exists(fichierContenu)) return false;
    return CompleteBaseMaitre(
        base,
        [](dao::Database& db) {
            dao::Recordset n = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM EnteteRubrique"), dao::dbOpenSnapshot);
            const long existantes = vb::CLng(n(0).Value());
            n.Close();
            return existantes == 0;
        },
        [&](dao::Database& db) { return CompleteRubriquesMaitre(db, LitContenuRubriques(fichierContenu)); });
}

} // namespace vat
