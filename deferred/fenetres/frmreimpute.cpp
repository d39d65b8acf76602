/*
 * Runs the dialog that asks for a wrong code, a correct one, a period and options, then launches
 * the reimputation of the entries. TypeProv and TypeOpe, set before the load, decide what it works
 * on; face() packs them for the texts, the checks and the launch. Construit creates the controls
 * of all variants, and Form_Load hides those the current one does not need. Codes are typed,
 * picked in a list or taken from a record sheet, and each is checked when its field is left.
 * Bouton_Click(1) then passes face(), demande() and, for TypeOpe 3, a distribution key to
 * LanceReimputation.
 */
#include "deferred/fenetres/frmreimpute.h"

#include "core/etat.h"
#include "core/fenetres/chainefenetre.h"
#include "core/fenetres/periodes.h"
#include "core/fenetres/positions.h"
#include "core/fenetres/saisies.h"
#include "core/gereerreur.h"
#include "core/msgboite.h"
#include "core/servicesecran.h"
#include "core/statut.h"
#include "core/valeurs.h"
#include "lists/fenetres/ouverture.h"
#include "platform/forms/clavier.h"
#include "platform/forms/execution.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "platform/vb/operations.h"
#include "session/analytique.h"
#include "session/commandes.h"
#include "session/listes.h"

namespace deferred {

namespace {

    // Status texts of check boxes 5 to 8, found at the box index minus 5: box 7 reads entry 2. The
    // order must follow the boxes created in Construit.
    const char* const kAidesCoches[] = {
        nullptr, // Coche(5): made by the face
        "Cocher cette case pour autoriser la réimputation des écritures pointées, le pointage sera supprimé.",
        "Cocher cette case pour autoriser la réimputation des écritures mouvementant l'échéancier, les échéances seront "
        "supprimées.",
        "Cocher cette case pour autoriser la réimputation des écritures lettrées, le lettrage sera supprimé",
    };

} // namespace

FrmReimpute::FrmReimpute()
    : DialogueDiffere(QStringLiteral("FrmReimpute"))
{
    Bouton.lie(&forms::CommandButton::Click, [this](int Index) { Bouton_Click(Index); });
    Saisie.lie(&qorctl::StdSais::Sortie, [this](int Index) { Saisie_Sortie(Index); });
    Saisie.lie(&qorctl::StdSais::Recherche, [this](int Index, int) { Saisie_Recherche(Index); });
    Saisie.lie(&forms::Control::GotFocus, [this](int Index) { Saisie_GotFocus(Index); });
    Coche.lie(&forms::Control::GotFocus, [this](int Index) { Coche_GotFocus(Index); });
    Coche.lie(&forms::Control::KeyDown, [this](int Index, int& KeyCode, int) {
        // Return on the last check box validates the window. Box 8 is shown for accounts alone, so
        // the last one is 8 there and 7 otherwise.
        const int derniere = Coche(8).Enabled() && Coche(8).Visible() ? 8 : 7;
        if (Index == derniere && KeyCode == forms::vbKeyReturn) {
            KeyCode = 0;
            Bouton_Click(1);
        }
    });
}

void FrmReimpute::Construit()
{
    Caption(QStringLiteral("Reimputation"));
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 6600, 4800);
    FramePrincipale.Caption(QStringLiteral("Critères principaux"));
    FramePrincipale.Move(120, 120, 6240, 1800);
    qorctl::StdLabel& du = Texte.cree(0);
    du.Caption(QStringLiteral("Date du :"));
    du.Move(240, 420, 1500, 300);
    for (int i : { ChampDu, ChampAu }) {
        qorctl::StdSais& d = Saisie.cree(i);
        d.TypeChamp(2);
        d.Format(QStringLiteral("JMA;R"));
        d.Param(QStringLiteral("D JMA RCH "));
        d.Move(i == ChampDu ? 1800 : 3060, 390, 1020, 330);
    }
    qorctl::StdSais& periode = Saisie.cree(ChampPeriode);
    periode.Move(4200, 390, 2040, 330);
    // The caption, the field and the name label of a code share one index, which lets the handlers
    // reach info(Index) straight from the field's Index.
    for (int i : { ChampErrone, ChampCorrect }) {
        qorctl::StdLabel& t = Texte.cree(i);
        t.Move(240, 900 + (i - ChampErrone) * 480, 1500, 300);
        qorctl::StdSais& s = Saisie.cree(i);
        s.Move(1800, 870 + (i - ChampErrone) * 480, 1350, 330);
        forms::Label& l = info.cree(i);
        l.Move(3240, 900 + (i - ChampErrone) * 480, 3000, 300);
    }
    forms::Frame& options = Frame.cree(0);
    options.Caption(QStringLiteral("Réimputations autorisant"));
    options.Move(120, 2040, 6240, 1560);
    const char* libelles[] = { "Réimputation analytique:", "Dépointage Bancaire:", "Suppr. échéancier:", "Délettrage:" };
    // Box and caption share the index 5 + i and the row 2340 + i * 300: i = 2 gives index 7 at
    // 2940, the schedule option.
    for (int i = 0; i < 4; ++i) {
        qorctl::StdLabel& t = Texte.cree(5 + i);
        t.Caption(QString::fromUtf8(libelles[i]));
        t.Move(240, 2340 + i * 300, 2400, 300);
        qorctl::StdCoche& c = Coche.cree(5 + i);
        c.Move(2760, 2340 + i * 300, 300, 300);
    }
    // This frame takes the same place as Frame(0); Form_Load shows one of the two at most.
    forms::Frame& analytique = Frame.cree(1);
    analytique.Caption(QStringLiteral("&Réimputation des écritures analytiques"));
    analytique.Move(120, 2040, 6240, 1560);
    qorctl::StdLabel& tp = Texte.cree(9);
    tp.Caption(QStringLiteral("Ecritures analytiques créées par saisie :"));
    tp.Move(240, 2400, 3300, 300);
    qorctl::StdSais& provenance = Saisie.cree(ChampProvenance);
    provenance.TypeChamp(3);
    provenance.Format(QStringLiteral("&Extra-Comptable;&Comptable;&Toutes provenances"));
    provenance.Move(3600, 2370, 2400, 330);
    forms::Label& lien = info.cree(5);
    lien.Caption(QStringLiteral("Les liens entre les écritures comptables et analytiques seront supprimés"));
    lien.Move(240, 2880, 5880, 300);
    const struct {
        int index;
        const char* legende;
    } boutons[] = { { 1, "&Valider;F2" }, { 2, "&Répartition;F3" }, { 4, "&Filtres;F6" }, { 0, "&Quitter;Echap" } };
    int gauche = 120;
    for (const auto& b : boutons) {
        qorctl::StdBout& bouton = Bouton.cree(b.index);
        bouton.Caption(QString::fromUtf8(b.legende));
        bouton.Move(gauche, 3720, 1500, 420);
        gauche += 1580;
    }
    Bouton(4).ToolTipText(QStringLiteral("Autres Filtres "));
}

