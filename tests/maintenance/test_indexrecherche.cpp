/*
 * Checks the rules for the search indexes a user may add: which tables accept one, which fields it
 * holds and in what order, which names pass, and how an index is created, changed and deleted. The
 * choice of tables is first tested on plain values, then the fixture works on a test database,
 * mostly on its table Ecritures. A ChampsIndex built there goes to EnregistreIndex with a name
 * and, for a change, the name of the index to replace. Results are then read back from the table
 * definition, so a test sees what the database holds and not just the state returned.
 */
#include "maintenance/indexrecherche.h"
#include "tests/maintenance/base_maintenance.h"

using namespace maintenance;

namespace {

// One row for TableOfferte: its four arguments in their order, then the expected answer.
struct CasTable
{
    const char* nom;
    int attributs;
    bool supplement;
    const char* nomClair;
    bool offerte;
};

} // namespace

TEST(TablesOffertes, SuitLaListeAvecSaCasseOuLaMarqueSupplement)
{
    // The Supplement mark lets in a table that is not on the list: "PlanCp" is refused without it
    // and accepted with it. The mark does not help a name that begins with Sys in whatever case,
    // and a listed table is still refused when its display name is blank.
    const CasTable cas[] = {
        { "Ecritures", 0, false, "Écritures", true },
        { "EcrEnt", 0, false, "En-têtes", true },
        { "Plancp", 0, false, "Plan", true },
        { "PlanCp", 0, false, "Plan", false }, // the list holds "Plancp"
        { "PlanCp", 0, true, "Plan", true },
        { "ECRITURES", 0, false, "Écritures", false },
        { "Journaux", 0, false, "Journaux", false },
        { "Journaux", 0, true, "Journaux", true },
        { "SysArchive", 0, true, "Archive", false },
        { "sysTools", 0, true, "Outils", false },
        { "Ecritures", dao::dbSystemObject, false, "Écritures", false },
        { "Ecritures", 0x40000000, false, "Écritures", false },
        { "Ecritures", 0, false, "", false },
        { "Ecritures", 0, false, "   ", false },
    };
    for (const CasTable& c : cas)
        EXPECT_EQ(TableOfferte(QString::fromUtf8(c.nom), c.attributs, c.supplement, QString::fromUtf8(c.nomClair)), c.offerte)
            << c.nom << " " << c.attributs << " " << c.supplement << " '" << c.nomClair << "'";
}

// Adds one helper to the test database m_db: a way to write the wanted fields of an index, with
// their directions, in one line.
class IndexRecherche : public BaseMaintenance
{
protected:
    // The fields enter the index in the order of liste, since each one is added after those
    // already there. A name that the table does not offer is passed over without an error.
    ChampsIndex champs(const QList<QPair<const char*, int>>& liste, const QString& ancien = {}) const
    {
        ChampsIndex c = ChampsIndex::DeTable(m_db.tableDefs()(QStringLiteral("Ecritures")), ancien);
        // The fields of the old index may be in the list at the start. Removing one moves the
        // others up, so position 0 is the right one until none is left.
        while (!c.dansIndex().isEmpty())
            c.enleve({ 0 });
        for (const auto& [nom, direction] : liste) {
            // Read again for each field, because every addition shortens this list.
            const QList<int> hors = c.horsIndex();
            for (int e = 0; e < hors.size(); ++e)
                if (c.lignes()[hors[e]].nom == QLatin1String(nom)) c.ajoute({ e }, direction);
        }
        return c;
    }
};

TEST_F(IndexRecherche, LaBaseOffreSesTablesDansSonOrdre)
{
    // Described but not offered: the list writes "Plancp", and this table has no mark.
    table(QStringLiteral("PlanCp"), QStringLiteral("Plan comptable"), { { "Compte", dao::dbText, "Compte" } });
    table(QStringLiteral("PlanTiers"), QStringLiteral("Tiers"), { { "Compte", dao::dbText, "Compte" } });
    table(QStringLiteral("Ecrana"), QString(), { { "Compte", dao::dbText, "Compte" } });
    table(QStringLiteral("Divers"), QStringLiteral("Divers"), { { "Code", dao::dbText, "Code" } });
    const dao::TableDef divers = m_db.tableDefs()(QStringLiteral("Divers"));
    // Divers is not on the list; this mark alone makes it appear below.
    divers.properties().Append(divers.CreateProperty(QStringLiteral("Supplement"), dao::dbBoolean, vb::Variant(true)));
    QStringList noms;
    for (const TableIndexable& t : TablesOffertes(m_db)) {
        noms << t.nom + u'=' + t.nomClair;
        // The position must lead back to the same table in the full collection, which also counts
        // the tables that are not offered.
        EXPECT_EQ(m_db.tableDefs()(t.position).Name(), t.nom);
    }
    // In the order of the database's collection.
    EXPECT_EQ(noms, (QStringList { QStringLiteral("Divers=Divers"), QStringLiteral("Ecritures=Écritures"), QStringLiteral("PlanTiers=Tiers") }));
}

