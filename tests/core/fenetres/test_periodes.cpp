// Period fields on screen: the pair registered with its combo, the pop-up opened and closed for the
// active field, the combo cleared when a date is typed, the registrations freed with the window,
// and the SQL condition of the pair exchanging the fields on screen.

#include "core/fenetres/periodes.h"

#include "core/etat.h"
#include "core/processus.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"

#include <gtest/gtest.h>

namespace {

class FrmCritere : public forms::Form
{
public:
    FrmCritere()
        : Form(QStringLiteral("FrmCritere"))
    {
    }
    qorctl::StdSais Du { this, QStringLiteral("Du") };
    qorctl::StdSais Au { this, QStringLiteral("Au") };
    forms::ComboBox Code { this, QStringLiteral("Code") };

protected:
    void Construit() override
    {
        Du.Move(100, 100, 1500, 300);
        Au.Move(100, 500, 1500, 300);
        Code.Move(100, 900, 1500, 300);
        Du.Format(QStringLiteral("JMA"));
        Au.Format(QStringLiteral("JMA"));
    }
    void Form_Unload(int&) override { core::LiberePeriodes(*this); }
};

class ChampsPeriode : public ::testing::Test
{
protected:
    void TearDown() override { core::installeFenetrePeriode(nullptr); }
    forms::Pilote pilote;
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(ChampsPeriode, LaPairePuisLeFiltreQuiEchangeLesChamps)
{
    FrmCritere f;
    f.Show();
    core::EnregistrePeriode(QStringLiteral("P"), f.Du, &f.Au);
    ASSERT_NE(core::ChampPeriodeEnregistre(f.Au), nullptr);
    EXPECT_EQ(core::ChampPeriodeEnregistre(f.Au)->paire, &f.Du);
    f.Du.Text(QStringLiteral("15/06/07"));
    f.Au.Text(QStringLiteral("01/06/07"));
    EXPECT_EQ(core::FiltreDate(f.Du, &f.Au, QStringLiteral("Ecritures"), QStringLiteral("Date")),
        QStringLiteral("(Ecritures.Date between #06/01/2007# AND #06/15/2007#)"));
    EXPECT_EQ(f.Du.Text(), QStringLiteral("01/06/07"));
    EXPECT_EQ(f.Au.Text(), QStringLiteral("15/06/07"));
    forms::Unload(f);
    EXPECT_EQ(core::ChampPeriodeEnregistre(f.Du), nullptr) << "freed with its window";
}

TEST_F(ChampsPeriode, LePopupSOuvrePuisSeFermeEtLaSaisieVideLeCode)
{
    FrmCritere f;
    f.Show();
    core::EnregistrePeriode(QStringLiteral("P"), f.Du, &f.Au, &f.Code);
    EXPECT_FALSE(f.Code.Enabled());
    forms::Form popup(QStringLiteral("FrmPeriode"));
    int appels = 0;
    core::installeFenetrePeriode([&](core::EnregistrementPeriode& e) {
        ++appels;
        EXPECT_EQ(e.champ, &f.Du);
        popup.Show();
        return &popup;
    });
    pilote.focus(f.Du);
    core::BasculePeriode(f);
    EXPECT_EQ(appels, 1);
    EXPECT_TRUE(core::PeriodeOuverte(f));
    core::BasculePeriode(f);
    EXPECT_FALSE(core::PeriodeOuverte(f));
    EXPECT_FALSE(popup.Loaded());
    // A date typed in the active field clears the code beside it.
    f.Code.AddItem(QStringLiteral("EXEN"));
    f.Code.Text(QStringLiteral("EXEN"));
    pilote.focus(f.Du);
    core::EffacePeriode(f.Du);
    EXPECT_TRUE(f.Code.Text().isEmpty());
    forms::Unload(f);
}

TEST_F(ChampsPeriode, SansFenetreDePeriodeLeBoutonLeDit)
{
    FrmCritere f;
    f.Show();
    core::EnregistrePeriode(QStringLiteral("P"), f.Du, &f.Au);
    pilote.focus(f.Au);
    core::BasculePeriode(f);
    ASSERT_EQ(pilote.messages().boites().size(), 1);
    EXPECT_EQ(pilote.messages().boites().first().texte, QStringLiteral("Cette option n'est pas encore disponible."));
    forms::Unload(f);
}

} // namespace

// The period rules read a date field's input format ("JMA", "MA", "F" for a date that may stay
// empty); a field described by its parameter string has none, and is read from that string.
TEST_F(ChampsPeriode, LeFormatDUnChampDateVientDeSonFormatOuDeSonParametre)
{
    struct Cas
    {
        const char* format;
        const char* param;
        const char* attendu;
    };
    const Cas cas[] = {
        { "JMA", "", "JMA" },
        { "MA;F", "", "MA;F" },
        { "", "D JMA RCH", "JMA" },
        { "", "D JMA RCH Obl=N", "JMA;F" },
        { "", "D MA RCH", "MA" },
        { "", "D MA RCH Obl=N", "MA;F" },
        { "", "A255 @FILTRE RCH Sel=-1", "" },
        { "JMA;F", "D JMA RCH", "JMA;F" },
    };
    for (const Cas& c : cas) {
        FrmCritere f;
        f.Show();
        f.Du.Format(QString::fromLatin1(c.format));
        f.Du.Param(QString::fromLatin1(c.param));
        EXPECT_EQ(core::FormatChampDate(f.Du), QString::fromLatin1(c.attendu)) << c.format << " / " << c.param;
        forms::Unload(f);
    }
}
