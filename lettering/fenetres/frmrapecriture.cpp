/*
 * Runs a modal dialog that splits one amount over several account lines and hands the result back
 * through the request object it was opened with. Form_Load fills the header from the request,
 * builds the grid in code and checks the journal, which sets the date limits used by later checks.
 * Grid events then look up accounts, propose a label and propose the amount still to place.
 * Validation reads header and grid into one structure and closes only if nothing is refused.
 * Form_Unload copies the lines back on both exits, with m_valide deciding whether they count as
 * abandoned.
 */
#include "lettering/fenetres/frmrapecriture.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "grid/fenetres/ecranforms.h"
#include "lettering/fenetres/colonnes.h"
#include "lettering/fenetres/lignesgrille.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "session/commandes.h"
#include "session/listes.h"

#include <QTimer>

namespace lettering {

namespace {

    // Column identifiers used for reads and writes of cells; they must match the names in the
    // column list of Form_Load and in the table of DescriptionColonne.
    const QString COMPTE = QStringLiteral("COMPTE");
    const QString LIBCPT = QStringLiteral("LIBCPT");
    const QString LIBECR = QStringLiteral("LIBECR");
    const QString MONTANT = QStringLiteral("MONTANT");

    // A null or empty cell reads as an empty string, so the callers can trim and test the text
    // without checking the variant first.
    QString texteCellule(const vb::Variant& v) { return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v); }

} // namespace

// The handlers are attached to the control arrays, whose elements are created later in Construit;
// each handler receives the index of the element concerned.
frmRapEcriture::frmRapEcriture()
    : DialogueDiffere(QStringLiteral("frmRapEcriture"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    // Index 0 lists only the journals of type 'T' and index 2 opens the calendar; the reference
    // field, index 1, has no search.
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == 0)
            lists::ChoixDansVue(
                *this, QStringLiteral("LJOURN"), true, QStringLiteral(" Journaux.type = 'T'"), true);
        else if (Index == 2)
            session::PopupCalendrier(Name(), Saisie(2).Name(), 2);
    });
    // Remembers the field in m_dernier so that donneFocusDernier can return to it after a message
    // or the converter panel.
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        core::ModeFleches(-1);
        m_dernier = &Saisie(Index);
        if (Index == 0)
            core::AfficheStatut(QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche; PgDn : écritures"));
        if (Index == 2) core::AfficheStatut(QStringLiteral("F4 : Calendrier; PgDn : écritures"));
    });
}

// Form_Unload already releases the grid, so the detaching here acts only when the object is
// destroyed with its grid still present.
frmRapEcriture::~frmRapEcriture()
{
    if (m_grille) m_grille->ecran(nullptr);
}

