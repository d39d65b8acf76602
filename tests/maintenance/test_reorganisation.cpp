/*
 * Checks the reorganisation of a company's databases, from the report it writes up to whole runs
 * on real files. A run started by lance() backs up, repairs and compacts copies, then replaces the
 * originals at the end. m_services records the calls in order, can make a named step fail, and
 * lets a test act in the middle of a step through surEtape. Answers to the run's questions are
 * queued in m_script before lance(). Most run tests compare fichiers() before and after, byte for
 * byte, and look for excerpts in rapport(). Smaller tests cover the folder size and the list of
 * company folders.
 */
#include "maintenance/structurereorg.h"
#include "tests/maintenance/base_reorganisation.h"

#include <QRegularExpression>

using namespace maintenance;

TEST(JournalReorganisation, TitresCentres)
{
    // Up to 69 characters the result is 69 wide: 10 characters give 32 blanks + 10 + 27 blanks,
    // and an empty text gives 38 + 31. A text of 69 still gets 3 leading blanks, so its last 3
    // characters are cut and 66 remain. At 70 the text comes back whole, without blanks.
    const struct
    {
        int longueur;
        int avant;
        int apres;
        int gardes;
    } cas[] = { { 10, 32, 27, 10 }, { 69, 3, 0, 66 }, { 70, 0, 0, 70 }, { 0, 38, 31, 0 } };
    for (const auto& c : cas) {
        const QString texte(c.longueur, u'x');
        const QString centre = TexteCentre(texte);
        EXPECT_EQ(centre, QString(c.avant, u' ') + texte.left(c.gardes) + QString(c.apres, u' ')) << c.longueur;
    }
}

TEST(JournalReorganisation, CadresEtLignesDatees)
{
    QTemporaryDir dir;
    JournalReorganisation j;
    QStringList vues;
    j.surLigne = [&](const QString& l) { vues << l; };
    ASSERT_TRUE(j.Ouvre(dir.filePath(QStringLiteral("Analyse.txt"))));
    j.Titre(QStringLiteral("Analyse de bases de données"));
    j.SousTitre(QStringLiteral("Lecture"));
    j.Ecrit(QStringLiteral("Début"), true);
    j.Ferme();
    // Written after Ferme() on purpose: the line must reach neither the file nor surLigne, which
    // is why 9 lines are seen below.
    j.Ecrit(QStringLiteral("perdue"));
    const QByteArray octets = vztest::contenu(dir.filePath(QStringLiteral("Analyse.txt")));
    const QStringList lignes = QString::fromLatin1(octets).split(QStringLiteral("\r\n"));
    // Nine lines each ended by CR LF split into ten pieces, the last one empty. A missing final
    // line end or an extra line changes this count, and the indexes below rely on it.
    ASSERT_EQ(lignes.size(), 10) << octets.constData();
    EXPECT_EQ(lignes[0], QString(75, u'*'));
    EXPECT_TRUE(lignes[1].startsWith(QStringLiteral("** "))) << lignes[1].toStdString();
    // The literal is cut in two after \xe9 because a hexadecimal escape takes in the hexadecimal
    // digits that follow, and the "e" of "es" is one.
    EXPECT_TRUE(octets.contains("donn\xe9""es")) << "Windows-1252";
    EXPECT_EQ(lignes[3], QString());
    EXPECT_EQ(lignes[4], QString(75, u'-'));
    EXPECT_EQ(lignes[5].left(3), QStringLiteral("-- "));
    EXPECT_EQ(lignes[7], QString());
    // The second argument of Ecrit(), true here, puts a stamp of six digits, a colon and four
    // digits before the text. Only its shape is tested, since its value changes from run to run.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{6}:\\d{4} Début$")).match(QString::fromLatin1(lignes[8].toLatin1())).hasMatch()
        || QRegularExpression(QStringLiteral("^\\d{6}:\\d{4} D")).match(lignes[8]).hasMatch())
        << lignes[8].toStdString();
    EXPECT_EQ(lignes[9], QString());
    EXPECT_EQ(vues.size(), 9) << "a closed report writes nothing";
}

