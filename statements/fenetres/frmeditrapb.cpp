/*
 * Runs the criteria window of the bank reconciliation statement. Construit lays out the boxes,
 * then Form_Load declares their lookups, loads the shared frame and fills missing dates. A journal
 * that passes ControleJournal leaves its account and mode in the window, and Criteres joins them
 * to what the boxes hold at that moment. A launch checks the journal once more, DebutEdition
 * builds and prepares the statement from Criteres, the start of a copy prints its blocks, and
 * ValeurRubrique answers values from that same object, which Edt_Erase closes.
 */
#include "statements/fenetres/frmeditrapb.h"

#include "core/etat.h"
#include "core/fenetres/saisies.h"
#include "core/formats.h"
#include "core/msgboite.h"
#include "core/valeurs.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/format.h"
#include "platform/vb/horloge.h"
#include "print/proprietaire.h"
#include "server/clsjournal.h"
#include "session/commandes.h"
#include "statements/fenetres/placement.h"

namespace statements {

frmEditRapb::frmEditRapb()
    : FenetreCriteresEdition(QStringLiteral("frmEditRapb"))
{
}

void frmEditRapb::Construit()
{
    BorderStyle(forms::vbFixedDialog);
    KeyPreview(true);
    Move(0, 0, 7400, 6600);
    StdLabel3.Caption(QStringLiteral("Critères principaux"));
    StdLabel3.FontBold(true);
    StdLabel3.Move(120, 120, 3000, 255);
    double y = 420;
    placement::libelle(Texte.cree(0), QStringLiteral("Date du :"), 360, y);
    qorctl::StdSais& du = Saisie.cree(0);
    du.Param(QStringLiteral("D JMA RCH"));
    du.Move(1920, y, 1200, 315);
    placement::libelle(Texte.cree(1), QStringLiteral("au"), 3240, y, 360);
    qorctl::StdSais& au = Saisie.cree(1);
    au.Param(QStringLiteral("D JMA RCH"));
    au.Move(3600, y, 1200, 315);
    qorctl::StdSais& code = Saisie.cree(2);
    code.Param(QStringLiteral("A30 "));
    code.Text(QStringLiteral("Exercices N et N+1"));
    code.Enabled(false);
    code.Move(4920, y, 2280, 315);
    y += 360;
    placement::libelle(Texte.cree(3), QStringLiteral("Compte banque :"), 360, y);
    qorctl::StdSais& journal = Saisie.cree(3);
    journal.Param(QStringLiteral("A5@CODE Car=M RCH"));
    journal.Move(1920, y, 900, 315);
    y += 360;
    placement::libelle(Texte.cree(4), QStringLiteral("Solde bancaire:"), 360, y);
    qorctl::StdSais& solde = Saisie.cree(4);
    solde.Move(1920, y, 1800, 315);
    y += 480;
    // ConstruitEtats takes the top of its block and returns the height reached, so the blocks
    // below follow its size; ConstruitEdition is chained the same way. Box 7 is the edition date,
    // which Form_Load hides.
    y = ConstruitEtats(y);
    y = ConstruitEdition(y + 120, 7, 8);
    qorctl::StdBout& quitter = Bouton.cree(BoutonQuitter);
    quitter.Caption(QStringLiteral("&Quitter;Ech"));
    quitter.Move(120, y + 8, 1380, 420);
    qorctl::StdBout& valider = Bouton.cree(BoutonValider);
    valider.Caption(QStringLiteral("&Valider;F2"));
    valider.Move(1620, y + 8, 1380, 420);
    qorctl::StdBout& sauver = Bouton.cree(BoutonSauver);
    sauver.Caption(QStringLiteral("&Sauvegarder;F7"));
    sauver.ToolTipText(QStringLiteral("Sauvegarde critères d'édition"));
    sauver.Move(4500, y + 14, 1200, 420);
    qorctl::StdBout& restaurer = Bouton.cree(BoutonRestaurer);
    restaurer.Caption(QStringLiteral("&Restaurer;F8"));
    restaurer.ToolTipText(QStringLiteral("Restauration critères d'édition"));
    restaurer.Move(5760, y + 14, 1200, 420);
    Height(y + 14 + 420 + 600);
}

void frmEditRapb::Form_Load()
{
    try {
        Caption(QStringLiteral("Edition Rapprochement Bancaire"));
        HelpContextID(51);
        Texte(3).Caption(QStringLiteral("Journal:"));
        Saisie(3).Format(QStringLiteral("M;5;R"));
        Saisie(4).Format(QStringLiteral(";G;B") + core::formatsMontant().FormatMontant);
        // No edition date on this statement: it is printed at the date "au".
        Saisie(7).Visible(false);
        Texte1(10).Visible(false);
        DeclarePeriode(
            QStringLiteral("JMA"), 0, 1, 2, QStringLiteral("F4 : Calendrier, Périodes prédefinies"));
        DeclareCode(3, QStringLiteral("LJOURN"), QString(), QStringLiteral("Journaux.Type = 'T'"));
        ChargeCadre(QStringLiteral("Ecritures"));
        // Runs after ChargeCadre, so a date already in the box is kept; only an empty or
        // unreadable text is replaced, the start by the first day of the financial year, the end
        // by today.
        if (Saisie(0).Text().trimmed().isEmpty() || !vb::IsDate(vb::Variant(Saisie(0).Text())))
            Saisie(0).Text(vb::Format(core::dossier().DateDebutN, QStringLiteral("dd/mm/yy")));
        if (Saisie(1).Text().trimmed().isEmpty() || !vb::IsDate(vb::Variant(Saisie(1).Text())))
            Saisie(1).Text(vb::Format(vb::Variant(vb::Date()), QStringLiteral("dd/mm/yy")));
        m_disposition = lettering::LitDispositionEtat();
        // Simulated vouchers are never on a reconciliation statement.
        Coche(2).Valeur(0);
        Coche(2).Enabled(false);
        Coche(2).Visible(false);
        Texte1(2).Visible(false);
    } catch (const vb::Erreur&) {
        piege(QStringLiteral(" (FL)"));
    }
}

bool frmEditRapb::ControleJournal(const QString& code)
{
    // The class's own message is switched off because the window shows its own. The code is looked
    // up trimmed and in capitals, but the message quotes it as typed.
    server::ClsJournal j;
    j.SetMessage(false);
    if (code.trimmed().isEmpty() || !j.Init(code.trimmed().toUpper())) {
        core::MsgBoite(QStringLiteral("!#Le journal '") + code + QStringLiteral("' n'existe pas."), QStringLiteral("Journal comptable"));
        return false;
    }
    // Reached only for a journal that exists: after a refusal both fields still hold the values of
    // the last accepted journal.
    m_compte = j.vCmpts().trimmed();
    m_modeRapp = j.vModeRapp();
    return true;
}

// Only the journal box is checked on leaving. An empty code is let through, so the user can move
// about the window, and ControleGroupes refuses it at validation. An unknown code is replaced by
// the text the box held when it took the focus, and the focus returns there.
void frmEditRapb::SaisieQuittee(int Index)
{
    if (Index != 3) return;
    const QString code = Saisie(3).Text().trimmed();
    if (code.isEmpty() || ControleJournal(code)) return;
    Saisie(3).Text(Saisie(3).ValeurGotFocus());
    core::DonneFocus(Saisie(3));
}

// Tests only that a journal is given; whether it exists is checked on leaving the box and again at
// launch.
bool frmEditRapb::ControleGroupes()
{
    if (Saisie(3).Text().trimmed().isEmpty()) {
        core::DonneFocus(Saisie(3));
        MessageValidation = QStringLiteral("!#Vous devez renseigner ") + QStringLiteral("le journal de trésorerie.");
        core::MsgBoite(MessageValidation, TitreValidation);
        return false;
    }
    return true;
}

// The journal comes from the box but the account and mode from the last successful
// ControleJournal, so that check must have run on the same code before this is called.
CriteresEtat frmEditRapb::Criteres() const
{
    CriteresEtat c;
    c.journal = Saisie(3).Text().trimmed().toUpper();
    c.compte = m_compte;
    c.mode = lettering::ModeDuJournal(m_modeRapp);
    c.debutExercice = core::dossier().DateDebutN;
    c.du = Saisie(0).Text();
    c.au = Saisie(1).Text();
    c.codePeriode = Saisie(2).Text();
    c.validees = Coche(0).Valeur() == 1;
    c.brouillard = Coche(1).Valeur() == 1;
    c.simulation = false;
    c.disposition = m_disposition;
    c.soldeBancaire = Saisie(4).Text();
    return c;
}

QString frmEditRapb::CreeRequete()
{
    // What "INITSQL" answers the script: the statement's lines are opened by the run itself.
    return QStringLiteral("SELECT * FROM Ecritures WHERE Numero = 0");
}

// Replaces the statement of an earlier run, so changed criteria are taken up. It must come before
// the copy starts, as nothing is printed or answered while m_etat is empty.
void frmEditRapb::DebutEdition()
{
    m_etat.emplace(Criteres());
    m_etat->Prepare();
}

// A false answer to the launch code stops here, before the base class sees it. A copy's start is
// handled entirely here, through m_sortie, and the remaining codes go to the base class.
vb::Variant frmEditRapb::FROMQORIMPR(int& code, QList<vb::Variant>& args)
{
    switch (code) {
    case CodeLanceEdition:
        // The journal is checked again: its account and mode may have changed since.
        if (!ControleJournal(Saisie(3).Text())) return vb::Variant(false);
        return FenetreCriteresEdition::FROMQORIMPR(code, args);
    case print::ExemplaireDebute:
        if (m_etat) m_etat->Imprime(*m_sortie);
        return {};
    default:
        return FenetreCriteresEdition::FROMQORIMPR(code, args);
    }
}

// The first argument is the number of the value wanted, converted to an integer; without a
// statement or an argument the answer is an empty Variant.
vb::Variant frmEditRapb::ValeurRubrique(QList<vb::Variant>& args)
{
    if (!m_etat || args.isEmpty()) return {};
    return m_etat->Valeur(static_cast<int>(core::ValNum(args.at(0))));
}

// The object stays in m_etat after closing, and the next DebutEdition replaces it. DechargeFenetre
// also comes here, possibly with no edition run, hence the test.
void frmEditRapb::Edt_Erase()
{
    if (m_etat) m_etat->Ferme();
}

void enregistreFrmEditRapb()
{
    // The opener's first argument becomes TypeEdition; a missing one reads as 0, since value(0)
    // then gives an invalid QVariant.
    session::EnregistreOuvreur(
        QStringLiteral("frmEditRapb"), [](const QVariantList& a) { OuvreCriteres<frmEditRapb>(a.value(0).toInt()); });
}

} // namespace statements
