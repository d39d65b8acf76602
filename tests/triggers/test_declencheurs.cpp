// The trigger engine: trigger files read, conditions, actions found and run, the messages, the
// persistent variables through the host, and the start-up evaluation over packages built here.

#include "core/ecranscript.h"
#include "core/etat.h"
#include "core/journal.h"
#include "core/processus.h"
#include "dialogs/saisie.h"
#include "platform/res/qorres.h"
#include "platform/win/chemins.h"
#include "platform/win/machine.h"
#include "session/ressource.h"
#include "triggers/declencheurs.h"
#include "tests/triggers/fichiers_test.h"
#include "triggers/hote.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace declencheurs::test {
namespace {

// Runs the trigger engine in process, through its free functions and the shared state behind
// etatDeclencheurs(). The tests follow the path of a trigger: its file is read, its condition
// leaves a result in ResultatCondition, an action is found by reference and run, and the
// persistent variables are kept in memory or written to the data folder. Later tests take the
// whole path at once, over a package built in the temporary folder or a list of files. The fixture
// gives each test its own process state, data folder and scripted screen. Failures are read from
// ErreurCourante(), which is why some steps clear it first.
const QChar CR = QChar(13);

class Declencheurs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tmp.isValid());
        QDir(tmp.path()).mkpath(QStringLiteral("donnees"));
        // The closing backslash belongs to the value, since file names are appended to this folder
        // without adding a separator.
        core::programme().RepDonnees = win::cheminWindows(tmp.path() + u"/donnees") + u'\\';
        core::OuvreJournalLocal(tmp.path() + u"/donnees/STE.JNL");
    }
    void TearDown() override { core::FermeJournal(); }

    QString ecrit(const QString& nom, const QByteArray& octets) { return EcritFichierTest(tmp.path(), nom, octets); }
    // A trigger file: its id, condition and actions ("label=script" or a script).
    static QByteArray declencheur(const QString& id, const QString& condition, const QStringList& actions)
    {
        // CDATA lets a condition carry quotes, line breaks and comparison signs as they are,
        // provided it does not contain the closing mark of CDATA. Both values go through a single
        // arg call, so a percent mark inside the condition is not taken for a placeholder.
        QString x = QStringLiteral("<Declencheur id=\"%1\"><Condition><![CDATA[%2]]></Condition>").arg(id, condition);
        for (const QString& a : actions) {
            // A label needs the leading @, so "x = 1" stays a script despite its equals sign. Only
            // the first equals sign splits: "@fin=PropSet ..." gives the label fin, and "@=PropSet
            // ..." gives an empty label, the sign then being at position 1.
            const qsizetype egal = a.indexOf(u'=');
            if (a.startsWith(u'@') && egal > 0) x += QStringLiteral("<Action label=\"%1\"><![CDATA[%2]]></Action>").arg(a.mid(1, egal - 1), a.mid(egal + 1));
            else x += QStringLiteral("<Action><![CDATA[%1]]></Action>").arg(a);
        }
        return (x + QStringLiteral("</Declencheur>")).toUtf8();
    }
    QByteArray fichierVariables() const
    {
        QFile f(FichierVariables());
        // The marker tells a file that was never written from one that is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<absent>");
    }
    QString journal() const
    {
        QFile f(tmp.path() + u"/donnees/STE.JNL");
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }
    // A package holding these files, opened.
    void paquet(const QList<std::pair<QString, QByteArray>>& fichiers)
    {
        // The files go into the source folder and from there into the package, not into the
        // trigger folder, so a start-up evaluation has to extract them before it can run them.
        for (const auto& [nom, octets] : fichiers)
            ecrit(u"source/" + nom, octets);
        QStringList erreurs;
        ASSERT_TRUE(qorres::construitPaquet(tmp.path() + u"/source", tmp.path() + u"/config.ars", erreurs)) << erreurs.join(u'\n').toStdString();
        ASSERT_TRUE(session::InitRessource(tmp.path() + u"/config.ars"));
    }

    // Declared first, so it is built before the screen and the folder and destroyed after them.
    core::Processus processus { core::Processus::Plateforme::Neuve };
    core::EcranScript ecran;
    QTemporaryDir tmp;
};

