/*
 * Holds the decisions of the journal card and passes them back as small result structures for the
 * window to apply. ChangeType writes the type and its consequences into the record reached through
 * the controller, while the cash-journal, focus and tab rules are static and depend on their
 * arguments alone. The one state kept here is the reserved code: ReserveCode takes it, and
 * LibereCode gives it up, either on request or from Valide after a successful save.
 */
#include "accounts/journalcarte.h"

#include "accounts/affichage.h"
#include "company/clespreferences.h"
#include "company/preferences.h"
#include "company/reservations.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/supplements.h"
#include "platform/dao/dao.h"
#include "platform/jetsql/quote.h"
#include "platform/vb/operations.h"
#include "server/clsjournal.h"
#include "session/acces.h"

namespace accounts {

namespace {

    constexpr int OptionJournal = 18;
    const QString kPrefixeCaisse = QStringLiteral("53");

    QString preferenceNumerotation(const QString& type)
    {
        return company::GetPref(QStringLiteral("J") + type + QStringLiteral("1"));
    }

} // namespace

CarteJournal::CarteJournal(ClsAffJournal& controleur)
    : m_controleur(controleur)
{
}

// The cast is unchecked: it holds as long as the controller's ClsDonnees() really is a ClsJournal.
server::ClsJournal& CarteJournal::journal() const
{
    return static_cast<server::ClsJournal&>(m_controleur.ClsDonnees());
}

QString CarteJournal::Titre(int mode)
{
    switch (mode) {
    case ModeCreation:
    case ModeCreationCode:
        return QStringLiteral("Journal [Créer]");
    case ModeCopie:
        return QStringLiteral("Journal [Copier]");
    default:
        return QStringLiteral("Journal [Modifier]");
    }
}

CarteJournal::Type CarteJournal::ChangeType(const QString& typeSaisi, int mode)
{
    server::ClsJournal& j = journal();
    QString type = typeSaisi;
    // The record gets its type first; the tests below use the local copy as it stands after this
    // call.
    j.setType(type);
    Type r;
    r.tresorerie = OngletTresorerie(type);
    if (r.tresorerie) {
        // An account already present is kept; the preference fills an empty one only.
        if (j.vCmpts().isEmpty()) j.setCmpts(company::GetPref(QStringLiteral("J11")));
    } else {
        j.setCmpts(QString());
    }
    r.compteTresorerie = j.vCmpts();
    // Codes given in advance (ModeCreationCode) and copies keep the numbering they have. An empty
    // preference leaves the record's numbering alone too.
    if (mode == ModeCreation) {
        r.numerotation = preferenceNumerotation(type);
        if (!r.numerotation.isEmpty()) j.setNumauto(r.numerotation);
    }
    return r;
}

bool CarteJournal::InitPreferences(const QString& code, const QString& type, Preferences& valeurs)
{
    if (code.isEmpty()) return false;
    valeurs.numerotation = preferenceNumerotation(type);
    valeurs.compteAttente = company::GetPref(company::prefs::CompteAttente);
    return true;
}

CarteJournal::Caisse CarteJournal::BasculeCaisse(bool caisse, const QString& compteTresorerie)
{
    Caisse r;
    // With caisse true, "531000" is kept and "512000" is emptied; with caisse false it is the
    // reverse. An empty account stays empty both ways.
    const bool compteCaisse = compteTresorerie.startsWith(kPrefixeCaisse);
    r.champsBanque = !caisse;
    r.videBanque = caisse;
    // A cash journal keeps a cash account only; a bank journal anything but one.
    r.compteTresorerie = caisse == compteCaisse ? compteTresorerie : QString();
    r.racinesCompte = caisse ? RacinesCaisse : RacinesBanque;
    return r;
}

QString CarteJournal::FiltreCompteTresorerie(const QString& racinesCompte)
{
    const QString motif = racinesCompte == RacinesCaisse ? QStringLiteral("53*") : QStringLiteral("5*");
    return QStringLiteral("Plancp.Compte like ") + jetsql::sqlTexte(motif);
}

CarteJournal::Focus CarteJournal::FocusChamp(int champ)
{
    constexpr long AideCode = 17;
    constexpr long AideRacines = 181;
    if (champ == 0) return { QStringLiteral("F11 : Premier libre"), AideCode, -1 };
    if (champ == 11) return { QStringLiteral("F5 : Racines par défaut"), AideRacines, PageComplement };
    // Field 38 must be caught here, before the 30 to 40 range below, or it would lose its F4/F7
    // status text. Numbers that meet no test, such as 5 or 25, get the default Focus, which brings
    // no tab forward.
    if ((champ >= 12 && champ <= 21) || champ == 38)
        return { QStringLiteral("F4 : Recherche Compte; F7 : Accès Fiche"), 0,
            champ == 38 ? PageTresorerie : PageComplement };
    if (champ == 22 || champ == 23) return { QString(), 0, PageComplement };
    if (champ >= 30 && champ <= 40) return { QString(), 0, PageTresorerie };
    if (champ >= ChampSupplement) return { QString(), 0, PageSupplement };
    return {};
}

int CarteJournal::OngletVoisin(int courant, const QList<bool>& visibles, bool suivant)
{
    const int n = static_cast<int>(visibles.size());
    for (int pas = 1; pas < n; ++pas) {
        // In C++ the remainder keeps the sign, hence the second "+ n) % n": with 3 tabs, going
        // back from tab 0 gives -1, then 2. The loop stops before n steps, so the current tab is
        // never tested, and an empty list is never indexed.
        const int i = ((suivant ? courant + pas : courant - pas) % n + n) % n;
        if (visibles.at(i)) return i;
    }
    return courant;
}

QString CarteJournal::PremierCodeLibre() const
{
    return journal().NextFreeCode();
}

QString CarteJournal::RacinesParDefaut() const
{
    return journal().vRacinesDefaut();
}

bool CarteJournal::ReserveCode(const QString& code)
{
    if (code.isEmpty()) {
        LibereCode();
        return true;
    }
    if (code == m_reserve) return true;
    // The journal shown under the code it was opened on (a modification, or a new journal under a
    // code typed elsewhere) is held already by whoever opened it.
    if ((m_controleur.mode() == ModeModification || m_controleur.mode() == ModeCreationCode) && m_controleur.codeDonne()
        && code == m_controleur.codeCourant())
        return true;
    // The new code is requested while the former one is still held, so a refusal leaves the card
    // with the reservation it had.
    const QString detenteur = company::VerrouEnregistrement(OptionJournal, code, m_controleur.definition().relatives);
    if (!detenteur.isEmpty()) {
        core::MsgBoite(detenteur + QStringLiteral("@Le journal ") + code
                + QStringLiteral(" est en instance de création@ sur le poste indiqué ci-dessus."),
            QStringLiteral("Journal déjà réservé"));
        return false;
    }
    // This must precede the assignment: LibereCode releases whatever m_reserve names, and
    // afterwards that would be the code just obtained.
    LibereCode();
    m_reserve = code;
    return true;
}

void CarteJournal::LibereCode()
{
    if (m_reserve.isEmpty()) return;
    session::LibereOptionContexte(OptionJournal, m_reserve);
    m_reserve.clear();
}

bool CarteJournal::ADesEcritures(const QString& code)
{
    if (code.isEmpty()) return false;
    dao::Recordset rs = core::base().DbDossier.OpenRecordset(QStringLiteral("EcrEnt"), dao::dbOpenTable);
    rs.setIndex(QStringLiteral("JournalDatePiece"));
    // The seek gives the journal alone, the first part of the index, and stops on the first entry
    // at or after it. If "AC" has no entry it may land on "BQ", so the journal found is compared
    // with the code.
    rs.Seek(QStringLiteral(">="), { vb::Variant(code) });
    const bool trouve = !rs.NoMatch() && !rs.Eof() && vb::CStr(rs(QStringLiteral("Journal")).Value()) == code;
    rs.Close();
    return trouve;
}

QString CarteJournal::SupplementsManquants(const QList<Supplement>& supplements)
{
    QStringList noms;
    for (const Supplement& s : supplements) {
        if (!s.visible || !core::RubSupObligatoire(s.typeChamp, s.format) || !s.valeur.trimmed().isEmpty()) continue;
        QString libelle = s.libelle.trimmed();
        // The card's label ends in a colon that would spoil the sentence: "Rubrique supplém. 1:"
        // becomes "le champ Rubrique supplém. 1".
        if (libelle.endsWith(u':')) libelle.chop(1);
        noms << QStringLiteral("le champ ") + libelle.trimmed();
    }
    if (noms.isEmpty()) return {};
    return QStringLiteral("!#Veuillez renseigner ") + noms.join(u',') + u'.';
}

CarteJournal::Refus CarteJournal::Valide(const QList<Supplement>& supplements, const QString& codeAffiche)
{
    // The order of the chain matters, since Maj() in the last test does the saving: it runs once
    // the mandatory fields and the treasury account have passed. The account is read from the
    // record, so the card must have handed it over before calling.
    Refus r = Refus::Aucun;
    const QString manquants = SupplementsManquants(supplements);
    server::ClsJournal& j = journal();
    if (!manquants.isEmpty()) {
        core::MsgBoite(manquants, QStringLiteral("Mise à jour"));
        r = Refus::Supplements;
    } else if (j.vType() == QLatin1String("T") && j.vCmpts().trimmed().isEmpty()) {
        core::MsgBoite(QStringLiteral("!#Vous devez renseigner le compte trésorerie"));
        r = Refus::CompteTresorerie;
    } else if (m_controleur.Maj() == MajNonEcrite) {
        r = Refus::Enregistrement;
    } else {
        m_controleur.indexBouton(BoutonValide);
    }
    // The code typed on the card is held no longer once the card has tried to save it.
    if (r == Refus::Aucun && !codeAffiche.isEmpty()) LibereCode();
    return r;
}

} // namespace accounts
