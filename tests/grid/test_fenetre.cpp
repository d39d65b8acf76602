// A sample host window (not one of the program's) with a memory grid or a recordset grid, driven
// through the forms test driver: keys, the mouse, leaving the grid, and pictures for a person.

#include "core/etat.h"
#include "core/modbase.h"
#include "core/processus.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/fenetres/frmscrollparam.h"
#include "grid/fenetres/touchesgrille.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "lists/liste.h"
#include "platform/dao/dao.h"
#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/forms/pilote.h"
#include "platform/qorctl/exports.h"
#include "platform/qorctl/stdsais.h"
#include "platform/vb/convention.h"
#include "tests/grid/support/hotescript.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace grid {
namespace {

// How the next window builds its grid.
struct Montage
{
    dao::Database base; // a recordset grid over Comptes when given
    bool complement = false; // the header popup and the complement, with two complement fields
    std::function<void(Scroll&)> ajuste; // run on the grid before its columns are closed
    bool libelleReference = false; // the reference's zone has a description label
};
// Shared by the tests and the window, because forms::Instance creates the window and a test has no
// way to pass it arguments. Set the fields before ouvre(), as Form_Load reads them; TearDown puts
// each one back.
Montage& montage()
{
    static Montage m;
    return m;
}

// Two square pictures side by side: a tick and a cross.
QPixmap images()
{
    // A strip of two pictures, 16 by 16 pixels each: the tick lies in x 0 to 15, the cross in x 16
    // to 31.
    QPixmap p(32, 16);
    p.fill(Qt::white);
    QPainter d(&p);
    d.setPen(QPen(Qt::darkGreen, 2));
    d.drawLine(3, 8, 7, 12);
    d.drawLine(7, 12, 13, 3);
    d.setPen(QPen(Qt::red, 2));
    d.drawLine(19, 3, 29, 13);
    d.drawLine(29, 3, 19, 13);
    return p;
}

// The window is at once the form, the scripted host of its own grid and the owner of lists, so a
// test reads the journal and sets answers directly on it. Construit lays out the controls;
// Form_Load builds the grid, fills it and links the controls to it last. After that the form only
// passes on resizing and key presses.
class frmGrilleExemple : public forms::Form, public HoteScript, public lists::ProprietaireListe
{
public:
    frmGrilleExemple()
        : Form(QStringLiteral("frmGrilleExemple"))
    {
    }
    forms::PictureBox Picture { this, QStringLiteral("Picture") };
    forms::VScrollBar Barre { this, QStringLiteral("Barre") };
    qorctl::StdSais Saisie { this, QStringLiteral("Saisie") };
    forms::TextBox Apres { this, QStringLiteral("Apres") };
    forms::PictureBox Res { this, QStringLiteral("Res") };

    // The screen outlives the grid, whose release frees the mouse through it.
    std::unique_ptr<EcranForms> ecran;
    // Members are destroyed in reverse order of declaration, so the grid must stay declared after
    // ecran to go before it.
    Scroll grille;
    QStringList listes; // the list call-backs received

