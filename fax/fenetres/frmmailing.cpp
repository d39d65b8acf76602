/*
 * Gathers the criteria, output, date and document of a customer mailing and hands them to
 * m_mailing, which does the printing or faxing. Form_Load settles any mailing already under way,
 * lays out the window and starts the timer; suitChamps then enables the fields that suit the
 * chosen output and document. Validating goes through FROMQORIMPR, where prepare copies the screen
 * into m_mailing before Imprime runs. Timer1 keeps asking m_mailing to run the waiting faxes, so
 * the window must stay loaded for them. Form_Unload abandons the mailing, unless the user declined
 * to replace the one already running.
 */
#include "fax/fenetres/frmmailing.h"

#include "company/poste.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/ecran.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "fax/fax.h"
#include "fax/fenetres/frmrelancecli.h"
#include "fax/fenetres/frmsyntheserelance.h"
#include "fax/fenetres/wordenr8.h"
#include "fax/fusion.h"
#include "fax/relances.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/win/chemins.h"
#include "print/parametresedition.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"
#include "session/sortieedition.h"

#include <QFileInfo>

namespace fax {

namespace {
    constexpr int kSauvegarde = 2;
    constexpr int kRestauration = 3;
    constexpr int kFiltres = 4;
    constexpr int kCreation = 5;
    // The one code FROMQORIMPR acts on; Bouton_Click passes it when the user validates.
    constexpr int CodeImprime = 11;
    constexpr int LongueurFamille = 20;
    constexpr int LongueurCompte = 9;
    // Colours here are in blue, green, red order, so 0x800000 is blue 128 with no green or red.
    constexpr long BleuFonce = 0x800000;

    // Brings a field's value to the form in which choices are compared: " e " gives "E", and Null
    // or Empty gives an empty string.
    QString lettre(const vb::Variant& v)
    {
        return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed().toUpper();
    }
} // namespace

frmMailing::frmMailing()
    : Form(QStringLiteral("frmMailing"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    BoutonParcourir.Click = [this] { parcourir(); };
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampSortie || Index == ChampDocument) suitChamps();
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampComptes)
            lists::ChoixDansVue(*this, QStringLiteral("TIERS"), false, FiltreTiersMailing(m_typeEdition));
        else if (Index == ChampFamilles)
            lists::ChoixDansVue(*this, QStringLiteral("LFAMCLI"), false, QString());
    });
    // Remembered because the focus has moved to the list window by the time FromQorListe needs to
    // know which field to fill.
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { m_dernierChamp = &Saisie(Index); });
    Timer1.Tick = [this] { Timer1_Timer(); };
    lstParam.GotFocus = [this] {
        m_dernierChamp = &lstParam;
        lstParam.BackColor(forms::couleurs::vbWhite);
    };
    lstParam.LostFocus = [this] { lstParam.BackColor(core::FondListe()); };
    lstParam.DblClick = [this] { Bouton_Click(core::kValider); };
    // Lets the arrows leave the list at its ends instead of stopping there. With an empty list,
    // ListIndex is -1 and ListCount() - 1 is also -1, so both tests hold and either arrow leaves
    // at once.
    lstParam.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyUp && lstParam.ListIndex() <= 0) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampDocument).Enabled() ? Saisie(ChampDocument) : Saisie(ChampSortie));
        } else if (KeyCode == forms::vbKeyDown && lstParam.ListIndex() >= lstParam.ListCount() - 1) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampFamilles).Enabled() ? Saisie(ChampFamilles) : Saisie(ChampComptes));
        } else if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            core::SimuleClic(Bouton(core::kValider));
        }
    };
}

