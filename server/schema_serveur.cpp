/*
 * Describes the tables of accounts, journals and analytic posts, with their families, to the
 * schema registry. Small helpers fix the type and default of the common kinds of field; three
 * functions then build each table the same way, fields first, indexes next, and hand it to the
 * registry under BaseDossier once complete. Tables refer to one another only by codes of matching
 * meaning, with no relation declared here, so a change to a key's width has to be carried by hand
 * to the columns that hold it.
 */
#include "server/schema_serveur.h"

namespace server {

namespace {

    const QString kServeur = QStringLiteral("server");

    // Text that may be empty and starts empty. The default is an expression for the database
    // engine, so the C++ literal has to yield the two quote characters themselves; a bare empty
    // QString would not spell an empty text.
    core::schema::Champ texteVide(const QString& nom, int taille = 0)
    {
        using namespace core::schema;
        return texte(nom, taille).videPermis().parDefaut(QStringLiteral("\"\""));
    }

    core::schema::Champ booleen(const QString& nom)
    {
        using namespace core::schema;
        return champ(nom, dao::dbBoolean).parDefaut(QStringLiteral("0"));
    }

    // Currency is a fixed-point type with four decimals, so amounts add up without the drift of
    // binary fractions. The 0 default gives a new row a number to add to, where a Null would make
    // an SQL sum such as DebitN + DebitP1 Null as well.
    core::schema::Champ champMontant(const QString& nom)
    {
        using namespace core::schema;
        return champ(nom, dao::dbCurrency).parDefaut(QStringLiteral("0"));
    }

    // Unlike texteVide, no default is set here, so readers should expect Null as well as "" in a
    // memo.
    core::schema::Champ memo(const QString& nom)
    {
        using namespace core::schema;
        return champ(nom, dao::dbMemo).videPermis();
    }

    void declarePlan(core::schema::Registre& r)
    {
        using namespace core::schema;
        // Compte is 9 characters wide here, in PlanTiers, PlanAna and PlanRib, and in the account
        // columns of Journaux (cmpt1 to cmpt9, CmptAtt, cmptsold). Widen them together, or a
        // longer account number would fit in one table and not in another.
        Table plan(QStringLiteral("PlanCP"), kServeur);
        // TvaTypeTaux calls parDefaut a second time, after the one inside texteVide, so that its
        // default is "1" instead of empty; the order of the two calls matters. The two dates have
        // no default and stay unset until a writer fills them.
        plan.champs = {
            texte(QStringLiteral("Compte"), 9).obligatoire(),
            texteVide(QStringLiteral("Nom"), 30),
            texteVide(QStringLiteral("NomC"), 30),
            texteVide(QStringLiteral("CodeFam"), 10),
            champ(QStringLiteral("TxTVA"), dao::dbSingle).parDefaut(QStringLiteral("0")),
            texteVide(QStringLiteral("TypeTVA"), 1),
            texteVide(QStringLiteral("TvaTypeTaux"), 1).parDefaut(QStringLiteral("\"1\"")),
            texteVide(QStringLiteral("Unite"), 3),
            memo(QStringLiteral("Note")),
            booleen(QStringLiteral("FlCech")),
            booleen(QStringLiteral("FLCLET")),
            booleen(QStringLiteral("FLCana")),
            booleen(QStringLiteral("FlCCum")),
            booleen(QStringLiteral("FlCenc")),
            booleen(QStringLiteral("FlSEch")),
            booleen(QStringLiteral("flSlet")),
            booleen(QStringLiteral("FlSAna")),
            booleen(QStringLiteral("FlSGelD")),
            booleen(QStringLiteral("FlSGelC")),
            booleen(QStringLiteral("FlSqte")),
            booleen(QStringLiteral("FlRlet")),
            booleen(QStringLiteral("FlrPoint")),
            booleen(QStringLiteral("EnSommeil")),
            champMontant(QStringLiteral("DebitN")),
            champMontant(QStringLiteral("CreditN")),
            champMontant(QStringLiteral("Debitn1")),
            champMontant(QStringLiteral("Creditn1")),
            champMontant(QStringLiteral("DebitP1")),
            champMontant(QStringLiteral("CreditP1")),
            champMontant(QStringLiteral("DebitP2")),
            champMontant(QStringLiteral("CreditP2")),
            texteVide(QStringLiteral("FamCli"), 10),
            texteVide(QStringLiteral("FamFou"), 10),
            champ(QStringLiteral("DateCreation"), dao::dbDate),
            champ(QStringLiteral("DateDerModif"), dao::dbDate),
        };
        // "Numero" orders the list of accounts.
        plan.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte"), true, true),
            indexSur(QStringLiteral("Numero"), QStringLiteral("Compte")) };
        r.declare(BaseDossier, plan);

