/*
 * Asks for the recipient and the sending time of a fax, with a directory to pick from.
 * enregistreFenetres installs saisieTelecopie as the print layer's hook; it hands the job's values
 * to AffRechercheFax, which fills the window and runs it modally. On validation Bouton_Click
 * records the fields through FixeParamFax, and ReprendParamFax then brings them into the job.
 * AffRechercheFax itself returns only whether the user validated. The directory is optional: if it
 * cannot be read, the window still works.
 */
#include "fax/fenetres/frmrechnumfax.h"
#include "fax/fenetres/frmrelancecli.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "fax/capture.h"
#include "fax/fax.h"
#include "fax/fenetres/frmfax.h"
#include "fax/fenetres/frmmailing.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "print/etat.h"
#include "print/fax.h"

namespace fax {

namespace {
    // Indexes of SAISIE only. The labels in Texte are numbered differently: the name's label is 3
    // and the number's is 0.
    constexpr int kNom = 0;
    constexpr int kNumero = 1;
    constexpr int kDate = 2;
    constexpr int kHeure = 3;

    QString valeurTexte(const dao::Recordset& rs, const QString& champ)
    {
        const vb::Variant v = rs(champ).Value();
        // A Null field reads as empty text, so a directory entry lacking a name or number still
        // gets its line.
        return vb::IsNull(v) ? QString() : vb::CStr(v);
    }

    // The recipient of a fax job outside a batch: the window, then the job takes the number, the
    // name, the title, the third party and the planned moment recorded by FixeParamFax.
    bool saisieTelecopie(print::TravailImpression& t)
    {
        // Quitting returns before ReprendParamFax, so the job keeps its own values. The arguments
        // go number, date, time, name, title, which is not the order of the field indexes.
        if (!frmRechNumFax::AffRechercheFax(t.NumeroFax, t.DateEnvoi, t.HeureEnvoi, t.NomTiers, t.Titre)) return false;
        ReprendParamFax(t);
        return true;
    }
} // namespace

frmRechNumFax::frmRechNumFax()
    : Form(QStringLiteral("frmRechNumFax"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    ListAnnu.DblClick = [this] { choisitLigne(); };
    ListAnnu.KeyDown = [this](int& KeyCode, int Shift) {
        if (KeyCode == forms::vbKeyReturn && Shift == 0) {
            KeyCode = 0;
            choisitLigne();
        } else if (KeyCode == forms::vbKeyDown && ListAnnu.ListIndex() == ListAnnu.ListCount() - 1) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("{Tab}"));
        } else if (KeyCode == forms::vbKeyUp && ListAnnu.ListIndex() <= 0) {
            KeyCode = 0;
            forms::SendKeys(QStringLiteral("+{Tab}"));
        }
    };
}

