// The backup methods as their window stores them (the sections of VUREZO.ini after a creation,
// a change and a deletion, this workstation's commands following their method) and the weekly
// plan of table SauveGarde.

#include "fixture.h"

#include "company/methodessauvegarde.h"
#include "company/sauvegarde.h"
#include "core/ini.h"

#include <QDir>
#include <QSet>

using namespace company;

namespace {

// A method is spread over two files under the same section name, "Méthode n" with n from 0. The
// name, the kind, the folder and the secure mode are read with lit(), the commands of this
// workstation with litPoste(). The tests store methods through EnregistreMethode, look at the raw
// keys, then read them back through LitMethode or LireMethode. A new method takes the first
// section without a name, and a deletion moves the following ones down, so a number does not
// identify a method for long. The weekly plan is apart, in the company's database, and refers to
// methods by name.
class Methodes : public CompanyTest
{
protected:
    static QString lit(int n, const QString& cle)
    {
        return core::LitIni(QStringLiteral("Méthode ") + QString::number(n), cle);
    }
    static QString litPoste(int n, const QString& cle)
    {
        QString v;
        const qint32 lu = core::LitProfil(
            QStringLiteral("Méthode ") + QString::number(n), cle, QString(), v, 4096, FichierMethodesPoste());
        // The count returned by LitProfil tells how much of v is the value, so the rest is cut off
        // before comparing.
        return v.left(lu);
    }
    // Leaves commandes at its default, which makes the entry a folder method; commandes() below
    // sets it.
    static SaisieMethode dossier(const QString& nom, const QString& chemin, bool compression = false)
    {
        SaisieMethode s;
        s.nom = nom;
        s.chemin = chemin;
        s.compression = compression;
        return s;
    }
    static SaisieMethode commandes(const QString& nom, const QString& sauvegarde, const QString& restauration)
    {
        SaisieMethode s;
        s.nom = nom;
        s.commandes = true;
        s.sauvegarde = sauvegarde;
        s.restauration = restauration;
        return s;
    }
    // By default the entry counts as modified and the overwrite question gets a yes. With oui
    // false the user declines, which matters only when a method of that name already exists.
    static ResultatEnregistrement enregistre(const SaisieMethode& s, bool modifie = true, bool oui = true)
    {
        return EnregistreMethode(s, modifie, [oui] { return oui; });
    }
};

} // namespace

TEST_F(Methodes, LesControlesRefusentAvecLeurTexteEtLeurChamp)
{
    // Mixed case and a final backslash, so that the cases below can differ from it in both
    // respects and still name the same folder.
    core::programme().RepDonnees = QStringLiteral("C:\\Vurezo\\Donnees\\");
    struct Cas
    {
        SaisieMethode saisie;
        QString texte;
        ChampMethode champ;
    };
    // Names, paths and commands made of spaces count as empty. The drive must be a letter and a
    // colon, and the message quotes the first two characters typed: "1:\x" gives "1:", and a
    // network path gives its two backslashes. The data folder is recognised whatever its case,
    // with or without the final backslash.
    const QList<Cas> cas {
        { dossier(QStringLiteral("  "), QStringLiteral("E:\\")), QStringLiteral("Le nom doit être renseigné"),
            ChampMethode::Nom },
        { dossier(QStringLiteral("A"), QStringLiteral(" ")), QStringLiteral("Le chemin doit être renseigné"),
            ChampMethode::Chemin },
        { dossier(QStringLiteral("A"), QStringLiteral("\\\\srv\\x")),
            QStringLiteral("L'unité saisie n'est pas valide : \\\\ ."), ChampMethode::Chemin },
        { dossier(QStringLiteral("A"), QStringLiteral("1:\\x")),
            QStringLiteral("L'unité saisie n'est pas valide : 1: ."), ChampMethode::Chemin },
        { dossier(QStringLiteral("A"), QStringLiteral("c:\\vurezo\\DONNEES")),
            QStringLiteral("Vous ne pouvez pas sauvegarder dans le repertoire de l'application ."),
            ChampMethode::Chemin },
        { dossier(QStringLiteral("A"), QStringLiteral("C:\\VUREZO\\donnees\\")),
            QStringLiteral("Vous ne pouvez pas sauvegarder dans le repertoire de l'application ."),
            ChampMethode::Chemin },
        { commandes(QStringLiteral("A"), QStringLiteral(" "), QStringLiteral("x")),
            QStringLiteral("Les commandes de sauvegarde doivent être renseignées"), ChampMethode::Sauvegarde },
        { commandes(QStringLiteral("A"), QStringLiteral("x"), QString()),
            QStringLiteral("Les commandes de restauration doivent être renseignées"), ChampMethode::Restauration },
    };
    for (const Cas& c : cas) {
        const auto refus = VerifieMethode(c.saisie);
        // Stops the test when nothing is refused, since refus is dereferenced just after.
        ASSERT_TRUE(refus) << c.texte.toStdString();
        EXPECT_EQ(refus->texte, c.texte);
        EXPECT_EQ(refus->champ, c.champ) << c.texte.toStdString();
    }
    // Only the data folder itself is refused: a folder below it passes, so the comparison is on
    // the whole path and not on its beginning.
    EXPECT_FALSE(VerifieMethode(dossier(QStringLiteral("A"), QStringLiteral("C:\\Vurezo\\Donnees\\SOC1"))));
    EXPECT_FALSE(VerifieMethode(commandes(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("y"))));
}

