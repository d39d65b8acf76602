/*
 * Asks the user what to do with the unbalanced vouchers of the current company, then has them
 * checked, printed or deleted. The window holds only the choice and the print settings: m_pieces
 * counts, prints and deletes, and the check runs in a separate FrmControle window. It is reached
 * by name, with the vouchers to leave aside as first argument, or through the repair opener, which
 * works out that list itself and waits for the window to close. Both ways go through ouvre, which
 * hands over the list before loading the window.
 */
#include "entry/fenetres/frmecrituresbalancees.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "print/impression.h"
#include "session/chargement.h"
#include "session/commandes.h"
#include "session/sortieedition.h"

namespace entry {

namespace {

    // The kind of FrmControle that rebuilds the stored totals.
    constexpr int kControleCumuls = 1;

    // A text's position is the index of its box in chkOption, and Bouton_Click compares that index
    // with the Option constants. Reordering the texts alone would put a caption on another action.
    const char* const kOptions[] = { "Vérifier l'intégrité des pièces", "Editer les pièces concernées",
        "Supprimer les pièces concernées" };

} // namespace

frmEcrituresBalancees::frmEcrituresBalancees()
    : Form(QStringLiteral("frmEcrituresBalancees"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    chkOption.lie(&forms::CheckBox::Click, [this](int Index) { chkOption_Click(Index); });
}

void frmEcrituresBalancees::Construit()
{
    Caption(TitrePiecesDesequilibrees);
    BorderStyle(forms::vbFixedDialog);
    // The form must see keys before the focused control does, otherwise Form_KeyDown and
    // Form_KeyPress would miss those typed in the fields.
    KeyPreview(true);
    Move(0, 0, 6000, 4500);
    Message.Caption(QStringLiteral(
        "Des pièces déséquilibrées ont été trouvées dans le dossier en cours. Comment voulez-vous les traiter ? "));
    Message.WordWrap(true);
    Message.Move(120, 120, 5640, 480);
    Cadre.Caption(QStringLiteral("Traitement des Pièces déséquilibrées"));
    Cadre.Move(120, 660, 5640, 1260);
    // The boxes start at 960, 1260 and 1560; the last one ends at 1815, just inside the frame,
    // whose bottom is at 1920.
    for (int i = 0; i < 3; ++i) {
        qorctl::StdCoche& c = chkOption.cree(i);
        c.Caption(QString::fromUtf8(kOptions[i]));
        c.Move(360, 960 + i * 300, 4800, 255);
    }
    qorctl::StdLabel& parametrage = Texte.cree(0);
    parametrage.Caption(QStringLiteral("Paramétrage:"));
    parametrage.Move(120, 2040, 1200, 255);
    lstParam.Move(1440, 2010, 4320, 900);
    qorctl::StdLabel& sortie = Texte.cree(1);
    sortie.Caption(QStringLiteral("Sortie sur :"));
    sortie.Move(120, 3030, 1200, 255);
    qorctl::StdSais& s = Saisie.cree(0);
    s.TypeChamp(3);
    s.Move(1440, 3000, 2400, 315);
    // Bouton_Click relies on these indexes: 0 leaves the window, 1 carries out the ticked option.
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2880, 3480, 1380, 420);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4380, 3480, 1380, 420);
    lstParam.GotFocus = [this] { lstParam.BackColor(forms::couleurs::vbWhite); };
    lstParam.LostFocus = [this] { lstParam.BackColor(core::FondListe()); };
}

void frmEcrituresBalancees::Form_Load()
{
    lstParam.Clear();
    lstParam.AddItem(session::NouveauContexte);
    lstParam.ListIndex(0);
    Saisie(0).Format(session::MenuSortieEdition());
    Saisie(0).Text(print::moteurImpression().ModeSortieCourant());
    core::RestaurePositionFiche(*this);
    lstParam.BackColor(core::FondListe());
    chkOption(OptionVerifier).Valeur(1);
    // Matches the verification option ticked just above: the print settings show only for
    // OptionEditer.
    montreImpression(false);
}

void frmEcrituresBalancees::Form_Activate()
{
    core::ModeFleches(-1);
    core::AfficheStatut(QString());
}

void frmEcrituresBalancees::montreImpression(bool visible)
{
    Texte(0).Visible(visible);
    Texte(1).Visible(visible);
    Saisie(0).Visible(visible);
    lstParam.Visible(visible);
}