        Table tiers(QStringLiteral("PlanTiers"), kServeur);
        tiers.champs = { texte(QStringLiteral("Compte"), 9).obligatoire() };
        // Each pair is a column name and its width, so { "CodeP", 10 } becomes texteVide("CodeP",
        // 10). A new optional text column needs only a new pair; a field of another type is
        // appended after the loop, as Plafond is.
        for (const auto& [nom, taille] : std::initializer_list<std::pair<const char*, int>> {
                 { "Civilite", 20 }, { "Interlocuteur", 30 }, { "Adresse", 50 }, { "Suite", 50 },
                 { "CodeP", 10 }, { "Ville", 30 }, { "Pays", 30 }, { "Tel", 20 }, { "TelMobile", 20 },
                 { "Fax", 20 }, { "internet", 100 }, { "SiteInternet", 100 }, { "Identifiant", 20 },
                 { "CodeRgl", 5 }, { "CodeGest", 10 }, { "domi", 30 }, { "Banque", 5 }, { "GuiChet", 5 },
                 { "comptebqe", 11 }, { "Rib", 2 }, { "HsPlace", 1 } })
            tiers.champs.append(texteVide(QString::fromLatin1(nom), taille));
        tiers.champs.append(champMontant(QStringLiteral("Plafond")));
        tiers.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte"), true, true) };
        r.declare(BaseDossier, tiers);

        // Compte is indexed here without the two extra flags given for PlanCP and PlanTiers, as an
        // account may have several rows, one for each analytic Code it is split over. Code has the
        // 10 characters of PosteAna.Code.
        Table ana(QStringLiteral("PlanAna"), kServeur);
        ana.champs = {
            texte(QStringLiteral("Compte"), 9).obligatoire(),
            texteVide(QStringLiteral("Code"), 10),
            champ(QStringLiteral("Pourcent"), dao::dbDouble).parDefaut(QStringLiteral("0")),
        };
        ana.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte")) };
        r.declare(BaseDossier, ana);

        // The bank columns have the same widths as those of PlanTiers and Journaux (30, 5, 5, 11
        // and 2), so details can be copied from one table to another without being cut.
        Table rib(QStringLiteral("PlanRib"), kServeur);
        rib.champs = {
            texte(QStringLiteral("Compte"), 9).obligatoire(),
            texteVide(QStringLiteral("Domi"), 30),
            texteVide(QStringLiteral("Banque"), 5),
            texteVide(QStringLiteral("Guichet"), 5),
            texteVide(QStringLiteral("CompteBqe"), 11),
            texteVide(QStringLiteral("Rib"), 2),
            booleen(QStringLiteral("Principal")),
        };
        rib.index = { indexSur(QStringLiteral("Compte"), QStringLiteral("Compte")) };
        r.declare(BaseDossier, rib);
    }