void frmRapEcriture::Construit()
{
    Caption(QStringLiteral("Ecriture"));
    KeyPreview(true);
    Move(0, 0, 7845, 3660);
    const struct {
        int index;
        const char* libelle;
        const char* param;
        int haut;
    } champs[] = { { 0, "Journal trésorerie :", "A5@CODE Car=M RCH", 120 }, { 1, "Référence :", "A8 Car=M ", 480 },
        { 2, "Date :", "D JMA RCH ", 840 } };
    // Each label sits 30 units below the top of its field: the journal field is at 120 and its
    // label at 150.
    for (const auto& c : champs) {
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf8(c.libelle));
        l.Move(120, c.haut + 30, 1700, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Param(QString::fromLatin1(c.param));
        s.Move(1860, c.haut, 1200, 330);
    }
    Picture1.Move(120, 1260, 7300, 1500);
    Picture1.BackColor(0xFFFFFF);
    VScroll1.Move(7420, 1260, 255, 1500);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(4440, 2880, 1440, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(6000, 2880, 1440, 420);
    qorctl::StdBout& convertisseur = Bouton.cree(BoutonConvertisseur);
    convertisseur.Caption(core::LegendeConvertisseur);
    convertisseur.Move(120, 2880, 1800, 420);
}

void frmRapEcriture::Form_Load()
{
    try {
        // Starts as not validated, so that closing the window by any route other than an accepted
        // validation returns an abandoned entry.
        m_valide = false;
        if (demande) {
            Saisie(0).Text(demande->prJournal);
            Saisie(2).Text(vb::Format(demande->prDateEcr, QStringLiteral("dd/mm/yy")));
        }
        Saisie(1).Text(QString());
        m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
        m_grille = std::make_unique<grid::Scroll>();
        // Set to 0 while the grid is configured and put back to -1 just before the first Refresh.
        m_grille->MajEcran(0);
        m_grille->ecran(m_ecran.get());
        m_grille->Form(this);
        m_grille->ListeColOrigine(QStringLiteral("COMPTE@90//LIBCPT@120//LIBECR@120//MONTANT@50//"));
        m_grille->TypeParametrage(QStringLiteral("RAPECR"));
        // The same constant sizes the arrays and bounds the loops of EcritMontant and lignes, so
        // the grid and the returned entry have the same number of lines.
        m_grille->Maxligne(LignesEcritureRap);
        m_grille->CouleurInverse(65535);
        m_grille->Style(grid::style::Memoire | grid::style::CelluleLostFocus | grid::style::CelluleGotFocus | grid::style::LigneGotFocus
        | grid::style::LigneLostFocus | grid::style::RetourEntete | grid::style::ColonnesFixes);
        m_grille->FinParam(true);
        // Must come before the wrappers below: they capture the MouseDown and GotFocus handlers
        // present at that moment and call them in turn.
        grid::relieControles(*m_grille, *m_ecran);
        // A click on the grid counts only once the focus has reached it: a header field that keeps
        // the focus (its check refused) leaves the grid as it was.
        Picture1.MouseDown = [this, grille = Picture1.MouseDown](int b, int s, double x, double y) {
            // The active control is tested twice: first to see whether a move is needed, then to
            // see whether the move was accepted.
            if (forms::Screen::ActiveControl() != &Saisie1) {
                core::DonneFocus(Saisie1);
                if (forms::Screen::ActiveControl() != &Saisie1) return;
            }
            if (grille) grille(b, s, x, y);
        };
        Saisie1.KeyPress = [this](int& KeyAscii) { Saisie1_KeyPress(KeyAscii); };
        Saisie1.Recherche = [this](int) { Saisie1_Recherche(); };
        // Keeps the earlier handler and adds the note that the grid's input was the last one used;
        // FromQorListe and donneFocusDernier rely on it.
        Saisie1.GotFocus = [this, grille = Saisie1.GotFocus] {
            if (grille) grille();
            m_dernier = &Saisie1;
        };
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        m_etatConvertisseur = 0;
        core::MenuConvertisseurFenetre(*this, m_etatConvertisseur);
        // Checks the proposed journal at once, because this is what sets m_dateMin and m_dateMax;
        // otherwise they would stay empty if the user validated without passing through the
        // journal field.
        if (demande) Saisie_Sortie(0);
    } catch (const vb::Erreur&) {
        // The error handler's answer decides whether the half-loaded window is closed.
        if (core::GereErreur(QStringLiteral("Génère écriture (FL)"))) forms::Unload(*this);
    }
}

// The table describes the four columns with debit titles; the amount column is retitled as credit
// when the request's side is anything but 1. An identifier that decrit does not accept returns
// false.
bool frmRapEcriture::DescriptionColonne(const QString&, grid::Colonne& c, const QString& identifiant)
{
    static const DefColonne colonnes[] = {
        { "COMPTE", 1, 4, "", "Compte", "C.", 60, "R;F", 66, 1, 0 },
        { "LIBCPT", 2, 0, "", "Libellé Compte", "L.C.", 200, "100", 36, 1, 0xC0FFFF },
        { "LIBECR", 3, 0, "", "Libellé Ecriture", "L.E.", 200, "60;R", 2, 1, 0 },
        { "MONTANT", 4, 1, "", "Montant Débit", "Mt. D.", 60, "$", 2, 9, 0 },
    };
    if (!decrit(std::begin(colonnes), std::end(colonnes), c, identifiant)) return false;
    if (identifiant == MONTANT && demande && demande->prSens != 1) {
        c.TitreLong = QStringLiteral("Montant Crédit");
        c.TitreCourt = QStringLiteral("Mt. C.");
    }
    return true;
}

void frmRapEcriture::EcritMontant()
{
    if (!demande || !m_grille) return;
    // Grid lines count from 1 and the array from 0, hence the n - 1 below.
    std::array<vb::Currency, LignesEcritureRap> montants {};
    for (int n = 1; n <= LignesEcritureRap; ++n)
        montants[n - 1] = VersMontant(m_grille->DonneeL(n, MONTANT));
    const vb::Currency reste = ResteEcriture(montants, demande->prMontant);
    if (VersMontant(m_grille->Donnee(MONTANT)).raw() == 0 && reste.raw() != 0) {
        m_grille->Donnee(MONTANT, vb::Variant(reste));
        m_grille->Refresh();
    }
}

void frmRapEcriture::CelluleGotFocus(const QString&)
{
    const QString id = m_grille->Curcol();
    const bool premiere = m_grille->CurLig() == 1;
    QString statut;
    if (id == COMPTE)
        statut = premiere ? QStringLiteral("F4 : Recherche compte ; F7 : Accès fiche")
                          : QStringLiteral("Ctrl+L : Copie Compte ligne précédente ; F4 : Recherche ; F7 : Accès fiche");
    else if (!premiere && id == MONTANT)
        statut = QStringLiteral("Ctrl+L : Copie Montant ligne précédente");
    else if (!premiere && id == LIBECR)
        statut = QStringLiteral("Ctrl+L : Copie Libellé ligne précédente");
    // Also called with an empty text, for cells that have no hint of their own.
    core::AfficheStatut(statut);
    if (id == MONTANT) EcritMontant();
    // The default label is proposed only on a line that has an account and no label yet, so unused
    // lines stay blank and typed labels are kept. The preference is used first, the fixed text
    // when it is blank.
    if (id == LIBECR && texteCellule(m_grille->Donnee(LIBECR)).isEmpty()
        && !texteCellule(m_grille->Donnee(COMPTE)).isEmpty()) {
        QString defaut = core::LitIni(QStringLiteral("Rapproche"), QStringLiteral("Libellé")).trimmed();
        if (defaut.isEmpty()) defaut = QStringLiteral("Ecriture de pointage");
        m_grille->Donnee(LIBECR, defaut);
    }
}

// Returns -1 to accept the cell and 0 after reporting an unknown account. A blank account is
// accepted and clears the name beside it; an error during the check is reported and the cell
// accepted.
int frmRapEcriture::CelluleLostFocus(const QString&)
{
    try {
        if (m_grille->Curcol() != COMPTE) return -1;
        const QString compte = texteCellule(m_grille->Donnee(COMPTE)).trimmed();
        if (compte.isEmpty()) {
            m_grille->Donnee(LIBCPT, QString());
            return -1;
        }
        server::ClsCompte c;
        c.SetMessage(false);
        if (!c.Init(compte)) {
            core::MsgBoite(QStringLiteral("!#Le compte ") + compte + QStringLiteral(" n'existe pas."), QStringLiteral("Erreur saisie"));
            return 0;
        }
        m_grille->Donnee(LIBCPT, c.vNom());
        m_nomCompte = c.vNom();
        return -1;
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (CellLF)"));
        return -1;
    }
}

// A line left with neither account nor amount loses its labels, so no leftover text remains on a
// line that is not used. Nothing is touched when the focus has gone to the Quit button.
bool frmRapEcriture::LigneLostFocus(const QString&)
{
    if (forms::Screen::ActiveControl() == &Bouton(0)) return true;
    const int n = m_grille->CurLig();
    if (VersMontant(m_grille->DonneeL(n, MONTANT)).raw() == 0 && texteCellule(m_grille->DonneeL(n, COMPTE)).trimmed().isEmpty()) {
        m_grille->DonneeL(n, LIBCPT, QString());
        m_grille->DonneeL(n, LIBECR, QString());
    }
    return true;
}

void frmRapEcriture::retourentete2(const QString&)
{
    if (Saisie(0).Enabled()) core::DonneFocus(Saisie(0));
}

// Receives the answer of the lists opened by F4, either a record chosen or one just created. Any
// other action, or an empty code, changes nothing.
void frmRapEcriture::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const QString code = typeListe.toUpper();
    QString valeur;
    if (indexBouton == session::ActionCreerListe) {
        // The list gives way to the card of a new record, whose code comes back.
        liste.Ferme();
        valeur = session::OuvreFicheListe(code, QString()).trimmed();
    } else if (indexBouton == session::ActionChoixListe) {
        const vb::Variant id = liste.GetID();
        liste.Ferme();
        if (id.isNull() || id.isEmpty()) return;
        valeur = vb::CStr(id).trimmed();
    } else {
        return;
    }
    if (valeur.isEmpty()) return;
    if (code == QLatin1String("LJOURN")) {
        // Only the text is set here; the journal itself is checked by Saisie_Sortie when the field
        // is left.
        Saisie(0).Text(valeur);
        return;
    }
    // The list has had the focus meanwhile, so the last input used is tested rather than the
    // active control. The current column must also match the kind of list, or the code would land
    // in the wrong cell.
    if (!m_grille || m_dernier != &Saisie1) return;
    if (code == QLatin1String("LPC") && m_grille->Curcol() == COMPTE) {
        remplitCellule(COMPTE, valeur);
    } else if (code == QLatin1String("LLIBAUTO") && m_grille->Curcol() == LIBECR) {
        // The blank added and the caret placed at the end let the user go on typing after the
        // label.
        remplitCellule(LIBECR, QString(session::LibelleListe(QStringLiteral("LLIBAUTO"), valeur) + u' '));
        Saisie1.SelStart(static_cast<int>(Saisie1.Text().size()));
    }
}