TEST_F(Methodes, UnDossierEstEnregistreSansSonAntislashEtLeNomGardeTrenteCaracteres)
{
    // This text has 34 characters, and nom has 35 with the X. The 30 that are kept read
    // "Sauvegarde hebdomadaire du dos".
    const QString nom35 = QStringLiteral("Sauvegarde hebdomadaire du dossier");
    ASSERT_EQ(nom35.size(), 34);
    const QString nom = nom35 + QStringLiteral("X");
    const ResultatEnregistrement r = enregistre(dossier(nom, QStringLiteral(" E:\\Save\\ "), true));
    EXPECT_EQ(r.resultat, Enregistrement::Enregistree);
    EXPECT_EQ(r.section, 0);
    EXPECT_EQ(lit(0, QStringLiteral("Nom")), nom.left(30));
    // Standard tells the kind of method: "1 (+)" is a folder with compression, "1" a folder
    // without it, and "0" commands. The folder is trimmed, loses its final backslash and is
    // written under both Sauvegarde and Restauration.
    EXPECT_EQ(lit(0, QStringLiteral("Standard")), QStringLiteral("1 (+)"));
    EXPECT_EQ(lit(0, QStringLiteral("Sauvegarde")), QStringLiteral("E:\\Save"));
    EXPECT_EQ(lit(0, QStringLiteral("Restauration")), QStringLiteral("E:\\Save"));

    // Saving it again unchanged, under the name typed in full, stores nothing and asks nothing.
    bool demande = false;
    // The path differs from the stored one so that a write would show, and the lambda notes
    // whether the question was asked. The 35 characters typed must match the 30 stored; otherwise
    // the method would look new and go to section 1.
    const ResultatEnregistrement encore
        = EnregistreMethode(dossier(nom, QStringLiteral("F:\\")), false, [&] { return demande = true; });
    EXPECT_EQ(encore.resultat, Enregistrement::Inchangee);
    EXPECT_FALSE(demande);
    EXPECT_EQ(lit(0, QStringLiteral("Sauvegarde")), QStringLiteral("E:\\Save"));
    EXPECT_TRUE(lit(1, QStringLiteral("Nom")).isEmpty());

    // Changed: overwritten only after a yes.
    EXPECT_EQ(enregistre(dossier(nom, QStringLiteral("F:\\"), false), true, false).resultat,
        Enregistrement::Inchangee);
    EXPECT_EQ(lit(0, QStringLiteral("Sauvegarde")), QStringLiteral("E:\\Save"));
    // After a yes the method is overwritten in place and keeps its section.
    EXPECT_EQ(enregistre(dossier(nom, QStringLiteral("F:\\"), false)).section, 0);
    // A drive root loses its backslash too: "F:\" is stored as "F:".
    EXPECT_EQ(lit(0, QStringLiteral("Sauvegarde")), QStringLiteral("F:"));
    EXPECT_EQ(lit(0, QStringLiteral("Standard")), QStringLiteral("1"));
}

