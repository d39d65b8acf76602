/*
 * Edits access rights in two modes chosen by Saisie(kMode): one company password, or named users
 * each with a tree of granted options. Form_Load opens the catalogue and builds the tree; entering
 * a name loads that user's rights into m_arbre. Clicks and keys change m_arbre first, then redraw
 * the nodes concerned, so the tree on screen only mirrors it. Saving, copying and deleting go
 * through m_gestion, and refuse shows what it turns down. m_maj stops changes made by the code
 * from running majChamps again. Closing the window releases the option that OuvreGestionDroits
 * obtained.
 */
#include "shell/fenetres/frmdroitsess.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/imagesarbre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/formulaires.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "dialogs/fenetres/frmliste.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "session/acces.h"
#include "session/droits.h"

#include <QPainter>
#include <QPolygon>

namespace shell {

namespace {

    // The first three index the fields in Saisie and Texte, the last two the buttons in Bouton,
    // which is why 2 appears twice.
    constexpr int kMode = 0;
    constexpr int kNom = 1;
    constexpr int kMotDePasse = 2;
    constexpr int kCopier = 2;
    constexpr int kSupprimer = 3;
    const QString kStatutListe = QStringLiteral("F4 : Liste des utilisateurs");

    QPixmap coche(bool accordee)
    {
        QPixmap p(16, 16);
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        g.setPen(QColor(90, 90, 90));
        g.setBrush(Qt::white);
        g.drawRect(2, 2, 11, 11);
        if (accordee) {
            g.setPen(QPen(QColor(0, 128, 0), 2));
            g.drawPolyline(QPolygon({ QPoint(4, 8), QPoint(7, 11), QPoint(12, 4) }));
        } else {
            g.setPen(QPen(QColor(192, 0, 0), 2));
            g.drawLine(5, 5, 10, 10);
            g.drawLine(10, 5, 5, 10);
        }
        return p;
    }

} // namespace

void OuvreGestionDroits()
{
    if (!session::VerifDroit(session::option::DroitsAcces)) return;
    // An open window releases the option in Form_Unload; when the opening fails, it has to be
    // released here or it would stay held.
    if (!core::OuvreFenetre(core::FenetrePrincipale(), forms::Nouvelle<frmDroitsEss>()))
        session::LibereOption(session::option::DroitsAcces);
}

frmDroitsEss::frmDroitsEss()
    : forms::Form(QStringLiteral("frmDroitsEss"))
{
}

// Code 12 gives the key "K12", and codeNoeud drops the first character to get 12 back; the two
// must change together.
QString frmDroitsEss::cleNoeud(int code)
{
    return QStringLiteral("K") + QString::number(code);
}

void frmDroitsEss::Construit()
{
    Caption(QStringLiteral("Gestion des droits"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7800, 7440);
    const char* libelles[] = { "Droits sélectifs :", "Nom de l'utilisateur :", "Mot de passe société :" };
    const char* params[] = { "", "A8 Car=M Rch", "A4 Car=M Car=*" };
    for (int i : { kMode, kNom, kMotDePasse }) {
        qorctl::StdLabel& t = Texte.cree(i);
        t.Caption(QString::fromUtf8(libelles[i]));
        t.Move(120, 180 + i * 450, 2160, 300);
        qorctl::StdSais& s = Saisie.cree(i);
        // The mode is a choice between two values and takes no Param, so its entry in params is
        // empty and is not read.
        if (i == kMode) {
            s.TypeChamp(3);
            s.Format(QStringLiteral("&Oui;&Non;"));
        } else {
            s.TypeChamp(0);
            s.Param(QString::fromLatin1(params[i]));
        }
        s.Move(2340, 150 + i * 450, i == kNom ? 2400 : 1200, 330);
    }
    btImg.Caption(QStringLiteral("&Tout / Rien"));
    btImg.Move(5940, 1050, 1620, 360);
    TreeView1.Move(120, 1560, 7440, 4860);
    TreeView1.setImageList(&ImageList1);
    const char* legendes[] = { "&Quitter;Ech", "&Valider;F2", "&Copier;F5", "&Supprimer;F10" };
    // Gives the order from left to right, while legendes is indexed by button number: r = 1 is
    // kCopier, so it takes legendes[2] and sits at 120 + 1860 = 1980.
    const int ordre[] = { core::kValider, kCopier, kSupprimer, core::kQuitter };
    for (int r = 0; r < 4; ++r) {
        qorctl::StdBout& b = Bouton.cree(ordre[r]);
        b.Caption(QString::fromUtf8(legendes[ordre[r]]));
        b.Move(120 + r * 1860, 6540, 1740, 420);
    }
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    btImg.Click = [this] { toutOuRien(); };
    // Form_Load calls majChamps itself once the mode is set, so changes that come before the form
    // counts as loaded can be ignored.
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Loaded()) majChamps(Index);
    });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        if (Loaded()) entreeChamp(Index);
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) {
        // The rights are read when the user leaves the name field, unless the field is in error.
        if (Loaded() && Index == kNom && !qorctl::ErreurSaisie()) chargeDroits();
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == kNom) listeUtilisateurs();
    });
    // Not while the window unloads: its fields are gone then.
    TreeView1.GotFocus = [this] {
        // The result is ignored: the call serves to send the focus back to the mode field while
        // the tree cannot be used yet.
        if (Loaded()) arbreActif();
    };
    TreeView1.DblClick = [this] { basculeSelection(); };
    TreeView1.KeyPress = [this](int& KeyAscii) {
        if (KeyAscii == forms::vbKeyReturn || KeyAscii == forms::vbKeySpace) {
            // Cleared so that the tree does not also act on the key.
            KeyAscii = 0;
            basculeSelection();
        }
    };
    TreeView1.MouseDown = [this](int, int shift, double x, double y) { clicArbre(shift, x, y); };
    TreeView1.Expand = [this](forms::Node n) {
        // The open state is recorded first, because montreNoeud asks m_arbre which picture to
        // show.
        m_arbre.ouvert(codeNoeud(n), true);
        montreNoeud(codeNoeud(n));
    };
    TreeView1.Collapse = [this](forms::Node n) {
        m_arbre.ouvert(codeNoeud(n), false);
        montreNoeud(codeNoeud(n));
    };
}