// Writes to the current line. An account that is not found leaves the name cell as it was, without
// a message; CelluleLostFocus reports it when the cell is left.
void frmRapEcriture::remplitCellule(const QString& identifiant, const vb::Variant& valeur)
{
    m_grille->Donnee(identifiant, valeur);
    if (identifiant == COMPTE) {
        // The account's name at once, as its check on leaving the cell gives it.
        server::ClsCompte c;
        c.SetMessage(false);
        const QString compte = texteCellule(valeur).trimmed();
        if (!compte.isEmpty() && c.Init(compte)) {
            m_grille->Donnee(LIBCPT, c.vNom());
            m_nomCompte = c.vNom();
        }
    }
    m_grille->Refresh();
}

// F4 in a cell: the accounts in the account column (on the account typed so far), the automatic
// labels in the entry label; nothing elsewhere.
void frmRapEcriture::Saisie1_Recherche()
{
    if (!m_grille || forms::Screen::ActiveForm() != this) return;
    const QString id = m_grille->Curcol();
    if (id == COMPTE) {
        // The text is copied into the delayed call, and widget() as its context makes Qt drop the
        // call if the window is destroyed first.
        const QString tape = Saisie1.Text().trimmed();
        // Over this modal dialog the list is modal too: it is put on the account typed once it
        // shows, from its own event loop.
        if (!tape.isEmpty())
            QTimer::singleShot(0, widget(),
                [this, tape] { lists::ChercherPremierListe(this, QStringLiteral("Compte"), tape); });
        lists::ChoixDansVue(*this, QStringLiteral("LPC"), true, QString(), true);
    } else if (id == LIBECR) {
        lists::ChoixDansVue(*this, QStringLiteral("LLIBAUTO"), true, QString(), true);
    }
}

