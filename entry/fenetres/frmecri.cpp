#include "entry/fenetres/frmecri.h"

#include "entry/fenetres/appelantsaisie.h"
#include "entry/fenetres/enregistrement.h"

#include "accounts/controledevise.h"
#include "core/devises.h"
#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/supplements.h"
#include "core/valeurs.h"
#include "entry/calculmodele.h"
#include "entry/cellulesscroll.h"
#include "entry/dispositionbandeau.h"
#include "entry/ecrituresmaj.h"
#include "entry/fenetres/grilleecritures.h"
#include "entry/piecetexte.h"
#include "entry/sortiepiece.h"
#include "grid/colonne.h"
#include "grid/fenetres/ecranforms.h"
#include "grid/scroll.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/operations.h"
#include "server/clscompte.h"
#include "session/acces.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"

namespace entry {

namespace {

    constexpr int kToucheJ = forms::vbKeyA + ('J' - 'A');
    constexpr int kToucheO = forms::vbKeyA + ('O' - 'A');
    constexpr int kToucheC = forms::vbKeyA + ('C' - 'A');
    constexpr int kToucheV = forms::vbKeyA + ('V' - 'A');
    constexpr int kEchap = 27;

    struct ChampFenetre
    {
        int index;
        const char* libelle;
        double gauche;
        double haut;
        double largeur;
    };
    const ChampFenetre kChamps[] = {
        { frmEcri::ChampJournal, "Journal:", 120, 120, 900 },
        { frmEcri::ChampMois, "Mois:", 4800, 120, 900 },
        { frmEcri::ChampLibelle, "Désignation :", 120, 2640, 4800 },
        { frmEcri::ChampDate, "Date :", 6600, 2640, 1100 },
        { frmEcri::ChampDevise, "Monnaie:", 8700, 2640, 900 },
    };

    struct BoutonFenetre
    {
        int index;
        const char* legende;
    };
    const BoutonFenetre kBoutons[] = {
        { frmEcri::BoutonQuitter, "&Quitter;Ech" },
        { frmEcri::BoutonValider, "&Valider;F2" },
        { frmEcri::BoutonCreer, "&Créer;Inser" },
        { 3, "C&ompl..;F6" },
        { 4, "&Filtre" },
        { 5, "&Pièces" },
        { 6, "&Suppr.;Suppr." },
        { 8, "Préférences" },
        { 9, "&Note;F12" },
        { 11, "&Insérer;F9" },
        { 12, "&Suppr.;F10" },
        { frmEcri::BoutonAnalytique, "&Analytiq." },
        { 21, "Lettrage;F3" },
        { 22, "Echéan.;F5" },
        { frmEcri::BoutonConsultation, "Consultation" },
        { 25, "&Totaux" },
        { 27, "Aller à" },
        { frmEcri::BoutonTvaEncaissement, "TVA / Encaissement" },
    };

} // namespace

frmEcri::frmEcri()
    : Form(QStringLiteral("frmEcri"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) { Saisie_Change(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&forms::Control::KeyDown, [this](int Index, int& k, int s) { Saisie_KeyDown(Index, k, s); });
    Saisie.lie(&forms::Control::KeyPress, [this](int Index, int& k) { Saisie_KeyPress(Index, k); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
}

// A window freed without its unload (the end of the program) drops its grid without touching
// controls that are gone.
frmEcri::~frmEcri()
{
    desinscritFenetreEcritures(this);
    m_cellules.reset();
    if (m_grille) m_grille->ecran(nullptr);
}

void frmEcri::Construit()
{
    m_construite = false;
    Caption(QStringLiteral("Saisie des écritures"));
    // The entry's help topic, which the complement and the menus of the window come back to.
    HelpContextID(25);
    KeyPreview(true);
    Move(0, 0, 12600, 8400);
    for (const ChampFenetre& c : kChamps) {
        qorctl::StdLabel& t = Texte.cree(c.index);
        t.Caption(QString::fromUtf8(c.libelle));
        t.Move(c.gauche, c.haut + 30, 1100, 300);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Move(c.gauche + 1140, c.haut, c.largeur, 330);
    }
    Saisie(ChampJournal).TypeChamp(0);
    Saisie(ChampJournal).Param(QStringLiteral("A5 @CODE Car=M RCH Sel=-1"));
    Saisie(ChampMois).TypeChamp(2);
    Saisie(ChampMois).Format(QStringLiteral("MA;F;R"));
    Saisie(ChampMois).Param(QStringLiteral("D MA RCH Obl=N "));
    Saisie(ChampLibelle).TypeChamp(0);
    Saisie(ChampLibelle).Format(QStringLiteral("60;m;R;S"));
    Saisie(ChampLibelle).Param(QStringLiteral("A60 Car=m RCH Sel=-1 "));
    Saisie(ChampDate).TypeChamp(2);
    Saisie(ChampDate).Format(QStringLiteral("JMA;R"));
    Saisie(ChampDate).Param(QStringLiteral("D JMA RCH "));
    Saisie(ChampDevise).TypeChamp(0);
    Saisie(ChampDevise).Format(QStringLiteral("5;R;M"));
    Saisie(ChampDevise).Param(QStringLiteral("A5 Car=M RCH "));
    forms::Label& nom = Label.cree(0);
    nom.Move(2280, 150, 2400, 300);
    Liste.Move(5940, 450, 1800, 1800);
    Liste.Visible(false);
    Liste.Click = [this] { Liste_Choix(); };
    Liste.DblClick = [this] {
        Liste_Choix();
        core::DonneFocus(Saisie(ChampMois));
    };
    Liste.KeyDown = [this](int& k, int) {
        if (k != forms::vbKeyReturn) return;
        k = 0;
        Liste_Choix();
        core::DonneFocus(Saisie(ChampMois));
    };
    Liste.GotFocus = [] { core::AfficheStatut(QStringLiteral("Entrée pour valider le mois")); };
    Liste.LostFocus = [this] { Liste.Visible(false); };
    PictureEnt.Move(120, 540, 12120, 2000);
    PictureEnt.GotFocus = [this] { m_foyer = FoyerBande; };
    flechePanel.Container(PictureEnt);
    for (int i = 0; i < fleche::Nombre; ++i)
        PicFleche.cree(i).Container(flechePanel);
    TimerFleche.Interval(fleche::IntervalleRepetition);
    TimerFleche.Enabled(false);
    btnRefresh.Caption(QStringLiteral("Actualiser"));
    btnRefresh.Move(120 + 12120 - 1200 - 1, 540, 1200, 300);
    btnRefresh.Visible(false);
    Picture1.Move(120, 3060, 11880, 3600);
    VScroll1.Move(12000, 3060, 240, 3600);
    PanelInfo.Move(120, 6720, 11880, 330);
    PanelEuro.Visible(false);
    PanelPieceAuto.Visible(false);
    for (int i = 0; i < 4; ++i) {
        forms::Panel& p = info.cree(i);
        p.Container(PanelInfo);
        p.Move(i == 0 ? 0 : 5280 + (i - 1) * 2200, 0, i == 0 ? 5280 : 2200, 330);
        p.Alignment(i == 0 ? 6 : 7);
    }
    PanelBtImage.Move(12600 - 3600, 7080, 3480, 420);
    int colonne = 0;
    for (const BoutonFenetre& b : kBoutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(120 + (colonne % 9) * 1200, 7080 + (colonne / 9) * 450, 1140, 420);
        ++colonne;
    }
    m_construite = true;
}

// Events of an entry window that is not the active one, or that is being unloaded, change nothing.
bool frmEcri::estActive() const
{
    return m_construite && Loaded() && forms::Screen::ActiveForm() == this;
}

void frmEcri::piege(const QString& contexte, bool decharge)
{
    if (core::GereErreur(contexte) || decharge) forms::Unload(*this);
}

// ---------------------------------------------------------------------------------------------
// Opening

bool frmEcri::Affiche(forms::Form* appelant, long piece, long numero)
{
    try {
        session::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Mise à jour des écritures"));
        m_appelant = appelant;
        EtatSaisie& e = m_saisie.etat();
        e.reinitialise();
        e.appelant = appelant ? appelant->Name() : QString();
        if (piece != 0) {
            const QString refus = SaisieEcritures::RefusPiece(piece);
            if (!refus.isEmpty()) {
                core::MsgBoite(refus, TitreEcriture);
                forms::Unload(*this);
                return false;
            }
            if (!m_saisie.OuvrePiece(piece, numero)) {
                forms::Unload(*this);
                return false;
            }
        }
        core::InitSaisieDevise(Saisie(ChampDevise), &Texte(ChampDevise));
        if (e.pieceUnique) {
            e.journal.clear();
            Saisie(ChampJournal).Text(e.journalPiece());
            if (m_saisie.ChargeJournal(e.journalPiece())) {
                Label(0).Caption(e.nomJournal);
                Caption(e.legende);
            }
            m_saisie.BornesDates(vb::Format(e.entete.Date, QStringLiteral("mm/yy")));
            Saisie(ChampMois).Text(e.moisMemorise);
            Saisie(ChampJournal).Enabled(false);
            Saisie(ChampMois).Enabled(false);
        } else {
            m_saisie.InitialiseEntete();
            Saisie(ChampMois).Text(e.moisMemorise);
            Saisie(ChampJournal).Text(QString());
        }
        afficheEntete();
        activeComplement();
        if (e.pieceUnique && m_bandeau) m_bandeau->DisposeBandeau(-1);
        if (e.pieceUnique) chargePiece();
        core::OuvreFenetre(appelant, *this);
        return true;
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Ecritures : Saisie Pièce (Affiche)"), true);
        return false;
    }
}

void frmEcri::afficheEntete()
{
    const EtatSaisie& e = m_saisie.etat();
    Saisie(ChampLibelle).Text(e.libPiece());
    configureChampDate();
    Saisie(ChampDate).Text(m_saisie.TexteDate());
    Saisie(ChampDevise).Text(e.devisePiece());
    majEnteteCellules();
}

// A day of the month set up ("Jour:"), or a full date ("Date:") when the month is empty.
void frmEcri::configureChampDate()
{
    configureChampDate(DescriptionChampDate(m_saisie.etat().moisMemorise));
}

void frmEcri::configureChampDate(const ChampJour& champ)
{
    qorctl::StdSais& s = Saisie(ChampDate);
    if (Texte(ChampDate).Caption() != champ.libelle || s.TypeChamp() != champ.type) {
        Texte(ChampDate).Caption(champ.libelle);
        s.TypeChamp(champ.type);
        s.Width(ScaleX(champ.largeur, forms::vbPixels, ScaleMode()));
    }
    s.Format(champ.format);
}

// The label, date and currency fields follow the journal's EENT while the month field is
// enabled; every input follows the journal field.
void frmEcri::activeComplement()
{
    const EtatSaisie& e = m_saisie.etat();
    const bool journal = !Saisie(ChampJournal).Text().trimmed().isEmpty();
    Saisie(ChampMois).Enabled(journal && !e.pieceUnique);
    const bool complement = journal && (Saisie(ChampMois).Enabled() || e.pieceUnique) && e.enteteEtendue();
    for (int i : { ChampLibelle, ChampDate, ChampDevise })
        Saisie(i).Enabled(complement);
    PictureEnt.Enabled(journal && !e.pieceUnique);
}

// ---------------------------------------------------------------------------------------------
// Window events

void frmEcri::Form_Activate()
{
    PanelEuro.Visible(false);
    core::ModeFleches(0);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(m_statut);
    restitueDisposition();
    if (!m_cellules || !m_grille || !estActive()) return;
    // Back while a model is laid into the grid (a message of its checks): the grid's input.
    if (m_cellules->applique) core::DonneFocus(Saisie1);
    if (m_grille->DansScroll() && m_grille->Curcol() == colonne::Compte) AfficheGrilleComptes();
}

// The shortcut accounts list stands beside this window's input only while the window is active.
void frmEcri::Form_Deactivate()
{
    FermeGrilleComptes();
}

void frmEcri::Form_Resize()
{
    if (!m_construite || m_redimensionne) return;
    m_redimensionne = true;
    // The shortcut accounts list stands beside the entry field, which is about to move.
    FermeGrilleComptes();
    if (WindowState() != forms::vbMinimized && Height() < m_hauteurMinimale) Height(m_hauteurMinimale);
    grilleSuitFenetre();
    const double largeur = ScaleWidth();
    PanelBtImage.Left(largeur - PanelBtImage.Width());
    PanelInfo.Width(Picture1.Width());
    btnRefresh.Left(PictureEnt.Left() + PictureEnt.Width() - btnRefresh.Width() - 1);
    m_redimensionne = false;
}

void frmEcri::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!estActive()) return;
    try {
        const bool ctrl = (Shift & forms::vbCtrlMask) != 0;
        if (KeyCode == forms::vbKeyA && (Shift & forms::vbAltMask)) {
            KeyCode = 0;
            Bouton_Click(BoutonAnalytique);
            return;
        }
        if (KeyCode == kToucheC || KeyCode == kToucheV) return;
        if (KeyCode == kToucheJ || KeyCode == kToucheO) {
            // Ctrl+Alt+O is the grid's (its first layout).
            if (!ctrl || (Shift & forms::vbAltMask)) return;
            const int champ = KeyCode == kToucheJ ? ChampJournal : ChampMois;
            KeyCode = 0;
            if (Saisie(champ).Enabled()) core::DonneFocus(Saisie(champ));
            return;
        }
        if (KeyCode == forms::vbKeyF3 && ctrl && !m_saisie.etat().pieceUnique) {
            KeyCode = 0;
            Bouton_Click(BoutonConsultation);
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Saisie écritures (FKD)"));
    }
}

void frmEcri::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == kEchap) KeyAscii = 0;
}

void frmEcri::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == forms::vbFormCode) return;
    // A close from outside leaves the voucher the normal way, as Escape does.
    Cancel = 1;
    m_saisie.etat().fermetureDemandee = true;
    int touche = forms::vbKeyEscape;
    Form_KeyDown(touche, 0);
}