    void declareJournaux(core::schema::Registre& r)
    {
        using namespace core::schema;
        Table journaux(QStringLiteral("Journaux"), kServeur);
        journaux.champs = {
            texte(QStringLiteral("Code"), 5).obligatoire(),
            texteVide(QStringLiteral("Nom"), 30),
            texteVide(QStringLiteral("Type"), 1),
            memo(QStringLiteral("Note")),
            booleen(QStringLiteral("Flcaisse")),
        };
        // Gives cmpt1 to cmpt9, each wide enough for an account number. Code that builds these
        // names from a number must stay within 1 to 9.
        for (int i = 1; i <= 9; ++i)
            journaux.champs.append(texteVide(QStringLiteral("cmpt%1").arg(i), 9));
        // The list is added with +=, since a plain assignment would drop the fields from Code to
        // cmpt9 set above. ModeRapp starts from texte rather than texteVide, so it may be empty
        // but gets no "" default.
        journaux.champs += {
            texteVide(QStringLiteral("CmptAtt"), 9),
            texteVide(QStringLiteral("cmptsold"), 9),
            memo(QStringLiteral("Racines")),
            texteVide(QStringLiteral("NumAuto"), 1),
            texteVide(QStringLiteral("NumPiece"), 10),
            texteVide(QStringLiteral("domi"), 30),
            texteVide(QStringLiteral("Banque"), 5),
            texteVide(QStringLiteral("GuiChet"), 5),
            texteVide(QStringLiteral("comptebqe"), 11),
            texteVide(QStringLiteral("Rib"), 2),
            texteVide(QStringLiteral("Emet"), 6),
            texteVide(QStringLiteral("Transpac"), 20),
            texteVide(QStringLiteral("Cheque"), 20),
            champ(QStringLiteral("DernMoisClot"), dao::dbDate),
            texte(QStringLiteral("ModeRapp"), 1)
                .videPermis()
                .nomClair(QStringLiteral("Mode rapprochement"))
                .format(QStringLiteral("{MODERAPP}")),
            champMontant(QStringLiteral("MtDecouvert")),
            champMontant(QStringLiteral("TotDebN")),
            champMontant(QStringLiteral("TotDebN1")),
            champMontant(QStringLiteral("TotCredN")),
            champMontant(QStringLiteral("TotCredN1")),
            champ(QStringLiteral("DateDerModif"), dao::dbDate),
        };
        journaux.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
        r.declare(BaseDossier, journaux);

        Table etebac(QStringLiteral("JournauxEtebac"), kServeur);
        etebac.champs = {
            texte(QStringLiteral("Code"), 5).obligatoire(),
            texteVide(QStringLiteral("Mouvement"), 10),
            texteVide(QStringLiteral("Carte"), 80),
        };
        // The semicolon separates two columns: rows are ordered by Code, then by Mouvement within
        // it. The index therefore serves a search on Code alone as well as on the pair, but not
        // one on Mouvement alone.
        etebac.index = { indexSur(QStringLiteral("CodeMouvement"), QStringLiteral("Code;Mouvement")) };
        r.declare(BaseDossier, etebac);
    }

    void declarePostes(core::schema::Registre& r)
    {
        using namespace core::schema;
        Table postes(QStringLiteral("PosteAna"), kServeur);
        postes.champs = {
            texte(QStringLiteral("Code"), 10).obligatoire(),
            texteVide(QStringLiteral("Nom"), 30),
            texteVide(QStringLiteral("CodeFam"), 10),
        };
        postes.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
        r.declare(BaseDossier, postes);

        // The analytic families a post belongs to (PosteAna.CodeFam); codes made of segments
        // separated by "." ("A.B.C"), `Niveau` their depth.
        Table familles(QStringLiteral("FamAna"), kServeur);
        // Niveau has no default, so whoever adds a family must write its depth along with its
        // code; nothing in this declaration derives one from the other.
        familles.champs = {
            texte(QStringLiteral("Code"), 20).obligatoire(),
            texteVide(QStringLiteral("Nom"), 30),
            champ(QStringLiteral("Niveau"), dao::dbInteger),
        };
        familles.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
        r.declare(BaseDossier, familles);

        // The customer and supplier families an account belongs to (PlanCp.CodeFam), which the
        // statistics by family group and filter by; `Niveau` their depth, as for the analytic ones.
        for (const char* nom : { "FamCli", "FamFou" }) {
            // A new Table is built on each pass, so the two declarations share their layout and
            // nothing else. FamCli and FamFou are also column names in PlanCP; a search for either
            // finds both uses.
            Table tiers(QString::fromLatin1(nom), kServeur);
            tiers.champs = {
                texte(QStringLiteral("Code"), 20).obligatoire(),
                texteVide(QStringLiteral("Nom"), 30),
                champ(QStringLiteral("Niveau"), dao::dbInteger),
            };
            tiers.index = { indexSur(QStringLiteral("Code"), QStringLiteral("Code"), true, true) };
            r.declare(BaseDossier, tiers);
        }
    }

} // namespace

// The three calls share only the registry. A table added to one of those functions is picked up
// here, but a new function of that kind must be called from here, or its tables are never
// declared.
void declareStructureServeur(core::schema::Registre& r)
{
    using namespace core::schema;
    declarePlan(r);
    declareJournaux(r);
    declarePostes(r);
}

} // namespace server