// A blank after the code of an automatic label gives the label and a blank, the caret at its end;
// a code without a label empties the cell.
void frmRapEcriture::Saisie1_KeyPress(int& KeyAscii)
{
    if (KeyAscii != ' ' || !m_grille || m_grille->Curcol() != LIBECR) return;
    const std::optional<QString> libelle = LibelleAutoEcriture(Saisie1.Text());
    // No value means the blank is typed normally; an empty string is a value and does replace the
    // text.
    if (!libelle) return;
    // Cancels the key, since the label put in already ends with a blank and a second one would
    // follow.
    KeyAscii = 0;
    Saisie1.Text(*libelle);
    Saisie1.SelStart(static_cast<int>(libelle->size()));
}

// Returns true when the key is handled. Keys typed in the grid's input go to toucheGrille first,
// so PgDn moves to the lines only from outside the grid.
bool frmRapEcriture::toucheFenetre(int& KeyCode, int Shift)
{
    forms::Control* actif = forms::Screen::ActiveControl();
    if (m_grille && actif == &Saisie1) return toucheGrille(KeyCode, Shift);
    // PgDn: from the header to the lines, as the fields' status text says.
    if (KeyCode == forms::vbKeyPageDown && Shift == 0 && m_grille) {
        m_grille->SetFocus();
        return true;
    }
    // F7 counts as handled wherever the focus is, but opens a card only from the journal field.
    if (KeyCode == forms::vbKeyF7) {
        if (actif == &Saisie(0)) {
            const QString code
                = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(0).Text().trimmed());
            if (!code.isEmpty()) Saisie(0).Text(code);
        }
        return true;
    }
    return false;
}

