/*
 * Prints reminders to customers, as a list or as letters sent to a printer or fax. Form_Load sets
 * the defaults, ChangeParam fits the outputs and parameter sets to the type chosen, and prepare
 * copies the fields into m_relances, which builds the queries and prints. A list is printed as
 * soon as it is validated; letters first open a selection window, and Form_Activate prints once
 * that window has left its result in its Tag. m_listeRel tells Form_Activate which window's Tag to
 * read, and must be set before this window is activated again. Rejected faxes chosen for paper
 * come back by that same path.
 */
#include "fax/fenetres/frmrelancecli.h"

#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/fenetres/touches.h"
#include "core/gereerreur.h"
#include "core/ini.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "editions/criteres.h"
#include "fax/fax.h"
#include "fax/fenetres/frmlisterelance.h"
#include "fax/fenetres/frmsyntheserelance.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/parametresedition.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/societe.h"
#include "session/sortieedition.h"

namespace fax {

namespace {
    constexpr int kSauvegarde = 2;
    constexpr int kRestauration = 3;
    constexpr int CodeImprime = 11;

    // The value of a choice list's first item: the letter after its first "&".
    QString premiereValeur(const QString& liste)
    {
        // For "&Imprimante Soignée;Imprimante &Rapide;" the first "&" is at 0 and the result is
        // "I". Without "&", or with one that ends the text, the result is empty.
        const qsizetype i = liste.indexOf(u'&');
        return i >= 0 && i + 1 < liste.size() ? liste.mid(i + 1, 1).toUpper() : QString();
    }
} // namespace

frmRelanceCli::frmRelanceCli()
    : Form(QStringLiteral("frmRelanceCli"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Change, [this](int Index) {
        if (Index == ChampType) ChangeParam();
    });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampDate) session::PopupCalendrier(Name(), Saisie(Index).Name(), Index);
        else if (Index == ChampComptes)
            lists::ChoixDansVue(*this, QStringLiteral("LPC"), false, QStringLiteral("PlanCp.Compte like '41*'"));
    });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) {
        // Remembered because a list opened from a field takes the focus away: FromQorListe later
        // needs to know where the choice must be written.
        m_dernierChamp = &Saisie(Index);
        core::AfficheStatut(Index == ChampDate ? QStringLiteral("F4 : Calendrier, Périodes prédefinies") : QString());
    });
    Auto.Click = [this] { Auto_Click(); };
    Timer1.Tick = [this] { Timer1_Timer(); };
    lstParam.GotFocus = [this] {
        m_dernierChamp = &lstParam;
        lstParam.BackColor(forms::couleurs::vbWhite);
    };
    lstParam.LostFocus = [this] { lstParam.BackColor(core::FondListe()); };
    lstParam.DblClick = [this] { Bouton_Click(core::kValider); };
    lstParam.KeyDown = [this](int& KeyCode, int) {
        // The arrows leave the list at its ends, as if it were one more field between the output
        // and the accounts. With 3 lines, Down on index 2 goes to ChampComptes; an empty list
        // (index -1, last line -1) is left by either arrow. KeyCode is zeroed so that the list
        // does not act on the key as well.
        if (KeyCode == forms::vbKeyUp && lstParam.ListIndex() <= 0) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampSortie));
        } else if (KeyCode == forms::vbKeyDown && lstParam.ListIndex() >= lstParam.ListCount() - 1) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampComptes));
        } else if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            Bouton_Click(core::kValider);
        }
    };
}