// Built anew on each call, so it follows the current TypeProv and TypeOpe.
FaceReimpute FrmReimpute::face() const
{
    FaceReimpute f;
    f.typeProv = TypeProv;
    f.typeOpe = TypeOpe;
    return f;
}

// TypeOpe 1 and 3 both work on the chart of accounts. FromQorListe compares this name with an
// upper-case one, so the names must stay in capitals.
QString FrmReimpute::codeListe() const
{
    if (TypeOpe == 0) return QStringLiteral("LJOURN");
    if (TypeOpe == 2) return QStringLiteral("LPOSTANA");
    return QStringLiteral("LPC");
}

QString FrmReimpute::nomCode(const QString& code) const
{
    // An empty code gives an empty label without a lookup.
    return code.trimmed().isEmpty() ? QString() : session::LibelleListe(codeListe(), code.trimmed());
}

void FrmReimpute::Form_Load()
{
    const FaceReimpute f = face();
    Caption(f.legende());
    HelpContextID(f.aide());
    const QString libelle = f.libelle();
    // TypeOpe 3 works on a single account, so its caption does not speak of a wrong code, and the
    // correct one is hidden further down.
    Texte(ChampErrone).Caption(TypeOpe == 3 ? QStringLiteral("Compte:") : libelle + QStringLiteral(" erroné:"));
    Texte(ChampCorrect).Caption(libelle + QStringLiteral(" correct:"));
    for (int i : { ChampErrone, ChampCorrect }) {
        if (TypeOpe == 0) Saisie(i).Param(QStringLiteral("A5@CODE Car=M RCH"));
        else if (TypeOpe == 2) Saisie(i).Param(QStringLiteral("A8@CODE Car=M RCH"));
        else Saisie(i).Param(QStringLiteral("A9@CODE Car=M RCH"));
    }
    const bool comptable = f.comptable();
    // When the entries are not accounting ones, the origin matters for journals and accounts
    // alone; for other TypeOpe values neither frame is shown and the buttons move up.
    const bool provenance = !comptable && (TypeOpe == 0 || TypeOpe == 1);
    Frame(0).Enabled(comptable);
    Frame(0).Visible(comptable);
    for (int i = 5; i <= 8; ++i) {
        Coche(i).Visible(comptable);
        Texte(i).Visible(comptable);
    }
    Frame(1).Enabled(provenance);
    Frame(1).Visible(provenance);
    Texte(9).Visible(provenance);
    Saisie(ChampProvenance).Visible(provenance);
    // "E" is the default origin, and the notice in info(5) is hidden to match; Saisie_Sortie shows
    // it again for another choice.
    Saisie(ChampProvenance).Text(QStringLiteral("E"));
    info(5).Visible(false);
    // "Délettrage" for an account only; without the financial module no schedule option.
    Coche(8).Enabled(comptable && TypeOpe == 1);
    Coche(8).Visible(comptable && TypeOpe == 1);
    Texte(8).Visible(comptable && TypeOpe == 1);
    if (core::programme().SansFinancier) {
        Coche(7).Visible(false);
        Texte(7).Visible(false);
        // Box 8 moves up from 3240 to 2940, the row of the hidden box 7, so that no gap remains.
        Coche(8).Top(Coche(7).Top());
        Texte(8).Top(Texte(7).Top());
    }
    const bool repartition = TypeOpe == 3;
    Saisie(ChampCorrect).Visible(!repartition);
    Texte(ChampCorrect).Visible(!repartition);
    info(ChampCorrect).Visible(!repartition);
    // The distribution button and the filter button exclude each other: the first serves TypeOpe
    // 3, the second the other values.
    Bouton(2).Visible(repartition);
    Bouton(2).Enabled(repartition);
    Bouton(4).Visible(!repartition);
    // Both frames have the same geometry, so Frame(0) measures for either. With a frame the bottom
    // is 2040 + 1560 = 3600 and the buttons go to 3720; without one it is 120 + 1800 = 1920 and
    // they go to 2040. The window height follows from the buttons, 3720 + 420 + 600 = 4740 in the
    // first case.
    const int bas = comptable || provenance ? Frame(0).Top() + Frame(0).Height() : FramePrincipale.Top() + FramePrincipale.Height();
    for (int i : { 0, 1, 2, 4 })
        Bouton(i).Top(bas + 120);
    Height(Bouton(0).Top() + Bouton(0).Height() + 600);
    const QString aujourdhui = vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy"));
    Saisie(ChampDu).Text(aujourdhui);
    Saisie(ChampAu).Text(aujourdhui);
    Saisie(ChampPeriode).Text(QStringLiteral("Exercices N et N+1"));
    // Registered after the dates are filled, because from here on a change of a date empties the
    // period field.
    EnregistreDates(Saisie(ChampDu), Saisie(ChampAu), Saisie(ChampPeriode));
    m_criteres = std::make_unique<editions::FenetreCriteresForm>(*this, &Bouton(4));
    m_param.FormParent = m_criteres.get();
    // Takes the caption set at the start of this method, so that step has to come first.
    m_param.Titre = Caption();
    // The filter must name fields of the table being changed: accounting entries or analytic ones.
    m_param.TableEdition = comptable ? QStringLiteral("Ecritures") : QStringLiteral("Ecrana");
    m_param.ClassementInvisible = true;
    m_param.BtFiltre = true;
    editions::InitParamEdition(m_param);
    core::RestaurePositionFiche(*this);
}