void frmMailing::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6900, 6600);
    SSPanel1.Move(120, 120, 6540, 1320);
    StdLabel1.Caption(QStringLiteral("Critères principaux"));
    StdLabel1.Move(240, 60, 2400, 240);
    const struct
    {
        int index;
        const char16_t* libelle;
        int y;
    } criteres[] = { { ChampFamilles, u"Familles Clients:", 420 }, { ChampComptes, u"Compte :", 840 } };
    for (const auto& c : criteres) {
        // A label's index is its field's index plus two. Form_Load relies on this when it names
        // Texte(2) to Texte(6) directly.
        qorctl::StdLabel& l = Texte.cree(c.index + 2);
        l.Caption(QString::fromUtf16(c.libelle));
        l.Move(240, c.y + 30, 1800, 255);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
        s.Move(2160, c.y, 4320, 330);
    }
    SSPanel2.Move(120, 1560, 6540, 3960);
    StdLabel2.Caption(QStringLiteral("Edition"));
    StdLabel2.Move(240, 1500, 2400, 240);
    const struct
    {
        int index;
        const char16_t* libelle;
        int y;
    } edition[] = { { ChampDateEnvoi, u"Date d'envoi:", 1860 }, { ChampHeureEnvoi, u"Heure:", 2280 },
        { ChampSortie, u"Sortie sur :", 2700 } };
    for (const auto& c : edition) {
        qorctl::StdLabel& l = Texte.cree(c.index + 2);
        l.Caption(QString::fromUtf16(c.libelle));
        l.Move(240, c.y + 30, 1800, 255);
        Saisie.cree(c.index).Move(2160, c.y, 2400, 330);
    }
    Saisie(ChampDateEnvoi).TypeChamp(2);
    Saisie(ChampDateEnvoi).Format(QStringLiteral("JMA;R"));
    Saisie(ChampDateEnvoi).Param(QStringLiteral("D Obl=N"));
    // The date and the time are narrower than the width given in the loop. Their y is repeated
    // here, so a change in the table above must be made here too.
    Saisie(ChampDateEnvoi).Move(2160, 1860, 1200, 330);
    Saisie(ChampHeureEnvoi).Param(QStringLiteral("D HMS Obl=N"));
    Saisie(ChampHeureEnvoi).Move(2160, 2280, 1200, 330);
    Saisie(ChampSortie).TypeChamp(3);
    Saisie(ChampSortie).Format(QStringLiteral("E;&Ecran;&Imprimante Soignée;Imprimante &Rapide;&Télécopie;"));
    const struct
    {
        int index;
        const char16_t* libelle;
        int y;
    } document[] = { { 0, u"Document :", 3120 }, { 1, u"Chemin Doc.:", 3540 }, { 2, u"Paramétrage:", 3960 } };
    for (const auto& c : document) {
        qorctl::StdLabel& l = Texte1.cree(c.index);
        l.Caption(QString::fromUtf16(c.libelle));
        l.Move(240, c.y + 30, 1800, 255);
    }
    qorctl::StdSais& genre = Saisie.cree(ChampDocument);
    genre.TypeChamp(3);
    genre.Format(QStringLiteral("&Word;&Paramétrage des éditions;"));
    genre.Move(2160, 3120, 2400, 330);
    qorctl::StdSais& chemin = Saisie.cree(ChampChemin);
    // A path of this system may be longer than the 50 characters of a Windows one.
    chemin.Param(QStringLiteral("A255 Car=m"));
    chemin.Move(2160, 3540, 3840, 330);
    BoutonParcourir.Caption(QStringLiteral("..."));
    BoutonParcourir.Move(6060, 3540, 420, 330);
    lstParam.Move(2160, 3960, 4320, 1320);
    const struct
    {
        int index;
        const char16_t* libelle;
        const char16_t* bulle;
        int x;
    } boutons[] = { { core::kValider, u"&Valider;F2", u"", 120 },
        { kFiltres, u"&Filtres;F6", u"Autres Filtres ", 1200 },
        { kSauvegarde, u"&Sauvegarde;F7", u"Sauvegarde critères d'édition", 2280 },
        { kRestauration, u"&Restauration;F8", u"Restauration critères d'édition", 3360 },
        { kCreation, u"&Ins;Ins", u"Création d'un document Word", 4440 },
        { core::kQuitter, u"&Quitter;Ech", u"", 5520 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf16(b.libelle));
        bouton.ToolTipText(QString::fromUtf16(b.bulle));
        bouton.Move(b.x, 5640, 1020, 420);
    }
}