// The three options act as one choice.
void frmEcrituresBalancees::chkOption_Click(int Index)
{
    // Setting Valeur below can raise Click again for the boxes being changed; the flag makes those
    // nested calls return at once. With box 0 ticked, a click on box 2 writes 0, 0, 1. Clicking
    // the box already ticked ticks it again, so one choice remains.
    if (m_choix) return;
    m_choix = true;
    for (int i = 0; i < 3; ++i) chkOption(i).Valeur(i == Index ? 1 : 0);
    m_choix = false;
    montreImpression(Index == OptionEditer);
}

// Gives the index of the first ticked box, or -1 when none is, which Bouton_Click's default case
// ignores.
int frmEcrituresBalancees::optionChoisie()
{
    for (int i = 0; i < 3; ++i)
        if (chkOption(i).Valeur() == 1) return i;
    return -1;
}

void frmEcrituresBalancees::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            forms::Unload(*this);
            return;
        }
        switch (optionChoisie()) {
        case OptionVerifier:
            // The integrity check is the reorganisation of the totals, run without its boxes as
            // a child of this window; the vouchers are counted again once it is closed.
            if (session::OuvreFenetreParNom(QStringLiteral("FrmControle"), { kControleCumuls, true }))
                core::AttendFermetureForm(QStringLiteral("FrmControle"));
            // When vouchers are still unbalanced nothing is said and the window stays open, so
            // that another option can be chosen.
            if (m_pieces.Recompte() == 0)
                core::MsgBoite(QStringLiteral("i#La vérification de l'intégrité des pièces a réparé les pièces "
                                              "déséquilibrées."),
                    TitrePiecesDesequilibrees);
            return;
        case OptionEditer:
            // ListIndex is -1 when no row is selected; the clamp then falls back on row 0, which
            // Form_Load fills.
            m_pieces.Imprime(static_cast<int>(lstParam.ItemData(std::max(0, lstParam.ListIndex()))), Saisie(0).Text());
            return;
        case OptionSupprimer:
            m_pieces.Supprime();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

// An error here closes the window after being reported, whereas one in Bouton_Click leaves it
// open.
void frmEcrituresBalancees::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
        forms::Unload(*this);
    }
}

void frmEcrituresBalancees::Form_KeyPress(int& KeyAscii)
{
    // KeyPress comes after KeyDown, where GereTouches has already had the key; zeroing the
    // character keeps Escape from going on to the focused control.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmEcrituresBalancees::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // Failing to store the position must not stop the closing, so the error is dropped and
    // FermeFenetre still runs.
    try {
        core::MemorisePositionFiche(*this);
    } catch (const vb::Erreur&) {
    }
    core::FermeFenetre(*this);
}

namespace {

    bool ouvre(const QString& ecartees)
    {
        try {
            // The caller is read before the new window is created and loaded, while the active
            // form is still the one that asked.
            forms::Form* appelant = forms::Screen::ActiveForm();
            frmEcrituresBalancees& f = forms::Nouvelle<frmEcrituresBalancees>();
            f.LstEcrituresAEcarter(ecartees);
            forms::Load(f);
            core::CentreFenetre(f);
            return core::OuvreFenetre(appelant, f);
        } catch (const vb::Erreur&) {
            // The error is reported here and turned into false, so ouvreReparation does not go on
            // to wait for a window that failed to open.
            core::GereErreur(TitrePiecesDesequilibrees + QStringLiteral(" (FL)"));
            return false;
        }
    }

    // The repair asked by the company's loading: it lists the unbalanced vouchers it could reserve
    // for this workstation; the others are held elsewhere and left aside. Waits for the window.
    bool ouvreReparation(core::LogiqueFenetre& logique, core::ModeOuverture)
    {
        auto* reparation = dynamic_cast<session::ReparationPieces*>(&logique);
        if (!reparation) return false;
        QStringList ecartees;
        // With 12, 15 and 18 unbalanced and only 12 and 18 in the repair's list, the text passed
        // on is "15". When all are reserved the list is empty and none is left aside.
        for (long piece : PiecesDesequilibrees().Pieces())
            if (!reparation->pieces.contains(QString::number(piece))) ecartees << QString::number(piece);
        if (!ouvre(ecartees.join(u','))) return false;
        core::AttendFermetureForm(QStringLiteral("frmEcrituresBalancees"));
        return true;
    }

} // namespace

// Has to run before either name is requested. The opener by name accepts an empty argument list:
// value(0) then gives an invalid variant, read as an empty text, so no voucher is set aside.
void enregistreFenetresDesequilibrees()
{
    session::EnregistreOuvreur(QStringLiteral("frmEcrituresBalancees"),
        [](const QVariantList& arguments) { ouvre(arguments.value(0).toString()); });
    core::enregistreFenetre(QStringLiteral("FenetreReparationPieces"), ouvreReparation);
}

} // namespace entry
