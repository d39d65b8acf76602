/*
 * Runs the dialog in which the user chooses a period, journals, a filter, a parameter set and an
 * output, then prints the deferred entries. TypeEdition has to be set before the load, because
 * Form_Load takes the help number and the parameter sets from it. Fields are checked as they are
 * left, and criteres() gathers them into one structure that serves both CreeRequete and the print.
 * Buttons, a double click and Return in the list all end in Bouton_Click.
 */
#include "deferred/fenetres/frmeditsimple.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/couleurs.h"
#include "core/fenetres/outils.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "deferred/requete.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/qorctl/exports.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "print/impression.h"
#include "print/parametresedition.h"
#include "session/commandes.h"
#include "session/listes.h"
#include "session/sortieedition.h"

namespace deferred {

FrmEditSimple::FrmEditSimple()
    : DialogueDiffere(QStringLiteral("FrmEditSimple"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    // The journal list is narrowed with the same condition as the statement, so a treasury edition
    // (TypeEdition 1) offers the journals of Type 'T'.
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) {
        if (Index == ChampDu || Index == ChampAu) {
            core::BasculePeriode(*this);
        } else if (Index == ChampJournaux) {
            // Several journals are picked at once.
            lists::ChoixDansVue(*this, QStringLiteral("LJOURN"), false, ConditionTypeJournaux(TypeEdition));
        }
    });
    Saisie.lie(&forms::Control::GotFocus, [](int Index) {
        core::AfficheStatut(Index == ChampDu || Index == ChampAu ? QStringLiteral("F4 : Calendrier, Périodes prédefinies")
                : Index == ChampJournaux                      ? QStringLiteral("F4 : Sélection Journaux")
                                                              : QString());
    });
}

// Creates the controls under the indexes that the event handlers and criteres() use; changing an
// index here means changing it there as well.
void FrmEditSimple::Construit()
{
    Caption(QStringLiteral("Edition des saisies à valider"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6300, 4980);
    SSPanel1.Move(120, 120, 5940, 1440);
    StdLabel1.Caption(QStringLiteral("Critères principaux"));
    StdLabel1.Move(240, 60, 2400, 240);
    qorctl::StdLabel& du = Texte1.cree(0);
    du.Caption(QStringLiteral("Date du :"));
    du.Move(240, 420, 1080, 300);
    qorctl::StdLabel& au = Texte1.cree(1);
    au.Caption(QStringLiteral("au"));
    au.Move(2460, 420, 300, 300);
    for (int i : { ChampDu, ChampAu }) {
        qorctl::StdSais& d = Saisie.cree(i);
        d.TypeChamp(2);
        d.Format(QStringLiteral("JMA;R"));
        d.Param(QStringLiteral("D JMA RCH "));
        d.Move(i == ChampDu ? 1380 : 2820, 390, 1020, 330);
    }
    qorctl::StdSais& periode = Saisie.cree(ChampPeriode);
    periode.Move(3960, 390, 1980, 330);
    qorctl::StdLabel& journaux = Texte.cree(4);
    journaux.Caption(QStringLiteral("Journaux:"));
    journaux.Move(240, 900, 1080, 300);
    qorctl::StdSais& critere = Saisie.cree(ChampJournaux);
    critere.Param(QStringLiteral("A255 @FILTRE RCH Sel=-1"));
    critere.Move(1380, 870, 4560, 330);
    SSPanel2.Move(120, 1680, 5940, 2160);
    StdLabel2.Caption(QStringLiteral("Edition"));
    StdLabel2.Move(240, 1620, 2400, 240);
    qorctl::StdLabel& parametrage = Texte.cree(2);
    parametrage.Caption(QStringLiteral("Paramétrage:"));
    parametrage.Move(240, 1980, 1200, 255);
    lstParam.Move(1380, 1950, 4560, 1080);
    qorctl::StdLabel& sortie = Texte.cree(3);
    sortie.Caption(QStringLiteral("Sortie sur :"));
    sortie.Move(240, 3210, 1200, 255);
    qorctl::StdSais& s = Saisie.cree(ChampSortie);
    s.TypeChamp(3);
    // This choice list is replaced in Form_Load by the one session::MenuSortieEdition returns.
    s.Format(QStringLiteral("&Ecran;&Imprimante Soignée;Imprimante &Rapide;"));
    s.Move(1380, 3180, 2400, 315);
    // The index is the case number in Bouton_Click and does not follow the order on screen: button
    // 4 stands between 1 and 2. The positions advance by 1200 for a width of 1140, which leaves a
    // gap of 60.
    const struct {
        int index;
        const char* legende;
        int gauche;
    } boutons[] = { { 1, "&Valider;F2", 120 }, { 4, "&Filtres;F6", 1320 }, { 2, "&Sauvegarde;F7", 2520 },
        { 3, "&Restauration;F8", 3720 }, { 0, "&Quitter;Ech", 4920 } };
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(b.gauche, 3960, 1140, 420);
    }
    lstParam.GotFocus = [this] { lstParam.BackColor(forms::couleurs::vbWhite); };
    lstParam.LostFocus = [this] { lstParam.BackColor(core::FondListe()); };
    lstParam.DblClick = [this] { Bouton_Click(1); };
    // The arrows leave the list at its ends: Up on the first row goes to the output field, Down on
    // the last row to the first date. In an empty list, index -1 and count 0 satisfy both tests
    // (-1 <= 0 and -1 >= -1), so the focus is not trapped. KeyCode is set to 0 so that the list
    // does not handle the key as well.
    lstParam.KeyDown = [this](int& KeyCode, int) {
        if (KeyCode == forms::vbKeyUp && lstParam.ListIndex() <= 0) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampSortie));
        } else if (KeyCode == forms::vbKeyDown && lstParam.ListIndex() >= lstParam.ListCount() - 1) {
            KeyCode = 0;
            core::DonneFocus(Saisie(ChampDu));
        } else if (KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            Bouton_Click(1);
        }
    };
}