// A report already longer than 1,000,000 bytes is cut to its last 500,000 when it is used again,
// so the most recent lines survive and the file cannot grow without end.
TEST(JournalReorganisation, UnRapportTropLongGardeSaFin)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("Analyse.txt"));
    // One byte above the limit. The 'b' placed every 1000 bytes makes the content uneven, so a
    // tail cut a few bytes too early or too late no longer compares equal.
    QByteArray avant(1000001, 'a');
    for (int i = 0; i < avant.size(); i += 1000)
        avant[i] = 'b';
    vztest::ecrit(chemin, avant);
    JournalReorganisation j;
    QStringList vues;
    j.surLigne = [&](const QString& l) { vues << l; };
    j.Ouvre(chemin);
    j.Ecrit(QStringLiteral("nouvelle"));
    // The file is read while the report is still open, so Ecrit() must have put its line on disk
    // before it returns.
    EXPECT_EQ(vztest::contenu(chemin), avant.right(500000) + "nouvelle\r\n");
    // The listener gets the new line only, not the old text kept in the file.
    EXPECT_EQ(vues, QStringList { QStringLiteral("nouvelle") });
    j.Ecrit(QStringLiteral("suite"));
    // 10 is "nouvelle" with its line end and 7 is "suite" with its own. The file is now far below
    // the limit, so the second line must not cause another cut.
    EXPECT_EQ(vztest::contenu(chemin).size(), 500000 + 10 + 7) << "below the limit, lines are added";
}

class Reorganisation : public BaseReorganisation
{
};