// The order matters: the running mailing is settled before anything is created, the criteria
// object exists before InitCriteres uses it, and the timer starts last, once m_mailing is ready.
void frmMailing::Form_Load()
{
    Caption(LegendeMailing(m_typeEdition));
    lstParam.Clear();
    const int defaut = print::ParametrageDefautPoste(EditionMailing);
    for (const print::EntreeParametrage& e : print::EntreesParametrage(EditionMailing, QString())) {
        lstParam.AddItem(e.texte);
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
        // The workstation's default setting is selected if it is still in the list; otherwise the
        // test after the loop takes the first row.
        if (e.numero == defaut) lstParam.ListIndex(lstParam.NewIndex());
    }
    if (lstParam.ListIndex() < 0 && lstParam.ListCount() > 0) lstParam.ListIndex(0);
    if (etatFax().MailingEnCours) {
        if (core::MsgBoite(MessageMailingEnCours, Caption(), QStringLiteral("&Oui;+-&Non")) != 1) {
            // Tells Form_Unload that this window started nothing, so that it leaves the running
            // mailing and its flags alone.
            m_ferme = true;
            forms::Unload(*this);
            return;
        }
        // Only this computer's mailing faxes leave the queue, with their pictures.
        AnnuleFaxMailingPoste();
        etatFax().MailingEnCours = false;
        etatFax().FaxDeMailing = false;
    }
    // m_criteres owns the object and m_param keeps only a plain pointer to it, so it must live as
    // long as m_param is in use.
    m_criteres = std::make_unique<editions::FenetreCriteresForm>(*this, &Bouton(kFiltres));
    m_param.FormParent = m_criteres.get();
    m_param.Titre = Caption();
    m_param.TableEdition = QStringLiteral("PlanTiers");
    m_param.ClassementNomChamp.clear();
    m_param.ClassementInvisible = true;
    m_param.BtFiltre = true;
    // Replaces the fixed choices set in Construit with the session's own output menu, before "E"
    // is selected in it.
    Saisie(ChampSortie).Format(session::MenuSortieEdition(true, true));
    Saisie(ChampSortie).Text(QStringLiteral("E"));
    Saisie(ChampDocument).Text(DocumentModele);
    m_mailing = MailingTiers();
    // Set again at each load, because Form_Unload replaces m_mailing with a new object.
    m_mailing.fusion = ImprimeLettreFusionnee;
    core::CentreFenetre(*this);
    // The family criterion is hidden: the account moves up to its place, the panels and buttons
    // follow.
    const int ecart = Saisie(ChampComptes).Top() - Saisie(ChampFamilles).Top();
    Texte(2).Visible(false);
    Saisie(ChampFamilles).Visible(false);
    Saisie(ChampFamilles).Enabled(false);
    Texte(3).Top(Texte(2).Top());
    Saisie(ChampComptes).Top(Saisie(ChampFamilles).Top());
    // The shift is 840 - 420 = 420: this panel goes from 1320 to 900 high, and the second one from
    // top 1560 to 1140.
    SSPanel1.Height(SSPanel1.Height() - ecart);
    SSPanel2.Top(SSPanel2.Top() - ecart);
    StdLabel2.Top(StdLabel2.Top() - ecart);
    for (forms::Control* c : std::initializer_list<forms::Control*> { &Texte(4), &Texte(5), &Texte(6), &Texte1(0), &Texte1(1),
             &Texte1(2), &Saisie(ChampDateEnvoi), &Saisie(ChampHeureEnvoi), &Saisie(ChampSortie), &Saisie(ChampDocument),
             &Saisie(ChampChemin), &BoutonParcourir, &lstParam })
        c->Top(c->Top() - ecart);
    Bouton(core::kQuitter).Top(Bouton(core::kQuitter).Top() - ecart);
    // Aligned on the Quit button, which has just moved from 5640 to 5220, so the shift is not
    // subtracted from each of them.
    for (int i : { core::kValider, kSauvegarde, kRestauration, kFiltres, kCreation })
        Bouton(i).Top(Bouton(core::kQuitter).Top());
    // The last term is the part of the window outside its client area, title bar and borders,
    // which Height includes and the controls' positions do not.
    Height(Bouton(core::kQuitter).Top() + Bouton(core::kQuitter).Height() + core::MargeBoutons()
        + (Height() - ScaleHeight()));
    editions::InitCriteres(m_param);
    lstParam.BackColor(core::FondListe());
    // Today's date fills the field only if it is still blank after InitCriteres.
    if (Saisie(ChampDateEnvoi).Text().trimmed().isEmpty())
        Saisie(ChampDateEnvoi).Text(vb::Format(vb::Date(), QStringLiteral("dd/mm/yy")));
    const QString heure = Saisie(ChampHeureEnvoi).Text().trimmed();
    // A time of "0:00" counts as not entered and gives way to the current time.
    if (heure.isEmpty() || heure == QLatin1String("0:00"))
        Saisie(ChampHeureEnvoi).Text(vb::Format(vb::Now(), QStringLiteral("hh:nn")));
    suitChamps();
    Timer1.Interval(IntervalleTimer);
    Timer1.Enabled(true);
}

void frmMailing::Form_Activate()
{
    core::ModeFleches(-1);
    core::AfficheStatut(QString());
}