TEST_F(Declencheurs, LeResultatDeLaConditionSeLitCommeLeDitLaRegle)
{
    // Each row pairs a condition with its verdict, followed by a colon and the message when an
    // error is raised; a row without a colon therefore also requires that there be no error. Among
    // texts, "Non" counts as true, unlike faux, false, "0" and the empty text. Numbers behave as
    // if rounded: 0.3 is false and 0.7 true. 100000, beyond the 32767 of a VBScript Integer, is
    // false without an error, whereas Null and a result never assigned are errors.
    const std::pair<const char*, const char*> cas[] = {
        { "ResultatCondition = True", "Vrai" },
        { "ResultatCondition = (1 + 1 = 2)", "Vrai" },
        { "ResultatCondition = \"faux\"", "Faux" },
        { "ResultatCondition = \"FALSE\"", "Faux" },
        { "ResultatCondition = \"False\"", "Faux" },
        { "ResultatCondition = \"0\"", "Faux" },
        { "ResultatCondition = \"\"", "Faux" },
        { "ResultatCondition = \"Non\"", "Vrai" },
        { "ResultatCondition = 0.0", "Faux" },
        { "ResultatCondition = 0.3", "Faux" },
        { "ResultatCondition = 0.7", "Vrai" },
        { "ResultatCondition = \"2\"", "Vrai" },
        { "ResultatCondition = 100000", "Faux" },
        { "ResultatCondition = Null", "Faux:Le résultat de la condition doit être stockée dans la variable ResultatCondition" },
        { "x = 1", "Faux:Le résultat de la condition doit être stockée dans la variable ResultatCondition" },
        { "", "Faux:Le déclencheur ne contient aucune condition" },
    };
    for (const auto& [condition, attendu] : cas) {
        DefinitDeclencheur(QStringLiteral("T"), QString::fromUtf8(condition), QStringLiteral("x = 1"));
        const bool r = TesteCondition();
        QString obtenu = r ? QStringLiteral("Vrai") : QStringLiteral("Faux");
        if (ErreurCourante().presente()) {
            EXPECT_EQ(ErreurCourante().numero, ErrDeclencheur);
            obtenu += u':' + ErreurCourante().description;
        }
        EXPECT_EQ(obtenu.toStdString(), attendu) << condition;
    }
}

TEST_F(Declencheurs, LesFichiersDeDeclencheurSontLusOuRefusesAvecLeurMessage)
{
    const std::pair<QByteArray, QString> cas[] = {
        { declencheur(QStringLiteral("T1"), QStringLiteral("ResultatCondition = True"), { QStringLiteral("x = 1") }), QString() },
        { "<D><Condition>c</Condition><Action>a</Action></D>", QStringLiteral("Le déclencheur ne posséde pas d'identifiant") },
        { "<D id=\"\"><Action>a</Action></D>", QStringLiteral("Le déclencheur ne posséde pas d'identifiant") },
        { "<D id=\"x\"><Condition>c</Condition></D>", QStringLiteral("Le déclencheur ne posséde pas d'action") },
        { "<D id=\"x\"><Action/><Action>b</Action></D>", QStringLiteral("Le déclencheur ne posséde pas d'action") },
        { "<D id=\"x\">\n<Action>a</Action>\n</X>", QStringLiteral("Erreur de chargement document XML (fichier ligne 3) ") + CR },
        { "<D id=\"x\"><Action>" + QByteArray(1100000, 'a') + "</Action></D>", QStringLiteral("Erreur de chargement document XML (fichier ligne 0) ") + CR },
    };
    etatDeclencheurs().Actions = QStringList();
    etatDeclencheurs().Libelles = QStringList();
    for (const auto& [octets, attendu] : cas) {
        ViderActions();
        const QString chemin = ecrit(QStringLiteral("dcl_t.xml"), octets);
        const bool lu = ChargeDeclencheur(chemin);
        EXPECT_EQ(lu, attendu.isEmpty()) << attendu.toStdString();
        // Only the start is compared, because more text may follow the carriage return. For the
        // row that loads, the empty expectation matches whatever is there, so the check above is
        // the one that judges it.
        EXPECT_TRUE(ErreurCourante().description.startsWith(attendu)) << ErreurCourante().description.toStdString();
        // The path is kept for a refused file too, not only for one that was loaded.
        EXPECT_EQ(FichierDeclencheur(), chemin);
    }
    ViderActions();
    ChargeDeclencheur(ecrit(QStringLiteral("dcl_t.xml"), declencheur(QStringLiteral("T1"), QStringLiteral("c"), { QStringLiteral("a") })));
    EXPECT_EQ(IdDeclencheur(), QStringLiteral("T1"));
    EXPECT_EQ(etatDeclencheurs().Condition, QStringLiteral("c"));
}

