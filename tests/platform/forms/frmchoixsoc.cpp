#include "frmchoixsoc.h"

#include "platform/forms/fenetre.h"

namespace exemple {

using namespace forms;

void GereTouches(Form& f, int& KeyCode, int Shift)
{
    if (Shift != 0) return;
    QString noms;
    switch (KeyCode) {
    case vbKeyReturn:
        noms = QStringLiteral("ENTREE ENTRÉE");
        break;
    case vbKeyEscape:
        noms = QStringLiteral("ECHAP ESCAPE");
        break;
    default:
        if (KeyCode >= vbKeyF2 && KeyCode <= vbKeyF12)
            noms = QStringLiteral("F%1").arg(KeyCode - vbKeyF1 + 1);
        else
            return;
    }
    if (KeyCode == vbKeyF10) KeyCode = 0;
    for (Control* c : f.Controls()) {
        auto* b = dynamic_cast<CommandButton*>(c);
        if (!b || c->Name().toUpper() != QLatin1String("BOUTON") || !b->Caption().contains(QLatin1Char(';')))
            continue;
        const QString cle = b->Caption().section(QLatin1Char(';'), 1).trimmed().toUpper();
        if (cle.isEmpty() || !noms.contains(cle) || !b->Visible() || !b->Enabled()) continue;
        b->SetFocus();
        DoEvents();
        if (f.Loaded() && f.ActiveControl() == b) SimuleClic(*b);
        return;
    }
}

int MsgBoite(const QString& texte, const QString& titre, const QString& boutons)
{
    BoiteMessage b;
    QString t = texte;
    if (t.startsWith(QLatin1Char('!')))
        b.icone = IconeMessage::Avertissement;
    else if (t.startsWith(QLatin1Char('i')))
        b.icone = IconeMessage::Information;
    else if (t.startsWith(QLatin1Char('?')))
        b.icone = IconeMessage::Question;
    if (b.icone != IconeMessage::Aucune) t.remove(0, 1);
    while (t.startsWith(QLatin1Char('#'))) {
        ++b.bips;
        t.remove(0, 1);
    }
    b.texte = t.replace(QLatin1Char('@'), QLatin1Char('\r'));
    b.titre = titre;
    const QStringList legendes
        = (boutons.isEmpty() ? QStringLiteral("-+&Ok") : boutons).split(QLatin1Char(';'));
    for (int i = 0; i < legendes.size(); ++i) {
        QString l = legendes[i];
        while (l.startsWith(QLatin1Char('+')) || l.startsWith(QLatin1Char('-'))) {
            (l[0] == QLatin1Char('+') ? b.defaut : b.echap) = i;
            l.remove(0, 1);
        }
        b.boutons << l.replace(QLatin1Char(','), QLatin1Char(';'));
    }
    return MontreMessage(b);
}

QString frmChoixSoc::entree(const QString& code, const QString& nom) const
{
    return code.leftJustified(m_etat.LgCodeDossier, QLatin1Char(' ')) + QLatin1Char('\t') + nom;
}

void frmChoixSoc::Construit()
{
    Caption(QStringLiteral("Liste des dossiers"));
    BorderStyle(vbFixedDialog);
    Move(0, 0, 7200, 4800);
    KeyPreview(true);
    LstSoc.Move(120, 120, 6840, 3420);
    const char* legendes[]
        = { "&Quitter;Echap", "&Valider;F2", "&Créer un dossier;F9", "&Supprimer le dossier;F10" };
    for (int i = 0; i < 4; ++i) {
        StdBout& b = Bouton.cree(i);
        b.Caption(QString::fromUtf8(legendes[i]));
        b.Move(120 + i * 1740, 3720, 1620, 420);
    }
    Bouton(2).ToolTipText(QStringLiteral("Créer un dossier"));
    Bouton(3).ToolTipText(QStringLiteral("Supprimer le dossier"));
    Bouton.lie(&CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    LstSoc.DblClick = [this] { Bouton_Click(1); };
    LstSoc.GotFocus = [this] {
        m_etat.statut = QStringLiteral(
            "Pour sélectionner un dossier : Barre Espace + Entrée ou double click sur le dossier");
    };
}

void frmChoixSoc::remplitListe()
{
    Screen::MousePointer(vbHourglass);
    LstSoc.Clear();
    LstSoc.TabStops({ 63 });
    for (const QString& e : m_services.listeDossiers())
        LstSoc.AddItem(e);
    Screen::MousePointer(vbDefault);
}

void frmChoixSoc::legendeBouton0()
{
    Bouton(0).Caption(
        m_etat.CodeDossier.isEmpty() ? QStringLiteral("&Quitter;Echap") : QStringLiteral("&Annuler;Echap"));
}

void frmChoixSoc::Form_Load()
{
    Move((Screen::Width() - Width()) / 2, (Screen::Height() - Height()) / 2);
    remplitListe();
    if (!m_etat.CodeDossier.isEmpty()) {
        for (int i = 0; i < LstSoc.ListCount(); ++i) {
            if (LstSoc.List(i).left(m_etat.LgCodeDossier).trimmed() == m_etat.CodeDossier) {
                LstSoc.ListIndex(i);
                break;
            }
        }
    }
    if (LstSoc.ListIndex() < 0 && LstSoc.ListCount() > 0) LstSoc.ListIndex(0);
    legendeBouton0();
}

void frmChoixSoc::Form_Activate()
{
    Screen::MousePointer(vbDefault);
    m_etat.statut.clear();
}

void frmChoixSoc::Form_Deactivate()
{
    m_etat.statut.clear();
}

void frmChoixSoc::Form_Resize()
{
    if (LstSoc.ListIndex() < 0 && LstSoc.ListCount() > 0) LstSoc.ListIndex(0);
}

void frmChoixSoc::Form_KeyDown(int& KeyCode, int Shift)
{
    if (!estActive()) return;
    if (Shift == vbCtrlMask && KeyCode == vbKeyInsert) {
        KeyCode = vbKeyF9;
        Shift = 0;
    } else if (Shift == vbCtrlMask && KeyCode == vbKeyDelete) {
        KeyCode = vbKeyF10;
        Shift = 0;
    } else if (KeyCode == vbKeyReturn) {
        KeyCode = vbKeyF2;
    }
    GereTouches(*this, KeyCode, Shift);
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

void frmChoixSoc::Bouton_Click(int Index)
{
    if (!estActive()) return;
    switch (Index) {
    case 1: {
        if (!m_etat.CodeDossier.isEmpty()) {
            m_etat.statut = QStringLiteral("Fermeture du dossier précédent");
            m_services.fermeDossier();
        }
        m_etat.CodeDossier = LstSoc.Text().left(8).trimmed();
        if (!m_etat.CodeDossier.isEmpty()) {
            m_etat.statut = QStringLiteral("Ouverture du dossier en cours ...");
            valideSoc();
        } else {
            MsgBoite(LstSoc.ListCount() > 0 ? QStringLiteral("!#Vous devez d'abord sélectionner une société.")
                                            : QStringLiteral("!#Vous devez créer au moins une société !"),
                QStringLiteral("Sociétés"));
            LstSoc.SetFocus();
        }
        if (Loaded()) m_etat.statut.clear();
        break;
    }
    case 2: {
        if (MsgBoite(QStringLiteral("?#Confirmez-vous la création d'un nouveau dossier ?"),
                QStringLiteral("Création de dossier"), QStringLiteral("&Oui;+-&Non"))
            == 2) {
            LstSoc.SetFocus();
            return;
        }
        Refresh();
        LstSoc.SetFocus();
        m_etat.statut = QStringLiteral("Création d'un nouveau dossier");
        if (!m_etat.CodeDossier.isEmpty()) {
            m_services.fermeDossier();
            m_etat.CodeDossier.clear();
        }
        if (!m_services.dossierNouveau(m_etat)) return;
        m_etat.RaisonSocialeDossier = QStringLiteral("Votre raison sociale");
        LstSoc.AddItem(entree(m_etat.CodeDossier, m_etat.RaisonSocialeDossier));
        LstSoc.ListIndex(LstSoc.NewIndex());
        m_services.fermeDossier();
        valideSoc();
        break;
    }
    case 3: {
        const int i = LstSoc.ListIndex();
        if (i < 0 || LstSoc.List(i).trimmed().isEmpty()) break;
        const QString code = LstSoc.List(i).left(8).trimmed();
        const QString nom = LstSoc.List(i).mid(9);
        if (MsgBoite(QStringLiteral("?#Confirmez la suppression du@dossier \"") + nom + QStringLiteral("\""),
                QStringLiteral("Suppression"), QStringLiteral("&Supprimer;+-&Annuler"))
            == 1) {
            Refresh();
            if (m_services.dossierEffacer(code)) {
                LstSoc.RemoveItem(i);
                if (LstSoc.ListCount() > 0) LstSoc.ListIndex(std::min(i, LstSoc.ListCount() - 1));
                legendeBouton0();
            }
        }
        LstSoc.SetFocus();
        break;
    }
    case 0:
        if (!m_etat.CodeDossier.isEmpty())
            Unload(*this);
        else
            m_services.quitteApplication();
        break;
    default:
        break;
    }
}

void frmChoixSoc::valideSoc(bool premier)
{
    Screen::MousePointer(vbHourglass);
    const bool ok = m_services.ouvreSte(m_etat.CodeDossier);
    Screen::MousePointer(vbDefault);
    if (ok && !premier) {
        Unload(*this);
        return;
    }
    m_etat.CodeDossier.clear();
    LstSoc.SetFocus();
}

} // namespace exemple