bool frmRapEcriture::toucheGrille(int KeyCode, int Shift)
{
    const bool ctrl = Shift & forms::vbCtrlMask;
    const QString id = m_grille->Curcol();
    const int n = m_grille->CurLig();
    // Tested before the Ctrl filter below, as F7 is used without it. It opens the card of the
    // account typed and beeps in the other columns.
    if (KeyCode == forms::vbKeyF7) {
        if (id != COMPTE) {
            core::ecran().Bip();
            return true;
        }
        const QString code
            = session::OuvreFicheListe(QStringLiteral("LPC"), Saisie1.Text().trimmed()).trimmed();
        if (!code.isEmpty()) remplitCellule(COMPTE, code);
        return true;
    }
    if (!ctrl) return false;
    if ((Shift & forms::vbAltMask) && (KeyCode == 'O' || KeyCode == 'o')) {
        m_grille->RestitutionEnvironnementOrigine();
        m_grille->MajEcran(-1);
        m_grille->Refresh();
        return true;
    }
    if (KeyCode == forms::vbKeyInsert) {
        m_grille->Insere();
        m_grille->Refresh();
        return true;
    }
    if (KeyCode == forms::vbKeyDelete) {
        m_grille->Supprime();
        m_grille->Refresh();
        return true;
    }
    if (KeyCode == 'D' || KeyCode == 'd') {
        // The account's name after the label typed (the account label itself takes no input).
        if (id != LIBECR) {
            core::ecran().Bip();
            return true;
        }
        // With "Frais" typed and "BANQUE" as the last accepted account name, the label becomes
        // "Frais BANQUE".
        remplitCellule(LIBECR, QString(Saisie1.Text().trimmed() + u' ' + m_nomCompte));
        Saisie1.SelStart(static_cast<int>(Saisie1.Text().size()));
        return true;
    }
    if (KeyCode == 'L' || KeyCode == 'l') {
        if (n < 2) {
            core::ecran().Bip();
            return true;
        }
        remplitCellule(id, m_grille->DonneeL(n - 1, id));
        return true;
    }
    return false;
}

// Checks a header field as it is left; Form_Load also calls it for the journal. The date is
// compared with the limits set by the last accepted journal, and the reference is not checked.
void frmRapEcriture::Saisie_Sortie(int Index)
{
    try {
        // Going to the Quit button skips the checks, so a wrong or missing value does not prevent
        // leaving the dialog.
        if (forms::Screen::ActiveControl() == &Bouton(0)) return;
        if (Index == 2) {
            const QString refus
                = RefusDateEcriture(core::DateSiecle(vb::Variant(Saisie(2).Text())), m_dateMin, m_dateMax);
            if (!refus.isEmpty()) {
                core::MsgBoite(refus, Caption());
                Saisie(2).GardeFocus();
                core::DonneFocus(Saisie(2));
            }
            return;
        }
        if (Index != 0) return;
        const QString code = Saisie(0).Text().trimmed().toUpper();
        if (code.isEmpty()) {
            core::MsgBoite(QStringLiteral("i#Vous devez saisir obligatoirement un code journal."), Caption());
            Saisie(0).GardeFocus();
            return;
        }
        server::ClsJournal j;
        j.SetMessage(false);
        vb::Variant debut, fin;
        if (j.Init(code)) j.PerSaisissable(debut, fin);
        // The start date stays empty when the journal is not found as well as when it has no open
        // period, so both cases are refused with this message.
        if (core::EstVide(debut)) {
            core::MsgBoite(QStringLiteral("!#Le journal est clôturé sur toute la période.@Sélectionnez un autre journal."), Caption());
            Saisie(0).GardeFocus();
            return;
        }
        m_dateMin = debut;
        m_dateMax = fin;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Génère écriture (FL)"));
    }
}

