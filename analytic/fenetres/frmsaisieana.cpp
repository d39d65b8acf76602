/*
 * Lets the user enter the analytic lines of one journal and month in a grid, and writes them when
 * the entry is validated. The header fields load nothing themselves: a change there marks the
 * lines as stale, and they are read when the grid's editor next takes the focus, once a journal is
 * known. A cell that was changed is checked as the cursor leaves it, then passed to m_saisie,
 * which holds the lines and says what may be modified, and the line is redrawn from there. Grid
 * lines count from 1 and those of m_saisie from 0, hence the conversions throughout.
 */
#include "analytic/fenetres/frmsaisieana.h"

#include "analytic/fenetres/grilleana.h"
#include "analytic/postes.h"
#include "company/clespreferences.h"
#include "company/fenetres/frmpreference.h"
#include "company/preferences.h"
#include "core/divers.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "dialogs/fenetres/frmmemo.h"
#include "entry/colonnes.h"
#include "entry/ecrituresmaj.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/numeroserreur.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

#include <QPainter>
#include <QPixmap>

namespace analytic {

namespace {

    // These identifiers also appear as literals in the column lists of initGrille, so a renamed
    // column has to change in both places.
    const QString kRef = QStringLiteral("REF");
    const QString kDate = QStringLiteral("DATE");
    const QString kCompte = QStringLiteral("COMPTE");
    const QString kDesCompte = QStringLiteral("DESCOMPTE");
    const QString kDebit = QStringLiteral("DEBIT");
    const QString kCredit = QStringLiteral("CREDIT");
    const QString kLien = QStringLiteral("LIEN");
    const QString kLibManu = QStringLiteral("LIBMANU");
    const QString kDesPoste = QStringLiteral("DESPOSTE");
    const QString kNumEcr = QStringLiteral("NUMECR");
    const QString kNumero = QStringLiteral("NUMERO");
    // FromQorListe compares these codes with the list type put in capitals, so they must stay in
    // capitals.
    const QString kListeComptes = QStringLiteral("LPC");
    const QString kListeJournaux = QStringLiteral("LJOURN");
    const QString kListeLibelles = QStringLiteral("LLIBAUTO");
    const QString kTitreSaisie = QStringLiteral("Saisie des écritures analytiques");
    // The complement's events: a key down (key, shift), a character typed.
    constexpr int kComplementToucheBas = 4;
    constexpr int kComplementCaractere = 8;
    constexpr int kStylePoste = 66;
    // gestionColonne gives this style to the account column in place of kStylePoste when the
    // current line's account may not be changed.
    constexpr int kStyleCompteAffiche = 68;
    constexpr long kStyleGrilleSaisie = grid::style::CelluleLostFocus | grid::style::CelluleGotFocus
        | grid::style::Memoire | grid::style::LigneGotFocus | grid::style::LigneLostFocus
        | grid::style::RetourEntete | grid::style::TriParEntete | grid::style::PopupColonnes
        | grid::style::Complement | grid::style::ComplementValider | grid::style::ModificationColonnage;
    constexpr long kCouleurInverseSaisie = 0xC0FFFF;

    // Null and empty values give an empty string without reaching CStr, so callers can compare
    // cells without testing for them first.
    QString texteSansBlancs(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed();
    }

    // Gives the column of m_saisie behind a grid column. Display columns such as DESCOMPTE or
    // NUMECR have none: `connue` is then false and the Poste returned is a mere filler, so the
    // caller must test `connue` first.
    SaisieAna::Colonne colonneDe(const QString& id, bool* connue)
    {
        using C = SaisieAna::Colonne;
        static const QList<QPair<QString, C>> colonnes { { ColonnePoste, C::Poste }, { kRef, C::Reference },
            { kDate, C::Date }, { kCompte, C::Compte }, { kDebit, C::Debit }, { kCredit, C::Credit },
            { kLibManu, C::LibManu } };
        for (const auto& [nom, c] : colonnes)
            if (nom == id) {
                *connue = true;
                return c;
            }
        *connue = false;
        return C::Poste;
    }

    // The strip of the "LIEN" column: a chain link for a tied line, a short dash for a free one.
    QPixmap imagesLien()
    {
        constexpr int cote = 16;
        // Two square images side by side, 32 by 16 pixels in all: the chain is the first, the dash
        // the second. DescriptionColonne refers to them by that rank.
        QPixmap bande(2 * cote, cote);
        bande.fill(Qt::white);
        QPainter p(&bande);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0, 96, 160), 2));
        p.drawRoundedRect(QRectF(1.5, 5.5, 8, 5), 2.5, 2.5);
        // The links overlap to look joined: the first spans 1.5 to 9.5 across, this one 6.5 to
        // 14.5.
        p.drawRoundedRect(QRectF(6.5, 5.5, 8, 5), 2.5, 2.5);
        p.setPen(QPen(QColor(160, 160, 160), 1));
        p.drawLine(cote + 5, cote / 2, cote + 11, cote / 2);
        return bande;
    }

    bool analytiqueCent()
    {
        // Just the letter O, in either case and with blanks around it, turns the option on; an
        // empty preference counts as no.
        return company::GetPref(company::prefs::AnalytiqueCent).trimmed().toUpper() == QLatin1String("O");
    }

    QString moisCourant()
    {
        // For example, a day in March 2024 gives 03/24.
        return vb::Format(vb::Variant(vb::Date()), QStringLiteral("mm/yy"));
    }

} // namespace

