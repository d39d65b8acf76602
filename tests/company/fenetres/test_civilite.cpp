// The window "Civilités" driven through the keyboard: typing, inserting and deleting lines, the
// duplicate refused when its cell is left, Valider writing the edit and Quitter discarding it.

#include "tests/company/fenetres/fixture.h"

#include "company/civilites.h"
#include "company/fenetres/frmcivilite.h"
#include "core/modbase.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

#include <QDir>

using namespace company;

namespace {

class CiviliteFenetre : public CompanyFenetresTest
{
protected:
    // The database starts empty, so ChargeCivilites has to run before the inserts: it provides the
    // Civilite table they write to. CreateDatabase gives an open database, closed at once and
    // reopened as the shared DbDossier that both the window and table() use.
    void SetUp() override
    {
        CompanyFenetresTest::SetUp();
        chemin = donnees() + QStringLiteral("/Vurezo.mdb");
        dao::DBEngine().CreateDatabase(chemin).Close();
        core::base().DbDossier = dao::DBEngine().OpenDatabase(chemin);
        ChargeCivilites();
        for (const char* c : { "Madame", "Monsieur" })
            core::base().DbDossier.Execute(QStringLiteral("INSERT INTO Civilite (Libelle) VALUES ('%1')").arg(QString::fromUtf8(c)));
    }
    // The errors are read while the driver still exists, and the driver is released before the
    // database closes. The second reset in the base TearDown then finds an empty pointer and does
    // nothing.
    void TearDown() override
    {
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        core::base().DbDossier.Close();
        CompanyFenetresTest::TearDown();
    }
    // Pending events are run after the window is shown and again after the focus is set, so a
    // test's first key arrives in the cell of the current line.
    frmCivilite& ouvre()
    {
        auto& f = forms::Instance<frmCivilite>();
        f.Show();
        forms::DoEvents();
        pilote->focus(f.Cellule);
        forms::DoEvents();
        return f;
    }
    // Reads the stored table and not the grid, so a test sees what Valider really wrote. The query
    // sorts by label, whatever the order of entry.
    QStringList table()
    {
        dao::Recordset rs = core::base().DbDossier.OpenRecordset(
            QStringLiteral("SELECT Libelle FROM Civilite ORDER BY Libelle"), dao::dbOpenSnapshot);
        QStringList r;
        for (; !rs.Eof(); rs.MoveNext()) r.append(vb::CStr(rs(0).Value()));
        rs.Close();
        return r;
    }
    QString chemin;
};

TEST_F(CiviliteFenetre, UneCiviliteTapeeEstEcriteParValider)
{
    auto& f = ouvre();
    EXPECT_EQ(f.Grille()->CurMaxLigne(), 2);
    EXPECT_EQ(f.Cellule.Text(), QStringLiteral("Madame"));
    pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(f.Grille()->CurLig(), 3);
    pilote->saisit(f.Cellule, QStringLiteral("Docteur"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmCivilite")));
    EXPECT_EQ(table(), QStringList({ "Docteur", "Madame", "Monsieur" }));
}

TEST_F(CiviliteFenetre, UneCiviliteDejaPresenteEstRefuseeEtLaLigneSeVide)
{
    auto& f = ouvre();
    pilote->touche(forms::vbKeyDown);
    pilote->touche(forms::vbKeyDown);
    pilote->saisit(f.Cellule, QStringLiteral("Madame"));
    pilote->touche(forms::vbKeyUp);
    ASSERT_EQ(textesBoites().size(), 1);
    EXPECT_EQ(textesBoites()[0], QStringLiteral("La civilité 'Madame' est déjà présente."));
    EXPECT_EQ(pilote->messages().boites()[0].titre, QStringLiteral("Erreur de saisie"));
    EXPECT_EQ(f.Grille()->CurLig(), 3);
    EXPECT_EQ(f.Cellule.Text(), QString());
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmCivilite")));
    EXPECT_EQ(table(), QStringList({ "Madame", "Monsieur" }));
}

TEST_F(CiviliteFenetre, F9InsereF10SupprimeEtValiderEcritLaListe)
{
    auto& f = ouvre();
    // F10 removes the current line, Madame, leaving one. F9 then opens a line for "Maître", and
    // the table ends with two labels.
    pilote->touche(forms::vbKeyF10);
    EXPECT_EQ(f.Grille()->CurMaxLigne(), 1);
    pilote->touche(forms::vbKeyF9);
    pilote->saisit(f.Cellule, QStringLiteral("Maître"));
    pilote->touche(forms::vbKeyF2);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmCivilite")));
    EXPECT_EQ(table(), QStringList({ "Maître", "Monsieur" }));
}

TEST_F(CiviliteFenetre, QuitterParEchapNEcritRien)
{
    auto& f = ouvre();
    pilote->saisit(f.Cellule, QStringLiteral("Madame la Présidente"));
    pilote->touche(forms::vbKeyEscape);
    EXPECT_TRUE(pilote->attendFermeture(QStringLiteral("frmCivilite")));
    EXPECT_EQ(table(), QStringList({ "Madame", "Monsieur" }));
}

TEST_F(CiviliteFenetre, ImageDeLaFenetre)
{
    auto& f = ouvre();
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    const QByteArray dossier = qgetenv("VZ_IMAGES");
    // The picture is saved when VZ_IMAGES names a folder; the caption is checked either way.
    if (!dossier.isEmpty()) {
        EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("civilites.png"))));
    }
    EXPECT_EQ(f.Caption(), QStringLiteral("Civilités"));
}

} // namespace