// Every error while unloading is ignored: the unloading goes on.
void frmEcri::Form_Unload(int& Cancel)
{
    (void)Cancel;
    m_construite = false;
    const auto sansErreur = [](const std::function<void()>& f) {
        try {
            f();
        } catch (...) {
        }
    };
    sansErreur([] { core::AfficheStatut(QString()); });
    desinscritFenetreEcritures(this);
    sansErreur([this] {
        if (m_cellules) m_cellules->LibereCompteReserve();
        if (m_pieceReservee > 0) session::LibereOptionContexte(OptionPieceEditee, QString::number(m_pieceReservee));
        m_pieceReservee = -1;
    });
    sansErreur([this] {
        if (m_grille) m_grille->StockerParametrage(false);
    });
    sansErreur([this] {
        if (!m_rsEntetes.isNothing()) m_rsEntetes.Close();
        if (!m_rsLignes.isNothing()) m_rsLignes.Close();
        if (m_bandeau) m_bandeau->Ferme();
    });
    // The grid stays until the window is freed: its controls still report events while they go.
    m_saisie.etat().reinitialise();
    sansErreur([this] { core::FermeFenetre(*this); });
}

// ---------------------------------------------------------------------------------------------
// Buttons

void frmEcri::Bouton_Click(int Index)
{
    if (!estActive()) return;
    try {
        EtatSaisie& e = m_saisie.etat();
        const bool depuisEntete = m_foyer == ChampJournal || m_foyer == ChampMois;
        switch (Index) {
        case BoutonQuitter:
            if (depuisEntete || e.pieceUnique) {
                if (QuittePiece(0)) forms::Unload(*this);
                else e.fermetureDemandee = false;
                return;
            }
            if (!QuittePiece(3)) {
                e.fermetureDemandee = false;
                return;
            }
            if (e.fermetureDemandee) {
                e.fermetureDemandee = false;
                forms::Unload(*this);
                return;
            }
            nouvellePiece();
            core::DonneFocus(Saisie(ChampJournal));
            return;
        case BoutonValider:
        case BoutonCreer:
            if (e.pieceUnique) {
                if (QuittePiece(2)) forms::Unload(*this);
                else focusSaisie();
                return;
            }
            if (QuittePiece(1)) nouvellePiece();
            focusSaisie();
            return;
        default:
            boutonCommande(Index);
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Saisie écritures (BC)"));
    }
}


// ---------------------------------------------------------------------------------------------
// Header fields

void frmEcri::Saisie_Change(int Index)
{
    if (!m_construite || Index != ChampJournal || m_saisie.etat().pieceUnique) return;
    activeComplement();
}

void frmEcri::Saisie_GotFocus(int Index)
{
    if (!m_construite) return;
    try {
        QString statut;
        switch (Index) {
        case ChampJournal:
            statut = QStringLiteral("F4 : Recherche journal; F7 : Accès Fiche");
            break;
        case ChampMois:
            statut = QStringLiteral("F4 : Mois autorisés");
            break;
        case ChampLibelle:
            statut = QStringLiteral("PgUp : Retour ; F4: Recherche des libellés automatiques");
            break;
        case ChampDate:
            statut = QStringLiteral("PgUp : Retour ; F4 : Calendrier");
            break;
        case ChampDevise:
            statut = Saisie(ChampDevise).TypeChamp() == 3 ? QStringLiteral("PgUp : Retour ")
                                                          : QStringLiteral("PgUp : Retour ; F4 : Recherche devises");
            break;
        default:
            break;
        }
        m_statut = statut;
        m_foyer = Index;
        core::AfficheStatut(statut);
        etatBoutons();
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Saisie écritures  (SGF)"));
    }
}

bool frmEcri::focusVersQuitter() const
{
    return forms::Screen::ActiveControl() == &Bouton(BoutonQuitter);
}

void frmEcri::refuse(int index, QString texte)
{
    qorctl::StdSais& s = Saisie(index);
    s.Text(s.ValeurGotFocus());
    core::MsgErreurSaisie(s, texte);
}

void frmEcri::Saisie_Sortie(int Index)
{
    if (!estActive() || focusVersQuitter()) return;
    try {
        if (qorctl::ErreurSaisie()) {
            refuse(Index, QString());
            return;
        }
        core::AfficheStatut(QString());
        EtatSaisie& e = m_saisie.etat();
        switch (Index) {
        case ChampJournal:
            sortieJournal();
            return;
        case ChampMois:
            // Tab or Enter goes on to the voucher: its label when the journal asks for one, else
            // the first cell of the grid (the band lies between them in the tab order).
            if (sortieMois() && versPiece()) focusSaisie();
            return;
        case ChampLibelle: {
            const QString texte = Saisie(ChampLibelle).Text();
            if (texte != Saisie(ChampLibelle).ValeurGotFocus()) e.libelleModifie = true;
            if (e.libPiece() != texte) e.enteteModifiee = true;
            e.entete.LibPiece = texte;
            majEnteteCellules();
            if (qorctl::KeyLostFocus() == forms::vbKeyDown && e.pieceUnique) {
                Saisie(ChampLibelle).GardeFocus();
                core::DonneFocus(Saisie(ChampLibelle));
            }
            return;
        }
        case ChampDate: {
            QString valeur = Saisie(ChampDate).Text();
            if (!dateJourValide(valeur)) {
                qorctl::StdSais& s = Saisie(ChampDate);
                s.Text(s.ValeurGotFocus());
                s.GardeFocus();
                core::DonneFocus(s);
                return;
            }
            Saisie(ChampDate).Text(valeur);
            majEnteteCellules();
            return;
        }
        case ChampDevise:
            if (Saisie(ChampDevise).Text() == Saisie(ChampDevise).ValeurGotFocus()) return;
            if (!accounts::InitIdSaisi(Saisie(ChampDevise).Text(), e.entete.Date, true, true)
                || !ChangeDevisePiece(Saisie(ChampDevise).Text())) {
                Saisie(ChampDevise).Text(Saisie(ChampDevise).ValeurGotFocus());
                Saisie(ChampDevise).GardeFocus();
                core::DonneFocus(Saisie(ChampDevise));
                return;
            }
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Saisie écritures (SLF)"));
    }
}

void frmEcri::sortieJournal()
{
    EtatSaisie& e = m_saisie.etat();
    const QString code = Saisie(ChampJournal).Text().trimmed();
    const QString refus = SaisieEcritures::ControleJournal(code);
    if (!refus.isEmpty()) {
        refuse(ChampJournal, refus);
        return;
    }
    if (code != e.journal) {
        if (!m_saisie.ChargeJournal(code)) {
            Saisie(ChampJournal).GardeFocus();
            core::DonneFocus(Saisie(ChampJournal));
            return;
        }
        Label(0).Caption(e.nomJournal);
        Caption(e.legende);
        majEnteteCellules();
        if (m_grille) RafraichitColonnes(*m_grille, m_colonnes);
        Liste.Clear();
        for (const QString& m : e.moisSaisissables)
            Liste.AddItem(m);
        activeComplement();
        if (m_bandeau) m_bandeau->Reinitialise();
        nouvellePiece();
        return;
    }
    if (!m_saisie.VerifieJournal(code)) {
        Saisie(ChampJournal).GardeFocus();
        core::DonneFocus(Saisie(ChampJournal));
    }
}

bool frmEcri::sortieMois()
{
    const QString mois = Saisie(ChampMois).Text().trimmed();
    const QString refus = m_saisie.ControleMois(mois);
    if (!refus.isEmpty()) {
        refuse(ChampMois, refus);
        return false;
    }
    if (!m_saisie.MoisChange(mois)) return true;
    if (!QuittePiece(3)) {
        Saisie(ChampMois).Text(Saisie(ChampMois).ValeurGotFocus());
        Saisie(ChampMois).GardeFocus();
        core::DonneFocus(Saisie(ChampMois));
        return false;
    }
    m_saisie.BornesDates(mois);
    if (m_bandeau) m_bandeau->Reinitialise();
    nouvellePiece();
    return true;
}

// The header field was left forwards by the keyboard (Tab or Enter, not Shift+Tab back to the
// journal) in a window that enters vouchers one after another.
bool frmEcri::versPiece() const
{
    const int touche = qorctl::KeyLostFocus();
    if (touche != forms::vbKeyTab && touche != forms::vbKeyReturn) return false;
    return !m_saisie.etat().pieceUnique && destination() != ChampJournal;
}

void frmEcri::nouvellePiece()
{
    if (!estActive()) return;
    m_saisie.NouvellePiece();
    m_trace.NouvellePiece(m_saisie.etat().session);
    if (m_grille) m_grille->EffaceDonnee();
    if (m_cellules) {
        m_cellules->GrilleVidee();
        m_totaux = TotauxLignes();
    }
    afficheEntete();
    AfficheTotaux();
}

void frmEcri::Saisie_KeyDown(int Index, int& KeyCode, int Shift)
{
    (void)Shift;
    const EtatSaisie& e = m_saisie.etat();
    const bool entete = Index == ChampJournal || Index == ChampMois;
    if (entete && KeyCode == forms::vbKeyInsert) {
        KeyCode = 0;
        Bouton_Click(BoutonCreer);
        return;
    }
    const bool versBande = KeyCode == forms::vbKeyPageDown || (!entete && KeyCode == forms::vbKeyPageUp);
    if (KeyCode == forms::vbKeyPageDown && !entete) {
        if (Saisie1.Enabled() && Saisie1.Visible()) core::DonneFocus(Saisie1);
        return;
    }
    if (versBande) {
        if (PictureEnt.Enabled() && !e.pieceUnique) core::DonneFocus(PictureEnt);
        return;
    }
    if (Index == ChampJournal && KeyCode == forms::vbKeyF7) {
        KeyCode = 0;
        const QString code = session::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(ChampJournal).Text().trimmed());
        if (!code.isEmpty()) Saisie(ChampJournal).Text(code);
    }
}

// A blank after a one- or two-character automatic label code puts that label in its place.
void frmEcri::Saisie_KeyPress(int Index, int& KeyAscii)
{
    if (Index != ChampLibelle || KeyAscii != ' ') return;
    const QString code = Saisie(ChampLibelle).Text().trimmed();
    if (code.isEmpty() || code.size() > 2) return;
    const QString libelle = session::LibelleListe(QStringLiteral("LLIBAUTO"), code);
    if (libelle.isEmpty()) return;
    KeyAscii = 0;
    Saisie(ChampLibelle).Text(libelle + u' ');
    Saisie(ChampLibelle).SelStart(Saisie(ChampLibelle).Text().size());
}

void frmEcri::Saisie_Recherche(int Index)
{
    switch (Index) {
    // The journals and the automatic labels offer their creation: the code saved on the new
    // card is taken as if chosen (FromQorListe).
    case ChampJournal:
        lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true, {}, true);
        return;
    case ChampLibelle:
        lists::ChoixDansVue(*this, QStringLiteral("LLIBAUTO"), true, {}, true);
        return;
    case ChampDevise:
        lists::ChoixDansVue(*this, QStringLiteral("LDEVISEENT"), true);
        return;
    case ChampMois:
        Liste.Visible(true);
        core::DonneFocus(Liste);
        return;
    case ChampDate:
        session::PopupCalendrier(Name(), Saisie(ChampDate).Name(), ChampDate);
        return;
    default:
        return;
    }
}