FrmSaisieAna::FrmSaisieAna()
    : Form(QStringLiteral("FrmSaisieAna"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    // Ticking the box reads nothing yet: entreeGrille reloads the lines when the grid takes the
    // focus.
    LienCoche.Click = [this] { m_aRecharger = true; };
    LienCoche.GotFocus = [this] { m_dansGrille = false; boutonsGrille(false); };
}

FrmSaisieAna::~FrmSaisieAna()
{
    // The grid was given a bare pointer to m_ecran; cutting it here means the destruction order of
    // the two members does not matter.
    if (m_grille) m_grille->ecran(nullptr);
}

void FrmSaisieAna::Construit()
{
    Caption(kTitreSaisie);
    KeyPreview(true);
    Move(0, 0, 8760, 6840);
    // The button panel spans the client area.
    TailleClient(8760, ScaleHeight());
    const struct
    {
        int index;
        const char* libelle;
        int gauche;
    } libelles[] = { { ChampJournal, "Journal:", 120 }, { ChampMois, "Mois:", 4200 }, { 2, "Lien Comptable :", 6000 } };
    for (const auto& l : libelles) {
        qorctl::StdLabel& t = Texte.cree(l.index);
        t.Caption(QString::fromUtf8(l.libelle));
        t.Move(l.gauche, 150, l.index == 2 ? 1400 : 800, 300);
    }
    qorctl::StdSais& journal = Saisie.cree(ChampJournal);
    journal.Param(QStringLiteral("A5@CODE Car=M RCH"));
    journal.Move(960, 120, 900, 330);
    forms::Label& nom = Info.cree(0);
    nom.Move(1920, 150, 2200, 300);
    qorctl::StdSais& mois = Saisie.cree(ChampMois);
    mois.TypeChamp(2);
    mois.Format(QStringLiteral("MA;F;R"));
    mois.Param(QStringLiteral("D MA RCH Obl=N "));
    mois.Move(4800, 120, 900, 330);
    LienCoche.Move(7440, 150, 300, 300);
    picture1.Move(120, 600, 8160, 4200);
    VScroll1.Move(8280, 600, 240, 4200);
    qorctl::StdLabel& total = Texte.cree(3);
    total.Caption(QStringLiteral("Total"));
    total.Move(120, 4860, 800, 300);
    const char* bulles[] = { "Total Débit", "Total Crédit", "Solde" };
    // Debit, credit and balance, in the order afficheTotaux fills them. These positions are
    // provisional: ModificationColonnage moves the labels under their columns once the grid
    // exists.
    for (int i = 0; i < 3; ++i) {
        forms::Label& t = infoTotaux.cree(i);
        t.ToolTipText(QString::fromUtf8(bulles[i]));
        t.Alignment(forms::vbRightJustify);
        t.Move(3600 + i * 1500, i == 2 ? 5160 : 4860, 1400, 300);
    }
    Panelbouton.Move(0, 5520, 8760, 600);
    // The order of this table is the order on screen; the index is what Bouton_Click receives and
    // has no effect on the position.
    const struct
    {
        int index;
        const char* legende;
        const char* bulle;
    } boutons[] = {
        { BoutonValider, "&Valider;F2", "" },
        { BoutonComplement, "&Compl.;F6", "" },
        { BoutonInserer, "&Insérer;F9", "Insérer Ligne (Control + Inser)" },
        { BoutonSupprimer, "&Suppr.;F10", "Supprimer Ligne (Control + Suppr)" },
        { BoutonNote, "&Note;F12", "Note" },
        { BoutonPreferences, "&Préférences", "Préférences" },
        { BoutonQuitter, "&Quitter;Ech", "" },
    };
    int rang = 0;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.ToolTipText(QString::fromUtf8(b.bulle));
        bouton.Container(Panelbouton);
        // Placed by rank: the seventh button starts at 60 + 6 * 1230 = 7440 and ends at 8620,
        // inside the 8760 of the panel. An eighth would not fit at this width.
        bouton.Move(60 + rang * 1230, 60, 1180, 420);
        ++rang;
    }
    Saisie1.KeyDown = [this](int& KeyCode, int Shift) { touchesEditeur(KeyCode, Shift); };
    // A code of one or two characters followed by a space becomes its automatic label.
    Saisie1.KeyPress = [this](int& KeyAscii) {
        // libelleAutomatique has already put the space after the label, so the key is swallowed;
        // otherwise there would be two. When the code has no label the space is typed as usual.
        if (KeyAscii == ' ' && m_grille->Curcol() == kLibManu && libelleAutomatique(Saisie1, QStringLiteral(" ")))
            KeyAscii = 0;
    };
    // The editor's search request is replayed as F4, so that the list opened depends on the
    // current column in one place. The key needs a variable because touchesEditeur sets it to 0.
    Saisie1.Recherche = [this](int) {
        int touche = forms::vbKeyF4;
        touchesEditeur(touche, 0);
    };
}

void FrmSaisieAna::Form_Load()
{
    try {
        m_saisie.setAna100(analytiqueCent());
        Saisie(ChampMois).Text(moisCourant());
        // No line is read at load time, since there is no journal yet.
        m_aRecharger = true;
        Ressource.Picture(imagesLien());
        // Read before initGrille, because DescriptionColonne chooses the format of the amounts
        // from it.
        m_formatSaisieE90 = company::GetPref(QStringLiteral("E90")).trimmed().toUpper() == QLatin1String("O");
        try {
            initGrille();
        } catch (const vb::Erreur& e) {
            // A stored layout that no longer fits: the grid's layouts go and it starts again.
            if (e.numero() != vb::ErrIndiceHorsSelection) throw;
            // The layouts must be cleared before the second attempt, or it would meet the same
            // stored layout. Other errors go on to the outer handler.
            core::RazVue(QStringLiteral("ECRIANA"));
            initGrille();
        }
        m_dansGrille = false;
        boutonsGrille(false);
        core::CentreFenetre(*this);
        // Set last: if the load fails it stays false, and Form_QueryUnload then lets the window
        // close without going through the Quit button.
        m_charge = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Saisie Ana (FL)"))) forms::Unload(*this);
    }
}

void FrmSaisieAna::initGrille()
{
    // Form_Load may call this twice. The old grid is detached first, because replacing m_ecran on
    // the next line destroys the screen it points to.
    if (m_grille) m_grille->ecran(nullptr);
    m_ecran = std::make_unique<grid::EcranForms>(*this, picture1, Saisie1, &VScroll1, nullptr, &Ressource);
    m_ecran->boutonComplement(&Bouton(BoutonComplement));
    m_grille = std::make_unique<grid::Scroll>();
    m_grille->ecran(m_ecran.get());
    m_grille->MajEcran(0);
    m_grille->Form(this);
    m_grille->Saisie(true);
    // Each entry is an identifier and a width in pixels. DescriptionColonne must know each
    // identifier, as it answers false for one missing from its table.
    m_grille->ListeColOrigine(QStringLiteral(
        "POSTE@56//REF@56//DATE@56//COMPTE@70//DESCOMPTE@120//DEBIT@70//CREDIT@70//LIEN@25//"));
    m_grille->ListeComplOrigine(QStringLiteral("LIBMANU//DESPOSTE//NUMECR//"));
    m_grille->ListeColNonGereOrigine(QStringLiteral("NUMERO//"));
    m_grille->Maxligne(10000);
    m_grille->TypeParametrage(QStringLiteral("ECRIANA") + core::programme().NumPoste);
    m_grille->CouleurInverse(kCouleurInverseSaisie);
    m_grille->Style(kStyleGrilleSaisie);
    m_grille->FinParam(true);
    grid::relieControles(*m_grille, *m_ecran);
    // Called by hand once the grid has its columns, to bring the totals under them for the first
    // time.
    ModificationColonnage();
    // entreeGrille comes before the grid's own GotFocus, so that stale lines are reloaded before
    // the grid starts to work on the current cell. A focus received while the window is not the
    // active one is ignored.
    Saisie1.GotFocus = [this] {
        if (!m_ecran->fenetreActive()) return;
        entreeGrille();
        m_grille->GotFocus();
    };
}