    // Keeps the button index as received, then answers 0 through the reference, so a test can
    // check both directions of the call.
    void FromQorListe(lists::Liste&, const QString& typeListe, int& indexBouton) override
    {
        listes.append(typeListe + QLatin1Char('/') + QString::number(indexBouton));
        indexBouton = 0;
    }

protected:
    void Construit() override
    {
        Caption(QStringLiteral("Grille"));
        // With KeyPreview the form sees keys before the control that has the focus, which is how
        // Form_KeyDown gets those typed in the entry field.
        KeyPreview(true);
        Move(0, 0, 9300, 4600);
        Picture.Move(120, 120, 8900, 3300);
        Picture.BackColor(0xFFFFFF);
        Picture.FontName(QStringLiteral("DejaVu Sans"));
        Picture.FontSize(8);
        Apres.Move(120, 3540, 2000, 300);
        Res.Picture(images());
    }
    // The order matters: screen, host and style first, then the columns, then FinParam to close
    // them, and the data only after that.
    void Form_Load() override
    {
        ecran = std::make_unique<EcranForms>(*this, Picture, Saisie, &Barre, nullptr, &Res);
        grille.ecran(ecran.get());
        grille.Form(this);
        // The member grille hides the inherited setter of the same name, so the call has to be
        // qualified. From here on the journal holds the grid's cause, line and column.
        HoteScript::grille(&grille);
        grille.Maxligne(200);
        grille.TypeParametrage(QStringLiteral("01EXEMPLE"));
        // A database given in montage() makes a recordset grid; otherwise the grid keeps its data
        // in memory.
        const bool rs = !montage().base.isNothing();
        grille.Style((rs ? style::Recordset : style::Memoire) | style::CelluleLostFocus | style::CelluleGotFocus
            | style::LigneGotFocus | style::LigneLostFocus | style::TriParEntete);
        // Creates a column, adds it and returns it, so that the caller can still set its format,
        // style or place before FinParam. The short title is the first four characters and a dot:
        // "Compte" gives "Comp.".
        auto col = [&](const QString& id, const QString& titre, int largeur, int type, const QString& champ = {}) {
            auto c = std::make_shared<Colonne>();
            c->Identifiant = id;
            c->TitreLong = titre;
            c->TitreCourt = titre.left(4) + QLatin1Char('.');
            c->Largeur = largeur;
            c->Localisation = localisation::Grille;
            c->TypeSaisie(type);
            c->Champ = champ;
            grille.AddCol(c);
            return c;
        };
        // The last argument names the field of the recordset, and must match a field of the
        // Comptes table that the test creates.
        if (rs) {
            col(QStringLiteral("CPT"), QStringLiteral("Compte"), 80, types::Code, QStringLiteral("Compte"));
            col(QStringLiteral("NOM"), QStringLiteral("Intitulé du compte"), 200, types::Texte, QStringLiteral("Nom"));
            col(QStringLiteral("DT"), QStringLiteral("Ouverture"), 80, types::Date, QStringLiteral("Ouvert"));
            auto s = col(QStringLiteral("SENS"), QStringLiteral("Sens"), 70, types::Choix, QStringLiteral("Sens"));
            s->Format = QStringLiteral("&Débit;&Crédit");
            auto m = col(QStringLiteral("MT"), QStringLiteral("Solde"), 100, types::Nombre, QStringLiteral("Solde"));
            m->Format = QStringLiteral("12.2");
            m->Monetaire = true;
        } else {
            col(QStringLiteral("DT"), QStringLiteral("Date"), 70, types::Date);
            col(QStringLiteral("CPT"), QStringLiteral("Compte"), 80, types::Code);
            col(QStringLiteral("LIB"), QStringLiteral("Libellé de l'écriture"), 190, types::Texte);
            auto d = col(QStringLiteral("DEB"), QStringLiteral("Débit"), 90, types::Nombre);
            d->Format = QStringLiteral("12.2");
            auto c = col(QStringLiteral("CRE"), QStringLiteral("Crédit"), 90, types::Nombre);
            c->Format = QStringLiteral("12.2");
            auto l = col(QStringLiteral("LET"), QStringLiteral("Lettré"), 50, types::Nombre);
            // The lines below hold 1 or 2 in this column, the two values that are given a picture
            // here.
            l->Style = stylecol::Image | stylecol::Saisissable;
            l->AddRessource(1, 1);
            l->AddRessource(2, 2);
            l->CouleurInv = 0xF0F0F0;
            // ECH and REF belong to the complement, where the tests find them as zones 0 and 1 in
            // this order. ANA is placed nowhere, which leaves it to be picked from the field list.
            if (montage().complement) {
                grille.Style(grille.Style() | style::PopupColonnes | style::Complement);
                auto e = col(QStringLiteral("ECH"), QStringLiteral("Échéance"), 70, types::Date);
                e->Localisation = localisation::Complement;
                auto r = col(QStringLiteral("REF"), QStringLiteral("Référence de la pièce"), 90, types::Texte);
                r->Localisation = localisation::Complement;
                r->LargeurDansCompl = 120;
                if (montage().libelleReference) r->Style |= 64;
                auto a = col(QStringLiteral("ANA"), QStringLiteral("Section analytique"), 80, types::Code);
                a->Localisation = localisation::Nulle;
            }
        }
        // Runs while styles and columns can still be changed, after the sample's own settings, so
        // a test adds to them or overrides them.
        if (montage().ajuste) montage().ajuste(grille);
        grille.FinParam();
        // Drawing stays off during the cell writes of the memory grid and comes back before its
        // Refresh; the recordset grid turns it on again before its query runs.
        grille.MajEcran(0);
        if (rs) {
            grille.DataBase(montage().base);
            grille.MajEcran(-1);
            grille.JeuEnregistrement(QStringLiteral("SELECT * FROM Comptes ORDER BY Compte"));
            grille.Refresh();
        } else {
            // Six texts a line, in the order DT, CPT, LIB, DEB, CRE, LET; an empty text leaves its
            // cell unwritten.
            const QList<QStringList> lignes { { "02/01/08", "401000", "Facture Dupont", "", "1250.5", "1" },
                { "02/01/08", "607000", "Marchandises", "1045.57", "", "" },
                { "02/01/08", "445660", "TVA déductible", "204.93", "", "" },
                { "05/01/08", "512000", "Règlement Dupont", "", "1250.5", "2" },
                { "05/01/08", "401000", "Règlement Dupont", "1250.5", "", "1" } };
            for (int l = 0; l < lignes.size(); ++l)
                for (int i = 0; i < 6; ++i)
                    if (!lignes[l][i].isEmpty())
                        grille.DonneeL(l + 1, i + 1, i >= 3 ? vb::Variant(lignes[l][i].toDouble()) : vb::Variant(lignes[l][i]));
            grille.MajEcran(-1);
            grille.Refresh();
        }
        relieControles(grille, *ecran);
    }
    void Form_Resize() override { grille.Resize(); }
    void Form_KeyDown(int& KeyCode, int Shift) override
    {
        // The adapter is made anew for each key press and only wraps the grid; the choice of what
        // a key does is left to core::GereTouchesGrille.
        TouchesGrille touches(grille);
        core::GereTouchesGrille(touches, KeyCode, Shift);
    }
};

// Opens the sample window under a forms driver. SetUp resets the state shared between tests before
// the driver is made; a test then sets montage(), calls ouvre() and acts through pilote.
class Fenetre : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vb::reinitialiseConvention();
        qorctl::reinitialiseEtat();
        grid::enregistreFenetres();
        pilote = std::make_unique<forms::Pilote>();
    }
    void TearDown() override
    {
        // Read before the driver is destroyed: an error it gathered during the test makes the test
        // fail here, even when its own checks passed.
        EXPECT_TRUE(pilote->erreurs().isEmpty()) << pilote->descriptionsErreurs().join(QLatin1Char('\n')).toStdString();
        pilote.reset();
        // The montage outlives the test, so a field left set would change the grid of the next
        // one.
        montage().base = dao::Database();
        montage().complement = false;
        montage().ajuste = nullptr;
        montage().libelleReference = false;
    }
    frmGrilleExemple& ouvre()
    {
        auto& f = forms::Instance<frmGrilleExemple>();
        f.Show();
        // Lets the events queued by Show run, so that the test starts from a window that has
        // settled.
        forms::DoEvents();
        return f;
    }
    // The centre of a cell, in the picture's pixels.
    static QPoint centre(const Scroll& g, int colonne, int ligne)
    {
        const QRect r = g.zoneSaisie(colonne, ligne);
        return r.center();
    }
    void capture(forms::Form& f, const QString& nom)
    {
        // Pictures are written only when VZ_IMAGES names a directory; without it nothing is saved
        // and the test goes on with its other checks.
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (dossier.isEmpty()) return;
        EXPECT_TRUE(pilote->capture(f, QDir(QString::fromLocal8Bit(dossier)).filePath(nom)));
    }

    std::unique_ptr<forms::Pilote> pilote;
    // Created with the fixture object, so it is in place before SetUp and still there during
    // TearDown.
    core::Processus m_processus { core::Processus::Plateforme::Neuve };
};