TEST_F(Declencheurs, UneActionSeTrouveParSaPositionOuSonLibelle)
{
    etatDeclencheurs().Actions = QStringList();
    etatDeclencheurs().Libelles = QStringList();
    ChargeDeclencheur(ecrit(QStringLiteral("dcl_a.xml"),
        declencheur(QStringLiteral("T"), QStringLiteral("c"),
            { QStringLiteral("Ctx.Push : PropSet \"quoi\", \"un\""), QStringLiteral("@fin=PropSet \"quoi\", \"deux\""),
                QStringLiteral("@fin=PropSet \"quoi\", \"trois\""), QStringLiteral("@=PropSet \"quoi\", \"quatre\"") })));
    // The script holds four actions: one without label, two labelled fin, one with an empty label.
    // "fin" therefore reaches the first of the two, and "Fin" finds nothing because case counts.
    // Positions start at 1, and "0" or "5" run nothing and raise no error.
    const std::pair<const char*, const char*> cas[] = {
        { "1", "un" }, { "2", "deux" }, { "fin", "deux" }, { "4", "quatre" }, { "5", "" }, { "Fin", "" }, { "0", "" }, { "", "un" }, // an empty reference: the first action without label
    };
    for (const auto& [reference, attendu] : cas) {
        // Forgets what the previous row set; otherwise a reference that finds no action would read
        // back the earlier value instead of an empty text.
        etatDeclencheurs().Variables.reset();
        DeclencheEvenement(QString::fromLatin1(reference));
        EXPECT_FALSE(ErreurCourante().presente()) << reference;
        EXPECT_EQ(vb::CStr(LitVariablePersistante(vb::Variant(QStringLiteral("QUOI")))).toStdString(), attendu)
            << reference << " " << ErreurCourante().description.toStdString();
    }
}

TEST_F(Declencheurs, UneErreurDeScriptNommeSaLigneEtSonTexte)
{
    // The loop fails on its second turn, when i is 2 and i - 2 is 0. The division is on the third
    // line of the script, the number the message must give, and the line is quoted with its
    // leading spaces.
    DefinitDeclencheur(QStringLiteral("T"), QStringLiteral("ResultatCondition = True"),
        QStringLiteral("Dim i\nFor i = 1 To 3\n  x = 1 / (i - 2)\nNext"));
    ASSERT_TRUE(TesteCondition());
    DeclencheEvenement(QStringLiteral("1"));
    EXPECT_EQ(ErreurCourante().numero, ErrDeclencheur);
    EXPECT_TRUE(ErreurCourante().description.startsWith(QStringLiteral("Erreur VBScript , Ligne 3 : ") + CR + QStringLiteral("Division par zéro")))
        << ErreurCourante().description.toStdString();
    EXPECT_TRUE(ErreurCourante().description.endsWith(QStringLiteral(" (  x = 1 / (i - 2)) "))) << ErreurCourante().description.toStdString();
    // the context scope of the action was popped all the same
    EXPECT_EQ(HoteScript()->Ctx().Count(), 0);
    // Clears the division error, so that the description read next can only come from the
    // evaluation.
    EffaceErreur();
    EXPECT_TRUE(vb::CStr(EvalueExpression(QStringLiteral("1 +")).v).isEmpty());
    EXPECT_TRUE(ErreurCourante().description.startsWith(QStringLiteral("Erreur d'évaluation VBScript : ") + CR));
    EffaceErreur();
    // The script's variables survive its failure: i still holds 2, the turn on which the loop
    // stopped.
    EXPECT_EQ(vb::CStr(EvalueExpression(QStringLiteral("i")).v), QStringLiteral("2"));
}

