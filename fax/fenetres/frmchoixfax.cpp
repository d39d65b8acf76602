/*
 * Lets the user pick one of three fax modes and an optional dialling prefix. Loading copies the
 * shared fax state into the controls, and a click on an option changes the shared mode straight
 * away. Leaving by a button or otherwise passes through the unload handler, where a flag set by
 * Valider decides: without it the mode found at loading is put back, with it the settings are
 * written and the fax module is restarted.
 */
#include "fax/fenetres/frmchoixfax.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/touches.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "fax/fax.h"
#include "fax/fenetres/frmfax.h"
#include "platform/forms/execution.h"
#include "platform/qorcmn/qorcmn.h"
#include "print/fax.h"

namespace fax {

namespace {
    constexpr int kGestionnaire = 2;
    // The options in order, with the mode each stands for.
    constexpr int ModeOption[] = { print::FaxWindows, print::FaxImages, print::FaxAucun };

    // Inverse of ModeOption. A value other than FaxWindows or FaxImages gives 2, so an unknown
    // stored mode is shown as "Aucun".
    int optionDuMode(int mode)
    {
        return mode == print::FaxWindows ? 0 : mode == print::FaxImages ? 1 : 2;
    }
} // namespace

frmChoixFax::frmChoixFax()
    : Form(QStringLiteral("frmChoixFax"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    optFax.lie(&forms::OptionButton::Click, [this](int Index) {
        // The mode takes effect at once; closing without Valider puts the one found back.
        m_mode = ModeOption[std::clamp(Index, 0, 2)];
        etatFax().ModeFax = m_mode;
        rafraichit();
    });
    chkPrefix.Click = [this] { rafraichit(); };
}

void frmChoixFax::Construit()
{
    Caption(QStringLiteral("Configuration Télécopie"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7200, 5280);
    Entete.Caption(QStringLiteral(
        "Choisissez ici le gestionnaire de télécopie que vous souhaitez utiliser pour vos envois de télécopie."));
    Entete.WordWrap(true);
    Entete.Move(840, 120, 6120, 480);
    // The rows must keep the order of ModeOption: the loop index becomes the option's index, which
    // the Click handler turns into a mode.
    const struct
    {
        const char16_t* option;
        const char16_t* description;
    } modes[] = {
        { u"Microsoft Fax Service (défaut)",
            u"Utilise le service de télécopie Windows (à partir de Windows 2000, XP ou supérieur)." },
        { u"Composant Fax intégré",
            u"Utilise le composant de compatibilité FAX utilisé dans les versions précédentes. Ne fonctionne pas avec "
            u"les modems USB." },
        { u"Aucun", u"Désactive la fonctionnalité de télécopie." },
    };
    // Each option takes a band of 900 twips with its description 300 below. For i = 2 the option
    // is at 2580 and the description runs from 2880 to 3360, just above the frame at 3540.
    for (int i = 0; i < 3; ++i) {
        forms::OptionButton& o = optFax.cree(i);
        o.Caption(QString::fromUtf16(modes[i].option));
        o.Move(240, 780 + i * 900, 3000, 300);
        forms::Label& l = lblFax.cree(i);
        l.Caption(QString::fromUtf16(modes[i].description));
        l.WordWrap(true);
        l.Move(540, 1080 + i * 900, 6420, 480);
    }
    Numerotation.Caption(QStringLiteral("Propriétés de la numérotation"));
    Numerotation.Move(240, 3540, 6720, 780);
    chkPrefix.Caption(QStringLiteral("Utiliser un préfixe"));
    chkPrefix.Move(480, 3900, 2400, 300);
    editPrefix.Move(3000, 3870, 1200, 330);
    editPrefix.MaxLength(4);
    const struct
    {
        int index;
        const char16_t* libelle;
        int x;
    } boutons[] = { { kGestionnaire, u"&Gestionnaire...", 240 }, { core::kValider, u"&Valider;F2", 4140 },
        { core::kQuitter, u"&Quitter;Ech", 5580 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf16(b.libelle));
        bouton.Move(b.x, 4440, 1380, 420);
    }
}

void frmChoixFax::Form_Load()
{
    m_ok = false;
    // The raw value is kept so that it can be put back unchanged, while m_mode goes through the
    // option table: an unknown mode becomes FaxAucun there.
    m_modeCharge = etatFax().ModeFax;
    m_mode = ModeOption[optionDuMode(etatFax().ModeFax)];
    optFax(optionDuMode(m_mode)).Value(true);
    const QString prefixe = etatFax().PrefixeFax.trimmed();
    editPrefix.Text(prefixe);
    // The tick has no setting of its own; it is deduced from whether a prefix is stored.
    chkPrefix.Value(prefixe.isEmpty() ? 0 : 1);
    rafraichit();
    core::CentreFenetre(*this);
}

void frmChoixFax::rafraichit()
{
    // Tested at each refresh. Without the Windows service its option is greyed, but a mode already
    // set to FaxWindows is not changed here.
    const bool service = qorcmn::QorMSFAX_IsSupported() != 0;
    optFax(0).Enabled(service);
    lblFax(0).ForeColor(service ? forms::couleurs::vbBlack : forms::couleurs::vbButtonShadow);
    // FaxAucun has no manager, FaxWindows has one only when the service is supported, and
    // FaxImages keeps the button enabled in both cases.
    bool gestionnaire = m_mode != print::FaxAucun;
    if (m_mode == print::FaxWindows) gestionnaire = gestionnaire && service;
    Bouton(kGestionnaire).Enabled(gestionnaire);
    const bool prefixe = chkPrefix.Value() == 1;
    editPrefix.Enabled(prefixe);
    editPrefix.BackColor(prefixe ? forms::couleurs::vbWhite : forms::couleurs::vbButtonFace);
}

void frmChoixFax::Bouton_Click(int Index)
{
    switch (Index) {
    case core::kQuitter:
        forms::Unload(*this);
        break;
    case core::kValider:
        m_ok = true;
        forms::Unload(*this);
        break;
    case kGestionnaire:
        if (m_mode == print::FaxImages) {
            core::OuvreFenetre(this, forms::Instance<frmFax>());
        } else {
            // No program of the Windows fax service exists on this system.
            core::MsgBoite(QStringLiteral("i#Pas de gestionnaire de télécopie présent sur cette machine."));
        }
        break;
    default:
        break;
    }
}

void frmChoixFax::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmChoixFax::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::FermeFenetre(*this);
    EtatFax& e = etatFax();
    if (!m_ok) {
        e.ModeFax = m_modeCharge;
        return;
    }
    // Unticking the box clears the stored prefix even if text remains in the field. A ticked box
    // with a blank field stores the same empty prefix, so the next loading shows it unticked.
    e.PrefixeFax = chkPrefix.Value() == 1 ? editPrefix.Text().trimmed() : QString();
    EcritParamFax(SectionFax, QStringLiteral("FAXMODE"), QString::number(m_mode));
    EcritParamFax(SectionFax, QStringLiteral("PREFIXE"), e.PrefixeFax);
    // The fax module is set up again in the chosen mode.
    core::FermeBase(e.BaseFax);
    InitFax();
}

} // namespace fax