TEST_F(IndexRecherche, SeulsLesIndexMarquesSontCeuxDeLUtilisateur)
{
    // Made with the user's mark, which the base's own indexes, PrimaryKey and Compte, do not have:
    // they stay out of the list.
    index(QStringLiteral("Ecritures"), QStringLiteral("Par date"), QStringLiteral("+DateEcr"), false, true);
    EXPECT_EQ(IndexUtilisateur(m_db.tableDefs()(QStringLiteral("Ecritures"))), QStringList { QStringLiteral("Par date") });
    // The change is offered from 1 to 10, both included; 0 and 11 are the first values refused on
    // each side.
    for (int n : { 0, 11, 12 })
        EXPECT_FALSE(ModificationOfferte(n)) << n;
    for (int n : { 1, 10 })
        EXPECT_TRUE(ModificationOfferte(n)) << n;
}

TEST_F(IndexRecherche, LesChampsOffertsSontDecritsEtPasMemo)
{
    const ChampsIndex c = ChampsIndex::DeTable(m_db.tableDefs()(QStringLiteral("Ecritures")));
    QStringList noms;
    for (const ChampIndex& l : c.lignes())
        noms << l.nom;
    EXPECT_EQ(noms, (QStringList { QStringLiteral("Numero"), QStringLiteral("Compte"), QStringLiteral("DateEcr"), QStringLiteral("Libelle") }));
}

TEST_F(IndexRecherche, AjouterEtEnleverSuiventLOrdreDesListes)
{
    ChampsIndex c = ChampsIndex::DeTable(m_db.tableDefs()(QStringLiteral("Ecritures")));
    c.ajoute({ 3, 0, 2 }, 1); // Libelle, Numero, DateEcr selected: list order wins
    // A position is the rank in the index, counted from 1; 0 means outside. After the addition
    // above, Numero, DateEcr and Libelle hold ranks 1, 2 and 3 and Compte has 0.
    auto positions = [&] {
        QList<int> p;
        for (const ChampIndex& l : c.lignes())
            p << l.position;
        return p;
    };
    EXPECT_EQ(positions(), (QList<int> { 1, 0, 2, 3 }));
    EXPECT_EQ(c.horsIndex(), QList<int> { 1 });
    c.ajoute({ 0 }, 2);
    EXPECT_EQ(c.dansIndex(), (QList<int> { 0, 2, 3, 1 }));
    EXPECT_EQ(c.lignes()[1].direction, 2);
    c.enleve({ 1 }); // DateEcr: Libelle and Compte move up
    EXPECT_EQ(positions(), (QList<int> { 1, 3, 0, 2 }));
    // Both positions refer to the list as it was before the call: Numero, Libelle, Compte. Numero
    // and Compte go out and Libelle takes rank 1.
    c.enleve({ 0, 2 });
    EXPECT_EQ(positions(), (QList<int> { 0, 0, 0, 1 }));
    EXPECT_EQ(c.horsIndex(), (QList<int> { 0, 1, 2 }));
}

TEST_F(IndexRecherche, LeNomNAdmetQueLettresChiffresEtBlancs)
{
    for (const char* nom : { "Par date", "IDX 2", "abcdefghij" })
        EXPECT_TRUE(NomIndexValide(QString::fromUtf8(nom))) << nom;
    // Ten characters is the limit: "abcdefghij" passes above and the same with a k is refused.
    // Accented letters are refused too, and so is a name of blanks alone.
    for (const char* nom : { "", "   ", "a]; DROP", "Échéance", "a-b", "abcdefghijk", "x\"y" })
        EXPECT_FALSE(NomIndexValide(QString::fromUtf8(nom))) << nom;
}

TEST_F(IndexRecherche, CreationPuisModificationPuisSuppression)
{
    ResultatIndex r = EnregistreIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("Cpt date"),
        champs({ { "Compte", 1 }, { "DateEcr", 1 } }));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    // Taken once and read again after the change: the later reads through t show the new
    // definition.
    const dao::TableDef t = m_db.tableDefs()(QStringLiteral("Ecritures"));
    EXPECT_EQ(IndexUtilisateur(t), QStringList { QStringLiteral("Cpt date") });
    // The key gives each field in capitals, then whether it is descending, each part closed by
    // "//". Direction 1 gives "Faux", and direction 2, used below, gives "Vrai".
    EXPECT_EQ(CleIndex(t.indexes()(QStringLiteral("Cpt date"))), QStringLiteral("COMPTE//Faux//DATEECR//Faux//"));
    EXPECT_FALSE(t.indexes()(QStringLiteral("Cpt date")).Unique());

    // The change keeps its name and reverses the dates.
    const ChampsIndex modifie = champs({ { "Compte", 1 }, { "DateEcr", 2 } }, QStringLiteral("Cpt date"));
    // The last argument names the index to replace. Without it, the name would be that of an index
    // already there.
    r = EnregistreIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("Cpt date"), modifie, QStringLiteral("Cpt date"));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(CleIndex(t.indexes()(QStringLiteral("Cpt date"))), QStringLiteral("COMPTE//Faux//DATEECR//Vrai//"));
    EXPECT_EQ(IndexUtilisateur(t), QStringList { QStringLiteral("Cpt date") });

    // A program index is never deleted here.
    EXPECT_THROW(SupprimeIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("Compte")), vb::Erreur);
    SupprimeIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("Cpt date"));
    // All the indexes this time, marked or not: the two of the program are still there after the
    // refused deletion and the accepted one.
    EXPECT_EQ(nomsIndex(QStringLiteral("Ecritures")), (QStringList { QStringLiteral("PrimaryKey"), QStringLiteral("Compte") }));
}