TEST_F(Fenetre, LesTouchesSaisissentEtDeplacent)
{
    auto& f = ouvre();
    // Giving the focus to the entry field is how a test enters the grid, which starts on its first
    // column, DT.
    pilote->focus(f.Saisie);
    forms::DoEvents();
    EXPECT_TRUE(f.grille.DansScroll());
    EXPECT_EQ(f.grille.Curcol(), QStringLiteral("DT"));
    pilote->touche(forms::vbKeyTab);
    EXPECT_EQ(f.grille.Curcol(), QStringLiteral("CPT"));
    // From CPT this second Tab leads to LIB, where the text is typed.
    pilote->touche(forms::vbKeyTab);
    pilote->saisit(f.Saisie, QStringLiteral("Achat fournitures"));
    pilote->touche(forms::vbKeyDown);
    EXPECT_EQ(f.grille.CurLig(), 2);
    EXPECT_EQ(f.grille.Curcol(), QStringLiteral("LIB"));
    EXPECT_EQ(vb::CStr(f.grille.DonneeL(1, QStringLiteral("LIB"))), QStringLiteral("Achat fournitures"));
    EXPECT_EQ(f.Saisie.Text(), QStringLiteral("Marchandises"));
}

TEST_F(Fenetre, F9InsereEtF10SupprimeUneLigne)
{
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    pilote->touche(forms::vbKeyF9);
    EXPECT_EQ(f.grille.CurMaxLigne(), 6);
    EXPECT_EQ(vb::CStr(f.grille.DonneeL(2, QStringLiteral("LIB"))), QString());
    EXPECT_EQ(vb::CStr(f.grille.DonneeL(3, QStringLiteral("LIB"))), QStringLiteral("Marchandises"));
    pilote->touche(forms::vbKeyF10);
    EXPECT_EQ(f.grille.CurMaxLigne(), 5);
    EXPECT_EQ(vb::CStr(f.grille.DonneeL(2, QStringLiteral("LIB"))), QStringLiteral("Marchandises"));
}