void frmEcri::Liste_Choix()
{
    if (Liste.ListIndex() < 0) return;
    Saisie(ChampMois).Text(SaisieEcritures::MoisDeLigne(Liste.List(Liste.ListIndex())));
}

void frmEcri::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    const QString code = typeListe.toUpper();
    vb::Variant id;
    if (indexBouton == session::ActionCreerListe) {
        // Created from the list: the list goes, the new record's sheet opens, and the code saved
        // there is taken as if chosen.
        liste.Ferme();
        const QString cree = session::OuvreFicheListe(code, QString());
        if (cree.isEmpty()) return;
        id = vb::Variant(cree);
    } else if (indexBouton == session::ActionChoixListe) {
        id = liste.GetID();
    } else {
        return;
    }
    if (id.isNull() || id.isEmpty()) return;
    if (choixListeGrille(code, id)) return;
    if (code == QLatin1String("LJOURN")) {
        liste.Ferme();
        Saisie(ChampJournal).Text(vb::CStr(id));
        Label(0).Caption(session::LibelleListe(QStringLiteral("LJOURN"), vb::CStr(id)));
    } else if (code == QLatin1String("LLIBAUTO")) {
        liste.Ferme();
        qorctl::StdSais& libelle = Saisie(ChampLibelle);
        libelle.Text(session::LibelleListe(QStringLiteral("LLIBAUTO"), vb::CStr(id)) + u' ');
        // A label created from the list: the caret after it, to type on.
        if (indexBouton == session::ActionCreerListe)
            libelle.SelStart(static_cast<int>(libelle.Text().size()));
    } else if (code == QLatin1String("LPIECES")) {
        liste.Ferme();
        PieceAuto(vb::CStr(id));
    } else if (code == QLatin1String("LDEVISEENT")) {
        if (m_saisie.etat().enteteEtendue()) Saisie(ChampDevise).Text(vb::CStr(id));
    } else if (code == QLatin1String("LECR")) {
        // The filter menu's advanced search: the band goes to the voucher of the entry chosen.
        liste.Ferme();
        allerALEcriture(id);
    }
}

