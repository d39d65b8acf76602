// The company tables the core services own.

#include "core/schema.h"

#include "core/modbase.h"
#include "platform/vb/erreur.h"

namespace core::schema {

namespace {

    const QString kCore = QStringLiteral("core");

    // A text that may be empty and is empty unless written.
    Champ texteVide(const QString& nom, int taille = 0)
    {
        return texte(nom, taille).obligatoire().videPermis().parDefaut(QStringLiteral("\"\""));
    }

    Champ memoVide(const QString& nom)
    {
        return champ(nom, dao::dbMemo).obligatoire().videPermis().parDefaut(QStringLiteral("\"\""));
    }

} // namespace

void declareStructureCore(Registre& r)
{
    // The grid's named column layouts, several per grid key.
    Table scroll(QStringLiteral("SysScroll"), kCore);
    scroll.champs = {
        texte(QStringLiteral("TypeVue"), 10),
        texteVide(QStringLiteral("Nom"), 50),
        compteur(QStringLiteral("ID")),
        champ(QStringLiteral("Défaut"), dao::dbBoolean),
        champ(QStringLiteral("Modifiable"), dao::dbBoolean),
        // Memos: the layout of a grid of many columns holds more than a text's 255 characters.
        memoVide(QStringLiteral("ChampsScroll")),
        memoVide(QStringLiteral("ChampsCompl")),
        texteVide(QStringLiteral("Environnement"), 50),
    };
    scroll.index = {
        indexSur(QStringLiteral("Primaire"), QStringLiteral("ID"), true, true),
        indexSur(QStringLiteral("TypeVue"), QStringLiteral("TypeVue;Nom")),
        indexSur(QStringLiteral("Défaut"), QStringLiteral("TypeVue;Défaut")),
    };
    r.declare(BaseDossier, scroll);

    // The predefined periods of the period pop-up.
    Table saisie(QStringLiteral("SysSaisie"), kCore);
    saisie.champs = {
        texteVide(QStringLiteral("Code"), 10),
        texteVide(QStringLiteral("Nom"), 20),
        texteVide(QStringLiteral("Formule"), 255),
        champ(QStringLiteral("Ordre"), dao::dbInteger),
    };
    saisie.index = {
        indexSur(QStringLiteral("Code"), QStringLiteral("Code;Ordre"), true),
        indexSur(QStringLiteral("Nom"), QStringLiteral("Code;Nom")),
    };
    r.declare(BaseDossier, saisie);

    // The user action journal, one row per journaled action.
    Table hutil(QStringLiteral("HUtil"), kCore);
    hutil.champs = {
        texte(QStringLiteral("Utilisateur"), 50).videPermis(),
        texte(QStringLiteral("Option"), 50).videPermis(),
        texte(QStringLiteral("action"), 200).videPermis(),
        champ(QStringLiteral("DateAction"), dao::dbDate),
    };
    r.declare(BaseDossier, hutil);

    // The one row the transaction probe of the main window touches. The opening of a company
    // creates it too when an older database lacks it.
    Table verif(QStringLiteral("VerifTransaction"), QStringLiteral("shell"));
    verif.champs = { texte(QStringLiteral("Verif"), 8).videPermis().parDefaut(QStringLiteral("\"\"")) };
    verif.lignes = { { vb::Variant(QStringLiteral("Verif")) } };
    r.declare(BaseDossier, verif);

    // The currencies and their dated rates, which the conversions read. The euro and the franc
    // are reserved rows (CreeDevisesEuroFranc).
    Table devises(QStringLiteral("DeviseE"), kCore);
    devises.champs = {
        texte(QStringLiteral("Code"), 4).obligatoire(),
        texte(QStringLiteral("Nom"), 30).videPermis(),
        texte(QStringLiteral("Symbole"), 5).videPermis(),
        champ(QStringLiteral("DeviseIn"), dao::dbBoolean),
        champ(QStringLiteral("DateIn"), dao::dbDate),
        champ(QStringLiteral("valeuro"), dao::dbDouble),
        champ(QStringLiteral("Note"), dao::dbMemo).videPermis(),
        champ(QStringLiteral("DateDerModif"), dao::dbDate),
    };
    devises.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
    r.declare(BaseDossier, devises);

    Table taux(QStringLiteral("DeviseL"), kCore);
    taux.champs = {
        texte(QStringLiteral("Code"), 4).obligatoire(),
        champ(QStringLiteral("Date"), dao::dbDate),
        champ(QStringLiteral("Valeur"), dao::dbDouble), // the rate ("Cours")
        champ(QStringLiteral("valeuro"), dao::dbDouble), // the value of one euro at that date
    };
    taux.index = { indexSur(QStringLiteral("CodeDate"), QStringLiteral("Code;Date"), true, true) };
    r.declare(BaseDossier, taux);

    // The edition-parameter database exists from the start; its tables are declared by the
    // print engine.
    r.connais(BaseEditions);
}

void CreeSysScroll()
{
    dao::Database& db = base().DbDossier;
    if (db.isNothing()) return;
    try {
        for (int i = 0; i < db.tableDefs().Count(); ++i)
            if (db.tableDefs()(i).Name().compare(QStringLiteral("SysScroll"), Qt::CaseInsensitive) == 0) return;
        Registre r;
        declareStructureCore(r);
        CreeTable(db, *r.table(BaseDossier, QStringLiteral("SysScroll")));
    } catch (const vb::Erreur&) {
    }
}

} // namespace core::schema
