/*
 * Turns key presses into clicks on a window's buttons, into grid actions, or into the developer
 * report. GereTouches passes every key to TouchesRapportForm first, then matches unshifted keys
 * against the button captions and presses the button through the focus. GereTouchesGrille works
 * apart from this, on the GrilleTouches interface its caller supplies. The re-entry flag, the
 * letters typed and the installed report live in one state object held by the process, so all
 * windows share them.
 */
#include "core/fenetres/touches.h"
#include "core/processus.h"

#include "core/fenetres/chainefenetre.h"
#include "core/etat.h"
#include "core/gereerreur.h"
#include "core/lignecommande.h"
#include "core/fenetres/statut.h"
#include "platform/forms/clavier.h"
#include "platform/forms/controles.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/controles.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <algorithm>
#include <cstdlib>

namespace core {

namespace {
    struct EtatTouches
    {
        bool reentree = false;
        QString lettres; // the letters typed with Ctrl+Shift, for the developer report
        // Held but not owned: whoever installs the report must keep it alive or install null.
        RapportFormulaire* rapport = nullptr;
    };
    EtatTouches& etat()
    {
        return processus().etat<EtatTouches>();
    }

    // The re-entry flag is lowered on every way out, exceptions included.
    struct Reentree
    {
        Reentree() { etat().reentree = true; }
        ~Reentree() { etat().reentree = false; }
    };

    // The button can disappear while events run (a run-time element unloaded with its window).
    bool toujoursLa(forms::Form& f, forms::Control* c)
    {
        // The pointer is only compared with the window's controls, not followed, so it may point
        // to a control already destroyed.
        return f.Loaded() && f.Controls().contains(c);
    }

