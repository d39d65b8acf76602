#include "vat/schema_tva.h"

#include "platform/dao/dao.h"

namespace vat {

namespace {

    const QString kProprietaire = QStringLiteral("vat");

    core::schema::Champ texteVide(const QString& nom, int taille)
    {
        return core::schema::texte(nom, taille).videPermis().parDefaut(QStringLiteral("\"\""));
    }

    core::schema::Champ booleen(const QString& nom)
    {
        return core::schema::champ(nom, dao::dbBoolean).parDefaut(QStringLiteral("0"));
    }

} // namespace

void declareStructureTVA(core::schema::Registre& r)
{
    using namespace core::schema;

    // One row per declaration, by reference (regime and first month of the period).
    Table entete(QStringLiteral("EnteteTVA"), kProprietaire);
    entete.champs = {
        compteur(QStringLiteral("Code")),
        texteVide(QStringLiteral("Reference"), 10),
        champ(QStringLiteral("DateDebut"), dao::dbDate),
        champ(QStringLiteral("DateFin"), dao::dbDate),
        champ(QStringLiteral("DateTVA"), dao::dbDate),
        booleen(QStringLiteral("Edition")),
    };
    entete.index = {
        indexSur(QStringLiteral("PrimaryKey"), QStringLiteral("Code"), true, true),
        indexSur(QStringLiteral("Reference"), QStringLiteral("Reference")),
        indexSur(QStringLiteral("DateDebutDesc"), QStringLiteral("-DateDebut")),
    };
    r.declare(BaseDossier, entete);

    // One row per rubric value of a declaration, as the return library wrote it.
    Table lignes(QStringLiteral("LigneTVA"), kProprietaire);
    lignes.champs = {
        champ(QStringLiteral("CodeTVA"), dao::dbLong),
        texteVide(QStringLiteral("CodeImprime"), 10),
        texteVide(QStringLiteral("CodeRubrique"), 20),
        texteVide(QStringLiteral("ValeurXML"), 255),
        booleen(QStringLiteral("Force")),
    };
    lignes.index = { indexSur(QStringLiteral("CodeTVAImprimeRubrique"), QStringLiteral("CodeTVA;CodeImprime;CodeRubrique")) };
    r.declare(BaseDossier, lignes);

    // The rubrics of the forms (CA3, CA3A).
    Table rubriques(QStringLiteral("EnteteRubrique"), kProprietaire);
    rubriques.champs = {
        texteVide(QStringLiteral("CodeImprime"), 10),
        texteVide(QStringLiteral("CodeRubrique"), 20),
        texteVide(QStringLiteral("Libelle"), 255),
        booleen(QStringLiteral("Visible")),
        texteVide(QStringLiteral("Type"), 10),
        champ(QStringLiteral("Longueur"), dao::dbLong),
        texte(QStringLiteral("Condition"), 50).videPermis(),
    };
    rubriques.index = { indexSur(QStringLiteral("CodeRubrique"), QStringLiteral("CodeImprime;CodeRubrique")) };
    r.declare(BaseDossier, rubriques);

    // The account roots of a rubric of the CA3 form; the fields in this order.
    Table racines(QStringLiteral("LigneRubriqueTVA"), kProprietaire);
    racines.champs = {
        texteVide(QStringLiteral("CodeRubrique"), 20),
        texteVide(QStringLiteral("Racine"), 20),
        champ(QStringLiteral("TypeTaux"), dao::dbInteger).parDefaut(QStringLiteral("9")),
        texteVide(QStringLiteral("CategorieAV"), 2),
        champ(QStringLiteral("Sens"), dao::dbInteger).parDefaut(QStringLiteral("0")),
        booleen(QStringLiteral("ModeCumul")),
    };
    racines.index = { indexSur(QStringLiteral("CodeRubrique"), QStringLiteral("CodeRubrique")) };
    r.declare(BaseDossier, racines);

    // Totals between rubrics: the contribution (Sens +1 or -1) of a rubric to its parent.
    Table dependances(QStringLiteral("DependanceRubrique"), kProprietaire);
    dependances.champs = {
        texteVide(QStringLiteral("CodeImprime"), 10),
        texteVide(QStringLiteral("CodeRubrique"), 20),
        texteVide(QStringLiteral("CodeImprime_Parent"), 10),
        texteVide(QStringLiteral("CodeRubrique_Parent"), 20),
        champ(QStringLiteral("Sens"), dao::dbInteger).parDefaut(QStringLiteral("1")),
    };
    dependances.index = { indexSur(QStringLiteral("CodeRubrique"), QStringLiteral("CodeImprime;CodeRubrique")) };
    r.declare(BaseDossier, dependances);

    // The VAT-on-encashment register: one row per VAT amount a payment line makes due.
    Table registre(QStringLiteral("TVAEncaissement"), kProprietaire);
    registre.champs = {
        champ(QStringLiteral("NumeroEcriture"), dao::dbLong),
        champ(QStringLiteral("DateTVA"), dao::dbDate),
        champ(QStringLiteral("DateDoc"), dao::dbDate),
        texteVide(QStringLiteral("TypeDoc"), 1),
        texteVide(QStringLiteral("Reference"), 20),
        texteVide(QStringLiteral("Libelle"), 120),
        texteVide(QStringLiteral("Compte"), 9),
        champ(QStringLiteral("Montant"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        texteVide(QStringLiteral("DeclarationTVA"), 10),
    };
    registre.index = { indexSur(QStringLiteral("NumeroEcriture"), QStringLiteral("NumeroEcriture")) };
    r.declare(BaseDossier, registre);

    // The movements a declaration took when its data were last prepared, those its marking writes
    // its reference into: the vouchers (Origine "E", the Numero of one of their lines taken: a
    // voucher is marked whole) and register rows (Origine "R"). A register row has no key of its own and one
    // payment line has rows due in several periods: it is known by its payment line, VAT date, account and
    // amount together.
    Table mouvements(QStringLiteral("MouvementsTVA"), kProprietaire);
    mouvements.champs = {
        texteVide(QStringLiteral("Reference"), 10),
        texteVide(QStringLiteral("Origine"), 1),
        champ(QStringLiteral("Numero"), dao::dbLong),
        champ(QStringLiteral("DateTVA"), dao::dbDate),
        texteVide(QStringLiteral("Compte"), 9),
        champ(QStringLiteral("Montant"), dao::dbDouble),
    };
    // The marking looks a register row's movement up by its payment line within the declaration.
    mouvements.index
        = { indexSur(QStringLiteral("ReferenceNumero"), QStringLiteral("Reference;Origine;Numero")) };
    r.declare(BaseDossier, mouvements);
}

} // namespace vat