bool FrmSaisieAna::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    // The E90 preference decides whether amounts may carry a sign.
    const QString montant
        = (m_formatSaisieE90 ? entry::FormatMontantsSignes() : entry::FormatMontants()) + QStringLiteral(";B");
    // In the style field, 2 is a cell open to entry and 4 one that is only displayed. For the
    // date, the account and the amounts this is just a starting value: gestionColonne sets it
    // again for the current line.
    const DefColonne defs[] = {
        { ColonnePoste, "Poste Analytique", "Poste", 56, grid::types::Texte, QString(),
            QStringLiteral("A8@CODE Car=M RCH"), kStylePoste, 9 },
        { kRef, "Référence", "Réf.", 56, grid::types::Texte, QStringLiteral("8;M"), QString(), 2, 1 },
        { kDate, "Date", "Date", 56, grid::types::Date, QStringLiteral("JMA"), QString(), 2, 9 },
        { kCompte, "Compte", "Cmpt", 80, grid::types::Code, QStringLiteral("R;F"), QString(), kStylePoste,
            9 },
        { kDesCompte, "Désignation Compte", "Dés.", 120, grid::types::Texte, QStringLiteral("30"), QString(),
            4, 1 },
        { kDebit, "Débit", "Déb.", 80, grid::types::Nombre, montant, QString(), 2, 9 },
        { kCredit, "Crédit", "Créd.", 80, grid::types::Nombre, montant, QString(), 2, 9 },
        { kLien, "Lien Comptable", "Lien", 25, grid::types::Texte, QString(), QString(),
            grid::stylecol::LargeurFixe | grid::stylecol::Image, 9 },
        // The label as EcrAna.LibManu holds it (50 characters).
        { kLibManu, "Libellé écriture", "Libellé ", 120, grid::types::Texte, QStringLiteral("50;R"),
            QString(), 2, 2 },
        { kDesPoste, "Désignation Poste", "Dés. Ana.", 120, grid::types::Texte, QStringLiteral("30"),
            QString(), 4, 2 },
        { kNumEcr, "Numéro Ecriture", "NumEcr.", 60, grid::types::Texte, QStringLiteral("10;B"), QString(), 4,
            2 },
        { kNumero, "Numéro", "Num.", 0, grid::types::Nombre, QString(), QString(), 4, 4 },
    };
    if (!DecritColonne(defs, c, identifiant)) return false;
    if (identifiant == kLien) {
        // Ties the cell's value to a picture of the strip: 0, a free line, shows the second (the
        // dash), and 1, a tied line, shows the first (the chain). afficheLigne writes these two
        // values.
        c.AddRessource(0, 2);
        c.AddRessource(1, 1);
    }
    if (identifiant == kDebit || identifiant == kCredit) {
        c.FormatAff = entry::FormatAffMontants();
        c.Monetaire = true;
    }
    return true;
}

// ---------------------------------------------------------------- the header

void FrmSaisieAna::Saisie_GotFocus(int Index)
{
    // Focus in the header means the cursor is out of the grid, so the buttons that act on a grid
    // line are disabled.
    m_dansGrille = false;
    boutonsGrille(false);
    core::AfficheStatut(Index == ChampJournal ? QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche")
                                              : QStringLiteral("F4 : Calendrier"));
}

void FrmSaisieAna::Saisie_Recherche(int Index)
{
    if (Index == ChampJournal) ouvreListe(kListeJournaux);
    else session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
}