// Takes a snapshot of the header and the grid, used both for validation and for the values handed
// back. Without a grid only the header is filled in.
SaisieEcritureRap frmRapEcriture::lignes() const
{
    SaisieEcritureRap s;
    s.journal = Saisie(0).Text().trimmed().toUpper();
    s.reference = Saisie(1).Text().trimmed();
    s.date = core::DateSiecle(vb::Variant(Saisie(2).Text()));
    if (!m_grille) return s;
    for (int n = 1; n <= LignesEcritureRap; ++n) {
        s.comptes[n - 1] = texteCellule(m_grille->DonneeL(n, COMPTE)).trimmed();
        s.libelles[n - 1] = texteCellule(m_grille->DonneeL(n, LIBECR));
        s.montants[n - 1] = VersMontant(m_grille->DonneeL(n, MONTANT));
    }
    return s;
}

void frmRapEcriture::Bouton_Click(int Index)
{
    try {
        if (Index == BoutonQuitter) {
            m_valide = false;
            forms::Unload(*this);
            return;
        }
        if (Index == BoutonConvertisseur) {
            m_etatConvertisseur = core::PanneauConvertisseurFenetre(*this, m_etatConvertisseur, QString(),
                [this](double taux, bool inverse) { MontreTauxGrille(m_grille.get(), taux, inverse); });
            // The button click took the focus, so it goes back to the last field or to the grid.
            donneFocusDernier();
            return;
        }
        if (Index != BoutonValider || !demande) return;
        // Ends the entry of the current cell before lignes() reads the grid; otherwise the value
        // being typed could be missing from the check.
        m_grille->TraitementLostFocus();
        const QString refus = ValideEcriture(lignes(), demande->prMontant, m_dateMin, m_dateMax);
        if (!refus.isEmpty()) {
            core::MsgBoite(refus, QStringLiteral("Validation"));
            donneFocusDernier();
            return;
        }
        // Must be set before Unload, because Form_Unload reads it to fill the abandon flag.
        m_valide = true;
        forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Génère écriture (BC)"))) forms::Unload(*this);
    }
}

// The grid gets the focus through its own method rather than through its input control. A disabled
// field is skipped, and nothing happens if no input has had the focus yet.
void frmRapEcriture::donneFocusDernier()
{
    if (m_dernier == &Saisie1 && m_grille)
        m_grille->SetFocus();
    else if (m_dernier && m_dernier->Enabled())
        core::DonneFocus(*m_dernier);
}

void frmRapEcriture::Form_Unload(int&)
{
    if (demande) {
        // Read while the grid still exists; once it is released, lignes() would return the header
        // alone. The lines are copied even when the entry is abandoned, so the caller must look at
        // the flag.
        demande->retour = lignes();
        demande->retour.abandon = !m_valide;
    }
    if (m_grille) m_grille->StockerParametrage(false);
    // The grid goes before the screen object because it was given a plain pointer to it.
    m_grille.reset();
    m_ecran.reset();
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// Registers how the window is opened for a request. Logic of another type is refused with false.
void enregistreFrmRapEcriture()
{
    core::enregistreFenetre(QStringLiteral("frmRapEcriture"), [](core::LogiqueFenetre& logique, core::ModeOuverture) {
        auto* d = dynamic_cast<DemandeEcritureRap*>(&logique);
        if (!d) return false;
        frmRapEcriture& f = forms::Nouvelle<frmRapEcriture>();
        // Set before Load, since Form_Load reads the journal and date from it. The form keeps only
        // a pointer, so the request must outlive the window.
        f.demande = d;
        forms::Load(f);
        core::CentreFenetre(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
        return true;
    });
}

} // namespace lettering