void frmEcri::allerALEcriture(const vb::Variant& numero)
{
    if (!m_bandeau) return;
    const vb::Variant piece = core::ValeurRequete(
        QStringLiteral("SELECT Piece FROM Ecritures WHERE Numero = ") + QString::number(vb::CLng(numero)));
    if (core::EstVide(piece)) return;
    DeplaceBandeau(deplacement::AllerA, vb::CLng(piece));
}

// ---------------------------------------------------------------------------------------------
// What other windows ask

void frmEcri::Courante(const vb::Variant& piece, const vb::Variant& numero)
{
    (void)piece;
    const long n = static_cast<long>(core::ValNum(numero));
    if (n != 0 && m_grille) {
        for (int i = 1; i <= m_grille->CurMaxLigne(); ++i) {
            if (static_cast<long>(core::ValNum(m_grille->DonneeL(i, colonne::Numero))) != n) continue;
            relitLigne(i);
            break;
        }
    }
    // Outside the grid the band shows the entries as they now stand.
    if (m_grille && !m_grille->DansScroll() && !m_saisie.etat().pieceUnique)
        DeplaceBandeau(deplacement::Redessine);
    m_saisie.etat().ecrituresEcrites = true;
}

void frmEcri::MajTypeScroll()
{
    if (m_saisie.etat().entete.Piece != 0) m_saisie.LitEntete(m_saisie.etat().entete.Piece);
}

void frmEcri::retourentete2(const QString& nomScroll)
{
    (void)nomScroll;
    if (Saisie(ChampLibelle).Enabled()) core::DonneFocus(Saisie(ChampLibelle));
    else if (m_saisie.etat().pieceUnique) core::DonneFocus(Saisie1);
    else core::DonneFocus(PictureEnt);
}

void enregistreFenetres()
{
    enregistreFenetresAutour();
    // Opened on a voucher (the account consultation's way), the caller waits until the window
    // has closed, then reads its entries again.
    session::EnregistreOuvreur(QStringLiteral("frmEcri"), [](const QVariantList& arguments) {
        frmEcri& f = forms::Nouvelle<frmEcri>();
        const long piece = arguments.value(0).toInt();
        if (!f.Affiche(forms::Screen::ActiveForm(), piece, arguments.value(1).toInt()) || piece == 0) return;
        core::AttendFermetureHwnd(f.hWnd());
    });
}

} // namespace entry

// ---------------------------------------------------------------------------------------------
// The grid of the voucher's lines

namespace entry {

class frmEcri::CellulesGrille : public CellulesScroll
{
public:
    using CellulesScroll::CellulesScroll;
};

// What a change of the voucher's day or date reaches of the window: the grid's lines, the
// financial module, the order of references, the field and the grid's drawing.
class frmEcri::HoteDate : public HoteDateJour
{
public:
    explicit HoteDate(frmEcri& f)
        : m_f(f)
    {
    }
    int nombreLignes() const override { return m_f.m_grille ? m_f.m_grille->CurMaxLigne() : 0; }
    std::unique_ptr<CellulesLigne> ligne(int numero) override
    {
        return std::make_unique<CellulesGrille>(*m_f.m_grille, numero);
    }
    bool ControleFinancier(int ligne, const QString& quoi, const QString& compte, double debit, double credit) override
    {
        return m_f.ControleFinancier(ligne, quoi, compte, debit, credit);
    }
    bool ControleAnteriorite(const vb::Variant& date) override { return m_f.controleAnteriorite(date); }
    void ChampDateRemis(const ChampJour& champ, const QString& valeur) override
    {
        m_f.configureChampDate(champ);
        m_f.Saisie(ChampDate).Text(valeur);
        if (m_f.m_grille) RafraichitColonnes(*m_f.m_grille, m_f.m_colonnes, { colonne::Date });
    }
    void MajEcran(bool active) override
    {
        if (!m_f.m_grille) return;
        m_f.m_grille->MajEcran(active ? -1 : 0);
        if (active) m_f.m_grille->Refresh(false);
    }
    void AfficheTotaux() override { m_f.AfficheTotaux(); }
    void AvantEcritureEntete(const EntetePiece& nouvelle) override { m_f.m_trace.TraceModifEntete(nouvelle); }
    void DateDeplacee(const vb::Variant& ancienne) override
    {
        m_f.m_dateAnterieure = ancienne;
        m_f.m_trace.ChangeDate(m_f.m_saisie.etat().entete.Date);
        if (m_f.m_bandeau && !m_f.m_saisie.etat().pieceUnique) m_f.DeplaceBandeau(deplacement::Redessine);
    }

private:
    frmEcri& m_f;
};

bool frmEcri::dateJourValide(QString& valeur)
{
    HoteDate hote(*this);
    const bool ok = entry::DateJourValide(m_saisie, valeur, hote, m_totaux);
    if (ok) majEnteteCellules();
    return ok;
}

// The DATE cell left: its value is the voucher's new day or date.
bool frmEcri::DateJourValide(int ligne)
{
    if (!m_grille) return true;
    QString valeur = CellulesGrille(*m_grille, ligne).texte(colonne::Date);
    // A cell left as the voucher's date changes nothing.
    const vb::Variant date = DateDeCellule(valeur, QString());
    const vb::Variant entete = m_saisie.etat().entete.Date;
    if (vb::IsDate(date) && vb::IsDate(entete) && vb::CDate(date).serie == vb::CDate(entete).serie) return true;
    if (!dateJourValide(valeur)) return false;
    Saisie(ChampDate).Text(m_saisie.TexteDate());
    return true;
}

// The order of references for the grid's current line (line 1 when the focus is not in the grid).
bool frmEcri::controleAnteriorite(const vb::Variant& date)
{
    if (!m_grille) return true;
    const int ligne = m_foyer == FoyerGrille && m_grille->CurLig() > 0 ? m_grille->CurLig() : 1;
    const QString reference = CellulesGrille(*m_grille, ligne).texte(colonne::Ref);
    const QString dessus = ligne > 1 ? CellulesGrille(*m_grille, ligne - 1).texte(colonne::Ref) : QString();
    return entry::ControleAnteriorite(m_saisie.etat(), reference, dessus, date);
}

bool frmEcri::ControleAnteriorite(int ligne, const QString& reference)
{
    const QString dessus
        = m_grille && ligne > 1 ? CellulesGrille(*m_grille, ligne - 1).texte(colonne::Ref) : QString();
    return entry::ControleAnteriorite(m_saisie.etat(), reference, dessus);
}

void frmEcri::Form_Load()
{
    inscritFenetreEcritures(this);
    m_rsEntetes = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("EcrEnt"));
    m_rsLignes = core::OuvreRecordsetTable(core::base().DbDossier, QStringLiteral("Ecritures"));
    initGrille();
    m_bandeau = std::make_unique<BandeauEcritures>(*this);
    initCommandes();
}