void frmRelanceCli::Construit()
{
    Caption(QStringLiteral("Relance Client"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6900, 5520);
    const struct
    {
        int index;
        const char16_t* libelle;
        int y;
    } champs[] = { { ChampComptes, u"Comptes:", 240 }, { ChampDate, u"Date  :", 660 }, { ChampMinimum, u"Montant Minimum:", 1080 },
        { ChampType, u"Type d'états:", 1500 }, { ChampSortie, u"Sortie sur :", 1920 } };
    for (const auto& c : champs) {
        // A label and its field share one index. The width given here is the full one; the fields
        // that need less are moved again below.
        qorctl::StdLabel& l = Texte.cree(c.index);
        l.Caption(QString::fromUtf16(c.libelle));
        l.Move(240, c.y + 30, 1800, 255);
        qorctl::StdSais& s = Saisie.cree(c.index);
        s.Move(2160, c.y, 4440, 330);
    }
    Saisie(ChampComptes).Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    Saisie(ChampDate).TypeChamp(2);
    Saisie(ChampDate).Format(QStringLiteral("JMA;R"));
    Saisie(ChampDate).Param(QStringLiteral("D JMA RCH "));
    Saisie(ChampDate).Move(2160, 660, 1200, 330);
    Saisie(ChampMinimum).Param(QStringLiteral("N15.2 AFF=0:"));
    Saisie(ChampMinimum).Move(2160, 1080, 1800, 330);
    Saisie(ChampType).TypeChamp(3);
    Saisie(ChampType).Format(QStringLiteral("&Liste Clients;&Relance;"));
    Saisie(ChampType).Move(2160, 1500, 2400, 330);
    Saisie(ChampSortie).TypeChamp(3);
    Saisie(ChampSortie).Format(QStringLiteral("&Imprimante Soignée;Imprimante &Rapide;&Télécopie;"));
    Saisie(ChampSortie).Move(2160, 1920, 2400, 330);
    // Labels 8 to 10 belong to controls outside the Saisie array; their numbers follow ChampSortie
    // (7), so they do not collide with the labels created in the loop.
    qorctl::StdLabel& parametrage = Texte.cree(8);
    parametrage.Caption(QStringLiteral("Paramétrage:"));
    parametrage.Move(240, 2370, 1800, 255);
    lstParam.Move(2160, 2340, 4440, 1080);
    qorctl::StdLabel& automatique = Texte.cree(9);
    automatique.Caption(QStringLiteral("Relance automatique:"));
    automatique.Move(240, 3540, 1800, 255);
    Auto.Move(2160, 3510, 300, 300);
    qorctl::StdLabel& reedition = Texte.cree(10);
    reedition.Caption(QStringLiteral("Réédition de relance:"));
    reedition.Move(3240, 3540, 1800, 255);
    reedit.Move(5160, 3510, 300, 300);
    const struct
    {
        int index;
        const char16_t* libelle;
        int x;
    } boutons[] = { { core::kValider, u"&Valider;F2", 240 }, { kSauvegarde, u"&Sauvegarde;F7", 1740 },
        { kRestauration, u"&Restauration;F8", 3240 }, { core::kQuitter, u"&Quitter;Ech", 5220 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf16(b.libelle));
        bouton.Move(b.x, 4200, 1380, 420);
    }
    Bouton(kSauvegarde).ToolTipText(QStringLiteral("Sauvegarde critères d'édition"));
    Bouton(kRestauration).ToolTipText(QStringLiteral("Restauration critères d'édition"));
}

void frmRelanceCli::Form_Load()
{
    if (etatFax().MailingEnCours) {
        if (core::MsgBoite(QStringLiteral("i#Procédure de mailing en cours.@Souhaitez-vous l'annuler!"), Caption(),
                QStringLiteral("&Oui;+-&Non"))
            != 1) {
            // m_ferme marks a window given up before it was set up: Form_QueryUnload lets it go
            // and Form_Unload does not store its position.
            m_ferme = true;
            forms::Unload(*this);
            return;
        }
        AnnuleFaxMailingPoste();
    }
    for (int i : { kSauvegarde, kRestauration }) {
        Bouton(i).Visible(false);
        Bouton(i).Enabled(false);
    }
    // Both output menus must be read before ChangeParam runs, since it copies one of them into the
    // output field.
    m_sortiesLettres = session::MenuSortieEdition(false, true);
    m_sortiesListe = session::MenuSortieEdition();
    Saisie(ChampType).Text(QStringLiteral("R"));
    ChangeParam();
    if (Saisie(ChampDate).Text().trimmed().isEmpty())
        Saisie(ChampDate).Text(vb::Format(vb::Date(), QStringLiteral("dd/mm/yy")));
    Auto.Value(1);
    // Called by hand so that lstParam is disabled to match the ticked box, whether or not setting
    // the value raises a click.
    Auto_Click();
    m_listeRel = 0;
    Timer1.Interval(IntervalleTimer);
    Timer1.Enabled(true);
    core::RestaurePositionFiche(*this);
    lstParam.BackColor(core::FondListe());
}

// Rebuilds what depends on the type of state: "L" takes the list edition and its outputs, any
// other value the letters. The output goes back to the first one of the new menu, because the
// previous letter may not exist there. Any parameter set picked before is lost, as the list is
// filled again.
void frmRelanceCli::ChangeParam()
{
    lstParam.Clear();
    const bool liste = vb::CStr(Saisie(ChampType).Valeur()).trimmed().toUpper() == QLatin1String("L");
    const QString sorties = liste ? m_sortiesListe : m_sortiesLettres;
    m_relances.typeEdition = liste ? EditionListeRelance : EditionLettresRelance;
    Saisie(ChampSortie).Format(sorties);
    Saisie(ChampSortie).Text(premiereValeur(sorties));
    const int defaut = print::ParametrageDefautPoste(m_relances.typeEdition);
    for (const print::EntreeParametrage& e : print::EntreesParametrage(m_relances.typeEdition, QString())) {
        lstParam.AddItem(e.texte);
        // The set's number travels with its line; parametrage() reads it back from there, so the
        // order of the lines does not matter.
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
        if (e.numero == defaut) lstParam.ListIndex(lstParam.NewIndex());
    }
    // Without a default for this workstation among the sets, the first one is taken; an empty list
    // keeps no selection and parametrage() gives 0.
    if (lstParam.ListIndex() < 0 && lstParam.ListCount() > 0) lstParam.ListIndex(0);
    // Automatic reminders exist for letters alone, so choosing the list unticks the box.
    // Auto_Click then finds it unticked and merely enables lstParam, which ends the exchange
    // between the two methods.
    if (liste && Auto.Value() != 0) {
        Auto.Value(0);
        Auto_Click();
    }
}

// Ticked, the box locks the parameter sets and brings the type back to "R". The type is set before
// ChangeParam is called, so that call sees letters and does not untick the box again.
void frmRelanceCli::Auto_Click()
{
    const bool automatique = Auto.Value() != 0;
    lstParam.Enabled(!automatique);
    if (automatique && vb::CStr(Saisie(ChampType).Valeur()).trimmed().toUpper() != QLatin1String("R")) {
        Saisie(ChampType).Text(QStringLiteral("R"));
        ChangeParam();
    }
}

QString frmRelanceCli::sortie() const
{
    const vb::Variant v = Saisie(ChampSortie).Valeur();
    // Null and empty values are tested first, as a Null cannot be converted to a string in the VB
    // manner.
    return v.isNull() || v.isEmpty() ? QString() : vb::CStr(v).trimmed().toUpper();
}

int frmRelanceCli::parametrage() const
{
    const int i = lstParam.ListIndex();
    return i >= 0 ? static_cast<int>(lstParam.ItemData(i)) : 0;
}

// Copies the fields into m_relances. Each path that builds a query or prints calls it first, so
// the fields as they stand at that moment count, not those of the last validation. The type of
// edition is not copied here: ChangeParam keeps it up to date.
void frmRelanceCli::prepare()
{
    m_relances.criteres.comptes = Saisie(ChampComptes).Text();
    m_relances.criteres.date = vb::Variant(Saisie(ChampDate).Text());
    m_relances.criteres.minimum = Saisie(ChampMinimum).Valeur();
    m_relances.parametrage = parametrage();
    m_relances.reedition = reedit.Value() != 0;
}

QString frmRelanceCli::CreeRequete()
{
    prepare();
    return m_relances.CreeRequete();
}

QString frmRelanceCli::CreeRequeteRel(bool unCompte)
{
    prepare();
    return m_relances.CreeRequeteRel(unCompte);
}

// Checks a field as it loses the focus. A wrong entry is replaced by the value the field had on
// entry, then reported; the accounts also go through the criteria check, which can hold the focus
// in the field.
void frmRelanceCli::Saisie_Sortie(int Index)
{
    try {
        // Leaving for another window or for Quitter must not trigger a check: its message or its
        // hold on the focus would get in the way of closing.
        if (forms::Screen::ActiveForm() != this) return;
        forms::Control* destination = forms::Screen::ActiveControl();
        if (destination && destination == &Bouton(core::kQuitter)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (qorctl::ErreurSaisie()) {
            champ.Text(champ.ValeurGotFocus());
            QString texte;
            core::MsgErreurSaisie(champ, texte);
            return;
        }
        if (Index != ChampComptes) return;
        QString critere = champ.Text();
        editions::ControleCritereOptions o;
        o.longueur = LargeurCompteRelance;
        if (!editions::ControleCritere(critere, o)) {
            champ.GardeFocus();
            core::DonneFocus(champ);
            return;
        }
        // The local copy was handed to the check, so the field takes the criterion as the check
        // left it.
        champ.Text(critere);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

// Validates in order: the parameter set, the user journal, then the edition. A refused set stops
// before the journal is written. The list prints at once with an empty result string; letters need
// data, then a choice of accounts in FrmListeRelance.
void frmRelanceCli::valide()
{
    QList<session::ElementParametrage> liste;
    for (int i = 0; i < lstParam.ListCount(); ++i) liste.append({ lstParam.List(i), static_cast<int>(lstParam.ItemData(i)) });
    prepare();
    if (!session::VerifParametrageEdition(m_relances.typeEdition, liste, lstParam.ListIndex())) {
        core::DonneFocus(lstParam);
        return;
    }
    session::JournalUtilisateur(QStringLiteral("Financier"), QStringLiteral("Relance Client"));
    if (m_relances.typeEdition == EditionListeRelance) {
        imprime(QString());
        return;
    }
    if (m_relances.AucuneDonnee()) {
        core::MsgBoite(MessageAucuneDonneeRelance, Caption());
        return;
    }
    FrmListeRelance& s = forms::Instance<FrmListeRelance>();
    s.Snap(m_relances.OuvreSoldes(), Auto.Value() != 0, m_relances.parametrage);
    // Set before the window opens: when the focus returns here, -1 makes Form_Activate read the
    // selection from FrmListeRelance.
    m_listeRel = -1;
    core::OuvreFenetre(this, s);
}

void frmRelanceCli::imprime(const QString& resultat)
{
    m_resultat = resultat;
    prepare();
    m_relances.Imprime(resultat, sortie());
}

void frmRelanceCli::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case core::kQuitter:
            forms::Unload(*this);
            break;
        case core::kValider:
            valide();
            break;
        default:
            // The saved criteria of this window are not offered: its buttons stay hidden.
            break;
        }
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

// Resumes an edition left waiting by another window: -1 reads the Tag of the selection window, 1
// that of the fax results. An empty Tag means there is nothing to print, and an ordinary
// activation (0) stops at the same test.
void frmRelanceCli::Form_Activate()
{
    try {
        core::ModeFleches(-1);
        core::AfficheStatut(QString());
        QString resultat;
        if (m_listeRel == -1) resultat = forms::Instance<FrmListeRelance>().Tag();
        else if (m_listeRel == 1) resultat = forms::Instance<frmSyntheseRelance>().Tag();
        const int attente = m_listeRel;
        // Cleared before printing, so that a further activation, for instance after a message box,
        // does not print the same result twice.
        m_listeRel = 0;
        if (attente == 0 || resultat.isEmpty()) return;
        m_resultat = resultat;
        int code = CodeImprime;
        QList<vb::Variant> args { vb::Variant(sortie()) };
        FROMQORIMPR(code, args);
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (FA)"));
    }
}

vb::Variant frmRelanceCli::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    // Action 11: the print on the output given, of the result string being printed.
    if (code == CodeImprime) {
        prepare();
        // The first argument wins over the output field, which serves when no argument is given.
        const QString sortieDonnee = !args.isEmpty() ? vb::CStr(args.at(0)).trimmed().toUpper() : sortie();
        return vb::Variant(m_relances.Imprime(m_resultat, sortieDonnee));
    }
    return {};
}

vb::Variant frmRelanceCli::Proprietaire(const QString& verbe, QList<vb::Variant>& args)
{
    return m_relances.Proprietaire(verbe, args);
}

// Other buttons of the list are ignored. The selection is taken before the list is closed, since
// it is read from it. If the field is null or not a StdSais, such as lstParam, the list closes and
// nothing is written.
void SelectionDansChamp(lists::Liste& liste, int indexBouton, forms::Control* champ)
{
    if (indexBouton != session::ActionChoixListe) return;
    const QString choix = editions::ListeSelection(liste);
    liste.Ferme();
    if (auto* saisie = dynamic_cast<qorctl::StdSais*>(champ)) saisie->Text(choix);
}

void frmRelanceCli::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    (void)typeListe;
    SelectionDansChamp(liste, indexBouton, m_dernierChamp);
}

void frmRelanceCli::Timer1_Timer()
{
    try {
        // False ends the tick here, without opening the results window.
        if (!m_relances.ExecuteFaxEnAttente()) return;
        frmSyntheseRelance& s = forms::Instance<frmSyntheseRelance>();
        // The type comes before ActiveForm, which picks its caption and enables its buttons from
        // it. ActiveForm itself shows nothing when this computer has no results.
        s.TypeMail(0);
        s.ActiveForm();
    } catch (const vb::Erreur&) {
        core::GereErreur(Caption() + QStringLiteral(" (TI)"));
    }
}

void frmRelanceCli::Form_KeyDown(int& KeyCode, int Shift)
{
    try {
        core::GereTouches(*this, KeyCode, Shift);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (FKD)"))) forms::Unload(*this);
    }
}

void frmRelanceCli::Form_QueryUnload(int& Cancel, int UnloadMode)
{
    // Closing by program, as the Quitter button does, passes straight through; so does a window
    // given up in Form_Load.
    if (UnloadMode != forms::vbFormControlMenu || m_ferme) return;
    // Closed from its title bar: as Escape.
    Cancel = 1;
    int touche = forms::vbKeyEscape;
    core::GereTouches(*this, touche, 0);
}

void frmRelanceCli::Form_Unload(int& Cancel)
{
    (void)Cancel;
    // The timer stops first, so that no tick starts a fax run while the window is being taken
    // down.
    Timer1.Enabled(false);
    if (!m_ferme) core::MemorisePositionFiche(*this);
    // A faxed run not sent yet is dropped with its request.
    if (m_relances.faxEnAttente()) core::EcritIni(QStringLiteral("Mailing"), QStringLiteral("Demande"), vb::Variant(QString()));
    // Replaced after the test above, which needs the old state. The window object serves again at
    // the next opening and must not bring back old criteria or waiting faxes.
    m_relances = RelancesClients();
    for (forms::Form* f : { static_cast<forms::Form*>(&forms::Instance<FrmListeRelance>()),
             static_cast<forms::Form*>(&forms::Instance<frmSyntheseRelance>()) })
        if (f->Loaded()) forms::Unload(*f);
    m_dernierChamp = nullptr;
    // Reset for the next opening: left true, it would keep the position from being stored and let
    // the title bar close the window without the Escape handling.
    m_ferme = false;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

// Registers the opener under the window's name; the window itself is created and shown when that
// opener is called, over the form active at that time. The arguments are ignored.
void enregistreFenetresRelances()
{
    session::EnregistreOuvreur(QStringLiteral("frmRelanceCli"), [](const QVariantList&) {
        core::OuvreFenetre(forms::Screen::ActiveForm(), forms::Instance<frmRelanceCli>());
    });
}

} // namespace fax
