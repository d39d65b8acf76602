/*
 * Asks for a user name and password against a database's user list and reports the result to the
 * caller as a boolean. FenetreConnexion holds the shared dialog: layout, keys, checking and the
 * reaction to each outcome; its two derived windows supply the database to check against and what
 * acceptance changes. The static entry points clear a process-wide result, load the window, show
 * it modally, then read that result. A dialog closed without acceptance therefore counts as a
 * refusal.
 */
#include "shell/fenetres/frmpassword.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/processus.h"
#include "core/statut.h"
#include "dialogs/fenetres/frmliste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "session/droits.h"
#include "session/societe.h"

namespace shell {

namespace {

    // These serve both as indexes into the Texte and Saisie arrays and as row numbers in the
    // layout, so changing them moves the controls.
    constexpr int kNom = 0;
    constexpr int kMotDePasse = 1;
    const QString kStatutListe = QStringLiteral("F4 : Liste des utilisateurs");
    const QString kParamNom = QStringLiteral("A8 Car=M Rch");
    const QString kParamMotDePasse = QStringLiteral("A4 Car=M Car=*");

    // Read once the window is gone: the run time frees it after its unload.
    struct ConnexionAttendue
    {
        // Becomes true only in the accepte overrides; leaving, a refusal or an error keeps the
        // false set before opening.
        bool connecte = false;
        // Written by frmPassBaseAux alone; frmPassWord neither resets nor reads it.
        bool maitre = false;
    };
    // Both login windows share this one instance, so an entry point must reset it before opening
    // or an earlier success would be returned again.
    ConnexionAttendue& connexion()
    {
        return core::processus().etat<ConnexionAttendue>();
    }

} // namespace

FenetreConnexion::FenetreConnexion(const QString& nom)
    : forms::Form(nom)
{
}

void FenetreConnexion::Construit()
{
    Caption(QStringLiteral("Mot de passe"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 4680, 2280);
    const char* libelles[] = { "Nom utilisateur:", "Mot de passe:" };
    for (int i : { kNom, kMotDePasse }) {
        // Rows are 480 apart: the password label lands at 210 + 480 = 690 and its field at 180 +
        // 480 = 660.
        qorctl::StdLabel& t = Texte.cree(i);
        t.Caption(QString::fromUtf8(libelles[i]));
        t.Move(120, 210 + i * 480, 1560, 300);
        qorctl::StdSais& s = Saisie.cree(i);
        s.TypeChamp(0);
        s.Param(i == kNom ? kParamNom : kParamMotDePasse);
        s.Move(1740, 180 + i * 480, i == kNom ? 2640 : 1200, 330);
    }
    const char* legendes[] = { "&Quitter;Ech", "&Valider;F2" };
    // The captions are indexed by the button constants, so kQuitter must stay 0 and kValider 1.
    for (int i : { core::kValider, core::kQuitter }) {
        qorctl::StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(i == core::kValider ? 1560 : 3060, 1260, 1320, 420);
    }
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == kNom) listeUtilisateurs();
    });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == kNom) core::ActiveSaisies(*this, Saisie(kNom), Saisie(kMotDePasse));
    });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        // Focus can move while the window is still loading; the status text is left alone until
        // the load is done.
        if (Loaded()) core::AfficheStatut(Index == kNom ? kStatutListe : QString());
    });
}

void FenetreConnexion::Form_Load()
{
    m_active = false;
    core::CentreFenetre(*this);
    try {
        // A name is asked only under selective rights. With any other protection the name field
        // and its label are disabled and the password alone is entered.
        m_nomDemande = session::ControleConnexion(baseUtilisateurs()).protection() == session::Protection::DroitsSelectifs;
        if (m_nomDemande) {
            Saisie(kNom).Text(session::UtilisateurMemorise());
        } else {
            Saisie(kNom).Enabled(false);
            Texte(kNom).Enabled(false);
        }
    } catch (...) {
        gereErreur(QStringLiteral(" (FL)"));
    }
}

// Clears the status on every activation but chooses the focus only on the first, so coming back
// from a message or the user list doesn't move the cursor. The password gets the focus when no
// name is asked, when the session already has a user, or when a remembered name was filled in.
void FenetreConnexion::Form_Activate()
{
    core::AfficheStatut(QString());
    if (m_active) return;
    m_active = true;
    if (!m_nomDemande || !session::session().UtilisateurCourant.isEmpty() || !Saisie(kNom).Text().isEmpty())
        core::DonneFocus(Saisie(kMotDePasse));
    else
        core::DonneFocus(Saisie(kNom));
}

void FenetreConnexion::listeUtilisateurs()
{
    try {
        const QStringList noms = session::ControleConnexion(baseUtilisateurs()).noms();
        if (noms.isEmpty()) {
            core::MsgBoite(session::MessageAucunUtilisateur, QStringLiteral("Utilisateur"));
            return;
        }
        QString choix;
        // Giving up the list leaves the typed name as it was.
        if (!dialogs::frmListe::Choisit(noms, QStringLiteral("Utilisateurs"), choix)) return;
        Saisie(kNom).Text(choix);
        Saisie(kNom).ValideSaisie();
        core::DonneFocus(Saisie(kMotDePasse));
    } catch (...) {
        gereErreur(QStringLiteral(" (SR)"));
    }
}