void frmDroitsEss::Form_Load()
{
    core::CentreFenetre(*this);
    try {
        construitImages();
        m_gestion = std::make_unique<session::GestionDroits>(core::base().DbDossier);
        // Opened shared and read-only, as the catalogue is only read; it stays open until
        // Form_Unload.
        m_maitre = dao::DBEngine().OpenDatabase(
            core::programme().RepDonnees + QStringLiteral("VUREZO.MDB"), false, true);
        m_arbre.charge(session::LitGroupeDroits(m_maitre));
        construitArbre();
        // Keeps the Change event of this assignment from running majChamps, which is then called
        // once the mode is in place.
        m_maj = true;
        Saisie(kMode).Text(m_gestion->mode());
        m_maj = false;
        majChamps(kMode);
    } catch (...) {
        gereErreur(QStringLiteral(" (FL)"));
    }
}

void frmDroitsEss::construitImages()
{
    ImageList1.Clear();
    // montreNoeud chooses a picture by the value m_arbre.image returns, so the pictures are stored
    // under the session constants.
    ImageList1.Add(core::ImageDossier(true), session::ImageOuvert);
    ImageList1.Add(core::ImageDossier(false), session::ImageFerme);
    ImageList1.Add(coche(true), session::ImageFeuille);
    ImageList1.Add(coche(false), session::ImageNonSelec);
}

void frmDroitsEss::construitArbre()
{
    TreeView1.Clear();
    // A child is added under its parent's key, so noeuds must list a parent before its children;
    // parent 0 marks a root.
    for (const session::NoeudDroits& n : m_arbre.noeuds()) {
        if (n.parent == 0)
            TreeView1.Add(cleNoeud(n.code), n.libelle);
        else
            TreeView1.Add(cleNoeud(n.parent), forms::tvwChild, cleNoeud(n.code), n.libelle);
        montreNoeud(n.code);
    }
}

void frmDroitsEss::montreNoeud(int code)
{
    forms::Node n = TreeView1.node(cleNoeud(code));
    if (n.existe()) n.Image(m_arbre.image(code));
}

void frmDroitsEss::montreFeuilles()
{
    // Changing rights affects the leaves only; the picture of a branch follows its open or closed
    // state.
    for (const session::NoeudDroits& n : m_arbre.noeuds())
        if (n.feuille) montreNoeud(n.code);
}

// Gives 0 when there is no node, which clicArbre takes as a click beside the tree's nodes.
int frmDroitsEss::codeNoeud(const forms::Node& n) const
{
    return n.existe() ? n.Key().mid(1).toInt() : 0;
}

bool frmDroitsEss::selectif()
{
    // Anything other than "N" counts as selective, an empty field included.
    return Saisie(kMode).Text() != QLatin1String("N");
}