void FrmEditSimple::Form_Load()
{
    HelpContextID(AideEditionSimple(TypeEdition));
    lstParam.Clear();
    const QString code = CodeEditionSimple(TypeEdition);
    const int defaut = print::ParametrageDefautPoste(code);
    for (const print::EntreeParametrage& e : print::EntreesParametrage(code, QString())) {
        lstParam.AddItem(e.texte);
        // The set's number is stored with its row, since the row position says nothing about it;
        // imprime() reads it back from there.
        lstParam.ItemData(lstParam.NewIndex(), e.numero);
        if (e.numero == defaut) lstParam.ListIndex(lstParam.NewIndex());
    }
    // When no set matches the default of the workstation, the first row is taken. An empty list
    // stays without selection, and imprime() then passes 0.
    if (lstParam.ListIndex() < 0 && lstParam.ListCount() > 0) lstParam.ListIndex(0);
    // m_param keeps a plain pointer to this object, so m_criteres has to live as long as m_param
    // is used. The fields below are filled before InitParamEdition receives the structure.
    m_criteres = std::make_unique<editions::FenetreCriteresForm>(*this, &Bouton(4));
    m_param.FormParent = m_criteres.get();
    m_param.Titre = Caption();
    m_param.TableEdition = QStringLiteral("EcrSimple");
    m_param.ClassementInvisible = true;
    m_param.BtFiltre = true;
    editions::InitParamEdition(m_param);
    Saisie(ChampSortie).Format(session::MenuSortieEdition());
    Saisie(ChampSortie).Text(print::moteurImpression().ModeSortieCourant());
    Saisie(ChampPeriode).Text(QStringLiteral("Exercices N et N+1"));
    // The dates run from the start of year N to the end of year N+1, in agreement with the period
    // text above. They are set before EnregistreDates, whose Change handler empties the period
    // field.
    Saisie(ChampDu).Text(core::JjMmAa(core::dossier().DateDebutN));
    Saisie(ChampAu).Text(core::JjMmAa(core::dossier().DateFinN1));
    EnregistreDates(Saisie(ChampDu), Saisie(ChampAu), Saisie(ChampPeriode));
    // A criterion already present in the field is kept; "Tout" just fills an empty one.
    if (Saisie(ChampJournaux).Text().trimmed().isEmpty()) Saisie(ChampJournaux).Text(QStringLiteral("Tout"));
    lstParam.BackColor(core::FondListe());
    core::RestaurePositionFiche(*this);
}