void frmEcri::initGrille()
{
    m_colonnes = ContexteColonnes();
    m_colonnes.options = m_saisie.etat().options;
    m_colonnes.numerotation = u'A';
    m_colonnes.date = { QStringLiteral("Date:"), 2, QStringLiteral("JMA;R"), QString(), 60 };
    m_colonnes.devise = { QStringLiteral("Monnaie:"), 0, QStringLiteral("5;R;M"), QString(), 50 };
    m_colonnes.deviseEntete = core::dossier().MonnaieDossier;
    m_colonnes.largeurTexte = LargeurTexteFenetre(*this);
    m_grille = std::make_unique<grid::Scroll>();
    m_ecran = std::make_unique<grid::EcranForms>(*this, Picture1, Saisie1, &VScroll1);
    m_cellules = std::make_unique<CellulesSaisie>(*m_grille, *this);
    m_cellules->utiliseTotaux(m_totaux);
    // The data folder's switch of the labels prefilled while a model is applied, written "N"
    // when the folder has none so that it can be found and changed.
    const QString libellesModele = core::LitIni(QStringLiteral("SAISIE"), QStringLiteral("AFFLIBPIECEAUTO")).trimmed();
    if (libellesModele.isEmpty()) core::EcritIni(QStringLiteral("SAISIE"), QStringLiteral("AFFLIBPIECEAUTO"), vb::Variant(QStringLiteral("N")));
    m_cellules->libellesModele = libellesModele.toUpper() == QLatin1String("O");
    m_colonnes.rubriques = RubriquesLignes(m_rsLignes);
    InitGrilleEcritures(
        *m_grille, *m_ecran, *this, QStringLiteral("ECRI"), static_cast<int>(m_colonnes.rubriques.size()));
    relieSaisie1();
    m_grille->MajEcran(-1);
    m_cellules->gaucheDebit = m_grille->DimColonne(0, colonne::Debit);
    m_cellules->gaucheCredit = m_grille->DimColonne(0, colonne::Credit);
}

// What the cells and the columns read of the header, after each change of it.
void frmEcri::majEnteteCellules()
{
    if (!m_cellules) return;
    const EtatSaisie& e = m_saisie.etat();
    EnteteCellules& c = m_cellules->entete;
    c.journal = e.journal;
    c.typeJournal = e.typeJournal;
    c.numerotation = e.numerotation.isEmpty() ? QChar(u'M') : e.numerotation.at(0);
    c.racines = e.racines;
    c.referencePiece = e.numerotation == NumerotationManuelle ? QString() : e.reference;
    c.piece = e.entete.Piece;
    c.comptesRaccourcis = e.comptesRaccourcis;
    c.libelle = Saisie(ChampLibelle).Text();
    // The grid's DATE column takes full dates even when the header field holds the day alone: a
    // line prefilled from the header gets the date the cursor gives a line it enters.
    c.date = CelluleDate(e.entete.Date, QString());
    c.devise = Saisie(ChampDevise).Text();
    c.dateEcriture = e.entete.Date;
    m_cellules->options = e.options;
    m_colonnes.options = e.options;
    m_colonnes.numerotation = c.numerotation;
    m_colonnes.deviseEntete = c.devise;
    m_colonnes.pieceSeule = e.pieceUnique;
}

bool frmEcri::DescriptionColonne(const QString& nomScroll, grid::Colonne& c, const QString& identifiant)
{
    (void)nomScroll;
    return entry::DescriptionColonne(c, identifiant, m_colonnes);
}

void frmEcri::CelluleGotFocus(const QString& nomScroll)
{
    (void)nomScroll;
    if (m_cellules && estActive() && !m_sortieForcee) m_cellules->CelluleGotFocus();
}

int frmEcri::CelluleLostFocus(const QString& nomScroll)
{
    (void)nomScroll;
    if (!m_cellules || !estActive() || m_sortieForcee) return -1;
    const QString erreur = Saisie1.ValideSaisie() ? QString() : core::ControleSaisie(Saisie1);
    return m_cellules->CelluleLostFocus(erreur, focusVersQuitter()) ? -1 : 0;
}

void frmEcri::ModificationColonnage()
{
    if (!m_grille || !m_cellules) return;
    m_cellules->gaucheDebit = m_grille->DimColonne(0, colonne::Debit);
    m_cellules->gaucheCredit = m_grille->DimColonne(0, colonne::Credit);
}

// The grid's drawing and click call-backs: the entry window keeps the grid's own behaviour.
bool frmEcri::SimpleClick(const QString&, QString&, double) { return true; }
void frmEcri::SetFormatLigne(const QString&, double) { }
void frmEcri::SetFormatCol(const QString&, int&, grid::Colonne&) { }
void frmEcri::GetStyles(int&, const QString&, QString&, long&, grid::Police&) { }

QString frmEcri::GetLibelle(const vb::Variant& cle, const vb::Variant& valeur)
{
    return entry::GetLibelle(cle.isNull() || cle.isEmpty() ? QString() : vb::CStr(cle), valeur);
}

void frmEcri::AfficheStatut(const QString& texte)
{
    m_statut = texte;
    core::AfficheStatut(texte);
}

void frmEcri::AfficheTotaux()
{
    AfficheTotaux(false);
}

void frmEcri::LibellePiece(const QString& libelle)
{
    EtatSaisie& e = m_saisie.etat();
    Saisie(ChampLibelle).Text(libelle);
    e.entete.LibPiece = libelle;
    e.enteteModifiee = true;
}

QString frmEcri::InformationsLigne(int ligne)
{
    return m_grille ? CellulesGrille(*m_grille, ligne).texte(colonne::Ana) : QString();
}

ContexteLignes frmEcri::contexteLignes()
{
    const EtatSaisie& e = m_saisie.etat();
    ContexteLignes ctx;
    ctx.options = e.options;
    ctx.typeJournal = e.typeJournal;
    ctx.journal = e.journal;
    ctx.compteTresorerie = e.compteTresorerie;
    // The grid's DATE column is a date column: its cells hold full dates, by month too.
    ctx.mois.clear();
    ctx.devise = Saisie(ChampDevise).Text();
    ctx.deviseDossier = ctx.devise.isEmpty() || ctx.devise == core::dossier().MonnaieDossier;
    ctx.utilisateur = session::session().UtilisateurCourant;
    for (int n = 0; n < m_colonnes.rubriques.size(); ++n)
        ctx.rubriques << n;
    ctx.rubriqueCreateur = NumeroRubrique(m_colonnes.colonneCreateur);
    ctx.rubriqueModificateur = NumeroRubrique(m_colonnes.colonneModificateur);
    return ctx;
}

// The extra fields the company declared mandatory, among the columns the grid holds; those the
// window fills itself (creator, modifier) are left out.
QList<RubriqueObligatoire> frmEcri::rubriquesObligatoires() const
{
    QList<RubriqueObligatoire> r;
    for (int n = 0; n < m_colonnes.rubriques.size(); ++n) {
        const QString id = colonne::RubSup(n);
        if (id == m_colonnes.colonneCreateur || id == m_colonnes.colonneModificateur) continue;
        if (!m_grille || m_grille->GetNumCol(id, false) <= 0) continue;
        const RubriqueSupplementaire& rub = m_colonnes.rubriques[n];
        if (core::RubSupObligatoire(TypeSaisieRubrique(rub), rub.formatSaisie))
            r << RubriqueObligatoire { n, rub.nomClair };
    }
    return r;
}