TEST_F(Declencheurs, LesVariablesPersistantesPassentParLHote)
{
    // Persistent variables are filed under a trigger's id. No trigger is loaded in this test, so
    // the id is set by hand.
    etatDeclencheurs().IdCourant = QStringLiteral("T1");
    // The rows depend on each other and must keep their order: the first creates abc, the second
    // finds it, and the seventh removes it. Names ignore case, must not start with a digit or an
    // accented letter, and an empty one has its own message. In the last row Ctx.Count is 2 after
    // a single Push, since a scope is already open while a script runs.
    const std::pair<const char*, const char*> cas[] = {
        { "PropSet \"abc\", 12\nr = PropGet(\"ABC\") & \"/\" & TypeName(PropGet(\"abc\"))", "12/Integer" },
        { "r = PropExists(\"abc\") & \"/\" & PropExists(\"autre\")", "Vrai/Faux" },
        { "PropSet \"1A\", 1", "Nom de variable persistente incorrecte : '1A'" },
        { "PropSet \"É\", 1", "Nom de variable persistente incorrecte : 'É'" },
        { "PropSet \"\", 1", "Nom de variable persistente incorrecte : le nom ne peut pas être vide !" },
        { "PropSet \"long\", String(70000, \"x\")", "65535" },
        { "PropRemove \"abc\"\nr = PropExists(\"abc\")", "Faux" },
        { "Ctx.Push\nCtx.SetVar \"a\", 5\nr = Ctx.GetVar(\"a\") & \"/\" & Ctx.Count & \"/\" & NbOpen\nCtx.Pop", "5/2/1" },
    };
    for (const auto& [script, attendu] : cas) {
        EffaceErreur();
        QString obtenu;
        // The result is read only when the script succeeded. After a failure r could still hold
        // the value of an earlier row, so the error text is compared instead.
        if (ExecuteScript(QString::fromUtf8(script))) obtenu = vb::CStr(EvalueExpression(QStringLiteral("r")).v);
        else obtenu = ErreurCourante().description;
        EXPECT_TRUE(obtenu.contains(QString::fromUtf8(attendu))) << script << " -> " << obtenu.toStdString();
    }
}

TEST_F(Declencheurs, MsgBoxEtInputBoxPassentParLEcran)
{
    // The answer is prepared before the script runs, because MsgBox waits for it inside the call.
    // It is given without the & that marks the shortcut letter in the button's caption.
    ecran.reponds(QStringLiteral("Non"));
    // In VBScript 4 asks for Yes and No buttons and 32 for the question icon; the answer No comes
    // back as 7.
    ASSERT_TRUE(ExecuteScript(QStringLiteral("r = MsgBox(\"Continuer ?@\", 4 + 32, \"Titre\")")));
    EXPECT_EQ(vb::CStr(EvalueExpression(QStringLiteral("r")).v), QStringLiteral("7"));
    ASSERT_EQ(ecran.boites().size(), 1);
    EXPECT_EQ(ecran.boites().at(0).texte, QStringLiteral("Continuer ?@"));
    EXPECT_EQ(ecran.boites().at(0).titre, QStringLiteral("Titre"));
    EXPECT_EQ(ecran.boites().at(0).boutons, QStringList({ QStringLiteral("&Oui"), QStringLiteral("&Non") }));
    // Stands in for the user: the default "Jean" is already in the field when the box opens, so
    // adding to it gives "Jean tapé", and valide marks the entry as accepted.
    ecran.quandOuverture(QStringLiteral("frmInput"), [](core::LogiqueFenetre& l, core::ModeOuverture) {
        auto& d = dynamic_cast<dialogs::DemandeSaisie&>(l);
        d.texte = d.texte + QStringLiteral(" tapé");
        d.valide = true;
        return true;
    });
    ASSERT_TRUE(ExecuteScript(QStringLiteral("r = InputBox(\"Nom\", , \"Jean\")")));
    EXPECT_EQ(vb::CStr(EvalueExpression(QStringLiteral("r")).v), QStringLiteral("Jean tapé"));
}

// ---------------------------------------------------------------- start-up evaluation

QByteArray manifeste(const QStringList& noms)
{
    // Names are listed in the order received and written without escaping, so they must not
    // contain XML special characters.
    QByteArray x = "<declencheurs><groupe>";
    for (const QString& n : noms)
        x += "<Resource name=\"" + n.toUtf8() + "\"/>";
    return x + "</groupe></declencheurs>";
}