// The fields follow the mode and the name; a change made here does not run them again.
void frmDroitsEss::majChamps(int index)
{
    if (m_maj || index == kMotDePasse) return;
    m_maj = true;
    if (index == kMode) {
        const bool o = selectif();
        Saisie(kNom).Enabled(o);
        Texte(kNom).Enabled(o);
        // In company mode the password can be typed at once; with selective rights it waits for a
        // name.
        Saisie(kMotDePasse).Enabled(!o || !Saisie(kNom).Text().isEmpty());
        btImg.Enabled(o);
    } else if (selectif()) {
        // A change of name clears the password, so that one typed for the previous user is not
        // saved for the next.
        Saisie(kMotDePasse).Text(QString());
        Saisie(kMotDePasse).Enabled(!Saisie(kNom).Text().isEmpty());
    }
    m_maj = false;
}

void frmDroitsEss::entreeChamp(int index)
{
    core::AfficheStatut(index == kNom ? kStatutListe : QString());
    // Copier and Supprimer act on a named user. With selective rights, majChamps opens the
    // password field only once a name is there, so entering that field is enough to enable them.
    // Moving to a button does not come through here, so they stay enabled for the click.
    Bouton(kCopier).Enabled(index == kMotDePasse && Saisie(kNom).Enabled());
    Bouton(kSupprimer).Enabled(Bouton(kCopier).Enabled());
}

void frmDroitsEss::chargeDroits()
{
    try {
        core::SablierDebut(QStringLiteral("Lecture des droits en cours ..."));
        m_gestion->chargeUtilisateur(Saisie(kNom).Text().trimmed(), m_arbre);
        montreFeuilles();
        core::SablierFin();
    } catch (...) {
        // The wait state ends on both paths, and here before the error is shown.
        core::SablierFin();
        gereErreur(QStringLiteral(" (SLF)"));
    }
}

// The tree answers only with selective rights, a name and a password.
bool frmDroitsEss::arbreActif()
{
    if (selectif() && !Saisie(kNom).Text().isEmpty() && !Saisie(kMotDePasse).Text().isEmpty()) return true;
    core::DonneFocus(Saisie(kMode));
    return false;
}

void frmDroitsEss::basculeSelection()
{
    if (!arbreActif()) return;
    const int code = codeNoeud(TreeView1.SelectedItem());
    // Redraws only when bascule reports a change.
    if (m_arbre.bascule(code)) montreNoeud(code);
}

void frmDroitsEss::clicArbre(int shift, double x, double y)
{
    const int code = codeNoeud(TreeView1.HitTest(x, y));
    // Clicks on a leaf, beside the nodes or without Ctrl or Shift are left to the tree's usual
    // handling.
    if (!code || m_arbre.estFeuille(code) || !(shift & (forms::vbCtrlMask | forms::vbShiftMask))) return;
    if (!arbreActif()) return;
    // Ctrl alone decides the value: Shift grants, Ctrl refuses, and both together refuse. fixeSous
    // returns the leaves to redraw.
    for (int feuille : m_arbre.fixeSous(code, (shift & forms::vbCtrlMask) == 0))
        montreNoeud(feuille);
}

void frmDroitsEss::toutOuRien()
{
    if (!arbreActif()) return;
    // Refuses everything only if each leaf is granted. With 9 leaves granted out of 10, the first
    // click grants all 10 and the next refuses them all.
    bool tout = true;
    for (const session::NoeudDroits& n : m_arbre.noeuds())
        if (n.feuille && !m_arbre.accorde(n.code)) tout = false;
    m_arbre.fixeTout(!tout);
    montreFeuilles();
}

void frmDroitsEss::listeUtilisateurs()
{
    try {
        const QStringList noms = m_gestion->noms();
        if (noms.isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Aucun utilisateur n'a été défini."), Caption());
            return;
        }
        QString choix;
        if (!dialogs::frmListe::Choisit(noms, QStringLiteral("Utilisateurs"), choix)) return;
        // The change of text runs majChamps, which clears and enables the password field, so the
        // focus can go there at the end.
        Saisie(kNom).Text(choix);
        chargeDroits();
        core::DonneFocus(Saisie(kMotDePasse));
    } catch (...) {
        gereErreur(QStringLiteral(" (SR)"));
    }
}

void frmDroitsEss::refuse(const session::GestionDroits::Refus& r)
{
    core::MsgBoite(r.message, r.titre);
    // Field 3 stands for the tree, which is not part of Saisie; a value outside these three leaves
    // the focus where it is.
    if (r.champ == 3)
        core::DonneFocus(TreeView1);
    else if (r.champ == kNom || r.champ == kMotDePasse)
        core::DonneFocus(Saisie(r.champ));
}