TEST_F(Fenetre, UnClicChoisitLaCellule)
{
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    // Forgets the calls made on entering the grid, so that only those of the click are compared.
    f.efface();
    const QPoint p = centre(f.grille, 2, 4);
    pilote->cliqueEn(f.Picture, p.x(), p.y());
    forms::DoEvents();
    EXPECT_EQ(f.grille.CurLig(), 4);
    EXPECT_EQ(f.grille.Curcol(), QStringLiteral("CPT"));
    // On the way out the cell is left before its line; on the way in the line is entered before
    // its cell.
    EXPECT_EQ(f.appels(), QStringList({ "CelluleLostFocus", "LigneLostFocus", "LigneGotFocus", "CelluleGotFocus" }));
    // Entry 2 is LigneGotFocus: a host that reads Cause at that moment must see that the mouse
    // made the move.
    EXPECT_EQ(f.journal()[2].cause, cause::Souris);
}

TEST_F(Fenetre, SortirVersUnAutreControleAppelleSortieScroll)
{
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.efface();
    pilote->focus(f.Apres);
    forms::DoEvents();
    // The exit is reported last, once cell and line have been left, and no GotFocus call follows
    // since no other cell is entered.
    EXPECT_EQ(f.appels(), QStringList({ "CelluleLostFocus", "LigneLostFocus", "SortieScroll" }));
    EXPECT_FALSE(f.grille.DansScroll());
}

TEST_F(Fenetre, ImageDUneGrilleEnMemoire)
{
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    forms::DoEvents();
    capture(f, QStringLiteral("grille-memoire.png"));
    f.grille.MoveCellule(4, QStringLiteral("LET"));
    f.grille.Saisie(0);
    forms::DoEvents();
    capture(f, QStringLiteral("grille-memoire-curseur.png"));
    EXPECT_EQ(f.grille.CurLig(), 4);
}