void FrmReimpute::Saisie_GotFocus(int Index)
{
    if (Index == ChampDu || Index == ChampAu) core::AfficheStatut(QStringLiteral("F4 : Calendrier, périodes prédéfinies"));
    else if (Index == ChampErrone || Index == ChampCorrect) core::AfficheStatut(QStringLiteral("F4 : Recherche; F7 : Accès Fiche"));
    else core::AfficheStatut(QString());
}

void FrmReimpute::Coche_GotFocus(int Index)
{
    // Remembered for the filter button, which gives the focus back to this box.
    m_derniereCoche = Index;
    // The text of box 5 depends on TypeOpe, so it is put together here. The others come from the
    // table, with the index held between 5 and 8 so that the lookup stays within its four entries.
    if (Index == 5)
        core::AfficheStatut(QStringLiteral("Cocher cette case pour autoriser la réimputation des écritures mouvementant l'analytique, ")
            + (TypeOpe == 1 ? QStringLiteral("l'analytique est supprimée ou réimputée selon le compte.")
                            : QStringLiteral("l'analytique sera supprimée.")));
    else core::AfficheStatut(QString::fromUtf8(kAidesCoches[qBound(5, Index, 8) - 5]));
}

void FrmReimpute::Saisie_Recherche(int Index)
{
    if (Index == ChampDu || Index == ChampAu) {
        core::BasculePeriode(*this);
        return;
    }
    // The remaining fields have no list to open, so the key just beeps.
    if (Index != ChampErrone && Index != ChampCorrect) {
        core::ecran().Bip();
        return;
    }
    // The list's answer does not say which field asked for it, so FromQorListe reads the field
    // from here.
    m_champCode = Index;
    QString filtre;
    // For analytic entries moved between accounts, the wrong account is sought among those
    // starting with 6, 7, 40 or 41, and the correct one among those whose FlCana is not 0. In the
    // other cases the filter stays empty and the list is not narrowed.
    if (!face().comptable() && TypeOpe == 1)
        filtre = Index == ChampErrone ? QStringLiteral("PlanCp.Compte Like '6*' OR PlanCp.Compte Like '7*' OR PlanCp.Compte Like "
                                                       "'41*' OR PlanCp.Compte Like '40*'")
                                      : QStringLiteral("PlanCp.FlCana <>0");
    lists::ChoixDansVue(*this, codeListe(), true, filtre, true);
}

