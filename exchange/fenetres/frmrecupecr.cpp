#include "exchange/fenetres/frmrecupecr.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/ecranfenetres.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "exchange/fenetres/frmimportecx.h"
#include "exchange/importfixe.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/horloge.h"
#include "session/acces.h"
#include "session/chargement.h"
#include "session/commandes.h"
#include "session/servicessaisie.h"
#include "session/societe.h"

namespace exchange {

using namespace forms;

namespace {

    const QString kLegende = QStringLiteral("Importation Brouillard");
    const QString kToutSelectionner = QStringLiteral("Tout sélectionner");

} // namespace

FrmRecupEcr::FrmRecupEcr()
    : Form(QStringLiteral("FrmRecupEcr"))
{
    Bouton.lie(&CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Liste.Click = [this] { listeClic(); };
}

void FrmRecupEcr::Construit()
{
    Caption(kLegende);
    BorderStyle(vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 6300);
    Entete.WordWrap(true);
    Entete.Caption(
        QStringLiteral("Les fichiers ci-dessous sont prêts à être importés dans votre comptabilité. "
                       "Cochez les fichiers que vous souhaitez importer."));
    Entete.Move(120, 120, 6240, 480);
    Liste.MultiSelect(1);
    Liste.Move(120, 660, 6240, 2880);
    const struct
    {
        int champ;
        const char* legende;
        double x, y;
    } compteurs[]
        = { { ChampFichiers, "Fichiers Traités:", 120, 3660 }, { ChampComptes, "Comptes:", 3300, 3660 },
              { ChampEcritures, "Ecritures:", 120, 4020 }, { ChampRejets, "Rejets:", 3300, 4020 } };
    for (const auto& c : compteurs) {
        qorctl::StdLabel& l = Texte.cree(c.champ);
        l.Caption(QString::fromUtf8(c.legende));
        l.Move(c.x, c.y, 1500, 300);
        TextBox& s = Saisie.cree(c.champ);
        s.Locked(true);
        s.TabStop(false);
        s.Text(QStringLiteral("0"));
        s.Move(c.x + 1560, c.y, 1200, 300);
    }
    FicEnCours.Move(120, 4440, 6240, 300);
    Progress.Move(120, 4800, 6240, 255);
    Progress.Visible(false);
    qorctl::StdBout& quitter = Bouton.cree(0);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4920, 5280, 1440, 420);
    qorctl::StdBout& valider = Bouton.cree(1);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3360, 5280, 1440, 420);
}

void FrmRecupEcr::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        if (!m_optionTenue) {
            if (!session::VerifAccesPoste(Option)) {
                Unload(*this);
                return;
            }
            m_optionTenue = true;
        }
        FicEnCours.Caption(QStringLiteral("Choisissez les fichiers à intégrer"));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Récupération (FL)"))) Unload(*this);
    }
}

void FrmRecupEcr::Form_Activate()
{
    try {
        if (!m_listeRemplie) remplitListe();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral("(FA)"))) Unload(*this);
    }
}

void FrmRecupEcr::remplitListe()
{
    m_listeRemplie = true;
    m_fichiers = FichiersRecuperables(core::dossier().RepDossier);
    Liste.Clear();
    Liste.AddItem(kToutSelectionner);
    for (const FichierRecuperable& f : m_fichiers)
        Liste.AddItem(f.nom + u'\t' + f.type
            + (f.type == TypeECX && f.dossier != core::dossier().RepDossier ? QStringLiteral(" (Transfert)")
                                                                            : QString()));
    Liste.TabStops({ 120 });
    if (Liste.ListCount() > 0) {
        Liste.ListIndex(0);
        Liste.Selected(0, false);
        m_selectionTous = false;
    }
    if (Liste.Visible() && Liste.Enabled()) Liste.SetFocus();
}