TEST_F(IndexRecherche, ChangementLoupeGardeLAncienIndex)
{
    index(QStringLiteral("Ecritures"), QStringLiteral("Par date"), QStringLiteral("+DateEcr"), false, true);
    // A second user index, there so that a change of "Par date" can run into an equivalent that is
    // not the program's.
    index(QStringLiteral("Ecritures"), QStringLiteral("Libelle"), QStringLiteral("-Libelle"), false, true);
    struct Cas
    {
        const char* quoi;
        QString nom;
        ChampsIndex champs;
        ResultatIndex::Etat etat;
        // Null when the exact text is not fixed by the test; the message must then just begin with
        // "!#".
        const char* message;
    };
    ChampsIndex inconnu = champs({ { "DateEcr", 2 } });
    // A field the table does not have, added by hand, takes the request past the checks on names
    // and equivalents to be refused by the engine itself.
    inconnu.ajouteLigne({ QStringLiteral("Disparu"), QStringLiteral("Disparu"), 2, 1 });
    const Cas cas[] = {
        { "nom vide", QStringLiteral("  "), champs({ { "DateEcr", 2 } }), ResultatIndex::NomVide, "!#Le nom de l'index doit être renseigné." },
        { "nom refusé", QStringLiteral("a]b"), champs({ { "DateEcr", 2 } }), ResultatIndex::NomInvalide, nullptr },
        { "équivalent à un index du programme", QStringLiteral("Neuf"), champs({ { "Compte", 1 } }), ResultatIndex::Equivalent,
            "i#Un index équivalent intitulé 'Compte' existe@déjà pour ce type de recherche." },
        { "équivalent à un autre index", QStringLiteral("Neuf"), champs({ { "Libelle", 2 } }), ResultatIndex::Equivalent,
            "i#Un index équivalent intitulé 'Libelle' existe@déjà pour ce type de recherche." },
        { "aucun champ", QStringLiteral("Neuf"), champs({}), ResultatIndex::AucunChamp, "!#L'index doit contenir au moins un champ." },
        { "nom d'un autre index", QStringLiteral("Compte"), champs({ { "DateEcr", 2 } }), ResultatIndex::Refus, nullptr },
        { "refus du moteur", QStringLiteral("Neuf"), inconnu, ResultatIndex::Refus, nullptr },
    };
    for (const Cas& c : cas) {
        // Each case tries to change "Par date" in the same database, without a reset between them,
        // so damage done by one case would also show in the next.
        const ResultatIndex r = EnregistreIndex(m_db, QStringLiteral("Ecritures"), c.nom, c.champs, QStringLiteral("Par date"));
        EXPECT_EQ(r.etat, c.etat) << c.quoi << ": " << r.message.toStdString();
        if (c.message) EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.quoi;
        else EXPECT_TRUE(r.message.startsWith(QLatin1String("!#"))) << c.quoi;
        const dao::TableDef t = m_db.tableDefs()(QStringLiteral("Ecritures"));
        EXPECT_EQ(IndexUtilisateur(t), (QStringList { QStringLiteral("Par date"), QStringLiteral("Libelle") })) << c.quoi;
        // The attempts on DateEcr ask for direction 2. "Vrai" here would mean that the old index
        // had been replaced despite the refusal.
        EXPECT_EQ(CleIndex(t.indexes()(QStringLiteral("Par date"))), QStringLiteral("DATEECR//Faux//")) << c.quoi;
    }
    // Its own definition again is no equivalent of itself.
    EXPECT_TRUE(EnregistreIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("Par date"), champs({ { "DateEcr", 1 } }),
        QStringLiteral("Par date")).ok());
}

TEST_F(IndexRecherche, LeNomTapeArriveCommeIdentifiant)
{
    // A name the window would never let through still reaches the engine as a name only.
    const ResultatIndex r = EnregistreIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("x\"); DROP TABLE Ecritures; --"),
        champs({ { "DateEcr", 1 } }));
    // The name rule stops this one, and the table is still there afterwards.
    EXPECT_EQ(r.etat, ResultatIndex::NomInvalide);
    EXPECT_TRUE(m_db.tableDefs().contains(QStringLiteral("Ecritures")));
    // Nine characters with blanks and a digit: within the rule, and the index is then found under
    // exactly the name typed.
    EXPECT_TRUE(EnregistreIndex(m_db, QStringLiteral("Ecritures"), QStringLiteral("Ma rech 2"), champs({ { "Libelle", 1 } })).ok());
    EXPECT_TRUE(m_db.tableDefs()(QStringLiteral("Ecritures")).indexes().contains(QStringLiteral("Ma rech 2")));
}