TEST_F(Fenetre, ImageDUneGrilleSurUnRecordset)
{
    QTemporaryDir dir;
    const QString chemin = dir.filePath(QStringLiteral("Vurezo.mdb"));
    dao::DBEngine().reinitialise();
    {
        dao::Database b = dao::DBEngine().CreateDatabase(chemin);
        b.Execute(QStringLiteral("CREATE TABLE Comptes (Compte TEXT(13), Nom TEXT(30), Ouvert DATETIME, Sens TEXT(1), Solde DOUBLE)"));
        // Dates between # signs are written month first: #03/15/2008# is 15 March. The last
        // account has no date, so the grid also meets a NULL.
        const QStringList lignes { "'401000', 'Fournisseurs', #01/01/2008#, 'C', 12500.5",
            "'411000', 'Clients', #01/01/2008#, 'D', 8430", "'445660', 'TVA déductible', #03/15/2008#, 'D', 204.93",
            "'512000', 'Banque Populaire', #01/01/2008#, 'D', 31250.75", "'607000', 'Achats de marchandises', NULL, 'D', 1045.57" };
        for (const auto& l : lignes) b.Execute(QStringLiteral("INSERT INTO Comptes VALUES (") + l + QLatin1Char(')'));
        b.Close();
    }
    // The base was filled and closed above, then opened again here. Giving it to montage() before
    // ouvre() is what makes the window build a recordset grid.
    montage().base = dao::DBEngine().OpenDatabase(chemin);
    auto& f = ouvre();
    EXPECT_EQ(f.grille.CurMaxLigne(), 5);
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(3, QStringLiteral("NOM"));
    forms::DoEvents();
    EXPECT_EQ(f.Saisie.Text(), QStringLiteral("TVA déductible"));
    capture(f, QStringLiteral("grille-recordset.png"));
    pilote->saisit(f.Saisie, QStringLiteral("TVA déductible sur ABS"));
    pilote->touche(forms::vbKeyDown);
    forms::DoEvents();
    // Read back with a query of its own rather than through the grid, so the check proves that
    // leaving the line wrote to the table.
    dao::Recordset rs = montage().base.OpenRecordset(QStringLiteral("SELECT Nom FROM Comptes WHERE Compte = '445660'"));
    EXPECT_EQ(vb::CStr(rs(0).Value()), QStringLiteral("TVA déductible sur ABS"));
    rs.Close();
    // The window goes before the database its grid works on, and both before the temporary
    // directory is removed at the end of the test.
    forms::Unload(f);
    montage().base.Close();
}


// The popup of a right click on the header, pictured, then the field list it opens: the column
// chosen there comes into the grid.
TEST_F(Fenetre, LeMenuDEnteteEtLaListeDesChampsAjoutentUneColonne)
{
    montage().complement = true;
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    QStringList legendes;
    // The right click further down waits for a choice in the popup, so the code that answers must
    // be queued beforehand; it looks for the open popup 300 ms later.
    QTimer::singleShot(300, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no popup open, legendes stays empty and the checks at the end fail, rather than
        // this code using a null pointer.
        if (!menu) return;
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator()) legendes.append(a->text());
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (!dossier.isEmpty()) {
            // The popup is a window of its own and is missing from the form's picture, so it is
            // drawn over it, at its screen position brought back to the form's coordinates.
            QImage image = f.widget()->grab().toImage();
            QPainter p(&image);
            const QPoint ou = f.widget()->mapFromGlobal(menu->pos());
            p.drawPixmap(ou, menu->grab());
            p.end();
            image.save(QDir(QString::fromLocal8Bit(dossier)).filePath(QStringLiteral("grille-menu-entete.png")));
        }
        // Return triggers the menu's active action, so the wanted item is made active first.
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("&Ajouter des colonnes")) menu->setActiveAction(a);
        QKeyEvent entree(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &entree);
    });
    // Prepared before the click as well, since the field list opens from the menu choice, while
    // the click is still being handled.
    pilote->quandAffichee(QStringLiteral("FrmListeChampsScroll"), [&](forms::Form& liste) {
        auto& lst = pilote->controle<forms::ListBox>(liste, QStringLiteral("lstChamps"));
        // The complement's fields are not in the grid either: they are offered too.
        ASSERT_EQ(lst.ListCount(), 3);
        // List counts from 0: ECH and REF are the other two of the three fields, and ANA comes
        // last.
        EXPECT_EQ(lst.List(2), QStringLiteral("Section analytique"));
        lst.Selected(2, true);
        capture(liste, QStringLiteral("grille-liste-champs.png"));
        pilote->touche(forms::vbKeyF2);
    });
    const QRect r = f.grille.zoneTexte(3, 0);
    pilote->cliqueEn(f.Picture, r.center().x(), 4, Qt::RightButton);
    forms::DoEvents();
    EXPECT_TRUE(legendes.contains(QStringLiteral("&Supprimer la colonne")));
    EXPECT_TRUE(legendes.contains(QStringLiteral("&Enregistrer")));
    // ANA was placed nowhere at the start, so finding it in the grid shows that the choice made in
    // the list was applied.
    EXPECT_TRUE(f.grille.Localisation(QStringLiteral("ANA"), localisation::Grille));
}