TEST_F(Methodes, LesCommandesRestentAuPosteEtReviennentEnDeuxLignes)
{
    const auto r = enregistre(
        commandes(QStringLiteral("Bande"), QStringLiteral("tar cf /b/$Dossier.tar\nsync"), QStringLiteral("tar xf x")));
    ASSERT_EQ(r.resultat, Enregistrement::Enregistree);
    EXPECT_EQ(lit(0, QStringLiteral("Standard")), QStringLiteral("0"));
    EXPECT_TRUE(lit(0, QStringLiteral("Sauvegarde")).isEmpty());
    // An ini value holds on one line, so the line break between two commands is stored as "<>".
    EXPECT_EQ(litPoste(0, QStringLiteral("Sauvegarde")), QStringLiteral("tar cf /b/$Dossier.tar<>sync"));
    // LireMethode, which serves the window, turns "<>" back into line breaks, while LitMethode
    // returns the stored text as it is.
    const auto relue = LireMethode(0, QStringLiteral("Bande"));
    ASSERT_TRUE(relue);
    EXPECT_TRUE(relue->commandes);
    EXPECT_EQ(relue->sauvegarde.split(QLatin1Char('\n')),
        (QStringList { QStringLiteral("tar cf /b/$Dossier.tar"), QStringLiteral("sync") }));
    EXPECT_EQ(relue->restauration, QStringLiteral("tar xf x"));
    EXPECT_EQ(LitMethode(0).sauvegarde, QStringLiteral("tar cf /b/$Dossier.tar<>sync"));
    // Another name typed in the box loads nothing.
    EXPECT_FALSE(LireMethode(0, QStringLiteral("bande")));
}

TEST_F(Methodes, SupprimerDescendLesMethodesSuivantesAvecLeurModeSecurise)
{
    // Un, Deux and Trois take sections 0, 1 and 2. Deleting Deux must bring Trois from 2 to 1 in
    // both files and leave Un where it is.
    enregistre(dossier(QStringLiteral("Un"), QStringLiteral("E:\\1")));
    enregistre(commandes(QStringLiteral("Deux"), QStringLiteral("d1"), QStringLiteral("d2")));
    enregistre(commandes(QStringLiteral("Trois"), QStringLiteral("t1"), QStringLiteral("t2")));
    // The entries built by the helpers do not carry this key, so it is written directly in the
    // section of Trois.
    core::EcritIni(QStringLiteral("Méthode 2"), QStringLiteral("Mode sécurisé"), QStringLiteral("1"));

    EXPECT_FALSE(SupprimeMethode(QStringLiteral("Quatre")));
    // The name is trimmed before it is looked up.
    ASSERT_TRUE(SupprimeMethode(QStringLiteral(" Deux ")));
    EXPECT_EQ(NomsMethodes(), (QStringList { QStringLiteral("Un"), QStringLiteral("Trois") }));
    EXPECT_EQ(lit(1, QStringLiteral("Nom")), QStringLiteral("Trois"));
    EXPECT_EQ(lit(1, QStringLiteral("Standard")), QStringLiteral("0"));
    EXPECT_EQ(lit(1, QStringLiteral("Mode sécurisé")), QStringLiteral("1"));
    EXPECT_TRUE(LitMethode(1).securise);
    // The section left by the last method has to be emptied, or Trois would exist twice, in 1 and
    // in 2.
    for (const QString& cle : { QStringLiteral("Nom"), QStringLiteral("Standard"), QStringLiteral("Mode sécurisé") })
        EXPECT_TRUE(lit(2, cle).isEmpty()) << cle.toStdString();
    EXPECT_FALSE(LitMethode(0).securise);
    // The commands moved with their method.
    EXPECT_EQ(LitMethode(1).sauvegarde, QStringLiteral("t1"));
    // Nothing is written beyond the sections that held something.
    EXPECT_FALSE(vztest::contenu(donnees() + QStringLiteral("/VUREZO.ini.TXT")).contains("[Méthode 3]"));
}