// The control that receives the focus when the cursor leaves a line or the grid.
int frmEcri::destination() const
{
    forms::Control* c = forms::Screen::ActiveControl();
    if (!c) return -100;
    if (c->Name() == QLatin1String("Bouton")) return 100 + c->Index();
    if (c->Name() == QLatin1String("Saisie")) return c->Index();
    if (c == &PictureEnt) return FoyerBande;
    if (c == &Saisie1 || c == &Picture1) return FoyerGrille;
    return -100;
}

void frmEcri::LigneGotFocus(const QString& nomScroll)
{
    (void)nomScroll;
    if (!m_grille || !estActive() || m_sortieForcee) return;
    try {
        const int ligne = m_grille->CurLig();
        CellulesGrille c(*m_grille, ligne);
        const EtatSaisie& e = m_saisie.etat();
        SetLigneFalse(0);
        if (m_cellules) montants().LigneEntree(ligne);
        if (e.numerotation == QLatin1String("A") && c.texte(colonne::Ref).isEmpty())
            c.fixe(colonne::Ref, e.reference);
        if (c.nombre(colonne::Numero) == 0) c.fixe(colonne::Date, CelluleDate(e.entete.Date, QString()));
        c.fixe(colonne::Devise, Saisie(ChampDevise).Text());
        AfficheTotaux();
        // A line entered while the band keeps the focus (the new voucher the band prepares when
        // it gets the focus) leaves the band the focus home.
        if (ActiveControl() != &PictureEnt) m_foyer = FoyerGrille;
        if (!c.texte(colonne::Compte).isEmpty()) m_trace.PrendCopies(e.entete, c);
        reserveCompteLigne(c.texte(colonne::Compte));
        etatBoutons();
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie écritures (LigneGF)"));
        m_grille->ErrScroll(-1);
        forms::Unload(*this);
    }
}

bool frmEcri::LigneLostFocus(const QString& nomScroll)
{
    (void)nomScroll;
    if (!m_grille || !m_cellules || !estActive() || m_sortieForcee) return true;
    try {
        FermeGrilleComptes();
        const int ligne = m_grille->CurLig();
        CellulesGrille c(*m_grille, ligne);
        const int vers = destination();
        const bool stockee = c.nombre(colonne::Numero) != 0;
        SortieLigne s;
        s.vers = versLigne(vers);
        s.modifiee = m_cellules->ligneModifiee;
        s.retireeParGrille = m_grille->Cause() == 2;
        s.modeleEnCours = m_cellules->applique;
        s.modeleApplique = !m_saisie.etat().codeModele.isEmpty();
        s.droitSuppression = [] { return session::OptionDisponible(OptionPieceSupprimee); };
        s.lettrageEnCours = [](const QString& compte) {
            return session::TacheEnConflit({ QString::number(OptionCompteLettre) + u'=' + compte });
        };
        const DecisionSortie d = VieLigne(m_saisie.etat().options).sortie(c, s);
        switch (d.action) {
        case ActionLigne::Aucune:
            break;
        case ActionLigne::Enregistre:
            if (!enregistreLigne(ligne, vers)) return false;
            break;
        case ActionLigne::Supprime:
            if (!supprimeLigneVide(ligne)) return false;
            break;
        case ActionLigne::RefuseSuppression:
            core::MsgBoite(d.message);
            relitLigne(ligne);
            return false;
        case ActionLigne::Refuse:
            core::MsgBoite(d.message, d.titre);
            return false;
        case ActionLigne::EffacePropositions:
            for (const QString& id : VieLigne::ColonnesProposees()) c.fixe(id, QString());
            break;
        }
        if (d.effaceModification) m_cellules->ligneModifiee = false;
        if (d.action == ActionLigne::Enregistre) demandeSortieForcee(ligne, !stockee, vers);
        if (d.quittePiece && !QuittePiece(SortieBande)) return false;
        if (d.videLibellePiece) Saisie(ChampLibelle).Text(QString());
        if (d.libereCompte) m_cellules->LibereCompteReserve();
        return true;
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie écritures (LigneLf)"));
        return false;
    }
}

// The control the focus goes to, as the line rules tell the places apart.
VersLigne frmEcri::versLigne(int vers)
{
    if (vers == FoyerGrille) return VersLigne::Grille;
    switch (vers - 100) {
    case BoutonQuitter:
        return VersLigne::Quitter;
    case BoutonConsultation:
        return VersLigne::Consultation;
    case BoutonCompl:
        return VersLigne::Complement;
    case BoutonSupprLigne:
        return VersLigne::SupprLigne;
    case BoutonAnalytique:
    case BoutonLettrage:
    case BoutonReglement:
        return VersLigne::LienLigne;
    case BoutonFiltre:
        return VersLigne::Filtre;
    default:
        return VersLigne::Ailleurs;
    }
}

// A stored line emptied of its account and amount is deleted when the cursor leaves it (the
// right to delete lines was checked), after the question of the deletion.
bool frmEcri::supprimeLigneVide(int ligne)
{
    CellulesGrille c(*m_grille, ligne);
    const long numero = static_cast<long>(c.nombre(colonne::Numero));
    EtatSaisie& e = m_saisie.etat();
    if (!SupprimeLigne(m_rsLignes, e.entete.Piece, c.texte(colonne::Ligne), numero)) return false;
    m_trace.TraceModifLigne(m_trace.ligne, ActionSupprLigne);
    signaleAppelant();
    montreRafraichir();
    m_totaux.debit -= c.nombre(colonne::Debit);
    m_totaux.credit -= c.nombre(colonne::Credit);
    for (const QString& id : { colonne::Numero, colonne::Ligne, colonne::Ref, colonne::LibManu, colonne::Date,
             colonne::Devise, colonne::Debit, colonne::Credit, colonne::Ana })
        c.fixe(id, QString());
    m_saisie.LitEntete(e.entete.Piece);
    AfficheTotaux();
    return true;
}

// Reads the stored line of a grid line again and puts it back into the grid.
void frmEcri::relitLigne(int ligne)
{
    CellulesGrille c(*m_grille, ligne);
    const long numero = static_cast<long>(c.nombre(colonne::Numero));
    if (numero == 0) return;
    m_rsLignes.setIndex(QStringLiteral("Numero"));
    m_rsLignes.Seek(QStringLiteral("="), static_cast<int>(numero));
    if (m_rsLignes.NoMatch()) return;
    LitLigneEcriture(m_rsLignes, m_ligne);
    const ContexteLignes ctx = contexteLignes();
    LigneVersCellules(m_ligne, c, m_totaux, ctx, LettresInfo(m_ligne, false, &m_saisie.etat().entete));
    m_grille->AffLigne(ligne);
}