// The complement of the current line: its two fields, one typed into and validated.
TEST_F(Fenetre, LeComplementRendSesValeursALaLigne)
{
    montage().complement = true;
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    // Set before ActiveComplement, which shows the window: the function types into zone 1, REF,
    // and F2 validates.
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        auto& zone = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 1);
        pilote->saisit(zone, QStringLiteral("FA-2008-117"));
        capture(c, QStringLiteral("grille-complement.png"));
        pilote->touche(forms::vbKeyF2);
    });
    // Empties the journal so that the codes gathered below come from the complement's zones.
    f.efface();
    f.grille.ActiveComplement();
    forms::DoEvents();
    EXPECT_EQ(vb::CStr(f.grille.DonneeL(2, QStringLiteral("REF"))), QStringLiteral("FA-2008-117"));
    EXPECT_FALSE(f.grille.ComplementActif());
    // The zones' keys and changes reached the host: key down, key press, change, key up.
    QSet<QString> codes;
    // The host writes the code first, then a space, so the first section is the code. A set is
    // enough, as each typed character repeats the same events.
    for (const auto& a : f.journal())
        if (a.membre == QStringLiteral("EvenementDansComplement")) codes.insert(a.arguments.section(QLatin1Char(' '), 0, 0));
    EXPECT_EQ(codes, QSet<QString>({ "2", "4", "8", "16" }));
}


// Leaving a zone of the complement calls the host's CelluleLostFocus, which reads the field
// through the grid and sees what the zone holds; a refusal puts the zone's value back.
TEST_F(Fenetre, LeComplementPasseParLHoteQuandUneZoneEstQuittee)
{
    montage().complement = true;
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    QStringList vus;
    // Reads REF inside the call-back, while the host is being asked. The test on ComplementActif
    // leaves out calls made for the grid's own cells.
    f.pendant = [&](const QString& membre) {
        if (membre == QStringLiteral("CelluleLostFocus") && f.grille.ComplementActif())
            vus.append(vb::CStr(f.grille.Donnee(QStringLiteral("REF"))));
    };
    // The first exit from the zone is refused with 0; the queue is then empty, so the second gets
    // the default -1 and is accepted.
    f.reponsesCellule.enqueue(0);
    QString apresRefus;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        auto& echeance = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 0);
        auto& reference = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 1);
        pilote->saisit(reference, QStringLiteral("FA-1"));
        pilote->focus(echeance);
        // After the refusal of FA-1 the zone is back to its former, empty text. FA-2, typed next,
        // is accepted and ends up in the line.
        apresRefus = reference.Text();
        pilote->saisit(reference, QStringLiteral("FA-2"));
        pilote->focus(echeance);
        pilote->touche(forms::vbKeyF2);
    });
    f.grille.ActiveComplement();
    forms::DoEvents();
    // The hook refers to local variables of this test, and the window may still call its host
    // after they are gone.
    f.pendant = nullptr;
    EXPECT_EQ(apresRefus, QString());
    EXPECT_EQ(vus, QStringList({ "FA-1", "FA-2" }));
    EXPECT_EQ(vb::CStr(f.grille.DonneeL(2, QStringLiteral("REF"))), QStringLiteral("FA-2"));
}

