#include "company/frmchoixsoc.h"

#include "company/poste.h"
#include "company/societes.h"
#include "company/taches.h"
#include "core/chainefenetre.h"
#include "core/ecran.h"
#include "core/etat.h"
#include "core/fichiers.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/touches.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"

namespace company {

using namespace forms;

namespace {

    int longueurCode()
    {
        return core::programme().LongueurCodeDossier();
    }

    void sablierDebut(const QString& texte)
    {
        Screen::MousePointer(vbHourglass);
        core::AfficheStatut(QStringLiteral("Veuillez patientez Svp... ") + texte);
    }

    void sablierFin()
    {
        Screen::MousePointer(vbDefault);
        core::AfficheStatut(QString());
    }

} // namespace

frmChoixSoc::frmChoixSoc()
    : Form(QStringLiteral("frmChoixSoc"))
{
}

void frmChoixSoc::Construit()
{
    Caption(QStringLiteral("Liste des dossiers"));
    BorderStyle(vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7560, 4980);
    LstSoc.Move(120, 120, 7200, 3660);
    const char* legendes[]
        = { "&Quitter;Echap", "&Valider;F2", "&Créer un dossier;F9", "&Supprimer le dossier;F10" };
    const int largeurs[] = { 1500, 1500, 1980, 2100 };
    double x = 120;
    for (int i = 0; i < 4; ++i) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(x, 3960, largeurs[i], 420);
        x += largeurs[i] + 60;
    }
    Bouton(2).ToolTipText(QStringLiteral("Créer un dossier"));
    Bouton(3).ToolTipText(QStringLiteral("Supprimer le dossier"));
    Bouton.lie(&CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    LstSoc.DblClick = [this] {
        try {
            Bouton_Click(1);
        } catch (...) {
            erreur(QStringLiteral(" (LSDC)"));
        }
    };
    LstSoc.GotFocus = [] {
        core::AfficheStatut(QStringLiteral(
            "Pour sélectionner un dossier : Barre Espace + Entrée ou double click sur le dossier"));
    };
}

QString frmChoixSoc::entree(const QString& code, const QString& nom) const
{
    return code.leftJustified(longueurCode(), QLatin1Char(' ')) + QLatin1Char('\t') + nom;
}

bool frmChoixSoc::active() const
{
    return Screen::ActiveForm() == this;
}

void frmChoixSoc::erreur(const QString& suffixe)
{
    if (core::GereErreur(Caption() + suffixe) && Loaded()) Unload(*this);
}

void frmChoixSoc::legendeBouton0()
{
    try {
        Bouton(0).Caption(core::dossier().CodeDossier.isEmpty() ? QStringLiteral("&Quitter;Echap")
                                                                : QStringLiteral("&Annuler;Echap"));
    } catch (...) {
        erreur(QStringLiteral(" (TBA)"));
    }
}

void frmChoixSoc::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::ListeDossiers(LstSoc, false);
        const QString code = core::dossier().CodeDossier;
        if (!code.isEmpty()) {
            for (int i = 0; i < LstSoc.ListCount(); ++i) {
                if (LstSoc.List(i).left(longueurCode()).trimmed() == code) {
                    LstSoc.ListIndex(i);
                    break;
                }
            }
        }
        if (LstSoc.ListIndex() < 0 && LstSoc.ListCount() > 0) LstSoc.ListIndex(0);
        legendeBouton0();
    } catch (...) {
        erreur(QStringLiteral(" (FL)"));
    }
}

void frmChoixSoc::Form_Activate()
{
    core::ModeFleches(-1);
    Screen::MousePointer(vbDefault);
    core::AfficheStatut(QString());
}

void frmChoixSoc::Form_Deactivate()
{
    core::AfficheStatut(QString());
}

void frmChoixSoc::Form_Resize()
{
    try {
        if (LstSoc.ListIndex() < 0 && LstSoc.ListCount() > 0) LstSoc.ListIndex(0);
    } catch (...) {
        erreur(QStringLiteral(" (FR)"));
    }
}

void frmChoixSoc::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        if (!active()) return;
        if (Shift == vbCtrlMask && KeyCode == vbKeyInsert) {
            KeyCode = vbKeyF9;
            Shift = 0;
        } else if (Shift == vbCtrlMask && KeyCode == vbKeyDelete) {
            KeyCode = vbKeyF10;
            Shift = 0;
        } else if (KeyCode == vbKeyReturn) {
            KeyCode = vbKeyF2;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (...) {
        erreur(QStringLiteral(" (FKD)"));
    }
}

void frmChoixSoc::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == vbKeyEscape) KeyAscii = 0;
}

void frmChoixSoc::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    if (UnloadMode == vbFormControlMenu) {
        Cancel = 1;
        SimuleClic(Bouton(0));
    }
}

void frmChoixSoc::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
}

void frmChoixSoc::Bouton_Click(int Index)
{
    if (!active()) return;
    try {
        switch (Index) {
        case 0:
            quitte();
            break;
        case 1:
            ouvre();
            break;
        case 2:
            cree();
            break;
        case 3:
            supprime();
            break;
        }
    } catch (...) {
        erreur(QStringLiteral(" (BC)"));
    }
}