TEST_F(Declencheurs, SansManifesteRienNeSExecuteEtRienNEstEcrit)
{
    paquet({ { QStringLiteral("dcl_a.xml"), declencheur(QStringLiteral("A"), QStringLiteral("ResultatCondition = True"), { QStringLiteral("PropSet \"vu\", 1") }) } });
    ChargeDeclencheurs();
    EXPECT_EQ(fichierVariables(), QByteArray("<absent>"));
    EXPECT_TRUE(ecran.boites().isEmpty());
    // The opening is counted even though nothing ran, while the variables were not even loaded.
    EXPECT_EQ(etatDeclencheurs().NbOuvertures, 1);
    EXPECT_FALSE(etatDeclencheurs().Variables.has_value());
}

TEST_F(Declencheurs, LEvaluationDeDemarrageLanceLesFichiersDuDossierDesDeclencheurs)
{
    // Only the names in the manifest are to be extracted, so dcl_hors.xml is in the package but
    // must not run. The condition of dcl_a.xml sets x to 5 and its action stores IsEmpty(x), which
    // shows whether a condition's variables reach the action.
    paquet({
        { QStringLiteral("declencheurs.xml"), manifeste({ QStringLiteral("dcl_b.xml"), QStringLiteral("dcl_a.xml"), QStringLiteral("dcl_c.xml"), QStringLiteral("dcl_d.xml") }) },
        // a and c share their id; c's action fails on its line 2 and d still runs
        { QStringLiteral("dcl_a.xml"),
            declencheur(QStringLiteral("T"), QStringLiteral("x = 5 : ResultatCondition = True"),
                { QStringLiteral("PropSet \"ordre\", PropGet(\"ordre\") & \"a\"\nPropSet \"vuX\", IsEmpty(x)") }) },
        { QStringLiteral("dcl_b.xml"), declencheur(QStringLiteral("B"), QStringLiteral("ResultatCondition = \"faux\""), { QStringLiteral("PropSet \"vu\", 1") }) },
        { QStringLiteral("dcl_c.xml"),
            declencheur(QStringLiteral("T"), QStringLiteral("ResultatCondition = 1"), { QStringLiteral("PropSet \"ordre\", PropGet(\"ordre\") & \"c\"\nx = 1 / 0") }) },
        { QStringLiteral("dcl_d.xml"), declencheur(QStringLiteral("D"), QStringLiteral("ResultatCondition = True"), { QStringLiteral("PropSet \"n\", NbOpen") }) },
        { QStringLiteral("dcl_hors.xml"), declencheur(QStringLiteral("H"), QStringLiteral("ResultatCondition = True"), { QStringLiteral("PropSet \"vu\", 1") }) },
    });
    ChargeDeclencheurs();
    // The two files with id T share one set of variables, so ORDRE collects "a" then "c"; the
    // value set before the division by zero is kept. VUX is 1, true, because the action did not
    // see the condition's x. Nothing is written for B, whose condition is false.
    EXPECT_EQ(fichierVariables(),
        QByteArray("<DclVariables><Dcl id=\"T\"><Var name=\"ORDRE\" type=\"str\" value=\"ac\"/><Var name=\"VUX\" type=\"bool\" value=\"1\"/></Dcl>"
                   "<Dcl id=\"D\"><Var name=\"N\" type=\"int\" value=\"1\"/></Dcl></DclVariables>"));
    // The failing action of dcl_c.xml must not put a message box in front of the user at start-up.
    EXPECT_TRUE(ecran.boites().isEmpty());

    // A file of the trigger folder that the manifest did not name is evaluated too; the variables are
    // read back from the file, and the manifest is not extracted again.
    const QString dossier = win::cheminLinux(DossierDeclencheurs());
    EXPECT_TRUE(QFileInfo::exists(dossier + u"/dcl_hors.xml") == false);
    QFile::copy(tmp.path() + u"/source/dcl_hors.xml", dossier + u"/dcl_0.xml");
    // With this file gone only dcl_a.xml adds to ORDRE, which goes from "ac" to "aca". Had the
    // manifest been extracted again, the file would be back and the value would end in another
    // "c".
    QFile::remove(dossier + u"/dcl_c.xml");
    ChargeDeclencheurs();
    // N becomes 2 because NbOpen counts this second opening, and the new id H is added after those
    // already in the file.
    EXPECT_EQ(fichierVariables(),
        QByteArray("<DclVariables><Dcl id=\"T\"><Var name=\"ORDRE\" type=\"str\" value=\"aca\"/><Var "
                   "name=\"VUX\" type=\"bool\" value=\"1\"/></Dcl>"
                   "<Dcl id=\"D\"><Var name=\"N\" type=\"int\" value=\"2\"/></Dcl>"
                   "<Dcl id=\"H\"><Var name=\"VU\" type=\"int\" value=\"1\"/></Dcl></DclVariables>"));
}