// A host that describes the reference as an amount on line 2: the zone is configured again when
// it gets the focus there.
TEST_F(Fenetre, LeComplementRedecritUneZoneCommeLHoteLeDitPourLaLigne)
{
    montage().complement = true;
    // Added through ajuste so that the style is set before FinParam; the window is built without
    // it otherwise.
    montage().ajuste = [](Scroll& g) { g.Style(g.Style() | style::FormatParCellule); };
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    f.formatColonne = [](int ligne, Colonne& c) {
        if (c.Identifiant == QStringLiteral("REF") && ligne == 2) {
            c.TypeSaisie(types::Nombre);
            c.Format = QStringLiteral("12.2");
        }
    };
    int typeAvant = -1, typeApres = -1;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        auto& reference = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 1);
        // Read on both sides of the focus: Texte before and Nombre after, so the new description
        // takes effect on entering the zone, not when the complement opens.
        typeAvant = reference.TypeChamp();
        pilote->focus(reference);
        typeApres = reference.TypeChamp();
        // Leaves with Escape, as nothing has to be stored: the test is about the zone's type
        // alone.
        pilote->touche(forms::vbKeyEscape);
    });
    f.efface();
    f.grille.ActiveComplement();
    forms::DoEvents();
    // Removed because the window outlives this part of the test, and later calls should find the
    // plain description again.
    f.formatColonne = nullptr;
    EXPECT_EQ(typeAvant, types::Texte);
    EXPECT_EQ(typeApres, types::Nombre);
    EXPECT_TRUE(f.appels().contains(QStringLiteral("SetFormatCol")));
}

// The description beside a zone is asked for by the column's identifier, or by its number when
// the grid says so, with the value the zone holds.
struct CasLibelle
{
    const char* nom;
    bool parNumero;
};
class LibelleDuComplement : public Fenetre, public ::testing::WithParamInterface<CasLibelle>
{
};
TEST_P(LibelleDuComplement, LaCleDuLibelleEstLIdentifiantOuLeNumero)
{
    montage().complement = true;
    montage().libelleReference = true;
    // Run when the window loads, while this test is the current one, so GetParam gives its own
    // case.
    montage().ajuste = [](Scroll& g) { g.LibelleParNumero(GetParam().parNumero); };
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    // The column's number is taken from the grid, so the expected key does not depend on how many
    // columns come before REF.
    const auto ref = f.grille.colonne(f.grille.GetNumCol(QStringLiteral("REF"), false));
    ASSERT_TRUE(ref);
    QString libelle;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        auto& reference = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 1);
        pilote->saisit(reference, QStringLiteral("FA-9"));
        // Moves to zone 0 so that REF is left, and its label is read only after that.
        pilote->focus(pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 0));
        libelle = pilote->controle<qorctl::StdLabel>(c, QStringLiteral("Libelle"), 1).Caption();
        pilote->touche(forms::vbKeyEscape);
    });
    f.grille.ActiveComplement();
    forms::DoEvents();
    // The scripted host answers key=value, so the label reads "REF=FA-9" by identifier, or the
    // column's number followed by "=FA-9".
    const QString cle = GetParam().parNumero ? QString::number(ref->Numero) : QStringLiteral("REF");
    EXPECT_EQ(libelle, cle + QStringLiteral("=FA-9"));
}
INSTANTIATE_TEST_SUITE_P(Complement, LibelleDuComplement,
    ::testing::Values(CasLibelle { "ParIdentifiant", false }, CasLibelle { "ParNumero", true }),
    [](const auto& i) { return std::string(i.param.nom); });