// Checks and writes the line the cursor leaves: the voucher's header first when it has no number
// yet or was changed; the reference the writer confirms comes back into the REF cells.
bool frmEcri::enregistreLigne(int ligne, int vers)
{
    CellulesGrille c(*m_grille, ligne);
    const bool premiereEcriture = c.nombre(colonne::Numero) == 0;
    ContexteLignes ctx = contexteLignes();
    const bool devisesVisibles = m_grille->GetNumCol(colonne::DevDeb, false) > 0
        && m_grille->GetCol(colonne::DevDeb)->affichee();
    EtatSaisie& e = m_saisie.etat();
    const PlanEcriture plan = VieLigne(e.options).enregistrement(c, ctx, devisesVisibles,
        core::dossier().MultiDevise, e.enteteModifiee, e.entete.Piece, rubriquesObligatoires());
    if (!plan.refus.isEmpty()) {
        core::MsgBoite(plan.refus, QStringLiteral("Validation"));
        return false;
    }
    m_cellules->modeLigne = 0;
    if (plan.ecritEntete) {
        e.entete.Journal = e.journal;
        e.entete.LibPiece = Saisie(ChampLibelle).Text();
        e.entete.Devise = Saisie(ChampDevise).Text();
        e.entete.SessionCreation = e.session;
        OptionsEntete o;
        o.sansControle = true;
        o.cumulsJournal = true;
        o.reserve = true;
        o.typeJournal = e.typeJournal;
        m_trace.TraceModifEntete(e.entete);
        if (!EcritEntetePiece(e.entete, &m_rsEntetes, &m_rsLignes, o)) return false;
        signaleAppelant();
        m_saisie.LitEntete(e.entete.Piece);
        e.enteteModifiee = false;
        majEnteteCellules();
    }
    if (e.entete.Piece != m_pieceReservee) m_pieceReservee = e.entete.Piece;
    m_cellules->PreRemplitCellule(ligne, colonne::Compte, true);
    EffaceLigneEcriture(m_ligne);
    InitLigneEcriture(m_ligne);
    ctx.raz_rapprochement = m_cellules->razRapprochement;
    ctx.compteEcheances = m_cellules->compte().option(server::ClsCompte::CEch);
    ctx.compteAnalytique = m_cellules->compte().option(server::ClsCompte::CAna);
    CellulesVersLigne(c, m_ligne, ctx);
    m_cellules->razRapprochement = false;
    m_ligne.Piece = e.entete.Piece;
    m_ligne.Journal = e.journal;
    m_ligne.FlEnc = m_cellules->FlEnc;
    if (m_ligne.Date.isEmpty() || m_ligne.Date.isNull()) m_ligne.Date = e.entete.Date;
    const QString referenceTapee = c.texte(colonne::Ref);
    OptionsLigne o;
    o.sansControle = true;
    const bool ecrite = EcritLigneEcriture(m_ligne, &m_rsEntetes, &m_rsLignes, o);
    if (!ecrite) return false;
    m_trace.TraceModifLigne(m_ligne, ActionModifLigne);
    m_saisie.LitEntete(e.entete.Piece);
    c.fixe(colonne::Numero, static_cast<int>(m_ligne.Numero));
    c.fixe(colonne::Ligne, m_ligne.Ligne);
    signaleAppelant();
    const QString reference = m_ligne.Reference.isNull() ? QString() : vb::CStr(m_ligne.Reference);
    m_referenceDerniere = reference;
    m_libelleDernier = m_ligne.LibManu.isNull() ? QString() : vb::CStr(m_ligne.LibManu);
    LignesScroll lignes(*m_grille);
    if (VieLigne::ReprendReference(lignes, referenceTapee, reference)) {
        e.reference = reference;
        majEnteteCellules();
    }
    m_grille->AffLigne(ligne);
    AfficheTotaux();
    if (premiereEcriture && vers < 100) montreRafraichir();
    LiensApresEcriture(ligne, premiereEcriture, vers);
    return true;
}

// The focus left the grid: the voucher is finished when it goes back to the journal or month.
void frmEcri::SortieScroll(const QString& nomScroll)
{
    (void)nomScroll;
    if (!estActive()) return;
    try {
        const int vers = destination();
        EtatSaisie& e = m_saisie.etat();
        if (vers == ChampJournal || vers == ChampMois) {
            if (!QuittePiece(SortieFinie)) {
                if (m_cellules) m_cellules->ligneModifiee = true;
                focusSaisie();
                return;
            }
            if (e.pieceUnique) forms::Unload(*this);
            else nouvellePiece();
            return;
        }
        if (vers == FoyerBande || vers == 100 + BoutonFiltre) {
            if (!QuittePiece(SortieBande)) focusSaisie();
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Saisie écritures (SS)"));
    }
}

// Opened on one voucher by the account consultation: that window reads its entries again once
// this one has closed.
void frmEcri::signaleAppelant()
{
    const EtatSaisie& e = m_saisie.etat();
    if (!e.pieceUnique || e.appelant.toUpper() != QLatin1String("FRMCONSULT")) return;
    if (!forms::Forms().contains(m_appelant)) return;
    if (auto* appelant = dynamic_cast<AppelantSaisie*>(m_appelant)) appelant->prForcerRefreshSql(false);
}

// Lines written or deleted under a filter may no longer match it: the band offers to apply the
// filter again.
void frmEcri::montreRafraichir()
{
    if (m_bandeau && !m_bandeau->bandeau().filtre().isEmpty() && !btnRefresh.Visible())
        btnRefresh.Visible(true);
}

void frmEcri::focusSaisie()
{
    if (Saisie(ChampLibelle).Enabled()) core::DonneFocus(Saisie(ChampLibelle));
    else core::DonneFocus(Saisie1);
}

// Leaves the current voucher: an unbalanced one by the journal's rules (the balancing line or
// the question), a voucher without stored lines loses its header; the reservation of the voucher
// is released and the totals start again.
bool frmEcri::QuittePiece(int mode)
{
    EtatSaisie& e = m_saisie.etat();
    if (!m_cellules) return true;
    if (!soldePiece(mode)) return false;
    m_cellules->nbLignesModele = 0;
    m_cellules->modeLigne = 0;
    const long piece = e.entete.Piece;
    const EntetePiece laissee = e.entete;
    // A voucher left without lines goes through the voucher deletion, its question and its
    // refusal of a voucher declared for VAT included.
    const bool supprimee = piece != 0 && !PieceALignes(piece, m_rsLignes) && SupprimePiece(piece, &m_rsEntetes, &m_rsLignes);
    if (supprimee) {
        e.entete.Piece = 0;
        signaleAppelant();
    } else if (piece != 0 && e.options.active(option::E35)) {
        dateEnteteLignesDatees();
    }
    if (!supprimee && piece != 0 && mode != SortieQuitter && mode != SortieMois && e.enteteModifiee) {
        OptionsEntete o;
        o.typeJournal = e.typeJournal;
        m_trace.TraceModifEntete(e.entete);
        EcritEntetePiece(e.entete, &m_rsEntetes, &m_rsLignes, o);
        signaleAppelant();
        m_saisie.LitEntete(piece);
    }
    e.enteteModifiee = false;
    if (m_pieceReservee > 0) session::LibereOptionContexte(OptionPieceEditee, QString::number(m_pieceReservee));
    m_pieceReservee = -1;
    m_totaux = TotauxLignes();
    if (m_grille) m_grille->EffaceDonnee();
    e.entete.Piece = 0;
    if (m_bandeau) m_bandeau->ApresSortie(mode, laissee, supprimee);
    return true;
}

} // namespace entry

namespace entry {

// Lines dated one by one: the header takes the earliest of its date and the lines' dates.
void frmEcri::dateEnteteLignesDatees()
{
    EtatSaisie& e = m_saisie.etat();
    if (!m_grille) return;
    QStringList dates;
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i)
        dates << vb::CStr(m_grille->DonneeL(i, colonne::Date));
    const vb::Variant date = DateEnteteLignesDatees(e.entete.Date, dates, contexteLignes().mois);
    if (date.kind() != vb::Kind::Date || (core::DateSiecle(e.entete.Date).kind() == vb::Kind::Date && date == e.entete.Date))
        return;
    e.entete.Date = date;
    e.enteteModifiee = true;
}

// Steps of leaving that decide on an unbalanced voucher: balanced by a line on the suspense,
// treasury or rounding account, refused, or left unbalanced (the journal's E20 and E21).
bool frmEcri::soldePiece(int mode)
{
    (void)mode;
    EtatSaisie& e = m_saisie.etat();
    const int decimales = core::dossier().NbDecimalesDossier;
    const auto montant = [decimales](double v) { return vb::Currency::fromDouble(core::Arrondi(v, decimales)); };
    PieceASolder p;
    p.entete = &e.entete;
    p.enteteModifie = e.enteteModifiee;
    p.debit = montant(m_totaux.debit);
    p.credit = montant(m_totaux.credit);
    p.debitDevise = montant(m_totaux.devDebit);
    p.creditDevise = montant(m_totaux.devCredit);
    p.typeJournal = e.typeJournal;
    p.compteAttente = e.compteAttente;
    p.compteTresorerie = e.compteTresorerie;
    p.reference = m_referenceDerniere;
    p.libelle = m_libelleDernier;
    const IssueSortie r = SoldePiece(p);
    if (r.ligneEcrite) {
        e.enteteModifiee = false;
        afficheLigneSolde(r.ligne);
        signaleAppelant();
        montreRafraichir();
    }
    AfficheTotaux();
    return r.quitter;
}