void FrmRecupEcr::listeClic()
{
    // The first line ticks or unticks every file.
    if (Liste.ListCount() == 0) return;
    const bool tous = Liste.Selected(0);
    if (tous == m_selectionTous) return;
    m_selectionTous = tous;
    for (int i = 1; i < Liste.ListCount(); ++i)
        Liste.Selected(i, tous);
}

void FrmRecupEcr::Coche(int ligne)
{
    if (ligne < 0 || ligne >= Liste.ListCount()) return;
    Liste.Selected(ligne, !Liste.Selected(ligne));
    if (ligne == 0) listeClic();
}

void FrmRecupEcr::Bouton_Click(int Index)
{
    try {
        if (Index == 0) {
            // A running import sees the request after its current line and asks.
            m_arret = true;
            if (!m_enCours) Unload(*this);
            return;
        }
        if (Index != 1 || m_enCours) return;
        bool un = false;
        for (int i = 1; i < Liste.ListCount(); ++i)
            un = un || Liste.Selected(i);
        if (!un) {
            core::MsgBoite(
                QStringLiteral("!#Vous devez sélectionner au moins un fichier à importer"), Caption());
            return;
        }
        lance();
        Bouton(1).Enabled(false);
    } catch (const vb::Erreur&) {
        m_enCours = false;
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) Unload(*this);
    }
}

void FrmRecupEcr::lance()
{
    const QString session = session::HorodatageNom();
    QList<FichierRecuperable> choisis;
    for (int i = 1; i < Liste.ListCount() && i - 1 < m_fichiers.size(); ++i)
        if (Liste.Selected(i)) choisis.append(m_fichiers.at(i - 1));
    Liste.Enabled(false);
    m_enCours = true;
    m_arret = false;
    // The accounts files first, as listed.
    std::stable_sort(
        choisis.begin(), choisis.end(), [](const FichierRecuperable& a, const FichierRecuperable& b) {
            return (a.type == TypePlanComptable) > (b.type == TypePlanComptable);
        });
    for (const FichierRecuperable& f : choisis)
        if (!importe(f, session)) break;
    m_enCours = false;
    Progress.Visible(false);
    session::JournalUtilisateur(QStringLiteral("Utilitaires"), QStringLiteral("Récupération automatique"));
    FicEnCours.Caption(QStringLiteral("Procédure terminée"));
    // The list shows what is still waiting.
    m_fichiers = FichiersRecuperables(core::dossier().RepDossier);
    Liste.Clear();
    Liste.AddItem(kToutSelectionner);
    for (const FichierRecuperable& f : m_fichiers)
        Liste.AddItem(f.nom + u'\t' + f.type);
    m_selectionTous = false;
}

void FrmRecupEcr::montreCompteurs(long comptes, long ecritures, long rejets)
{
    Saisie(ChampFichiers).Text(QString::number(m_compteurs[ChampFichiers]));
    Saisie(ChampComptes).Text(QString::number(m_compteurs[ChampComptes] + comptes));
    Saisie(ChampEcritures).Text(QString::number(m_compteurs[ChampEcritures] + ecritures));
    Saisie(ChampRejets).Text(QString::number(m_compteurs[ChampRejets] + rejets));
}

void FrmRecupEcr::metDeCote(const FichierRecuperable& f, bool historique)
{
    QString raison;
    const bool ok = historique
        ? DeplaceRenommeFichierTraite(core::dossier().RepDossier, f, vb::versQDate(vb::Date()), raison)
        : RenomKill(f.chemin(), raison);
    if (!ok && core::GereErreur(Caption() + QStringLiteral(" (DepFile)"), 75, raison)) Unload(*this);
}