// Runs at load and at each change of the output or the document kind. EtatChampsMailing makes the
// decisions; this method only applies them to the controls.
void frmMailing::suitChamps()
{
    const ChampsMailing e = EtatChampsMailing(sortie(), lettre(Saisie(ChampDocument).Valeur()));
    // EtatChampsMailing may impose another document kind. The text is written only when it
    // differs, since the write may raise Change and bring control back here.
    if (lettre(Saisie(ChampDocument).Valeur()) != e.document) Saisie(ChampDocument).Text(e.document);
    Saisie(ChampDocument).Enabled(e.documentActif);
    Texte1(0).Enabled(e.documentActif);
    for (forms::Control* c : std::initializer_list<forms::Control*> { &Saisie(ChampChemin), &Texte1(1), &BoutonParcourir, &Bouton(kCreation) })
        c->Enabled(e.traitementTexteActif);
    lstParam.Enabled(e.parametrageActif);
    Texte1(1).ForeColor(e.traitementTexteActif ? BleuFonce : core::GrisFonce);
    // Both colours depend on traitementTexteActif alone, so exactly one of the two labels is dark
    // blue at a time.
    Texte1(2).ForeColor(e.traitementTexteActif ? core::GrisFonce : BleuFonce);
}

QString frmMailing::sortie() const
{
    return lettre(Saisie(ChampSortie).Valeur());
}

// Gives the setting's number, stored in ItemData by Form_Load, and not its row; -1 when no row is
// selected.
int frmMailing::parametrage() const
{
    const int i = lstParam.ListIndex();
    return i >= 0 ? static_cast<int>(lstParam.ItemData(i)) : -1;
}

// Copies the screen into m_mailing as it stands now. Later edits have no effect on the mailing
// until this runs again, so it must come before OuvreTiers or Imprime.
void frmMailing::prepare()
{
    m_mailing.criteres.typeEdition = m_typeEdition;
    m_mailing.criteres.familles = Saisie(ChampFamilles).Text();
    m_mailing.criteres.comptes = Saisie(ChampComptes).Text();
    // The extra filter counts only if its window exists and holds data; otherwise an empty string
    // replaces the one from an earlier call.
    m_mailing.criteres.filtre = m_param.FrmFiltre && m_param.FrmFiltre->IsDataInFiltre() ? m_param.FrmFiltre->sqlwhere() : QString();
    m_mailing.parametrage = parametrage();
    m_mailing.document = lettre(Saisie(ChampDocument).Valeur());
    m_mailing.cheminDocument = Saisie(ChampChemin).Text();
    m_mailing.dateEnvoi = Saisie(ChampDateEnvoi).Text();
    m_mailing.heureEnvoi = Saisie(ChampHeureEnvoi).Text();
}

// Checks a field as the focus leaves it. Nothing is checked when another window has become active,
// for instance the list opened by the field's own search.
void frmMailing::Saisie_Sortie(int Index)
{
    try {
        if (forms::Screen::ActiveForm() != this) return;
        forms::Control* destination = forms::Screen::ActiveControl();
        // A wrong entry must not keep the user from quitting.
        if (destination && destination == &Bouton(core::kQuitter)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            // The value the field had on entry comes back before the message is shown.
            champ.Text(champ.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        if (Index != ChampComptes && Index != ChampFamilles) return;
        QString critere = champ.Text();
        editions::ControleCritereOptions o;
        // The two criteria differ in the length allowed for a code: 9 for an account, 20 for a
        // family.
        o.longueur = Index == ChampComptes ? LongueurCompte : LongueurFamille;
        if (!editions::ControleCritere(critere, o)) {
            // A refused criterion keeps the focus in its field, with the text left as typed for
            // correction.
            champ.GardeFocus();
            core::DonneFocus(champ);
            return;
        }
        // ControleCritere works on a copy that it may rewrite, so the accepted form is put back in
        // the field.
        champ.Text(critere);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(QStringLiteral("Mailing Fax Compte (SLF)"))) forms::Unload(*this);
    }
}

void frmMailing::parcourir()
{
    const QString choisi = ChoisitDocumentFusion(CDLG);
    // A cancelled choice comes back empty and leaves the present path in place.
    if (!choisi.isEmpty()) Saisie(ChampChemin).Text(choisi);
    core::DonneFocus(Saisie(ChampChemin));
}

// Opens the recipients only to learn the names of their columns, which go to WordEnr8 as the
// fields offered for the document. The recordset is closed before that window opens.
void frmMailing::prepareDocument()
{
    prepare();
    std::optional<dao::Recordset> tiers = m_mailing.OuvreTiers(Caption());
    if (!tiers) {
        core::DonneFocus(Saisie(ChampComptes));
        return;
    }
    QStringList champs;
    const dao::Fields f = tiers->fields();
    for (int i = 0; i < f.Count(); ++i) champs << f(i).Name();
    tiers->Close();
    // The document prepared ("LastDoc") becomes the mailing's.
    forms::Instance<WordEnr8>().ActiveForm(this, champs, Saisie(ChampChemin).Text(), [this](const QString&) {
        // Runs later, when WordEnr8 reports back, so it checks that this window is still loaded
        // before writing the path.
        const QString dernier = core::LitIni(QStringLiteral("Publipostage"), QStringLiteral("LastDoc")).trimmed();
        if (!dernier.isEmpty() && Loaded()) Saisie(ChampChemin).Text(dernier);
    });
}

void frmMailing::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            forms::Unload(*this);
            break;
        case core::kValider: {
            // Without a valid setting nothing is logged or printed, and the focus goes to the list
            // to be corrected.
            if (!VerifParametrageMailing(parametrage())) {
                core::DonneFocus(lstParam);
                break;
            }
            session::JournalUtilisateur(QStringLiteral("Financier"), Caption());
            int code = CodeImprime;
            QList<vb::Variant> args { vb::Variant(sortie()) };
            FROMQORIMPR(code, args);
            break;
        }
        case kSauvegarde:
            editions::SauveDonneesCritere(m_param);
            break;
        case kRestauration:
            editions::ParametreMasque(m_param);
            break;
        case kFiltres:
            editions::AfficheFiltre(m_param);
            break;
        case kCreation:
            // Tested again because this method can be called without a click on the button, which
            // may be disabled.
            if (Bouton(kCreation).Enabled()) prepareDocument();
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(QStringLiteral("Mailing Fax Compte (BC)"));
    }
}