TEST_F(Reorganisation, LesOptionsParDefautCompactentLesTroisBasesDuDossierSurDesCopies)
{
    // A successful run moves this state from 2 to 3, checked below; the failure tests start from
    // the same 2 and expect it unchanged.
    core::dossier().EtatDossier = 2;
    const QMap<QString, QByteArray> avant = fichiers();
    const ResultatReorganisation r = lance();
    EXPECT_FALSE(r.interrompu) << r.alertes.join(u'\n').toStdString();
    const QStringList etapes = m_services.appels.filter(QRegularExpression(QStringLiteral("^(sauvegarde|reparation|compactage|remplacement|structure)")));
    // The order matters: five backups come first, then each of the three databases is repaired and
    // compacted, and the replacements start only when the last compaction is done. A failure
    // before that point has therefore touched no original.
    EXPECT_EQ(etapes,
        (QStringList { QStringLiteral("sauvegarde 0"), QStringLiteral("sauvegarde 1"), QStringLiteral("sauvegarde 2"), QStringLiteral("sauvegarde 3"),
            QStringLiteral("sauvegarde 4"), QStringLiteral("reparation 0"), QStringLiteral("compactage 0"), QStringLiteral("reparation 1"),
            QStringLiteral("compactage 1"), QStringLiteral("reparation 2"), QStringLiteral("compactage 2"), QStringLiteral("remplacement 0"),
            QStringLiteral("remplacement 1"), QStringLiteral("remplacement 2") }));
    EXPECT_EQ(m_services.appels.first(), QStringLiteral("FermeBases"));
    EXPECT_TRUE(m_services.appels.contains(QStringLiteral("MiseAJourVersions")));
    EXPECT_TRUE(m_services.appels.contains(QStringLiteral("InitialiseDossier")));
    EXPECT_FALSE(m_services.appels.contains(QStringLiteral("ReveilleFax"))) << "the fax base is not reorganised by default";
    const QMap<QString, QByteArray> apres = fichiers();
    EXPECT_EQ(apres.keys(), avant.keys()) << "no copy left behind";
    // These two databases must come out of a default run byte for byte as they went in.
    EXPECT_EQ(apres.value(donnees(QStringLiteral("Fax.mdb"))), avant.value(donnees(QStringLiteral("Fax.mdb"))));
    EXPECT_EQ(apres.value(donnees(QStringLiteral("Cedex.mdb"))), avant.value(donnees(QStringLiteral("Cedex.mdb"))));
    EXPECT_EQ(core::dossier().EtatDossier, 3);
    EXPECT_TRUE(etatReorganisation().traite);
    EXPECT_FALSE(etatReorganisation().enCours);
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    EXPECT_EQ(vb::CLng(db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Ecritures")).fields()(0).Value()), 3);
    db.Close();
    const QString texte = rapport();
    // The excerpt stops before the accented letter, so the check does not depend on how rapport()
    // decodes the file.
    EXPECT_TRUE(texte.contains(QStringLiteral("Fin de l'analyse de bases de donn"))) << texte.toStdString();
}

// A step that fails leaves every real database as it was and no copy behind.
struct CasEchec
{
    // Step and number as m_services names them, such as "sauvegarde 2". It selects the step that
    // fails and also forms the test's name.
    const char* etape;
    int erreur;
    // Whether the run must report the failure as a lack of disk space, through placeInsuffisante.
    bool place;
    // Excerpt expected in the report. The cases use plain ASCII, so the conversions made in the
    // test do not change it.
    const char* ligne;
    friend void PrintTo(const CasEchec& c, std::ostream* os) { *os << c.etape << "_" << c.erreur; }
};

class ReorganisationEchec : public BaseReorganisation, public ::testing::WithParamInterface<CasEchec>
{
};

TEST_P(ReorganisationEchec, LaisseLesBasesOctetPourOctet)
{
    const CasEchec& cas = GetParam();
    m_services.etapeEchec = QString::fromLatin1(cas.etape);
    m_services.erreur = cas.erreur;
    core::dossier().EtatDossier = 2;
    const QMap<QString, QByteArray> avant = fichiers();
    const ResultatReorganisation r = lance();
    EXPECT_TRUE(r.interrompu);
    EXPECT_EQ(r.placeInsuffisante, cas.place);
    // Compares names as well as contents: a working copy left behind would fail here just like a
    // modified database.
    EXPECT_EQ(fichiers(), avant);
    EXPECT_EQ(core::dossier().EtatDossier, 2);
    EXPECT_FALSE(etatReorganisation().traite);
    const QString texte = rapport();
    EXPECT_TRUE(texte.contains(QString::fromUtf8(cas.ligne).toLatin1())) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Erreur %1").arg(cas.erreur)));
}

// The report line depends on the step as well as on the error: 3356 during a backup says the
// database is opened by another application, while during a compaction it says it is in use by
// one.
INSTANTIATE_TEST_SUITE_P(Etapes, ReorganisationEchec,
    ::testing::Values(CasEchec { "sauvegarde 2", 61, true, "Espace disque insuffisant pour sauvegarder" },
        CasEchec { "sauvegarde 1", 3356, false, "ouvert par une autre application" },
        CasEchec { "reparation 2", 3026, true, "Espace disque insuffisant !" },
        CasEchec { "compactage 2", 3356, false, "en cours d'utilisation par une autre application" },
        CasEchec { "compactage 1", 3049, false, "Base de donn" },
        CasEchec { "remplacement 0", 3026, true, "Espace disque insuffisant pour restaurer" }),
    [](const ::testing::TestParamInfo<CasEchec>& i) {
        // GoogleTest does not accept spaces in a parameter name, so "sauvegarde 2" with error 61
        // becomes "sauvegarde_2_61". Two cases with the same step and error would clash.
        return QString::fromLatin1(i.param.etape).replace(u' ', u'_').toStdString() + "_" + std::to_string(i.param.erreur);
    });

TEST_F(Reorganisation, UneBaseChangeeParUnAutreProgrammePendantLaReorganisationNEstPasRemplacee)
{
    // The other program writes during the last compaction, when the backups are already made. The
    // copies then lack its row, and putting them in place would lose it.
    m_services.surEtape = [&](const QString& etape) {
        if (etape != QLatin1String("remplacement 0") && etape != QLatin1String("compactage 2")) return;
        if (etape == QLatin1String("compactage 2")) {
            dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("PrmEdt.mdb")));
            db.Execute(QStringLiteral("INSERT INTO Param (Code, Valeur) VALUES ('X', 'autre poste')"));
            db.Close();
        }
    };
    const ResultatReorganisation r = lance();
    EXPECT_TRUE(r.interrompu);
    EXPECT_FALSE(m_services.appels.contains(QStringLiteral("remplacement 0"))) << "nothing replaced when one base changed";
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("PrmEdt.mdb")));
    // Two rows: the one there at the start and the one added during the run, which shows that the
    // newer original was kept.
    EXPECT_EQ(vb::CLng(db.OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM Param")).fields()(0).Value()), 2);
    db.Close();
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("SOC1"))).entryList({ QStringLiteral("*~VZR*") }, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(Reorganisation, LesRestesDUneReorganisationTueeSontEffaces)
{
    // One leftover is a full working copy, the other a partial one whose name starts with a dot.
    // QDir::Hidden is needed in the listing below, or the second could remain unseen.
    vztest::ecrit(societe(QStringLiteral("~VZRDB1-1.tmp")), "copie");
    vztest::ecrit(societe(QStringLiteral(".~VZRDB1-2.tmp.~42")), "partielle");
    lance();
    EXPECT_EQ(QDir(m_dir.filePath(QStringLiteral("SOC1"))).entryList({ QStringLiteral("*VZR*") }, QDir::Files | QDir::Hidden), QStringList());
}

TEST_F(Reorganisation, UnTexteTropLongEstCorrigeApresAccordEtLaReorganisationContinue)
{
    {
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        db.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = '%1' WHERE Numero = 2").arg(QString(60, u'z')));
        db.Close();
    }
    // Confirms the starting point: the engine did store 60 characters. Without this, a refused or
    // shortened update would let the rest of the test pass with nothing to correct.
    ASSERT_THROW(ControleLongueurs(societe(QStringLiteral("VUREZO.mdb"))), vb::Erreur);
    // The answers are used in the order they are queued: first the agreement to correct the text,
    // then the choice to go on.
    m_script.reponds(QStringLiteral("Oui"));
    m_script.reponds(QStringLiteral("Continuer"));
    const ResultatReorganisation r = lance();
    EXPECT_FALSE(r.interrompu) << r.alertes.join(u'\n').toStdString();
    const QString texte = rapport();
    EXPECT_TRUE(texte.contains(QStringLiteral("1 enregistrement d"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Tentative de r")));
    dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
    // The correction keeps the first 50 characters, the size of the field, and drops the other 10.
    EXPECT_EQ(vb::CStr(db.OpenRecordset(QStringLiteral("SELECT Libelle FROM Ecritures WHERE Numero = 2")).fields()(0).Value()), QString(50, u'z'));
    db.Close();
}

TEST_F(Reorganisation, LesErreursDuContexteRouvrentLeDossierSansRienChanger)
{
    maintenance::OptionsReorganisation options;
    // The structure steps do not appear in a default run, so the failure set on "structure 2"
    // needs the extended options.
    options.etendu = true;
    for (const int erreur : { 5, 13, 3356 }) {
        m_services.etapeEchec = QStringLiteral("structure 2");
        m_services.erreur = erreur;
        // Calls are cleared at each turn so that the reopening checked below belongs to this
        // error. The message boxes add up instead, hence the count taken before the run.
        m_services.appels.clear();
        const QMap<QString, QByteArray> avant = fichiers();
        const int boites = m_script.boites().size();
        const ResultatReorganisation r = lance(options);
        EXPECT_TRUE(r.interrompu) << erreur;
        EXPECT_TRUE(r.contexte) << erreur;
        EXPECT_EQ(fichiers(), avant) << erreur;
        ASSERT_EQ(m_script.boites().size(), boites + 1) << erreur;
        EXPECT_TRUE(
            m_script.boites().last().texte.contains(QStringLiteral("La réorganisation ne peut s'effectuer")))
            << m_script.boites().last().texte.toStdString();
        EXPECT_EQ(m_script.boites().last().titre, QStringLiteral("Réorganisation"));
        EXPECT_TRUE(m_services.appels.contains(QStringLiteral("RouvreBases")));
        EXPECT_TRUE(m_services.appels.contains(QStringLiteral("ReveilleFax")));
        EXPECT_TRUE(rapport().contains(QStringLiteral("#ERR# Erreur %1 : Erreur non d").arg(erreur)))
            << erreur;
        EXPECT_FALSE(etatReorganisation().enCours);
    }
}

TEST_F(Reorganisation, UneErreur3163HorsCompactageVerifieLesLignesPuisReprendLEtape)
{
    maintenance::OptionsReorganisation options;
    options.etendu = true;
    int fois = 0;
    // The first time, the working copy of the main database gets a text too long for its field.
    m_services.surEtape = [&](const QString& etape) {
        // The step name is tested first, so fois counts only the passes through "structure 2": the
        // first one damages the copy and raises the error, the second returns at once and lets the
        // step succeed.
        if (etape != QLatin1String("structure 2") || fois++ > 0) return;
        const QDir d(m_dir.filePath(QStringLiteral("SOC1")));
        for (const QString& nom : d.entryList({ QStringLiteral("*VZR*") }, QDir::Files | QDir::Hidden)) {
            // The pattern also finds the working copies of the other databases, where this update
            // fails; the loop must carry on to reach the right one.
            try {
                dao::Database db = dao::DBEngine().OpenDatabase(d.filePath(nom));
                db.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = '%1' WHERE Numero = 2")
                               .arg(QString(60, u'z')));
                db.Close();
            } catch (const vb::Erreur&) {
                // not the main database's copy
            }
        }
        // Raised outside the try block, so that it leaves the callback and reaches the run as an
        // error of the step itself.
        vb::leveErreur(3163);
    };
    m_script.reponds(QStringLiteral("Oui"));
    m_script.reponds(QStringLiteral("Continuer"));
    const ResultatReorganisation r = lance(options);
    EXPECT_FALSE(r.interrompu) << r.alertes.join(u'\n').toStdString();
    EXPECT_FALSE(r.contexte);
    EXPECT_EQ(fois, 2) << "the step runs again";
    const QString texte = rapport();
    EXPECT_TRUE(texte.contains(QStringLiteral("#ERR# Erreur 3163 : tentative de r"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QStringLiteral("Tentative de r")));
    EXPECT_TRUE(texte.contains(QStringLiteral("Fin de l'analyse de bases de donn")));
}

TEST_F(Reorganisation, UnTexteTropLongRefuseInterromptSansRienChanger)
{
    {
        dao::Database db = dao::DBEngine().OpenDatabase(societe(QStringLiteral("VUREZO.mdb")));
        db.Execute(QStringLiteral("UPDATE Ecritures SET Libelle = '%1' WHERE Numero = 2").arg(QString(60, u'z')));
        db.Close();
    }
    // Taken after the long text is stored, so the comparison also proves that a refused correction
    // leaves that text at its 60 characters.
    const QMap<QString, QByteArray> avant = fichiers();
    m_script.reponds(QStringLiteral("Non"));
    const ResultatReorganisation r = lance();
    EXPECT_TRUE(r.interrompu);
    EXPECT_EQ(r.derniereErreur, 3163);
    EXPECT_EQ(fichiers(), avant);
}

TEST_F(Reorganisation, TailleDuDossier)
{
    // 5,242,880 bytes are exactly 5120 Ko and still shown in Ko; one Ko more switches to Mo. Ko
    // are cut down, 1023 bytes giving 0, whereas Mo are rounded: 7,864,320 bytes are 7.5 Mo and
    // give 8.
    const struct
    {
        qint64 octets;
        const char* taille;
        const char* unite;
    } cas[] = { { 5242880, "5120", "Ko" }, { 5243904, "5", "Mo" }, { 1023, "0", "Ko" }, { 7864320, "8", "Mo" } };
    QDir(m_dir.path()).mkpath(QStringLiteral("T/sous"));
    // A large file in a subfolder, which must not count: with its 9,000,000 bytes no case would
    // give the expected size.
    vztest::ecrit(m_dir.filePath(QStringLiteral("T/sous/grand")), QByteArray(9000000, 'x'));
    for (const auto& c : cas) {
        vztest::ecrit(m_dir.filePath(QStringLiteral("T/a")), QByteArray(c.octets, 'x'));
        QString unite;
        EXPECT_EQ(GetTailleDossier(unite, QStringLiteral("T")), QString::fromLatin1(c.taille)) << c.octets;
        EXPECT_EQ(unite, QString::fromLatin1(c.unite));
    }
}

TEST_F(Reorganisation, LesDossiersDeSocieteOntUnSteDatNonVide)
{
    // Only the first two qualify. "S.3" has a valid file but a dot in its name, "VIDE" has an
    // empty first line although text follows, and "SANS" has no Ste.Dat.
    const struct
    {
        const char* dossier;
        const char* steDat;
    } cas[] = { { "SOC1", "Société\r\n" }, { "SOC2", "Autre\r\nStructure : 1.0.0\r\n" }, { "S.3", "Point\r\n" }, { "VIDE", "\r\nx\r\n" },
        { "SANS", nullptr } };
    for (const auto& c : cas) {
        QDir(m_dir.path()).mkpath(QString::fromLatin1(c.dossier));
        if (c.steDat) vztest::ecrit(m_dir.filePath(QString::fromLatin1(c.dossier) + QStringLiteral("/Ste.Dat")), c.steDat);
    }
    QStringList codes = ListeDossiersSociete(core::programme().RepDonnees);
    // Sorted because the test sets no rule on the order in which folders are found.
    codes.sort();
    EXPECT_EQ(codes, (QStringList { QStringLiteral("SOC1"), QStringLiteral("SOC2") }));
}

TEST_F(Reorganisation, UneBaseDuDossierQueLeMoteurRefuseInterromptSansRienRemplacer)
{
    // The second content is the opening text of an SQLite file with nothing after it: recognising
    // the start of the file is not enough to accept it as a database.
    for (const char* contenu : { "ceci n'est pas une base", "SQLite format 3" }) {
        vztest::ecrit(societe(QStringLiteral("Date.mdb")), QByteArray(contenu));
        // Taken after the bad file is written, so that file too must be left as it is.
        const QMap<QString, QByteArray> avant = fichiers();
        m_script.vide();
        const ResultatReorganisation r = lance();
        EXPECT_TRUE(r.interrompu) << contenu;
        EXPECT_EQ(fichiers(), avant) << contenu;
        EXPECT_TRUE(rapport().contains(QStringLiteral("#ERR# Base de donn"))) << contenu;
    }
}
