#include "entry/fenetres/frmecri.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/convertisseur.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "shell/commandes.h"
#include "shell/listes.h"
#include "shell/societe.h"

namespace entry {

namespace {

    constexpr int kToucheF4 = forms::vbKeyF2 + 2;
    constexpr int kToucheF7 = forms::vbKeyF2 + 5;
    constexpr int kToucheF3 = forms::vbKeyF2 + 1;
    constexpr int kToucheJ = forms::vbKeyA + ('J' - 'A');
    constexpr int kToucheO = forms::vbKeyA + ('O' - 'A');
    constexpr int kToucheC = forms::vbKeyA + ('C' - 'A');
    constexpr int kToucheV = forms::vbKeyA + ('V' - 'A');
    constexpr int kEchap = 27;

    constexpr double kHauteurMinimale = 6000;

    struct ChampEntete
    {
        int index;
        const char* libelle;
        double gauche;
        double haut;
        double largeur;
    };
    const ChampEntete kChamps[] = {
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

frmEcri::~frmEcri() = default;

void frmEcri::Construit()
{
    m_construite = false;
    Caption(QStringLiteral("Saisie des écritures"));
    KeyPreview(true);
    Move(0, 0, 11400, 8400);
    for (const ChampEntete& c : kChamps) {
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
    PictureEnt.Move(120, 540, 10920, 2000);
    PictureEnt.GotFocus = [this] { m_foyer = FoyerBande; };
    Saisie1.GotFocus = [this] { m_foyer = FoyerGrille; };
    btnRefresh.Caption(QStringLiteral("Actualiser"));
    btnRefresh.Move(120 + 10920 - 1200 - 1, 540, 1200, 300);
    btnRefresh.Visible(false);
    Picture1.Move(120, 3060, 10560, 3600);
    VScroll1.Move(10680, 3060, 240, 3600);
    Saisie1.Visible(false);
    PanelInfo.Move(120, 6720, 10560, 330);
    PanelBtImage.Move(11400 - 3600, 7080, 3480, 420);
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
        shell::JournalUtilisateur(QStringLiteral("Quotidien"), QStringLiteral("Mise à jour des écritures"));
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
}

// A day of the month set up ("Jour:"), or a full date ("Date:") when the month is empty.
void frmEcri::configureChampDate()
{
    const EtatSaisie& e = m_saisie.etat();
    qorctl::StdSais& s = Saisie(ChampDate);
    if (e.moisMemorise.isEmpty()) {
        Texte(ChampDate).Caption(QStringLiteral("Date:"));
        if (s.TypeChamp() != 2) s.TypeChamp(2);
        s.Format(QStringLiteral("JMA;R"));
        return;
    }
    Texte(ChampDate).Caption(QStringLiteral("Jour:"));
    if (s.TypeChamp() != 1) s.TypeChamp(1);
    s.Format(QStringLiteral("2.0;>1;<") + QString::number(vb::Day(e.finPeriode)) + QStringLiteral(";R"));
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
    core::ModeFleches(0);
    core::AfficheStatut(m_statut);
    if (Height() < kHauteurMinimale) Height(kHauteurMinimale);
}

void frmEcri::Form_Resize()
{
    if (!m_construite || m_redimensionne) return;
    m_redimensionne = true;
    if (WindowState() != forms::vbMinimized && Height() < kHauteurMinimale) Height(kHauteurMinimale);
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
            if (!ctrl) return;
            const int champ = KeyCode == kToucheJ ? ChampJournal : ChampMois;
            KeyCode = 0;
            if (Saisie(champ).Enabled()) core::DonneFocus(Saisie(champ));
            return;
        }
        if (KeyCode == kToucheF3 && ctrl && !m_saisie.etat().pieceUnique) {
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

void frmEcri::Form_Unload(int& Cancel)
{
    (void)Cancel;
    m_construite = false;
    try {
        core::AfficheStatut(QString());
    } catch (...) {
    }
    m_saisie.etat().reinitialise();
    try {
        core::FermeFenetre(*this);
    } catch (...) {
    }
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
                if (quittePiece(0)) forms::Unload(*this);
                else e.fermetureDemandee = false;
                return;
            }
            if (!quittePiece(3)) {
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
                if (quittePiece(2)) forms::Unload(*this);
                return;
            }
            if (quittePiece(1)) nouvellePiece();
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        piege(QStringLiteral("Saisie écritures (BC)"));
    }
}

bool frmEcri::quittePiece(int mode)
{
    (void)mode;
    return true;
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
            sortieMois();
            return;
        case ChampLibelle: {
            const QString texte = Saisie(ChampLibelle).Text();
            if (texte != Saisie(ChampLibelle).ValeurGotFocus()) e.libelleModifie = true;
            if (e.libPiece() != texte) e.enteteModifiee = true;
            e.entete.LibPiece = texte;
            if (qorctl::KeyLostFocus() == forms::vbKeyDown && e.pieceUnique) {
                Saisie(ChampLibelle).GardeFocus();
                core::DonneFocus(Saisie(ChampLibelle));
            }
            return;
        }
        case ChampDate: {
            vb::Variant date;
            const QString refus = m_saisie.ControleDate(Saisie(ChampDate).Text(), date);
            if (!refus.isEmpty()) {
                qorctl::StdSais& s = Saisie(ChampDate);
                s.Text(s.ValeurGotFocus());
                core::MsgBoite(refus, TitreDate);
                s.GardeFocus();
                core::DonneFocus(s);
                return;
            }
            e.entete.Date = date;
            e.enteteModifiee = true;
            Saisie(ChampDate).Text(m_saisie.TexteDate());
            return;
        }
        case ChampDevise:
            e.entete.Devise = Saisie(ChampDevise).Text();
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
        Liste.Clear();
        for (const QString& m : e.moisSaisissables)
            Liste.AddItem(m);
        activeComplement();
        nouvellePiece();
        return;
    }
    if (!m_saisie.VerifieJournal(code)) {
        Saisie(ChampJournal).GardeFocus();
        core::DonneFocus(Saisie(ChampJournal));
    }
}

void frmEcri::sortieMois()
{
    const QString mois = Saisie(ChampMois).Text().trimmed();
    const QString refus = m_saisie.ControleMois(mois);
    if (!refus.isEmpty()) {
        refuse(ChampMois, refus);
        return;
    }
    if (!m_saisie.MoisChange(mois)) return;
    if (!quittePiece(3)) {
        Saisie(ChampMois).Text(Saisie(ChampMois).ValeurGotFocus());
        Saisie(ChampMois).GardeFocus();
        core::DonneFocus(Saisie(ChampMois));
        return;
    }
    m_saisie.BornesDates(mois);
    nouvellePiece();
}

void frmEcri::nouvellePiece()
{
    if (!estActive()) return;
    m_saisie.NouvellePiece();
    afficheEntete();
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
    if (Index == ChampJournal && KeyCode == kToucheF7) {
        KeyCode = 0;
        const QString code = shell::OuvreFicheListe(QStringLiteral("LJOURN"), Saisie(ChampJournal).Text().trimmed());
        if (!code.isEmpty()) Saisie(ChampJournal).Text(code);
    }
}

// A blank after a one- or two-character automatic label code puts that label in its place.
void frmEcri::Saisie_KeyPress(int Index, int& KeyAscii)
{
    if (Index != ChampLibelle || KeyAscii != ' ') return;
    const QString code = Saisie(ChampLibelle).Text().trimmed();
    if (code.isEmpty() || code.size() > 2) return;
    const QString libelle = shell::LibelleListe(QStringLiteral("LLIBAUTO"), code);
    if (libelle.isEmpty()) return;
    KeyAscii = 0;
    Saisie(ChampLibelle).Text(libelle + u' ');
    Saisie(ChampLibelle).SelStart(Saisie(ChampLibelle).Text().size());
}

void frmEcri::Saisie_Recherche(int Index)
{
    switch (Index) {
    case ChampJournal:
        lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), true);
        return;
    case ChampLibelle:
        lists::ChoixDansVue(*this, QStringLiteral("LLIBAUTO"), true);
        return;
    case ChampDevise:
        lists::ChoixDansVue(*this, QStringLiteral("LDEVISEENT"), true);
        return;
    case ChampMois:
        Liste.Visible(true);
        core::DonneFocus(Liste);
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
    if (indexBouton != shell::ActionChoixListe) return;
    const vb::Variant id = liste.GetID();
    if (id.isNull() || id.isEmpty()) return;
    const QString code = typeListe.toUpper();
    if (code == QLatin1String("LJOURN")) {
        liste.Ferme();
        Saisie(ChampJournal).Text(vb::CStr(id));
        Label(0).Caption(shell::LibelleListe(QStringLiteral("LJOURN"), vb::CStr(id)));
    } else if (code == QLatin1String("LLIBAUTO")) {
        liste.Ferme();
        Saisie(ChampLibelle).Text(shell::LibelleListe(QStringLiteral("LLIBAUTO"), vb::CStr(id)) + u' ');
    } else if (code == QLatin1String("LDEVISEENT")) {
        if (m_saisie.etat().enteteEtendue()) Saisie(ChampDevise).Text(vb::CStr(id));
    }
}

// ---------------------------------------------------------------------------------------------
// What other windows ask

void frmEcri::Courante(long piece, long numero)
{
    (void)piece;
    (void)numero;
    m_saisie.etat().ecrituresEcrites = true;
}

void frmEcri::MajTypeScroll()
{
    const long piece = m_saisie.etat().entete.Piece;
    if (piece != 0) m_saisie.LitEntete(piece);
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
    shell::EnregistreOuvreur(QStringLiteral("frmEcri"), [](const QVariantList& arguments) {
        frmEcri& f = forms::Nouvelle<frmEcri>();
        f.Affiche(forms::Screen::ActiveForm(), arguments.value(0).toInt(), arguments.value(1).toInt());
    });
}

} // namespace entry
