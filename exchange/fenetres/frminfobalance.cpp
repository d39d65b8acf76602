/*
 * Builds a modal question window from the items a plug-in describes, then hands the typed values
 * back to that plug-in. Both directions go through demande(), which wraps the engine's
 * GetObjBalance: Construit calls it to read labels, formats and proposed values, and Valider calls
 * it again with the user's text. DemandeInfoBalance is the entry point. It skips the window when
 * the plug-in has no title item; otherwise its result is the m_valide flag, which Valider sets
 * just before unloading.
 */
#include "exchange/fenetres/frminfobalance.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "exchange/moteurechange.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"

namespace exchange {

namespace {

    struct Item
    {
        QString libelle, valeur, format;
        // Holds the engine's answer: the item exists or, when a value was sent, the plug-in took
        // it.
        bool connu = false;
    };

    Item demande(const QString& greffon, const QString& nom, const QString& valeur = {})
    {
        Item i;
        i.valeur = valeur;
        i.connu = moteur().GetObjBalance(greffon, nom, i.libelle, i.valeur, i.format);
        return i;
    }

    QString nomSaisie(int i) { return QStringLiteral("SAISIE%1").arg(i); }

} // namespace

frmInfoBalance::frmInfoBalance(const QString& greffon)
    : Form(QStringLiteral("frmInfoBalance"))
    , m_greffon(greffon)
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
}

void frmInfoBalance::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    const Item titre = demande(m_greffon, QStringLiteral("TITRE"));
    Caption(titre.libelle);
    const Item memo = demande(m_greffon, QStringLiteral("MEMO"));
    lblMemo.Caption(memo.libelle.trimmed());
    lblMemo.WordWrap(true);
    lblMemo.Move(240, 200, 5400, 700);
    double y = 1050;
    // The items must be numbered without a gap: if SAISIE3 is unknown, SAISIE4 is not asked. Each
    // field adds 450 to y, so two fields bring it from 1050 to 1950, the buttons to 2100 and the
    // window height to 3050.
    for (int i = 1; i <= kSaisiesMax; ++i) {
        const Item s = demande(m_greffon, nomSaisie(i));
        if (!s.connu) break;
        m_items << nomSaisie(i);
        qorctl::StdLabel& l = Texte.cree(i);
        l.Caption(s.libelle + QStringLiteral(" :"));
        l.Move(240, y + 30, 1800, 300);
        qorctl::StdSais& champ = Saisie.cree(i);
        champ.Param(s.format);
        champ.Move(2100, y, 1600, 330);
        champ.Text(s.valeur);
        y += 450;
    }
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(2300, y + 150, 1600, 420);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4040, y + 150, 1600, 420);
    Move(0, 0, 6000, y + 1100);
}

void frmInfoBalance::Valider()
{
    // Every field passes its own check before the first value goes out, so a badly typed last
    // field sends nothing.
    for (int i = 1; i <= m_items.size(); ++i) {
        qorctl::StdSais& s = Saisie(i);
        if (!s.ValideSaisie()) {
            QString message = s.GetMessageErreur();
            core::MsgErreurSaisie(s, message);
            return;
        }
    }
    // Values go out one by one: a refusal at the third field leaves the first two already handed
    // over, while m_valide stays false.
    for (int i = 1; i <= m_items.size(); ++i) {
        const Item r = demande(m_greffon, m_items.at(i - 1), Saisie(i).Text().trimmed());
        if (!r.connu) {
            // The plug-in refused the value (a date it cannot read): said on its field.
            core::MsgBoite(QStringLiteral("!#La valeur saisie n'est pas acceptée."), Caption());
            core::DonneFocus(Saisie(i));
            return;
        }
    }
    m_valide = true;
    forms::Unload(*this);
}

void frmInfoBalance::Bouton_Click(int Index)
{
    try {
        if (Index == BoutonValider)
            Valider();
        else
            forms::Unload(*this);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

void frmInfoBalance::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FKD)"));
    }
}

void frmInfoBalance::Form_Unload(int&) { core::FermeFenetre(*this); }

bool DemandeInfoBalance(const QString& greffon)
{
    if (!demande(greffon, QStringLiteral("TITRE")).connu) return true;
    frmInfoBalance& f = forms::Nouvelle<frmInfoBalance>(greffon);
    forms::Load(f);
    core::CentreFenetre(f);
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    // Read once the modal window has closed, so f must still exist after its Unload.
    return f.Valide();
}

} // namespace exchange