// A file the manifest names that the package lacks: the others of the folder are evaluated still.
TEST_F(Declencheurs, UneExtractionEchoueeNEmpechePasLesAutresFichiers)
{
    // The missing file is named first, so dcl_a.xml is reached only if the failed extraction does
    // not end the loop over the manifest.
    paquet({
        { QStringLiteral("declencheurs.xml"),
            manifeste({ QStringLiteral("dcl_absent.xml"), QStringLiteral("dcl_a.xml") }) },
        { QStringLiteral("dcl_a.xml"),
            declencheur(QStringLiteral("A"), QStringLiteral("ResultatCondition = True"),
                { QStringLiteral("PropSet \"vu\", 1") }) },
    });
    const QString dossier = win::cheminLinux(DossierDeclencheurs());
    // Written after the package was built and outside its source folder, so this trigger can only
    // be found by looking through the trigger folder.
    ecrit(QStringLiteral("dcl_b.xml"),
        declencheur(QStringLiteral("B"), QStringLiteral("ResultatCondition = True"),
            { QStringLiteral("PropSet \"vu\", 2") }));
    ASSERT_TRUE(QFile::copy(tmp.path() + u"/dcl_b.xml", dossier + u"/dcl_b.xml"));
    ChargeDeclencheurs();
    EXPECT_EQ(fichierVariables(),
        QByteArray("<DclVariables><Dcl id=\"A\"><Var name=\"VU\" type=\"int\" value=\"1\"/></Dcl>"
                   "<Dcl id=\"B\"><Var name=\"VU\" type=\"int\" value=\"2\"/></Dcl></DclVariables>"));
}

TEST_F(Declencheurs, LeFichierDesVariablesNEstEcritQueSiQuelqueChoseAChange)
{
    const QString vars = FichierVariables();
    const QByteArray initial = "<DclVariables><Dcl id=\"T\"><Var name=\"A\" type=\"int\" value=\"1\"/></Dcl>"
                               "<Dcl id=\"U\"><Var name=\"B\" type=\"int\" value=\"2\"/></Dcl></DclVariables>";
    // Each call puts back both the variables file and the trigger before evaluating, so the cases
    // do not build on one another; only the journal carries over.
    const auto evalue = [&](const QString& action, const QByteArray& avant) {
        ecrit(QStringLiteral("donnees/dclvars.dat"), avant);
        const QString dcl = ecrit(QStringLiteral("dcl_t.xml"), declencheur(QStringLiteral("T"), QStringLiteral("ResultatCondition = True"), { action }));
        EvalueDeclencheurs({ dcl });
        return fichierVariables();
    };
    EXPECT_EQ(evalue(QStringLiteral("PropRemove \"absent\""), initial), initial);
    // PropClear touches only the current trigger: T loses its last variable and its element
    // disappears, while U stays as it was.
    EXPECT_EQ(evalue(QStringLiteral("PropClear"), initial),
        QByteArray("<DclVariables><Dcl id=\"U\"><Var name=\"B\" type=\"int\" value=\"2\"/></Dcl></DclVariables>"));
    // The stored type follows the new value: A passes from int to dbl when 1.5 replaces 1.
    EXPECT_EQ(evalue(QStringLiteral("PropSet \"A\", 1.5"), initial),
        QByteArray("<DclVariables><Dcl id=\"T\"><Var name=\"A\" type=\"dbl\" value=\"1.5\"/></Dcl>"
                   "<Dcl id=\"U\"><Var name=\"B\" type=\"int\" value=\"2\"/></Dcl></DclVariables>"));
    EXPECT_EQ(evalue(QStringLiteral("PropSet \"when\", DateSerial(2008, 1, 31) + TimeSerial(9, 30, 0)"), "<DclVariables/>"),
        QByteArray("<DclVariables><Dcl id=\"T\"><Var name=\"WHEN\" type=\"date\" value=\"31/01/2008 09:30:00\"/></Dcl></DclVariables>"));
    // Checked before the damaged files are tried, so that the count made below starts from zero.
    EXPECT_FALSE(journal().contains(QStringLiteral("dclvars")));

    // A file read in part is not written over, and the journal says so once.
    const QByteArray partiel = "<DclVariables><Dcl id=\"T\"><Var name=\"A\" type=\"int\"/></Dcl>"
                               "<Dcl id=\"U\"><Var name=\"B\" type=\"int\" value=\"2\"/></Dcl></DclVariables>";
    // The variable A has no value attribute, so the file cannot be read in full. Writing it back
    // would lose what was not understood, hence the bytes must stay the same, and two PropSet
    // calls must still leave a single journal line.
    EXPECT_EQ(evalue(QStringLiteral("PropSet \"x\", 1 : PropSet \"y\", 2"), partiel), partiel);
    EXPECT_EQ(journal().count(QStringLiteral("dclvars.dat")), 1) << journal().toStdString();
    EXPECT_EQ(evalue(QStringLiteral("PropSet \"x\", 1"), "pas du XML"), QByteArray("pas du XML"));
    (void)vars;
}