// The balancing line in the grid: over the line that shows it, else after the last one.
void frmEcri::afficheLigneSolde(const LigneEcriture& l)
{
    int ligne = m_grille->CurMaxLigne() + 1;
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i)
        if (static_cast<long>(core::ValNum(m_grille->DonneeL(i, colonne::Numero))) == l.Numero) ligne = i;
    CellulesGrille c(*m_grille, ligne);
    LigneVersCellules(l, c, m_totaux, contexteLignes(), LettresInfo(l, false, &m_saisie.etat().entete));
    m_grille->Refresh(false);
}

} // namespace entry

namespace entry {

// The voucher's currency changed (header field or DEVISE cell): the header is written again with
// it (the writer converts the stored lines), and the currency amounts of the grid follow.
bool frmEcri::ChangeDevisePiece(const QString& devise)
{
    if (!m_grille) return true;
    const int ligne = m_grille->CurLig();
    CellulesGrille courante(*m_grille, ligne);
    if (!ControleFinancier(ligne, QStringLiteral("la devise"), courante.texte(colonne::Compte),
            courante.nombre(colonne::Debit), courante.nombre(colonne::Credit)))
        return false;
    EtatSaisie& e = m_saisie.etat();
    e.entete.Devise = devise;
    if (e.entete.Piece != 0) {
        OptionsEntete o;
        o.sansControle = true;
        m_trace.TraceModifEntete(e.entete);
        if (!EcritEntetePiece(e.entete, &m_rsEntetes, &m_rsLignes, o)) return false;
        m_saisie.LitEntete(e.entete.Piece);
    }
    const QString monnaie = core::dossier().MonnaieDossier;
    double devDebit = 0, devCredit = 0;
    for (int i = 1; i <= m_grille->CurMaxLigne(); ++i) {
        CellulesGrille c(*m_grille, i);
        const bool debit = c.nombre(colonne::Debit) != 0;
        const double montant = c.nombre(debit ? colonne::Debit : colonne::Credit);
        const vb::Currency converti = core::ConvertitMontant(montant, e.entete.Date, monnaie, devise);
        c.fixe(debit ? colonne::DevDeb : colonne::DevCre, vb::Variant(converti));
        (debit ? devDebit : devCredit) += vb::CDbl(vb::Variant(converti));
    }
    m_totaux.devDebit = devDebit;
    m_totaux.devCredit = devCredit;
    majEnteteCellules();
    m_grille->Refresh(false);
    return true;
}

} // namespace entry

namespace entry {

// The stored lines of the current voucher into the grid, in their order.
void frmEcri::chargePiece()
{
    if (!m_grille) return;
    const long piece = m_saisie.etat().entete.Piece;
    m_grille->EffaceDonnee();
    m_totaux = TotauxLignes();
    if (piece == 0) return;
    m_rsLignes.setIndex(QStringLiteral("PieceLigne"));
    m_rsLignes.Seek(QStringLiteral(">="), static_cast<int>(piece), QString());
    const ContexteLignes ctx = contexteLignes();
    int ligne = 0;
    while (!m_rsLignes.NoMatch() && !m_rsLignes.Eof()
        && static_cast<long>(core::ValNum(m_rsLignes(QStringLiteral("Piece")).Value())) == piece) {
        LitLigneEcriture(m_rsLignes, m_ligne);
        CellulesGrille c(*m_grille, ++ligne);
        LigneVersCellules(m_ligne, c, m_totaux, ctx, LettresInfo(m_ligne, false, &m_saisie.etat().entete));
        m_rsLignes.MoveNext();
    }
    m_grille->Refresh(false);
    AfficheTotaux();
}

} // namespace entry

namespace entry {

// Enters one voucher described by a text of XML elements (JOURNAL, PIECE, LIGNE), then leaves it.
// A journal other than the field's, a date or currency refused stop the lines; an element that
// cannot be used is passed over.
bool frmEcri::SaisiePieceTexte(const QString& texte)
{
    if (!m_grille) return false;
    EtatSaisie& e = m_saisie.etat();
    bool correct = true;
    int lignes = 0;
    int etatTexte = 1;
    QList<LigneModeleCalculee> calculees;
    QString balise;
    AttributsXML attributs;
    qsizetype position = 0;
    while (LitBaliseXML(texte, balise, attributs, position)) {
        try {
            if (balise == QLatin1String("JOURNAL")) {
                const QString journal = Saisie(ChampJournal).Text().trimmed();
                if (AttributXML(attributs, QStringLiteral("CODE")) != journal || !m_saisie.VerifieJournal(journal))
                    correct = false;
            } else if (balise == QLatin1String("PIECE")) {
                // The text describes a voucher of its own: a stored voucher the window still holds
                // is left first, so that neither the date check moves it nor the lines join it.
                if (e.entete.Piece != 0) {
                    if (QuittePiece(SortieFinie)) nouvellePiece();
                    else correct = false;
                }
                // The date checked as if typed into the day or date field, with its messages.
                QString texteDate = AttributXML(attributs, QStringLiteral("DATE"));
                if (!correct || !dateJourValide(texteDate)) correct = false;
                else Saisie(ChampDate).Text(m_saisie.TexteDate());
                const QString devise = AttributXML(attributs, QStringLiteral("DEVISE"));
                Saisie(ChampDevise).Text(devise);
                if (!accounts::InitIdSaisi(devise, e.entete.Date, true, true)) correct = false;
                else e.entete.Devise = devise;
                etatTexte = AttributXML(attributs, QStringLiteral("ETAT")).toInt();
            } else if (balise == QLatin1String("LIGNE") && correct) {
                ++lignes;
                if (lignes == 1) nouvellePiece();
                // A voucher handed over by another program: from now on the labels of the models
                // applied in this window are prefilled.
                if (m_cellules) m_cellules->libellesModele = true;
                e.entete.Etat = etatTexte == 0 ? 1 : 0;
                if (!m_saisie.VerifieJournal(Saisie(ChampJournal).Text().trimmed())) correct = false;
                if (e.numerotation == NumerotationManuelle)
                    e.reference = AttributXML(attributs, QStringLiteral("REFERENCE"));
                if (!ligneDeTexte(lignes, attributs, calculees)) correct = false;
            }
        } catch (const vb::Erreur&) {
        }
    }
    if (lignes == 0) return correct;
    m_grille->Refresh(false);
    if (QuittePiece(SortieFinie)) nouvellePiece();
    else focusSaisie();
    return correct;
}

// A LIGNE element as a line of the voucher's model: its account, label and side, MONTANTREF
// the formula of its amount over the lines above ("#1", "TVA(#1)", "SOLDE"...); the cells are
// completed as when the cursor enters them, then the line is written as a typed one.
bool frmEcri::ligneDeTexte(int ligne, const AttributsXML& attributs, QList<LigneModeleCalculee>& calculees)
{
    EtatSaisie& e = m_saisie.etat();
    CellulesGrille c(*m_grille, ligne);
    const QString compte = AttributXML(attributs, QStringLiteral("COMPTE"));
    c.fixe(colonne::Ref, e.reference);
    c.fixe(colonne::Compte, compte);
    c.fixe(colonne::LibManu, AttributXML(attributs, QStringLiteral("LIBMANU")));
    c.fixe(colonne::Date, CelluleDate(e.entete.Date, QString()));
    c.fixe(colonne::Devise, Saisie(ChampDevise).Text());
    m_cellules->PreRemplitCellule(ligne, colonne::Compte, true);
    if (c.texte(colonne::LibManu).isEmpty()) m_cellules->PreRemplitCellule(ligne, colonne::LibManu);
    const int sensModele = AttributXML(attributs, QStringLiteral("SENS")).toInt() == 1 ? 1 : -1;
    const MontantCalcule m = EvalueLigneModele(
        AttributXML(attributs, QStringLiteral("MONTANTREF")), sensModele, c.nombre(colonne::TxTva), calculees);
    const vb::Currency montant = ArrondiDossier(m.montant);
    calculees << LigneModeleCalculee { compte, montant, m.sens };
    const bool debit = m.sens == 1;
    c.fixe(debit ? colonne::Debit : colonne::Credit, vb::Variant(montant));
    (debit ? m_totaux.debit : m_totaux.credit) += montant.toDouble();
    return enregistreLigne(ligne);
}

} // namespace entry