void frmRechNumFax::Construit()
{
    Caption(QStringLiteral("Paramètres d'envoi"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 4500);
    const struct
    {
        int index;
        const char16_t* libelle;
        int y;
    } libelles[] = { { 3, u"Nom du Tiers:", 150 }, { 0, u"Numéro :", 570 }, { 2, u"Date d'envoi:", 990 },
        { 1, u"Heure:", 990 } };
    for (const auto& l : libelles) {
        qorctl::StdLabel& t = Texte.cree(l.index);
        t.Caption(QString::fromUtf16(l.libelle));
        // The time label shares the row of the date, so it alone starts further right. The 30
        // added sets a caption slightly lower than its field: 600 against 570 for the number.
        t.Move(l.index == 1 ? 3360 : 120, l.y + 30, 1300, 300);
    }
    const struct
    {
        int index;
        int type;
        const char* param;
        int x, y, largeur;
    } champs[] = { { kNom, 0, "A30 Car=M ", 1500, 150, 4860 }, { kNumero, 0, "A30 Car=M ", 1500, 570, 4860 },
        { kDate, 2, "D Obl=N ", 1500, 990, 1500 }, { kHeure, 2, "D HM Obl=N ", 4200, 990, 900 } };
    for (const auto& c : champs) {
        qorctl::StdSais& s = SAISIE.cree(c.index);
        s.TypeChamp(c.type);
        s.Param(QString::fromLatin1(c.param));
        s.Move(c.x, c.y, c.largeur, 330);
    }
    ListAnnu.Move(120, 1440, 6240, 1980);
    qorctl::StdBout& valider = Bouton.cree(core::kValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(3480, 3540, 1380, 420);
    qorctl::StdBout& quitter = Bouton.cree(core::kQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4980, 3540, 1380, 420);
}

void frmRechNumFax::Form_Load()
{
    m_ok = false;
    // The title has no field of its own; it waits in m_titre until Bouton_Click records it with
    // the rest.
    m_titre.clear();
    core::CentreFenetre(*this);
    core::RestaurePositionFiche(*this);
    remplitAnnuaire();
}

void frmRechNumFax::remplitAnnuaire()
{
    ListAnnu.Clear();
    // m_codes runs parallel to the list: entry i is the key of line i. Both are emptied and filled
    // together, and the list must not be sorted or filtered on its own.
    m_codes.clear();
    dao::Database& base = etatFax().BaseFax;
    if (base.isNothing()) return;
    try {
        m_annuaire = base.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
        // This index sets the reading order and is the one choisitLigne searches by code, so the
        // recordset stays open until the window unloads.
        m_annuaire.setIndex(QStringLiteral("Code"));
        m_annuaire.setLockEdits(false);
        // MoveFirst raises an error on an empty table, hence the test.
        if (TableVide(m_annuaire)) return;
        for (m_annuaire.MoveFirst(); !m_annuaire.Eof(); m_annuaire.MoveNext()) {
            ListAnnu.AddItem(valeurTexte(m_annuaire, QStringLiteral("Nom")) + QLatin1Char('\t')
                + valeurTexte(m_annuaire, QStringLiteral("NumFax")));
            m_codes << valeurTexte(m_annuaire, QStringLiteral("Code"));
        }
    } catch (const vb::Erreur&) {
        // The directory is a help to typing: without it the number is typed.
    }
}

void frmRechNumFax::choisitLigne()
{
    const int i = ListAnnu.ListIndex();
    // The bound also covers a fill cut short by an error between AddItem and the code, which would
    // leave one line without a key.
    if (i < 0 || i >= m_codes.size() || m_annuaire.isNothing()) return;
    try {
        // The record is looked up again by its key instead of splitting the line's text. If it has
        // gone since the list was filled, the fields keep what they held. The date and time are
        // not touched, and the window stays open for the user to validate.
        if (!core::ChercheCle(m_annuaire, QStringLiteral("="), { vb::Variant(m_codes.at(i)) })) return;
        SAISIE(kNumero).Text(valeurTexte(m_annuaire, QStringLiteral("NumFax")));
        SAISIE(kNom).Text(valeurTexte(m_annuaire, QStringLiteral("Nom")));
    } catch (const vb::Erreur&) {
    }
}

bool frmRechNumFax::AffRechercheFax(const std::optional<QString>& numero, const std::optional<QString>& date,
    const std::optional<QString>& heure, const std::optional<QString>& nom, const std::optional<QString>& titre)
{
    auto& f = forms::Instance<frmRechNumFax>();
    // Form_Load clears m_ok and m_titre, so the window has to be loaded before the job's values go
    // in; the other way round the title would be lost. A value that is absent leaves its field
    // alone.
    forms::Load(f);
    // What the job brings, cut to the fields' sizes.
    if (numero) f.SAISIE(kNumero).Text(numero->left(30));
    if (date) f.SAISIE(kDate).Text(date->trimmed());
    // Only hours and minutes are kept: "14:30:00" becomes "14:30".
    if (heure) f.SAISIE(kHeure).Text(heure->trimmed().left(5));
    if (nom) f.SAISIE(kNom).Text(nom->left(30));
    if (titre) f.m_titre = *titre;
    core::OuvreFenetre(forms::Screen::ActiveForm(), f, nullptr, core::ModeModal);
    const bool ok = f.m_ok;
    // The buttons only hide the window, so it is normally still loaded here. Unloading it closes
    // the directory and makes the next call start from a fresh Form_Load.
    if (f.Loaded()) forms::Unload(f);
    return ok;
}

void frmRechNumFax::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
    core::AfficheStatut(QString());
}

void frmRechNumFax::Form_KeyDown(int& KeyCode, int Shift)
{
    core::GereTouches(*this, KeyCode, Shift);
}

void frmRechNumFax::Form_KeyPress(int& KeyAscii)
{
    // Escape reaches "Quitter" through the keys of the window, never a field.
    if (KeyAscii == forms::vbKeyEscape) KeyAscii = 0;
}

void frmRechNumFax::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // The close box is turned into a quit, which hides the window and lets AffRechercheFax unload
    // it. Other modes must pass, or that final Unload would be cancelled too.
    if (UnloadMode != forms::vbFormControlMenu) return;
    Cancel = 1;
    Bouton_Click(core::kQuitter);
}

void frmRechNumFax::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    m_codes.clear();
    core::FermeRecordset(m_annuaire);
}

void frmRechNumFax::Bouton_Click(int Index)
{
    if (Index == core::kValider) {
        // Only the number is required; the date, time and name are recorded even when empty.
        if (SAISIE(kNumero).Text().isEmpty()) {
            core::MsgBoite(QStringLiteral("!#Vous devez renseigner le numéro de fax!"), Caption());
            core::DonneFocus(SAISIE(kNumero));
            return;
        }
        m_ok = true;
        // Recorded before Hide, which ends the modal call: saisieTelecopie picks the values up as
        // soon as AffRechercheFax returns.
        FixeParamFax(SAISIE(kNumero).Text(), SAISIE(kDate).Text(), SAISIE(kHeure).Text(), SAISIE(kNom).Text(), m_titre);
    } else {
        m_ok = false;
    }
    Hide();
}

void enregistreFenetres()
{
    // Has to run before a fax job needs its recipient, since this assignment is what leads the
    // print layer to the window. The calls after it register the other fax windows.
    print::crochetsFax().saisie = saisieTelecopie;
    enregistreFenetresGestion();
    enregistreFenetresRelances();
    enregistreFenetreMailing();
}

} // namespace fax