CriteresEditionSimple FrmEditSimple::criteres() const
{
    CriteresEditionSimple c;
    c.typeEdition = TypeEdition;
    c.du = core::DateSiecle(Saisie(ChampDu).Text());
    c.au = core::DateSiecle(Saisie(ChampAu).Text());
    const QString journaux = Saisie(ChampJournaux).Text().trimmed();
    c.journaux = journaux.isEmpty() ? QStringLiteral("Tout") : journaux;
    // FrmFiltre can be null, and a filter window without data adds no condition, so c.filtre stays
    // empty in both cases.
    if (m_param.FrmFiltre && m_param.FrmFiltre->IsDataInFiltre()) c.filtre = m_param.FrmFiltre->sqlwhere();
    return c;
}

std::optional<QString> FrmEditSimple::CreeRequete() const
{
    // No error string is passed, so the caller learns that the criterion is invalid but not why.
    return RequeteEditionSimple(criteres());
}

void FrmEditSimple::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    PrendJournauxChoisis(liste, typeListe, indexBouton, Saisie(ChampJournaux));
}

void FrmEditSimple::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        // On the way to the quit button nothing is checked; otherwise a bad value would hold the
        // user in the window.
        if (destination && destination == &Bouton(0)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (saisieRefusee(champ)) return;
        if (Index != ChampJournaux) return;
        // An emptied field means all journals, and is filled before the check so that the check
        // sees "Tout".
        if (champ.Text().trimmed().isEmpty()) champ.Text(QStringLiteral("Tout"));
        ControleCritereJournaux(champ, 5);
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

void FrmEditSimple::imprime()
{
    const int i = lstParam.ListIndex();
    // Without a selected row the parameter set is 0.
    const int parametrage = i >= 0 ? static_cast<int>(lstParam.ItemData(i)) : 0;
    const vb::Variant sortie = Saisie(ChampSortie).Valeur();
    // The job refers back to this object as its owner, so it is a named local that lives through
    // the whole call to Imprime.
    EditionSimple edition(criteres());
    edition.Imprime(parametrage, sortie.isNull() || sortie.isEmpty() ? QString() : vb::CStr(sortie).trimmed());
}

void FrmEditSimple::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            break;
        case 1:
            imprime();
            break;
        case 2:
            editions::SauveDonneesCritere(m_param);
            break;
        case 3:
            editions::ParametreMasque(m_param);
            break;
        case 4:
            editions::AfficheFiltre(m_param);
            break;
        default:
            break;
        }
    } catch (const vb::Erreur&) {
        // The answer of GereErreur is not used here, so the window stays open after a failed
        // button, unlike in Saisie_Sortie.
        core::GereErreur(Caption() + QStringLiteral(" (BC)"));
    }
}

bool FrmEditSimple::toucheFenetre(int& KeyCode, int Shift)
{
    (void)Shift;
    (void)KeyCode;
    // Answering false lets the key go on to the common handler.
    return false;
}

void FrmEditSimple::Form_Unload(int&)
{
    // Ends what the load and the opener set up: the pop-up, the filter and the place in the window
    // chain. The position is stored before FermeFenetre, while the window is still in the chain.
    core::LiberePeriodes(*this);
    editions::VideFiltre(m_param);
    core::MemorisePositionFiche(*this);
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmEditSimple()
{
    // The type is set in the prepare step, which runs before the load. A missing argument converts
    // to 0, the purchases and sales.
    session::EnregistreOuvreur(QStringLiteral("FrmEditSimple"), [](const QVariantList& arguments) {
        OuvreDialogueDiffere<FrmEditSimple>(arguments, [](FrmEditSimple& f, const QVariantList& a) { f.TypeEdition = a.value(0).toInt(); });
    });
}

} // namespace deferred