void frmChoixSoc::ouvre()
{
    ServicesSociete& s = servicesSociete();
    core::DossierOuvert& d = core::dossier();
    if (!d.CodeDossier.isEmpty()) {
        sablierDebut(QStringLiteral("Fermeture du dossier précédent"));
        s.FermeDossier();
        s.LibereOption(-1);
    }
    d.CodeDossier = LstSoc.Text().left(8).trimmed();
    if (!d.CodeDossier.isEmpty()) {
        core::AfficheStatut(QStringLiteral("Ouverture du dossier en cours ..."));
        valideSoc();
    } else {
        core::MsgBoite(LstSoc.ListCount() > 0
                ? QStringLiteral("!#Vous devez d'abord sélectionner une société.")
                : QStringLiteral("!#Vous devez créer au moins une société !"),
            QStringLiteral("Sociétés"));
        if (Loaded()) LstSoc.SetFocus();
    }
    sablierFin();
}

void frmChoixSoc::cree()
{
    ServicesSociete& s = servicesSociete();
    core::DossierOuvert& d = core::dossier();
    if (core::MsgBoite(QStringLiteral("?#Confirmez-vous la création d'un nouveau dossier ?"),
            QStringLiteral("Création de dossier"), QStringLiteral("&Oui;+-&Non"))
        != 1) {
        LstSoc.SetFocus();
        return;
    }
    Refresh();
    LstSoc.SetFocus();
    sablierDebut(QStringLiteral("Création d'un nouveau dossier"));
    if (!d.CodeDossier.isEmpty()) {
        s.FermeDossier();
        s.LibereOption(-1);
        d.CodeDossier.clear();
    }
    if (!s.DossierNouveau()) {
        sablierFin();
        return;
    }
    d.RaisonSocialeDossier = QStringLiteral("Votre raison sociale");
    const QString codeAffiche
        = longueurCode() == 2 && d.CodeDossier.startsWith(QLatin1String("SOC"), Qt::CaseInsensitive)
        ? d.CodeDossier.mid(3)
        : d.CodeDossier;
    LstSoc.AddItem(entree(codeAffiche, d.RaisonSocialeDossier));
    LstSoc.ListIndex(LstSoc.ListCount() - 1);
    const QString codeCree = d.CodeDossier;
    registre().CleSociete(codeCree);
    if (!s.VerifAccesPoste(7)) {
        d.CodeDossier.clear();
        sablierFin();
        return;
    }
    s.OuvreSte();
    s.OuvreRensGen();
    registre().CleSociete(codeCree);
    s.LibereOption(7);
    registre().CleSociete(d.CodeDossier);
    if (LstSoc.ListIndex() >= 0)
        LstSoc.List(LstSoc.ListIndex(), entree(d.CodeDossier, d.RaisonSocialeDossier));
    LstSoc.Refresh();
    s.FermeDossier();
    sablierFin();
    valideSoc();
}

void frmChoixSoc::supprime()
{
    ServicesSociete& s = servicesSociete();
    const int i = LstSoc.ListIndex();
    if (i < 0 || LstSoc.List(i).trimmed().isEmpty()) return;
    const QString ligne = LstSoc.List(i);
    const QString code = ligne.left(8).trimmed();
    const QString nom = ligne.mid(9);
    if (s.SuppressionDossierPermise(code)
        && core::MsgBoite(QStringLiteral("?#Confirmez la suppression du@dossier \"") + nom + QLatin1Char('"'),
               QStringLiteral("Suppression"), QStringLiteral("&Supprimer;+-&Annuler"))
            == 1) {
        Refresh();
        bool efface = false;
        try {
            efface = s.DossierEffacer(code);
        } catch (...) {
            core::GereErreur(QStringLiteral("Suppression société"));
        }
        if (efface) {
            LstSoc.RemoveItem(i);
            if (LstSoc.ListCount() > 0) LstSoc.ListIndex(std::min(i, LstSoc.ListCount() - 1));
            legendeBouton0();
        }
    }
    if (Loaded()) LstSoc.SetFocus();
}

void frmChoixSoc::quitte()
{
    ServicesSociete& s = servicesSociete();
    if (!core::dossier().CodeDossier.isEmpty()) {
        Unload(*this);
        return;
    }
    s.VideDroits();
    EffaceLogUtil();
    LiberePoste();
    Unload(*this);
    s.QuitteApplication();
}

void frmChoixSoc::valideSoc(bool premier, const QVariant& second)
{
    ServicesSociete& s = servicesSociete();
    core::DossierOuvert& d = core::dossier();
    Screen::MousePointer(vbHourglass);
    registre().CleSociete(d.CodeDossier);
    const bool inscrit = s.VerifAccesPoste(-1);
    bool reussi = false;
    if (inscrit) {
        if (!core::FichierExiste(
                core::programme().RepDonnees + d.CodeDossier + QStringLiteral("\\Vurezo.mdb"))) {
            core::MsgBoite(QStringLiteral("!#Cette société a été supprimée@par un autre poste !"),
                QStringLiteral("Sociétés"));
        } else {
            s.OuvreSte(true, premier, second);
            reussi = d.EtatDossier != 1;
        }
        if (!reussi) s.LibereOption(-1);
    }
    Screen::MousePointer(vbDefault);
    if (reussi && !premier) {
        Unload(*this);
        if (core::programme().ServeurAutomation) return;
        core::EcritIni(QStringLiteral("Poste : ") + core::programme().NumPoste, QStringLiteral("DerSoc"),
            QString(QStringLiteral("#") + d.CodeDossier));
        s.RafraichitCalendrier();
        s.TraitementChargement();
    } else {
        d.CodeDossier.clear();
        if (Loaded() && LstSoc.Visible()) LstSoc.SetFocus();
    }
}

} // namespace company