// Runs when a header field is left. The month is merely compared with the one loaded; the journal
// goes through several checks, and m_journalCharge changes once they have passed, so it keeps
// naming the journal of the lines in the grid until then.
void FrmSaisieAna::Saisie_Sortie(int Index)
{
    try {
        // The focus also leaves when another window, such as a list, becomes active; the field is
        // not checked then.
        if (forms::Screen::ActiveForm() != this) return;
        forms::Control* destination = forms::Screen::ActiveControl();
        // Quitting must stay possible with an empty or wrong field.
        if (destination && destination == &Bouton(BoutonQuitter)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            QString t;
            core::MsgErreurSaisie(champ, t);
            return;
        }
        if (Index == ChampMois) {
            // Coming back to the month already loaded asks for no new reading: with 03/24 loaded,
            // leaving the field at 03/24 changes nothing.
            if (champ.Text().trimmed() != m_moisCharge) m_aRecharger = true;
            return;
        }
        const QString code = champ.Text().trimmed().toUpper();
        if (code.isEmpty()) {
            QString t = QStringLiteral("!#Vous devez saisir un journal.");
            core::MsgErreurSaisie(champ, t);
            return;
        }
        // The same journal again: its lines, with the changes made to them, stay as they are.
        if (code == m_journalCharge) return;
        // Pending lines are written under the journal they were typed for.
        if (m_saisie.modifie() && !ValideAnalytique(m_journalCharge)) {
            // The lines could not be written, so the field goes back to their journal and they
            // remain pending.
            champ.Text(m_journalCharge);
            return;
        }
        server::ClsJournal journal;
        if (!journal.Existe(code)) {
            // Unknown journal: the name is cleared and the list opens at the code typed.
            // m_journalCharge is left alone.
            Info(0).Caption(QString());
            ouvreListe(kListeJournaux, QString(), true);
            return;
        }
        champ.Text(code);
        Info(0).Caption(journal.vNom());
        m_journalCharge = code;
        m_aRecharger = true;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// ---------------------------------------------------------------- the grid's lines

void FrmSaisieAna::entreeGrille()
{
    m_dansGrille = true;
    boutonsGrille(true);
    // Without the stale flag the lines in place are kept, so going to a button or the header and
    // back does not lose the typing.
    if (!m_aRecharger) return;
    // The stale flag stays set here, so the next entry into the grid tries again once a journal
    // has been given.
    if (m_journalCharge.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous devez saisir un journal !"), QStringLiteral("Attention"));
        core::DonneFocus(Saisie(ChampJournal));
        return;
    }
    chargeLignes();
}

void FrmSaisieAna::chargeLignes()
{
    m_aRecharger = false;
    // Kept as text, because Saisie_Sortie compares it with the text of the field.
    m_moisCharge = Saisie(ChampMois).Text().trimmed();
    // The preference may have changed since the window was opened, so it is read again before the
    // lines.
    m_saisie.setAna100(analytiqueCent());
    // The month is passed as its first day, and the box as true when it is ticked.
    m_saisie.charge(m_journalCharge, PremierJourMois(m_moisCharge), LienCoche.Value() == 1);
    afficheLignes();
    m_grille->CurLig(1);
    m_grille->Curcol(m_grille->GetFirstSaisissable());
    // Comes after the cursor is placed, since the column styles depend on the current line.
    gestionColonne();
}

void FrmSaisieAna::afficheLignes()
{
    // Screen updates are held while the lines are replaced, then turned on again before a single
    // refresh.
    m_grille->MajEcran(0);
    m_grille->EffaceDonnee();
    for (int i = 1; i <= m_saisie.nombre(); ++i)
        afficheLigne(i);
    // The grid must be told its last line: filling the cells is not relied on to set it.
    m_grille->CurMaxLigne(m_saisie.nombre());
    m_grille->MajEcran(-1);
    m_grille->Refresh(false);
    afficheTotaux();
}

void FrmSaisieAna::afficheLigne(int ligne)
{
    const LigneSaisieAna l = m_saisie.ligne(ligne - 1);
    // A zero amount is shown as an empty cell, so the unused side of a line stays blank.
    const auto montant = [](double m) { return m == 0 ? vb::Variant(QString()) : vb::Variant(m); };
    m_grille->DonneeL(ligne, ColonnePoste, l.Poste);
    m_grille->DonneeL(
        ligne, kDesPoste, l.Poste.isEmpty() ? QString() : session::LibelleListe(ListePostes, l.Poste));
    m_grille->DonneeL(ligne, kRef, l.Reference);
    m_grille->DonneeL(ligne, kDate,
        core::EstVide(l.Date) ? QString() : vb::Format(l.Date, QStringLiteral("dd/mm/yy")));
    m_grille->DonneeL(ligne, kCompte, l.Compte);
    m_grille->DonneeL(ligne, kDesCompte, l.Compte.isEmpty() ? QString() : session::LibelleListe(kListeComptes, l.Compte));
    m_grille->DonneeL(ligne, kDebit, montant(l.Debit));
    m_grille->DonneeL(ligne, kCredit, montant(l.Credit));
    m_grille->DonneeL(ligne, kLien, l.liee() ? 1 : 0);
    m_grille->DonneeL(ligne, kLibManu, l.LibManu);
    // The entry number has a meaning only for a tied line; a free one shows nothing.
    m_grille->DonneeL(ligne, kNumEcr, l.liee() ? QString::number(l.NumEcr) : QString());
    m_grille->DonneeL(ligne, kNumero, static_cast<double>(l.Numero));
    m_grille->AffLigne(ligne);
}

void FrmSaisieAna::afficheTotaux()
{
    const QString format = entry::FormatAffMontants();
    // Taken from m_saisie and not from the cells, so an amount being typed counts only after its
    // cell has been accepted. The balance is debit less credit: 100 and 130 give -30.
    const double d = m_saisie.totalDebit(), c = m_saisie.totalCredit();
    infoTotaux(0).Caption(u' ' + vb::Format(vb::Variant(d), format));
    infoTotaux(1).Caption(u' ' + vb::Format(vb::Variant(c), format));
    infoTotaux(2).Caption(u' ' + vb::Format(vb::Variant(d - c), format));
}

// Opens or closes the date, account and amount columns to entry. A style belongs to the whole
// column, not to a cell, so this must run again each time the current line changes. A column the
// grid does not return is skipped.
void FrmSaisieAna::gestionColonne()
{
    const int i = m_grille->CurLig() - 1;
    const auto style = [&](const QString& id, SaisieAna::Colonne c, int saisissable, int affiche) {
        if (auto col = m_grille->GetCol(id)) col->Style = m_saisie.modifiable(i, c) ? saisissable : affiche;
    };
    style(kDate, SaisieAna::Colonne::Date, 2, 4);
    style(kCompte, SaisieAna::Colonne::Compte, kStylePoste, kStyleCompteAffiche);
    style(kDebit, SaisieAna::Colonne::Debit, 2, 4);
    style(kCredit, SaisieAna::Colonne::Credit, 2, 4);
}

void FrmSaisieAna::boutonsGrille(bool actifs)
{
    for (int i : { BoutonComplement, BoutonInserer, BoutonSupprimer })
        Bouton(i).Enabled(actifs);
}

void FrmSaisieAna::LigneGotFocus(const QString&)
{
    try {
        if (m_dansGrille) gestionColonne();
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (LigneGF)"));
    }
}

bool FrmSaisieAna::LigneLostFocus(const QString&)
{
    try {
        forms::Control* vers = forms::Screen::ActiveControl();
        // These buttons do not count as leaving the line, so an empty line keeps its date when one
        // of them is used.
        for (int b : { BoutonQuitter, BoutonPreferences, BoutonNote, BoutonComplement })
            if (vers == &Bouton(b)) return true;
        // An empty line loses its date.
        const int i = m_grille->CurLig() - 1;
        // The grid can stand on a line m_saisie does not have yet; the range test must come first,
        // before the line is read.
        if (i < m_saisie.nombre() && m_saisie.ligne(i).vide() && !core::EstVide(m_saisie.ligne(i).Date)) {
            // The date is cleared in both places: m_saisie, which is what gets written, and the
            // cell on screen.
            m_saisie.change(i, SaisieAna::Colonne::Date, {});
            m_grille->Donnee(kDate, QString());
        }
        return true;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (LigneLf)"));
        return false;
    }
}

void FrmSaisieAna::retourentete2(const QString&)
{
    core::DonneFocus(Saisie(ChampMois));
}

void FrmSaisieAna::EvenementDansComplement(const QString&, int code, const vb::Variant& a, const vb::Variant& b)
{
    auto* zone = dynamic_cast<qorctl::StdSais*>(forms::Screen::ActiveControl());
    if (!zone) return;
    // Keys typed in the complement get the same shortcuts as in the grid's editor. Escape is left
    // out, because touchesEditeur would take it as a request to quit the window.
    if (code == kComplementToucheBas && vb::CInt(a) != forms::vbKeyEscape) {
        int touche = vb::CInt(a);
        touchesEditeur(touche, vb::CInt(b));
    } else if (code == kComplementCaractere && vb::CInt(a) == ' ' && m_grille->Curcol() == kLibManu) {
        // The zone types the space itself after this call: it is the blank after the label.
        libelleAutomatique(*zone, QString());
    }
}

// The text of `champ`, a code of one or two characters, becomes its automatic label followed by
// `fin`, the caret at the end; false (nothing changed) when the code has no label.
bool FrmSaisieAna::libelleAutomatique(qorctl::StdSais& champ, const QString& fin)
{
    const QString code = champ.Text().trimmed();
    // More than two characters is ordinary text, not a code, and is left as typed.
    if (code.isEmpty() || code.size() > 2) return false;
    const QString libelle = session::LibelleListe(kListeLibelles, code);
    if (libelle.isEmpty()) return false;
    // Cut to the 50 characters the label can hold. With the label "Loyer" and a space as `fin`,
    // the field becomes "Loyer " and typing goes on from there.
    champ.Text(QString(libelle + fin).left(50));
    champ.SelStart(static_cast<int>(champ.Text().size()));
    return true;
}

void FrmSaisieAna::SortieScroll(const QString&)
{
    forms::Control* vers = forms::Screen::ActiveControl();
    // Insert, Delete and Complement act on the current line. The focus has moved to the button by
    // the time it is clicked, so the grid must still count as entered, or Bouton_Click would
    // ignore the first two.
    if (vers == &Bouton(BoutonComplement) || vers == &Bouton(BoutonInserer) || vers == &Bouton(BoutonSupprimer)) {
        m_dansGrille = true;
    } else if (vers != &Bouton(BoutonNote) && vers != &Bouton(BoutonPreferences)) {
        // Note and Preferences are left out of this case: m_dansGrille keeps its value, and
        // Bouton_Click uses it to decide whether to give the focus back to the editor.
        m_dansGrille = false;
    }
    boutonsGrille(m_dansGrille);
}

void FrmSaisieAna::ModificationColonnage()
{
    // The totals under the debit and credit columns (widths in pixels, 15 twips each), the
    // balance at the grid's right edge.
    if (!m_grille) return;
    // The grid puts the window in pixels.
    const int echelle = ScaleMode() == forms::vbPixels ? 1 : 15;
    // 4860 twips are 324 pixels, used as they stand or turned back into twips according to the
    // window's scale.
    const int haut = 4860 / 15 * echelle;
    const auto place = [&](int index, const QString& id) {
        // Adds up the widths of the columns before the one sought. With the original layout the
        // debit starts at 56 + 56 + 56 + 70 + 120 = 358 pixels, or 5370 twips. If the column is
        // not found, the total keeps its place.
        int gauche = 0;
        for (int p = 1;; ++p) {
            const auto c = m_grille->colonne(p);
            if (!c) return;
            if (c->Identifiant == id) {
                infoTotaux(index).Move(picture1.Left() + gauche * echelle, haut, (c->Largeur + 4) * echelle, 20 * echelle);
                return;
            }
            gauche += c->Largeur;
        }
    };
    place(0, kDebit);
    place(1, kCredit);
    // One row (20 pixels) below the other totals, so it cannot cover them whatever the order of
    // the columns.
    infoTotaux(2).Move(picture1.Left() + picture1.Width() - 94 * echelle, haut + 20 * echelle, 94 * echelle, 20 * echelle);
}

// ---------------------------------------------------------------- cells

void FrmSaisieAna::CelluleGotFocus(const QString&)
{
    try {
        const QString c = m_grille->Curcol();
        const int ligne = m_grille->CurLig();
        // The designation is looked up again on entry, because the code may have been put in the
        // cell by a list, a card or a copy.
        if (c == kCompte) {
            const QString compte = texteSansBlancs(m_grille->Donnee(kCompte));
            m_grille->Donnee(kDesCompte, compte.isEmpty() ? QString() : session::LibelleListe(kListeComptes, compte));
        } else if (c == ColonnePoste) {
            const QString poste = texteSansBlancs(m_grille->Donnee(ColonnePoste));
            m_grille->Donnee(
                kDesPoste, poste.isEmpty() ? QString() : session::LibelleListe(ListePostes, poste));
        }
        // After F7 or Ctrl+L the cell already holds the new value. Taking it as the old one would
        // make CelluleLostFocus see no change and never pass it to m_saisie, so the earlier
        // m_ancienne is kept once.
        if (m_copiee)
            m_copiee = false;
        else
            m_ancienne = m_grille->Donnee(c);
        // A product account goes to the credit side when the cursor moves forward into the debit.
        if (c == kDebit
            && (m_grille->Cause() == grid::deplacement::Suivante
                || m_grille->Cause() == grid::deplacement::Bas)
            && texteSansBlancs(m_grille->Donnee(kCompte)).startsWith(u'7')
            && m_saisie.modifiable(ligne - 1, SaisieAna::Colonne::Credit)) {
            // Only a forward move (next cell or down) is redirected. Coming back from the credit
            // still stops on the debit, which would otherwise be out of reach for accounts
            // beginning with 7.
            m_grille->Curcol(kCredit);
            return;
        }
        static const QList<QPair<QString, const char*>> statuts {
            { ColonnePoste, "Ctrl+L : Copie Poste ligne précédente" },
            { kRef, "Ctrl+L : Copie Référence ligne précédente" },
            { kCompte, "Ctrl+L : Copie Compte ligne précédente ; F4 : Recherche ; F7 : Accès fiche" },
            { kDebit, "Ctrl+L : Copie Montant ligne précédente" },
            { kCredit, "Ctrl+L : Copie Montant ligne précédente" },
            { kLibManu, "Ctrl+L : Copie Compte ligne précédente ; Ctrl + D : Copie Désignation Compte" },
            { kDate, "Ctrl+L : Copie donnée de la ligne précédente" },
        };
        QString statut;
        // The first line has no line above it to copy, so just the account's search keys are
        // announced there.
        if (ligne == 1) {
            if (c == kCompte) statut = QStringLiteral("F4 : Recherche compte ; F7 : Accès fiche");
        } else {
            for (const auto& [id, t] : statuts)
                if (id == c) statut = QString::fromUtf8(t);
        }
        core::AfficheStatut(statut);
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CellGF)"));
    }
}

// Decides whether the cursor may leave the cell: -1 lets it go, 0 holds it. The order matters: the
// value is compared, then the right to change it, the voucher and the code are checked, and
// m_saisie is modified only once nothing has refused. A refused change puts m_ancienne back in the
// cell.
int FrmSaisieAna::CelluleLostFocus(const QString&)
{
    try {
        if (forms::Screen::ActiveControl() == &Bouton(BoutonQuitter)) return -1;
        if (!Saisie1.ValideSaisie()) {
            core::MsgBoite(core::ControleSaisie(Saisie1), core::TitreErreurSaisie);
            return 0;
        }
        const QString c = m_grille->Curcol();
        const int ligne = m_grille->CurLig();
        const int i = ligne - 1;
        bool connue = false;
        const SaisieAna::Colonne colonne = colonneDe(c, &connue);
        // A display column has nothing to record.
        if (!connue) return -1;
        const vb::Variant valeur = m_grille->Donnee(c);
        const bool montant = colonne == SaisieAna::Colonne::Debit || colonne == SaisieAna::Colonne::Credit;
        // Amounts are compared as numbers, so an empty cell and a 0 are the same value; the other
        // columns are compared as text without outer blanks.
        const bool change = montant ? core::ValNum(valeur) != core::ValNum(m_ancienne)
                                    : texteSansBlancs(valeur) != texteSansBlancs(m_ancienne);
        // Leaving here matters for tied lines: merely moving through their cells must not reserve
        // the voucher.
        if (!change) return -1;
        const auto refuse = [&] {
            m_grille->Donnee(c, m_ancienne);
            return 0;
        };
        if (!m_saisie.modifiable(i, colonne)) return refuse();
        // A tied line holds its voucher while it changes.
        if (const QString tenue = m_saisie.reserve(i); !tenue.isEmpty()) {
            // reserve gives a message when the voucher cannot be held, and an empty string when
            // the change may go on.
            core::MsgBoite(tenue, core::TitreErreurSaisie);
            return refuse();
        }
        const QString code = texteSansBlancs(valeur).toUpper();
        if (colonne == SaisieAna::Colonne::Poste && !code.isEmpty()) {
            if (!PosteExiste(code)) {
                m_grille->Donnee(c, m_ancienne);
                // An unknown code opens the list of posts and holds the cursor, so that the choice
                // made there lands in this cell.
                m_listeCible = ColonnePoste;
                ouvreListe(ListePostes, QString(), true);
                return 0;
            }
            m_grille->Donnee(kDesPoste, session::LibelleListe(ListePostes, code));
        } else if (colonne == SaisieAna::Colonne::Compte && !code.isEmpty()) {
            server::ClsCompte compte;
            if (!compte.Existe(code)) {
                m_grille->Donnee(c, m_ancienne);
                m_listeCible = kCompte;
                // The filter keeps the list to accounts with the analytic option, the one tested
                // below for a code typed by hand.
                ouvreListe(kListeComptes, QStringLiteral("FlCAna = -1"), true);
                return 0;
            }
            if (!compte.option(server::ClsCompte::CAna)) {
                core::MsgBoite(
                    QStringLiteral(
                        "!#Vous ne pouvez pas mouvementer ce compte. @Ce compte ne gère pas l'analytique."),
                    core::TitreErreurSaisie);
                return refuse();
            }
            m_grille->Donnee(kDesCompte, compte.vNom());
        } else if (montant && core::ValNum(valeur) != 0) {
            // The account must accept a movement on this side (1 for debit, -1 for credit) in this
            // journal. Without an account there is nothing to check yet; a zero amount is not
            // checked either.
            const QString numero = texteSansBlancs(m_grille->Donnee(kCompte));
            server::ClsCompte compte;
            if (!numero.isEmpty()
                && !compte.MvtOk(numero, colonne == SaisieAna::Colonne::Debit ? 1 : -1, m_journalCharge))
                return refuse();
        }
        // From here on the line counts as changed. Entering an amount on one side may clear the
        // other, which is why both are looked at next.
        m_saisie.change(i, colonne, valeur);
        // A line carries a debit or a credit, never both.
        if (colonne == SaisieAna::Colonne::Debit && m_saisie.ligne(i).Credit == 0) m_grille->Donnee(kCredit, QString());
        if (colonne == SaisieAna::Colonne::Credit && m_saisie.ligne(i).Debit == 0) m_grille->Donnee(kDebit, QString());
        // Redrawn from m_saisie, so the grid shows what was recorded and not what was typed.
        afficheLigne(ligne);
        afficheTotaux();
        return -1;
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (CellLF)"));
        return 0;
    }
}

// ---------------------------------------------------------------- validation and deletion

bool FrmSaisieAna::ValideAnalytique(const QString& journal)
{
    // Callers that are changing journal pass the old one; without an argument the lines go to the
    // journal they were loaded for.
    const QString code = journal.isEmpty() ? m_journalCharge : journal;
    // The first missing item stops the validation before anything is written, and the cursor is
    // taken to it. Only the post, date and account columns can be aimed at; for another column the
    // cursor just goes to the line.
    if (const auto manque = m_saisie.controle(vb::Variant(vb::Date()))) {
        afficheLigne(manque->ligne + 1);
        core::MsgBoite(manque->message, QStringLiteral("Validation"));
        static const QList<QPair<SaisieAna::Colonne, QString>> ids { { SaisieAna::Colonne::Poste,
                                                                         ColonnePoste },
            { SaisieAna::Colonne::Date, kDate }, { SaisieAna::Colonne::Compte, kCompte } };
        m_grille->CurLig(manque->ligne + 1);
        for (const auto& [c, id] : ids)
            if (c == manque->colonne) m_grille->Curcol(id);
        return false;
    }
    // Stays at -1 unless valide names a line, in which case the cursor is moved there.
    int refusee = -1;
    if (!m_saisie.valide(code, &refusee)) {
        if (refusee >= 0) m_grille->CurLig(refusee + 1);
        return false;
    }
    return true;
}

void FrmSaisieAna::SuppressionLigne()
{
    const int i = m_grille->CurLig() - 1;
    if (i < 0 || i >= m_saisie.nombre()) {
        // A line the grid has but m_saisie does not, such as a new one at the end, is removed from
        // the grid alone.
        if (i >= 0 && i < m_grille->CurMaxLigne()) m_grille->Supprime();
        return;
    }
    const QString refus = m_saisie.supprime(i);
    if (!refus.isEmpty()) {
        // The title depends on how the message begins, so rewording the refusals of m_saisie can
        // change the title of the box.
        core::MsgBoite(refus,
            refus.startsWith(QStringLiteral("Vous ne pouvez")) ? QStringLiteral("Interdiction")
                                                               : core::TitreErreurSaisie);
        return;
    }
    afficheLignes();
    m_grille->CurLig(std::max(1, std::min(i + 1, m_saisie.nombre())));
}

// Brings the window back to its state after loading, ready for another journal. The lines are
// emptied without being written, so the caller must have validated them first.
void FrmSaisieAna::EffaceForm()
{
    m_saisie.vide();
    if (m_grille) afficheLignes();
    Saisie(ChampMois).Text(moisCourant());
    Saisie(ChampJournal).Text(QString());
    Info(0).Caption(QString());
    LienCoche.Value(0);
    // Without this, typing the same journal again would look unchanged to Saisie_Sortie, and its
    // name would not be shown.
    m_journalCharge.clear();
    m_aRecharger = true;
}

void FrmSaisieAna::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case BoutonQuitter: forms::Unload(*this); return;
        case BoutonValider:
            // The cell being edited may not have been checked yet; if it is refused, the
            // validation stops and the cursor stays there.
            if (m_grille->DansScroll() && !m_grille->TraitementLostFocus()) return;
            if (m_saisie.modifie()) {
                session::JournalUtilisateur(QStringLiteral("Analytique"), QStringLiteral("Saisie"));
                // On a refusal the form is not emptied, so the lines can be corrected.
                if (!ValideAnalytique()) return;
            }
            EffaceForm();
            core::DonneFocus(Saisie(ChampJournal));
            return;
        case BoutonComplement: m_grille->ActiveComplement(); return;
        case BoutonInserer:
            if (!m_dansGrille) return;
            Saisie1.SetFocus();
            // m_saisie gets the new line first, at the same place as the grid. When the cursor is
            // past its last line there is nothing to shift, and only the grid inserts.
            if (m_grille->CurLig() <= m_saisie.nombre()) m_saisie.insere(m_grille->CurLig() - 1);
            m_grille->Insere();
            return;
        case BoutonSupprimer:
            if (!m_dansGrille) return;
            Saisie1.SetFocus();
            SuppressionLigne();
            return;
        case BoutonPreferences: {
            // ANA100 is read again only once the editor is closed.
            auto& preferences = forms::Nouvelle<company::FrmPreference>();
            preferences.Affiche(this, QStringLiteral("ANA"));
            core::AttendFermeture(preferences);
            m_saisie.setAna100(analytiqueCent());
            // The focus goes back to the editor only if the grid was in use; otherwise it would be
            // entered, and perhaps loaded, without being asked for.
            if (m_dansGrille) Saisie1.SetFocus();
            return;
        }
        case BoutonNote:
            m_note = dialogs::SaisieMemo(m_note, Caption());
            // The button's picture tells whether there is a note: 10 when it is empty, 9 when it
            // has text.
            Bouton(BoutonNote).Image(m_note.isEmpty() ? 10 : 9);
            if (m_dansGrille) Saisie1.SetFocus();
            return;
        default: return;
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

// ---------------------------------------------------------------- lists and keys

void FrmSaisieAna::ouvreListe(const QString& code, const QString& filtre, bool positionne)
{
    if (code == kListeJournaux) m_listeCible = QStringLiteral("JOURNAL");
    // Read before the list opens, so the search starts from what the user typed: in the header
    // field for a journal, in the grid's editor for the others.
    const QString tape = code == kListeJournaux ? Saisie(ChampJournal).Text() : Saisie1.Text();
    lists::ChoixDansVue(*this, code, true, filtre);
    // The account list is searched on its Compte column, the other lists on Code.
    if (positionne)
        lists::ChercherPremierListe(this, code == kListeComptes ? QStringLiteral("Compte") : QStringLiteral("Code"), tape);
}

// Receives the answer of a list opened by ouvreListe: a line chosen, or action 2, which closes the
// list and opens a card whose code is then used like a choice. The type of the list decides where
// the code goes.
void FrmSaisieAna::FromQorListe(lists::Liste& liste, const QString& typeListe, int& action)
{
    try {
        QString code;
        if (action == session::ActionChoixListe) {
            const vb::Variant id = liste.GetID();
            if (core::EstVide(id)) return;
            code = vb::CStr(id).trimmed();
        } else if (action == 2) {
            liste.Ferme();
            code = session::OuvreFicheListe(typeListe.toUpper(), QString());
        } else {
            return;
        }
        // The card was left without giving a code, so nothing changes.
        if (code.isEmpty()) return;
        const QString t = typeListe.toUpper();
        if (t == kListeJournaux) {
            Saisie(ChampJournal).Text(code);
            server::ClsJournal journal;
            if (journal.Existe(code)) {
                Info(0).Caption(journal.vNom());
                if (m_saisie.modifie() && code != m_journalCharge && !ValideAnalytique(m_journalCharge)) return;
                m_journalCharge = code.toUpper();
                m_aRecharger = true;
            }
        } else if (t == kListeComptes) {
            // Only the grid's cells are filled here, as for the posts and labels below; m_saisie
            // receives the value when the cell is left and CelluleLostFocus has accepted it.
            m_grille->Donnee(kCompte, code);
            m_grille->Donnee(kDesCompte, session::LibelleListe(kListeComptes, code));
        } else if (t == ListePostes) {
            m_grille->Donnee(ColonnePoste, code);
            m_grille->Donnee(kDesPoste, session::LibelleListe(ListePostes, code));
        } else if (t == kListeLibelles) {
            // The label's text goes into the cell, not its code.
            m_grille->Donnee(kLibManu, session::LibelleListe(kListeLibelles, code));
        }
    } catch (const vb::Erreur&) {
        erreur(QStringLiteral(" (FQL)"));
    }
}

// Shortcuts shared by the grid's editor and the complement's fields, all acting on the current
// column. Setting KeyCode to 0 marks the key as used, so that it has no further effect.
void FrmSaisieAna::touchesEditeur(int& KeyCode, int Shift)
{
    const QString c = m_grille->Curcol();
    const int ligne = m_grille->CurLig();
    if (Shift == 0 && KeyCode == forms::vbKeyF4) {
        KeyCode = 0;
        if (c == ColonnePoste)
            ouvreListe(ListePostes);
        else if (c == kCompte) ouvreListe(kListeComptes, QStringLiteral("FlCAna = -1"));
        else if (c == kLibManu) ouvreListe(kListeLibelles);
    } else if (Shift == 0 && KeyCode == forms::vbKeyF7) {
        KeyCode = 0;
        // Only accounts and posts have a card to open; elsewhere F7 just beeps.
        const QString liste = c == kCompte ? kListeComptes : c == ColonnePoste ? ListePostes : QString();
        if (liste.isEmpty()) {
            core::ecran().Bip();
            return;
        }
        const QString code = session::OuvreFicheListe(liste, texteSansBlancs(m_grille->Donnee(c)));
        if (!code.isEmpty()) {
            m_grille->Donnee(c, code);
            // Tells CelluleGotFocus to keep the former value as the old one, so that this change
            // is noticed when the cell is left.
            m_copiee = true;
        }
    } else if (Shift == forms::vbCtrlMask && (KeyCode == 'L' || KeyCode == 'l')) {
        KeyCode = 0;
        // On the first line there is nothing above to copy: the reference is cleared and the other
        // columns beep.
        if (ligne >= 2) {
            m_grille->Donnee(c, m_grille->DonneeL(ligne - 1, c));
            m_copiee = true;
        } else if (c == kRef) {
            m_grille->Donnee(kRef, QString());
        } else {
            core::ecran().Bip();
        }
    } else if (Shift == forms::vbCtrlMask && (KeyCode == 'D' || KeyCode == 'd')) {
        KeyCode = 0;
        if (c != kLibManu) {
            core::ecran().Bip();
            return;
        }
        const QString compte = texteSansBlancs(m_grille->Donnee(kCompte));
        auto* zone = dynamic_cast<qorctl::StdSais*>(forms::Screen::ActiveControl());
        // Adds the account's designation to what is already typed: "Loyer" and "Locations" give
        // "Loyer Locations", cut to 50 characters. The text comes from the field with the focus,
        // which may be the complement's, or else from the grid's editor.
        const QString libelle = (zone ? zone : &Saisie1)->Text().trimmed() + u' '
            + (compte.isEmpty() ? QString() : session::LibelleListe(kListeComptes, compte));
        m_grille->Donnee(kLibManu, libelle.left(50));
    } else if (Shift == forms::vbCtrlMask && KeyCode == forms::vbKeyInsert) {
        KeyCode = 0;
        // Goes through the button, so the shortcut follows the same path as a click.
        core::SimuleClic(Bouton(BoutonInserer));
    } else if (Shift == forms::vbCtrlMask && KeyCode == forms::vbKeyDelete) {
        KeyCode = 0;
        core::SimuleClic(Bouton(BoutonSupprimer));
    } else if (KeyCode == forms::vbKeyEscape) {
        KeyCode = 0;
        Bouton_Click(BoutonQuitter);
    }
}

void FrmSaisieAna::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void FrmSaisieAna::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void FrmSaisieAna::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (Shift == 0 && KeyCode == forms::vbKeyF7) {
            KeyCode = 0;
            if (forms::Screen::ActiveControl() == &Saisie(ChampJournal)) {
                const QString code = session::OuvreFicheListe(kListeJournaux, Saisie(ChampJournal).Text());
                // The card may give back another code; an empty one leaves the field as it was.
                if (!code.isEmpty()) Saisie(ChampJournal).Text(code);
            } else {
                core::ecran().Bip();
            }
            return;
        }
        if (Shift == forms::vbCtrlMask && KeyCode == forms::vbKeyReturn && m_dansGrille) KeyCode = forms::vbKeyReturn;
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void FrmSaisieAna::Form_KeyPress(int& KeyAscii)
{
    // Drops the character of the Escape key, and keeps double quotes out of the fields.
    if (KeyAscii == forms::vbKeyEscape || KeyAscii == '"') KeyAscii = 0;
}

void FrmSaisieAna::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is "&Quitter;Ech".
    if (UnloadMode == forms::vbFormCode || !m_charge) return;
    // The closing is cancelled and Quit is clicked instead. The unload this starts comes from the
    // code, so it passes the test above and does not loop.
    Cancel = 1;
    core::SimuleClic(Bouton(BoutonQuitter));
}