void frmDroitsEss::videUtilisateur()
{
    Saisie(kNom).Text(QString());
    // The next user starts with every option granted, to be removed one by one or by branch.
    m_arbre.fixeTout(true);
    montreFeuilles();
    core::DonneFocus(Saisie(kNom));
}

void frmDroitsEss::valide()
{
    const bool o = selectif();
    const QString nom = Saisie(kNom).Text().trimmed();
    const QString motDePasse = Saisie(kMotDePasse).Text();
    // These checks concern a user and his tree, so the company password skips them.
    if (o) {
        if (const session::GestionDroits::Refus r = m_gestion->verifie(nom, motDePasse, m_arbre); !r.valide())
            return refuse(r);
        if (const session::GestionDroits::Refus r = m_gestion->controleMaitres(true, nom, m_arbre); !r.valide())
            return refuse(r);
    }
    const bool changement = m_gestion->changeDeMode(o);
    if (changement) {
        // Asked before anything is saved: any answer but the first button leaves the stored rights
        // and the window as they were.
        if (core::MsgBoite(session::MessageChangementMode, session::TitreValidation, session::BoutonsConfirmer) != 1) return;
        core::SablierDebut(QStringLiteral("Suppression des droits en cours ..."));
    }
    m_gestion->enregistre(o, nom, motDePasse, m_arbre);
    // Called in both cases, though the wait state is started only for a change of mode.
    core::SablierFin();
    if (changement) SupprimeUtilSte();
    // With selective rights the window stays open for another user; the company password is a
    // single entry, so saving it closes the window.
    if (o)
        videUtilisateur();
    else
        forms::Unload(*this);
}

void frmDroitsEss::copie()
{
    const QString nom = Saisie(kNom).Text().trimmed();
    QStringList autres = m_gestion->noms();
    // The current user is taken out of the choices, so rights cannot be copied onto their own
    // source.
    autres.removeAll(nom);
    if (autres.isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Aucun utilisateur n'a été défini."), Caption());
        return;
    }
    QString cible;
    if (!dialogs::frmListe::Choisit(autres, QStringLiteral("Utilisateurs"), cible)) return;
    core::SablierDebut(QStringLiteral("Copie des droits en cours ..."));
    // Copies the tree as it stands on screen, including changes not yet saved for the current
    // user.
    const session::GestionDroits::Refus r = m_gestion->copie(cible, m_arbre);
    core::SablierFin();
    if (!r.valide()) refuse(r);
}

void frmDroitsEss::supprime()
{
    const QString nom = Saisie(kNom).Text().trimmed();
    if (nom.isEmpty()) return;
    if (const session::GestionDroits::Refus r = m_gestion->peutSupprimer(nom); !r.valide()) return refuse(r);
    if (core::MsgBoite(session::MessageConfirmeSuppression, session::TitreSuppression, session::BoutonsConfirmer) != 1) return;
    // The remembered user is forgotten only if the deletion succeeded and the name is his.
    if (m_gestion->supprime(nom) && session::UtilisateurMemorise() == nom) SupprimeUtilSte();
    videUtilisateur();
}

void frmDroitsEss::SupprimeUtilSte()
{
    session::OublieUtilisateur();
}

void frmDroitsEss::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            forms::Unload(*this);
            break;
        case core::kValider:
            valide();
            break;
        case kCopier:
            copie();
            break;
        case kSupprimer:
            supprime();
            break;
        }
    } catch (...) {
        // An exception from valide or copie can arrive while the wait state is on, so it is ended
        // before the error is shown.
        core::SablierFin();
        gereErreur(QStringLiteral(" (BC)"));
    }
}

void frmDroitsEss::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmDroitsEss::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The catalogue may not be open if Form_Load failed before reaching it.
    if (!m_maitre.isNothing()) {
        // An error on closing the database is dropped so that the option is still released and the
        // window still leaves the chain.
        try {
            m_maitre.Close();
        } catch (const vb::Erreur&) {
        }
        m_maitre = dao::Database();
    }
    core::AfficheStatut(QString());
    session::LibereOption(session::option::DroitsAcces);
    core::FermeFenetre(*this);
}

// A fatal error also unloads the window; the result tells the caller whether that happened.
bool frmDroitsEss::gereErreur(const QString& suffixe)
{
    const bool fatale = core::GereErreur(Caption() + suffixe);
    if (fatale) forms::Unload(*this);
    return fatale;
}

} // namespace shell