// Has no error handling of its own: exceptions reach Bouton_Click, which reports them. An empty or
// unknown name keeps the window open, a wrong password lets the user choose, and a refused access
// closes at once.
void FenetreConnexion::valide()
{
    const QString nom = Saisie(kNom).Text();
    const QString motDePasse = Saisie(kMotDePasse).Text();
    const session::ResultatConnexion r = session::ControleConnexion(baseUtilisateurs()).verifie(nom, motDePasse);
    switch (r.issue) {
    case session::ResultatConnexion::Acceptee:
        // The check receives the name as typed, while acceptance receives it trimmed and in
        // capitals: " dupont " is passed on as "DUPONT".
        accepte(nom.trimmed().toUpper(), motDePasse, r);
        forms::Unload(*this);
        return;
    case session::ResultatConnexion::NomVide:
    case session::ResultatConnexion::Inconnu:
        core::MsgBoite(r.message, Caption());
        core::DonneFocus(Saisie(kNom));
        return;
    case session::ResultatConnexion::MotDePasseFaux:
        // Answer 1 clears the password for another try; any other answer abandons the login.
        if (core::MsgBoite(r.message, Caption(), r.boutons) == 1) {
            Saisie(kMotDePasse).Text(QString());
            core::DonneFocus(Saisie(kMotDePasse));
        } else {
            abandonne();
            forms::Unload(*this);
        }
        return;
    case session::ResultatConnexion::AccesRefuse:
        core::MsgBoite(r.message, Caption());
        abandonne();
        forms::Unload(*this);
        return;
    }
}

void FenetreConnexion::Bouton_Click(int Index)
{
    try {
        if (Index == core::kValider) {
            valide();
            return;
        }
        abandonne();
        forms::Unload(*this);
    } catch (...) {
        gereErreur(QStringLiteral(" (BC)"));
    }
}

void FenetreConnexion::Form_KeyDown(int& KeyCode, int Shift)
{
    // Plain Return becomes F2, the key shown on the Valider button, when the password has the
    // focus or no name can be entered. KeyCode is changed before GereTouches so that it handles
    // the new key. In an enabled name field Return passes unchanged.
    if (KeyCode == forms::vbKeyReturn && Shift == 0
        && (!Saisie(kNom).Enabled() || ActiveControl() == &Saisie(kMotDePasse)))
        KeyCode = forms::vbKeyF2;
    core::GereTouches(*this, KeyCode, Shift);
}

void FenetreConnexion::Form_KeyPress(int& KeyAscii)
{
    // Zero cancels the character, so the Escape and Return already handled on key down don't also
    // reach the field.
    if (KeyAscii == forms::vbKeyEscape || KeyAscii == forms::vbKeyReturn) KeyAscii = 0;
}

void FenetreConnexion::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// The suffix tells which step failed: a load error is titled "Mot de passe (FL)". A fatal error
// also closes the window, and the result tells the caller so.
bool FenetreConnexion::gereErreur(const QString& suffixe)
{
    const bool fatale = core::GereErreur(Caption() + suffixe);
    if (fatale) forms::Unload(*this);
    return fatale;
}

// ---------------------------------------------------------------- frmPassWord

frmPassWord::frmPassWord()
    : FenetreConnexion(QStringLiteral("frmPassWord"))
{
}

bool frmPassWord::GetPassWord()
{
    // Without protection no window opens: the session is reset, dropping any previous user, and
    // rights are applied for an empty name.
    if (session::ControleConnexion(core::base().DbDossier).protection() == session::Protection::Aucune) {
        session::session() = {};
        session::AppliqueDroitsUtilisateur(QString());
        return true;
    }
    connexion().connecte = false;
    frmPassWord& f = forms::Nouvelle<frmPassWord>();
    forms::Load(f);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    // Read from the shared state and not from f, which may already be freed here.
    return connexion().connecte;
}

dao::Database frmPassWord::baseUtilisateurs() const
{
    return core::base().DbDossier;
}

void frmPassWord::accepte(const QString& nom, const QString& motDePasse, const session::ResultatConnexion& r)
{
    // Applied before the success is recorded: if this throws, the login still counts as failed.
    session::AppliqueConnexion(nom, motDePasse, r);
    connexion().connecte = true;
}

// ---------------------------------------------------------------- frmPassBaseAux

frmPassBaseAux::frmPassBaseAux()
    : FenetreConnexion(QStringLiteral("frmPassBaseAux"))
{
}

bool frmPassBaseAux::Controle(const dao::Database& base, bool* maitre)
{
    connexion().connecte = false;
    connexion().maitre = false;
    frmPassBaseAux& f = forms::Nouvelle<frmPassBaseAux>();
    // Must come before Load, because Form_Load already queries the user database.
    f.Base(base);
    forms::Load(f);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    // Written on failure too, as false; a caller that doesn't need it may pass null.
    if (maitre) *maitre = connexion().maitre;
    return connexion().connecte;
}

// Name and password are ignored and the session is not touched: access to this other database
// leaves the current user and rights in place.
void frmPassBaseAux::accepte(const QString&, const QString&, const session::ResultatConnexion& r)
{
    m_accepte = true;
    m_maitre = r.maitre;
    connexion().connecte = true;
    connexion().maitre = r.maitre;
}

} // namespace shell