// Common entry for printing: any code but CodeImprime returns an empty Variant and leaves
// m_mailing unchanged.
vb::Variant frmMailing::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    if (code != CodeImprime) return {};
    prepare();
    // The caller's output wins over the one on the screen, which serves only when no argument is
    // given.
    const QString sortieDonnee = !args.isEmpty() ? lettre(args.at(0)) : sortie();
    return vb::Variant(m_mailing.Imprime(sortieDonnee, Caption()));
}

vb::Variant frmMailing::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    return m_mailing.Proprietaire(verbe, args);
}

void frmMailing::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    (void)typeListe;
    SelectionDansChamp(liste, indexBouton, m_dernierChamp);
}

// At each tick, m_mailing is given the current time and decides whether waiting faxes are to run.
// The summary window opens only when it returns true.
void frmMailing::Timer1_Timer()
{
    try {
        if (!m_mailing.ExecuteFaxEnAttente(vb::Now())) return;
        frmSyntheseRelance& s = forms::Instance<frmSyntheseRelance>();
        s.TypeMail(1);
        s.ActiveForm();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (TI)"));
    }
}

void frmMailing::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        // Ins: the document creation, while the kind is the word processor's.
        if (KeyCode == forms::vbKeyInsert && Shift == 0) {
            // Cancelled even when the button is disabled, so Ins reaches neither GereTouches nor
            // the field with the focus.
            KeyCode = 0;
            if (Bouton(kCreation).Enabled()) core::SimuleClic(Bouton(kCreation));
            return;
        }
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

// Also runs when Form_Load gives up early, with m_ferme true and the criteria object not yet
// created for this load.
void frmMailing::Form_Unload(int& Cancel)
{
    (void)Cancel;
    try {
        // Stopped first, so that no tick finds m_mailing half taken apart.
        Timer1.Enabled(false);
        forms::Instance<WordEnr8>().Deload();
        m_dernierChamp = nullptr;
        if (!m_ferme) {
            m_mailing.Abandonne();
            // Only this computer's request: another workstation's mailing goes on.
            if (core::LitIni(QStringLiteral("Mailing"), QStringLiteral("Demande")).trimmed() == company::IdentifiantOrdinateur())
                core::EcritIni(QStringLiteral("Mailing"), QStringLiteral("Demande"), vb::Variant(QString()));
            etatFax().MailingEnCours = false;
            etatFax().FaxDeMailing = false;
        }
        m_mailing = MailingTiers();
        editions::VideFiltre(m_param);
        // Comes after VideFiltre, because m_param still points to this object until then.
        m_criteres.reset();
        // The form object is reused, so the kind must not carry over to the next opening.
        m_typeEdition = MailingClients;
    } catch (const vb::Erreur&) {
    }
    // Kept outside the try, with the closing below, so that an error in the cleanup cannot prevent
    // them.
    m_ferme = false;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFenetreMailing()
{
    session::EnregistreOuvreur(QStringLiteral("frmMailing"), [](const QVariantList& arguments) {
        frmMailing& f = forms::Instance<frmMailing>();
        // Set before the window opens, because Form_Load reads the kind for its caption. With no
        // argument, value(0) is an invalid QVariant and toInt gives 0.
        f.TypeEdition(arguments.value(0).toInt());
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace fax
