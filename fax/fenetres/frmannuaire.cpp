/*
 * Drives one window that is either the sheet of a directory entry or the list of a running fax
 * mailing, m_mailing telling which. For the sheet, FromQorListe sets the mode, montre fills the
 * fields from m_rs, and enregistre writes them back, then closes the sheet, keeps it for the
 * arrows or starts a new entry. m_modifie notes the user's typing, and m_occupe keeps the code's
 * own filling of the fields from counting as such. For the mailing, ActiveModeMail opens the list,
 * ModifMail feeds it and FermeModeMail ends it. Form_Load opens the recordset and Form_Unload
 * closes it, so the window must be loaded before an entry is shown.
 */
#include "fax/fenetres/frmannuaire.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "fax/capture.h"
#include "fax/fax.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/nombres.h"

namespace fax {

namespace {
    const QString ListeAnnu = QStringLiteral("ANNUAIRE");
    const QString StatutCode = QStringLiteral("F11 : Premier code libre");
} // namespace

frmAnnuaire::frmAnnuaire()
    : Form(QStringLiteral("frmAnnuaire"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    PrecSuiv.lie(&forms::CommandButton::Click, [this](int Index) { PRECSUIV_CLICK(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int) {
        if (!m_occupe) m_modifie = true;
    });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { sortieChamp(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        // Clicking an arrow takes the focus away from the field; PRECSUIV_CLICK uses this pointer
        // to give it back on the next entry.
        m_dernier = &Saisie(Index);
        core::AfficheStatut(Index == ChampCode ? StatutCode : QString());
    });
}

void frmAnnuaire::Construit()
{
    Caption(QStringLiteral("Annuaire"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 5700, 2580);
    const struct
    {
        int index;
        const char16_t* libelle;
        // ActiveModeMail reuses label 0 as the list's title and the position of label 1 for the
        // list, so these two indexes must stay.
        int y;
    } libelles[] = { { 0, u"Code :", 150 }, { 1, u"Nom:", 570 }, { 11, u"Télécopie  :", 990 } };
    for (const auto& l : libelles) {
        qorctl::StdLabel& t = Texte.cree(l.index);
        t.Caption(QString::fromUtf16(l.libelle));
        t.Move(120, l.y + 30, 1200, 300);
    }
    const struct
    {
        int index;
        const char* param;
        int y, largeur;
    } champs[] = { { ChampCode, "A8 Car=M ", 150, 1200 }, { ChampNom, "A30 Car=m ", 570, 4080 },
        { ChampNumero, "A30 Car=m ", 990, 4080 } };
    for (const auto& c : champs) {
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.TypeChamp(0);
        s.Param(QString::fromLatin1(c.param));
        s.Move(1380, c.y, c.largeur, 330);
    }
    const QStringList bulles { QStringLiteral("Précédent"), QStringLiteral("Suivant") };
    for (int i = 0; i < 2; ++i) {
        qorctl::StdBout& b = PrecSuiv.cree(i);
        b.Caption(i == 0 ? QStringLiteral("<") : QStringLiteral(">"));
        b.ToolTipText(bulles.at(i));
        // The second arrow starts at 120 + 480 = 600; with a width of 420 the first ends at 540,
        // which leaves a gap of 60.
        b.Move(120 + i * 480, 1560, 420, 420);
    }
    qorctl::StdBout& valider = Bouton.cree(core::kValider);
    valider.Caption(QStringLiteral("&Valider; F2 "));
    valider.Move(2640, 1560, 1380, 420);
    qorctl::StdBout& quitter = Bouton.cree(core::kQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(4080, 1560, 1380, 420);
    ListEnvoi.Move(120, 570, 5340, 1800);
    // The list covers the same area as the fields and stays hidden until ActiveModeMail shows it
    // in their place.
    ListEnvoi.Visible(false);
}

void frmAnnuaire::Form_Load()
{
    try {
        core::CentreFenetre(*this);
        core::RestaurePositionFiche(*this);
        // A table-type recordset is required: in DAO, only this type has an Index to choose and
        // can be searched by key.
        m_rs = etatFax().BaseFax.OpenRecordset(QStringLiteral("Annuaire"), dao::dbOpenTable);
        m_rs.setIndex(QStringLiteral("Code"));
        // Optimistic locking: editing a row does not lock it for the other workstations until the
        // update itself.
        m_rs.setLockEdits(false);
        m_modifie = false;
        m_occupe = false;
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FL)"))) forms::Unload(*this);
    }
}

void frmAnnuaire::Form_Activate()
{
    core::ModeFleches(-1);
    forms::Screen::MousePointer(forms::vbDefault);
}

void frmAnnuaire::FromQorListe(ListeAnnuaire* liste, const QString& codeListe, int action)
{
    if (!liste || codeListe.compare(ListeAnnu, Qt::CaseInsensitive) != 0) return;
    const QString code = liste->GetID();
    if (action == 3) {
        lists::ConfirmeAction(*liste, { .action = QStringLiteral("suppression"), .nom = QStringLiteral("Opération") });
        return;
    }
    if (action == -1) {
        m_liste = liste;
        if (!code.isEmpty()) montre(code);
        return;
    }
    if (action != 1 && action != 2) return;
    if (action == 2 && code.isEmpty()) return;
    m_liste = liste;
    // Loading comes before montre because Form_Load opens m_rs. The mode is set after it and
    // before montre, which reads it to enable the arrows.
    if (!Loaded()) forms::Load(*this);
    core::OuvreFenetre(liste->fenetreListe(), *this);
    m_modification = action == 2;
    Caption(m_modification ? QStringLiteral("Annnuaire [Modifier]") : QStringLiteral("Annnuaire [Créer]"));
    montre(m_modification ? code : QString());
}

// Shows the entry with that code, or prepares a new one when the code is empty or not found.
// m_occupe is raised while the fields are filled and must be lowered on each way out, the catch
// included; left raised, it would make later typing go unnoticed and unsaved.
void frmAnnuaire::montre(const QString& code)
{
    m_occupe = true;
    m_modifie = false;
    try {
        PrecSuiv(0).Enabled(m_modification);
        PrecSuiv(1).Enabled(m_modification);
        bool trouve = false;
        if (!code.isEmpty()) {
            if (m_modification) Saisie(ChampCode).Text(code);
            if (core::ChercheCle(m_rs, QStringLiteral("="), { vb::Variant(code) })) {
                trouve = true;
                const auto texte = [this](const char* champ) {
                    const vb::Variant v = core::ValeurChamp(m_rs, QString::fromLatin1(champ));
                    // A field may hold Null, which CStr refuses with an error, so Null becomes an
                    // empty text first.
                    return vb::IsNull(v) ? QString() : vb::CStr(v);
                };
                Saisie(ChampCode).Text(texte("Code"));
                Saisie(ChampNom).Text(texte("Nom"));
                Saisie(ChampNumero).Text(texte("NumFax"));
            }
        }
        if (!trouve) {
            // An entry deleted meanwhile elsewhere: the sheet creates it again.
            if (!code.isEmpty()) {
                m_modification = false;
                Caption(QStringLiteral("Annnuaire [Créer]"));
                PrecSuiv(0).Enabled(false);
                PrecSuiv(1).Enabled(false);
            }
            core::VideSaisies(*this);
            // The code is proposed after the fields are emptied; in the other order it would be
            // wiped at once.
            premierCodeLibre();
            Saisie(ChampCode).Enabled(true);
            core::DonneFocus(Saisie(ChampCode));
        }
    } catch (const vb::Erreur&) {
        m_occupe = false;
        if (core::GereErreur(Caption() + QStringLiteral(" (DZ)"))) forms::Unload(*this);
        return;
    }
    m_occupe = false;
    // A freshly shown entry counts as unchanged, the proposed code included, so validating it
    // straight away writes nothing.
    m_modifie = false;
}

void frmAnnuaire::premierCodeLibre()
{
    // Starting value for an empty table, where MoveLast would fail for want of a record. Otherwise
    // the last row in the order of the index "Code", chosen in Form_Load, supplies it.
    vb::Variant dernier = vb::Variant(QStringLiteral("00000000"));
    if (!TableVide(m_rs)) {
        m_rs.MoveLast();
        dernier = core::ValeurChamp(m_rs, QStringLiteral("Code"));
    }
    const vb::Variant suivant = PremierCodeDisponible(m_rs, QStringLiteral("Code"), 8, dernier);
    // The flag is saved and restored, not simply lowered, because montre calls this with it
    // already raised and goes on relying on it. After F11 it returns to false, and the code put in
    // has not set m_modifie.
    const bool occupe = m_occupe;
    m_occupe = true;
    Saisie(ChampCode).Text(vb::IsNull(suivant) ? QString() : vb::CStr(suivant));
    m_occupe = occupe;
}

// Writes the entry if something was typed, then moves the window on according to the mode. False
// means that nothing was saved and the sheet stays as it is: a field is empty, the replacement was
// declined or the update failed. With nothing typed the checks are skipped and the result is true.
bool frmAnnuaire::enregistre()
{
    if (m_modifie) {
        const struct
        {
            int champ;
            const char16_t* message;
        } obligatoires[] = { { ChampCode, u"!#La zone 'Code' doit être renseignée !" },
            { ChampNom, u"!#La zone 'Nom' doit être renseignée !" },
            { ChampNumero, u"!#La zone 'Télécopie' doit être renseignée !" } };
        for (const auto& o : obligatoires) {
            // The trim serves the test only: a field of spaces counts as empty, while the text is
            // stored below as typed.
            if (Saisie(o.champ).Text().trimmed().isEmpty()) {
                core::MsgBoite(QString::fromUtf16(o.message), Caption());
                core::DonneFocus(Saisie(o.champ));
                return false;
            }
        }
        const QString code = Saisie(ChampCode).Text();
        // Besides answering whether the code exists, the search makes the found row current, and
        // that is the row Edit opens below. Nothing may move m_rs in between.
        const bool existe = core::ChercheCle(m_rs, QStringLiteral("="), { vb::Variant(code) });
        // The question concerns creation only: there, an existing code would overwrite another
        // entry. Any answer but the first button, "Oui", returns to the code field.
        if (existe && !m_modification
            && core::MsgBoite(QStringLiteral("?#Ce code correspond à une fiche@Voulez-vous remplacer cette fiche ?"),
                   Caption(), QStringLiteral("&Oui;+&Non"))
                != 1) {
            core::DonneFocus(Saisie(ChampCode));
            return false;
        }
        if (existe) m_rs.Edit();
        else m_rs.AddNew();
        m_rs(QStringLiteral("Code")) = vb::Variant(code);
        m_rs(QStringLiteral("Nom")) = vb::Variant(Saisie(ChampNom).Text());
        m_rs(QStringLiteral("NumFax")) = vb::Variant(Saisie(ChampNumero).Text());
        // m_modifie is still true on this return, so the next validation tries the write again.
        if (core::MajEnregistrement(m_rs) != core::StatutOk) return false;
        m_modifie = false;
        if (m_liste) m_liste->MajListe();
    }
    if (m_modification) {
        if (m_liste) m_liste->MajLigne();
        forms::Control* actif = forms::Screen::ActiveControl();
        // With the focus on an arrow the save comes from PRECSUIV_CLICK, which still needs the
        // window and m_liste, and Form_Unload clears that pointer. Validated otherwise, a modified
        // entry closes the sheet.
        if (actif != &PrecSuiv(0) && actif != &PrecSuiv(1)) forms::Unload(*this);
    } else {
        // In creation the sheet stays open, emptied and with the next free code, ready for another
        // entry.
        montre(QString());
    }
    return true;
}

void frmAnnuaire::Bouton_Click(int Index)
{
    if (Index == core::kQuitter) {
        // Quitting drops what was typed since the last save, without a question.
        forms::Unload(*this);
        return;
    }
    try {
        enregistre();
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (DZ)"))) forms::Unload(*this);
    }
}

void frmAnnuaire::PRECSUIV_CLICK(int Index)
{
    if (!m_liste || !PrecSuiv(Index).Enabled()) return;
    try {
        // Copied first, because saving and showing an entry can move the focus, and GotFocus then
        // overwrites m_dernier.
        forms::Control* dernier = m_dernier;
        if (!enregistre()) return;
        m_liste->MajLigne();
        // The list holds the position: it moves first, then GetID tells which entry to show. The
        // sheet itself never steps through m_rs.
        if (Index == 0) m_liste->MovePrevious();
        else m_liste->MoveNext();
        montre(m_liste->GetID());
        if (dernier && dernier->Enabled() && dernier->Visible()) core::DonneFocus(*dernier);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (DZ)"))) forms::Unload(*this);
    }
}

void frmAnnuaire::sortieChamp(int Index)
{
    // The focus may have gone to another window, a message for instance; the field is then not
    // checked.
    if (forms::Screen::ActiveForm() != this) return;
    forms::Control* actif = forms::Screen::ActiveControl();
    // Leaving for an arrow or for Quitter skips the check, so a wrong entry does not hold the user
    // back. Valider is not in this list.
    if (actif == &PrecSuiv(0) || actif == &PrecSuiv(1) || actif == &Bouton(core::kQuitter)) return;
    try {
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            // The check's message; the typing stays and the field keeps the focus.
            QString texte;
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        // Enter in the last field acts as a click on Valider; leaving it by Tab or the mouse does
        // not.
        if (Index == ChampNumero && qorctl::KeyLostFocus() == forms::vbKeyReturn)
            core::SimuleClic(Bouton(core::kValider));
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void frmAnnuaire::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // During a mailing the entry fields are hidden, so F11 and the page keys lose their
        // special meaning here.
        if (m_mailing) {
            core::GereTouches(*this, KeyCode, Shift);
            return;
        }
        if (KeyCode == forms::vbKeyF11 && Shift == 0) {
            // A KeyCode set to 0 tells the form that the key is used up, so the active control
            // does not act on it too.
            KeyCode = 0;
            premierCodeLibre();
            return;
        }
        if ((KeyCode == forms::vbKeyPageUp || KeyCode == forms::vbKeyPageDown) && Shift == 0) {
            core::ToucheRaccourciFiche(*this, KeyCode, Shift);
            KeyCode = 0;
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmAnnuaire::Form_KeyPress(int& KeyAscii)
{
    if (KeyAscii == forms::vbKeyEscape) {
        KeyAscii = 0;
    } else if (KeyAscii == ';' && forms::Screen::ActiveControl() == &Saisie(ChampCode)) {
        KeyAscii = 0;
        core::ecran().Bip();
    }
}

void frmAnnuaire::ActiveModeMail()
{
    m_mailing = true;
    if (!Loaded()) forms::Load(*this);
    // Everything is hidden first, then the three controls of the mailing are shown again: the
    // list, its title and the Quitter button.
    for (forms::Control* c : Controls()) c->Visible(false);
    Texte(0).Caption(QStringLiteral("Liste des fax prêts à l'envoi"));
    Texte(0).Width(ListEnvoi.Width());
    ListEnvoi.Move(Texte(1).Left(), Texte(1).Top(), ListEnvoi.Width(), ListEnvoi.Height());
    ListEnvoi.Visible(true);
    Caption(QString());
    Bouton(core::kQuitter).Top(ListEnvoi.Top() + ListEnvoi.Height() + 60);
    // Aligns the right edges of button and list: with the sizes set in Construit, 120 + 5340 -
    // 1380 = 4080.
    Bouton(core::kQuitter).Left(ListEnvoi.Left() + ListEnvoi.Width() - Bouton(core::kQuitter).Width());
    Bouton(core::kQuitter).Visible(true);
    Texte(0).Visible(true);
    // Emptied so that the first ModifMail of this mailing does not list the last fax of an earlier
    // one.
    m_numeroMail.clear();
    m_nomMail.clear();
    core::OuvreFenetre(nullptr, *this);
    core::TabulationsListe(ListEnvoi, 80);
    // Outer size less inner size gives the borders and the title bar, added back below so that the
    // inner area fits the list and the button.
    const double bord = Width() - ScaleWidth();
    const double titre = Height() - ScaleHeight();
    Width(ListEnvoi.Left() * 2 + ListEnvoi.Width() + bord);
    Height(Bouton(core::kQuitter).Top() + Bouton(core::kQuitter).Height() + 30 + titre);
}

void frmAnnuaire::FermeModeMail()
{
    // Must come before Unload: with the flag still set, Form_Unload would take this for the user
    // closing the list and ask the mailing to stop.
    m_mailing = false;
    forms::Unload(*this);
}

void frmAnnuaire::ModifMail(const QString& NumFax, const QString& NomTiers)
{
    Caption(NomTiers.trimmed().isEmpty()
            ? QString(QStringLiteral("Fax en cours : ") + NumFax)
            : QString(QStringLiteral("Fax en cours : ") + NumFax + QStringLiteral(" (") + NomTiers + QStringLiteral(") ")));
    // The list runs one fax behind the caption. On the first call, for A, nothing is added; the
    // call for B adds A and keeps B for the next. The last fax reported therefore appears only in
    // the caption.
    if (!m_numeroMail.isEmpty() || !m_nomMail.isEmpty()) {
        ListEnvoi.AddItem(m_numeroMail + QLatin1Char('\t') + m_nomMail);
        ListEnvoi.Refresh();
    }
    m_numeroMail = NumFax;
    m_nomMail = NomTiers;
}

void frmAnnuaire::Form_Unload(int& Cancel)
{
    (void)Cancel;
    core::MemorisePositionFiche(*this);
    core::FermeRecordset(m_rs);
    m_liste = nullptr;
    m_dernier = nullptr;
    // The flag is kept in a local and then cleared, so that the same window object can next serve
    // as an entry sheet, while the test at the end still knows what was closed.
    const bool mailing = m_mailing;
    m_mailing = false;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
    // Closing the list of a running mailing asks the mailing to stop after the fax under way.
    if (mailing && etatFax().MailingEnCours) etatFax().InterruptionMailingDemandee = true;
}

} // namespace fax