void FrmSaisieAna::Form_Unload(int&)
{
    m_charge = false;
    try {
        // Stored while the grid still has its screen, which is detached further down. A failure to
        // save the layout or the position is ignored so that the window closes anyway.
        if (m_grille) m_grille->StockerParametrage(false);
        core::MemorisePositionFiche(*this);
    } catch (const vb::Erreur&) {
    }
    // Lines that were not validated are dropped with the window.
    m_saisie.vide();
    core::AfficheStatut(QString());
    if (m_grille) m_grille->ecran(nullptr);
    core::FermeFenetre(*this);
}

void FrmSaisieAna::erreur(const QString& suffixe)
{
    // The grid is told of the error first, then the common handler decides whether the window has
    // to close.
    if (m_grille) m_grille->ErrScroll(-1);
    if (core::GereErreur(Caption() + suffixe)) forms::Unload(*this);
}

void enregistreFrmSaisieAna()
{
    session::EnregistreOuvreur(QStringLiteral("FrmSaisieAna"), [](const QVariantList&) {
        FrmSaisieAna& f = forms::Nouvelle<FrmSaisieAna>();
        forms::Load(f);
        // Form_Load unloads the window when its error handling asks for it; it must not be shown
        // after that.
        if (!f.Loaded()) return;
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace analytic