TEST_F(Declencheurs, EnModeConsoleLesVariablesRestentEnMemoire)
{
    ecrit(QStringLiteral("donnees/dclvars.dat"), "<DclVariables/>");
    // Console mode is entered before anything is loaded, so the variables set from here on belong
    // to it and never reach the file.
    DefinitConsole(true);
    const QString dcl = ecrit(QStringLiteral("dcl_t.xml"),
        declencheur(QStringLiteral("T"), QStringLiteral("x = 5 : PropSet \"cond\", 1 : ResultatCondition = True"),
            { QStringLiteral("PropSet \"vuX\", x") }));
    ASSERT_TRUE(ChargeDeclencheur(dcl));
    EcritVariablePersistante(QStringLiteral("AVANT"), vb::Variant(3));
    ASSERT_TRUE(TesteCondition());
    DeclencheEvenement(QStringLiteral("1"));
    EXPECT_FALSE(ErreurCourante().presente()) << ErreurCourante().description.toStdString();
    // the action saw the condition's variable
    EXPECT_EQ(vb::CStr(LitVariablePersistante(vb::Variant(QStringLiteral("VUX")))), QStringLiteral("5"));
    // The three are AVANT, written directly, COND, set by the condition, and VUX, set by the
    // action. They are numbered from 1.
    EXPECT_EQ(NombreVariablesPersistantes(), 3);
    EXPECT_EQ(NomVariablePersistante(1), QStringLiteral("AVANT"));
    EXPECT_EQ(vb::CStr(EvalueExpression(QStringLiteral("ResultatCondition")).v), QStringLiteral("Vrai"));
    // Leaving the mode discards the variables held in memory, and the file still has the bytes
    // written at the start of the test.
    DefinitConsole(false);
    EXPECT_EQ(fichierVariables(), QByteArray("<DclVariables/>"));
    EXPECT_FALSE(etatDeclencheurs().Variables.has_value());
    EXPECT_FALSE(etatDeclencheurs().ModeConsole);
}

TEST_F(Declencheurs, LaConsoleNeSOuvreQueSousDebug)
{
    bool ouverte = false;
    // The flag is sampled while the window opens, since console mode lasts only as long as the
    // display; returning at once lets the modal call end.
    ecran.quandOuverture(QStringLiteral("FrmDclConsole"), [&](core::LogiqueFenetre&, core::ModeOuverture mode) {
        ouverte = etatDeclencheurs().ModeConsole && mode == core::OuvertureModale;
        return true;
    });
    core::programme().ModeDebug = false;
    OuvreConsoleDeclencheurs();
    EXPECT_FALSE(ouverte);
    core::programme().ModeDebug = true;
    OuvreConsoleDeclencheurs();
    EXPECT_TRUE(ouverte);
    // Closing the console also leaves its mode, so later evaluations use the variables file again.
    EXPECT_FALSE(etatDeclencheurs().ModeConsole);
}

} // namespace
} // namespace declencheurs::test