    // A button in a hidden or disabled panel is out of the user's reach however its own flags
    // stand (the print dialog's "&Interrompre;Ech" sits in the progress panel, hidden while the
    // parameters are asked): the focus could not go there.
    bool aPortee(forms::Control& c)
    {
        // Climbs from the button through its containers; one hidden or disabled level is enough to
        // refuse.
        for (forms::Control* p = &c; p; p = p->Container())
            if (!p->Visible() || !p->Enabled()) return false;
        return true;
    }
} // namespace

// Several names may stand in one string, since GereTouches looks for the caption's key inside it:
// "Ech" becomes "ECH" and is found in "ECHAP ESCAPE".
QString NomsTouche(int code)
{
    switch (code) {
    case forms::vbKeyReturn:
        return QStringLiteral("ENTREE ENTRÉE");
    case forms::vbKeyEscape:
        return QStringLiteral("ECHAP ESCAPE");
    case forms::vbKeyAdd:
        return QStringLiteral("+");
    case forms::vbKeySubtract:
        return QStringLiteral("-");
    default:
        break;
    }
    // F1 is left out because GereTouches keeps it for the help. F2 gives F2 - F1 + 1 = 2, hence
    // "F2".
    if (code >= forms::vbKeyF2 && code <= forms::vbKeyF12)
        return QStringLiteral("F") + QString::number(code - forms::vbKeyF1 + 1);
    return {};
}

void GereTouches(forms::Form& fenetre, int& codeTouche, int shift)
{
    TouchesRapportForm(fenetre, codeTouche, shift);
    // This test must follow the report call, which needs the keys typed with Ctrl+Shift.
    if (shift != 0 || etat().reentree) return;
    forms::Control::Occupation occupation(&fenetre);
    try {
        if (codeTouche == forms::vbKeyF1) {
            codeTouche = 0;
            AideContexte(&fenetre);
            return;
        }
        const QString noms = NomsTouche(codeTouche);
        // The names are taken before the code is cleared; the other way round, F10 could no longer
        // press a button.
        if (codeTouche == forms::vbKeyF10) codeTouche = 0;
        if (noms.isEmpty()) return;
        for (forms::Control* c : fenetre.Controls()) {
            if (c->Name().toUpper() != QStringLiteral("BOUTON")) continue;
            auto* bouton = dynamic_cast<qorctl::StdBout*>(c);
            if (!bouton) continue;
            const QString caption = bouton->Caption();
            // "&Valider;F2" gives the key "F2"; a caption without a semicolon names no key and is
            // passed over.
            const int pointVirgule = caption.indexOf(u';');
            if (pointVirgule < 0) continue;
            const QString cle = caption.mid(pointVirgule + 1).trimmed().toUpper();
            if (cle.isEmpty() || !noms.contains(cle)) continue;
            if (!aPortee(*bouton)) continue;
            {
                // Keys that arrive while these events run find the flag up and press no button.
                Reentree r;
                forms::DoEvents();
            }
            // The events just run may have closed the window or removed the button, so its
            // presence is tested again before each use.
            if (toujoursLa(fenetre, bouton)) bouton->SetFocus();
            forms::DoEvents();
            // The field being left may have kept the focus: then the button is not pressed.
            if (toujoursLa(fenetre, bouton)) {
                forms::Control* actif = fenetre.ActiveControl();
                if (actif && actif->TabIndex() == bouton->TabIndex()) forms::SimuleClic(*bouton);
            }
            // The search ends at the first button within reach, even when the focus did not arrive
            // and nothing was clicked.
            return;
        }
    } catch (const vb::Erreur& e) {
        // A missing element of a control array ends the key quietly; other errors go to
        // GereErreur.
        if (e.numero() == vb::ErrElementDeGroupeAbsent) return;
        GereErreur(QStringLiteral("(FKD)"));
    } catch (...) {
        GereErreur(QStringLiteral("(FKD)"));
    }
}

long ModeFleches(long mode)
{
    return qorctl::GestFleches(static_cast<int>(mode));
}

void SimuleClic(forms::Control& controle)
{
    forms::SimuleClic(controle);
}

bool ToucheEnAttente(int codeTouche, long hwnd)
{
    return forms::ToucheEnAttente(codeTouche, hwnd);
}

bool ToucheEnfoncee(int codeTouche)
{
    return forms::ToucheEnfoncee(codeTouche);
}

void Molette(forms::ScrollBar& barre, long wParam, long lParam)
{
    (void)lParam;
    // The high word is a signed amount: 0xFF88 reads as -120, one notch towards the user, which
    // raises the bar's value.
    const auto delta = static_cast<qint16>((static_cast<unsigned long>(wParam) >> 16) & 0xFFFF);
    if (std::abs(static_cast<int>(delta)) < 120 || !barre.Visible()) return;
    if (delta <= 0) {
        if (barre.Value() < barre.Max())
            barre.Value(std::min(barre.Value() + barre.SmallChange(), barre.Max()));
    } else if (barre.Value() > 0) {
        // Clamped at the end of the range: value 3 with a small change of 5 and a minimum of 0
        // gives 0, not -2.
        barre.Value(std::max(barre.Value() - barre.SmallChange(), barre.Min()));
    }
}

bool GereTouchesGrille(GrilleTouches& grille, int& codeTouche, int shift, bool agit)
{
    const bool ctrl = shift & forms::vbCtrlMask;
    const bool alt = shift & forms::vbAltMask;
    const bool modifiable = !(grille.Style() & StyleSansInsertionSuppression);
    if (ctrl && alt) {
        if (codeTouche == 'O') {
            grille.RestitutionEnvironnementOrigine();
            grille.MajEcran(true);
            return true;
        }
        // Other keys with Ctrl+Alt stop here and do not fall through to the Ctrl shortcuts below.
        return codeTouche == forms::vbKeyDelete;
    }
    if (ctrl) {
        switch (codeTouche) {
        case 'P':
            // Ctrl+P counts as a grid shortcut only when the style forbids printing; nothing is
            // printed here.
            return grille.Style() & StyleImpressionInterdite;
        case forms::vbKeyInsert:
            // A grid whose style bars inserting and deleting does not claim these keys, so the
            // caller still gets them.
            if (!modifiable) return false;
            if (agit) grille.Insere();
            return true;
        case forms::vbKeyDelete:
            if (!modifiable) return false;
            if (agit) grille.Supprime();
            codeTouche = 0;
            return true;
        case forms::vbKeyEscape:
            return true;
        default:
            return false;
        }
    }
    if (codeTouche == forms::vbKeyF9 && modifiable) {
        if (agit) grille.Insere();
        return true;
    }
    if (codeTouche == forms::vbKeyF10 && modifiable) {
        if (agit) grille.Supprime();
        codeTouche = 0;
        return true;
    }
    return false;
}

void installeRapportFormulaire(RapportFormulaire* rapport)
{
    etat().rapport = rapport;
}

void TouchesRapportForm(forms::Form& fenetre, int codeTouche, int shift)
{
    auto& e = etat();
    // Any key without a modifier breaks the sequence; a key with only part of Ctrl+Shift neither
    // adds to it nor clears it.
    if (shift == 0) {
        e.lettres.clear();
        return;
    }
    if ((shift & (forms::vbCtrlMask | forms::vbShiftMask)) != (forms::vbCtrlMask | forms::vbShiftMask))
        return;
    // A letter key's code is its capital letter, so the codes spell the word directly. Only the
    // end of the string is compared, so keys pressed before the word do no harm.
    e.lettres += QChar(codeTouche);
    int drapeau = 0;
    if (e.lettres.endsWith(QStringLiteral("ZUMO")))
        drapeau = 1;
    else if (e.lettres.endsWith(QStringLiteral("VORK")))
        drapeau = 2;
    else if (LigneCommande(programme().LigneCommande).contient(u"AUTOTEST")
        && e.lettres.endsWith(u'W'))
        drapeau = 3;
    if (drapeau && e.rapport) e.rapport->ReportInit(fenetre, drapeau);
}

void reinitialiseTouches()
{
    // The installed report stays in place.
    auto& e = etat();
    e.reentree = false;
    e.lettres.clear();
}

} // namespace core