TEST_F(Methodes, DesCommandesDUneAutreMethodeNeSontJamaisLancees)
{
    // This workstation's file still has the commands where a deletion made on another
    // workstation moved the methods from: each method finds its own by name, or none.
    enregistre(commandes(QStringLiteral("Deux"), QStringLiteral("d1"), QStringLiteral("d2")));
    enregistre(commandes(QStringLiteral("Trois"), QStringLiteral("t1"), QStringLiteral("t2")));
    // Only the shared file is changed here, as a deletion made elsewhere would do. On this
    // workstation section 0 still holds d1 for Deux and section 1 holds t1 for Trois, so reading
    // by number would give d1 for Trois.
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Nom"), QStringLiteral("Trois"));
    core::EcritIni(QStringLiteral("Méthode 1"), QStringLiteral("Nom"), QString());
    EXPECT_EQ(LitMethode(0).sauvegarde, QStringLiteral("t1"));
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Nom"), QStringLiteral("Cinq"));
    // Cinq has no commands on this workstation: the result is empty, not the d1 still stored under
    // the same number.
    EXPECT_TRUE(LitMethode(0).sauvegarde.isEmpty());

    // A new method stored in section 1 keeps the commands of "Trois" elsewhere on this workstation.
    core::EcritIni(QStringLiteral("Méthode 0"), QStringLiteral("Nom"), QStringLiteral("Trois"));
    enregistre(commandes(QStringLiteral("Six"), QStringLiteral("s1"), QStringLiteral("s2")));
    EXPECT_EQ(lit(1, QStringLiteral("Nom")), QStringLiteral("Six"));
    EXPECT_EQ(LitMethode(1).sauvegarde, QStringLiteral("s1"));
    // Section 1 is where this workstation kept the commands of Trois. Had Six simply been written
    // over them, t1 would be lost.
    EXPECT_EQ(LitMethode(0).sauvegarde, QStringLiteral("t1"));
}

TEST_F(Methodes, LaDerniereSectionSeSignaleEtUnFichierPleinNeChangePas)
{
    // M0 to M97 fill sections 0 to 97 and leave only 98, the last one. The method that takes it is
    // stored normally, and dernier() reports that no section remains.
    for (int n = 0; n < 98; ++n)
        core::EcritIni(QStringLiteral("Méthode ") + QString::number(n), QStringLiteral("Nom"),
            QString(QStringLiteral("M") + QString::number(n)));
    const auto derniere = enregistre(dossier(QStringLiteral("Derniere"), QStringLiteral("E:\\")));
    EXPECT_EQ(derniere.section, 98);
    EXPECT_TRUE(derniere.dernier());
    // The whole file is compared, so a refused method may not leave even a partial section behind.
    const QByteArray avant = vztest::contenu(donnees() + QStringLiteral("/VUREZO.ini.TXT"));
    EXPECT_EQ(enregistre(dossier(QStringLiteral("Encore"), QStringLiteral("E:\\"))).resultat,
        Enregistrement::Complet);
    EXPECT_EQ(vztest::contenu(donnees() + QStringLiteral("/VUREZO.ini.TXT")), avant);
}

