#pragma once
// The entry window driven through the forms test driver: the company SOC1 of the record cards'
// tests with fiscal years 01/01/2007 to 31/12/2008, today 20/03/2008, journals VT (sales,
// numbered "A", last reference FA0099), BQ (bank) and OD (manual numbering), and the window
// registered by name as the program registers it.

#include "core/etat.h"
#include "entry/colonnes.h"
#include "entry/dispositionbandeau.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/frmecri.h"
#include "entry/fenetres/frmsaisrech.h"
#include "entry/recherche.h"
#include "grid/scroll.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "server/serveur.h"
#include "session/commandes.h"
#include "tests/accounts/fenetres/societe_fenetres.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

// The entry names the window tests write unqualified.
using entry::frmEcri;
using entry::FrmSaisRech;
namespace colonne = entry::colonne;
namespace fleche = entry::fleche;
namespace recherche = entry::recherche;

class SocieteSaisieFenetres : public SocieteFenetres
{
protected:
    void SetUp() override
    {
        SocieteFenetres::SetUp();
        exercices(vb::DateSerial(2007, 1, 1), vb::DateSerial(2007, 12, 31), vb::DateSerial(2008, 12, 31));
        execute(QStringLiteral("INSERT INTO DeviseE (Code, Nom, DeviseIn) VALUES ('E', 'Euro', True)"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('411000', 'Clients')"));
        execute(QStringLiteral("INSERT INTO PlanCP (Compte, Nom) VALUES ('706000', 'Ventes')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, NumPiece, CmptAtt) "
                               "VALUES ('VT', 'Ventes', 'V', 'A', 'FA0099', '471000')"));
        execute(QStringLiteral("INSERT INTO Journaux (Code, Nom, Type, NumAuto, DernMoisClot) "
                               "VALUES ('OD', 'Opérations diverses', 'D', 'M', #01/31/2008#)"));
        entry::enregistreFenetres();
    }

    // The open fiscal years: N from `debut` to `finN`, N+1 from the next day to `finN1`.
    static void exercices(const vb::DateVB& debut, const vb::DateVB& finN, const vb::DateVB& finN1)
    {
        core::DossierOuvert& d = core::dossier();
        d.DateDebutN = vb::Variant(debut);
        d.DateFinN = vb::Variant(finN);
        d.DateDebutN1 = vb::Variant(vb::DateAdd(QStringLiteral("d"), 1, vb::Variant(finN)));
        d.DateFinN1 = vb::Variant(finN1);
        d.DateDebutExercices = d.DateDebutN;
        d.DateFinExercices = d.DateFinN1;
    }

    // The entry window opened from the menu, as the daily-work menu opens it.
    entry::frmEcri& ouvre()
    {
        EXPECT_TRUE(session::OuvreFenetreParNom(QStringLiteral("frmEcri")));
        forms::DoEvents();
        auto* f = dynamic_cast<entry::frmEcri*>(forms::Screen::ActiveForm());
        if (!f) throw std::runtime_error("frmEcri is not the active window");
        return *f;
    }
    // The window opened on a journal, the cursor in the grid.
    entry::frmEcri& ouvreSurJournal(const QString& journal)
    {
        entry::frmEcri& f = ouvre();
        pilote->focus(f.Saisie(entry::frmEcri::ChampJournal));
        pilote->saisit(f.Saisie(entry::frmEcri::ChampJournal), journal);
        pilote->touche(forms::vbKeyTab);
        pilote->focus(f.Saisie1);
        forms::DoEvents();
        return f;
    }
    // The window on journal VT of the month, the focus on the band of vouchers.
    entry::frmEcri& ouvreSurBande()
    {
        entry::frmEcri& f = ouvre();
        pilote->focus(f.Saisie(entry::frmEcri::ChampJournal));
        pilote->saisit(f.Saisie(entry::frmEcri::ChampJournal), QStringLiteral("VT"));
        pilote->touche(forms::vbKeyTab);
        forms::DoEvents();
        pilote->focus(f.PictureEnt);
        forms::DoEvents();
        return f;
    }
    // A stored voucher of VT: 411000 debit (lettered `lettrage` when given), 706000 credit.
    long pieceVT(const vb::DateVB& date, const QString& reference, double montant = 100, const QString& note = {},
        const QString& lettrage = {})
    {
        entry::EntetePiece e;
        entry::InitEntetePiece(e);
        e.Journal = QStringLiteral("VT");
        e.Date = vb::Variant(date);
        if (!note.isEmpty()) e.Note = note;
        QList<entry::LigneEcriture> lignes;
        for (const int sens : { 1, -1 }) {
            entry::LigneEcriture l;
            entry::InitLigneEcriture(l);
            l.Compte = QString::fromLatin1(sens == 1 ? "411000" : "706000");
            l.Sens = sens;
            l.Montant = vb::Currency::fromDouble(montant);
            l.Reference = reference;
            if (sens == 1 && !lettrage.isEmpty()) l.CarLett = lettrage;
            lignes << l;
        }
        EXPECT_TRUE(entry::EcritPiece(e, lignes));
        return e.Piece;
    }
    // Moves the cursor with Enter to the column, then types the value.
    void tape(entry::frmEcri& f, const QString& id, const QString& valeur)
    {
        for (int i = 0; i < 12 && f.grille().Curcol() != id; ++i)
            pilote->touche(forms::vbKeyReturn);
        ASSERT_EQ(f.grille().Curcol(), id);
        pilote->saisit(f.Saisie1, valeur);
    }
    // The cursor to the next line, through the line's end.
    void ligneSuivante(entry::frmEcri& f)
    {
        const int ligne = f.grille().CurLig();
        for (int i = 0; i < 12 && f.grille().CurLig() == ligne; ++i)
            pilote->touche(forms::vbKeyReturn);
        forms::DoEvents();
    }
    long nombre(const QString& sql) { return vb::CLng(valeur(QStringLiteral("SELECT Count(*) FROM ") + sql)); }
    // With VZ_IMAGES, the window's picture with a pop-up drawn over it (a menu or a list, shown or
    // not) with its top-left corner at `coin`, a point of the window's client area in pixels.
    void imageAvec(forms::Form& f, QWidget& surgi, QPoint coin, const QString& nom)
    {
        const QByteArray dossier = qgetenv("VZ_IMAGES");
        if (dossier.isEmpty()) return;
        const QString chemin = QDir(QString::fromLocal8Bit(dossier)).filePath(nom);
        ASSERT_TRUE(pilote->capture(f, chemin));
        const QImage fenetre(chemin);
        const QSize client = f.widget()->size();
        const int bord = (fenetre.width() - client.width()) / 2;
        const int titre = fenetre.height() - client.height() - 2 * bord;
        surgi.ensurePolished();
        if (!surgi.isVisible()) surgi.adjustSize();
        const QPixmap dessus = surgi.grab();
        const QPoint place = coin + QPoint(bord, bord + titre);
        // Room for a pop-up that goes past the window, as on a screen.
        QImage fond(fenetre.size().expandedTo(QSize(place.x() + dessus.width(), place.y() + dessus.height())),
            QImage::Format_RGB32);
        fond.fill(Qt::white);
        QPainter p(&fond);
        p.drawImage(0, 0, fenetre);
        p.drawPixmap(place, dessus);
        p.end();
        EXPECT_TRUE(fond.save(chemin, "PNG"));
    }

    void entete(long piece, int etat, bool report, const QString& declaration)
    {
        execute(QStringLiteral("INSERT INTO EcrEnt (Piece, Journal, [Date], Devise, Etat, FlReport, DeclarationTVA, "
                               "LibPiece) VALUES (%1, 'VT', #03/05/2008#, 'E', %2, %3, '%4', 'Facture Dupont')")
                    .arg(piece)
                    .arg(etat)
                    .arg(report ? QStringLiteral("True") : QStringLiteral("False"), declaration));
    }
};