void FrmReimpute::FromQorListe(lists::Liste& liste, const QString& typeListe, int& indexBouton)
{
    // An answer from another list, or one that comes before a search was made from a code field,
    // is ignored.
    if (typeListe.toUpper() != codeListe() || m_champCode < 0) return;
    QString code;
    if (indexBouton == session::ActionCreerListe) {
        // "&Créer": the list gives way to the record sheet of a new code, which comes back.
        liste.Ferme();
        code = session::OuvreFicheListe(codeListe(), QString()).trimmed();
    } else if (indexBouton == session::ActionChoixListe) {
        // The identifier is read before the list is closed.
        const vb::Variant id = liste.GetID();
        liste.Ferme();
        if (!id.isNull() && !id.isEmpty()) code = vb::CStr(id);
    } else {
        return;
    }
    // Covers both a creation that returned no code and a list without a current row; the field
    // keeps what it had.
    if (code.isEmpty()) return;
    Saisie(m_champCode).Text(code);
    info(m_champCode).Caption(nomCode(code));
}

void FrmReimpute::Saisie_Sortie(int Index)
{
    try {
        forms::Control* destination = forms::Screen::ActiveControl();
        if (destination && destination == &Bouton(0)) return;
        qorctl::StdSais& champ = Saisie(Index);
        if (saisieRefusee(champ)) return;
        if (Index == ChampErrone || Index == ChampCorrect) {
            // The name is refreshed before the check, so a refused code is already shown with its
            // label.
            info(Index).Caption(nomCode(champ.Text()));
            // An empty answer means the code is accepted; otherwise the text is the message to
            // show, and the focus goes back to the field.
            const QString refus = ControleSaisieReimputation(face(), Index, champ.Text());
            if (!refus.isEmpty()) {
                core::MsgBoite(refus, Caption());
                champ.GardeFocus();
                core::DonneFocus(champ);
                return;
            }
        } else if (Index == ChampProvenance) {
            // The notice that the links between accounting and analytic entries will be removed
            // applies to each origin except "E".
            info(5).Visible(champ.Text().trimmed().toUpper() != QLatin1String("E"));
        }
    } catch (const vb::Erreur&) {
        if (core::GereErreur(Caption() + QStringLiteral(" (SLF)"))) forms::Unload(*this);
    }
}

DemandeReimpute FrmReimpute::demande() const
{
    DemandeReimpute d;
    d.errone = Saisie(ChampErrone).Text().trimmed();
    d.correct = Saisie(ChampCorrect).Text().trimmed();
    d.du = core::DateSiecle(Saisie(ChampDu).Text());
    d.au = core::DateSiecle(Saisie(ChampAu).Text());
    d.analytique = Coche(5).Valeur() == 1;
    d.pointees = Coche(6).Valeur() == 1;
    // Form_Load hides this box when the financial module is absent, and a hidden box must not ask
    // for the schedule to be removed.
    d.echeancier = Coche(7).Visible() && Coche(7).Valeur() == 1;
    // Box 8 is enabled for accounts alone, so its value is ignored for the other operations.
    d.lettrees = Coche(8).Enabled() && Coche(8).Valeur() == 1;
    // An emptied origin counts as "E", the default of Form_Load.
    d.provenance = Saisie(ChampProvenance).Text().trimmed().isEmpty() ? QStringLiteral("E") : Saisie(ChampProvenance).Text().trimmed();
    if (m_param.FrmFiltre && m_param.FrmFiltre->IsDataInFiltre()) d.selection = m_param.FrmFiltre->sqlwhere();
    return d;
}