TEST_F(Methodes, LePlanningNAccepteQueLesNeufPremieresMethodesAuNomExact)
{
    // Ten methods, one more than the plan accepts: M9 exists in section 9 but cannot be planned.
    for (int n = 0; n < 10; ++n)
        core::EcritIni(QStringLiteral("Méthode ") + QString::number(n), QStringLiteral("Nom"),
            QString(QStringLiteral("M") + QString::number(n)));
    struct Cas
    {
        QStringList jours;
        int invalide;
    };
    // The result is the index of the first invalid day, from 0, or -1 when there is none. An empty
    // day is valid, and the list may have fewer than seven days: M0 then M9 gives 1. Case counts,
    // so "m1" is refused although M1 exists.
    const QList<Cas> cas {
        { QStringList(7), -1 },
        { { QStringLiteral("M0"), {}, {}, {}, {}, {}, QStringLiteral("M8") }, -1 },
        { { QStringLiteral("M0"), QStringLiteral("M9") }, 1 },
        { { {}, {}, QStringLiteral("m1") }, 2 },
        { { {}, {}, {}, {}, {}, {}, QStringLiteral("Inconnue") }, 6 },
    };
    for (const Cas& c : cas)
        EXPECT_EQ(JourInvalide(c.jours), c.invalide) << c.jours.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(NomsMethodes(MethodesPlanifiables).size(), 9);
}

TEST_F(Methodes, LePlanningSeLitVideEtSEcritDansLaPremiereLigne)
{
    QDir(donnees()).mkpath(QStringLiteral("SOC1"));
    core::base().DbDossier
        = dao::DBEngine().CreateDatabase(donnees() + QStringLiteral("/SOC1/VUREZO.mdb"));
    // The database has just been created and the test adds no table to it: the plan must then read
    // as seven empty days instead of failing.
    EXPECT_EQ(LitPlanning(), QStringList(7));
    EcritPlanning(QStringList(7));
    EXPECT_EQ(LitPlanning(), QStringList(7));
    QStringList jours(7);
    jours[0] = QStringLiteral("Hebdo");
    jours[6] = QStringLiteral("Dimanche");
    EcritPlanning(jours);
    EXPECT_EQ(LitPlanning(), jours);
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM SauveGarde"));
    // The plan was written twice, so a single row shows that the second writing replaced the first
    // instead of adding to it.
    EXPECT_EQ(vb::CInt(rs(0).Value()), 1);
    rs.Close();
    // The database is shared through core::base(), so it is closed and replaced by an empty one at
    // the end.
    core::base().DbDossier.Close();
    core::base().DbDossier = dao::Database();
}

TEST_F(Methodes, DeuxPostesQuiCreentDesMethodesEnMemeTempsLesGardentToutes)
{
    auto poste2 = autrePoste();
    auto poste3 = autrePoste();
    // ecrit sends the command without waiting for its answer, which lit reads further down. The
    // two other processes thus create their methods while the loop below creates the twenty of
    // this one.
    poste2->ecrit(QStringLiteral("methodes A 20"));
    poste3->ecrit(QStringLiteral("methodes B 20"));
    for (int i = 0; i < 20; ++i)
        enregistre(dossier(QStringLiteral("C") + QString::number(i), QStringLiteral("E:\\C") + QString::number(i)));
    // Both answers must have come before the sections are read, since until then a process may
    // still be writing.
    EXPECT_EQ(poste2->lit(), QStringLiteral("OK")) << poste2->erreurs().toStdString();
    EXPECT_EQ(poste3->lit(), QStringLiteral("OK")) << poste3->erreurs().toStdString();
    // Sixty methods in sections 0 to 59, each with its own folder.
    QSet<QString> noms;
    // Three times twenty methods must fill the sections without a hole. Each folder is derived
    // from the name, C7 going with E:\C7, so a section mixing the values of two methods would
    // show.
    for (int n = 0; n < 60; ++n) {
        const QString nom = lit(n, QStringLiteral("Nom"));
        noms.insert(nom);
        EXPECT_EQ(lit(n, QStringLiteral("Sauvegarde")), QStringLiteral("E:\\") + nom) << n;
    }
    // Sixty distinct values exclude a method stored twice or overwritten by another, but one of
    // them could still be an empty name, which the next line rules out.
    EXPECT_EQ(noms.size(), 60);
    EXPECT_FALSE(noms.contains(QString()));
}