bool FrmRecupEcr::importe(const FichierRecuperable& f, const QString& session)
{
    FicEnCours.Caption((f.type == TypePlanComptable ? QStringLiteral("Import du plan comptable : ")
                                                    : QStringLiteral("Fichier en cours : "))
        + f.nom);
    Progress.Value(0);
    Progress.Visible(true);
    DoEvents();
    if (f.type == TypeECX) {
        auto& import = static_cast<FrmImportECX&>(*NouvelleParNom(QStringLiteral("ImportECX")));
        const bool ok = import.Importer(f.chemin(), true, session, true);
        if (ok) {
            ++m_compteurs[ChampFichiers];
            m_compteurs[ChampComptes] += import.GetNbComptesCrees();
            m_compteurs[ChampRejets] += import.GetNbRejets();
            m_compteurs[ChampEcritures] += import.GetNbLignesImportees();
        }
        import.FinImport();
        montreCompteurs(0, 0, 0);
        if (ok) metDeCote(f, true);
        return !m_arret;
    }
    ImportFixe import;
    import.Session = session;
    import.DemandeArret = &m_arret;
    import.Progression = [ this, &import ](qint64 lues, qint64 total) {
        Progress.Value(std::min<double>(100, 100.0 * double(lues) / double(std::max<qint64>(1, total))));
    montreCompteurs(import.Comptes, import.Ecritures, import.Rejets);
    DoEvents();
};
const ImportFixe::Issue issue
    = f.type == TypePlanComptable ? import.TraitementPlan(f.chemin()) : import.Traitement(f.chemin());
if (issue == ImportFixe::Issue::Integre) {
    ++m_compteurs[ChampFichiers];
    m_compteurs[ChampComptes] += import.Comptes;
    m_compteurs[ChampEcritures] += import.Ecritures;
    m_compteurs[ChampRejets] += import.Rejets;
}
montreCompteurs(0, 0, 0);
if (issue == ImportFixe::Issue::Echec)
    core::MsgBoite(
        QStringLiteral("!#") + import.Raison() + QStringLiteral("@@Le fichier n'a pas été importé."),
        Caption());
if (issue != ImportFixe::Issue::Integre) return false;
metDeCote(f, f.type == TypeECR || f.type == TypeECR2);
return true;
}

void FrmRecupEcr::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // The space bar ticks the list's current line (the first one: every file).
        if (KeyCode == vbKeySpace && Shift == 0 && Screen::ActiveControl() == &Liste && Liste.Enabled()) {
            Coche(Liste.ListIndex());
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) Unload(*this);
    }
}

void FrmRecupEcr::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) KeyAscii = 0;
}

void FrmRecupEcr::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box acts as "&Quitter;Ech": a running import is asked to stop, not torn down.
    if (UnloadMode == vbFormControlMenu && m_enCours) {
        m_arret = true;
        Cancel = 1;
    }
}

void FrmRecupEcr::Form_Unload(int&)
{
    core::MemorisePositionFiche(*this);
    if (m_optionTenue) session::LibereOption(Option);
    m_optionTenue = false;
    core::FermeFenetre(*this);
}

namespace {

// Opens the window over the caller, option 121 reserved first (refused: the box says who
// holds it, and nothing opens).
void ouvre(int mode)
{
    if (!session::VerifAccesPoste(FrmRecupEcr::Option)) return;
    Form* appelant = Screen::ActiveForm();
    FrmRecupEcr& f = forms::Nouvelle<FrmRecupEcr>();
    f.TientOption();
    Load(f);
    if (f.Loaded()) core::OuvreFenetre(appelant, f, nullptr, mode);
}

} // namespace

void enregistreFrmRecupEcr()
{
    forms::enregistreFenetre<FrmRecupEcr>(QStringLiteral("FrmRecupEcr"));
    // At the company's opening, the loading waits until the window is closed.
    core::enregistreFenetre(
        QStringLiteral("FrmRecupEcr"), [](core::LogiqueFenetre& logique, core::ModeOuverture) {
            if (!dynamic_cast<session::RecuperationEcritures*>(&logique)) return false;
            ouvre(core::ModeModal);
            return true;
        });
    session::EnregistreOuvreur(QStringLiteral("FrmRecupEcr"), [](const QVariantList&) { ouvre(0); });
}

} // namespace exchange