void FrmReimpute::Bouton_Click(int Index)
{
    try {
        switch (Index) {
        case 0:
            forms::Unload(*this);
            return;
        case 1: {
            // Stays empty for every operation but TypeOpe 3.
            QList<session::PosteRepartition> cle;
            if (TypeOpe == 3) {
                // The key edited in the distribution window for this account, else the account's own.
                const QString compte = Saisie(ChampErrone).Text().trimmed();
                // The edited key counts if it was validated and belongs to the account now in the
                // field. When another account is typed afterwards, the accounts differ and that
                // account's own key is read instead.
                if (m_cle.validee && m_cle.compteCle == compte) {
                    // Lines without a post or with 0 percent are dropped: lines of 60, 40 and 0
                    // give a key of two.
                    for (const session::PosteRepartition& p : std::as_const(m_cle.postes))
                        if (!p.poste.trimmed().isEmpty() && p.pourcent != 0) cle.append(p);
                } else {
                    // An account without a key leaves the empty list as it is.
                    cle = session::servicesAnalytique().RepartitionCompte(compte).value_or(cle);
                }
            }
            forms::Screen::MousePointer(forms::vbHourglass);
            LanceReimputation(face(), demande(), cle);
            forms::Screen::MousePointer(forms::vbDefault);
            return;
        }
        case 2: {
            // The distribution key of the account typed, edited for this run.
            session::CleRepartitionSaisie cle = m_cle;
            // The window works on a copy and receives the address of this local, which is valid
            // until the end of this case; it must not keep the pointer after the call returns.
            cle.compte = Saisie(ChampErrone).Text().trimmed();
            session::OuvreFenetreParNom(QStringLiteral("FrmRepAnaPiece"), { Name(), QVariant::fromValue<void*>(&cle) });
            // The result is kept when it was validated or when its account changed; otherwise
            // m_cle stays as it was.
            if (cle.validee || cle.compteCle != m_cle.compteCle) m_cle = cle;
            return;
        }
        case 4:
            // The focus returns to the last check box visited, provided this variant shows and
            // enables it; -1 means none was visited.
            if (m_derniereCoche >= 0 && Coche(m_derniereCoche).Visible() && Coche(m_derniereCoche).Enabled())
                core::DonneFocus(Coche(m_derniereCoche));
            editions::AfficheFiltre(m_param);
            return;
        default:
            return;
        }
    } catch (const vb::Erreur&) {
        // An exception skips the line that restores the pointer after a launch, so the hourglass
        // is removed here.
        forms::Screen::MousePointer(forms::vbDefault);
        if (core::GereErreur(Caption() + QStringLiteral(" (BC)"))) forms::Unload(*this);
    }
}

bool FrmReimpute::toucheFenetre(int& KeyCode, int)
{
    // Keys other than F7 go on to the common handler.
    if (KeyCode != forms::vbKeyF7) return false;
    forms::Control* actif = forms::Screen::ActiveControl();
    for (int i : { ChampErrone, ChampCorrect }) {
        if (actif != &Saisie(i)) continue;
        const QString code = session::OuvreFicheListe(codeListe(), Saisie(i).Text().trimmed());
        // An empty answer keeps the code already typed. The label is looked up again in both
        // cases, since the name may have been edited in the sheet.
        if (!code.isEmpty()) Saisie(i).Text(code);
        info(i).Caption(nomCode(Saisie(i).Text()));
        return true;
    }
    // F7 outside the two code fields beeps and still counts as consumed, so the common handler
    // does not act on it.
    core::ecran().Bip();
    return true;
}

void FrmReimpute::Form_Unload(int&)
{
    core::LiberePeriodes(*this);
    editions::VideFiltre(m_param);
    core::MemorisePositionFiche(*this);
    // Forgets the visited box and the operation. From here on codeListe() and face() answer for
    // TypeOpe 0, so nothing below may depend on the operation that was open.
    m_derniereCoche = -1;
    TypeOpe = 0;
    core::AfficheStatut(QString());
    core::FermeFenetre(*this);
}

void enregistreFrmReimpute()
{
    session::EnregistreOuvreur(QStringLiteral("FrmReimpute"), [](const QVariantList& arguments) {
        FrmReimpute& f = forms::Nouvelle<FrmReimpute>();
        // Both values must be in place before the load, which chooses captions, visible controls
        // and the filter table from them. A missing argument converts to 0.
        f.TypeProv = arguments.value(0).toInt();
        f.TypeOpe = arguments.value(1).toInt();
        forms::Load(f);
        // Centred after the load, because Form_Load computes the final height.
        core::CentreFenetre(f);
        core::OuvreFenetre(forms::Screen::ActiveForm(), f);
    });
}

} // namespace deferred