// While the complement is shown, the grid's current column is the complement's; setting it to a
// field of the complement moves the focus there, to a field only the grid shows closes the
// complement, validated, with the grid on that field.
TEST_F(Fenetre, LaColonneCouranteEstCelleDuComplementTantQuIlEstAffiche)
{
    montage().complement = true;
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    QStringList courantes;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        auto& reference = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 1);
        pilote->focus(reference);
        courantes.append(f.grille.Curcol());
        pilote->saisit(reference, QStringLiteral("FA-3"));
        f.grille.Curcol(QStringLiteral("ECH"));
        // Lets the change of focus take place before the current column is read again.
        forms::DoEvents();
        courantes.append(f.grille.Curcol());
        f.grille.Curcol(QStringLiteral("CPT"));
    });
    f.grille.ActiveComplement();
    forms::DoEvents();
    EXPECT_EQ(courantes, QStringList({ "REF", "ECH" }));
    EXPECT_FALSE(f.grille.ComplementActif());
    EXPECT_EQ(f.grille.Curcol(), QStringLiteral("CPT"));
    EXPECT_EQ(vb::CStr(f.grille.DonneeL(2, QStringLiteral("REF"))), QStringLiteral("FA-3"));
}

// A date the zone refuses keeps the focus in the zone with the zone's own message, and the zone
// gets back what it held.
TEST_F(Fenetre, UneDateInvalideDuComplementResteDansSaZone)
{
    montage().complement = true;
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    f.grille.MoveCellule(2, QStringLiteral("LIB"));
    // The answer is queued before the box appears, so that the refusal does not wait for a person
    // and the box does not count as unexpected.
    pilote->messages().reponds(1);
    QString apres;
    bool focusGarde = false;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        auto& echeance = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 0);
        auto& reference = pilote->controle<qorctl::StdSais>(c, QStringLiteral("Saisie"), 1);
        pilote->focus(echeance);
        // Neither 45 as a day nor 13 as a month exists, so no reading of the order makes this a
        // date.
        pilote->saisit(echeance, QStringLiteral("45/13/08"));
        // Tries to leave the zone; the refusal must bring the focus back, which is read after
        // DoEvents and before Escape closes the window.
        pilote->focus(reference);
        forms::DoEvents();
        apres = echeance.Text();
        focusGarde = echeance.widget()->hasFocus();
        pilote->touche(forms::vbKeyEscape);
    });
    f.grille.ActiveComplement();
    forms::DoEvents();
    ASSERT_EQ(pilote->messages().boites().size(), 1);
    EXPECT_EQ(pilote->messages().inattendues(), 0);
    EXPECT_EQ(apres.trimmed(), QString());
    EXPECT_TRUE(focusGarde);
    // Neither the refused text nor the closing with Escape may leave a date in the line.
    EXPECT_TRUE(vb::CStr(f.grille.DonneeL(2, QStringLiteral("ECH"))).isEmpty());
}

// A list opened from a zone of the complement calls the complement back, which passes the call
// on to the host window with the same arguments.
TEST_F(Fenetre, LaListeOuverteDepuisLeComplementRepondALHote)
{
    montage().complement = true;
    auto& f = ouvre();
    pilote->focus(f.Saisie);
    forms::DoEvents();
    // Not 0, because the window answers 0: "LPC/7" shows the index reached the host unchanged, and
    // 0 afterwards shows the answer came back through the reference.
    int bouton = 7;
    pilote->quandAffichee(QStringLiteral("FrmScrollParam"), [&](forms::Form& c) {
        lists::Liste liste;
        // Looks up the owner from the complement's form and calls it directly, so no list has to
        // be shown.
        lists::ProprietaireListe* proprietaire = lists::ProprietaireDe(&c);
        ASSERT_NE(proprietaire, nullptr);
        proprietaire->FromQorListe(liste, QStringLiteral("LPC"), bouton);
        pilote->touche(forms::vbKeyEscape);
    });
    f.grille.ActiveComplement();
    forms::DoEvents();
    EXPECT_EQ(f.listes, QStringList({ "LPC/7" }));
    EXPECT_EQ(bouton, 0) << "what the host answers comes back to the list";
}

} // namespace
} // namespace grid
